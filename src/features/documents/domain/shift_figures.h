#pragma once

#include <QString>

#include <optional>

#include "core/money/money.h"
#include "features/records/shift.h"

namespace kv {

// The figures a shift report prints, worked out in one place so that every form of the report (text,
// thermal, page) shows one consistent set.
struct ShiftFigures {
    QString cashier;  // the cashier's name, or "N/A"
    // The cash the drawer should hold: the attached summary's (worked out from the shift's cash
    // orders and movements), else the opening amount.
    double expected = 0;
    // The money in the drawer: the expected cash while the shift runs, the counted cash (0 when none
    // was counted) once it is closed.
    double inRegister = 0;
    Money totalSales;    // the summary's, else 0
    int orderCount = 0;  // the summary's, else 0
    std::optional<double> counted;
    // Counted minus expected. With a summary it is worked out from the expected cash printed beside
    // it, so the two always agree; without one it is the difference stored when the shift closed.
    // Absent while nothing was counted.
    std::optional<double> difference;
};

ShiftFigures shiftFigures(const Shift& shift);

// `amount` minus `minus` as the two print: each rounded to the cent first (as Money reads a double),
// so that the difference printed beside them is the difference of the printed figures (0.30 counted
// against 0.285 expected, printed 0.29, is over by 0.01, not 0.02).
double printedDifference(double amount, double minus);

// Whole hours, "h ", the remaining minutes, "m": 125 gives "2h 5m".
QString durationText(int minutes);

}  // namespace kv
