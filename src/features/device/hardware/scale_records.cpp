/*
 * Formats a product record and a push outcome as one line of text each.
 */
#include "features/device/hardware/scale_records.h"

namespace kv {

QString ScalePluEntry::toString() const {
    return QStringLiteral("PLU %1 \u2014 %2 @ %3").arg(plu).arg(name).arg(price);
}

QString ScaleSyncResult::toString() const {
    // The cast to milliseconds drops the fraction: 812900 microseconds are written as 812ms.
    return QStringLiteral("ScaleSyncResult(sent: %1, failed: %2, unconfirmed: %3, elapsed: %4ms)")
        .arg(sent)
        .arg(failed)
        .arg(unconfirmed)
        .arg(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

}  // namespace kv
