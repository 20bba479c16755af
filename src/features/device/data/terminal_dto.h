#pragma once

#include <QString>

#include "core/json/json.h"
#include "features/device/domain/terminal.h"

namespace kv {

// The key of the terminal record in the encrypted store.
inline constexpr const char* kCachedTerminalKey = "cached_terminal";

// The JSON form of the stored terminal record: the record's own fields, read and written by its
// table.
// Reading is strict: "device_name", "tenant_id" and "branch_id" must be text; "id", "api_token",
// "email", "phone", "country" text or null; "last_sync_at" an ISO-8601 date-time text or null;
// "business_type" text, "retail" when absent or null. Anything else makes the record unreadable.
// Keys it does not know are ignored. Its text form leaves the token out.
struct TerminalDto : Terminal {
    // Throws kv::Exception naming the key at fault (never its value) when the record is unreadable.
    static TerminalDto fromJson(const Json& json);
    // Decodes JSON text first; text that is not JSON is unreadable too.
    static TerminalDto fromJsonText(const QString& text);

    // Every key, in the record's order, null for absent values.
    Json toJson() const { return records::toJson(*this); }
    Terminal toDomain() const { return *this; }
    QString toString() const { return describeAs(QStringLiteral("TerminalDto")); }

    friend bool operator==(const TerminalDto&, const TerminalDto&) = default;
};

}  // namespace kv
