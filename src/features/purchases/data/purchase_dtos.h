#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "core/records/record.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/purchases/domain/entities/supplier.h"

// The JSON forms of purchase orders, their lines and payments and of suppliers as purchasing
// speaks: lower camel case keys and text ids. The same form is kept in the list file
// "purchase_orders_list". Each is its record's own table (purchase_order.h, supplier.h): a line's
// wire form has the order's id besides, and a time stamp the server left out stays absent.
//
// Reading (fromJson) is strict, by the rules of core/json's Fields: a required key must be present
// and not null; a key with a default takes it when absent or null; texts are JSON strings only (an
// id sent as a number fails the whole read); amounts any JSON number within the range of cents,
// rounded to the cent, and a unit cost kept as the decimal it was written as; "paymentTermDays" its
// whole part; date-times ISO-8601 (a date alone is local midnight, a time without zone local, one
// with "Z" or an offset UTC). One line or payment that fails fails the whole record.
//
// Writing (toJson) writes every key in the order of the table, an absent value as null; numbers as
// JSON reals (3 is written 3.0) except "paymentTermDays"; date-times as "2025-03-01T08:00:00.000",
// with "Z" for UTC. toEntity is a records::convert: a time stamp left out becomes `now`.
namespace kv {

struct PurchaseOrderItemDto {
    using OrderId = records::Text;
    KV_DESCRIBED_RECORD_WITH(PurchaseOrderItemDto, KV_PURCHASING_RULES, KV_PURCHASE_ORDER_LINE_FIELDS)
    static constexpr records::Reading reading = PurchaseOrderItem::reading;
};

struct PurchasePaymentDto {
    using CreatedAt = purchasing::DateTime;
    KV_DESCRIBED_RECORD_WITH(PurchasePaymentDto, KV_PURCHASING_RULES, KV_PURCHASE_PAYMENT_FIELDS)
    static constexpr records::Reading reading = PurchasePayment::reading;
};

struct PurchaseOrderDto {
    using Line = PurchaseOrderItemDto;
    using Payment = PurchasePaymentDto;
    using CreatedAt = purchasing::DateTime;
    using Stamp = purchasing::DateTime;
    KV_DESCRIBED_RECORD_WITH(PurchaseOrderDto, KV_PURCHASING_RULES, KV_PURCHASE_ORDER_FIELDS)
    static constexpr records::Reading reading = PurchaseOrder::reading;

    PurchaseOrder toEntity(const QDateTime& now = QDateTime::currentDateTime(),
                           ErrorKind kind = ErrorKind::UnexpectedReply) const {
        return records::convert<PurchaseOrder>(*this, {.kind = kind, .now = now});
    }
    // The order's wire form, as the list file keeps it: each line carries the order's id.
    static PurchaseOrderDto of(const PurchaseOrder& order);
};

// A supplier as sent: its time stamps absent when the server left them out.
struct SupplierDto {
    KV_DESCRIBED_RECORD_WITH(SupplierDto, KV_PURCHASING_RULES, KV_SUPPLIER_FIELDS)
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
    ExactAmount unitCost;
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
    Money shippingCost;
    std::optional<QString> notes;
    std::optional<QString> terms;
    std::vector<CreatePurchaseOrderItemDto> items;

    Json toJson() const;
    KV_PURCHASING_RECORD(CreatePurchaseOrderDto, supplierId, orderDate, expectedDeliveryDate, status,
                         shippingCost, notes, terms, items)
};

struct AddPurchasePaymentDto {
    Money amount;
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

// --- Mappers to the request bodies. ---

struct PurchaseOrderItemMapper {
    // A line whose id is temporary (or empty) is sent without it.
    static CreatePurchaseOrderItemDto toCreateDto(const PurchaseOrderItem& item);
};

struct PurchaseOrderMapper {
    static CreatePurchaseOrderDto toCreateDto(const PurchaseOrder& order);
};

struct SupplierMapper {
    static Supplier fromDto(const SupplierDto& dto, const QDateTime& now = QDateTime::currentDateTime());
};

// The prefix of the ids the editor gives the lines it adds ("new-1"); such ids are never sent.
inline constexpr const char* kNewLineIdPrefix = "new-";
bool isNewLineId(const QString& id);

}  // namespace kv
