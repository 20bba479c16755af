/*
 * Turns a failed request into an error that carries its kind, message, status and body. The
 * constructor stores these, builds the error text through toString() and kindName(), and marks the
 * outcome unknown where the server may have acted. A connection lost later is recorded through
 * setReplyLost(), which marks the outcome the same way.
 */
#include "core/network/http_exception.h"

namespace kv {

HttpException::HttpException(ErrorKind kind, std::optional<QString> message, std::optional<int> statusCode,
                             Json body)
    : Error(kind), message_(std::move(message)), statusCode_(statusCode), body_(std::move(body)) {
    // Needs message_ already set, since toString() reads it: kind Server with the message "Not
    // found" gives "HttpException [bad response]: Not found".
    setText(toString());
    // A server error, or a time-out once sending had begun: the server may have done what was asked.
    const bool serverError = statusCode_ && *statusCode_ >= 500 && *statusCode_ <= 599;
    // A 503 marks the outcome unknown, a 404 does not; a connection time-out is left out because
    // no request had gone out.
    if (serverError || kind == ErrorKind::SendTimeout || kind == ErrorKind::ReceiveTimeout)
        setOutcomeUnknown();
}

void HttpException::setReplyLost() noexcept {
    replyLost_ = true;
    setOutcomeUnknown();
}

// Expects an error status: the range is not checked, so even 200 would give Server.
ErrorKind HttpException::kindOfStatus(int statusCode) {
    switch (statusCode) {
        case 401:
            return ErrorKind::NotAuthorised;
        case 422:
            return ErrorKind::Validation;
        default:
            return ErrorKind::Server;
    }
}

QString HttpException::kindName(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::ConnectionError:
            return QStringLiteral("connection error");
        case ErrorKind::ConnectionTimeout:
            return QStringLiteral("connection timeout");
        case ErrorKind::SendTimeout:
            return QStringLiteral("send timeout");
        case ErrorKind::ReceiveTimeout:
            return QStringLiteral("receive timeout");
        case ErrorKind::Server:
        case ErrorKind::Validation:
        case ErrorKind::NotAuthorised:
            return QStringLiteral("bad response");
        case ErrorKind::Cancelled:
            return QStringLiteral("cancelled");
        default:
            return QStringLiteral("other");
    }
}

QString HttpException::toString() const {
    QString text = QStringLiteral("HttpException [%1]").arg(kindName(kind()));
    if (message_) text += QStringLiteral(": ") + *message_;
    return text;
}

}  // namespace kv
