/*
 * Checks the lines and customer of a quote or invoice request, builds the records the shop stores
 * and works out their amounts. A request's items pass checkLines first; linesOf then turns them
 * into stored lines, and it relies on that check because it uses the product it looks up untested.
 * total sums the stored lines into the document, and settle reads that total, so it comes after.
 * The check, the stored line and the sum all take their amounts from figuresOf and so agree to the
 * cent.
 */
#include "sales_documents.h"

#include <QDate>

#include <algorithm>
#include <optional>

#include "core/errors/exceptions.h"
#include "core/money/exact_amount.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

// "Size: L, Colour: Red"
Json attributesText(const Json& attributes) {
    // Gives null, not an empty text, when there is nothing to show.
    if (!attributes.is_object() || attributes.empty()) return nullptr;
    std::string text;
    for (const auto& [key, value] : attributes.items()) {
        if (!text.empty()) text += ", ";
        // A text is taken raw because dump() would put quotes round it; a number 42 gives "Size:
        // 42".
        text += key + ": " + (value.is_string() ? value.get<std::string>() : value.dump());
    }
    return text;
}

// The result points into the product's own array, so it lasts only while that array is unchanged.
// A variant without an id would match a null variantId; linesOf rules null out before it calls.
const Json* variantOf(const Json& product, const Json& variantId) {
    const auto variants = product.find("variants");
    if (variants == product.end() || !variants->is_array()) return nullptr;
    for (const auto& variant : *variants) {
        if (variant.is_object() && variant.value("id", Json()) == variantId) return &variant;
    }
    return nullptr;
}

// A line's base (quantity × unit price), net of its discount, and total with its tax: each worked
// out exactly and rounded once to the cent. Throws kv::Exception for figures beyond cents.
struct LineFigures {
    Money base, net, total;
};

// A missing key counts as 0, but a null or a text under a number's key makes the JSON library
// throw its own exception, not kv::Exception. Any discount_type other than "percent" is taken as
// an amount.
LineFigures figuresOf(const Json& line) {
    const ExactAmount base =
        ExactAmount::of(line.value("quantity", 0.0)) * ExactAmount::of(line.value("unit_price", 0.0));
    const double discount = line.value("discount_value", 0.0);
    const ExactAmount net = line.value("discount_type", std::string()) == "percent"
                                ? base - base.percent(discount)
                                : base - ExactAmount::of(discount);
    // The tax is taken on the unrounded net: 0.024 with 20 % tax is 0.0288 and gives 0.03, where a
    // net first rounded to 0.02 would give 0.02.
    const ExactAmount total = net + net.percent(line.value("tax_rate", 0.0));
    return {base.rounded(), net.rounded(), total.rounded()};
}

}  // namespace

void checkLines(DemoShop& shop, const Json& fields, Rules& rules) {
    const Json* list = itemsToCheck(fields, rules);
    if (!list) return;
    const Json& items = *list;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Json& item = items[i];
        // Each line has its own Rules, so that failed() and passed() below speak of this line
        // alone. The prefix places its messages: a bad quantity in the third line is reported as
        // "items.2.quantity".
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
        // With a bad or unknown product_id the product stays null, which also skips the variant
        // check.
        if (!line.failed("product_id")) {
            product = shop.find("products", item["product_id"]);
            line.exists("product_id", product != nullptr);
        }
        if (product && line.given("variant_id") && !line.failed("variant_id")) {
            line.exists("variant_id", variantOf(*product, item["variant_id"]) != nullptr);
        }
        // figuresOf needs every number present and of the right type, so the amounts are judged
        // only on a line without errors.
        if (line.passed()) {
            const bool percent = item["discount_type"] == "percent";
            const double value = item["discount_value"].get<double>();
            std::optional<LineFigures> figures;
            try {
                figures = figuresOf(item);
            } catch (const Exception&) {
                line.check("quantity", false, "The line's amount is out of range.");
            }
            if (figures) {
                // An amount is held against the rounded base: on 2 × 10 a discount of 20 passes
                // and leaves a net of 0, while 20.01 is refused. An amount that does not convert
                // to Money is refused too.
                const std::optional<Money> amount = Money::tryFromDouble(value);
                line.check("discount_value", percent ? value <= 100 : amount && *amount <= figures->base,
                           percent ? "The discount value may not be greater than 100."
                                   : "The discount may not be greater than the line's amount.");
            }
        }
        rules.merge(line);
    }
}

// Only the keys named here are stored; others in the request are dropped. The product's name and
// the variant's attributes are copied, so a stored line keeps them if the product changes later.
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
        // A line's "subtotal" is its net, 18 for 2 × 10 less 10 %, unlike the document's
        // "subtotal", which adds up the bases.
        line["subtotal"] = figuresOf(line).net.toDouble();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Works on its own copy of the lines; names, attributes and subtotals carry over without a new
// look at the products.
Json renumbered(DemoShop& shop, Json lines, const std::string& lineIds) {
    for (auto& line : lines) line["id"] = shop.nextId(lineIds);
    return lines;
}

// Discount and tax are differences between rounded figures, so the document's total equals the sum
// of its lines' totals.
void total(Json& document) {
    Money subtotal, discount, tax;
    for (const auto& line : document["items"]) {
        const LineFigures figures = figuresOf(line);
        subtotal += figures.base;
        discount += figures.base - figures.net;
        tax += figures.total - figures.net;
    }
    document["subtotal"] = subtotal.toDouble();
    document["tax_amount"] = tax.toDouble();
    document["discount_amount"] = discount.toDouble();
    document["total"] = (subtotal - discount + tax).toDouble();
}

void checkCustomer(DemoShop& shop, const Json& fields, Rules& rules) {
    rules.integer("customer_id");
    if (rules.given("customer_id") && !rules.failed("customer_id")) {
        rules.exists("customer_id", shop.find("customers", fields["customer_id"]) != nullptr);
    }
}

// Without the key the document keeps its customer, which is what a partial update needs. Null, or
// an id that is not found, clears both fields.
void setCustomer(DemoShop& shop, Json& document, const Json& fields) {
    if (!fields.contains("customer_id")) return;
    const Json* customer =
        fields["customer_id"].is_null() ? nullptr : shop.find("customers", fields["customer_id"]);
    document["customer_id"] = customer ? (*customer)["id"] : Json(nullptr);
    document["customer_name"] = customer ? customer->value("name", Json()) : Json(nullptr);
}

// Only builds the record; adding it to the shop is left to the caller. The number is the id padded
// to six digits, and a longer id is written in full.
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
    // Read once, so that both dates count from the same day even around midnight.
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
    // Adding doubles can leave traces, as 0.1 + 0.2 gives 0.30000000000000004, and the comparisons
    // with 0 below would trip over them.
    paid = cents(paid);
    const double due = cents(invoice.value("total", 0.0) - paid);
    invoice["amount_paid"] = paid;
    invoice["balance_due"] = std::max(0.0, due);
    if (invoice["status"] == "cancelled") return;
    // Nothing paid is tested first, so an invoice with a total of 0 and no payments is "unpaid",
    // not "paid".
    invoice["status"] = paid <= 0 ? "unpaid" : due <= 0 ? "paid" : "partial";
}

// A missing or null date on either side passes. Comparing texts works because the year comes first
// and the widths are fixed: "2026-03-02" is after "2026-02-28".
bool notBefore(const Json& last, const Json& first) {
    return !last.is_string() || !first.is_string() || last.get<std::string>() >= first.get<std::string>();
}

}  // namespace kv::fake
