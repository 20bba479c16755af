#pragma once

#include <QDateTime>
#include <QString>

#include <iosfwd>
#include <optional>

#include "core/json/json.h"
#include "features/device/domain/terminal.h"

class QDebug;

namespace kv {

// The key of the terminal record in the encrypted store.
inline constexpr const char* kCachedTerminalKey = "cached_terminal";

// The JSON form of the stored terminal record. Reading is strict: "device_name", "tenant_id" and
// "branch_id" must be text; "id", "api_token", "email", "phone", "country" text or null;
// "last_sync_at" an ISO-8601 date-time text or null; "business_type" text, "retail" when absent or
// null. Anything else makes the record unreadable. Keys it does not know are ignored. Its text form
// leaves the token out.
struct TerminalDto {
    std::optional<QString> id;
    QString deviceName;
    QString tenantId;
    QString branchId;
    std::optional<QString> apiToken;
    std::optional<QDateTime> lastSyncAt;
    QString businessType = QStringLiteral("retail");
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> country;

    // Throws kv::Exception naming the key at fault (never its value) when the record is unreadable.
    static TerminalDto fromJson(const Json& json);
    // Decodes JSON text first; text that is not JSON is unreadable too.
    static TerminalDto fromJsonText(const QString& text);

    // Every key, in the record's order, null for absent values.
    Json toJson() const;
    Terminal toDomain() const;
    QString toString() const;

    friend bool operator==(const TerminalDto&, const TerminalDto&) = default;
};

QDebug operator<<(QDebug debug, const TerminalDto& dto);
std::ostream& operator<<(std::ostream& out, const TerminalDto& dto);

}  // namespace kv
