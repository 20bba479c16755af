#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "core/time/clock.h"
#include "features/auth/domain/entities/pin_lockout.h"
#include "platform/secure_store.h"

namespace kv {

inline constexpr const char* kPinAttemptsKey = "pin_attempts";

// The wrong-PIN counts of the terminal's users, kept in the encrypted store (one JSON object by user
// id, lower camel case: {"7": {"failures": 5, "waitMs": 30000, "boot": "<machine start>",
// "startedMs": <machine time>, "lockedUntil": 1700000000000}}) so that a restart does not lift a wait.
// A wait is measured on the machine's own clock (PinWaitRecord), never on the wall clock: setting
// the clock back does not stretch it beyond its length, and a restart of the program or a clock set
// ahead does not end it early; after a restart of the machine it begins again, whole.
// ("lockedUntil" is the wall time it was meant to end, kept for whoever reads the store.) An
// unreadable value counts as no wrong PINs.
class PinAttemptStore {
public:
    PinAttemptStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock);

    QDateTime now() const { return clock_->now(); }
    // The user's count and, while a wait lasts, its end on the wall clock as it stands now. A wait
    // that begins again (after a restart of the machine) is stored so.
    PinAttempts attempts(std::int64_t userId);
    // One more wrong PIN: counts it, and sets the wait the policy asks for. Gives the new record.
    PinAttempts recordFailure(std::int64_t userId);
    // A right PIN: the count starts again.
    void reset(std::int64_t userId);

private:
    std::shared_ptr<SecureStore> store_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace kv
