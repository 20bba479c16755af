/*
 * Checks a scale profile for network use and gives the host and port to connect to. The mode comes
 * first, then the address, then the port, and the first failure throws.
 */
#include "features/device/hardware/scale_endpoint.h"

#include "core/errors/exceptions.h"

namespace kv {

QString quotedLabel(const ScaleProfile& profile) {
    return QLatin1Char('"') + profile.label + QLatin1Char('"');
}

ScaleEndpoint networkScaleEndpoint(const ScaleProfile& profile, const QString& notNetworkMessage) {
    if (profile.connectionMode != ScaleConnectionMode::networkTcp) throw Exception(notNetworkMessage);
    if (!profile.address || profile.address->isEmpty()) {
        throw Exception(QStringLiteral("No IP address configured for scale ") + quotedLabel(profile));
    }
    const int port = profile.port.value_or(ScaleProfile::kDefaultPort);
    // Tested as an int, before the narrowing: a cast to quint16 would turn 65537 into port 1.
    if (port < 1 || port > 65535) {
        throw Exception(
            QStringLiteral("The port %1 of scale %2 is not a TCP port").arg(port).arg(quotedLabel(profile)));
    }
    return {*profile.address, static_cast<quint16>(port)};
}

}  // namespace kv
