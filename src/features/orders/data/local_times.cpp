#include "features/orders/data/local_times.h"

namespace kv {

namespace {

constexpr std::int64_t kDay = 24 * 3600;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kJulianDayOfEpoch = 2440588;  // 1970-01-01

std::int64_t floorTo(std::int64_t secs, std::int64_t unit) {
    const std::int64_t q = secs / unit;
    return (secs % unit < 0 ? q - 1 : q) * unit;
}

}  // namespace

int LocalTimes::zoneOffset(std::int64_t secsSinceEpoch) {
    // The local wall clock Qt reads from the system's zone, less the instant.
    const QDateTime local = QDateTime::fromSecsSinceEpoch(secsSinceEpoch);
    const std::int64_t wall =
        (local.date().toJulianDay() - kJulianDayOfEpoch) * kDay + local.time().msecsSinceStartOfDay() / 1000;
    return static_cast<int>(wall - secsSinceEpoch);
}

int LocalTimes::offsetAt(std::int64_t secs) {
    if (secs >= from_ && secs <= to_) return offset_;
    // The UTC day of the instant, else (on the day of a change) its hour.
    for (const std::int64_t unit : {kDay, kHour}) {
        const std::int64_t start = floorTo(secs, unit);
        if (unit == kDay && start == changingDay_) continue;
        const int first = zoneOffset(start);
        if (zoneOffset(start + unit - 1) == first) {
            from_ = start;
            to_ = start + unit - 1;
            offset_ = first;
            return first;
        }
        if (unit == kDay) changingDay_ = start;
    }
    // The hour of the change itself: each second asked for.
    return zoneOffset(secs);
}

QDateTime LocalTimes::at(std::int64_t secsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::OffsetFromUTC, offsetAt(secsSinceEpoch));
}

}  // namespace kv
