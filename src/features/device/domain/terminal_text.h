/*
 * Builds a one-line description of a terminal record from its separate fields, so a caller needs
 * only the values and the type name to print.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kv {

// The text form shared by the terminal record's entity and its wire form. The token is shown only
// as present or absent.
inline QString describeTerminal(const QString& type, const std::optional<QString>& id,
                                const QString& deviceName, const QString& tenantId, const QString& branchId,
                                const std::optional<QString>& apiToken,
                                const std::optional<QDateTime>& lastSyncAt, const QString& businessType,
                                const std::optional<QString>& email, const std::optional<QString>& phone,
                                const std::optional<QString>& country) {
    auto opt = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); };
    // Absent, empty and set tokens stay distinguishable in the text, yet the token itself is never
    // passed to arg().
    const QString token = !apiToken             ? QStringLiteral("null")
                          : apiToken->isEmpty() ? QStringLiteral("<empty>")
                                                : QStringLiteral("<hidden>");
    // The multi-argument arg() fills the markers in one pass, so a value that contains "%4" is not
    // substituted again. An absent sync time prints as null.
    return QStringLiteral(
               "%1(id: %2, deviceName: %3, tenantId: %4, branchId: %5, apiToken: %6, lastSyncAt: %7, "
               "businessType: %8, email: %9, phone: %10, country: %11)")
        .arg(type, opt(id), deviceName, tenantId, branchId, token,
             lastSyncAt ? lastSyncAt->toString(Qt::ISODateWithMs) : QStringLiteral("null"), businessType,
             opt(email), opt(phone), opt(country));
}

}  // namespace kv
