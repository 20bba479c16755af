#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "core/json/json.h"

namespace kv {

// Why a request through the shared HTTP client failed. The first four mean the server could not be
// reached (the repositories then fall back to their local copy or the offline queue).
enum class HttpErrorKind {
    ConnectionError,    // the connection could not be made or broke (refused, no route, closed)
    ConnectionTimeout,  // no connection within the connect time-out
    SendTimeout,        // the request body stopped moving for longer than the transfer time-out
    ReceiveTimeout,     // the reply stopped coming for longer than the transfer time-out
    BadResponse,        // the server answered with a status outside 200..299
    Cancelled,          // the request was aborted
    Other,              // anything else (certificate error, refused address, unreadable file, ...)
};

// The error of a failed request: its kind, the reply's status and decoded body when a reply came,
// and a message (absent only when nothing could describe the failure).
class HttpException : public std::exception {
public:
    HttpException(HttpErrorKind kind, std::optional<QString> message, std::optional<int> statusCode = {},
                  Json body = nullptr);

    HttpErrorKind kind() const noexcept { return kind_; }
    const std::optional<QString>& message() const noexcept { return message_; }
    // The status of the server's reply; absent when no reply came.
    const std::optional<int>& statusCode() const noexcept { return statusCode_; }
    bool hasResponse() const noexcept { return statusCode_.has_value(); }
    // The reply body decoded as JSON; text that is not JSON is kept as a JSON string, and no body
    // (or no reply) is null.
    const Json& body() const noexcept { return body_; }

    // "connection error", "connection timeout", "send timeout", "receive timeout", "bad response",
    // "cancelled", "other".
    static QString kindName(HttpErrorKind kind);
    // "HttpException [<kind>]: <message>"
    QString toString() const;
    const char* what() const noexcept override { return text_.c_str(); }

private:
    HttpErrorKind kind_;
    std::optional<QString> message_;
    std::optional<int> statusCode_;
    Json body_;
    std::string text_;
};

}  // namespace kv
