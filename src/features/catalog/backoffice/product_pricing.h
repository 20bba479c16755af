#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "core/money/money.h"
namespace kv {

// One choice of the product editor's tax list.
struct TaxChoice {
    QString label;    // "TVA 20%"
    double rate = 0;  // percent
    bool operator==(const TaxChoice&) const = default;
};

// The tax choices of the editor: the five standard rates, and a product's own rate when it is none
// of them (5.5 %), so that opening and saving a product never changes its rate.
std::vector<TaxChoice> taxChoices(std::optional<double> productRate = std::nullopt);
// The index in `choices` of the rate (within 0.01); the first (20 %) when none matches.
int taxChoiceIndex(const std::vector<TaxChoice>& choices, double rate);

// Two decimals, halves away from zero, as the editor writes a dependent price ("8.33").
QString twoDecimals(double value);
// One decimal, the same way ("66.7").
QString oneDecimal(double value);
// A price text read as a number: 0 when empty or not a number.
double priceOf(const QString& text);
// The same as an amount of money (0 as well beyond the range of cents).
Money moneyOf(const QString& text);
// What a price field keeps of a typed text: its leading digits, at most one point and at most two
// decimals ("12.345" -> "12.34", "1.2.3" -> "1.2", "-5" -> "", "abc" -> "").
QString priceInputFixup(const QString& typed);

// The editor's price arithmetic on the texts of its fields. Every figure is computed from the
// texts, so margins work on the rounded prices the user sees.
class ProductPricing {
public:
    explicit ProductPricing(double taxRate = 20) : rate_(taxRate) {}

    double taxRate() const { return rate_; }
    void setTaxRate(double rate) { rate_ = rate; }
    double coefficient() const { return 1 + rate_ / 100; }

    // The other side of a price pair, written with two decimals.
    QString htFromTtc(const QString& ttc) const { return twoDecimals(priceOf(ttc) / coefficient()); }
    QString ttcFromHt(const QString& ht) const { return twoDecimals(priceOf(ht) * coefficient()); }

    struct Margins {
        double gross = 0;        // selling HT - cost HT
        double marginRate = 0;   // on cost, percent; 0 without a cost
        double markupRate = 0;   // on the selling price, percent; 0 without a price
        double coefficient = 0;  // selling HT / cost HT; 0 without a cost
        bool belowCost = false;  // the cost is above the selling price (and above 0)

        QString grossText() const { return twoDecimals(gross); }
        QString marginRateText() const { return oneDecimal(marginRate) + QLatin1Char('%'); }
        QString markupRateText() const { return oneDecimal(markupRate) + QLatin1Char('%'); }
        QString coefficientText() const { return twoDecimals(coefficient); }
    };
    static Margins margins(const QString& sellingHt, const QString& costHt);

private:
    double rate_;
};

}  // namespace kv
