/*
 * Works out what a checkout owes and what confirming it records. The constructor fixes the amount
 * due from the inputs; the calls that follow change the method, the tendered text and the press
 * counts, and confirm() reads them without changing anything, so it can be called again after a
 * refusal. Tendered cash is held as text, and tendered() parses it anew for change() and
 * confirm(). Amounts go through Money before they are compared, so both sides are rounded to the
 * same cents.
 */
#include "features/selling/presentation/logic/checkout_form.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "core/i18n/tr_noop.h"
#include "core/money/money.h"
#include "core/util/number_format.h"

namespace kv {
namespace {

// An amount typed or added up at the till as money: nothing for a text that is no finite amount.
std::optional<Money> moneyOf(double value) {
    // Infinity and NaN are turned away first, so the conversion below deals with finite values and
    // can fail only on their size.
    if (!std::isfinite(value)) return std::nullopt;
    try {
        return Money::fromDouble(value);
    } catch (const std::exception&) {
        return std::nullopt;  // beyond any amount of money
    }
}

}  // namespace

const std::vector<PayMethod>& payMethods() {
    // Built on the first call and shared afterwards, so the returned reference stays valid.
    // selectMethod() and confirm() compare these codes as literals; a changed code has to change
    // there too.
    static const std::vector<PayMethod> methods{
        {QStringLiteral("cash"), false, KV_TR_NOOP("payment_cash")},
        {QStringLiteral("card"), false, KV_TR_NOOP("payment_card")},
        {QStringLiteral("cheque"), false, KV_TR_NOOP("payment_cheque")},
        {QStringLiteral("virement"), false, KV_TR_NOOP("payment_virement")},
        {QStringLiteral("credit"), true, KV_TR_NOOP("payment_credit")},
    };
    return methods;
}

const std::vector<Denomination>& denominations() {
    static const std::vector<Denomination> values{{200, false}, {100, false}, {50, false},
                                                  {20, false},  {10, false},  {5, false},
                                                  {2, true},    {1, true},    {0.5, true}};
    return values;
}

QString denominationText(double value) {
    // 2.0 equals its truncation and prints as "2"; 0.5 does not and prints as "0.5". The cast is
    // defined only for values that fit a long long.
    if (value == std::trunc(value)) return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

QString denominationLabel(const Denomination& denomination, const QString& currency) {
    const double value = denomination.value;
    const QString amount = value == std::trunc(value) ? denominationText(value) : formatMoney(value);
    return amount + QLatin1Char(' ') + currency;
}

QString CheckoutForm::amountText(double amount) {
    return formatMoney(moneyOf(amount).value_or(Money()));
}

CheckoutForm::CheckoutForm(Inputs inputs) : inputs_(std::move(inputs)) {
    const Money total = moneyOf(inputs_.total).value_or(Money());
    // The refund test comes first because a refund may carry an originalTotal as well, and its
    // difference must not be used. A refund total of -30 is due as 30, while an edit with a
    // difference of -5 is due as -5.
    const Money due = inputs_.isRefund        ? total.abs()
                      : inputs_.originalTotal ? moneyOf(inputs_.difference).value_or(Money())
                                              : total;
    amountDue_ = due.toDouble();  // whole cents, never -0
    tenderedText_ = amountText(amountDue_);
}

bool CheckoutForm::showsTendered() const {
    return method_ == QLatin1String("cash") && amountDue_ > 0;
}

bool CheckoutForm::isMethodEnabled(const PayMethod& method) const {
    return !method.requiresCustomer || inputs_.hasCustomer;
}

std::optional<CheckoutForm::Refusal> CheckoutForm::selectMethod(const QString& code) {
    // Refusing before anything is assigned leaves the earlier method and tendered text in place.
    if (code == QLatin1String("credit") && !inputs_.hasCustomer)
        return Refusal{KV_TR_NOOP("select_customer_for_credit")};
    method_ = code;
    if (code == QLatin1String("cash")) {
        tenderedText_ = amountText(amountDue_);
        prefilled_ = true;
    }
    return std::nullopt;
}

double CheckoutForm::tendered() const {
    bool ok = false;
    const double value = tenderedText_.toDouble(&ok);
    const std::optional<Money> amount = ok ? moneyOf(value) : std::nullopt;
    return amount ? amount->toDouble() : 0.0;
}

double CheckoutForm::change() const {
    // Subtracting as Money keeps the result in cents: 20 against 11.09 gives 8.91, with no binary
    // remainder.
    return (Money::fromDouble(tendered()) - Money::fromDouble(amountDue_)).toDouble();
}

void CheckoutForm::addDenomination(double value) {
    // The exchange reads the flag and clears it in one step. With 11.09 pre-filled, pressing 20
    // starts from 0 and gives 20.00; pressing 5 next adds to the field and gives 25.00.
    const double before = std::exchange(prefilled_, false) ? 0.0 : tendered();
    tenderedText_ = formatMoney(Money::fromDouble(before) + moneyOf(value).value_or(Money()));
    // Values are matched by exact equality, so presses of one key must pass the same double each
    // time to share a count.
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == value; });
    if (it == counts_.end()) {
        counts_.emplace_back(value, 1);
    } else {
        ++it->second;
    }
}

