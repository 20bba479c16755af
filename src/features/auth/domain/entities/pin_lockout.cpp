#include "features/auth/domain/entities/pin_lockout.h"

#include <algorithm>

namespace kv {

std::chrono::seconds PinLockoutPolicy::waitAfter(int failures) {
    if (failures < kFreeAttempts) return std::chrono::seconds(0);
    // Doubling stops well before the count could overflow.
    const int doublings = std::min(failures - kFreeAttempts, 20);
    return std::min<std::chrono::seconds>(kFirstWait * (1LL << doublings), kLongestWait);
}

PinWaitLeft pinWaitLeft(const PinWaitRecord& wait, const MachineTime& now) {
    if (wait.length.count() <= 0) return {};
    if (wait.boot.isEmpty() || wait.boot != now.boot || now.sinceBoot < wait.startedAt)
        return {.left = wait.length, .restarted = true};
    return {.left = std::max(std::chrono::milliseconds(0), wait.length - (now.sinceBoot - wait.startedAt))};
}

QString PinLockedFailure::waitText(const QDateTime& retryAt, const QDateTime& now) {
    const qint64 ms = std::max<qint64>(0, now.msecsTo(retryAt));
    return QStringLiteral("Try again in %1 s.").arg((ms + 999) / 1000);
}

PinLockedFailure::PinLockedFailure(QDateTime retryAt, const QDateTime& now)
    : CacheFailure(QStringLiteral("Too many wrong PINs. ") + waitText(retryAt, now)),
      retryAt_(std::move(retryAt)) {}

}  // namespace kv
