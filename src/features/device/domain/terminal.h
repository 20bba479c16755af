#pragma once

#include <QDateTime>
#include <QString>

#include <iosfwd>
#include <optional>

class QDebug;

namespace kv {

// The stored terminal record: which branch of which tenant this terminal belongs to, and the API
// token it speaks to the back office with. Compared by value over all fields. Its text form leaves
// the token out.
struct Terminal {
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
    QString toString() const;

    friend bool operator==(const Terminal&, const Terminal&) = default;
};

QDebug operator<<(QDebug debug, const Terminal& terminal);
std::ostream& operator<<(std::ostream& out, const Terminal& terminal);

}  // namespace kv
