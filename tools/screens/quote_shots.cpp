// Quotes on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The cashier signs in and opens the register; then, in English,
// French and Arabic: a sale of two lines for a customer is previewed and saved as a quote from the cart panel;
// the quote editor opens on a new quote (the catalogue picker, the add-item dialog), on the quote
// just saved (the edit-item dialog, the print settings) and on it again read only.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/quote_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QTest>

#include <qcoro/qcorotask.h>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/catalog/domain/customer_repository.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/sales/domain/repositories/quote_repository.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_editor/open_quote_editor.h"
#include "features/sales/presentation/quote_editor/quote_create_dialog.h"
#include "features/sales/presentation/quote_preview/quote_preview_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

// Drives the running terminal through its quote dialogs, partly by mouse clicks and partly by
// calling the dialogs directly, and saves a numbered shot at each stage. main signs in, opens the
// register if asked, and fills in the cart panel, the products and the customer that the steps
// share. For each language it then runs cartAsQuote before editor, because editor reopens a stored
// quote. Steps wait for a visible result rather than a fixed time wherever the application offers
// one to test.
struct Shots {
    MainWindow& window;
    QString dir;
    QString language;
    CartSidebar* panel = nullptr;
    // Replaced as a whole by the watch in main each time a page arrives, so a reference from
    // plain() holds only until the next page.
    std::vector<Product> products;
    Customer customer;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    const Product& plain(std::size_t skip) {
        for (const auto& p : products) {
            // The skip test comes last, so only products that pass the others are counted. With
            // skip 1 and the list weighed, A, B, where A and B fit: the weighed one leaves skip
            // alone, A lowers it to 0, and B is returned.
            if (!p.isWeighed && p.variants.empty() && p.taxRate > 0 && skip-- == 0) return p;
        }
        // With too few fitting products the first of the list stands in, whatever its kind; the
        // list must not be empty.
        return products.front();
    }

    void quietNotices() {
        // The result is not checked, so a notice that outlasts the limit does not stop the run.
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
    }

    Quote savedQuote() {
        std::optional<std::vector<Quote>> listed;
        // The target is passed as a parameter, not captured: a coroutine keeps its parameters in
        // its own frame, while captures would go with the temporary lambda. A failed read leaves
        // the target unset, so the wait below does not succeed.
        auto read = [](std::optional<std::vector<Quote>>* into) -> QCoro::Task<> {
            const auto quotes = co_await sl().get<QuoteRepository>()->getQuotes();
            if (!quotes.isFailure()) *into = quotes.value();
        }(&listed);
        require(waitFor([&] { return listed.has_value(); }) && !listed->empty(), "the quotes are listed");
        return listed->back();
    }

    void cartAsQuote() {
        panel->cart()->add(AddProduct{plain(0), std::nullopt, 2, std::nullopt});
        panel->cart()->add(AddProduct{plain(1), std::nullopt, 1, std::nullopt});
        panel->cart()->add(SelectCustomer{customer});
        settle();
        QTest::mouseClick(panel->quoteButton(), Qt::LeftButton);
        auto* preview = waitForChild<QuotePreviewDialog>(&window, "the quote preview opens");
        out() << "  preview total " << preview->totalText() << " cart total " << panel->cart()->state().total
              << Qt::endl;
        shoot(QStringLiteral("01_preview"));
        QTest::mouseClick(preview->confirmButton(), Qt::LeftButton);
        // The cart emptying is taken as the sign that the quote was stored; it also leaves a clean
        // start for the next language.
        require(waitFor([&] { return panel->cart()->state().items.empty(); }),
                "the cart is saved as a quote");
        shoot(QStringLiteral("02_saved"));
        // Waited out only after the shot, so a notice about the save can still be in it, but not
        // in the editor shots.
        quietNotices();
    }

