/*
 * Turns a stored order into the JSON that the order push sends, and into a one-line text form.
 * fromDomain makes the decisions: it settles whether the customer goes by id, by name or not at
 * all, and lifts the cashier out of the payment details. toJson then only maps the decided fields
 * to the server's keys. In a push, sentForm chooses what fromDomain is given, and pushOrder wraps
 * the result in the "orders" array.
 */
#include "features/sync/data/order_dto.h"

#include <QStringList>

#include "core/json/json_fields.h"

namespace kv {
namespace {

// Seventeen significant digits tell any two different doubles apart, at the price of showing their
// rounding: 0.1 comes out as 0.10000000000000001.
QString number(double value) {
    return QString::number(value, 'g', 17);
}

template <class T>
QString optionalText(const std::optional<T>& value) {
    if (!value) return QStringLiteral("null");
    // Chosen at compile time, so the number branch is not compiled for a QString, which
    // QString::number does not accept.
    if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

}  // namespace

OrderItemDto OrderItemDto::fromDomain(const OrderItem& item) {
    return OrderItemDto{
        .productId = item.productId,
        .variantId = item.variantId,
        .productName = item.productName,
        .quantity = item.quantity,
        .price = item.price,
        .tax = item.tax,
        .discount = item.discount,
    };
}

Json OrderItemDto::toJson() const {
    // Both arms of the variant's conditional are made Json because an integer and nullptr have no
    // common type.
    return Json{
        {"product_id", productId},
        {"variant_id", variantId ? Json(*variantId) : Json(nullptr)},
        {"product_name", productName.toStdString()},
        {"quantity", quantity},
        {"price", price},
        {"tax", tax},
        {"discount", discount},
    };
}

QString OrderItemDto::toString() const {
    // One arg call with all seven values fills the markers in a single pass, so a product name
    // containing "%1" is printed unchanged.
    return QStringLiteral(
               "OrderItemDto(productId: %1, variantId: %2, productName: %3, quantity: %4, "
               "price: %5, tax: %6, discount: %7)")
        .arg(QString::number(productId), optionalText(variantId), productName, number(quantity),
             number(price), number(tax), number(discount));
}

OrderDto OrderDto::fromDomain(const Order& order, const Customer* tillCustomer) {
    // Customer and cashier fields start empty, so those that no branch below sets stay out of the
    // JSON.
    OrderDto dto{
        .reference = order.reference,
        .uuid = order.uuid,
        .total = order.total,
        .taxTotal = order.taxTotal,
        .subtotal = order.subtotal,
        .status = order.status,
        .createdAt = order.createdAt,
        .items = {},
    };
    dto.items.reserve(order.items.size());
    for (const auto& item : order.items) dto.items.push_back(OrderItemDto::fromDomain(item));
    dto.paymentMethod = order.paymentMethod;
    dto.paymentDetails = order.paymentDetails;
    if (order.customerId && *order.customerId > 0) {
        // A till customer whose server id came back earlier in the same push also lands here,
        // since sentForm has already swapped the id.
        dto.customerId = order.customerId;
    } else if (order.customerId && tillCustomer && tillCustomer->id == *order.customerId) {
        // Id -3 needs a tillCustomer with id -3. A name set here also makes syncOrders hold back
        // this customer's other orders until the answer.
        dto.customerName = tillCustomer->name;
        if (tillCustomer->phone && !tillCustomer->phone->trimmed().isEmpty())
            dto.customerPhone = tillCustomer->phone;
    }
    // The keys are read, not removed, so they also go up inside "payment_details".
    if (order.paymentDetails) {
        if (const Json* id = json::valueAt(*order.paymentDetails, "cashier_id"))
            dto.cashierId = json::asInteger(*id);
        if (const Json* name = json::valueAt(*order.paymentDetails, "cashier"))
            dto.cashierName = json::asText(*name);
    }
    return dto;
}

Json OrderDto::toJson() const {
    Json lines = Json::array();
    for (const auto& item : items) lines.push_back(item.toJson());
    // The server takes the sale's time as the till's wall-clock time, without a zone.
    const QString created = createdAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    Json json{
        {"reference", reference ? Json(reference->toStdString()) : Json(nullptr)},
        {"uuid", uuid.toStdString()},
        {"total_amount", total},
        {"tax_amount", taxTotal},
        {"total_subtotal", subtotal},
        {"status", status},
        {"created_at", created.toStdString()},
        {"items", std::move(lines)},
        {"payment_method", paymentMethod.toStdString()},
        {"payment_details", paymentDetails && paymentDetails->is_object() ? *paymentDetails : Json::object()},
    };
    // From here an absent value leaves its key out, whereas a missing reference is sent as null.
    if (customerId) json["customer_id"] = *customerId;
    if (customerName) json["customer_name"] = customerName->toStdString();
    if (customerPhone) json["customer_phone"] = customerPhone->toStdString();
    if (cashierId) json["cashier_id"] = *cashierId;
    if (cashierName) json["cashier_name"] = cashierName->toStdString();
    return json;
}

QString OrderDto::toString() const {
    QStringList lines;
    for (const auto& item : items) lines << item.toString();
    // Each arg call fills the lowest-numbered markers left: nine values take %1 to %9, then five
    // take %10 to %14. Payment details are not printed.
    return QStringLiteral(
               "OrderDto(reference: %1, uuid: %2, total: %3, taxTotal: %4, subtotal: %5, "
               "status: %6, createdAt: %7, items: [%8], paymentMethod: %9, customerId: %10, "
               "customerName: %11, customerPhone: %12, cashierId: %13, cashierName: %14)")
        .arg(optionalText(reference), uuid, number(total), number(taxTotal), number(subtotal),
             QString::number(status), createdAt.toString(Qt::ISODateWithMs), lines.join(QStringLiteral(", ")),
             paymentMethod)
        .arg(optionalText(customerId), optionalText(customerName), optionalText(customerPhone),
             optionalText(cashierId), optionalText(cashierName));
}

}  // namespace kv
