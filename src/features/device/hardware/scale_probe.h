#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorofwd.h>

#include "features/device/hardware/scale_endpoint.h"
#include "features/device/hardware/scale_profile.h"
#include "features/device/hardware/scale_records.h"
#include "features/device/hardware/scale_timings.h"

namespace kv {

// The first signed decimal in a scale's weight reply (a sign counts only directly before the
// digits): "ST,GS,+0001.250kg" gives 1.25. Nothing when the reply holds no digit.
std::optional<double> parseWeight(const QString& reply);

// The same number with the unit written after it: the run of letters that follows the digits,
// spaces allowed between ("+0001.250kg" and "1.25 kg" give kg); empty when none follows.
std::optional<ScaleWeight> parseWeightReading(const QString& reply);

// Asks the scale for one weight: sends CR and reads the reply up to its first CR or LF (at most
// 4 KiB), all within the time of one exchange. Connection errors, a silent scale and one whose reply
// does not end in that time throw DeviceIoError; a reply without a number throws kv::Exception
// "Cannot parse scale response: " with the quoted reply.
QCoro::Task<ScaleWeight> readWeight(ScaleEndpoint scale, ScaleTimings timings);

// What a scale says when it is sent CR: the reply up to its first CR or LF or its 81st character,
// trimmed; nothing when the connection fails, the scale stays silent for `silence`, or its banner
// has not ended within `whole`.
QCoro::Task<std::optional<QString>> readScaleBanner(QString host, quint16 port,
                                                    std::chrono::milliseconds connect,
                                                    std::chrono::milliseconds silence,
                                                    std::chrono::milliseconds whole);

// The profile proposed for a scale found at host and port: "disc_<host with _>_<port>", a network
// scale with the default layout, labelled from its banner (1 to 39 characters, printable ASCII
// kept, then " (<host>)") or "Scale @ <host>:<port>", speaking XML when the banner holds "<",
// else CAS.
ScaleProfile foundScale(const QString& host, quint16 port, const std::optional<QString>& banner);

}  // namespace kv
