/*
 * Turns the cart's status, its state and those of its events that carry fields into text; events
 * without fields return a fixed string where they are declared. Each record form starts a
 * record::TextForm with its opening name, chains one field call per value and ends with done().
 * The labels are written by hand, so renaming or adding a member changes nothing here until its
 * field call is edited too.
 */
#include "features/selling/presentation/bloc/cart/cart_state.h"
#include "features/selling/presentation/bloc/cart/cart_event.h"

#include "core/util/record_support.h"

namespace kv {

QString toString(CartStatus status) {
    switch (status) {
        case CartStatus::initial:
            return QStringLiteral("CartStatus.initial");
        case CartStatus::loading:
            return QStringLiteral("CartStatus.loading");
        case CartStatus::success:
            return QStringLiteral("CartStatus.success");
        case CartStatus::failure:
            return QStringLiteral("CartStatus.failure");
    }
    // Reached only by a value outside the four enumerators, such as a cast integer; the result is
    // then a null QString.
    return {};
}

// Leaves out lineTotals, soldOrder and soldStanding, which operator== does compare, so two unequal
// states can give the same text. The status call needs its kv:: prefix: inside this member the
// plain name finds CartState::toString, which takes no argument and hides the free function.
QString CartState::toString() const {
    return record::TextForm("CartState")
        .field("items", items)
        .field("subtotal", subtotal)
        .field("taxTotal", taxTotal)
        .field("total", total)
        .field("difference", difference)
        .field("status", kv::toString(status))
        .field("taxIncluded", taxIncluded)
        .field("isRefund", isRefund)
        .field("originalOrder", originalOrder)
        .field("customer", customer)
        .field("lastOrder", lastOrder)
        .done();
}

QString AddProduct::toString() const {
    return record::TextForm("CartEvent.addProduct")
        .field("product", product)
        .field("variant", variant)
        .field("quantity", quantity)
        .field("overridePrice", overridePrice)
        .done();
}

QString UpdateQuantity::toString() const {
    return record::TextForm("CartEvent.updateQuantity")
        .field("item", item)
        .field("quantity", quantity)
        .done();
}

QString UpdateItem::toString() const {
    return record::TextForm("CartEvent.updateItem")
        .field("item", item)
        .field("quantity", quantity)
        .field("price", price)
        .done();
}

QString RemoveItem::toString() const {
    return record::TextForm("CartEvent.removeItem").field("item", item).done();
}

QString LoadOrderForEdit::toString() const {
    return record::TextForm("CartEvent.loadOrderForEdit").field("order", order).done();
}

QString LoadOrderForRefund::toString() const {
    return record::TextForm("CartEvent.loadOrderForRefund").field("order", order).done();
}

QString Checkout::toString() const {
    return record::TextForm("CartEvent.checkout")
        .field("paymentMethod", paymentMethod)
        .field("paymentDetails", paymentDetails)
        .done();
}

QString SelectCustomer::toString() const {
    return record::TextForm("CartEvent.selectCustomer").field("customer", customer).done();
}

QString ResumeOrder::toString() const {
    return record::TextForm("CartEvent.resumeOrder").field("order", order).done();
}

}  // namespace kv
