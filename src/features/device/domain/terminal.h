#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "core/util/text_stream.h"

namespace kv {

// The stored terminal record: which branch of which tenant this terminal belongs to, and the API
// token it speaks to the back office with. Compared by value over all fields. Its text form leaves
// the token out.
struct Terminal {
    using TextStreamed = void;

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

    bool hasApiToken() const { return apiToken && !apiToken->isEmpty(); }

    // "Terminal(id: 3, deviceName: Till 1, ..., apiToken: <hidden>, ...)"; never the token itself.
    QString toString() const { return describeAs(QStringLiteral("Terminal")); }
    // The same text form under another type name (the wire form's); the token is shown only as
    // present ("<hidden>"), empty or null.
    QString describeAs(const QString& type) const;

    friend bool operator==(const Terminal&, const Terminal&) = default;
};

}  // namespace kv
