#include "features/purchases/domain/entities/purchase_order.h"

namespace kv {

namespace {

bool is(const QString& word, const char* expected) {
    return word == QLatin1String(expected);
}

}  // namespace

PurchaseOrderItem PurchaseOrderItem::copyWith(const Changes& changes) const {
    PurchaseOrderItem copy = *this;
    if (changes.orderedQuantity) copy.orderedQuantity = *changes.orderedQuantity;
    if (changes.unitCost) copy.unitCost = *changes.unitCost;
    if (changes.taxRate) copy.taxRate = *changes.taxRate;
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
    return !isReceived() && !isCancelled();
}

bool PurchaseOrder::canEdit() const {
    return isDraft() || is(status, kPending);
}

bool PurchaseOrder::canApprove() const {
    return is(status, kPending);
}

bool PurchaseOrder::canReceive() const {
    return is(status, kApproved) || is(status, kPartial);
}

bool PurchaseOrder::canAddPayment() const {
    return !isCancelled() && dueAmount > 0;
}

bool PurchaseOrder::isPartiallyPaid() const {
    return is(paymentStatus, kPaymentPartial);
}

bool PurchaseOrder::isFullyPaid() const {
    return is(paymentStatus, kPaid);
}

}  // namespace kv
