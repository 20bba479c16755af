#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include <qcoro/qcorofwd.h>

#include "features/device/hardware/scale_endpoint.h"
#include "features/device/hardware/scale_profile.h"
#include "features/device/hardware/scale_records.h"
#include "features/device/hardware/scale_timings.h"

namespace kv {

// Reading the PLU table of a network scale back, in the protocol of its profile.

// A CAS reply to "R,PLU,<asked>": nothing when it is a miss (empty once trimmed, beginning with
// byte 0x15, or holding "NAK" or "ERR" in any case).
struct CasPluReply {
    bool miss = false;
    std::optional<ScalePluEntry> entry;  // a reply of 5 fields or more with a name
};
CasPluReply parseCasPluReply(const QByteArray& reply, std::int64_t asked);

// Every <PLU> element of an XML reply with a number and a name, in order.
std::vector<ScalePluEntry> parseXmlPluList(const QByteArray& reply);

// Every line "<number>,<name>,<price>" of a raw reply with a number and a name, in order.
std::vector<ScalePluEntry> parseRawPluList(const QByteArray& reply);

// Reads the scale's PLU table: CAS asks PLU 1, 2, ... up to 500 one at a time and stops after 20
// misses in a row; XML asks for all of them at once; raw label sends ENQ and reads the lines that
// come back. Replies are read up to a bound: 4 KiB per CAS reply, 1 MiB for XML and raw label; and
// within a time, however the scale trickles: one exchange per CAS request, the list's time for XML
// and raw label. Each CAS reply is its own line (or a bare NAK byte): what the scale sends beyond it,
// or before the next request, is dropped; a request met with silence is a miss. A read that did not
// come to its end throws DeviceIoError, never giving a shorter or empty table: a reply that ran out
// of its time (readTimeout), a connection the scale closed in the middle of a reply, a CAS line or
// a raw-label line the scale fell silent in, an XML list that ended before its closing tag
// (replyCut), an XML request met with silence (readTimeout). Connection and write errors close the
// connection and propagate.
QCoro::Task<std::vector<ScalePluEntry>> readPluTable(ScaleEndpoint scale, ScaleProtocol protocol,
                                                     ScaleTimings timings);

}  // namespace kv
