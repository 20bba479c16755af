/*
 * Converts one queued write to its queue-file object and back, and supplies the request id and
 * refusal wording that travel with it. toJson and fromJson mirror each other key by key, so a
 * field added to only one of them is lost or never filled when the queue file is reread. Reading
 * is strict: an entry with a field of the wrong type fails as a whole instead of being partly
 * loaded.
 */
#include "core/offline/queued_op.h"

#include <QStringList>
#include <QUuid>

#include <limits>

#include "core/json/json_fields.h"

namespace kv {

const QByteArray& QueuedOp::requestIdHeader() {
    static const QByteArray name = QByteArrayLiteral("Idempotency-Key");
    return name;
}

QString QueuedOp::newRequestId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString QueuedOp::refusalText() const {
    // The reason decides whether there is a refusal at all, so details without a reason give an
    // empty text. Details "A." and "B." are shown as "A. B.", and the reason is then left out.
    if (!parkedReason) return {};
    if (parkedDetails.empty()) return *parkedReason;
    QStringList details;
    for (const QString& detail : parkedDetails) details << detail;
    return details.join(QLatin1Char(' '));
}

Json QueuedOp::toJson() const {
    // A payload that is not an object is written as {}, because fromJson requires an object under
    // that key. The time is made local first, since its text carries no offset.
    Json json{
        {"id", id},
        {"entity", entity},
        {"operation", operation},
        {"remoteId", remoteId ? Json(*remoteId) : Json(nullptr)},
        {"remoteStringId", json::textOrNull(remoteStringId)},
        {"payload", payload.is_object() ? payload : Json::object()},
        {"imagePath", json::textOrNull(imagePath)},
        {"createdAt", createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
        {"retryCount", retryCount},
    };
    // From here on a key is written only when its field is set; fromJson takes a missing key as
    // the field's default.
    if (requestId) json["requestId"] = requestId->toStdString();
    if (mayBeTaken) json["mayBeTaken"] = true;
    if (parkedReason) json["parkedReason"] = parkedReason->toStdString();
    if (!parkedDetails.empty()) {
        Json details = Json::array();
        for (const QString& detail : parkedDetails) details.push_back(detail.toStdString());
        json["parkedDetails"] = std::move(details);
    }
    if (shown.is_object()) json["shown"] = shown;
    if (before.is_object()) json["before"] = before;
    return json;
}

QueuedOp QueuedOp::fromJson(const Json& object) {
    const json::Fields f(object, QStringLiteral("the entry"), ErrorKind::Cache);
    QueuedOp op;
    op.id = f.text("id");
    op.entity = f.text("entity");
    op.operation = f.text("operation");
    op.createdAt = f.dateTime("createdAt");
    op.payload = f.requiredObject("payload");
    op.remoteId = f.optionalInteger("remoteId");
    op.remoteStringId = f.optionalText("remoteStringId");
    op.imagePath = f.optionalText("imagePath");
    op.requestId = f.optionalText("requestId");
    op.mayBeTaken = f.boolean("mayBeTaken", false);
    op.parkedReason = f.optionalText("parkedReason");
    for (const Json& detail : f.list("parkedDetails")) {
        if (!detail.is_string()) f.fail("parkedDetails", "must hold texts only");
        op.parkedDetails.push_back(QString::fromStdString(detail.get<std::string>()));
    }
    if (const Json* shown = f.optionalObject("shown")) op.shown = *shown;
    if (const Json* before = f.optionalObject("before")) op.before = *before;
    // The limits passed to the read keep the value within int, so the cast loses nothing; an entry
    // without the key keeps the initial 0.
    op.retryCount = static_cast<int>(
        f.optionalInteger("retryCount", std::numeric_limits<int>::min(), std::numeric_limits<int>::max())
            .value_or(op.retryCount));
    return op;
}

}  // namespace kv
