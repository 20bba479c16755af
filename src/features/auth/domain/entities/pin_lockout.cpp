/*
 * Works out how long a wait lasts, how much of it is left and the text shown for it.
 */
#include "features/auth/domain/entities/pin_lockout.h"

#include <algorithm>

#include "core/i18n/app_translations.h"

namespace kv {

std::chrono::seconds PinLockoutPolicy::waitAfter(int failures) {
    if (failures < kFreeAttempts) return std::chrono::seconds(0);
    // Doubling stops well before the count could overflow.
    const int doublings = std::min(failures - kFreeAttempts, 20);
    // Six failures double once, to 60 s; seventeen give 30 * 4096 = 122880 s, cut to 86400.
    return std::min<std::chrono::seconds>(kFirstWait * (1LL << doublings), kLongestWait);
}

PinWaitLeft pinWaitLeft(const PinWaitRecord& wait, const MachineTime& now) {
    if (wait.length.count() <= 0) return {};
    // A clock reading earlier than the start cannot be measured either, so it also restarts the
    // wait.
    if (wait.boot.isEmpty() || wait.boot != now.boot || now.sinceBoot < wait.startedAt)
        return {.left = wait.length, .restarted = true};
    return {.left = std::max(std::chrono::milliseconds(0), wait.length - (now.sinceBoot - wait.startedAt))};
}

QString PinLockedFailure::waitText(const QDateTime& retryAt, const QDateTime& now) {
    // An end already past counts as 0; adding 999 below rounds up, so 29001 ms shows as 30 s.
    const qint64 ms = std::max<qint64>(0, now.msecsTo(retryAt));
    //% "Try again in %n s."
    return kv::tr("pin_retry_wait", (ms + 999) / 1000);
}

// The base is initialised first, so the message uses retryAt before it is moved from.
PinLockedFailure::PinLockedFailure(QDateTime retryAt, const QDateTime& now)
    //% "Too many wrong PINs. %1"
    : CacheFailure(kv::tr("pin_locked_message").arg(waitText(retryAt, now))), retryAt_(std::move(retryAt)) {}

}  // namespace kv
