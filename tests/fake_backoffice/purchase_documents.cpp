/*
 * Builds the JSON of purchase orders and their lines and works out their amounts. Orders and lines
 * are both made with zero amounts, so purchaseTotals has to run once the lines are in place, and
 * again after a change to lines, shipping, discount or payments. The look-ups return pointers to
 * the found JSON itself, not copies, so a write through them changes the catalogue.
 */
#include "purchase_documents.h"

#include "core/money/exact_amount.h"

namespace kv::fake {

Json newPurchaseOrder(DemoShop& shop, const std::string& id) {
    const long long number = shop.nextId("purchase_order_numbers");
    // The number is padded to six digits: 8 gives "PO-000008", while a longer number keeps all its
    // digits.
    return Json{
        {"id", id},
        {"orderNumber", QStringLiteral("PO-%1").arg(number, 6, 10, QLatin1Char('0')).toStdString()},
        {"supplierId", nullptr},
        {"supplierName", nullptr},
        {"orderDate", nullptr},
        {"expectedDeliveryDate", nullptr},
        {"receivedDate", nullptr},
        {"status", "draft"},
        {"paymentStatus", "unpaid"},
        {"subtotal", 0.0},
        {"taxAmount", 0.0},
        {"discountAmount", 0.0},
        {"shippingCost", 0.0},
        {"total", 0.0},
        {"paidAmount", 0.0},
        {"dueAmount", 0.0},
        {"notes", nullptr},
        {"terms", nullptr},
        {"items", Json::array()},
        {"payments", Json::array()},
        {"approvedAt", nullptr},
        {"approvedBy", nullptr},
        {"createdAt", nowIso()},
        {"updatedAt", nullptr},
        {"createdBy", nullptr},
    };
}

Json* productOf(DemoShop& shop, const Json& productId) {
    // Ids must come as text: the JSON number 101 finds nothing here, while "101" is turned into
    // the integer the catalogue uses.
    if (!productId.is_string()) return nullptr;
    const auto id = integerIdOf(QString::fromStdString(productId.get<std::string>()));
    return id ? shop.find("products", *id) : nullptr;
}

// Searches this product's variants alone, so another product's variant id gives null, as does a
// product without a variants array.
Json* variantOf(Json& product, const Json& variantId) {
    if (!variantId.is_string()) return nullptr;
    const auto id = integerIdOf(QString::fromStdString(variantId.get<std::string>()));
    const auto variants = product.find("variants");
    if (!id || variants == product.end() || !variants->is_array()) return nullptr;
    for (auto& variant : *variants) {
        if (variant.is_object() && variant.value("id", Json()) == *id) return &variant;
    }
    return nullptr;
}

Json purchaseLine(DemoShop& shop, const Json& orderId, const Json& item, const std::string& lineId) {
    // The product is dereferenced unchecked: the caller must have made sure that productOf finds
    // it.
    Json& product = *productOf(shop, item["productId"]);
    const Json variantId = item.value("variantId", Json());
    const Json* variant = variantOf(product, variantId);
    // An explicit null takes the fallback as well as a missing key; value() with the fallback
    // alone would hand the null through.
    const auto valueOr = [&item](const char* key, Json fallback) {
        return item.value(key, Json()).is_null() ? fallback : item[key];
    };
    return Json{
        {"id", lineId},
        {"purchaseOrderId", orderId},
        {"productId", item["productId"]},
        {"variantId", variant ? variantId : Json(nullptr)},
        {"productName", displayName(product.value("name", Json()))},
        {"sku", variant ? variant->value("sku", Json("")) : product.value("sku", Json(""))},
        {"orderedQuantity", item["quantity"]},
        {"receivedQuantity", 0.0},
        {"unitCost", item["unitCost"]},
        {"taxRate", valueOr("taxRate", 0.0)},
        {"taxAmount", 0.0},
        {"total", 0.0},
        {"unitType", valueOr("unitType", "single")},
        {"conversionFactor", item.value("conversionFactor", Json())},
        {"parentProductId", item.value("parentProductId", Json())},
        {"notes", item.value("notes", Json())},
    };
}

void purchaseTotals(Json& order) {
    // Each line's net (quantity × cost) and total with its tax, worked out exactly and rounded once
    // to the cent; the order's figures are the sums of its lines'.
    Money subtotal, tax;
    for (auto& line : order["items"]) {
        const ExactAmount net = ExactAmount::of(line["orderedQuantity"].get<double>()) *
                                ExactAmount::of(line["unitCost"].get<double>());
        const Money lineNet = net.rounded();
        // The tax is the rounded total less the rounded net, so net plus tax always equals the
        // line's total. For 5 × 30 at 10 %: net 150, total 165, tax 15.
        const Money lineTotal = (net + net.percent(line.value("taxRate", 0.0))).rounded();
        line["taxAmount"] = (lineTotal - lineNet).toDouble();
        line["total"] = lineTotal.toDouble();
        subtotal += lineNet;
        tax += lineTotal - lineNet;
    }
    double paid = 0;
    for (const auto& payment : order["payments"]) paid += payment.value("amount", 0.0);
    order["subtotal"] = subtotal.toDouble();
    order["taxAmount"] = tax.toDouble();
    // Shipping and discount come in after the tax and are not taxed themselves: 190 + 15 + 20 - 0
    // = 225.
    order["total"] = cents((subtotal + tax).toDouble() + order.value("shippingCost", 0.0) -
                           order.value("discountAmount", 0.0));
    order["paidAmount"] = cents(paid);
    order["dueAmount"] = cents(order["total"].get<double>() - paid);
    // With a total of 225, a payment of 100 leaves 125 due and gives "partial". The first test
    // wins, so an order without payments is "unpaid" even when its total is 0.
    order["paymentStatus"] = paid <= 0                               ? "unpaid"
                             : order["dueAmount"].get<double>() <= 0 ? "paid"
                                                                     : "partial";
}

double unitsPer(const Json& line) {
    const Json factor = line.value("conversionFactor", Json());
    // A positive factor wins over the unit type: 24 on a "dozen" line gives 24. Null, zero or a
    // negative factor falls back to the type.
    if (factor.is_number() && factor.get<double>() > 0) return factor.get<double>();
    return line.value("unitType", std::string()) == "dozen" ? 12.0 : 1.0;
}

}  // namespace kv::fake
