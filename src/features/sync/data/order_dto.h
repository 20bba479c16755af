#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "features/records/customer.h"
#include "features/records/order.h"

namespace kv {

// One order line as the order push sends it.
struct OrderItemDto {
    std::int64_t productId = 0;
    std::optional<std::int64_t> variantId;
    QString productName;
    double quantity = 0;
    double price = 0;  // unit price, tax included
    double tax = 0;    // per unit
    double discount = 0;

    static OrderItemDto fromDomain(const OrderItem& item);
    // {"product_id", "variant_id" (null when none), "product_name", "quantity", "price", "tax",
    // "discount"}
    Json toJson() const;

    bool operator==(const OrderItemDto&) const = default;
    QString toString() const;
};

// An order as the order push sends it: its reference, identifier, totals, status, time and lines,
// then how it was paid and who took it (so the back office tells a credit sale from a cash one and
// raises the customer's balance). The local row id is not part of it. A customer made at this till,
// whom the back office does not know yet, goes by name and phone: the back office finds or makes
// them and answers their id.
struct OrderDto {
    std::optional<QString> reference;
    QString uuid;
    double total = 0;  // tax included
    double taxTotal = 0;
    double subtotal = 0;
    int status = 0;
    QDateTime createdAt;
    std::vector<OrderItemDto> items;
    QString paymentMethod;
    std::optional<Json> paymentDetails;
    std::optional<std::int64_t> customerId;  // the server's id of the customer; none for one made here
    std::optional<QString> customerName;     // a customer made here: their name,
    std::optional<QString> customerPhone;    // and their phone when they gave one
    std::optional<std::int64_t> cashierId;
    std::optional<QString> cashierName;

    // The cashier comes from the payment details ("cashier_id", "cashier"). A customer made at this
    // till (a negative id, not yet known to the server) has no id sent: `tillCustomer`, that
    // customer as stored here, gives their name and phone instead (nothing is sent without it).
    static OrderDto fromDomain(const Order& order, const Customer* tillCustomer = nullptr);
    // {"reference" (null when none), "uuid", "total_amount", "tax_amount", "total_subtotal", "status",
    // "created_at" (local time, ISO-8601 with milliseconds and no offset), "items", "payment_method",
    // "payment_details" (an empty object when none), then "customer_id" or "customer_name" and
    // "customer_phone", "cashier_id" and "cashier_name", each only when known}
    Json toJson() const;

    bool operator==(const OrderDto&) const = default;
    QString toString() const;
};

}  // namespace kv
