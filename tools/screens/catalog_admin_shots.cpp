// The management panel's products, categories and inventory tabs and the product editor on the demo,
// with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The demo branch manager signs in, opens the management panel and
// goes through the catalogue tabs, a search, the product detail, the product editor (general and
// pricing), the category editor and the stock adjustment, in English and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/catalog_admin_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/search_field.h"
#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/backoffice/ui/category_edit_dialog.h"
#include "features/catalog/backoffice/ui/product_edit_dialog.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

// Holds what the shots share. The language stays empty until main sets it for a pass, and it must
// be set before panel() runs, as it is part of each file name.
struct Shots {
    MainWindow& window;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    void signIn() { signInAs(window, QStringLiteral("Karim Tazi"), "3333"); }

    // Switches the panel to the tab called key and waits until the current tab really is a Tab,
    // since the switch may not be finished on return. The key doubles as the message if that never
    // happens. Callers use the pointer only until they open the next tab.
    template <class Tab>
    Tab* open(ManagementPanel& panel, const char* key) {
        panel.switchTab(QString::fromLatin1(key));
        Tab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<Tab*>(panel.tab())) != nullptr; }), key);
        return tab;
    }

    // Ends each visible dialog with result 0 instead of its save button, then lets events run so
    // that none is left over in the next shot.
    void closeDialogs() {
        for (auto* dialog : window.findChildren<ui::Dialog*>()) {
            if (dialog->isVisible()) dialog->done(0);
        }
        settle();
    }

    // One full pass in the current language. It opens the panel and closes it again at the end, so
    // the next pass starts from the selling screen in its own language.
    void panel() {
        QPointer<ManagementPanel> panel = openManagementPanel(window);

        auto* products = open<ProductsTab>(*panel, "products");
        require(waitFor([&] { return products->hasPage() && products->countsReady(); }),
                "the products are listed");
        // The result is ignored on purpose: a notice still showing after 10 seconds ends up in the
        // shot but doesn't stop the run.
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        shoot(QStringLiteral("01_products"));
        QTest::keyClicks(panel->searchField(), "te");
        settle(30);
        shoot(QStringLiteral("02_products_search"));
        panel->searchField()->clear();
        settle(30);
        // Starts with the first row in case no product has variants, so the list must not be
        // empty. The loop has no break: with variants in rows 2 and 5, the product of row 5 is
        // shown.
        Product withVariants = products->model().record(0);
        for (int r = 0; r < products->model().rowCount(); ++r) {
            if (!products->model().record(r).variants.empty()) withVariants = products->model().record(r);
        }
        products->showDetail(withVariants);
        shoot(QStringLiteral("03_product_detail"));
        closeDialogs();

        products->edit(products->model().record(0));
        auto* editor = waitForChild<ProductEditDialog>(&window, "the product editor opens");
        shoot(QStringLiteral("04_product_editor_general"));
        editor->tabs()->setCurrentIndex(1);
        shoot(QStringLiteral("05_product_editor_pricing"));
        // Left without saving, as the next language goes through the same products.
        editor->reject();
        settle();

        auto* categories = open<CategoriesTab>(*panel, "categories");
        require(waitFor([&] { return categories->hasList(); }), "the categories are listed");
        shoot(QStringLiteral("06_categories"));
        categories->edit(categories->model().record(0));
        waitForChild<CategoryEditDialog>(&window, "the category editor opens");
        shoot(QStringLiteral("07_category_editor"));
        closeDialogs();

        auto* inventory = open<InventoryTab>(*panel, "inventory");
        require(waitFor([&] { return inventory->isLoaded(); }), "the inventory is read");
        shoot(QStringLiteral("08_inventory"));
        // Only a record with stock can be adjusted here, and the break keeps it to a single
        // dialog. If no row has stock, the shot shows the tab alone.
        for (int r = 0; r < inventory->model().rowCount(); ++r) {
            if (inventory->model().record(r).stock) {
                inventory->adjust(inventory->model().record(r));
                break;
            }
        }
        shoot(QStringLiteral("09_stock_adjustment"));
        closeDialogs();
        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("catalog_admin_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    Shots shots{window, dir, {}};
    shots.signIn();
    // The sign-in happens once and serves all passes. Each pass takes nine shots, so three
    // languages give 27 files.
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
