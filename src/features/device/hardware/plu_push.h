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
#include "features/records/product.h"

namespace kv {

// Sending weighed products to a network scale as PLU records, in one of three line protocols.

// The PLU number of a product, 1 to 99999: its id when that is in range; else the digits of its sku
// when they make a number in range; else the id's remainder modulo 99999 (never negative) plus 1.
std::int64_t extractPlu(const Product& product);

// The product's English name (else the first name it has, else empty).
QString pluRecordName(const Product& product);

// The weighed products the profile's scale takes, in the given order: every one when the profile
// names no categories, else those without a category or in one of the profile's.
std::vector<const Product*> selectForScale(const ScaleProfile& profile, const std::vector<Product>& products);

// One record of each protocol, as bytes on the wire. The name is made safe first (see
// scaleFieldText; the CAS field separator is ","), then cut or padded. Throws kv::Exception when the
// price cannot be written (not a finite number, or beyond what the record can carry).
//   CAS:   W,PLU,<plu>,<name: 20>,<price x 1000, halves away from zero>,0 CR LF
//   XML:   <PLU><Number>..</Number><Name><name: 28, then & < > escaped></Name><Price>0.00</Price>
//          <Unit>kg</Unit></PLU> CR LF
//   raw:   ESC ! 0 <plu> LF <name: 24> LF <price 0.00> LF FF
QByteArray casPluRecord(std::int64_t plu, const QString& name, double price);
QByteArray xmlPluRecord(std::int64_t plu, const QString& name, double price);
QByteArray rawLabelPluRecord(std::int64_t plu, const QString& name, double price);

// How a scale answered one record.
enum class PluReply { accepted, refused, unconfirmed };

// CAS: a refusal when the reply holds NAK (byte 0x15, or "NAK"/"NACK" in any case); accepted when
// it holds ACK (byte 0x06, or "ACK" in any case); unconfirmed when it is empty or blank; any other
// reply is a refusal.
PluReply judgeCasReply(const QByteArray& reply);
// XML: accepted when the reply holds "OK" or "ok"; unconfirmed when empty or blank; else refused.
PluReply judgeXmlReply(const QByteArray& reply);

// Pushes the selected products of `products` to the scale at `scale` in the protocol of
// `profile`, one record at a time on one connection. Products that share a PLU number with another selected product are not sent and
// count as failed, so no record overwrites another on the scale. CAS and XML: a connection, write
// or record error closes the connection and propagates. Raw label: a connection error fails every
// record; a write error fails the records not yet written.
QCoro::Task<ScaleSyncResult> pushPluRecords(ScaleEndpoint scale, ScaleProfile profile,
                                            std::vector<Product> products, ScaleTimings timings);

}  // namespace kv
