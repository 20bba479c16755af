#pragma once

#include <QString>
#include <QtGlobal>

#include "features/device/hardware/scale_profile.h"

namespace kv {

// Where a network scale is reached.
struct ScaleEndpoint {
    QString host;
    quint16 port = ScaleProfile::kDefaultPort;
};

// The network scale of `profile`, after the checks every scale operation makes first, before any
// connection: a scale in another mode is refused with `notNetworkMessage`; one without an address
// with "No IP address configured for scale " and the quoted label; a port outside 1 to 65535 is
// refused as well. The port is 8000 when none is set. Throws kv::Exception.
ScaleEndpoint networkScaleEndpoint(const ScaleProfile& profile, const QString& notNetworkMessage);

// The label between double quotes, as messages write it.
QString quotedLabel(const ScaleProfile& profile);

}  // namespace kv
