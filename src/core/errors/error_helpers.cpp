#include "core/errors/error_helpers.h"

#include "core/errors/error.h"
#include "core/errors/failure.h"
#include "core/i18n/app_translations.h"
#include "core/network/http_exception.h"

namespace kv {
namespace {

// A JSON value read as text: text as is, anything else in its JSON form.
QString asText(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

// The reply's "message" when the reply is an object holding one that is not null.
std::optional<QString> replyMessage(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto it = reply.find("message");
    if (it == reply.end() || it->is_null()) return std::nullopt;
    return asText(*it);
}

// The first message of the first field of the reply's "errors" (in the server's key order).
std::optional<QString> firstFieldError(const Json& reply) {
    if (!reply.is_object()) return std::nullopt;
    const auto errors = reply.find("errors");
    if (errors == reply.end() || !errors->is_object() || errors->empty()) return std::nullopt;
    const Json& first = errors->begin().value();
    if (!first.is_array() || first.empty()) return std::nullopt;
    return asText(first.front());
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

// The words of a write this terminal could not keep, in the shop's language.
QString storageMessage(bool outOfSpace) {
    if (outOfSpace) {
        //% "This terminal could not save it: its disk is full. Free some space and try again."
        return kv::tr("terminal_disk_full");
    }
    //% "This terminal could not save it: its disk refused the write."
    return kv::tr("terminal_not_saved");
}

}  // namespace

QString unreachableServerMessage() {
    //% "Unable to reach server. Working offline."
    return kv::tr("unreachable_server");
}

QString errorText(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error) {
    return withError(
        error, [](const std::exception& e) { return errorText(e); }, QStringLiteral("Unknown error"));
}

bool isNetworkException(const std::exception& error) {
    return isUnreachable(errorKind(error));
}

bool isNetworkException(std::exception_ptr error) {
    return withError(
        error, [](const std::exception& e) { return isNetworkException(e); }, false);
}

QString userMessage(const std::exception& error, const UserMessageRules& rules) {
    const auto* e = dynamic_cast<const Error*>(&error);
    // A write of this terminal's own that failed says so, whoever caught it: its own words (a path,
    // the system's) are for the log.
    if (!dynamic_cast<const Failure*>(e) && errorKind(error) == ErrorKind::Storage)
        return storageMessage(isOutOfSpace(error));
    if (!e) return errorText(error);
    if (const auto* failure = dynamic_cast<const Failure*>(e)) {
        // The stock words of a failure stay English in logs; the screen reads them in its language.
        if (failure->message() == NetworkFailure::noConnectionMessage()) {
            //% "No internet connection. Please check your network."
            return kv::tr("internet_connection_missing");
        }
        if (failure->message() == StorageFailure::diskFullMessage()) return storageMessage(true);
        if (failure->message() == StorageFailure::notSavedMessage()) return storageMessage(false);
        if (failure->message() == OfflineQueuedFailure::savedOfflineMessage()) {
            //% "Saved offline — will sync automatically when connected."
            return kv::tr("saved_offline_will_sync");
        }
        return failure->message();
    }
    if (rules.failuresOnly) return errorText(error);
    if (isUnreachable(e->kind())) return unreachableServerMessage();
    if (auto message = replyMessage(e->reply())) return *message;
    if (rules.fieldErrors) {
        if (auto message = firstFieldError(e->reply())) return *message;
    }
    if (auto own = e->ownMessage()) return *own;
    //% "Network error"
    return rules.fallback.isEmpty() ? kv::tr("network_error") : rules.fallback;
}

QString friendlyErrorMessage(const std::exception& error) {
    return userMessage(error);
}

QString friendlyErrorMessage(std::exception_ptr error) {
    //% "Unknown error"
    QString unknown = kv::tr("unknown_error");
    return withError(
        error, [](const std::exception& e) { return friendlyErrorMessage(e); }, std::move(unknown));
}

QString extractHttpErrorMessage(const HttpException& error) {
    //% "Server error"
    return userMessage(error, {.fieldErrors = true, .fallback = kv::tr("server_error")});
}

}  // namespace kv
