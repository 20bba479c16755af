/*
 * Turns stored products and categories into editor starting values, and edited values back into
 * updates that hold only the differences. The start functions fill an editor result from the
 * record; the update functions rebuild that same start, run it and the edited result through one
 * payload function and compare the two with changedKeys. So the record passed to an update must be
 * the one its editor was opened on. Separately, parentChoices walks the category tree to keep a
 * category from being placed under itself.
 */
#include "features/catalog/backoffice/catalog_edits.h"

#include <initializer_list>
#include <map>

#include "core/json/json_fields.h"
#include "features/catalog/backoffice/product_pricing.h"

namespace kv {
namespace {

// Only en, fr and ar are read, in that order; an empty or non-string value is left out. {"fr":
// "Lait", "en": "", "de": "Milch"} gives just the French text.
LanguageTexts textsOf(const Json& map) {
    LanguageTexts texts;
    if (!map.is_object()) return texts;
    for (const char* language : {"en", "fr", "ar"}) {
        const auto it = map.find(language);
        if (it != map.end() && it->is_string() && !it->get<std::string>().empty())
            texts.push_back({QString::fromLatin1(language), QString::fromStdString(it->get<std::string>())});
    }
    return texts;
}

// The product's own settings the back office keeps (catalog_rules::productDetails), by kind.
class Details {
public:
    explicit Details(const Product& product) : details_(product.details.value_or(Json::object())) {}

