#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

#include "core/errors/failure.h"
#include "core/time/clock.h"

namespace kv {

// A wait after wrong PINs as it is kept: its length, and where on the machine's own clock it began
// (see MachineTime), so that setting the wall clock neither stretches nor cuts it short.
struct PinWaitRecord {
    std::chrono::milliseconds length{0};
    QString boot;                            // the machine's start it began in
    std::chrono::milliseconds startedAt{0};  // the machine's time then
};

// What is left of a wait at the machine's time `now`. Within one start of the machine it is
// measured on the machine's clock and never exceeds the length. A wait begun in another start of
// the machine cannot be measured (the wall clock could be anything): it begins again, whole, and
// `restarted` says so, so that the new beginning is kept.
struct PinWaitLeft {
    std::chrono::milliseconds left{0};
    bool restarted = false;
};
PinWaitLeft pinWaitLeft(const PinWaitRecord& wait, const MachineTime& now);

// Wrong PINs in a row for one user, and until when that user must wait before the next try.
struct PinAttempts {
    int failures = 0;
    std::optional<QDateTime> lockedUntil;

    bool isLockedAt(const QDateTime& now) const { return lockedUntil && now < *lockedUntil; }
    bool operator==(const PinAttempts&) const = default;
};

// How long a user waits after a run of wrong PINs: nothing for the first four, 30 s after the fifth,
// then twice as long after each further wrong PIN (at most a day).
struct PinLockoutPolicy {
    static constexpr int kFreeAttempts = 5;
    static constexpr std::chrono::seconds kFirstWait{30};
    static constexpr std::chrono::seconds kLongestWait{24 * 3600};

    static std::chrono::seconds waitAfter(int failures);
};

// A PIN refused because its user must still wait: the PIN was not even compared. Its message names
// the seconds left ("Too many wrong PINs. Try again in 30 s.").
class PinLockedFailure : public CacheFailure {
public:
    PinLockedFailure(QDateTime retryAt, const QDateTime& now);
    const QDateTime& retryAt() const { return retryAt_; }
    // "Try again in N s." for the whole seconds left (rounded up), in the interface's language.
    static QString waitText(const QDateTime& retryAt, const QDateTime& now);

private:
    QDateTime retryAt_;
};

}  // namespace kv
