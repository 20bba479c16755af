#include "features/purchases/data/purchase_dtos.h"

#include <QTimeZone>

#include "core/json/json_fields.h"

namespace kv {
namespace {

using json::Fields;

// A date-time as purchasing reads it: with a zone or an offset, the instant in UTC; without,
// local time.
QDateTime normalised(QDateTime at) {
    if (at.timeSpec() == Qt::OffsetFromUTC || at.timeSpec() == Qt::TimeZone) return at.toUTC();
    return at;
}

QDateTime dateTime(const Fields& f, std::string_view key) {
    return normalised(f.dateTime(key));
}

std::optional<QDateTime> optionalDateTime(const Fields& f, std::string_view key) {
    auto at = f.optionalDateTime(key);
    if (at) at = normalised(*at);
    return at;
}

QString textOr(const Fields& f, std::string_view key, const char* fallback) {
    return f.optionalText(key).value_or(QString::fromLatin1(fallback));
}

std::optional<QString> longText(const Fields& f, std::string_view key) {
    return f.optionalText(key, json::kLongTextLimit);
}

Json textJson(const QString& text) {
    return text.toStdString();
}

Json dateJson(const QDateTime& at) {
    return purchasingDateText(at).toStdString();
}

Json dateOrNull(const std::optional<QDateTime>& at) {
    return at ? dateJson(*at) : Json(nullptr);
}

template <class Dto>
std::vector<Dto> listOf(const Fields& f, std::string_view key, ErrorKind kind) {
    std::vector<Dto> out;
    for (const Json& element : f.list(key)) out.push_back(Dto::fromJson(element, kind));
    return out;
}

template <class Dto>
Json arrayOf(const std::vector<Dto>& list) {
    Json out = Json::array();
    for (const Dto& dto : list) out.push_back(dto.toJson());
    return out;
}

}  // namespace

QString purchasingDateText(const QDateTime& at) {
    if (at.timeSpec() == Qt::LocalTime) return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return at.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

bool isNewLineId(const QString& id) {
    return id.isEmpty() || id.startsWith(QLatin1String(kNewLineIdPrefix));
}

// --- Lines ---------------------------------------------------------------------------------------

PurchaseOrderItemDto PurchaseOrderItemDto::fromJson(const Json& object, ErrorKind kind) {
    const Fields f(object, QStringLiteral("Unreadable purchase order line"), kind);
    PurchaseOrderItemDto d;
    d.id = f.text("id");
    d.purchaseOrderId = f.text("purchaseOrderId");
    d.productId = f.text("productId");
    d.variantId = f.optionalText("variantId");
    d.productName = f.text("productName");
    d.sku = f.text("sku");
    d.orderedQuantity = f.number("orderedQuantity");
    d.receivedQuantity = f.number("receivedQuantity", 0.0);
    d.unitCost = f.number("unitCost");
    d.taxRate = f.number("taxRate", 0.0);
    d.taxAmount = f.number("taxAmount", 0.0);
    d.total = f.number("total", 0.0);
    d.unitType = textOr(f, "unitType", "single");
    d.conversionFactor = f.optionalNumber("conversionFactor");
    d.parentProductId = f.optionalText("parentProductId");
    d.notes = longText(f, "notes");
    return d;
}

Json PurchaseOrderItemDto::toJson() const {
    return Json{
        {"id", textJson(id)},
        {"purchaseOrderId", textJson(purchaseOrderId)},
        {"productId", textJson(productId)},
        {"variantId", json::textOrNull(variantId)},
        {"productName", textJson(productName)},
        {"sku", textJson(sku)},
        {"orderedQuantity", orderedQuantity},
        {"receivedQuantity", receivedQuantity},
        {"unitCost", unitCost},
        {"taxRate", taxRate},
        {"taxAmount", taxAmount},
        {"total", total},
        {"unitType", textJson(unitType)},
        {"conversionFactor", json::valueOrNull(conversionFactor)},
        {"parentProductId", json::textOrNull(parentProductId)},
        {"notes", json::textOrNull(notes)},
    };
}

// --- Payments ------------------------------------------------------------------------------------

PurchasePaymentDto PurchasePaymentDto::fromJson(const Json& object, ErrorKind kind) {
    const Fields f(object, QStringLiteral("Unreadable purchase payment"), kind);
    PurchasePaymentDto d;
    d.id = f.text("id");
    d.purchaseOrderId = f.text("purchaseOrderId");
    d.paymentDate = dateTime(f, "paymentDate");
    d.amount = f.number("amount");
    d.paymentMethod = textOr(f, "paymentMethod", "cash");
    d.reference = f.optionalText("reference");
    d.notes = longText(f, "notes");
    d.createdAt = optionalDateTime(f, "createdAt");
    d.createdBy = f.optionalText("createdBy");
    return d;
}

Json PurchasePaymentDto::toJson() const {
    return Json{
        {"id", textJson(id)},
        {"purchaseOrderId", textJson(purchaseOrderId)},
        {"paymentDate", dateJson(paymentDate)},
        {"amount", amount},
        {"paymentMethod", textJson(paymentMethod)},
        {"reference", json::textOrNull(reference)},
        {"notes", json::textOrNull(notes)},
        {"createdAt", dateOrNull(createdAt)},
        {"createdBy", json::textOrNull(createdBy)},
    };
}

// --- Orders --------------------------------------------------------------------------------------

PurchaseOrderDto PurchaseOrderDto::fromJson(const Json& object, ErrorKind kind) {
    Fields f(object, QStringLiteral("Unreadable purchase order"), kind);
    PurchaseOrderDto d;
    d.id = f.text("id");
    f.identify(QStringLiteral("Unreadable purchase order %1").arg(d.id));
    d.orderNumber = f.text("orderNumber");
    d.supplierId = f.text("supplierId");
    d.supplierName = f.optionalText("supplierName");
    d.orderDate = dateTime(f, "orderDate");
    d.expectedDeliveryDate = optionalDateTime(f, "expectedDeliveryDate");
    d.receivedDate = optionalDateTime(f, "receivedDate");
    d.status = textOr(f, "status", PurchaseOrder::kDraft);
    d.paymentStatus = textOr(f, "paymentStatus", PurchaseOrder::kUnpaid);
    d.subtotal = f.number("subtotal", 0.0);
    d.taxAmount = f.number("taxAmount", 0.0);
    d.discountAmount = f.number("discountAmount", 0.0);
    d.shippingCost = f.number("shippingCost", 0.0);
    d.total = f.number("total", 0.0);
    d.paidAmount = f.number("paidAmount", 0.0);
    d.dueAmount = f.number("dueAmount", 0.0);
    d.notes = longText(f, "notes");
    d.terms = longText(f, "terms");
    d.items = listOf<PurchaseOrderItemDto>(f, "items", kind);
    d.payments = listOf<PurchasePaymentDto>(f, "payments", kind);
    d.approvedAt = optionalDateTime(f, "approvedAt");
    d.approvedBy = f.optionalText("approvedBy");
    d.createdAt = optionalDateTime(f, "createdAt");
    d.updatedAt = optionalDateTime(f, "updatedAt");
    d.createdBy = f.optionalText("createdBy");
    return d;
}

Json PurchaseOrderDto::toJson() const {
    return Json{
        {"id", textJson(id)},
        {"orderNumber", textJson(orderNumber)},
        {"supplierId", textJson(supplierId)},
        {"supplierName", json::textOrNull(supplierName)},
        {"orderDate", dateJson(orderDate)},
        {"expectedDeliveryDate", dateOrNull(expectedDeliveryDate)},
        {"receivedDate", dateOrNull(receivedDate)},
        {"status", textJson(status)},
        {"paymentStatus", textJson(paymentStatus)},
        {"subtotal", subtotal},
        {"taxAmount", taxAmount},
        {"discountAmount", discountAmount},
        {"shippingCost", shippingCost},
        {"total", total},
        {"paidAmount", paidAmount},
        {"dueAmount", dueAmount},
        {"notes", json::textOrNull(notes)},
        {"terms", json::textOrNull(terms)},
        {"items", arrayOf(items)},
        {"payments", arrayOf(payments)},
        {"approvedAt", dateOrNull(approvedAt)},
        {"approvedBy", json::textOrNull(approvedBy)},
        {"createdAt", dateOrNull(createdAt)},
        {"updatedAt", dateOrNull(updatedAt)},
        {"createdBy", json::textOrNull(createdBy)},
    };
}

// --- Suppliers -----------------------------------------------------------------------------------

std::optional<QDateTime> purchasing::DateTime::readOptional(const Fields& f, std::string_view key) {
    return optionalDateTime(f, key);
}

Json purchasing::DateTime::toJson(const QDateTime& at) {
    return dateJson(at);
}

// --- Requests ------------------------------------------------------------------------------------

Json CreatePurchaseOrderItemDto::toJson() const {
    Json out = Json::object();
    if (id) out["id"] = textJson(*id);
    out["productId"] = textJson(productId);
    out["variantId"] = json::textOrNull(variantId);
    out["quantity"] = quantity;
    out["unitCost"] = unitCost;
    out["taxRate"] = taxRate;
    out["unitType"] = textJson(unitType);
    out["conversionFactor"] = json::valueOrNull(conversionFactor);
    out["parentProductId"] = json::textOrNull(parentProductId);
    out["notes"] = json::textOrNull(notes);
    return out;
}

Json CreatePurchaseOrderDto::toJson() const {
    return Json{
        {"supplierId", textJson(supplierId)},
        {"orderDate", dateJson(orderDate)},
        {"expectedDeliveryDate", dateOrNull(expectedDeliveryDate)},
        {"status", textJson(status)},
        {"shippingCost", shippingCost},
        {"notes", json::textOrNull(notes)},
        {"terms", json::textOrNull(terms)},
        {"items", arrayOf(items)},
    };
}

Json AddPurchasePaymentDto::toJson() const {
    return Json{
        {"amount", amount},
        {"paymentDate", dateJson(paymentDate)},
        {"paymentMethod", textJson(paymentMethod)},
        {"reference", json::textOrNull(reference)},
        {"notes", nullptr},
    };
}

Json ReceivedItemDto::toJson() const {
    return Json{{"itemId", textJson(itemId)}, {"receivedQuantity", receivedQuantity}};
}

Json ReceivePurchaseItemsDto::toJson() const {
    return Json{{"items", arrayOf(items)}, {"receivedDate", dateJson(receivedDate)}, {"notes", nullptr}};
}

// --- Mappers -------------------------------------------------------------------------------------

PurchaseOrderItem PurchaseOrderItemMapper::fromDto(const PurchaseOrderItemDto& d) {
    PurchaseOrderItem item;
    item.id = d.id;
    item.productId = d.productId;
    item.productName = d.productName;
    item.variantId = d.variantId;
    item.sku = d.sku;
    item.orderedQuantity = d.orderedQuantity;
    item.receivedQuantity = d.receivedQuantity;
    item.unitCost = d.unitCost;
    item.taxRate = d.taxRate;
    item.taxAmount = d.taxAmount;
    item.total = d.total;
    item.notes = d.notes;
    item.parentProductId = d.parentProductId;
    item.conversionFactor = d.conversionFactor;
    item.unitType = d.unitType;
    return item;
}

CreatePurchaseOrderItemDto PurchaseOrderItemMapper::toCreateDto(const PurchaseOrderItem& item) {
    return CreatePurchaseOrderItemDto{
        .id = isNewLineId(item.id) ? std::nullopt : std::optional<QString>(item.id),
        .productId = item.productId,
        .variantId = item.variantId,
        .quantity = item.orderedQuantity,
        .unitCost = item.unitCost,
        .taxRate = item.taxRate,
        .unitType = item.unitType,
        .conversionFactor = item.conversionFactor,
        .parentProductId = item.parentProductId,
        .notes = item.notes,
    };
}

PurchasePayment PurchasePaymentMapper::fromDto(const PurchasePaymentDto& d, const QDateTime& now) {
    return PurchasePayment{
        .id = d.id,
        .purchaseOrderId = d.purchaseOrderId,
        .paymentDate = d.paymentDate,
        .amount = d.amount,
        .paymentMethod = d.paymentMethod,
        .reference = d.reference,
        .notes = d.notes,
        .createdBy = d.createdBy,
        .createdAt = d.createdAt.value_or(now),
    };
}

PurchaseOrder PurchaseOrderMapper::fromDto(const PurchaseOrderDto& d, const QDateTime& now) {
    PurchaseOrder o;
    o.id = d.id;
    o.orderNumber = d.orderNumber;
    o.supplierId = d.supplierId;
    o.supplierName = d.supplierName;
    o.orderDate = d.orderDate;
    o.expectedDeliveryDate = d.expectedDeliveryDate;
    o.receivedDate = d.receivedDate;
    o.status = d.status;
    o.paymentStatus = d.paymentStatus;
    o.subtotal = d.subtotal;
    o.taxAmount = d.taxAmount;
    o.discountAmount = d.discountAmount;
    o.shippingCost = d.shippingCost;
    o.total = d.total;
    o.paidAmount = d.paidAmount;
    o.dueAmount = d.dueAmount;
    o.notes = d.notes;
    o.terms = d.terms;
    for (const auto& item : d.items) o.items.push_back(PurchaseOrderItemMapper::fromDto(item));
    for (const auto& payment : d.payments) o.payments.push_back(PurchasePaymentMapper::fromDto(payment, now));
    o.approvedBy = d.approvedBy;
    o.approvedAt = d.approvedAt;
    o.createdBy = d.createdBy;
    o.createdAt = d.createdAt.value_or(now);
    o.updatedAt = d.updatedAt.value_or(now);
    return o;
}

CreatePurchaseOrderDto PurchaseOrderMapper::toCreateDto(const PurchaseOrder& o) {
    CreatePurchaseOrderDto d{
        .supplierId = o.supplierId,
        .orderDate = o.orderDate,
        .expectedDeliveryDate = o.expectedDeliveryDate,
        .status = o.status,
        .shippingCost = o.shippingCost,
        .notes = o.notes,
        .terms = o.terms,
        .items = {},
    };
    for (const auto& item : o.items) d.items.push_back(PurchaseOrderItemMapper::toCreateDto(item));
    return d;
}

PurchaseOrderDto PurchaseOrderMapper::toDto(const PurchaseOrder& o) {
    PurchaseOrderDto d;
    d.id = o.id;
    d.orderNumber = o.orderNumber;
    d.supplierId = o.supplierId;
    d.supplierName = o.supplierName;
    d.orderDate = o.orderDate;
    d.expectedDeliveryDate = o.expectedDeliveryDate;
    d.receivedDate = o.receivedDate;
    d.status = o.status;
    d.paymentStatus = o.paymentStatus;
    d.subtotal = o.subtotal;
    d.taxAmount = o.taxAmount;
    d.discountAmount = o.discountAmount;
    d.shippingCost = o.shippingCost;
    d.total = o.total;
    d.paidAmount = o.paidAmount;
    d.dueAmount = o.dueAmount;
    d.notes = o.notes;
    d.terms = o.terms;
    for (const auto& item : o.items) {
        PurchaseOrderItemDto line;
        line.id = item.id;
        line.purchaseOrderId = o.id;
        line.productId = item.productId;
        line.variantId = item.variantId;
        line.productName = item.productName;
        line.sku = item.sku;
        line.orderedQuantity = item.orderedQuantity;
        line.receivedQuantity = item.receivedQuantity;
        line.unitCost = item.unitCost;
        line.taxRate = item.taxRate;
        line.taxAmount = item.taxAmount;
        line.total = item.total;
        line.unitType = item.unitType;
        line.conversionFactor = item.conversionFactor;
        line.parentProductId = item.parentProductId;
        line.notes = item.notes;
        d.items.push_back(std::move(line));
    }
    for (const auto& p : o.payments) {
        d.payments.push_back(PurchasePaymentDto{.id = p.id,
                                                .purchaseOrderId = p.purchaseOrderId,
                                                .paymentDate = p.paymentDate,
                                                .amount = p.amount,
                                                .paymentMethod = p.paymentMethod,
                                                .reference = p.reference,
                                                .notes = p.notes,
                                                .createdAt = p.createdAt,
                                                .createdBy = p.createdBy});
    }
    d.approvedAt = o.approvedAt;
    d.approvedBy = o.approvedBy;
    d.createdAt = o.createdAt;
    d.updatedAt = o.updatedAt;
    d.createdBy = o.createdBy;
    return d;
}

Supplier SupplierMapper::fromDto(const SupplierDto& d, const QDateTime& now) {
    return records::convert<Supplier>(d, {.kind = ErrorKind::UnexpectedReply, .now = now});
}

}  // namespace kv
