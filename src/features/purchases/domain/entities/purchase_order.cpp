/*
 * Brings purchasing date-times to one form on the way in and out, copies an order line with new
 * figures, and answers what an order's state permits. Each reader passes its value through
 * `normalised`, so the writer gets local time or UTC from them. The state questions only read the
 * order and compare its words exactly; none of them looks at the lines or changes a status.
 */
#include "features/purchases/domain/entities/purchase_order.h"

#include <string>

namespace kv {

namespace {

bool is(const QString& word, const char* expected) {
    return word == QLatin1String(expected);
}

// A date-time as purchasing reads it: with a zone or an offset, the instant in UTC; without,
// local time.
QDateTime normalised(QDateTime at) {
    // The offset itself is not kept: 10:00+02:00 becomes 08:00 UTC.
    if (at.timeSpec() == Qt::OffsetFromUTC || at.timeSpec() == Qt::TimeZone) return at.toUTC();
    return at;
}

}  // namespace

QString purchasingDateText(const QDateTime& at) {
    // Written without "Z" so that it reads back as local time.
    if (at.timeSpec() == Qt::LocalTime) return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

std::optional<QDateTime> purchasing::parseDateTime(std::string_view text) {
    // By the reading kit's own rule for a date-time text.
    std::optional<QDateTime> at = json::asDateTime(Json(std::string(text)));
    if (at) at = normalised(std::move(*at));
    return at;
}

QDateTime purchasing::DateTime::read(const json::Fields& f, std::string_view key) {
    return normalised(f.dateTime(key));
}

std::optional<QDateTime> purchasing::DateTime::readOptional(const json::Fields& f, std::string_view key) {
    std::optional<QDateTime> at = f.optionalDateTime(key);
    if (at) at = normalised(std::move(*at));
    return at;
}

PurchaseOrderItem PurchaseOrderItem::copyWith(const Changes& changes) const {
    PurchaseOrderItem copy = *this;
    if (changes.orderedQuantity) copy.orderedQuantity = *changes.orderedQuantity;
    if (changes.unitCost) copy.unitCost = *changes.unitCost;
    if (changes.taxRate) copy.taxRate = *changes.taxRate;
    // These two are not optional: left unset in `changes`, they would replace the line's figures
    // with a default Money.
    copy.taxAmount = changes.taxAmount;
    copy.total = changes.total;
    return copy;
}

bool PurchaseOrder::isDraft() const {
    return is(status, kDraft);
}

bool PurchaseOrder::isCancelled() const {
    return is(status, kCancelled);
}

bool PurchaseOrder::isReceived() const {
    return is(status, kReceived);
}

bool PurchaseOrder::canCancel() const {
    // Tests by exclusion, so any other word, even an unknown one, can be cancelled.
    return !isReceived() && !isCancelled();
}

bool PurchaseOrder::canEdit() const {
    return isDraft() || is(status, kPending);
}

bool PurchaseOrder::canApprove() const {
    return is(status, kPending);
}

bool PurchaseOrder::canReceive() const {
    // An order in `kOrdered` does not pass, nor does it pass canEdit or canApprove.
    return is(status, kApproved) || is(status, kPartial);
}

bool PurchaseOrder::canAddPayment() const {
    return !isCancelled() && dueAmount > Money();
}

bool PurchaseOrder::isPartiallyPaid() const {
    return is(paymentStatus, kPaymentPartial);
}

bool PurchaseOrder::isFullyPaid() const {
    return is(paymentStatus, kPaid);
}

}  // namespace kv
