/*
 * Drives the checkout, line edit, customer picker and held ticket dialogs with clicks and key
 * presses in a shown window, and checks what they display and what they hand back. The first three
 * get a callback that reports a value, or an empty optional when the user backs out; the held
 * tickets act on a cart instead. Dialogs are opened without blocking, so a test works through them
 * step by step. Customers and tickets are stored before their dialogs open, and the customer
 * search is timed by a clock that the test moves by hand.
 */
#include <QCalendarWidget>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "../../../catalog/data/pos_repository_fixture.h"
#include "../bloc/cart/scripted_cart_store.h"
#include "core/i18n/app_translations.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/dialogs/cart_item_edit_dialog.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/dialogs/customer_selection_dialog.h"
#include "features/selling/presentation/dialogs/held_orders_dialog.h"
#include "test_env.h"
#include "widget_steps.h"

using namespace kv;
using kv::test::noticesOf;
using kv::test::type;
using namespace std::chrono_literals;

namespace {

// Records one dialog's answer. The count tells a callback that ran with nothing (calls 1, result
// empty) from one that has not run yet (calls 0, result empty), which the result alone cannot.
struct Outcome {
    int calls = 0;
    std::optional<PaymentResult> result;
};

class CartDialogs : public ::testing::Test {
protected:
    // What dialogs hand back outlives the window, which closes the dialogs still open.
    std::deque<Outcome> outcomes;
    // Members are destroyed in reverse order, so the window and its child dialogs go first while
    // outcomes still exists. With the two declarations swapped, a callback fired during closing
    // would write into a destroyed deque.
    QWidget window;

