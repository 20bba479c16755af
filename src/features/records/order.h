#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/money/money.h"
#include "core/util/record_fields.h"

namespace kv {

// One line of an order. The product name is the one it had at the time of the sale.
struct OrderItem {
    std::optional<std::int64_t> id;  // local row id; absent (or 0) on a line not yet stored
    std::int64_t productId = 0;      // server ids
    std::optional<std::int64_t> variantId;
    QString productName;
    double quantity = 0;  // negative on refund lines
    double price = 0;     // unit price, tax included
    double tax = 0;       // tax recorded for one unit
    double discount = 0;
    // On a line of a refund: what it paid back, when that is not its unit price times its quantity
    // to the cent (a part of a line given back in parts pays back its share of what the line was
    // paid). Known to this terminal only, from the sale it refunds: never stored nor sent, and left
    // out of the record's equality and text.
    std::optional<Money> paidBack;

    // What the line comes to: what it paid back when that is known, else its unit price times its
    // quantity, rounded once to the cent. Nothing when no amount can be made of them.
    std::optional<Money> amount() const;

    KV_RECORD(OrderItem, id, productId, variantId, productName, quantity, price, tax, discount)
};

// A sale, a held ticket or a refund, with its lines in the order they were written. The local
// database's order rows are a different type (kv::db); the order store converts between the two.
struct Order {
    // Status codes.
    static constexpr int kPending = 0;  // completed, not yet sent to the server
    static constexpr int kSynced = 1;   // sent and acknowledged, `reference` set
    static constexpr int kHeld = 10;    // a parked ticket waiting to be resumed

    std::optional<std::int64_t> id;  // local row id; absent before the order is stored
    QString uuid;
    std::optional<QString> reference;  // the server's, once the push was acknowledged
    double total = 0;                  // tax included
    double taxTotal = 0;
    double subtotal = 0;  // total without tax
    int status = kPending;
    QDateTime createdAt;  // local time
    std::vector<OrderItem> items;
    std::optional<std::int64_t> customerId;
    QString paymentMethod = QStringLiteral("cash");  // "cash", "card", "cheque", "virement", "credit"
    // What the checkout recorded about the payment (paid, due, tendered, the cashier...): a JSON
    // object kept in the key order it was written, as it is stored and pushed.
    std::optional<Json> paymentDetails;

    // The values copyWith may replace; those left out keep the order's own.
    struct Changes {
        std::optional<int> status;
        std::optional<QString> paymentMethod;
        std::optional<Json> paymentDetails;
    };
    Order copyWith(const Changes& changes) const;

    KV_RECORD(Order, id, uuid, reference, total, taxTotal, subtotal, status, createdAt, items, customerId,
              paymentMethod, paymentDetails)
};

// What a row of the order history shows of an order, read without its lines: the lines are read when
// the order is opened. Completed sales and refunds as stored; a refund names the order it gives money
// back for. An order is refunded once completed refunds gave back every line of it, partly refunded
// while some of it is left to give back, and edited once a completed edit replaced it.
struct OrderSummary {
    std::int64_t id = 0;  // local row id, the number a receipt prints until the server gives a reference
    QString uuid;
    std::optional<QString> reference;
    QDateTime createdAt;
    Money total;  // tax included
    int status = Order::kPending;
    QString paymentMethod;
    std::optional<std::int64_t> customerId;
    std::optional<QString> customerName;   // absent for a walk-in sale or a customer no longer stored
    std::optional<QString> cashier;        // as the checkout recorded it in the payment details
    std::optional<std::int64_t> refundOf;  // on a refund: the order it refunds
    bool refunded = false;                 // completed refunds gave back all of it
    int lineCount = 0;
    bool partlyRefunded = false;  // completed refunds gave back some of it, not all
    bool edited = false;          // a completed edit replaced it
    // On an edit, which stores the whole new sale: what it added to the takings, its difference from
    // what stood of the order it replaced (negative when it paid money back).
    std::optional<Money> editDifference;

    KV_RECORD(OrderSummary, id, uuid, reference, createdAt, total, status, paymentMethod, customerId,
              customerName, cashier, refundOf, refunded, lineCount, partlyRefunded, edited, editDifference)
};

}  // namespace kv
