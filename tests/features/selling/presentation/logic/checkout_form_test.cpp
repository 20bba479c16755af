/*
 * Checks how the checkout turns a cart's amounts into a payment: the amount due, the cash
 * tendered, the change, and the JSON details stored with the method. A CheckoutForm is built from
 * its inputs, changed by presses, typed text or a choice of method, and then confirm gives either
 * a refusal or a PaymentResult. The order of those calls matters, because the form tells an
 * untouched exact amount from one the cashier entered. paymentDetailsFor comes last and adds what
 * the cart and the signed-in user know.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "features/selling/presentation/logic/checkout_form.h"
#include "features/selling/presentation/logic/payment_details.h"

using namespace kv;

namespace {

CheckoutForm sale(double total, bool customer = false) {
    return CheckoutForm({.total = total, .hasCustomer = customer});
}

// Flattens both outcomes into one string so that a single table can hold refusals and payments.
// The dump is compared as text, so the order of the JSON keys is checked along with their values.
std::string confirmed(const CheckoutForm& form) {
    const auto outcome = form.confirm();
    if (const auto* refusal = std::get_if<CheckoutForm::Refusal>(&outcome)) return "refused: " + refusal->key;
    const auto& result = std::get<PaymentResult>(outcome);
    return result.method.toStdString() + " " + result.details.dump();
}

TEST(CheckoutFormTest, TheAmountDueByMode) {
    struct Case {
        const char* name;
        CheckoutForm::Inputs inputs;
        double due;
        bool tendered;  // cash asks for the tendered amount
    };
    // A refund's negative total is turned positive, while an edit's due is its difference and
    // keeps its sign. Tendered cash is asked for just when the due is above 0, yet the tendered
    // text starts as the due amount even at -12, which keeps the change at 0.
    const Case cases[] = {
        {"a sale", {.total = 37.5}, 37.5, true},
        {"a weighed sale in cents", {.total = 1.234 * 8.99}, 11.09, true},
        {"a refund, positive", {.total = -24, .originalTotal = 24, .isRefund = true}, 24, true},
        {"an empty refund", {.total = 0, .isRefund = true}, 0, false},
        {"an edit pays the difference", {.total = 65, .difference = 15, .originalTotal = 50}, 15, true},
        {"an edit that lowers the total", {.total = 38, .difference = -12, .originalTotal = 50}, -12, false},
        {"an edit without change", {.total = 50, .difference = 0, .originalTotal = 50}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CheckoutForm form(c.inputs);
        EXPECT_EQ(form.amountDue(), c.due);
        EXPECT_EQ(form.showsTendered(), c.tendered);
        EXPECT_EQ(form.tenderedText(), CheckoutForm::amountText(c.due));
        EXPECT_EQ(form.change(), 0);
        EXPECT_EQ(form.method(), "cash");
    }
}

TEST(CheckoutFormTest, ConfirmGivesTheDetailsOfEachWayToPay) {
    struct Case {
        const char* name;
        std::function<CheckoutForm()> make;
        std::string result;
    };
    // Each entry builds its form in a function, so no state carries over between cases. An edit
    // with nothing to collect writes no tendered, change or currency_counts keys, even in cash.
    const Case cases[] = {
        {"37.50 in cash at once", [] { return sale(37.5); },
         R"(cash {"tendered":37.5,"change":0.0,"paid":37.5,"due":0.0,"currency_counts":{}})"},
        {"reset, then 50",
         [] {
             // The reset sets the tendered amount to 0, so 50 is the whole sum. Paid stops at the
             // 37.5 due, and the other 12.5 is change.
             auto f = sale(37.5);
             f.resetTendered();
             f.addDenomination(50);
             return f;
         },
         R"(cash {"tendered":50.0,"change":12.5,"paid":37.5,"due":0.0,"currency_counts":{"50":1}})"},
        {"20 + 10 + 0.5 without a customer",
         [] {
             // 30.5 leaves 7 of the 37.5 unpaid, and a debt needs a customer to carry it.
             auto f = sale(37.5);
             f.resetTendered();
             for (double v : {20.0, 10.0, 0.5}) f.addDenomination(v);
             return f;
         },
         "refused: partial_payment_requires_client"},
        {"20 + 10 + 0.5 with a customer",
         [] {
             // The same shortfall is accepted with a customer: change goes negative by the 7 that
             // is reported as due.
             auto f = sale(37.5, true);
             f.resetTendered();
             for (double v : {20.0, 10.0, 0.5}) f.addDenomination(v);
             return f;
         },
         R"(cash {"tendered":30.5,"change":-7.0,"paid":30.5,"due":7.0,"currency_counts":{"20":1,"10":1,"0.5":1}})"},
        {"the first press replaces the exact amount",
         [] {
             // The form opens with 42.63 tendered; the press replaces that amount, giving 100 and
             // not 142.63.
             auto f = sale(42.63);
             f.addDenomination(100);
             return f;
         },
         R"(cash {"tendered":100.0,"change":57.37,"paid":42.63,"due":0.0,"currency_counts":{"100":1}})"},
        {"later presses add",
         [] {
             // The first 20 replaces 42.63, then 20 and 5 are added to reach 45.
             auto f = sale(42.63);
             for (double v : {20.0, 20.0, 5.0}) f.addDenomination(v);
             return f;
         },
         R"(cash {"tendered":45.0,"change":2.37,"paid":42.63,"due":0.0,"currency_counts":{"20":2,"5":1}})"},
        {"a press adds to a typed amount",
         [] {
             // Typed text counts as entered by the cashier, so the 5 is added to 40. The counts
             // hold presses only, not the typed part.
             auto f = sale(42.63);
             f.setTenderedText("40");
             f.addDenomination(5);
             return f;
         },
         R"(cash {"tendered":45.0,"change":2.37,"paid":42.63,"due":0.0,"currency_counts":{"5":1}})"},
        {"cash chosen again is exact again, and a press replaces it",
         [] {
             // Coming back to cash restores 42.63 as an untouched amount, so 100 replaces it. The
             // earlier 50 stays in the counts, which therefore record presses and need not add up
             // to the tendered amount.
             auto f = sale(42.63);
             f.addDenomination(50);
             f.selectMethod("card");
             f.selectMethod("cash");
             f.addDenomination(100);
             return f;
         },
         R"(cash {"tendered":100.0,"change":57.37,"paid":42.63,"due":0.0,"currency_counts":{"50":1,"100":1}})"},
        {"1.234 kg at 8.99 paid in cash exactly", [] { return sale(1.234 * 8.99); },
         R"(cash {"tendered":11.09,"change":0.0,"paid":11.09,"due":0.0,"currency_counts":{}})"},
        {"a typed amount",
         [] {
             auto f = sale(11.09);
             f.setTenderedText("20");
             return f;
         },
         R"(cash {"tendered":20.0,"change":8.91,"paid":11.09,"due":0.0,"currency_counts":{}})"},
        {"an empty tendered text reads 0",
         [] {
             // A lone "." reads as 0, so the whole 10 stays due; the customer is what lets this be
             // confirmed.
             auto f = sale(10, true);
             f.setTenderedText(".");
             return f;
         },
         R"(cash {"tendered":0.0,"change":-10.0,"paid":0.0,"due":10.0,"currency_counts":{}})"},
        {"card",
         [] {
             auto f = sale(37.5);
             f.selectMethod("card");
             return f;
         },
         R"(card {"paid":37.5,"due":0.0})"},
        {"credit 80 with a customer",
         [] {
             // Credit pays nothing now and puts the full total in due.
             auto f = sale(80, true);
             f.selectMethod("credit");
             return f;
         },
         R"(credit {"paid":0.0,"due":80.0})"},
        {"a cheque with empty fields",
         [] {
             // Empty cheque fields do not block the payment; they are written as empty strings.
             auto f = sale(37.5);
             f.selectMethod("cheque");
             return f;
         },
         R"(cheque {"paid":37.5,"due":0.0,"cheque_number":"","cheque_due_date":""})"},
        {"a cheque, fields trimmed",
         [] {
             // The number loses its outer spaces, and the transfer reference is left out because
             // it belongs to another method.
             auto f = sale(37.5);
             f.chequeNumber = " 00123456 ";
             f.chequeDueDate = "2026-03-02";
             f.transferReference = "VIR-1";
             f.selectMethod("cheque");
             return f;
         },
         R"(cheque {"paid":37.5,"due":0.0,"cheque_number":"00123456","cheque_due_date":"2026-03-02"})"},
        {"a transfer",
         [] {
             auto f = sale(37.5);
             f.chequeNumber = "kept but not written";
             f.transferReference = " VIR-2026-0001";
             f.selectMethod("virement");
             return f;
         },
         R"(virement {"paid":37.5,"due":0.0,"reference":"VIR-2026-0001"})"},
        {"a refund of 24 in cash",
         [] { return CheckoutForm({.total = -24, .originalTotal = 24, .isRefund = true}); },
         R"(cash {"tendered":24.0,"change":0.0,"paid":24.0,"due":0.0,"currency_counts":{}})"},
        {"an edit lowered by 12 in cash",
         [] { return CheckoutForm({.total = 38, .difference = -12, .originalTotal = 50}); },
         R"(cash {"paid":-12.0,"due":0.0})"},
        {"an edit without change by card",
         [] {
             // Nothing is owed either way, so the card payment is confirmed with paid 0.
             CheckoutForm f({.total = 50, .difference = 0, .originalTotal = 50});
             f.selectMethod("card");
             return f;
         },
         R"(card {"paid":0.0,"due":0.0})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(confirmed(c.make()), c.result);
    }
}

TEST(CheckoutFormTest, CreditNeedsACustomer) {
    auto form = sale(80);
    // The checks rely on the order of payMethods(): the last entry is the one that needs a
    // customer, the first is open to anyone.
    EXPECT_FALSE(form.isMethodEnabled(payMethods().back()));
    // The refusal leaves the earlier method in place, so the form still has a usable choice
    // afterwards.
    EXPECT_EQ(form.selectMethod("credit"), CheckoutForm::Refusal{"select_customer_for_credit"});
    EXPECT_EQ(form.method(), "cash");
    EXPECT_TRUE(form.isMethodEnabled(payMethods().front()));
    EXPECT_TRUE(sale(80, true).isMethodEnabled(payMethods().back()));
}

TEST(CheckoutFormTest, PressesAreCountedAndCashComesBackToTheAmountDue) {
    auto form = sale(37.5);
    form.resetTendered();
    EXPECT_EQ(form.tenderedText(), "0.00");
    EXPECT_EQ(form.change(), -37.5);
    form.addDenomination(200);
    form.addDenomination(200);
    EXPECT_EQ(form.tenderedText(), "400.00");
    EXPECT_EQ(form.countOf(200), 2);

    // Choosing cash again drops the 400 and returns to the exact due amount. Only resetTendered
    // clears the counts.
    form.selectMethod("card");
    form.selectMethod("cash");
    EXPECT_EQ(form.tenderedText(), "37.50");
    EXPECT_EQ(form.change(), 0);
    EXPECT_EQ(form.countOf(200), 2) << "the counts stay";
    form.resetTendered();
    EXPECT_TRUE(form.counts().empty());
}

TEST(CheckoutFormTest, DenominationLabels) {
    // Whole amounts are labelled without decimals and 0.5 with two, from the largest to the
    // smallest.
    QStringList labels;
    for (const auto& d : denominations()) labels << denominationLabel(d, "DH");
    EXPECT_EQ(labels.join(", "), "200 DH, 100 DH, 50 DH, 20 DH, 10 DH, 5 DH, 2 DH, 1 DH, 0.50 DH");
}

TEST(PaymentDetailsTest, TheCartAddsModeCustomerAndCashierAfterTheMethodsKeys) {
    // The old cashier value shows that an existing key is overwritten where it stands: "Sara"
    // appears third, ahead of the added keys.
    const PaymentResult card{"card", Json::parse(R"({"paid": 15.0, "due": 0.0, "cashier": "old"})")};
    CartState edit{.originalOrder = Order{.id = 42, .total = 50},
                   .customer = Customer{.id = 7, .name = "Nadia"}};
    const User sara{.id = 3, .name = "Sara", .role = QString("cashier")};
    EXPECT_EQ(
        paymentDetailsFor(card, edit, sara).dump(),
        R"({"paid":15.0,"due":0.0,"cashier":"Sara","original_order_id":42,"mode":"edit","customer_id":7,)"
        R"("cashier_id":3,"cashier_role":"cashier"})");

    // An original order marks an edit unless the cart is a refund. With no customer and no role,
    // those keys are left out, not written as null.
    CartState refund{.isRefund = true, .originalOrder = Order{.total = 20}};
    const User noRole{.id = 4, .name = "Ali"};
    EXPECT_EQ(paymentDetailsFor({"cash", Json::parse(R"({"paid": 20.0})")}, refund, noRole).dump(),
              R"({"paid":20.0,"mode":"refund","cashier_id":4,"cashier":"Ali"})");

    // With an empty cart state and nobody signed in, the method's details pass through unchanged.
    EXPECT_EQ(paymentDetailsFor({"card", Json::parse(R"({"paid": 1.0})")}, CartState{}, std::nullopt).dump(),
              R"({"paid":1.0})");
}

}  // namespace
