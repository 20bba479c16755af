/*
 * Turns typed register amounts into numbers and register figures into text, keeping no state
 * between calls. parseAmount() does the reading, and amountOrZero() and validCashAmount() each add
 * their own answer for text it cannot use. compareCount() classifies a cash count, and
 * CountDifference::text() words the outcome.
 */
#include "features/selling/presentation/logic/register_figures.h"

#include <cmath>

#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/util/number_format.h"

namespace kv::register_form {

QString presetLabel(double amount, const QString& currency, const QString& noFloatText) {
    if (amount == 0) return noFloatText;
    return formatFixed(amount, 0) + QLatin1Char(' ') + currency;
}

QString amountText(double amount) {
    return formatMoney(Money::fromDouble(amount));
}

QString money(double amount, const QString& currency) {
    return formatMoney(Money::fromDouble(amount), currency);
}

std::optional<double> parseAmount(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

double amountOrZero(const QString& text) {
    return parseAmount(text).value_or(0.0);
}

std::optional<double> validCashAmount(const QString& text) {
    const auto value = parseAmount(text);
    if (!value || *value <= 0) return std::nullopt;
    return value;
}

std::optional<QString> trimmedOrNone(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

QString CountDifference::text(const QString& currency) const {
    switch (kind) {
        case Kind::balanced:
            //% "Balanced ✓"
            return kv::tr("count_balanced");
        case Kind::over:
            //% "Over by %1"
            return kv::tr("count_over_by").arg(money(difference, currency));
        // The wording already says which way the count is off, so the sign is dropped: -3 reads as
        // short by 3.00.
        case Kind::shortBy:
            //% "Short by %1"
            return kv::tr("count_short_by").arg(money(std::abs(difference), currency));
    }
    // Reached only if kind holds a value outside the enumeration.
    return {};
}

CountDifference compareCount(double counted, double expected) {
    const double difference = counted - expected;
    // The difference is passed on unrounded, so a balanced result may still carry a tiny non-zero
    // one; test kind, not difference.
    if (std::abs(difference) < 0.01) return {CountDifference::Kind::balanced, difference};
    return {difference > 0 ? CountDifference::Kind::over : CountDifference::Kind::shortBy, difference};
}

QString durationText(int minutes) {
    const int hours = minutes / 60;
    int rest = minutes % 60;
    if (rest < 0) rest += 60;
    //% "%1h %2m"
    return kv::tr("duration_hours_minutes").arg(hours).arg(rest);
}

}  // namespace kv::register_form
