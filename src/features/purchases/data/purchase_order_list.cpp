#include "features/purchases/data/purchase_order_list.h"

#include <string>
#include <string_view>

#include "core/json/json_fields.h"
#include "core/json/one_pass_reader.h"

namespace kv {
namespace {

using namespace json::one_pass;

// A date-time as purchasing reads it: with a zone or an offset, the instant in UTC; without, local
// time.
QDateTime dateTimeIn(Value v) {
    // By the reading kit's own rule for a date-time text.
    std::optional<QDateTime> at = json::asDateTime(Json(std::string(v.utf8())));
    if (!at) unreadable();
    if (at->timeSpec() == Qt::OffsetFromUTC || at->timeSpec() == Qt::TimeZone) return at->toUTC();
    return *at;
}
std::optional<QDateTime> optionalDateTimeIn(Value v) {
    if (v.isNull()) return std::nullopt;
    return dateTimeIn(v);
}
QString textOrIn(Value v, const char* fallback) {
    return v.isNull() ? QString::fromLatin1(fallback) : v.text();
}
double numberOr(Value v) {
    return v.isNull() ? 0.0 : v.number();
}

PurchaseOrderItemDto item(Object o) {
    PurchaseOrderItemDto d;
    Required required(0x7F);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            d.id = v.text(), required.saw(0x1);
        } else if (key == "purchaseOrderId") {
            d.purchaseOrderId = v.text(), required.saw(0x2);
        } else if (key == "productId") {
            d.productId = v.text(), required.saw(0x4);
        } else if (key == "variantId") {
            d.variantId = v.optionalText();
        } else if (key == "productName") {
            d.productName = v.text(), required.saw(0x8);
        } else if (key == "sku") {
            d.sku = v.text(), required.saw(0x10);
        } else if (key == "orderedQuantity") {
            d.orderedQuantity = v.number(), required.saw(0x20);
        } else if (key == "receivedQuantity") {
            d.receivedQuantity = numberOr(v);
        } else if (key == "unitCost") {
            d.unitCost = v.number(), required.saw(0x40);
        } else if (key == "taxRate") {
            d.taxRate = numberOr(v);
        } else if (key == "taxAmount") {
            d.taxAmount = numberOr(v);
        } else if (key == "total") {
            d.total = numberOr(v);
        } else if (key == "unitType") {
            d.unitType = textOrIn(v, "single");
        } else if (key == "conversionFactor") {
            d.conversionFactor = v.optionalNumber();
        } else if (key == "parentProductId") {
            d.parentProductId = v.optionalText();
        } else if (key == "notes") {
            d.notes = v.optionalText(json::kLongTextLimit);
        }
    });
    required.check();
    return d;
}

PurchasePaymentDto payment(Object o) {
    PurchasePaymentDto d;
    Required required(0xF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            d.id = v.text(), required.saw(0x1);
        } else if (key == "purchaseOrderId") {
            d.purchaseOrderId = v.text(), required.saw(0x2);
        } else if (key == "paymentDate") {
            d.paymentDate = dateTimeIn(v), required.saw(0x4);
        } else if (key == "amount") {
            d.amount = v.number(), required.saw(0x8);
        } else if (key == "paymentMethod") {
            d.paymentMethod = textOrIn(v, "cash");
        } else if (key == "reference") {
            d.reference = v.optionalText();
        } else if (key == "notes") {
            d.notes = v.optionalText(json::kLongTextLimit);
        } else if (key == "createdAt") {
            d.createdAt = optionalDateTimeIn(v);
        } else if (key == "createdBy") {
            d.createdBy = v.optionalText();
        }
    });
    required.check();
    return d;
}

template <class Dto>
std::vector<Dto> listIn(Value v, Dto (*one)(Object)) {
    std::vector<Dto> out;
    if (v.isNull()) return out;  // as absent: none
    v.eachObject([&](std::size_t n) { out.reserve(n); }, [&](Object o) { out.push_back(one(o)); });
    return out;
}

PurchaseOrderDto order(Object o) {
    PurchaseOrderDto d;
    Required required(0xF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            d.id = v.text(), required.saw(0x1);
        } else if (key == "orderNumber") {
            d.orderNumber = v.text(), required.saw(0x2);
        } else if (key == "supplierId") {
            d.supplierId = v.text(), required.saw(0x4);
        } else if (key == "supplierName") {
            d.supplierName = v.optionalText();
        } else if (key == "orderDate") {
            d.orderDate = dateTimeIn(v), required.saw(0x8);
        } else if (key == "expectedDeliveryDate") {
            d.expectedDeliveryDate = optionalDateTimeIn(v);
        } else if (key == "receivedDate") {
            d.receivedDate = optionalDateTimeIn(v);
        } else if (key == "status") {
            d.status = textOrIn(v, PurchaseOrder::kDraft);
        } else if (key == "paymentStatus") {
            d.paymentStatus = textOrIn(v, PurchaseOrder::kUnpaid);
        } else if (key == "subtotal") {
            d.subtotal = numberOr(v);
        } else if (key == "taxAmount") {
            d.taxAmount = numberOr(v);
        } else if (key == "discountAmount") {
            d.discountAmount = numberOr(v);
        } else if (key == "shippingCost") {
            d.shippingCost = numberOr(v);
        } else if (key == "total") {
            d.total = numberOr(v);
        } else if (key == "paidAmount") {
            d.paidAmount = numberOr(v);
        } else if (key == "dueAmount") {
            d.dueAmount = numberOr(v);
        } else if (key == "notes") {
            d.notes = v.optionalText(json::kLongTextLimit);
        } else if (key == "terms") {
            d.terms = v.optionalText(json::kLongTextLimit);
        } else if (key == "items") {
            d.items = listIn<PurchaseOrderItemDto>(v, &item);
        } else if (key == "payments") {
            d.payments = listIn<PurchasePaymentDto>(v, &payment);
        } else if (key == "approvedAt") {
            d.approvedAt = optionalDateTimeIn(v);
        } else if (key == "approvedBy") {
            d.approvedBy = v.optionalText();
        } else if (key == "createdAt") {
            d.createdAt = optionalDateTimeIn(v);
        } else if (key == "updatedAt") {
            d.updatedAt = optionalDateTimeIn(v);
        } else if (key == "createdBy") {
            d.createdBy = v.optionalText();
        }
    });
    required.check();
    return d;
}

}  // namespace

std::optional<std::vector<PurchaseOrderDto>> readPurchaseOrderList(const QByteArray& bytes, bool fromReply) {
    std::vector<PurchaseOrderDto> out;
    const bool read = readList(
        bytes, fromReply ? ListShape::DataWithoutFlag : ListShape::Bare,
        [&](std::size_t n) { out.reserve(n); }, [&](Object row) { out.push_back(order(row)); });
    if (!read) return std::nullopt;
    return out;
}

}  // namespace kv
