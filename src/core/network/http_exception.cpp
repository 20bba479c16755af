#include "core/network/http_exception.h"

namespace kv {

HttpException::HttpException(HttpErrorKind kind, std::optional<QString> message,
                             std::optional<int> statusCode, Json body)
    : kind_(kind), message_(std::move(message)), statusCode_(statusCode), body_(std::move(body)) {
    text_ = toString().toStdString();
}

QString HttpException::kindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::ConnectionError:
            return QStringLiteral("connection error");
        case HttpErrorKind::ConnectionTimeout:
            return QStringLiteral("connection timeout");
        case HttpErrorKind::SendTimeout:
            return QStringLiteral("send timeout");
        case HttpErrorKind::ReceiveTimeout:
            return QStringLiteral("receive timeout");
        case HttpErrorKind::BadResponse:
            return QStringLiteral("bad response");
        case HttpErrorKind::Cancelled:
            return QStringLiteral("cancelled");
        case HttpErrorKind::Other:
            return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

QString HttpException::toString() const {
    QString text = QStringLiteral("HttpException [%1]").arg(kindName(kind_));
    if (message_) text += QStringLiteral(": ") + *message_;
    return text;
}

}  // namespace kv
