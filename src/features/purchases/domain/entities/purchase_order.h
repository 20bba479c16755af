#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/offline/queued_marks.h"
#include "features/purchases/domain/entities/purchasing_record.h"

namespace kv {

// One line of a purchase order. Ids are the server's, as text.
struct PurchaseOrderItem {
    QString id;  // a temporary id on a line the editor added; never sent
    QString productId;
    QString productName;
    std::optional<QString> variantId;
    QString sku;  // may be empty
    double orderedQuantity = 0;
    double receivedQuantity = 0;  // set by the server
    double unitCost = 0;          // one unit, before tax
    double taxRate = 0;           // percent
    double taxAmount = 0;
    double total = 0;  // tax included
    std::optional<QString> notes;
    std::optional<QString> parentProductId;       // carried and sent back unchanged
    std::optional<double> conversionFactor;       // single units in one unit of `unitType`
    QString unitType = QStringLiteral("single");  // "single", "box", "pack", "carton" or "dozen"

    // The line's new figures. The caller works out the tax and total for the values it changes, so
    // those two are always given; the other three keep the line's own when left out.
    struct Changes {
        std::optional<double> orderedQuantity;
        std::optional<double> unitCost;
        std::optional<double> taxRate;
        double taxAmount = 0;
        double total = 0;
    };
    // A new line with `changes` applied; every other field, the ids included, is copied.
    PurchaseOrderItem copyWith(const Changes& changes) const;

    KV_PURCHASING_RECORD(PurchaseOrderItem, id, productId, productName, variantId, sku, orderedQuantity,
                         receivedQuantity, unitCost, taxRate, taxAmount, total, notes, parentProductId,
                         conversionFactor, unitType)
};

// A payment made to the supplier against an order.
struct PurchasePayment {
    QString id;
    QString purchaseOrderId;
    QDateTime paymentDate;
    double amount = 0;
    QString paymentMethod = QStringLiteral("cash");  // "cash", "bank_transfer", "cheque" or "credit"
    std::optional<QString> reference;
    std::optional<QString> notes;
    std::optional<QString> createdBy;
    QDateTime createdAt;

    KV_PURCHASING_RECORD(PurchasePayment, id, purchaseOrderId, paymentDate, amount, paymentMethod, reference,
                         notes, createdBy, createdAt)
};

// A supplier purchase order. The amounts of an order read from the server are the server's own.
// Dates keep whether they were given in UTC or in local time; equality looks at that too.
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

    QString id;           // empty until the server created the order
    QString orderNumber;  // empty until the server created the order
    QString supplierId;
    std::optional<QString> supplierName;
    QDateTime orderDate;
    std::optional<QDateTime> expectedDeliveryDate;
    std::optional<QDateTime> receivedDate;
    QString status = QString::fromLatin1(kDraft);
    QString paymentStatus = QString::fromLatin1(kUnpaid);
    double subtotal = 0;  // lines before tax
    double taxAmount = 0;
    double discountAmount = 0;
    double shippingCost = 0;
    double total = 0;  // tax included
    double paidAmount = 0;
    double dueAmount = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<PurchaseOrderItem> items;
    std::vector<PurchasePayment> payments;
    std::optional<QString> approvedBy;
    std::optional<QDateTime> approvedAt;
    std::optional<QString> createdBy;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;  // set on every order from the server; absent on one being drafted
    // Writes of this terminal about the order still in the offline queue (an order made offline has
    // a temporary id until the server has it; a payment waiting is counted in the figures and listed
    // among the payments with an empty id); none when nothing waits.
    std::optional<QueuedMark> queued;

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

    KV_PURCHASING_RECORD(PurchaseOrder, id, orderNumber, supplierId, supplierName, orderDate,
                         expectedDeliveryDate, receivedDate, status, paymentStatus, subtotal, taxAmount,
                         discountAmount, shippingCost, total, paidAmount, dueAmount, notes, terms, items,
                         payments, approvedBy, approvedAt, createdBy, createdAt, updatedAt, queued)
};

}  // namespace kv
