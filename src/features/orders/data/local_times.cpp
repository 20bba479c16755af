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
    const std::int64_t day = floorTo(secs, kDay);
    if (day != changingDay_) {
        const int first = zoneOffset(day);
        if (zoneOffset(day + kDay - 1) == first) {
            from_ = day;
            to_ = day + kDay - 1;
            offset_ = first;
            return first;
        }
        changingDay_ = day;
    }
    const std::int64_t hour = floorTo(secs, kHour);
    const int first = zoneOffset(hour);
    if (zoneOffset(hour + kHour - 1) == first) {
        from_ = hour;
        to_ = hour + kHour - 1;
        offset_ = first;
        return first;
    }
    // The hour of the change itself: each second asked for.
    return zoneOffset(secs);
}

QDateTime LocalTimes::at(std::int64_t secsSinceEpoch) {
    return QDateTime::fromSecsSinceEpoch(secsSinceEpoch, Qt::OffsetFromUTC, offsetAt(secsSinceEpoch));
}

}  // namespace kv
