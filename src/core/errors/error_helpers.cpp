#include "core/errors/error_helpers.h"

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/network/http_exception.h"

namespace kv {
namespace {

// A JSON value read as text: text as is, anything else in its JSON form.
QString asText(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The body's "message" when the body is an object holding one that is not null.
std::optional<QString> bodyMessage(const HttpException& e) {
    const Json& body = e.body();
    if (!body.is_object()) return std::nullopt;
    const auto it = body.find("message");
    if (it == body.end() || it->is_null()) return std::nullopt;
    return asText(*it);
}

bool isNetworkKind(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::ConnectionError:
        case HttpErrorKind::ConnectionTimeout:
        case HttpErrorKind::SendTimeout:
        case HttpErrorKind::ReceiveTimeout:
            return true;
        default:
            return false;
    }
}

template <class F>
auto withError(std::exception_ptr error, F&& f, decltype(f(std::declval<const std::exception&>())) fallback) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return f(e);
    } catch (...) {
    }
    return fallback;
}

}  // namespace

const QString& unreachableServerMessage() {
    static const QString m = QStringLiteral("Unable to reach server. Working offline.");
    return m;
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

bool isNetworkException(const std::exception& error) {
    if (dynamic_cast<const OfflineQueuedException*>(&error)) return false;
    if (const auto* http = dynamic_cast<const HttpException*>(&error)) return isNetworkKind(http->kind());
    const QString text = errorText(error).toLower();
    if (!text.contains(QLatin1String("network error")) && !text.contains(QLatin1String("connection error"))) {
        return false;
    }
    return text.contains(QLatin1String("connection")) || text.contains(QLatin1String("socket")) ||
           text.contains(QLatin1String("refused")) || text.contains(QLatin1String("timeout"));
}

bool isNetworkException(std::exception_ptr error) {
    return withError(
        error, [](const std::exception& e) { return isNetworkException(e); }, false);
}

QString friendlyErrorMessage(const std::exception& error) {
    if (dynamic_cast<const OfflineQueuedException*>(&error)) return OfflineQueuedException::text();
    if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->message();
    if (const auto* http = dynamic_cast<const HttpException*>(&error)) {
        if (isNetworkException(*http)) return unreachableServerMessage();
        if (auto message = bodyMessage(*http)) return *message;
        return http->message().value_or(QStringLiteral("Network error"));
    }
    const QString text = errorText(error);
    static const QString prefix = QStringLiteral("Exception: ");
    if (!text.startsWith(prefix)) return text;
    const QString rest = text.mid(prefix.size());
    if (rest.contains(QLatin1String("remote computer refused")) ||
        rest.contains(QLatin1String("connection errored")) ||
        rest.contains(QLatin1String("SocketException"))) {
        return unreachableServerMessage();
    }
    return rest;
}

QString friendlyErrorMessage(std::exception_ptr error) {
    return withError(
        error, [](const std::exception& e) { return friendlyErrorMessage(e); },
        QStringLiteral("Unknown error"));
}

QString extractHttpErrorMessage(const HttpException& error) {
    if (isNetworkException(error)) return unreachableServerMessage();
    if (auto message = bodyMessage(error)) return *message;
    const Json& body = error.body();
    if (body.is_object()) {
        const auto errors = body.find("errors");
        if (errors != body.end() && errors->is_object() && !errors->empty()) {
            const Json& first = errors->begin().value();
            if (first.is_array() && !first.empty()) return asText(first.front());
        }
    }
    return error.message().value_or(QStringLiteral("Server error"));
}

}  // namespace kv
