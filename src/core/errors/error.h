#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "core/json/json.h"

namespace kv {

// What an error means, set where it arises: by the HTTP client for a failed request, by the reply
// and record readers for data they cannot use, by the repositories for their failures. Code decides
// what to do with an error (fall back to the local copy, queue a write, stop a sync) from its kind,
// and the text users see is chosen from it in one place (userMessage), never from the words of
// an error's message.
enum class ErrorKind {
    // The server could not be reached: the connection could not be made or broke (refused, no
    // route, closed), or one of the three time-outs ran out.
    ConnectionError,
    ConnectionTimeout,
    SendTimeout,
    ReceiveTimeout,
    // The server answered and said no: an error status, or a reply that reports no success.
    Server,
    // The server refused the fields of a write (status 422, with the fields' messages).
    Validation,
    // The server refused the terminal's credentials (status 401).
    NotAuthorised,
    // A reply or a stored record that cannot be read (a value of the wrong kind, a missing key).
    UnexpectedReply,
    // The request was aborted before it ended.
    Cancelled,
    // A local check or the local copy failed (a wrong PIN, a stored record that cannot be used).
    Cache,
    // The server could not be reached and no local copy could serve instead.
    Network,
    // The write was put on the offline queue instead of reaching the server.
    OfflineQueued,
    // This terminal could not keep what it was saving on its own disk: a file of its own (a list
    // kept here, the offline queue, the encrypted store) or its database could not be written (the
    // disk is full, the file may grow no more, the folder refuses it). Nothing to do with the
    // network: the server may be reachable or not.
    Storage,
    // Anything else (a refused address, a file that cannot be read, a plain error).
    Other,
};

// The four kinds that mean the server was not reached, so that a caller may work offline.
constexpr bool isUnreachable(ErrorKind kind) {
    return kind == ErrorKind::ConnectionError || kind == ErrorKind::ConnectionTimeout ||
           kind == ErrorKind::SendTimeout || kind == ErrorKind::ReceiveTimeout;
}

// The base of the project's errors: a kind, the error's own message (absent when nothing could
// describe it) and, for errors that came with a server's reply, the reply's decoded body. `what()`
// is the error's text form, which each kind of error writes its own way.
class Error : public std::exception {
public:
    ErrorKind kind() const noexcept { return kind_; }
    const char* what() const noexcept override { return text_.c_str(); }

    // The message as the error gives it, without any prefix of its text form.
    virtual std::optional<QString> ownMessage() const = 0;
    // The reply's body decoded as JSON, null when no reply came with the error.
    virtual const Json& reply() const noexcept;

    // The request went out, and what came back does not tell whether the server did what it asked:
    // a server error (5xx), a reply lost on the way (the connection closed once the request was out,
    // a time-out while sending or receiving), or a success whose body cannot be read (a proxy's HTML
    // page, a reply without its record). A write that fails so may have been made: it is told as
    // such, read again, and sent again only with the same body under the same request id. Set where
    // the error arises (the HTTP client, the readers of a write's reply) and kept by whatever the
    // error becomes on its way to the screens (a failure made of it: withOutcomeOf). A refusal
    // (an error status below 500, "success" false) and a request that never went out (no
    // connection) are known outcomes: the write was not made.
    bool outcomeUnknown() const noexcept { return outcomeUnknown_; }
    void setOutcomeUnknown() noexcept { outcomeUnknown_ = true; }

protected:
    explicit Error(ErrorKind kind) : kind_(kind) {}
    void setText(const QString& text) { text_ = text.toStdString(); }

private:
    ErrorKind kind_;
    std::string text_;
    bool outcomeUnknown_ = false;
};

// The kind of any error: the project's errors carry theirs; a file of this terminal's that could not
// be written (FileWriteError) and an encrypted store that could not write a change
// (SecureStoreError's writeFailed) are of kind Storage; any other error is of kind Other.
ErrorKind errorKind(const std::exception& error) noexcept;

// Whether an error says the outcome of its request is not known (Error::outcomeUnknown); false for
// anything else thrown.
bool outcomeUnknown(const std::exception& error) noexcept;
bool outcomeUnknown(std::exception_ptr error) noexcept;

// `error` (one of the project's), marked outcomeUnknown when `cause` is: the error a repository
// makes of another keeps what that one says of the outcome.
template <class E>
E withOutcomeOf(E error, const std::exception& cause) {
    if (outcomeUnknown(cause)) error.setOutcomeUnknown();
    return error;
}
template <class E>
E withOutcomeOf(E error, std::exception_ptr cause) {
    if (outcomeUnknown(cause)) error.setOutcomeUnknown();
    return error;
}

// Whether an error is a write this terminal could not keep for want of room: a disk (or the user's
// share of it) that is full, a file that may grow no more.
bool isOutOfSpace(const std::exception& error) noexcept;

}  // namespace kv
