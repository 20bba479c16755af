#pragma once

#include <QtGlobal>

#include "core/time/clock.h"

namespace kv {

// When a key was typed. The window system stamps each key with its own time, in milliseconds
// (QKeyEvent::timestamp(); 0 when the key carries none), when it is typed: a key the terminal gets to
// late, its window thread busy (a catalogue pull, a receipt), still says when it was typed. Its
// arrival on the machine's clock stands in for keys without a time of their own.
struct KeyTime {
    quint64 stamp = 0;
    qint64 arrival = 0;  // milliseconds on the machine's clock

    // A key stamped `stamp` by the window system that arrives now by `clock`.
    static KeyTime arriving(quint64 stamp, const Clock& clock) {
        return {stamp, clock.machineTime().sinceBoot.count()};
    }
};

// The milliseconds from a key to a later one: between the times they were typed where both carry
// one (and the later's is not before the earlier's, as when the window system's clock came round),
// else between their arrivals.
inline qint64 msBetween(const KeyTime& earlier, const KeyTime& later) {
    if (earlier.stamp != 0 && later.stamp != 0 && later.stamp >= earlier.stamp)
        return qint64(later.stamp - earlier.stamp);
    return later.arrival - earlier.arrival;
}

}  // namespace kv
