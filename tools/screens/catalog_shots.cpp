// The selling screen's catalogue over the demo shop, as the application runs it, for review by eye:
// the demo back office (with its pictures) runs in this process on loopback, the terminal is
// provisioned against it, the application starts, a cashier signs in and opens the register, and
// the first sync brings the catalogue. Then, in English, French and Arabic: the grid with its pictures,
// the next page, a chip, a search, the weight dialog of a weighed product and the variant dialog,
// a scan typed into the selling row, and a search that finds nothing.
//
//   catalog_shots OUT_DIR        (under xvfb-run for the real window system, or offscreen)
#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QTextStream>

#include <cstdio>

#include "app/shell/main_window.h"
#include "app/shell/my_app.h"
#include "app/shell/startup.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/button.h"
#include "core/ui/chip.h"
#include "core/ui/notice_queue.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "demo_pictures.h"
#include "demo_terminal.h"
#include "fake_back_office.h"
#include "features/auth/domain/repositories/auth_repository.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/dialogs/product_variant_dialog.h"
#include "features/catalog/presentation/dialogs/weight_picker_dialog.h"
#include "features/catalog/presentation/widgets/category_tabs.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/device/provisioning.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

QTextStream out(stdout);

bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    return test::spinUntil(done, ms);
}

void settle(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) QTest::qWait(25);
}

