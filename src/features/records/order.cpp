#include "features/records/order.h"

#include "core/util/record_support.h"

namespace kv {

QString OrderItem::toString() const {
    return record::TextForm("OrderItem")
        .field("id", id)
        .field("productId", productId)
        .field("variantId", variantId)
        .field("productName", productName)
        .field("quantity", quantity)
        .field("price", price)
        .field("tax", tax)
        .field("discount", discount)
        .done();
}

Order Order::copyWith(const Changes& changes) const {
    Order copy = *this;
    if (changes.status) copy.status = *changes.status;
    if (changes.paymentMethod) copy.paymentMethod = *changes.paymentMethod;
    if (changes.paymentDetails) copy.paymentDetails = *changes.paymentDetails;
    return copy;
}

QString Order::toString() const {
    return record::TextForm("Order")
        .field("id", id)
        .field("uuid", uuid)
        .field("reference", reference)
        .field("total", total)
        .field("taxTotal", taxTotal)
        .field("subtotal", subtotal)
        .field("status", status)
        .field("createdAt", createdAt)
        .field("items", items)
        .field("customerId", customerId)
        .field("paymentMethod", paymentMethod)
        .field("paymentDetails", paymentDetails)
        .done();
}

std::size_t qHash(const OrderItem& i, std::size_t seed) noexcept {
    return record::hashFields(seed, i.id, i.productId, i.variantId, i.productName, i.quantity, i.price, i.tax,
                              i.discount);
}

std::size_t qHash(const Order& o, std::size_t seed) noexcept {
    return record::hashFields(seed, o.id, o.uuid, o.reference, o.total, o.taxTotal, o.subtotal, o.status,
                              o.createdAt, o.items, o.customerId, o.paymentMethod, o.paymentDetails);
}

}  // namespace kv