    std::optional<QString> text(const char* key) const {
        const Json* v = json::valueAt(details_, key);
        return v && v->is_string() ? std::optional(QString::fromStdString(v->get<std::string>()))
                                   : std::nullopt;
    }
    std::optional<double> number(const char* key) const {
        const Json* v = json::valueAt(details_, key);
        return v && v->is_number() ? std::optional(v->get<double>()) : std::nullopt;
    }
    // Only JSON true or false counts; a stored 0 or 1 gives `otherwise`.
    bool flag(const char* key, bool otherwise) const {
        const Json* v = json::valueAt(details_, key);
        return v && v->is_boolean() ? v->get<bool>() : otherwise;
    }
    // A text of the given choices, else `otherwise`.
    QString choice(const char* key, std::initializer_list<const char*> choices,
                   const QString& otherwise) const {
        const std::optional<QString> value = text(key);
        for (const char* c : choices) {
            if (value == QLatin1String(c)) return *value;
        }
        return otherwise;
    }

private:
    Json details_;
};

}  // namespace

bool productIsActive(const Product& product) {
    return Details(product).flag("is_active", true);
}

std::optional<double> productMinimumStock(const Product& product) {
    const std::optional<double> minimum = Details(product).number("min_stock");
    // A stored 0 or negative minimum counts as none here, while productEditStart passes min_stock
    // on as stored.
    return minimum && *minimum > 0 ? minimum : std::nullopt;
}

ProductEditResult productEditStart(const Product& product) {
    const Details details(product);
    ProductEditResult r;
    r.sku = product.sku;
    r.barcode = product.barcode && !product.barcode->isEmpty() ? product.barcode : std::nullopt;
    r.name = textsOf(product.name);
    if (product.description) {
        LanguageTexts description = textsOf(*product.description);
        if (!description.empty()) r.description = std::move(description);
    }
    r.categoryId = product.categoryId;
    r.taxRate = product.taxRate;
    const ProductPricing pricing(product.taxRate);
    r.price = moneyOf(twoDecimals(product.price));
    // Worked out from the price after twoDecimals, not from the stored one, so that it agrees with
    // the price set just above.
    r.priceHt = moneyOf(pricing.htFromTtc(twoDecimals(product.price)));
    r.minPrice = moneyOf(twoDecimals(product.minPrice));
    if (product.wholesalePrice) r.wholesalePrice = moneyOf(twoDecimals(*product.wholesalePrice));
    r.isWeighed = product.isWeighed;

    // What the back office keeps beside the catalogue; a cost it never gave stays unknown (none), so
    // that no save sends one over it.
    if (const std::optional<double> cost = details.number("cost_ht")) {
        r.costHt = moneyOf(twoDecimals(*cost));
        r.costTtc = moneyOf(pricing.ttcFromHt(twoDecimals(*cost)));
    } else {
        // Cleared rather than left at the result's initial value: productUpdatePayload reads an
        // absent costHt as a cost not to send.
        r.costHt.reset();
        r.costTtc.reset();
    }
    // A type outside these four words is treated like a missing one: an unknown word on a product
    // with two variants gives "variable".
    r.type =
        details.choice("type", {"standard", "variable", "service", "bundle"},
                       product.variants.empty() ? QStringLiteral("standard") : QStringLiteral("variable"));
    r.priceMode = details.choice("price_mode", {"ttc", "ht"}, QStringLiteral("ttc"));
    // Each flag passes the result's own initial value as the fallback, so a missing setting leaves
    // that field as it was.
    r.isActive = details.flag("is_active", r.isActive);
    r.isStockable = details.flag("is_stockable", r.isStockable);
    r.isForSale = details.flag("is_for_sale", r.isForSale);
    r.isRawMaterial = details.flag("is_raw_material", r.isRawMaterial);
    r.isSoldInPos = details.flag("is_sold_in_pos", r.isSoldInPos);
    r.isSoldOnWeb = details.flag("is_sold_on_web", r.isSoldOnWeb);
    r.isInvoiceable = details.flag("is_invoiceable", r.isInvoiceable);
    r.brand = details.text("brand");
    r.pluCode = details.text("plu_code");
    r.barcodeFormat = details.choice("barcode_format", {"ean13", "code128"}, r.barcodeFormat);
    // Three steps: the stored unit, else kg for a weighed product, else the result's initial unit.
    r.saleUnit = details.text("sale_unit").value_or(product.isWeighed ? QStringLiteral("kg") : r.saleUnit);
    r.purchaseUnit = details.text("purchase_unit").value_or(r.purchaseUnit);
    r.minStock = details.number("min_stock");
    r.maxStock = details.number("max_stock");
    r.reorderPoint = details.number("reorder_point");
    r.reorderQty = details.number("reorder_qty");
    return r;
}

Json changedKeys(const Json& before, const Json& after) {
    Json changes = Json::object();
    // Walks `after` only, so a key found just in `before` is not reported: {a: 1, b: 2} against
    // {a: 1, c: 3} gives {c: 3}. A nested value is compared and copied whole, not key by key.
    for (const auto& [key, value] : after.items()) {
        const auto it = before.find(key);
        if (it == before.end() || *it != value) changes[key] = value;
    }
    return changes;
}

Json productUpdatePayload(const Product& product, const ProductEditResult& edited) {
    // Both sides go through productPayload, so the rounding and defaults applied by
    // productEditStart do not by themselves show up as changes.
    Json changes = changedKeys(productPayload(productEditStart(product)), productPayload(edited));
    if (!edited.costHt) {
        // An empty cost field sends no cost: the stored one stays.
        changes.erase("cost_ht");
        changes.erase("cost_ttc");
    }
    return changes;
}

CategoryEditResult categoryEditStart(const Category& category) {
    return CategoryEditResult{textsOf(category.name), category.parentId, true, std::nullopt};
}

Json categoryUpdatePayload(const Category& category, const CategoryEditResult& edited) {
    return changedKeys(categoryPayload(categoryEditStart(category)), categoryPayload(edited));
}

std::set<std::int64_t> descendantsOf(const std::vector<Category>& categories, std::int64_t id) {
    std::multimap<std::int64_t, std::int64_t> children;
    for (const Category& c : categories) {
        if (c.parentId) children.emplace(*c.parentId, c.id);
    }
    std::set<std::int64_t> found;
    std::vector<std::int64_t> open{id};
    while (!open.empty()) {
        const std::int64_t parent = open.back();
        open.pop_back();
        const auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            // The set lets each id be queued only once, which ends a looping chain; `id` itself is
            // never added. With 2 under 1, 3 under 2 and 1 under 3, starting at 1 gives {2, 3}.
            if (it->second != id && found.insert(it->second).second) open.push_back(it->second);
        }
    }
    return found;
}

std::vector<Category> parentChoices(const std::vector<Category>& categories,
                                    std::optional<std::int64_t> editing) {
    if (!editing) return categories;
    const std::set<std::int64_t> below = descendantsOf(categories, *editing);
    std::vector<Category> choices;
    for (const Category& c : categories) {
        // With 2 under 1, 3 under 2 and 5 at the top, editing 2 leaves 1 and 5.
        if (c.id != *editing && !below.contains(c.id)) choices.push_back(c);
    }
    return choices;
}

}  // namespace kv