    void editor() {
        // The machine is looked up from the cart panel's place in the widget tree, and all three
        // editors below share it.
        auto bloc = ui::lookup<QuoteBloc>(panel);
        require(bloc != nullptr, "the selling screen provides the quote machine");

        QuoteCreateDialog* create = openQuoteEditor(&window, QuoteEditorMode::create, std::nullopt, bloc);
        require(waitFor([&] { return !create->isLoading(); }), "the editor loads");
        create->selectCustomer(customer.id);
        create->setCatalogOpen(true);
        // The catalogue fills some time after it is opened, so the tiles are waited for before
        // products are added.
        require(waitFor([&] { return !create->catalogTileTexts().isEmpty(); }), "the picker shows a page");
        create->addProductFromCatalog(plain(0));
        create->addProductFromCatalog(plain(2));
        shoot(QStringLiteral("03_editor_new"));
        ui::Dialog* add = create->showAddItemDialog();
        shoot(QStringLiteral("04_add_item"));
        add->reject();
        // The new quote is dropped without a save; it only serves the shots. The inner dialog is
        // closed first, then the editor.
        create->reject();
        settle();

        // Read once and used for both the edit and the read-only view, which therefore show the
        // same quote.
        const Quote quote = savedQuote();
        QuoteCreateDialog* edit = openQuoteEditor(&window, QuoteEditorMode::edit, quote, bloc);
        require(waitFor([&] { return !edit->isLoading(); }), "the edit loads");
        shoot(QStringLiteral("05_editor_edit"));
        ui::Dialog* item = edit->showEditItemDialog(0);
        shoot(QStringLiteral("06_edit_item"));
        item->reject();
        ui::Dialog* settings = edit->showPrintSettings();
        require(settings != nullptr, "the print settings open");
        shoot(QStringLiteral("07_print_settings"));
        settings->reject();
        edit->reject();
        settle();

        QuoteCreateDialog* view = openQuoteEditor(&window, QuoteEditorMode::view, quote, bloc);
        require(waitFor([&] { return !view->isLoading(); }), "the view loads");
        shoot(QStringLiteral("08_editor_view"));
        view->reject();
        settle();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("quote_shots");
    QDir().mkpath(dir);
    // Declared before the window, so it is destroyed after it and the terminal outlives the
    // widgets that run on it.
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    auto* users = waitForChild<UserSelectionScreen>(&window, "user selection shows");
    require(waitFor([&] { return users->users()->rowCount() > 0; }), "the staff list arrives");
    for (const User& user : users->users()->users()) {
        if (user.name == QLatin1String("Fatima Zahra Idrissi")) users->showPinDialog(user);
    }
    QTest::keyClicks(waitForChild<PinEntryDialog>(&window, "the PIN dialog opens"), "1234");
    auto* layout = waitForChild<RetailPosLayout>(&window, "the selling screen shows");
    // Either answer ends the wait: the opening form when no register is open, or the selling row
    // when one already is. In the second case the form step below is skipped.
    require(waitFor([&] { return layout->gate()->openRegisterScreen() || layout->gate()->sellingRow(); }),
            "the shift is looked up");
    if (auto* open = layout->gate()->openRegisterScreen()) {
        open->form()->amountField()->setText(QStringLiteral("500"));
        open->form()->confirm();
    }
    require(waitFor([&] { return window.findChild<CartSidebar*>() != nullptr; }), "the cart panel shows");

    Shots shots{window, dir, {}};
    shots.panel = window.findChild<CartSidebar*>();
    // The callback writes into shots by reference; watch is declared after shots and so is
    // destroyed before it.
    auto watch = sl().get<PosRepository>()->watchProducts(
        {}, [&](const ProductPage& page) { shots.products = page.products; });
    // At least four products must be there, as the steps pick several different ones.
    require(waitFor([&] { return shots.products.size() > 3; }), "the catalogue is pulled");
    require(waitFor([&] { return !sl().get<CustomerRepository>()->getAllCustomers().empty(); }),
            "the customers are pulled");
    shots.customer = sl().get<CustomerRepository>()->getAllCustomers().front();
    shots.quietNotices();

    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        shots.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        // saveAll takes the three settings together, so the current currency and accent are handed
        // back unchanged.
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shots.cartAsQuote();
        shots.editor();
    }
    out() << "done" << Qt::endl;
    return 0;
}
