#include "sales_documents.h"

#include <QDate>

#include <algorithm>

namespace kv::fake {
namespace {

using Null = Rules::Null;

// "Size: L, Colour: Red"
Json attributesText(const Json& attributes) {
    if (!attributes.is_object() || attributes.empty()) return nullptr;
    std::string text;
    for (const auto& [key, value] : attributes.items()) {
        if (!text.empty()) text += ", ";
        text += key + ": " + (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return text;
}

const Json* variantOf(const Json& product, const Json& variantId) {
    const auto variants = product.find("variants");
    if (variants == product.end() || !variants->is_array()) return nullptr;
    for (const auto& variant : *variants) {
        if (variant.is_object() && variant.value("id", Json()) == variantId) return &variant;
    }
    return nullptr;
}

double baseOf(const Json& line) {
    return line.value("quantity", 0.0) * line.value("unit_price", 0.0);
}

double netOf(const Json& line) {
    const double base = baseOf(line);
    const double discount = line.value("discount_value", 0.0);
    return line.value("discount_type", std::string()) == "percent" ? base - discount / 100.0 * base
                                                                   : base - discount;
}

}  // namespace

void checkLines(DemoShop& shop, const Json& fields, Rules& rules) {
    const Json* list = itemsToCheck(fields, rules);
    if (!list) return;
    const Json& items = *list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        Rules line(item, "items." + std::to_string(i) + ".");
        if (!item.is_object()) {
            rules.check("items." + std::to_string(i), false, "Each line must be an object.");
            continue;
        }
        line.required("product_id").required("quantity").required("unit_price").required("discount_type");
        line.required("discount_value").required("tax_rate");
        line.integer("product_id").integer("variant_id").number("quantity", Null::refused, 0, true);
        line.number("unit_price", Null::refused, 0).oneOf("discount_type", {"amount", "percent"});
        line.number("discount_value", Null::refused, 0).number("tax_rate", Null::refused, 0);
        const Json* product = nullptr;
        if (!line.failed("product_id")) {
            product = shop.find("products", item["product_id"]);
            line.exists("product_id", product != nullptr);
        }
        if (product && line.given("variant_id") && !line.failed("variant_id")) {
            line.exists("variant_id", variantOf(*product, item["variant_id"]) != nullptr);
        }
        if (line.passed()) {
            const bool percent = item["discount_type"] == "percent";
            const double value = item["discount_value"].get<double>();
            line.check("discount_value", percent ? value <= 100 : value <= baseOf(item) + 0.005,
                       percent ? "The discount value may not be greater than 100."
                               : "The discount may not be greater than the line's amount.");
        }
        rules.merge(line);
    }
}

Json linesOf(DemoShop& shop, const Json& items, const std::string& lineIds) {
    Json lines = Json::array();
    for (const auto& item : items) {
        const Json& product = *shop.find("products", item["product_id"]);
        const Json variantId = item.value("variant_id", Json());
        const Json* variant = variantId.is_null() ? nullptr : variantOf(product, variantId);
        Json line{
            {"id", shop.nextId(lineIds)},
            {"product_id", item["product_id"]},
            {"product_name", displayName(product.value("name", Json()))},
            {"variant_id", variantId},
            {"variant_attributes",
             variant ? attributesText(variant->value("attributes", Json())) : Json(nullptr)},
            {"quantity", item["quantity"]},
            {"unit_price", item["unit_price"]},
            {"discount_type", item["discount_type"]},
            {"discount_value", item["discount_value"]},
            {"tax_rate", item["tax_rate"]},
        };
        line["subtotal"] = cents(netOf(line));
        lines.push_back(std::move(line));
    }
    return lines;
}

Json renumbered(DemoShop& shop, Json lines, const std::string& lineIds) {
    for (auto& line : lines) line["id"] = shop.nextId(lineIds);
    return lines;
}

double lineTotal(const Json& line) {
    const double net = netOf(line);
    return net + line.value("tax_rate", 0.0) / 100.0 * net;
}

void total(Json& document) {
    double subtotal = 0, discount = 0, tax = 0;
    for (const auto& line : document["items"]) {
        const double net = netOf(line);
        subtotal += baseOf(line);
        discount += baseOf(line) - net;
        tax += line.value("tax_rate", 0.0) / 100.0 * net;
    }
    document["subtotal"] = cents(subtotal);
    document["tax_amount"] = cents(tax);
    document["discount_amount"] = cents(discount);
    document["total"] = cents(cents(subtotal) - cents(discount) + cents(tax));
}

void checkCustomer(DemoShop& shop, const Json& fields, Rules& rules) {
    rules.integer("customer_id");
    if (rules.given("customer_id") && !rules.failed("customer_id")) {
        rules.exists("customer_id", shop.find("customers", fields["customer_id"]) != nullptr);
    }
}

void setCustomer(DemoShop& shop, Json& document, const Json& fields) {
    if (!fields.contains("customer_id")) return;
    const Json* customer =
        fields["customer_id"].is_null() ? nullptr : shop.find("customers", fields["customer_id"]);
    document["customer_id"] = customer ? (*customer)["id"] : Json(nullptr);
    document["customer_name"] = customer ? customer->value("name", Json()) : Json(nullptr);
}

Json newQuote(DemoShop& shop) {
    const long long id = shop.nextId("quotes");
    return Json{
        {"id", id},
        {"quote_number", QStringLiteral("QT-%1").arg(id, 6, 10, QLatin1Char('0')).toStdString()},
        {"customer_id", nullptr},
        {"customer_name", nullptr},
        {"quote_date", nullptr},
        {"valid_until", nullptr},
        {"status", "draft"},
        {"subtotal", 0.0},
        {"tax_amount", 0.0},
        {"discount_amount", 0.0},
        {"total", 0.0},
        {"notes", nullptr},
        {"terms", nullptr},
        {"items", Json::array()},
        {"created_at", nowIso()},
    };
}

Json newInvoice(DemoShop& shop) {
    const long long id = shop.nextId("invoices");
    const QDate today = QDate::currentDate();
    return Json{
        {"id", id},
        {"invoice_number", QStringLiteral("INV-%1").arg(id, 6, 10, QLatin1Char('0')).toStdString()},
        {"customer_id", nullptr},
        {"customer_name", nullptr},
        {"quote_id", nullptr},
        {"invoice_date", today.toString(Qt::ISODate).toStdString()},
        {"due_date", today.addDays(30).toString(Qt::ISODate).toStdString()},
        {"status", "unpaid"},
        {"subtotal", 0.0},
        {"tax_amount", 0.0},
        {"discount_amount", 0.0},
        {"total", 0.0},
        {"amount_paid", 0.0},
        {"balance_due", 0.0},
        {"notes", nullptr},
        {"terms", nullptr},
        {"items", Json::array()},
        {"payments", Json::array()},
        {"created_at", nowIso()},
    };
}

void settle(Json& invoice) {
    double paid = 0;
    for (const auto& payment : invoice["payments"]) paid += payment.value("amount", 0.0);
    paid = cents(paid);
    const double due = cents(invoice.value("total", 0.0) - paid);
    invoice["amount_paid"] = paid;
    invoice["balance_due"] = std::max(0.0, due);
    if (invoice["status"] == "cancelled") return;
    invoice["status"] = paid <= 0 ? "unpaid" : due <= 0 ? "paid" : "partial";
}

bool notBefore(const Json& last, const Json& first) {
    return !last.is_string() || !first.is_string() || last.get<std::string>() >= first.get<std::string>();
}

}  // namespace kv::fake