template <class T>
T* find(QWidget& window) {
    for (auto* w : window.findChildren<T*>())
        if (w->isVisible()) return w;
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(dir);
    bool ok = true;
    auto check = [&](bool condition, const char* what) {
        out << (condition ? "ok    " : "FAILED") << "  " << what << Qt::endl;
        ok = ok && condition;
    };

    // The demo back office, with its pictures, on loopback, and the terminal provisioned against it.
    fake::DemoShop shop = fake::DemoShop::demo();
    fake::addDemoPictures(shop);
    demo::DemoTerminal terminal(std::move(shop));

    MainWindow window;
    test::await(startApplication(window));
    // The window fills the screen: run under xvfb-run with the size to look at (1024x600 … 1920x1080).
    window.setGeometry(window.screen()->availableGeometry());
    window.show();
    settle();
    auto shoot = [&](const QString& name) {
        settle(12);
        window.grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
        out << "shot  " << name << Qt::endl;
    };

    // A cashier signs in and opens the register.
    auto* root = qobject_cast<MyApp*>(window.centralWidget());
    auto auth = ui::lookup<AuthBloc>(root);
    QList<User> users;
    check(waitFor([&] {
              users = test::await(sl().get<AuthRepository>()->getUsers());
              return !users.isEmpty();
          }),
          "users synced");
    for (const User& user : users) {
        if (user.role == QStringLiteral("cashier")) {
            auth->add(LoginWithPin{user, *user.pinCode});
            break;
        }
    }
    check(waitFor([&] { return auth->state().isAuthenticated(); }), "cashier signed in");
    check(waitFor([&] { return find<OpenRegisterScreen>(window) != nullptr; }), "open-register form shown");
    if (auto* form = find<OpenRegisterScreen>(window)) {
        form->form()->amountField()->setText(QStringLiteral("500"));
        QTest::mouseClick(form->form()->openButton(), Qt::LeftButton);
    }
    check(waitFor([&] { return find<ProductGrid>(window) && find<ProductGrid>(window)->showsGrid(); }),
          "the first sync brought the catalogue into the grid");
    auto* grid = find<ProductGrid>(window);
    auto* row = find<SellingRow>(window);
    if (!grid || !row) return 1;
    auto catalog = ui::lookup<CatalogBloc>(grid);
    out << "products: " << catalog->state().productCount << ", pages: " << catalog->state().pageCount()
        << Qt::endl;
    // The demo catalogue is small: one read of all of it, to pick the products the dialogs need.
    std::vector<Product> demoProducts;
    {
        auto all = sl().get<PosRepository>()->watchProducts(
            ProductQuery{.limit = 1000}, [&](const ProductPage& page) { demoProducts = page.products; });
    }

    auto language = [&](const char* code) {
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(QString::fromLatin1(code), settings->state().currency, settings->state().accent);
        settle(20);
    };

    for (const char* code : {"en", "fr", "ar"}) {
        const QString lang = QString::fromLatin1(code);
        language(code);
        ui::NoticeQueue::of(&window).clear();
        catalog->add(CatalogFilterByCategory{std::nullopt});
        // Pictures come from the back office over loopback.
        waitFor([&] { return false; }, 1500);
        shoot(QStringLiteral("grid_%1").arg(lang));
        {
            // The card under the pointer.
            auto* view = grid->grid()->view();
            QTest::mouseMove(view->viewport(), view->visualRect(view->model()->index(1, 0)).center());
            waitFor([&] { return false; }, 400);
            shoot(QStringLiteral("hover_%1").arg(lang));
            QTest::mouseMove(window.centralWidget(), QPoint(5, 5));
        }

        QTest::mouseClick(grid->grid()->nextButton(), Qt::LeftButton);
        check(catalog->state().currentPage == 1, "next page");
        waitFor([&] { return false; }, 1000);
        shoot(QStringLiteral("grid_page2_%1").arg(lang));

        auto chips = find<CategoryTabs>(window)->chips();
        if (chips.size() > 3) QTest::mouseClick(chips[3], Qt::LeftButton);
        waitFor([&] { return false; }, 800);
        shoot(QStringLiteral("chip_%1").arg(lang));
        QTest::mouseClick(find<CategoryTabs>(window)->chips()[0], Qt::LeftButton);

        // A weighed product asks for its weight.
        const Product* weighed = nullptr;
        const Product* withVariants = nullptr;
        for (const Product& p : demoProducts) {
            if (!weighed && p.isWeighed && p.variants.empty()) weighed = &p;
            if (!withVariants && !p.variants.empty()) withVariants = &p;
        }
        if (weighed) {
            grid->tap(*weighed);
            auto* dialog = qobject_cast<WeightPickerDialog*>(grid->openDialog());
            check(dialog != nullptr, "a weighed product asks for its weight");
            if (dialog) {
                QTest::mouseClick(dialog->stepButtons()[5], Qt::LeftButton);  // +1kg
                QTest::mouseClick(dialog->stepButtons()[3], Qt::LeftButton);  // +250g
                shoot(QStringLiteral("weight_%1").arg(lang));
                QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
            }
        }
        if (withVariants) {
            grid->tap(*withVariants);
            auto* dialog = qobject_cast<ProductVariantDialog*>(grid->openDialog());
            check(dialog != nullptr, "a product with variants asks which one");
            if (dialog) {
                shoot(QStringLiteral("variants_%1").arg(lang));
                dialog->reject();
            }
        }

        // A search, then a scan typed into the search field.
        ui::TextField* search = row->topBar()->searchField();
        search->setFocus();
        for (const QChar ch : QStringLiteral("oli")) {  // typed by hand
            QTest::keyClick(search, ch.toLatin1());
            QTest::qWait(300);
        }
        ui::NoticeQueue::of(&window).clear();
        QTest::keyClicks(search, QStringLiteral("6111234003010"));  // the demo's fresh milk
        QTest::keyClick(search, Qt::Key_Return);
        check(search->text().isEmpty(), "the scan taken cleared the search field");
        shoot(QStringLiteral("search_scan_%1").arg(lang));
        search->clear();

        // A search that finds nothing: the grid's notice.
        catalog->add(CatalogSearch{QStringLiteral("zzzz")});
        check(waitFor([&] { return !grid->showsGrid() && !grid->showsLoading(); }), "nothing found");
        shoot(QStringLiteral("search_nothing_%1").arg(lang));
        catalog->add(CatalogSearch{QString()});
        waitFor([&] { return grid->showsGrid(); });
    }

    out << (ok ? "all checks passed" : "some checks FAILED") << Qt::endl;
    sl().reset();
    return ok ? 0 : 1;
}
