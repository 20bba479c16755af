#include "features/selling/presentation/logic/checkout_form.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/tr_noop.h"
#include "core/util/number_format.h"

namespace kv {

const std::vector<PayMethod>& payMethods() {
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
    if (value == std::trunc(value)) return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

QString denominationLabel(const Denomination& denomination, const QString& currency) {
    return denominationText(denomination.value) + QLatin1Char(' ') +
           (denomination.isCoin ? QStringLiteral("c") : QString()) + currency;
}

QString CheckoutForm::amountText(double amount) {
    return formatFixed(amount, 2);
}

CheckoutForm::CheckoutForm(Inputs inputs) : inputs_(std::move(inputs)) {
    if (inputs_.isRefund) {
        amountDue_ = std::fabs(roundToCents(inputs_.total));
    } else if (inputs_.originalTotal) {
        amountDue_ = roundToCents(inputs_.difference);
    } else {
        amountDue_ = roundToCents(inputs_.total);
    }
    amountDue_ = roundToCents(amountDue_);  // no -0
    tenderedText_ = amountText(amountDue_);
}

bool CheckoutForm::showsTendered() const {
    return method_ == QLatin1String("cash") && amountDue_ > 0;
}

bool CheckoutForm::isMethodEnabled(const PayMethod& method) const {
    return !method.requiresCustomer || inputs_.hasCustomer;
}

std::optional<CheckoutForm::Refusal> CheckoutForm::selectMethod(const QString& code) {
    if (code == QLatin1String("credit") && !inputs_.hasCustomer)
        return Refusal{KV_TR_NOOP("select_customer_for_credit")};
    method_ = code;
    if (code == QLatin1String("cash")) tenderedText_ = amountText(amountDue_);
    return std::nullopt;
}

double CheckoutForm::tendered() const {
    bool ok = false;
    const double value = tenderedText_.toDouble(&ok);
    return ok && std::isfinite(value) ? roundToCents(value) : 0.0;
}

double CheckoutForm::change() const {
    return roundToCents(tendered() - amountDue_);
}

void CheckoutForm::addDenomination(double value) {
    tenderedText_ = amountText(roundToCents(tendered() + value));
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == value; });
    if (it == counts_.end()) {
        counts_.emplace_back(value, 1);
    } else {
        ++it->second;
    }
}

void CheckoutForm::resetTendered() {
    tenderedText_ = QStringLiteral("0.00");
    counts_.clear();
}

int CheckoutForm::countOf(double value) const {
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == value; });
    return it == counts_.end() ? 0 : it->second;
}

std::variant<PaymentResult, CheckoutForm::Refusal> CheckoutForm::confirm() const {
    const double due = amountDue_;
    if (method_ == QLatin1String("cash") && due > 0) {
        const double given = tendered();
        if (given < due && !inputs_.hasCustomer)
            return Refusal{KV_TR_NOOP("partial_payment_requires_client")};
        const double paid = given >= due ? due : given;
        Json counts = Json::object();
        for (const auto& [value, count] : counts_) counts[denominationText(value).toStdString()] = count;
        Json details = Json::object();
        details["tendered"] = given;
        details["change"] = change();
        details["paid"] = paid;
        details["due"] = std::max(0.0, roundToCents(due - paid));
        details["currency_counts"] = std::move(counts);
        return PaymentResult{QStringLiteral("cash"), std::move(details)};
    }
    if (method_ == QLatin1String("credit")) {
        if (!inputs_.hasCustomer) return Refusal{KV_TR_NOOP("credit_payment_requires_client")};
        Json details = Json::object();
        details["paid"] = 0.0;
        details["due"] = due;
        return PaymentResult{method_, std::move(details)};
    }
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
