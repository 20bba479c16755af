#pragma once

// The sales recorded at the till, with their lines. These row records share their names with the
// domain's order records but are separate types in kv::db; the order store converts between them.
//
// An order's "balance_change" is what it added to its customer's balance when it was stored (positive:
// the customer owes more). While the order is pending (status 0) the back office is not known to
// count it, so a catalogue pull adds it to the balance the back office sends.
//
// Its "push_state" says whether the back office may count it all the same, for an order that changed
// a customer's balance (the others stay 0):
//   0  never sent, or acknowledged;
//   1  sent, and no acknowledgement came back: the back office may have kept it (an answer lost);
//   2  as 1, and a pull since brought its customer's balance, which then may hold it already.
// When the back office acknowledges an order in state 2, its customer's balance has it twice (the
// pulled balance and the pending order on top), and the order's change comes off it once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/database/record.h"
#include "core/json/json.h"

namespace kv::db {

// clang-format off
#define KV_DB_ORDERS_COLUMNS(X)                                                                 \
    X(id,             "id",              Integer,  NotNull, none(),        primaryKeyAutoincrement()) \
    X(uuid,           "uuid",            Text,     NotNull, none(),        unique())                \
    X(reference,      "reference",       Text,     Null,    none(),        none())                  \
    X(customerId,     "customer_id",     Integer,  Null,    none(),        references("customers", "id")) \
    X(total,          "total",           Real,     NotNull, none(),        none())                  \
    X(taxTotal,       "tax_total",       Real,     NotNull, none(),        none())                  \
    X(subtotal,       "subtotal",        Real,     NotNull, none(),        none())                  \
    X(paymentMethod,  "payment_method",  Text,     NotNull, text("cash"),  none())                  \
    X(paymentDetails, "payment_details", JsonMap,  Null,    none(),        none())                  \
    X(balanceChange,  "balance_change",  Real,     NotNull, real(0.0),     none())                  \
    X(status,         "status",          Integer,  NotNull, integer(0),    none())                  \
    X(createdAt,      "created_at",      DateTime, NotNull, currentTime(), none())                  \
    X(refundOf,       "refund_of",       Integer,  Null,    none(),        none())                  \
    X(editOf,         "edit_of",         Integer,  Null,    none(),        none())                  \
    X(pushState,      "push_state",      Integer,  NotNull, integer(0),    none())

#define KV_DB_ORDER_ITEMS_COLUMNS(X)                                                            \
    X(id,          "id",           Integer, NotNull, none(),    primaryKeyAutoincrement())     \
    X(orderId,     "order_id",     Integer, NotNull, none(),    references("orders", "id"))   \
    X(productId,   "product_id",   Integer, NotNull, none(),    none())                        \
    X(variantId,   "variant_id",   Integer, Null,    none(),    none())                        \
    X(productName, "product_name", Text,    NotNull, none(),    none())                        \
    X(quantity,    "quantity",     Real,    NotNull, none(),    none())                        \
    X(price,       "price",        Real,    NotNull, none(),    none())                        \
    X(tax,         "tax",          Real,    NotNull, none(),    none())                        \
    X(discount,    "discount",     Real,    NotNull, real(0.0), none())
// clang-format on

// The order a completed refund gives money back for: its payment details' "original_order_id" when
// their "mode" is "refund" and that id is a whole number; null for every other order. Kept in its own
// indexed column ("refund_of") so that asking whether an order was refunded reads one index entry.
// The store sets it as it writes an order, the upgrade of an older file from the stored details.
std::optional<std::int64_t> refundedOrderId(const std::optional<Json>& paymentDetails);
// The order a completed edit replaces, by the same rule with "mode" "edit"; kept in "edit_of", so that
// asking whether an order was edited reads one index entry too.
std::optional<std::int64_t> editedOrderId(const std::optional<Json>& paymentDetails);

// SQL over an "orders" row named `alias`: what the order added to the takings in `column` ("total",
// "tax_total" or "subtotal"). A sale or a refund adds its own amount (a refund's is negative); an edit,
// which stores the whole new sale, adds its difference from what stood of the order it replaced when
// it was made: that order's amount less what its completed refunds made before the edit gave back.
std::string takingsSql(std::string_view column, std::string_view alias);

struct Orders;
struct OrderItems;

struct Order : RowRecord<Order, Orders> {
    KV_DB_ORDERS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const Order&) const = default;
};

struct OrdersCompanion : ChangeRecord<OrdersCompanion, Orders> {
    KV_DB_ORDERS_COLUMNS(KV_DB_CHANGE_FIELD)
    static OrdersCompanion insert(std::string uuid, double total, double taxTotal, double subtotal);
    bool operator==(const OrdersCompanion&) const = default;
};

struct Orders {
    KV_DB_DESCRIPTION("orders", Order, OrdersCompanion, KV_DB_ORDERS_COLUMNS)
};

struct OrderItem : RowRecord<OrderItem, OrderItems> {
    KV_DB_ORDER_ITEMS_COLUMNS(KV_DB_ROW_FIELD)
    bool operator==(const OrderItem&) const = default;
};

struct OrderItemsCompanion : ChangeRecord<OrderItemsCompanion, OrderItems> {
    KV_DB_ORDER_ITEMS_COLUMNS(KV_DB_CHANGE_FIELD)
    static OrderItemsCompanion insert(std::int64_t orderId, std::int64_t productId, std::string productName,
                                      double quantity, double price, double tax);
    bool operator==(const OrderItemsCompanion&) const = default;
};

struct OrderItems {
    KV_DB_DESCRIPTION("order_items", OrderItem, OrderItemsCompanion, KV_DB_ORDER_ITEMS_COLUMNS)
};

}  // namespace kv::db