    // A deque keeps references to its elements valid when emplace_back adds another; a vector
    // could move them. The callbacks of earlier dialogs hold such references, so the container
    // type matters.
    Outcome& nextOutcome() { return outcomes.emplace_back(); }
    void SetUp() override {
        window.resize(1200, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// ---- Checkout ----

CheckoutDialog* checkout(QWidget& host, Outcome& outcome, CheckoutDialog::Inputs inputs) {
    // The callback keeps a reference to outcome, so the caller must pass one that outlives the
    // dialog, as nextOutcome() does. The host becomes the dialog's parent, and the raw pointer
    // returned is not to be relied on once the dialog has finished.
    auto* d = new CheckoutDialog(&host, std::move(inputs), [&outcome](std::optional<PaymentResult> r) {
        ++outcome.calls;
        outcome.result = std::move(r);
    });
    d->open();
    return d;
}

TEST_F(CartDialogs, CashWithBanknotesConfirmsTheDetails) {
    Outcome& outcome = nextOutcome();
    auto* d = checkout(window, outcome, {.total = 37.5, .hasCustomer = true});
    EXPECT_EQ(d->title(), kv::tr("checkout_title"));
    EXPECT_EQ(d->amountText(), "37.50 DH");
    EXPECT_TRUE(d->showsTendered());
    EXPECT_EQ(d->tenderedField()->text(), "37.50");
    // The amount stands between two left-to-right marks (U+200E), invisible characters that keep
    // it in order inside right-to-left text. The comparison is exact, so both have to be in the
    // expected string.
    EXPECT_EQ(d->statusText(), kv::tr("change_label") + QStringLiteral(" \u200E0.00 DH\u200E"));

    QTest::mouseClick(d->resetButton(), Qt::LeftButton);
    for (double value : {20.0, 10.0, 0.5}) QTest::mouseClick(d->denominationButton(value), Qt::LeftButton);
    EXPECT_EQ(d->tenderedField()->text(), "30.50");
    EXPECT_EQ(d->denominationButton(20)->count(), 1);
    EXPECT_EQ(d->denominationButton(200)->count(), 0);
    EXPECT_EQ(d->denominationButton(0.5)->label(), "0.50 DH");
    EXPECT_EQ(d->statusText(), kv::tr("remaining_to_pay") + QStringLiteral(" \u200E7.00 DH\u200E"));

    // The QPointer turns null if the dialog is deleted after closing, so the check accepts a
    // dialog that is gone as well as one that is only finished.
    QPointer<CheckoutDialog> alive(d);
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(!alive || alive->isFinished());
    ASSERT_EQ(outcome.calls, 1);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->method, "cash");
    // Compared as text, so key order and number form count too. Change is 30.5 - 37.5 = -7.0 and
    // due is the same gap as a positive number; the short payment goes through because a customer
    // is set. Denominations not pressed, such as 200, get no entry.
    EXPECT_EQ(
        outcome.result->details.dump(),
        R"({"tendered":30.5,"change":-7.0,"paid":30.5,"due":7.0,"currency_counts":{"20":1,"10":1,"0.5":1}})");
}

// Tendered starts at the exact amount: a first banknote replaces it (42.63 then 100 is 100, change
// 57.37), later ones add; confirming without a press pays the exact amount.
TEST_F(CartDialogs, TheFirstBanknoteReplacesTheExactAmount) {
    Outcome& exact = nextOutcome();
    auto* d = checkout(window, exact, {.total = 42.63});
    EXPECT_EQ(d->tenderedField()->text(), "42.63");
    QTest::mouseClick(d->denominationButton(100), Qt::LeftButton);
    EXPECT_EQ(d->tenderedField()->text(), "100.00");
    EXPECT_EQ(d->statusText(), kv::tr("change_label") + QStringLiteral(" \u200E57.37 DH\u200E"));
    QTest::mouseClick(d->denominationButton(20), Qt::LeftButton);
    EXPECT_EQ(d->tenderedField()->text(), "120.00");
    QTest::mouseClick(d->cancelButton(), Qt::LeftButton);

    Outcome& untouched = nextOutcome();
    d = checkout(window, untouched, {.total = 42.63});
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(untouched.result);
    EXPECT_EQ(untouched.result->details.dump(),
              R"({"tendered":42.63,"change":0.0,"paid":42.63,"due":0.0,"currency_counts":{}})");
}

// From the smallest window up, the checkout's footer is in view without scrolling the card: the
// panels give up height and scroll on their own.
TEST_F(CartDialogs, ConfirmStaysInViewInASmallWindow) {
    for (const QSize size : {QSize(1024, 600), QSize(1366, 768), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.height());
        window.resize(size);
        Outcome& outcome = nextOutcome();
        auto* d = checkout(window, outcome, {.total = 42.63});
        // Lets pending resize and layout events run, so that the geometry read next belongs to the
        // new size.
        QCoreApplication::processEvents();
        const QRect card = d->cardGeometry();
        // The button's position is relative to its parent, so its corner is mapped into the
        // dialog's coordinates before it is compared with the card.
        const QRect confirm(d->confirmButton()->mapTo(d, QPoint(0, 0)), d->confirmButton()->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(card));
        EXPECT_TRUE(card.contains(confirm)) << "confirm at " << confirm.y() << ", card to " << card.bottom();
        QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(outcome.result);
    }
}

TEST_F(CartDialogs, TheTenderedFieldKeepsOnlyAMoneyAmount) {
    Outcome& outcome = nextOutcome();
    auto* d = checkout(window, outcome, {.total = 37.5});
    // type() adds at the end of the field, so the prefilled 37.50 has to go first.
    d->tenderedField()->clear();
    type(d->tenderedField(), "12.345");
    EXPECT_EQ(d->tenderedField()->text(), "12.34");
    d->tenderedField()->clear();
    type(d->tenderedField(), "-5,5");
    EXPECT_EQ(d->tenderedField()->text(), "55") << "the minus sign and the comma are dropped";
    d->tenderedField()->clear();
    type(d->tenderedField(), "50");
    EXPECT_EQ(d->form().change(), 12.5);
}

TEST_F(CartDialogs, AShortPaymentOrCreditWithoutACustomerKeepsTheDialogOpen) {
    Outcome& outcome = nextOutcome();
    auto* d = checkout(window, outcome, {.total = 37.5});
    EXPECT_FALSE(d->methodTile("credit")->isEnabled());
    // A click on the disabled tile would do nothing, so the method is selected by a direct call to
    // reach the refusal and its notice. The form stays on cash.
    d->selectMethod("credit");
    EXPECT_EQ(d->form().method(), "cash");
    EXPECT_EQ(noticesOf(d).last(), kv::tr("select_customer_for_credit"));

    QTest::mouseClick(d->resetButton(), Qt::LeftButton);
    QTest::mouseClick(d->denominationButton(20), Qt::LeftButton);
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    // 20 of 37.50 leaves 17.50 owed and no customer to owe it. The callback must not have run,
    // since the cashier can still correct the payment.
    EXPECT_FALSE(d->isFinished());
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(noticesOf(d).last(), kv::tr("partial_payment_requires_client"));
}

TEST_F(CartDialogs, ChequeAndTransferFieldsShowWithTheirMethod) {
    Outcome& outcome = nextOutcome();
    auto* d = checkout(window, outcome, {.total = 37.5});
    EXPECT_TRUE(d->chequeNumberField()->isHidden() || !d->chequeNumberField()->isVisible());
    QTest::mouseClick(d->methodTile("cheque"), Qt::LeftButton);
    EXPECT_TRUE(d->chequeNumberField()->isVisible());
    EXPECT_FALSE(d->showsTendered());
    EXPECT_TRUE(d->showsInfo());
    // Typed with a space on either side; the details below hold 00123456, so the blanks are
    // trimmed and the number stays text with its leading zeros.
    type(d->chequeNumberField(), " 00123456 ");
    EXPECT_TRUE(d->chequeDueDateField()->isReadOnly());

    // The date comes from the picker: today at the earliest, 1 January five years on at the latest.
    QTest::mouseClick(d->chequeDueDateField(), Qt::LeftButton);
    auto* calendar = window.findChild<QCalendarWidget*>(QStringLiteral("calendar"));
    ASSERT_NE(calendar, nullptr);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(calendar->minimumDate(), today);
    EXPECT_EQ(calendar->maximumDate(), QDate(today.year() + 5, 1, 1));
    const QDate due = today.addDays(10);
    calendar->setSelectedDate(due);
    QTest::mouseClick(window.findChild<QAbstractButton*>(QStringLiteral("pickDate")), Qt::LeftButton);
    EXPECT_EQ(d->chequeDueDateField()->text(), due.toString("yyyy-MM-dd"));
    // A fixed date replaces the picked one so that the expected JSON does not depend on the day
    // the test runs. It is set directly because the picker's earliest date moves with today.
    d->setChequeDueDate(QDate(2026, 3, 2));

    // A detour through transfer: the reference typed there must not reach the cheque's details,
    // and the cheque number must survive being hidden.
    QTest::mouseClick(d->methodTile("virement"), Qt::LeftButton);
    EXPECT_FALSE(d->chequeNumberField()->isVisible());
    type(d->referenceField(), "VIR-1");
    QTest::mouseClick(d->methodTile("cheque"), Qt::LeftButton);
    QTest::mouseClick(d->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(outcome.result);
    EXPECT_EQ(outcome.result->details.dump(),
              R"({"paid":37.5,"due":0.0,"cheque_number":"00123456","cheque_due_date":"2026-03-02"})");
}

// Both dialogs get an original order; isRefund tells them apart. The refund shows its total of -24
// as a positive 24.00, while the edit keeps the sign of its difference, 38 - 50 = -12, and pays
// that difference instead of the new total.
TEST_F(CartDialogs, RefundsAndEditsShowTheirOwnAmounts) {
    Outcome& refundOutcome = nextOutcome();
    auto* refund = checkout(window, refundOutcome,
                            {.total = -24, .originalOrder = Order{.id = 8, .total = 24}, .isRefund = true});
    EXPECT_EQ(refund->title(), kv::tr("checkout_title_refund"));
    EXPECT_EQ(refund->amountText(), "24.00 DH");
    EXPECT_EQ(refund->confirmButton()->text(), kv::tr("confirm_refund"));
    EXPECT_EQ(refund->tenderedField()->text(), "24.00");
    EXPECT_EQ(refund->findChild<QWidget*>(QStringLiteral("editSummary")), nullptr);
    refund->reject();
    EXPECT_EQ(refundOutcome.calls, 1);
    EXPECT_FALSE(refundOutcome.result);

    Outcome& editOutcome = nextOutcome();
    auto* edit = checkout(window, editOutcome,
                          {.total = 38, .difference = -12, .originalOrder = Order{.id = 7, .total = 50}});
    EXPECT_EQ(edit->amountText(), "-12.00 DH");
    EXPECT_FALSE(edit->showsTendered());
    EXPECT_TRUE(edit->showsInfo());
    EXPECT_EQ(edit->findChild<QLabel*>(QStringLiteral("summaryOriginal"))->text(), "50.00 DH");
    EXPECT_EQ(edit->findChild<QLabel*>(QStringLiteral("summaryDifference"))->text(), "-12.00 DH");
    QTest::mouseClick(edit->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(editOutcome.result);
    EXPECT_EQ(editOutcome.result->details.dump(), R"({"paid":-12.0,"due":0.0})");
}

// Asks for exactly one call per way out, so a route that reported twice would fail as well as a
// silent one. The exact amount is tendered from the start, so confirming would have given a
// result.
TEST_F(CartDialogs, EveryWayOutWithoutConfirmingGivesNothingOnce) {
    for (int way = 0; way < 4; ++way) {
        Outcome& outcome = nextOutcome();
        auto* d = checkout(window, outcome, {.total = 10});
        QPointer<CheckoutDialog> alive(d);
        switch (way) {
            case 0:
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
                break;
            case 1:
                QTest::mouseClick(d->closeButton(), Qt::LeftButton);
                break;
            case 2:
                QTest::keyClick(d, Qt::Key_Escape);
                break;
            case 3:
                QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(5, 5));  // beside the card
                break;
        }
        EXPECT_TRUE(!alive || alive->isFinished()) << way;
        EXPECT_EQ(outcome.calls, 1) << way;
        EXPECT_FALSE(outcome.result) << way;
    }
}

// ---- Line edit ----

CartItem tea(double quantity, double price, std::optional<double> wholesale = {}, double minimum = 0,
             bool weighed = false) {
    // The product's own price stays 12.50 whatever price the line has, and the retail preset goes
    // back to it. With the default arguments there is no wholesale price and the minimum is 0, so
    // neither presets nor the minimum label appear.
    return CartItem{.product = Product{.id = 1,
                                       .name = Json{{"en", "Tea"}, {"ar", "شاي"}},
                                       .price = 12.5,
                                       .minPrice = minimum,
                                       .wholesalePrice = wholesale,
                                       .isWeighed = weighed},
                    .quantity = quantity,
                    .price = price};
}

TEST_F(CartDialogs, TheLineEditDialogChecksAndHandsBackTheLine) {
    std::optional<CartItemEditResult> result;
    int calls = 0;
    // Shared by the three dialogs below. It assigns on a cancel as well, so an empty answer wipes
    // the earlier result; otherwise the check after reject() would still see the 3 pieces.
    auto onResult = [&](std::optional<CartItemEditResult> r) {
        ++calls;
        result = r;
    };
    auto* d = new CartItemEditDialog(&window, tea(2, 12.5), "ar", onResult);
    d->open();
    EXPECT_EQ(d->options().title, QString::fromUtf8("شاي"));
    EXPECT_EQ(d->quantityField()->text(), "2");
    EXPECT_EQ(d->priceField()->text(), "12.50");
    EXPECT_EQ(d->retailButton(), nullptr) << "no wholesale price, no presets";
    EXPECT_EQ(d->minimumLabel(), nullptr);
    type(d->quantityField(), ".a-");
    EXPECT_EQ(d->quantityField()->text(), "2") << "whole pieces: digits only";
    d->quantityField()->setText("3");
    QTest::mouseClick(d->updateButton(), Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, (CartItemEditResult{3, 12.5}));

    // A weighed product takes three decimals: 0.75 shows as 0.750, and the fourth decimal of
    // 1.2345 is dropped.
    auto* weighed = new CartItemEditDialog(&window, tea(0.75, 8.99, {}, 0, true), "en", onResult);
    weighed->open();
    EXPECT_EQ(weighed->quantityField()->text(), "0.750");
    weighed->quantityField()->clear();
    type(weighed->quantityField(), "1.2345");
    EXPECT_EQ(weighed->quantityField()->text(), "1.234");
    weighed->reject();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(result);

    // Line at 12, wholesale 8, minimum 10. The wholesale preset fills in 8.00; Update then refuses
    // it, shows the error and keeps the dialog open. Retail gives 12.50, which passes.
    auto* minimum = new CartItemEditDialog(&window, tea(1, 12, 8, 10), "en", onResult);
    minimum->open();
    EXPECT_EQ(minimum->minimumLabel()->text(), "Min price: 10.00");
    QTest::mouseClick(minimum->wholesaleButton(), Qt::LeftButton);
    EXPECT_EQ(minimum->priceField()->text(), "8.00");
    QTest::mouseClick(minimum->updateButton(), Qt::LeftButton);
    EXPECT_FALSE(minimum->isFinished());
    EXPECT_EQ(minimum->errorText(), "Price cannot be lower than min price (10.00)");
    QTest::mouseClick(minimum->retailButton(), Qt::LeftButton);
    EXPECT_EQ(minimum->priceField()->text(), "12.50");
    QTest::mouseClick(minimum->updateButton(), Qt::LeftButton);
    EXPECT_EQ(result, (CartItemEditResult{1, 12.5}));
}

// ---- Customer picker ----

class CustomerPicker : public test::PosRepositoryTest {
protected:
    std::optional<Customer> chosen;
    int calls = 0;
    QWidget window;
    std::shared_ptr<PosRepositoryImpl> repository;

    void SetUp() override {
        PosRepositoryTest::SetUp();
        std::vector<Json> customers;
        // 25 numbered clients and alice make 26, more than the 20 rows first listed. alice has no
        // phone key, which gives the no_phone text instead of an empty line.
        for (int i = 1; i <= 25; ++i)
            customers.push_back(Json{
                {"id", i}, {"name", "Client " + std::to_string(i)}, {"phone", "06000000"}, {"balance", 0}});
        customers.push_back(Json{{"id", 26}, {"name", "alice"}, {"balance", 0}});
        db->insertCatalog({}, customers, {}, Json::object());
        repository = std::shared_ptr<PosRepositoryImpl>(repositoryOver(live));
        window.resize(1000, 800);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(CustomerPicker, ListsSearchesCreatesAndHandsBackTheCustomerTapped) {
    auto* d = new CustomerSelectionDialog(
        &window, repository,
        [&](std::optional<Customer> c) {
            ++calls;
            chosen = c;
        },
        clock);
    d->open();
    EXPECT_EQ(d->rows().size(), 20);
    EXPECT_EQ(d->rows().front()->secondLine(), "06000000");

    // The c comes 200 ms after ali and starts the wait again. At 200 + 499 = 699 ms after the
    // first part nothing has been searched; one more millisecond completes 500 ms since the last
    // key, and alic is looked up.
    type(d->searchField(), "ali");
    clock->advance(200ms);
    type(d->searchField(), "c");
    clock->advance(499ms);
    EXPECT_EQ(d->rows().size(), 20) << "typing has not paused for 500 ms yet";
    clock->advance(1ms);
    test::spin(0);
    ASSERT_EQ(d->rows().size(), 1);
    EXPECT_EQ(d->rows().front()->secondLine(), kv::tr("no_phone"));

    // A new customer: the form does nothing with an empty name, then stores one and searches again.
    ui::Dialog* form = d->openNewCustomerForm();
    auto* save = form->findChild<QAbstractButton*>(QStringLiteral("saveButton"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_FALSE(form->isFinished());
    // The search field still holds alic, which matches this name when case is ignored, so the
    // search after saving finds two rows: this customer and alice.
    type(form->findChild<QLineEdit*>(QStringLiteral("newCustomerName")), "Alice B");
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(form->isFinished());
    test::spin(0);
    ASSERT_EQ(d->rows().size(), 2);
    // In storage order: a customer made at the till has a negative id.
    EXPECT_EQ(d->rows()[0]->customer().name, "Alice B");
    EXPECT_EQ(d->rows()[0]->secondLine(), "") << "an empty phone is stored as an empty text";
    EXPECT_FALSE(d->isFinished()) << "the picker stays open; the new customer is not chosen";

    QTest::mouseClick(d->rows()[0], Qt::LeftButton);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "Alice B");
}

// The 500 ms wait is still running when the dialog closes. Moving the clock by a whole second
// would set the search off if closing had left it armed.
TEST_F(CustomerPicker, ClosingDropsAPendingSearch) {
    auto* d = new CustomerSelectionDialog(
        &window, repository,
        [&](std::optional<Customer> c) {
            ++calls;
            EXPECT_FALSE(c);
        },
        clock);
    d->open();
    type(d->searchField(), "alice");
    QTest::mouseClick(d->closeButton(), Qt::LeftButton);
    clock->advance(1s);
    test::spin(0);
    EXPECT_EQ(calls, 1);
}

// ---- Held tickets ----

class HeldTickets : public CartDialogs {
protected:
    // Members are built in the order they are declared, and it matters here: the database path
    // needs home, orders needs db and the cart's store needs orders.
    test::TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));
    std::shared_ptr<OrderRepositoryImpl> orders = std::make_shared<OrderRepositoryImpl>(db);
    std::shared_ptr<CartBloc> cart =
        std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));

    // Stores a held ticket whose lines share the total evenly: 12.5 over 5 lines is 2.50 each. The
    // fixed time of 10:05 is what the row text shows.
    void hold(const QString& uuid, int lines, double total) {
        Order ticket{.uuid = uuid,
                     .total = total,
                     .status = Order::kHeld,
                     .createdAt = QDateTime(QDate(2026, 1, 15), QTime(10, 5))};
        for (int i = 0; i < lines; ++i)
            ticket.items.push_back(
                OrderItem{.productId = i + 1, .productName = "Item", .quantity = 1, .price = total / lines});
        orders->createOrder(ticket, 0);
    }
};

TEST_F(HeldTickets, ListsDeletesAndResumesTickets) {
    auto* empty = new HeldOrdersDialog(&window, cart, orders);
    empty->open();
    EXPECT_FALSE(empty->isLoading());
    EXPECT_TRUE(empty->orders().empty());
    empty->reject();

    hold("a", 5, 12.5);
    hold("b", 1, 3);
    hold("c", 2, 4);
    auto* d = new HeldOrdersDialog(&window, cart, orders);
    d->open();
    EXPECT_EQ(d->rowTexts(0),
              (QStringList{"#1", kv::tr("ticket_label") + ": 10:05", "5 Items - Total: 12.50 DH"}));
    // The number in a row is its position, not a stored id: once ticket a is deleted, b moves up
    // and takes #1.
    QTest::mouseClick(d->deleteButton(0), Qt::LeftButton);
    ASSERT_EQ(d->orders().size(), 2u);
    EXPECT_EQ(d->rowTexts(0).first(), "#1");
    EXPECT_EQ(d->rowTexts(1).first(), "#2");
    EXPECT_EQ(d->orders()[0].uuid, "b");

    // An empty cart takes the ticket at once; the dialog closes.
    QTest::mouseClick(d->resumeButton(0), Qt::LeftButton);
    EXPECT_TRUE(d->isFinished());
    EXPECT_EQ(cart->state().items.size(), 1u);
    EXPECT_EQ(orders->getHeldOrders().size(), 2u) << "the resumed ticket stays stored until its sale is";
}

TEST_F(HeldTickets, ACartWithLinesIsReplacedOnlyWhenTheCashierSaysSo) {
    hold("a", 2, 4);
    // Product 9 is an id that the ticket's lines (1 and 2) do not use, so the checks can tell
    // whose lines are in the cart.
    cart->add(AddProduct{Product{.id = 9, .name = Json{{"en", "Bread"}}, .price = 1.5}, std::nullopt, 1,
                         std::nullopt});
    auto* d = new HeldOrdersDialog(&window, cart, orders);
    d->open();

    // The question over the held tickets, and its button with this text.
    const auto answer = [&](const QString& text) {
        // Skips the ticket dialog itself and finished dialogs, because a dismissed question may
        // remain a child of the window until it is deleted, and the second round must not press
        // its buttons.
        for (auto* question : window.findChildren<ui::Dialog*>()) {
            if (question == d || question->isFinished()) continue;
            for (auto* b : question->findChildren<QAbstractButton*>()) {
                if (b->text() == text) return b;
            }
        }
        // The cast gives both returns the same type; a bare nullptr would break the deduction of
        // the lambda's return type.
        return static_cast<QAbstractButton*>(nullptr);
    };
    QTest::mouseClick(d->resumeButton(0), Qt::LeftButton);
    ASSERT_NE(answer(kv::tr("cancel")), nullptr) << "the cart has a line: the question comes first";
    QTest::mouseClick(answer(kv::tr("cancel")), Qt::LeftButton);
    EXPECT_EQ(cart->state().items.size(), 1u);
    EXPECT_EQ(cart->state().items[0].product.id, 9);
    EXPECT_FALSE(d->isFinished());

    QTest::mouseClick(d->resumeButton(0), Qt::LeftButton);
    ASSERT_NE(answer(kv::tr("replace")), nullptr);
    QTest::mouseClick(answer(kv::tr("replace")), Qt::LeftButton);
    // The ticket's own two lines; a merge with the bread would give 3.
    EXPECT_EQ(cart->state().items.size(), 2u);
    EXPECT_TRUE(d->isFinished());
}

}  // namespace
