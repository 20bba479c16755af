#include "features/device/data/terminal_dto.h"

#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"

namespace kv {
namespace {

const QString kUnreadable = QStringLiteral("The terminal record is unreadable");

}  // namespace

TerminalDto TerminalDto::fromJson(const Json& object) {
    const json::Fields f(object, kUnreadable, ErrorKind::Cache);
    TerminalDto dto;
    dto.id = f.optionalText("id");
    dto.deviceName = f.text("device_name");
    dto.tenantId = f.text("tenant_id");
    dto.branchId = f.text("branch_id");
    dto.apiToken = f.optionalText("api_token", json::kLongTextLimit);
    dto.lastSyncAt = f.optionalDateTime("last_sync_at");
    if (auto type = f.optionalText("business_type")) dto.businessType = *type;
    dto.email = f.optionalText("email");
    dto.phone = f.optionalText("phone");
    dto.country = f.optionalText("country");
    return dto;
}

TerminalDto TerminalDto::fromJsonText(const QString& text) {
    // The decoder's own message quotes the text it stopped at, which may be the token: say only where.
    const Json parsed = parseJsonOrDiscarded(text.toStdString());
    if (parsed.is_discarded())
        throw Exception(kUnreadable + QStringLiteral(": not valid JSON"), ErrorKind::Cache);
    return fromJson(parsed);
}

Json TerminalDto::toJson() const {
    return Json{
        {"id", json::textOrNull(id)},
        {"device_name", deviceName.toStdString()},
        {"tenant_id", tenantId.toStdString()},
        {"branch_id", branchId.toStdString()},
        {"api_token", json::textOrNull(apiToken)},
        {"last_sync_at", json::textOrNull(lastSyncAt ? std::optional(lastSyncAt->toString(Qt::ISODateWithMs))
                                                     : std::nullopt)},
        {"business_type", businessType.toStdString()},
        {"email", json::textOrNull(email)},
        {"phone", json::textOrNull(phone)},
        {"country", json::textOrNull(country)},
    };
}

}  // namespace kv
