/*
 * Builds the one-line text form of a terminal record under a given type name, with the token
 * reduced to a marker.
 */
#include "features/device/domain/terminal.h"

namespace kv {

QString Terminal::describeAs(const QString& type) const {
    const QString token = !apiToken             ? QStringLiteral("null")
                          : apiToken->isEmpty() ? QStringLiteral("<empty>")
                                                : QStringLiteral("<hidden>");
    const auto opt = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); };
    // All markers are filled in one pass, so a device name that itself contains "%4" stays as it
    // is.
    return QStringLiteral(
               "%1(id: %2, deviceName: %3, tenantId: %4, branchId: %5, apiToken: %6, lastSyncAt: %7, "
               "businessType: %8, email: %9, phone: %10, country: %11)")
        .arg(type, opt(id), deviceName, tenantId, branchId, token,
             lastSyncAt ? lastSyncAt->toString(Qt::ISODateWithMs) : QStringLiteral("null"), businessType,
             opt(email), opt(phone), opt(country));
}

}  // namespace kv
