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
// id, lower camel case: {"7": {"failures": 5, "lockedUntil": 1700000000000}}) so that a restart does
// not lift a wait. An unreadable value counts as no wrong PINs.
class PinAttemptStore {
public:
    PinAttemptStore(std::shared_ptr<SecureStore> store, std::shared_ptr<Clock> clock);

    QDateTime now() const { return clock_->now(); }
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