void CheckoutForm::resetTendered() {
    tenderedText_ = QStringLiteral("0.00");
    prefilled_ = false;
    counts_.clear();
}

int CheckoutForm::countOf(double value) const {
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == value; });
    return it == counts_.end() ? 0 : it->second;
}

std::variant<PaymentResult, CheckoutForm::Refusal> CheckoutForm::confirm() const {
    const double due = amountDue_;
    // The same condition as showsTendered(): the tendered text matters only when the form asks for
    // it.
    if (method_ == QLatin1String("cash") && due > 0) {
        const double given = tendered();
        // A customer makes a short payment possible, because the rest can be written as owed. With
        // 80 due and 50 given, paid is 50, due is 30 and change is -30.
        if (given < due && !inputs_.hasCustomer)
            return Refusal{KV_TR_NOOP("partial_payment_requires_client")};
        // Paid is capped at the amount due; what was given beyond it appears only as tendered and
        // change.
        const double paid = given >= due ? due : given;
        Json counts = Json::object();
        for (const auto& [value, count] : counts_) counts[denominationText(value).toStdString()] = count;
        Json details = Json::object();
        details["tendered"] = given;
        details["change"] = change();
        details["paid"] = paid;
        details["due"] = std::max(Money(), Money::fromDouble(due) - Money::fromDouble(paid)).toDouble();
        details["currency_counts"] = std::move(counts);
        return PaymentResult{QStringLiteral("cash"), std::move(details)};
    }
    if (method_ == QLatin1String("credit")) {
        if (!inputs_.hasCustomer) return Refusal{KV_TR_NOOP("credit_payment_requires_client")};
        Json details = Json::object();
        // Credit takes no money now, so the whole amount stays due.
        details["paid"] = 0.0;
        details["due"] = due;
        return PaymentResult{method_, std::move(details)};
    }
    // The remaining methods settle in full. On an edit that lowers the total, paid is the negative
    // difference.
    Json details = Json::object();
    details["paid"] = due;
    details["due"] = 0.0;
    if (method_ == QLatin1String("cheque")) {
        details["cheque_number"] = chequeNumber.trimmed().toStdString();
        details["cheque_due_date"] = chequeDueDate.trimmed().toStdString();
    } else if (method_ == QLatin1String("virement")) {
        details["reference"] = transferReference.trimmed().toStdString();
    }
    // Cash with nothing to pay (an edit that lowers the total) is written like a card payment.
    return PaymentResult{method_, std::move(details)};
}

}  // namespace kv
