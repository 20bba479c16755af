#pragma once

#include <QDateTime>

#include <cstdint>

namespace kv {

// Stored times (whole seconds since the epoch) as local dates and times, for reads that turn
// thousands of rows into records. QDateTime::fromSecsSinceEpoch asks the system's zone twice per
// row (and, with no TZ in the environment, the C library looks at the zone file each time); here
// the zone's offset is asked once per UTC day, per hour on a day whose offset changes, and per row
// only within the hour of a change. Each time is then made with its fixed offset: the same instant,
// local date, local time and offset from UTC as fromSecsSinceEpoch gives (and equal to it), with
// the time spec Qt::OffsetFromUTC (Qt::UTC where the offset is 0) rather than Qt::LocalTime.
//
// A zone changes its offset at most once within a UTC day (true of every zone's rules): when the
// offset at both ends of a day (or hour) is the same, it holds all through it.
class LocalTimes {
public:
    QDateTime at(std::int64_t secsSinceEpoch);

    // The system zone's offset from UTC at that instant, in seconds (as fromSecsSinceEpoch gives it).
    static int zoneOffset(std::int64_t secsSinceEpoch);

private:
    int offsetAt(std::int64_t secs);

    // The span [from_, to_] all of whose seconds have offset_, and a day found to change its offset.
    std::int64_t from_ = 1;
    std::int64_t to_ = 0;
    int offset_ = 0;
    std::int64_t changingDay_ = -1;
};

}  // namespace kv
