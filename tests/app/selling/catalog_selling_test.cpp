// The scanner on the selling screen: keys typed into the selling row (with a clock the test moves),
// codes found in the catalogue and put into the cart, the notices, one submit per Enter also when
// the search field has the keyboard, and nothing added while the register is locked or a dialog is
// open.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "../../features/selling/presentation/selling_screen_services.h"
#include "app/shell/catalog_slots.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/text_field.h"
#include "fake_clock.h"
#include "features/catalog/presentation/dialogs/weight_picker_dialog.h"
#include "features/catalog/presentation/widgets/barcode_listener.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/pos_top_bar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "locator_test.h"
#include "sign_in_fakes.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

Product product(std::int64_t id, const char* en, const char* sku, std::optional<QString> barcode = {}) {
    return Product{.id = id,
                   .name = Json{{"en", en}, {"fr", "Produit"}},
                   .sku = sku,
                   .barcode = std::move(barcode),
                   .price = 10};
}

class Scanner : public test::LocatorTest, public test::SellingScreenServices {
protected:
    test::SignInWindow w;
    std::shared_ptr<test::FakeClock> keys = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::RecordingCartSink> cart = std::make_shared<test::RecordingCartSink>();
    QPointer<RetailPosLayout> layout;
    User cashier = test::makeUser(4, "Fatima", "cashier", "1234");
    User manager = test::makeUser(2, "Karim", "branch_manager", "0000");

    void SetUp() override {
        LocatorTest::SetUp();
        registerAll(Json{{"currency", "EUR"}});
        catalogue->products = {product(1, "Green tea", "TEA", QStringLiteral("6111000000017")),
                               product(2, "Saffron", "00042"), product(3, "Olives", "OLV")};
        catalogue->products[2].isWeighed = true;
        (new QVBoxLayout(&w.window))->setContentsMargins(0, 0, 0, 0);
        w.window.resize(1280, 800);
    }
    void TearDown() override {
        delete layout;
        LocatorTest::TearDown();
    }

    // `cartMachine`: the cart machine on the layout (as the selling screen has it) behind the
    // catalogue's cart entry, instead of the recording cart.
    void open(const User& user, bool withOpenShift, bool cartMachine = false) {
        w.repo->users = {user};
        w.bloc->add(LoginWithPin{user, *user.pinCode});
        ASSERT_TRUE(w.bloc->state().isAuthenticated());
        if (withOpenShift) shifts->active = test::ScriptedShiftRepository::openShiftRecord(7, user.id, 200);
        SellingSlots slots;
        addCatalogSlots(slots);
        auto provideCatalog = std::move(slots.provideMachines);
        slots.provideMachines = [this, provideCatalog, cartMachine](ui::ProviderScope& scope) {
            if (cartMachine) {
                scope.provideLazy<CartBloc>(
                    [] {
                        auto machine = sl().get<CartBloc>();
                        machine->add(CartStarted{});
                        return machine;
                    },
                    [](CartBloc& machine) { machine.close(); });
            }
            provideCatalog(scope);
            if (!cartMachine) scope.provide<CartSink>(cart);
        };
        slots.clock = keys;
        layout = new RetailPosLayout(&w.window, std::move(slots));
        w.window.layout()->addWidget(layout);
        w.window.show();
        QApplication::setActiveWindow(&w.window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
        ASSERT_TRUE(test::spinUntil([&] { return row() && row()->isVisible(); }));
        QCoreApplication::processEvents();
        ui::NoticeQueue::of(&w.window).clear();  // the first sync's notice
    }

    SellingRow* row() const { return layout ? layout->gate()->sellingRow() : nullptr; }
    std::shared_ptr<CatalogBloc> catalog() const {
        return catalogBlocs.empty() ? nullptr : catalogBlocs.back().lock();
    }
    QLineEdit* search() const { return row()->topBar()->searchField(); }

    // Types `text` into the widget with the keyboard, `gap` apart, then the main Enter `gap` later.
    void scan(const QString& text, std::chrono::milliseconds gap = 15ms, Qt::Key enter = Qt::Key_Return) {
        for (const QChar ch : text) {
            keys->advance(gap);
            QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        }
        keys->advance(gap);
        QTest::keyClick(QApplication::focusWidget(), enter,
                        enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }

    QStringList notices() {
        QStringList out;
        auto& queue = ui::NoticeQueue::of(&w.window);
        if (queue.current()) out << queue.current()->text;
        out << queue.waiting();
        return out;
    }
};

TEST_F(Scanner, AScanAnywhereInTheRowAddsTheProductOnce) {
    open(cashier, true);
    ASSERT_TRUE(row()->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == row());
    catalog()->add(CatalogSearch{QStringLiteral("tea")});
    scan(QStringLiteral("6111000000017"));
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].product.id, 1);
    EXPECT_EQ(cart->added[0].quantity, 1.0);
    EXPECT_EQ(notices(), QStringList{"Added Green tea"});
    EXPECT_EQ(ui::NoticeQueue::of(&w.window).current()->duration, 1s);
    EXPECT_EQ(catalog()->state().searchQuery, "") << "a found code clears the catalogue's search";

    // The number pad's Enter does not submit.
    scan(QStringLiteral("TEA"), 15ms, Qt::Key_Enter);
    EXPECT_EQ(cart->added.size(), 1u);
    // Keys more than 200 ms apart are not a scan.
    scan(QStringLiteral("OLV"), 201ms);
    EXPECT_EQ(cart->added.size(), 1u);
}

