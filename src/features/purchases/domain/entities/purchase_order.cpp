#include "features/purchases/domain/entities/purchase_order.h"

#include <tuple>

#include "core/util/record_support.h"

namespace kv {

namespace {

// The fields that decide equality and the hash, in their declared order.
auto fields(const PurchaseOrderItem& i) {
    return std::tie(i.id, i.productId, i.productName, i.variantId, i.sku, i.orderedQuantity,
                    i.receivedQuantity, i.unitCost, i.taxRate, i.taxAmount, i.total, i.notes,
                    i.parentProductId, i.conversionFactor, i.unitType);
}

auto fields(const PurchasePayment& p) {
    return std::tie(p.id, p.purchaseOrderId, p.paymentDate, p.amount, p.paymentMethod, p.reference, p.notes,
                    p.createdBy, p.createdAt);
}

auto fields(const PurchaseOrder& o) {
    return std::tie(o.id, o.orderNumber, o.supplierId, o.supplierName, o.orderDate, o.expectedDeliveryDate,
                    o.receivedDate, o.status, o.paymentStatus, o.subtotal, o.taxAmount, o.discountAmount,
                    o.shippingCost, o.total, o.paidAmount, o.dueAmount, o.notes, o.terms, o.items, o.payments,
                    o.approvedBy, o.approvedAt, o.createdBy, o.createdAt, o.updatedAt);
}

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

bool PurchaseOrderItem::operator==(const PurchaseOrderItem& other) const {
    return record::sameFields(fields(*this), fields(other));
}

bool PurchasePayment::operator==(const PurchasePayment& other) const {
    return record::sameFields(fields(*this), fields(other));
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
    return !isCancelled();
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

bool PurchaseOrder::operator==(const PurchaseOrder& other) const {
    return record::sameFields(fields(*this), fields(other));
}

std::size_t qHash(const PurchaseOrderItem& item, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("PurchaseOrderItem", seed), fields(item));
}

std::size_t qHash(const PurchasePayment& payment, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("PurchasePayment", seed), fields(payment));
}

std::size_t qHash(const PurchaseOrder& order, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("PurchaseOrder", seed), fields(order));
}

}  // namespace kv
