#pragma once

#include <QString>

#include <exception>

namespace kv {

// Why a list could not be shown, as the load area tells it: a change kept offline to be sent
// later (queued), a server that cannot be reached (offline), or any other failure (error, with its
// message).
enum class LoadProblemKind { queued, offline, error };

struct LoadProblem {
    LoadProblemKind kind = LoadProblemKind::error;
    QString message;  // what the user reads under the error title

    bool operator==(const LoadProblem&) const = default;
};

// The kind of a message that reaches a screen only as text (the failure messages of the quote and
// invoice machines, a user-facing error text), by case-sensitive substring tests:
// - queued: it contains "Saved offline" or "will sync";
// - offline: not queued, and it contains "offline", "reach server", "connection" or
//   "SocketException";
// - error: anything else.
LoadProblemKind classifyLoadMessage(const QString& message);
// The message with its kind.
LoadProblem loadProblemFromMessage(const QString& message);

// The problem of an error caught by the code that loads: its kind decides, never its words (a write
// kept on the offline queue is queued, an unreachable server or a network failure offline, the
// rest an error), and the message is the error's user-facing text.
LoadProblem loadProblemOf(const std::exception& error);
LoadProblem loadProblemOf(std::exception_ptr error);

}  // namespace kv
