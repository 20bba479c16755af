#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

#include "core/errors/failure.h"

namespace kv {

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
    // "Try again in N s." for the whole seconds left (rounded up).
    static QString waitText(const QDateTime& retryAt, const QDateTime& now);

private:
    QDateTime retryAt_;
};

}  // namespace kv
