#include "features/device/data/terminal_dto.h"

#include <QDebug>

#include <ostream>

#include "core/errors/exceptions.h"
#include "features/device/domain/terminal_text.h"

namespace kv {
namespace {

[[noreturn]] void unreadable(const QString& why) {
    throw Exception(QStringLiteral("The terminal record is unreadable: ") + why);
}

QString quoted(const char* key) {
    return QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"');
}

std::optional<QString> optionalText(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) unreadable(quoted(key) + QStringLiteral(" must be text"));
    return QString::fromStdString(it->get<std::string>());
}

QString requiredText(const Json& json, const char* key) {
    auto value = optionalText(json, key);
    if (!value) unreadable(quoted(key) + QStringLiteral(" is missing"));
    return *value;
}

Json orNull(const std::optional<QString>& v) {
    return v ? Json(v->toStdString()) : Json(nullptr);
}

}  // namespace

TerminalDto TerminalDto::fromJson(const Json& json) {
    if (!json.is_object()) unreadable(QStringLiteral("it is not a JSON object"));
    TerminalDto dto;
    dto.id = optionalText(json, "id");
    dto.deviceName = requiredText(json, "device_name");
    dto.tenantId = requiredText(json, "tenant_id");
    dto.branchId = requiredText(json, "branch_id");
    dto.apiToken = optionalText(json, "api_token");
    if (auto text = optionalText(json, "last_sync_at")) {
        const QDateTime at = QDateTime::fromString(*text, Qt::ISODateWithMs);
        if (!at.isValid()) unreadable(QStringLiteral("\"last_sync_at\" is not an ISO-8601 date-time"));
        dto.lastSyncAt = at;
    }
    if (auto type = optionalText(json, "business_type")) dto.businessType = *type;
    dto.email = optionalText(json, "email");
    dto.phone = optionalText(json, "phone");
    dto.country = optionalText(json, "country");
    return dto;
}

TerminalDto TerminalDto::fromJsonText(const QString& text) {
    // The decoder's own message quotes the text it stopped at, which may be the token: say only where.
    const Json json = parseJsonOrDiscarded(text.toStdString());
    if (json.is_discarded()) unreadable(QStringLiteral("it is not valid JSON"));
    return fromJson(json);
}

Json TerminalDto::toJson() const {
    Json json = Json::object();
    json["id"] = orNull(id);
    json["device_name"] = deviceName.toStdString();
    json["tenant_id"] = tenantId.toStdString();
    json["branch_id"] = branchId.toStdString();
    json["api_token"] = orNull(apiToken);
    json["last_sync_at"] =
        lastSyncAt ? Json(lastSyncAt->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
    json["business_type"] = businessType.toStdString();
    json["email"] = orNull(email);
    json["phone"] = orNull(phone);
    json["country"] = orNull(country);
    return json;
}

Terminal TerminalDto::toDomain() const {
    return Terminal{id,         deviceName,   tenantId, branchId, apiToken,
                    lastSyncAt, businessType, email,    phone,    country};
}

QString TerminalDto::toString() const {
    return describeTerminal(QStringLiteral("TerminalDto"), id, deviceName, tenantId, branchId, apiToken,
                            lastSyncAt, businessType, email, phone, country);
}

QDebug operator<<(QDebug debug, const TerminalDto& dto) {
    QDebugStateSaver saver(debug);
    debug.noquote() << dto.toString();
    return debug;
}

std::ostream& operator<<(std::ostream& out, const TerminalDto& dto) {
    return out << dto.toString().toStdString();
}

}  // namespace kv
