#pragma once

#include <QString>

namespace kv {

// Fixed-point text of a money or quantity amount, the way the terminal shows every amount: no
// grouping, '.' as the decimal point, whatever the language. Ties are judged on the exact value the
// double holds and round away from zero, so 2.125 gives "2.13", 0.125 gives "0.13" and 1.005 (stored
// as 1.00499…) gives "1.00".
QString formatFixed(double value, int decimals = 2);

// The amount rounded to whole cents by the same rule as formatFixed(value, 2), so an amount kept
// rounded reads exactly as it is shown and printed (11.09366 gives 11.09, 2.125 gives 2.13). Where
// money changes hands (amounts due, tendered, change, what is stored as paid or owed), amounts are
// kept this way, so cash can settle them exactly. Never gives -0.
double roundToCents(double value);

}  // namespace kv
