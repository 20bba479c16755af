/*
 * Converts between typed price text and numbers for pricing a product, and works out tax choices
 * and margins. Text that is not a finite number counts as 0 throughout, so the calculations need
 * no error path.
 */
#include "features/catalog/backoffice/product_pricing.h"

#include <cmath>

#include "core/i18n/app_translations.h"

namespace kv {
namespace {

// The 15 significant digits drop binary noise before rounding: 1.005 * 100 is 100.49999999999999,
// which is written as 100.5, rounds to 101 and gives "1.01".
QString fixed(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Halves away from zero on the value as typed: 0.125 is taken as the decimal text reads.
    const double scaled = std::round(std::stod(QString::number(value * scale, 'g', 15).toStdString()));
    QString text = QString::number(scaled / scale, 'f', decimals);
    if (text.startsWith(QLatin1Char('-')) && priceOf(text) == 0) text.remove(0, 1);  // no "-0.00"
    return text;
}

}  // namespace

std::vector<TaxChoice> taxChoices(std::optional<double> productRate) {
    // The rates' names in the shop's language.
    //% "TVA %1%"
    const auto rate = [](double percent) { return kv::tr("tax_rate_choice").arg(QString::number(percent)); };
    //% "Exempt (0%)"
    const QString exempt = kv::tr("tax_rate_exempt");
    std::vector<TaxChoice> choices{{rate(20), 20}, {rate(14), 14}, {rate(10), 10}, {rate(7), 7}, {exempt, 0}};
    // A rate not within 0.01 of a listed one is appended, so 5.5 becomes a sixth choice and
    // taxChoiceIndex can find it.
    if (productRate) {
        bool known = false;
        for (const auto& c : choices) known = known || std::abs(c.rate - *productRate) < 0.01;
        if (!known) choices.push_back({rate(*productRate), *productRate});
    }
    return choices;
}

int taxChoiceIndex(const std::vector<TaxChoice>& choices, double rate) {
    for (std::size_t i = 0; i < choices.size(); ++i) {
        if (std::abs(choices[i].rate - rate) < 0.01) return static_cast<int>(i);
    }
    // Without a match the first choice is taken, which is 20 in the list from taxChoices.
    return 0;
}

QString twoDecimals(double value) {
    return fixed(value, 2);
}

QString oneDecimal(double value) {
    return fixed(value, 1);
}

double priceOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

Money moneyOf(const QString& text) {
    return Money::tryFromDouble(priceOf(text)).value_or(Money());
}

// Keeps the longest valid start and cuts without rounding: "12.345" gives "12.34", "12a3" gives
// "12", ".5" gives an empty text.
QString priceInputFixup(const QString& typed) {
    QString kept;
    bool point = false;
    int decimals = 0;
    for (const QChar c : typed) {
        if (c.isDigit() && c.unicode() < 128) {
            if (point && decimals == 2) break;
            if (point) ++decimals;
            kept += c;
        } else if (c == QLatin1Char('.') && !point && !kept.isEmpty()) {
            point = true;
            kept += c;
        } else {
            break;
        }
    }
    return kept;
}

// Selling at 120 with a cost of 100 gives gross 20, marginRate 20 (over cost), markupRate about
// 16.67 (over selling) and coefficient 1.2. A divisor of 0 or less gives 0 instead of a division.
ProductPricing::Margins ProductPricing::margins(const QString& sellingHtText, const QString& costHtText) {
    const double selling = priceOf(sellingHtText);
    const double cost = priceOf(costHtText);
    Margins m;
    m.gross = selling - cost;
    m.marginRate = cost > 0 ? (selling - cost) / cost * 100 : 0;
    m.markupRate = selling > 0 ? (selling - cost) / selling * 100 : 0;
    m.coefficient = cost > 0 ? selling / cost : 0;
    m.belowCost = cost > selling && cost > 0;
    return m;
}

}  // namespace kv
