#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace kv {

// The words a write that declares them shows when its outcome is not known (outcomeUnknown,
// core/errors/error.h: a server error, a reply lost, a success whose body does not read): the back
// office may have made it, and the same form sent again is not made twice (it sends the same client
// request id, "Idempotency-Key", with the same body, which the back office answers with its first
// result).
struct UnconfirmedTexts {
    QString withStatus;  // a server error's: its status in "%1"
    QString untold;      // any other answer that does not tell the outcome: no status to give

    // Nothing is declared: such a failure reads as any other.
    bool isEmpty() const { return withStatus.isEmpty() && untold.isEmpty(); }
};

// The text of a failure whose outcome is not known, in the declared words; nothing when the
// outcome is known (a refusal, a request that never went out), or no words are declared for it. An
// answer with a server error's status reads `withStatus` with it; any other reads `untold`.
std::optional<QString> unconfirmedMessage(const std::exception& error, const UnconfirmedTexts& texts);
std::optional<QString> unconfirmedMessage(std::exception_ptr error, const UnconfirmedTexts& texts);

}  // namespace kv
