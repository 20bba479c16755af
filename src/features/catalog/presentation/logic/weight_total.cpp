#include "features/catalog/presentation/logic/weight_total.h"

namespace kv {

QString WeightTotal::display() const {
    // Whole grams, so the three decimals are exact; no sign can appear.
    const std::int64_t kilos = grams_ / 1000;
    const std::int64_t rest = grams_ % 1000;
    return QStringLiteral("%1.%2").arg(kilos).arg(rest, 3, 10, QLatin1Char('0'));
}

}  // namespace kv
