#pragma once

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/json/json.h"

namespace kv {

// A way to pay, in the order the checkout offers them.
struct PayMethod {
    QString code;  // "cash", "card", "cheque", "virement" (bank transfer), "credit" (customer's account)
    bool requiresCustomer = false;
    const char* nameKey = "";  // the translation key of its caption: "payment_" and the code
};
const std::vector<PayMethod>& payMethods();

// A banknote or coin of the cash keys, in the order they are offered: 200, 100, 50, 20, 10, 5, then
// the coins 2, 1, 0.5.
struct Denomination {
    double value = 0;
    bool isCoin = false;
};
const std::vector<Denomination>& denominations();
// A value as the counts name it: whole values without decimals ("200"), others in their shortest
// form ("0.5").
QString denominationText(double value);
// The key's label: its value in the currency, whole values without decimals ("200 DH", "2 DH"),
// others with two ("0.50 DH").
QString denominationLabel(const Denomination& denomination, const QString& currency);

// What the checkout hands back: the method's code and the payment details it wrote.
struct PaymentResult {
    QString method;
    Json details = Json::object();
    bool operator==(const PaymentResult&) const = default;
};

// The arithmetic of the checkout dialog, without widgets: the amount due by mode, the tendered
// cash and its change, the denominations pressed, the chosen method and what confirming gives.
//
// Money is kept in whole cents (half away from zero): the amount due, the tendered amount, the
// change and what is written as paid and due. So a weighed total such as 1.234 kg × 8.99 is due as
// 11.09 and cash of 11.09 settles it exactly; nothing is left owing by a fraction of a cent.
class CheckoutForm {
public:
    struct Inputs {
        double total = 0;  // the cart's total; negative on a refund cart
        bool hasCustomer = false;
        double difference = 0;                // the cart's total minus the edited order's
        std::optional<double> originalTotal;  // the total of the order edited or refunded
        bool isRefund = false;
    };

    // Why confirming did not close the checkout: the translation key of the message.
    struct Refusal {
        std::string key;
        bool operator==(const Refusal&) const = default;
    };

    explicit CheckoutForm(Inputs inputs);

    const Inputs& inputs() const { return inputs_; }
    bool isRefund() const { return inputs_.isRefund; }
    // An edit shows the edited order's total and the difference beside the amount due.
    bool showsEditSummary() const { return inputs_.originalTotal.has_value() && !inputs_.isRefund; }

    // A refund: what goes back, as a positive amount. An edit: the difference (0 or negative too).
    // A sale: the total. In cents.
    double amountDue() const { return amountDue_; }

    const QString& method() const { return method_; }
    // Whether the tendered cash is asked for: cash with something to pay.
    bool showsTendered() const;
    bool isMethodEnabled(const PayMethod& method) const;

    // Choosing a method: credit needs a customer (the key of the message when there is none).
    // Choosing cash sets the tendered amount back to the amount due (pre-filled again); the counts
    // stay.
    std::optional<Refusal> selectMethod(const QString& code);

    const QString& tenderedText() const { return tenderedText_; }
    // Typed by the cashier: the amount is theirs from then on, and keys add to it.
    void setTenderedText(const QString& text) {
        tenderedText_ = text;
        prefilled_ = false;
    }
    // The tendered text read as an amount, 0 when it does not read as one (empty, a lone ".").
    double tendered() const;
    // Tendered minus the amount due: negative while short.
    double change() const;

    // A banknote or coin pressed, and counted: the first one replaces the pre-filled exact amount,
    // later ones add to what the field holds.
    void addDenomination(double value);
    // Tendered back to 0.00 and no counts.
    void resetTendered();
    // The count of each pressed value, in the order of first presses.
    const std::vector<std::pair<double, int>>& counts() const { return counts_; }
    int countOf(double value) const;

    QString chequeNumber;
    QString chequeDueDate;  // "yyyy-MM-dd" as picked, or empty
    QString transferReference;

    // The method and its payment details ("paid" and "due" always; "tendered", "change" and
    // "currency_counts" for cash with something to pay; "cheque_number" and "cheque_due_date" for a
    // cheque; "reference" for a transfer), or why it cannot close: a short cash payment, or credit,
    // without a customer.
    std::variant<PaymentResult, Refusal> confirm() const;

    // Amounts as the form's fields show them: two decimals.
    static QString amountText(double amount);

private:
    Inputs inputs_;
    double amountDue_ = 0;
    QString method_ = QStringLiteral("cash");
    QString tenderedText_;
    bool prefilled_ = true;  // the tendered amount is the amount due, as the form put it there
    std::vector<std::pair<double, int>> counts_;
};

}  // namespace kv
