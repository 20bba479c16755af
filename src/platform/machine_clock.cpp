#include "platform/machine_clock.h"

#include <QFile>

#include <time.h>

namespace kv {

MachineClockReading readMachineClock() {
    MachineClockReading reading;
    timespec now{};
    if (::clock_gettime(CLOCK_BOOTTIME, &now) == 0)
        reading.sinceBoot = std::chrono::milliseconds(qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
    // Read once: it does not change while the program runs.
    static const QString boot = [] {
        QFile id(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        return id.open(QIODevice::ReadOnly) ? QString::fromLatin1(id.readAll()).trimmed() : QString();
    }();
    reading.boot = boot;
    return reading;
}

}  // namespace kv
