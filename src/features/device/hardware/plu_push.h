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

// Where a scale's reply to one record ends in what it sent after the record: the length of the
// whole reply, or 0 while it is incomplete. Line ends and blanks before it (what is left of an
// earlier line) are skipped.
//   CAS: a bare ACK (0x06) or NAK (0x15) byte, else one line up to its LF.
//   XML: one line up to its LF, or, without one, an element once closed (<Ok/>, <Result>..</Result>).
qsizetype casReplyEnd(const QByteArray& received);
qsizetype xmlReplyEnd(const QByteArray& received);

// Each record is judged on its own reply by an exact rule. Nothing, only blanks, or a reply that
// did not come whole (`complete` false: cut by silence, the time limit, the close or its size) is
// unconfirmed: never an acceptance.
// CAS: accepted when the reply, trimmed, is the ACK byte or "ACK" in any case; anything else
// (NAK, ERR, a line that merely holds ACK) is a refusal.
PluReply judgeCasReply(const QByteArray& reply, bool complete = true);
// XML: accepted when the reply's text, its tags taken out and trimmed, is exactly "OK" or "ok"
// ("<Result>OK</Result>"); anything else ("<Error>Invalid token</Error>") is a refusal.
PluReply judgeXmlReply(const QByteArray& reply, bool complete = true);

// One reply a push heard, in the order the replies came: the reply taken for a record (the record's
// index), or one that answered no record (`record` none: a second or a late answer, heard between
// two records or after the last), with how it reads.
struct HeardPluReply {
    PluReply verdict = PluReply::unconfirmed;
    std::optional<std::size_t> record;
};

// The verdicts of `records` records from what a push heard. The replies carry no PLU number, so a
// reply answers the record it came after; a scale that says more than it is asked (twice to one
// record, or late) may have put each later reply out of step by as many places as it spoke unasked
// after it. A record's verdict stands only when every reply that may be its own agrees; otherwise,
// and for a record that got no reply, it is unconfirmed. The first record's reply is its own
// (nothing was asked before it), but what was said unasked right after it may be its second answer.
std::vector<PluReply> matchPluReplies(const std::vector<HeardPluReply>& heard, std::size_t records);

// Pushes the selected products of `products` to the scale at `scale` in the protocol of
// `profile`, one record at a time on one connection, each record and its reply within the time of
// one exchange; before each record the scale must have been quiet a moment. What it says besides
// the replies (before each record, and until it has been quiet for a reply's silence after the
// last) is heard too, and each record is judged by matchPluReplies: it counts as sent only when its
// own reply says so. A scale that runs out an exchange's time (it trickles, or never stops
// talking) or a reply's size is given no further record: the rest count as failed, not sent.
// Products that share a PLU number with another selected product are not sent and count as
// failed, so no record overwrites another on the scale. CAS and XML: a connection, write or record
// error closes the connection and propagates. Raw label (no replies): a connection error fails
// every record; a write error fails the records not yet written.
QCoro::Task<ScaleSyncResult> pushPluRecords(ScaleEndpoint scale, ScaleProfile profile,
                                            std::vector<Product> products, ScaleTimings timings);

}  // namespace kv
