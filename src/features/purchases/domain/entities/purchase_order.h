#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "core/offline/queued_marks.h"
#include "core/records/record.h"
#include "features/purchases/domain/entities/purchasing_record.h"

namespace kv {

// clang-format off
#define KV_PURCHASE_ORDER_LINE_FIELDS(X)                                                         \
    X(id,               records::Text,              "id",               required,            {}) \
    X(purchaseOrderId,  OrderId,                    "purchaseOrderId",  required,            {}) \
    X(productId,        records::Text,              "productId",        required,            {}) \
    X(variantId,        purchasing::TextOrNone,     "variantId",        optional,            {}) \
    X(productName,      records::SharedText,        "productName",      required,            {}) \
    X(sku,              records::Text,              "sku",              required,            {}) \
    X(orderedQuantity,  records::Number,            "orderedQuantity",  required,            {}) \
    X(receivedQuantity, records::Number,            "receivedQuantity", orEmpty,             {}) \
    X(unitCost,         records::Price,             "unitCost",         required,            {}) \
    X(taxRate,          records::Number,            "taxRate",          orEmpty,             {}) \
    X(taxAmount,        records::Amount,            "taxAmount",        orEmpty,             {}) \
    X(total,            records::Amount,            "total",            orEmpty,             {}) \
    X(unitType,         records::Word,              "unitType",         orDefault("single"), {}) \
    X(conversionFactor, records::Number,            "conversionFactor", optional,            {}) \
    X(parentProductId,  purchasing::TextOrNone,     "parentProductId",  optional,            {}) \
    X(notes,            purchasing::LongTextOrNone, "notes",            optional,            {})

#define KV_PURCHASE_PAYMENT_FIELDS(X)                                                  \
    X(id,              records::Text,        "id",              required,          {}) \
    X(purchaseOrderId, records::Text,        "purchaseOrderId", required,          {}) \
    X(paymentDate,     purchasing::DateTime, "paymentDate",     required,          {}) \
    X(amount,          records::Amount,      "amount",          required,          {}) \
    X(paymentMethod,   records::Word,        "paymentMethod",   orDefault("cash"), {}) \
    X(reference,       records::Text,        "reference",       optional,          {}) \
    X(notes,           records::LongText,    "notes",           optional,          {}) \
    X(createdAt,       CreatedAt,            "createdAt",       optional,          {}) \
    X(createdBy,       records::Text,        "createdBy",       optional,          {})

#define KV_PURCHASE_ORDER_FIELDS(X)                                                                        \
    X(id,                   records::Text,                "id",                   required,            {}) \
    X(orderNumber,          records::Text,                "orderNumber",          required,            {}) \
    X(supplierId,           records::Text,                "supplierId",           required,            {}) \
    X(supplierName,         purchasing::SharedTextOrNone, "supplierName",         optional,            {}) \
    X(orderDate,            purchasing::DateTime,         "orderDate",            required,            {}) \
    X(expectedDeliveryDate, purchasing::DateTime,         "expectedDeliveryDate", optional,            {}) \
    X(receivedDate,         purchasing::DateTime,         "receivedDate",         optional,            {}) \
    X(status,               records::Word,                "status",               orDefault("draft"),  {}) \
    X(paymentStatus,        records::Word,                "paymentStatus",        orDefault("unpaid"), {}) \
    X(subtotal,             records::Amount,              "subtotal",             orEmpty,             {}) \
    X(taxAmount,            records::Amount,              "taxAmount",            orEmpty,             {}) \
    X(discountAmount,       records::Amount,              "discountAmount",       orEmpty,             {}) \
    X(shippingCost,         records::Amount,              "shippingCost",         orEmpty,             {}) \
    X(total,                records::Amount,              "total",                orEmpty,             {}) \
    X(paidAmount,           records::Amount,              "paidAmount",           orEmpty,             {}) \
    X(dueAmount,            records::Amount,              "dueAmount",            orEmpty,             {}) \
    X(notes,                purchasing::LongTextOrNone,   "notes",                optional,            {}) \
    X(terms,                purchasing::LongTextOrNone,   "terms",                optional,            {}) \
    X(items,                records::ListOf<Line>,        "items",                orEmpty,             {}) \
    X(payments,             records::ListOf<Payment>,     "payments",             orEmpty,             {}) \
    X(approvedAt,           purchasing::DateTime,         "approvedAt",           optional,            {}) \
    X(approvedBy,           purchasing::TextOrNone,       "approvedBy",           optional,            {}) \
    X(createdAt,            CreatedAt,                    "createdAt",            optional,            {}) \
    X(updatedAt,            Stamp,                        "updatedAt",            optional,            {}) \
    X(createdBy,            purchasing::TextOrNone,       "createdBy",            optional,            {}) \
    X(queued,               records::Kept<QueuedMark>,    "",                     keptHere,            {})
// clang-format on

// One line of a purchase order. Ids are the server's, as text; a line the editor added has a
// temporary id ("new-1"), never sent. The wire form (PurchaseOrderItemDto) has the same fields and
// the order's id besides, which the line does not hold: its order has it. The unit cost (one unit,
// before tax) is kept as the decimal it was written as; the tax rate is a percentage; the tax and
// the total (tax included) are the server's, or the editor's (purchase_order_sums.h). The received
// quantity is set by the server; the parent product is carried and sent back unchanged; the
// conversion factor is the single units in one unit of `unitType` ("single", "box", "pack", "carton"
// or "dozen").
struct PurchaseOrderItem {
    using OrderId = records::WireOnly<records::Text>;
    KV_DESCRIBED_RECORD_WITH(PurchaseOrderItem, KV_PURCHASING_RULES, KV_PURCHASE_ORDER_LINE_FIELDS)
    static constexpr records::Reading reading{"Unreadable purchase order line"};

