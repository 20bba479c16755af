#pragma once

#include <QString>

#include <optional>

#include "core/errors/error.h"
#include "core/json/json.h"

namespace kv {

// The error of a failed request through the shared HTTP client. Its kind is set by the client:
// ConnectionError and the three time-outs when the server could not be reached (the repositories
// then fall back to their local copy or the offline queue); for a reply with a status outside
// 200..299 NotAuthorised (401), Validation (422) or Server (any other); Cancelled for an aborted
// request; Other for anything else (certificate error, refused address, unreadable file, ...).
// It keeps the reply's status and decoded body when a reply came, and a message (absent only when
// nothing could describe the failure). A server error (5xx), a send or receive time-out and a reply
// lost once the request was out leave the outcome unknown (Error::outcomeUnknown).
class HttpException : public Error {
public:
    HttpException(ErrorKind kind, std::optional<QString> message, std::optional<int> statusCode = {},
                  Json body = nullptr);

    // The kind a reply with this status (outside 200..299) gives.
    static ErrorKind kindOfStatus(int statusCode);

    const std::optional<QString>& message() const noexcept { return message_; }
    std::optional<QString> ownMessage() const override { return message_; }
    // The status of the server's reply; absent when no reply came.
    const std::optional<int>& statusCode() const noexcept { return statusCode_; }
    bool hasResponse() const noexcept { return statusCode_.has_value(); }
    // The reply body decoded as JSON; text that is not JSON is kept as a JSON string, and no body
    // (or no reply) is null.
    const Json& body() const noexcept { return body_; }
    const Json& reply() const noexcept override { return body_; }
    // The request went out whole, then the connection broke before any answer came: the server
    // may have acted on it (its outcome is unknown).
    bool replyLost() const noexcept { return replyLost_; }
    void setReplyLost() noexcept;

    // "connection error", "connection timeout", "send timeout", "receive timeout", "bad response"
    // (Server, Validation, NotAuthorised: the server's reply had an error status), "cancelled",
    // "other".
    static QString kindName(ErrorKind kind);
    // "HttpException [<kind>]: <message>"
    QString toString() const;

private:
    std::optional<QString> message_;
    std::optional<int> statusCode_;
    Json body_;
    bool replyLost_ = false;
};

}  // namespace kv
