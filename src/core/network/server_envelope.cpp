/*
 * Reads the server's reply envelope: whether it succeeded, its message and its data. The checks
 * look fields up through member(), which makes a missing field and a body that is not an object
 * look the same. The shape checks take the extracted data by value and hand it back unchanged when
 * it fits.
 */
#include "core/network/server_envelope.h"

#include "core/errors/exceptions.h"

namespace kv {
namespace {

// The pointer refers into the body, so it holds only while the body lives unchanged.
const Json* member(const Json& body, const char* key) {
    if (!body.is_object()) return nullptr;
    const auto it = body.find(key);
    return it == body.end() ? nullptr : &*it;
}

}  // namespace

bool ServerEnvelope::isSuccess(const Json& body) {
    const Json* success = member(body, "success");
    // The type is tested before get<bool>(), which throws on a value of another type.
    return success && success->is_boolean() && success->get<bool>();
}

// Not the opposite of isSuccess(): a reply without "success" is neither a success nor a refusal.
bool ServerEnvelope::isRefusal(const Json& body) {
    const Json* success = member(body, "success");
    return success && success->is_boolean() && !success->get<bool>();
}

QString ServerEnvelope::messageOr(const Json& body, const QString& fallback) {
    const Json* message = member(body, "message");
    if (!message || !message->is_string()) return fallback;
    return QString::fromStdString(message->get<std::string>());
}

Json ServerEnvelope::data(const Json& body, const QString& failureMessage) {
    // Success is checked first, so a refusal that also carries data still throws.
    if (!isSuccess(body)) throw Exception(messageOr(body, failureMessage), ErrorKind::Server);
    return dataIgnoringSuccess(body, failureMessage);
}

Json ServerEnvelope::dataIgnoringSuccess(const Json& body, const QString& failureMessage) {
    const Json* data = member(body, "data");
    if (!data || data->is_null()) throw Exception(messageOr(body, failureMessage), ErrorKind::Server);
    return *data;
}

void ServerEnvelope::requireSuccess(const Json& body, const QString& failureMessage) {
    if (!isSuccess(body)) throw Exception(messageOr(body, failureMessage), ErrorKind::Server);
}

Json ServerEnvelope::asObject(Json data) {
    if (!data.is_object()) {
        throw UnexpectedReplyException(
            QStringLiteral("The server's reply could not be read: its data is not an object."));
    }
    return data;
}

Json ServerEnvelope::asListOfObjects(Json data) {
    // An empty list passes; one item that is not an object fails the whole list.
    bool ok = data.is_array();
    if (ok) {
        for (const auto& item : data) ok = ok && item.is_object();
    }
    if (!ok) {
        throw UnexpectedReplyException(
            QStringLiteral("The server's reply could not be read: its data is not a list of records."));
    }
    return data;
}

UnexpectedReplyException::UnexpectedReplyException(QString message)
    : Error(ErrorKind::UnexpectedReply), message_(std::move(message)) {
    setText(message_);
}

}  // namespace kv
