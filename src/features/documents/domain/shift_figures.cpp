/*
 * Works out the figures of a shift report from the shift and, when there is one, its summary,
 * along with the rounding and duration helpers they print with.
 */
#include "features/documents/domain/shift_figures.h"

#include "core/money/money.h"

namespace kv {

double printedDifference(double amount, double minus) {
    const std::optional<Money> a = Money::tryFromDouble(amount);
    const std::optional<Money> b = Money::tryFromDouble(minus);
    if (a && b) return (*a - *b).toDouble();
    return amount - minus;
}

ShiftFigures shiftFigures(const Shift& shift) {
    const std::optional<ShiftSummary>& summary = shift.summary;
    ShiftFigures f;
    f.cashier = shift.cashierName.value_or(QStringLiteral("N/A"));
    f.expected = summary ? summary->expectedCash : shift.openingAmount;
    f.counted = shift.actualClosingAmount;
    f.inRegister = shift.closedAt ? f.counted.value_or(0) : f.expected;
    // A missing summary and a total that Money cannot hold both give zero.
    f.totalSales = summary ? Money::tryFromDouble(summary->totalSales).value_or(Money()) : Money();
    f.orderCount = summary ? summary->orderCount : 0;
    if (f.counted)
        f.difference = summary ? std::optional(printedDifference(*f.counted, f.expected)) : shift.difference;
    return f;
}

QString durationText(int minutes) {
    int hours = minutes / 60;
    int rest = minutes % 60;
    // Division truncates toward zero, so a negative duration is shifted until the minutes lie in 0
    // to 59: -5 starts as 0 and -5 and becomes "-1h 55m".
    if (rest < 0) {
        rest += 60;
        --hours;
    }
    return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + QLatin1Char('m');
}

}  // namespace kv
