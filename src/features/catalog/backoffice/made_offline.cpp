/*
 * Rebuilds products and categories from the payloads of queued creates. Each write with another
 * operation is skipped, and the order of the writes is kept. Payloads are read leniently: a field
 * that is missing leaves a default or an empty optional, and the record is still listed.
 */
#include "features/catalog/backoffice/made_offline.h"

#include "core/json/json_fields.h"
#include "core/offline/queued_marks.h"
#include "features/catalog/data/catalog_rules.h"

namespace kv {
namespace {

// None stands both for a missing key and for a value that json::asText cannot turn into text, so
// callers handle the two alike.
std::optional<QString> textAt(const Json& payload, const char* key) {
    const Json* value = json::valueAt(payload, key);
    return value ? json::asText(*value) : std::nullopt;
}

std::optional<double> numberAt(const Json& payload, const char* key) {
    const Json* value = json::valueAt(payload, key);
    return value ? json::asNumber(*value) : std::nullopt;
}

Product productOf(const QueuedOp& create) {
    const Json& p = create.payload;
    Product product;
    // A temporary id that does not read as an integer becomes 0.
    product.id = temporaryIdOf(create).toInteger().value_or(0);
    if (const Json* name = json::valueAt(p, "name")) product.name = catalog_rules::translations(*name);
    product.sku = textAt(p, "sku").value_or(QString());
    product.barcode = textAt(p, "barcode");
    // Only an object is taken; a description of another type leaves the field at its default.
    if (const Json* description = json::valueAt(p, "description"); description && description->is_object())
        product.description = *description;
    if (const Json* category = json::valueAt(p, "category_id"))
        product.categoryId = json::asInteger(*category);
    // Price, minimum price and tax rate fall back to 0, while the wholesale price stays empty,
    // which keeps "none given" distinct from a price of 0.
    product.price = numberAt(p, "price").value_or(0);
    product.minPrice = numberAt(p, "min_price").value_or(0);
    product.wholesalePrice = numberAt(p, "wholesale_price");
    product.taxRate = numberAt(p, "tax_rate").value_or(0);
    if (const Json* weighed = json::valueAt(p, "is_weighed"))
        product.isWeighed = catalog_rules::weighedFlag(*weighed);
    product.details = catalog_rules::productDetails(p);
    return product;
}

// Names in every language count, and entries that are not strings are passed over. The search
// "b-1" finds the SKU "AB-12".
bool matches(const Product& product, const QString& search) {
    if (search.isEmpty()) return true;
    const auto holds = [&search](const QString& text) { return text.contains(search, Qt::CaseInsensitive); };
    if (holds(product.sku) || (product.barcode && holds(*product.barcode))) return true;
    for (const auto& [language, name] : product.name.items()) {
        if (name.is_string() && holds(QString::fromStdString(name.get<std::string>()))) return true;
    }
    return false;
}

}  // namespace

std::vector<Product> productsMadeOffline(const std::vector<QueuedOp>& writes, const QString& search) {
    std::vector<Product> products;
    for (const QueuedOp& write : writes) {
        if (write.operation != QLatin1String("create")) continue;
        // Built before the search is applied, because matches works on the product's fields, not
        // on the payload.
        Product product = productOf(write);
        if (matches(product, search)) products.push_back(std::move(product));
    }
    return products;
}

std::vector<Category> categoriesMadeOffline(const std::vector<QueuedOp>& writes) {
    std::vector<Category> categories;
    for (const QueuedOp& write : writes) {
        if (write.operation != QLatin1String("create")) continue;
        Category category;
        category.id = temporaryIdOf(write).toInteger().value_or(0);
        if (const Json* name = json::valueAt(write.payload, "name"))
            category.name = catalog_rules::translations(*name);
        if (const Json* parent = json::valueAt(write.payload, "parent_id"))
            category.parentId = json::asInteger(*parent);
        categories.push_back(std::move(category));
    }
    return categories;
}

}  // namespace kv