TEST_F(Scanner, ScaleBarcodesAndUnknownCodes) {
    open(cashier, true);
    scan(QStringLiteral("2100042012345"));
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].product.id, 2);
    EXPECT_DOUBLE_EQ(cart->added[0].quantity, 1.234);
    scan(QStringLiteral("9999"));
    EXPECT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(notices(), (QStringList{"Added Saffron · 1.234 kg", "Barcode 9999 not found"}));
}

TEST_F(Scanner, AScanIntoTheSearchFieldIsSubmittedOnceAndClearsTheField) {
    open(cashier, true);
    search()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), search());
    // Into the empty field.
    scan(QStringLiteral("6111000000017"));
    EXPECT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(notices(), QStringList{"Added Green tea"});
    EXPECT_EQ(search()->text(), "");
    cart->added.clear();
    ui::NoticeQueue::of(&w.window).clear();
    // Typed by hand, slowly.
    for (const char* ch : {"o", "l"}) {
        keys->advance(400ms);
        QTest::keyClick(search(), *ch);
    }
    ASSERT_EQ(search()->text(), "ol");
    ASSERT_EQ(catalog()->state().searchQuery, "ol");

    keys->advance(400ms);
    scan(QStringLiteral("6111000000017"));
    ASSERT_EQ(cart->added.size(), 1u) << "the listener and the field do not both submit";
    EXPECT_EQ(cart->added[0].product.id, 1);
    EXPECT_EQ(notices(), QStringList{"Added Green tea"});
    EXPECT_EQ(search()->text(), "") << "the field and the grid agree: both cleared";
    EXPECT_EQ(catalog()->state().searchQuery, "");

    // A code that names nothing leaves what the field holds.
    keys->advance(400ms);
    QTest::keyClick(search(), 'o');
    keys->advance(400ms);
    scan(QStringLiteral("9999"));
    EXPECT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(search()->text(), "o");
}

TEST_F(Scanner, TheFieldSubmitsWhatWasTypedByHand) {
    open(cashier, true);
    search()->setFocus();
    // Slow keys, then Enter soon after the last one: the field's text is the one submit.
    for (const char ch : std::string("OLV")) {
        keys->advance(300ms);
        QTest::keyClick(search(), ch);
    }
    keys->advance(50ms);
    QTest::keyClick(search(), Qt::Key_Return);
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].product.id, 3);
    EXPECT_EQ(search()->text(), "") << "a code taken clears the field";
    EXPECT_EQ(catalog()->state().searchQuery, "");
}

TEST_F(Scanner, NothingGoesIntoACartThatIsNotOnScreen) {
    open(manager, false);  // a privileged user without a register: the locked view
    ASSERT_TRUE(row()->isLocked());
    scan(QStringLiteral("6111000000017"));
    row()->submitBarcode(QStringLiteral("TEA"));
    EXPECT_TRUE(cart->added.empty());
    EXPECT_FALSE(notices().join('|').contains("Barcode")) << notices().join('|').toStdString();
    EXPECT_FALSE(notices().join('|').contains("Added"));
}

TEST_F(Scanner, NothingIsAddedWhileADialogIsOpen) {
    open(cashier, true);
    auto* grid = row()->findChild<ProductGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->tap(catalogue->products[2]);  // the weighed olives: the weight dialog
    ASSERT_NE(grid->openDialog(), nullptr);
    scan(QStringLiteral("6111000000017"));
    row()->submitBarcode(QStringLiteral("TEA"));
    EXPECT_TRUE(cart->added.empty());
    grid->openDialog()->reject();
    row()->submitBarcode(QStringLiteral("TEA"));
    EXPECT_EQ(cart->added.size(), 1u);
}

// The scanner, a tap on a card and the weight dialog's answer all become lines of the cart machine
// provided on the layout.
TEST_F(Scanner, ScansAndTapsAreLinesOfTheCartMachine) {
    open(cashier, true, true);
    scan(QStringLiteral("6111000000017"));
    ASSERT_FALSE(cartBlocs.empty());
    auto machine = cartBlocs.back().lock();
    ASSERT_NE(machine, nullptr);
    ASSERT_EQ(machine->state().items.size(), 1u);
    EXPECT_EQ(machine->state().items[0].product.id, 1);
    EXPECT_DOUBLE_EQ(machine->state().items[0].quantity, 1.0);

    auto* grid = row()->findChild<ProductGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->tap(catalogue->products[0]);
    ASSERT_EQ(machine->state().items.size(), 1u) << "the same product again is the same line";
    EXPECT_DOUBLE_EQ(machine->state().items[0].quantity, 2.0);

    grid->tap(catalogue->products[2]);  // the weighed olives
    auto* weight = qobject_cast<WeightPickerDialog*>(grid->openDialog());
    ASSERT_NE(weight, nullptr);
    QTest::mouseClick(weight->stepButtons()[1], Qt::LeftButton);  // +100g
    QTest::mouseClick(weight->stepButtons()[1], Qt::LeftButton);
    QTest::mouseClick(weight->stepButtons()[1], Qt::LeftButton);
    QTest::mouseClick(weight->confirmButton(), Qt::LeftButton);
    ASSERT_EQ(machine->state().items.size(), 2u);
    EXPECT_EQ(machine->state().items[1].product.id, 3);
    EXPECT_EQ(machine->state().items[1].quantity, 0.3) << "grams, not 0.30000000000000004";
}

}  // namespace
