#include "core/offline/queued_op.h"

#include "core/errors/exceptions.h"

namespace kv {
namespace {

const Json* field(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
}

QString requiredText(const Json& json, const char* key) {
    const Json* v = field(json, key);
    if (!v || !v->is_string()) throw Exception(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
    return v->get<QString>();
}

std::optional<QString> optionalText(const Json& json, const char* key) {
    const Json* v = field(json, key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) throw Exception(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
    return v->get<QString>();
}

Json optionalValue(const std::optional<QString>& v) {
    return v ? Json(*v) : Json(nullptr);
}

}  // namespace

Json QueuedOp::toJson() const {
    return Json{
        {"id", id},
        {"entity", entity},
        {"operation", operation},
        {"remoteId", remoteId ? Json(*remoteId) : Json(nullptr)},
        {"remoteStringId", optionalValue(remoteStringId)},
        {"payload", payload.is_object() ? payload : Json::object()},
        {"imagePath", optionalValue(imagePath)},
        {"createdAt", createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
        {"retryCount", retryCount},
    };
}

QueuedOp QueuedOp::fromJson(const Json& json) {
    if (!json.is_object()) throw Exception(QStringLiteral("the entry is not an object"));
    QueuedOp op;
    op.id = requiredText(json, "id");
    op.entity = requiredText(json, "entity");
    op.operation = requiredText(json, "operation");

    const QString created = requiredText(json, "createdAt");
    op.createdAt = QDateTime::fromString(created, Qt::ISODateWithMs);
    if (!op.createdAt.isValid()) throw Exception(QStringLiteral("\"createdAt\" is not an ISO-8601 time"));

    const Json* payload = field(json, "payload");
    if (!payload || !payload->is_object()) throw Exception(QStringLiteral("\"payload\" is not an object"));
    op.payload = *payload;

    if (const Json* remoteId = field(json, "remoteId"); remoteId && !remoteId->is_null()) {
        if (!remoteId->is_number_integer()) throw Exception(QStringLiteral("\"remoteId\" is not an integer"));
        op.remoteId = remoteId->get<qint64>();
    }
    op.remoteStringId = optionalText(json, "remoteStringId");
    op.imagePath = optionalText(json, "imagePath");

    if (const Json* retries = field(json, "retryCount"); retries && !retries->is_null()) {
        if (!retries->is_number_integer())
            throw Exception(QStringLiteral("\"retryCount\" is not an integer"));
        op.retryCount = retries->get<int>();
    }
    return op;
}

}  // namespace kv
