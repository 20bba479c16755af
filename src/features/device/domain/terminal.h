#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "core/records/record.h"
#include "core/util/text_stream.h"

namespace kv {

namespace device {

// The API token: a long text, shown only as present ("<hidden>") or empty ("<empty>").
struct Token : records::LongText {
    static QString text(const QString& token) {
        return token.isEmpty() ? QStringLiteral("<empty>") : QStringLiteral("<hidden>");
    }
};

}  // namespace device

// clang-format off
#define KV_TERMINAL_FIELDS(X)                                                                 \
    X(id,           records::Text,        "id",            optional,           {})            \
    X(deviceName,   records::Text,        "device_name",   required,           {})            \
    X(tenantId,     records::Text,        "tenant_id",     required,           {})            \
    X(branchId,     records::Text,        "branch_id",     required,           {})            \
    X(apiToken,     device::Token,        "api_token",     optional,           {})            \
    X(lastSyncAt,   records::IsoDateTime, "last_sync_at",  optional,           {})            \
    X(businessType, records::Text,        "business_type", orDefault("retail"), {})           \
    X(email,        records::Text,        "email",         optional,           {})            \
    X(phone,        records::Text,        "phone",         optional,           {})            \
    X(country,      records::Text,        "country",       optional,           {})
// clang-format on

// The stored terminal record: which branch of which tenant this terminal belongs to, and the API
// token it speaks to the back office with. Compared by value over all fields. Its text form leaves
// the token out: "Terminal(id: 3, deviceName: Till 1, ..., apiToken: <hidden>, ...)".
struct Terminal {
    using TextStreamed = void;

    KV_DESCRIBED_RECORD(Terminal, KV_TERMINAL_FIELDS)
    static constexpr records::Reading reading{"The terminal record is unreadable"};

    bool hasApiToken() const { return apiToken && !apiToken->isEmpty(); }

    // The same text form under another type name (the wire form's).
    QString describeAs(const QString& type) const { return records::text(*this, type); }
};

}  // namespace kv
