#pragma once

#include <QString>

#include <chrono>

namespace kv {

// The machine's own clock: the time since the machine started, counting on through suspend and
// untouched when anyone sets the wall clock. `boot` names that start (it changes at every start of
// the machine), so that a reading taken before a restart is never measured against one after it.
struct MachineClockReading {
    QString boot;
    std::chrono::milliseconds sinceBoot{0};
};

// Linux: CLOCK_BOOTTIME and the kernel's boot id. The boot id is empty when it cannot be read.
MachineClockReading readMachineClock();

}  // namespace kv
