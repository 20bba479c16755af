#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/purchases/domain/entities/supplier.h"

// The JSON forms of purchase orders, their lines and payments and of suppliers as purchasing
// speaks: lower camel case keys and text ids. The same form is kept in the list file
// "purchase_orders_list".
//
// Reading (fromJson) is strict, by the rules of core/json's Fields: a required key must be present
// and not null; a key with a default takes it when absent or null; texts are JSON strings only (an
// id sent as a number fails the whole read); amounts any JSON number; "paymentTermDays" its whole
// part; date-times ISO-8601 (a date alone is local midnight, a time without zone local, one with "Z"
// or an offset UTC). One line or payment that fails fails the whole record.
//
// Writing (toJson) writes every key in the order of the fields, an absent value as null; numbers as
// JSON reals (3 is written 3.0) except "paymentTermDays"; date-times as "2025-03-01T08:00:00.000",
// with "Z" for UTC.
namespace kv {

// The wire text of a date-time: "yyyy-MM-ddTHH:mm:ss.zzz", "Z" added for UTC (another zone is
// written in UTC).
QString purchasingDateText(const QDateTime& at);

struct PurchaseOrderItemDto {
    QString id;
    QString purchaseOrderId;
    QString productId;
    std::optional<QString> variantId;
    QString productName;
    QString sku;
    double orderedQuantity = 0;
    double receivedQuantity = 0;
    double unitCost = 0;
    double taxRate = 0;
    double taxAmount = 0;
    double total = 0;
    QString unitType = QStringLiteral("single");
    std::optional<double> conversionFactor;
    std::optional<QString> parentProductId;
    std::optional<QString> notes;

    static PurchaseOrderItemDto fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;

    KV_PURCHASING_RECORD(PurchaseOrderItemDto, id, purchaseOrderId, productId, variantId, productName, sku,
                         orderedQuantity, receivedQuantity, unitCost, taxRate, taxAmount, total, unitType,
                         conversionFactor, parentProductId, notes)
};

struct PurchasePaymentDto {
    QString id;
    QString purchaseOrderId;
    QDateTime paymentDate;
    double amount = 0;
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> reference;
    std::optional<QString> notes;
    std::optional<QDateTime> createdAt;
    std::optional<QString> createdBy;

    static PurchasePaymentDto fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;

    KV_PURCHASING_RECORD(PurchasePaymentDto, id, purchaseOrderId, paymentDate, amount, paymentMethod,
                         reference, notes, createdAt, createdBy)
};

struct PurchaseOrderDto {
    QString id;
    QString orderNumber;
    QString supplierId;
    std::optional<QString> supplierName;
    QDateTime orderDate;
    std::optional<QDateTime> expectedDeliveryDate;
    std::optional<QDateTime> receivedDate;
    QString status = QStringLiteral("draft");
    QString paymentStatus = QStringLiteral("unpaid");
    double subtotal = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double shippingCost = 0;
    double total = 0;
    double paidAmount = 0;
    double dueAmount = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<PurchaseOrderItemDto> items;
    std::vector<PurchasePaymentDto> payments;
    std::optional<QDateTime> approvedAt;
    std::optional<QString> approvedBy;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> createdBy;

    static PurchaseOrderDto fromJson(const Json& object, ErrorKind kind = ErrorKind::UnexpectedReply);
    Json toJson() const;

    KV_PURCHASING_RECORD(PurchaseOrderDto, id, orderNumber, supplierId, supplierName, orderDate,
                         expectedDeliveryDate, receivedDate, status, paymentStatus, subtotal, taxAmount,
                         discountAmount, shippingCost, total, paidAmount, dueAmount, notes, terms, items,
                         payments, approvedAt, approvedBy, createdAt, updatedAt, createdBy)
};

// A supplier as sent: its time stamps absent when the server left them out.
struct SupplierDto {
    KV_DESCRIBED_RECORD_WITH(SupplierDto,
                             (record::Rules{record::Equality::KeepingZones, record::Text::NameOnly}),
                             KV_SUPPLIER_FIELDS)
    static constexpr records::Reading reading{"Unreadable supplier"};
};

// --- Request bodies: written only, every key always there. ---

struct CreatePurchaseOrderItemDto {
    // The server's id of a line being edited, so that an update keeps its lines; absent (and not
    // written) for a new line, whose temporary id never reaches the server.
    std::optional<QString> id;
    QString productId;
    std::optional<QString> variantId;
    double quantity = 0;
    double unitCost = 0;
    double taxRate = 0;
    QString unitType = QStringLiteral("single");
    std::optional<double> conversionFactor;
    std::optional<QString> parentProductId;
    std::optional<QString> notes;

    Json toJson() const;
    KV_PURCHASING_RECORD(CreatePurchaseOrderItemDto, id, productId, variantId, quantity, unitCost, taxRate,
                         unitType, conversionFactor, parentProductId, notes)
};

// The body of a create and of an update.
struct CreatePurchaseOrderDto {
    QString supplierId;
    QDateTime orderDate;
    std::optional<QDateTime> expectedDeliveryDate;
    QString status;
    double shippingCost = 0;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<CreatePurchaseOrderItemDto> items;

    Json toJson() const;
    KV_PURCHASING_RECORD(CreatePurchaseOrderDto, supplierId, orderDate, expectedDeliveryDate, status,
                         shippingCost, notes, terms, items)
};

struct AddPurchasePaymentDto {
    double amount = 0;
    QDateTime paymentDate;
    QString paymentMethod = QStringLiteral("cash");
    std::optional<QString> reference;

    // {"amount", "paymentDate", "paymentMethod", "reference", "notes": null}
    Json toJson() const;
    KV_PURCHASING_RECORD(AddPurchasePaymentDto, amount, paymentDate, paymentMethod, reference)
};

struct ReceivedItemDto {
    QString itemId;  // the order line's id
    double receivedQuantity = 0;

    Json toJson() const;
    KV_PURCHASING_RECORD(ReceivedItemDto, itemId, receivedQuantity)
};

struct ReceivePurchaseItemsDto {
    std::vector<ReceivedItemDto> items;
    QDateTime receivedDate;

    // {"items", "receivedDate", "notes": null}
    Json toJson() const;
    KV_PURCHASING_RECORD(ReceivePurchaseItemsDto, items, receivedDate)
};

// --- Mappers, both ways. A date missing from the wire becomes `now` (the local time by default). ---

struct PurchaseOrderItemMapper {
    static PurchaseOrderItem fromDto(const PurchaseOrderItemDto& dto);
    // A line whose id is temporary (or empty) is sent without it.
    static CreatePurchaseOrderItemDto toCreateDto(const PurchaseOrderItem& item);
};

struct PurchasePaymentMapper {
    static PurchasePayment fromDto(const PurchasePaymentDto& dto,
                                   const QDateTime& now = QDateTime::currentDateTime());
};

struct PurchaseOrderMapper {
    static PurchaseOrder fromDto(const PurchaseOrderDto& dto,
                                 const QDateTime& now = QDateTime::currentDateTime());
    static CreatePurchaseOrderDto toCreateDto(const PurchaseOrder& order);
    // The order's wire form, as the list file keeps it.
    static PurchaseOrderDto toDto(const PurchaseOrder& order);
};

struct SupplierMapper {
    static Supplier fromDto(const SupplierDto& dto, const QDateTime& now = QDateTime::currentDateTime());
};

// The prefix of the ids the editor gives the lines it adds ("new-1"); such ids are never sent.
inline constexpr const char* kNewLineIdPrefix = "new-";
bool isNewLineId(const QString& id);

}  // namespace kv