    // The line's new figures. The caller works out the tax and total for the values it changes, so
    // those two are always given; the other three keep the line's own when left out.
    struct Changes {
        std::optional<double> orderedQuantity;
        std::optional<ExactAmount> unitCost;
        std::optional<double> taxRate;
        Money taxAmount;
        Money total;
    };
    // A new line with `changes` applied; every other field, the ids included, is copied.
    PurchaseOrderItem copyWith(const Changes& changes) const;
};

// A payment made to the supplier against an order ("cash", "bank_transfer", "cheque" or "credit").
// Its creation time is the server's, or the time it was read when the server left it out.
struct PurchasePayment {
    using CreatedAt = records::AlwaysHeld<purchasing::Stamp>;
    KV_DESCRIBED_RECORD_WITH(PurchasePayment, KV_PURCHASING_RULES, KV_PURCHASE_PAYMENT_FIELDS)
    static constexpr records::Reading reading{"Unreadable purchase payment"};
};

// A supplier purchase order. Dates keep whether they were given in UTC or in local time; equality
// looks at that too.
struct PurchaseOrder {
    // Order status words, compared exactly.
    static constexpr const char* kDraft = "draft";
    static constexpr const char* kPending = "pending";
    static constexpr const char* kOrdered = "ordered";
    static constexpr const char* kApproved = "approved";
    static constexpr const char* kPartial = "partial";
    static constexpr const char* kReceived = "received";
    static constexpr const char* kCancelled = "cancelled";
    // Payment status words.
    static constexpr const char* kUnpaid = "unpaid";
    static constexpr const char* kPaymentPartial = "partial";
    static constexpr const char* kPaid = "paid";
    static constexpr const char* kOverdue = "overdue";

    // Ids and number are empty until the server created the order. The amounts of an order read
    // from the server are the server's own: the subtotal is the lines before tax, the total tax
    // included. Its creation time and last change are the server's (the time it was read when the
    // server left them out); an order being drafted has neither. Writes of this terminal about the
    // order still in the offline queue are its `queued` mark (an order made offline has a temporary
    // id until the server has it; a payment waiting is counted in the figures and listed among the
    // payments with an empty id); none when nothing waits.
    using Line = PurchaseOrderItem;
    using Payment = PurchasePayment;
    using CreatedAt = records::AlwaysHeld<purchasing::Stamp>;
    using Stamp = purchasing::Stamp;
    KV_DESCRIBED_RECORD_WITH(PurchaseOrder, KV_PURCHASING_RULES, KV_PURCHASE_ORDER_FIELDS)
    static constexpr records::Reading reading{"Unreadable purchase order", "id"};

    bool isDraft() const;
    bool isCancelled() const;
    bool isReceived() const;
    bool canCancel() const;      // neither received nor cancelled
    bool canEdit() const;        // draft or pending: nothing has been ordered or received yet
    bool canApprove() const;     // pending only
    bool canReceive() const;     // approved or partially received
    bool canAddPayment() const;  // not cancelled (a draft too), and something is still due
    bool isPartiallyPaid() const;
    bool isFullyPaid() const;
};

}  // namespace kv
