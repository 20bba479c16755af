/*
 * Builds the JSON bodies of purchasing requests and converts between entities and their wire
 * forms. For a create or an update, PurchaseOrderMapper copies the order and, through the item
 * mapper, its lines into a body, whose toJson then writes it with the helpers at the top.
 * Conversions from record to record go through records::convert, and this code adds what the
 * source record lacks.
 */
#include "features/purchases/data/purchase_dtos.h"

#include "core/json/json_fields.h"

namespace kv {
namespace {

Json textJson(const QString& text) {
    return text.toStdString();
}

Json dateJson(const QDateTime& at) {
    return purchasingDateText(at).toStdString();
}

// An absent date becomes an explicit null, so its key stays in the body.
Json dateOrNull(const std::optional<QDateTime>& at) {
    return at ? dateJson(*at) : Json(nullptr);
}

template <class Dto>
Json arrayOf(const std::vector<Dto>& list) {
    // Starting from an array, not a default Json, makes an empty list come out as [] instead of
    // null.
    Json out = Json::array();
    for (const Dto& dto : list) out.push_back(dto.toJson());
    return out;
}

}  // namespace

// True for "" and "new-1", false for "42"; the prefix is compared with its case, so "New-1" counts
// as a server id.
bool isNewLineId(const QString& id) {
    return id.isEmpty() || id.startsWith(QLatin1String(kNewLineIdPrefix));
}

PurchaseOrderDto PurchaseOrderDto::of(const PurchaseOrder& order) {
    PurchaseOrderDto d = records::convert<PurchaseOrderDto>(order);
    // An entity's line does not carry the id of its order, so it is filled in after the
    // conversion.
    for (PurchaseOrderItemDto& line : d.items) line.purchaseOrderId = order.id;
    return d;
}

// --- Requests ------------------------------------------------------------------------------------

Json CreatePurchaseOrderItemDto::toJson() const {
    Json out = Json::object();
    // The one key that is left out when absent; the other optional values are written as null.
    if (id) out["id"] = textJson(*id);
    out["productId"] = textJson(productId);
    out["variantId"] = json::textOrNull(variantId);
    out["quantity"] = quantity;
    out["unitCost"] = unitCost.toDouble();
    out["taxRate"] = taxRate;
    out["unitType"] = textJson(unitType);
    out["conversionFactor"] = json::valueOrNull(conversionFactor);
    out["parentProductId"] = json::textOrNull(parentProductId);
    out["notes"] = json::textOrNull(notes);
    return out;
}

Json CreatePurchaseOrderDto::toJson() const {
    // The braces become an object because each element is a pair that begins with a text; one
    // element of another shape would turn the whole into an array.
    return Json{
        {"supplierId", textJson(supplierId)},
        {"orderDate", dateJson(orderDate)},
        {"expectedDeliveryDate", dateOrNull(expectedDeliveryDate)},
        {"status", textJson(status)},
        {"shippingCost", shippingCost.toDouble()},
        {"notes", json::textOrNull(notes)},
        {"terms", json::textOrNull(terms)},
        {"items", arrayOf(items)},
    };
}

Json AddPurchasePaymentDto::toJson() const {
    return Json{
        {"amount", amount.toDouble()},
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

CreatePurchaseOrderItemDto PurchaseOrderItemMapper::toCreateDto(const PurchaseOrderItem& item) {
    // The quantity sent is the ordered one. An id of "42" is kept, while "new-1" becomes absent
    // and so drops out of the JSON.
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
    // Lines keep their order, and each decides for itself whether its id is sent, so one body can
    // mix edited and new lines.
    for (const auto& item : o.items) d.items.push_back(PurchaseOrderItemMapper::toCreateDto(item));
    return d;
}

// The caller can pass `now` to fix the time that stands in for absent time stamps.
Supplier SupplierMapper::fromDto(const SupplierDto& d, const QDateTime& now) {
    return records::convert<Supplier>(d, {.kind = ErrorKind::UnexpectedReply, .now = now});
}

}  // namespace kv
