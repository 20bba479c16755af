// The scanner on the selling screen: keys typed into the selling row (each with the time it was typed,
// and a clock the test moves), codes found in the catalogue and put into the cart, the notices, one
// submit per Enter also when the search field has the keyboard, scans told from typing by when their
// keys were typed, and nothing added while the register is locked or a dialog is open.
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
#include "typed_keys.h"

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
    quint64 typed = 1'000'000;  // the window system's time of the last key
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

    // Time goes by for the typist and the terminal alike.
    void wait(std::chrono::milliseconds time) {
        typed += quint64(time.count());
        keys->advance(time);
    }
    // The terminal is busy: the keys typed meanwhile reach it only afterwards, carrying when they
    // were typed.
    void busy(std::chrono::milliseconds time) { keys->advance(time); }
    // Pressed and released into the widget with the keyboard, at the window system's time `typed`.
    void key(Qt::Key code, const QString& text, Qt::KeyboardModifiers modifiers = {}) {
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
            test::sendKey(QApplication::focusWidget(), type, code, text, modifiers, typed);
    }
    // Each character of `text` `gap` after the key before.
    void type(const QString& text, std::chrono::milliseconds gap) {
        for (const QChar ch : text) {
            wait(gap);
            key(QTest::asciiToKey(ch.toLatin1()), QString(ch));
        }
    }
    // Keys typed `gap` apart while the terminal was busy: they reach it together once it is free.
    void typeWhileBusy(const QString& text, std::chrono::milliseconds gap) {
        busy(gap * text.size());
        for (const QChar ch : text) {
            typed += quint64(gap.count());
            key(QTest::asciiToKey(ch.toLatin1()), QString(ch));
        }
    }
    // Types `text` into the widget with the keyboard, `gap` apart, then the main Enter `gap` later.
    void scan(const QString& text, std::chrono::milliseconds gap = 15ms, Qt::Key enter = Qt::Key_Return) {
        type(text, gap);
        wait(gap);
        key(enter, QStringLiteral("\r"), enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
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
    type(QStringLiteral("ol"), 400ms);
    ASSERT_EQ(search()->text(), "ol");
    ASSERT_EQ(catalog()->state().searchQuery, "ol");

    wait(400ms);
    scan(QStringLiteral("6111000000017"));
    ASSERT_EQ(cart->added.size(), 1u) << "the listener and the field do not both submit";
    EXPECT_EQ(cart->added[0].product.id, 1);
    EXPECT_EQ(notices(), QStringList{"Added Green tea"});
    EXPECT_EQ(search()->text(), "") << "the field and the grid agree: both cleared";
    EXPECT_EQ(catalog()->state().searchQuery, "");

    // A code that names nothing leaves what the field holds.
    type(QStringLiteral("o"), 400ms);
    wait(400ms);
    scan(QStringLiteral("9999"));
    EXPECT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(search()->text(), "o");
}

TEST_F(Scanner, TheFieldSubmitsWhatWasTypedByHand) {
    open(cashier, true);
    search()->setFocus();
    // Slow keys, then Enter soon after the last one: the field's text is the one submit.
    type(QStringLiteral("OLV"), 300ms);
    wait(50ms);
    key(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(cart->added.size(), 1u);
    EXPECT_EQ(cart->added[0].product.id, 3);
    EXPECT_EQ(search()->text(), "") << "a code taken clears the field";
    EXPECT_EQ(catalog()->state().searchQuery, "");
}

// A scan is told from typing by when its keys were typed, as the window system stamps them: keys the
// terminal gets to late, held up while it was busy (a catalogue pull, a receipt), are still one scan,
// into the row or into the search field; keys typed at a person's pace stay typing however close
// together they reach the terminal.
TEST_F(Scanner, AScanIsToldFromTypingByWhenItsKeysWereTyped) {
    open(cashier, true);
    // A scanner types `before`, the terminal is busy for 300 ms, and it types `after` and the main
    // Enter, its keys 20 ms apart all along.
    const auto heldUp = [&](const char* before, const char* after) {
        return [=, this] {
            type(QString::fromLatin1(before), 20ms);
            busy(300ms);
            type(QString::fromLatin1(after), 20ms);
            wait(20ms);
            key(Qt::Key_Return, QStringLiteral("\r"));
        };
    };
    struct Case {
        const char* name;
        bool intoSearch;  // the search field has the keyboard, else the row
        std::function<void()> typing;
        std::vector<std::int64_t> added;  // the products put into the cart
        std::string field;                // what the search field holds afterwards
    };
    const Case cases[] = {
        {"a scan held up between two of its keys", false, heldUp("6111", "000000017"), {1}, ""},
        {"a scan held up before its Enter", false, heldUp("6111000000017", ""), {1}, ""},
        {"a scan into the search field held up between two of its keys",
         true,
         heldUp("6111", "000000017"),
         {1},
         ""},
        {"keys and Enter typed 300 ms apart reaching the terminal together",
         false,
         [&] { typeWhileBusy(QStringLiteral("OLV\r"), 300ms); },
         {},
         ""},
        {"keys and Enter typed 300 ms apart into the search field reaching the terminal together",
         true,
         [&] { typeWhileBusy(QStringLiteral("ol\r"), 300ms); },
         {},
         "ol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search()->clear();
        c.intoSearch ? search()->setFocus() : row()->setFocus();
        cart->added.clear();
        wait(1s);
        c.typing();
        std::vector<std::int64_t> added;
        for (const CartAddition& line : cart->added) added.push_back(line.product.id);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(search()->text().toStdString(), c.field);
    }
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
