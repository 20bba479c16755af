/*
 * Turns the server's catalogue JSON into checked domain objects, and those into rows for the local
 * import. fromJson checks the sections first, then converts categories and products record by
 * record through Reader, which names the record at fault when a field is wrong. An exception from
 * any record abandons the whole payload, so no half-read catalogue is returned. importCategories
 * and importProducts then copy the result into database types, leaving the payload unchanged.
 * Customers and settings pass through as raw JSON.
 */
#include "features/pos/data/sync/catalog_payload.h"

#include "features/pos/data/repositories/catalog/catalog_rules.h"

#include "core/errors/exceptions.h"

namespace kv {
namespace {

// Reads the fields of one server record, naming the record in every error.
class Reader {
public:
    // Keeps a reference to the JSON, not a copy, so the record must outlive the reader. The shape
    // is checked here so that the lookups below can rely on an object.
    Reader(const Json& json, QString what) : json_(json), what_(std::move(what)) {
        if (!json_.is_object()) fail(QStringLiteral("is not a JSON object"));
    }

    // Named once the id is known, so errors say which record is at fault.
    void identify(std::int64_t id) { what_ += QLatin1Char(' ') + QString::number(id); }

    // An absent key and a null both fail, since null is not an integer.
    std::int64_t requiredInteger(const char* key) const {
        const Json* v = find(key);
        if (!v || !v->is_number_integer()) failKey(key, "an integer");
        return v->get<std::int64_t>();
    }

    // Absent and null mean the same here, but a wrong type still throws rather than passing for a
    // missing value.
    std::optional<std::int64_t> optionalInteger(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_number_integer()) failKey(key, "an integer or null");
        return v->get<std::int64_t>();
    }

    QString requiredText(const char* key) const {
        const Json* v = find(key);
        if (!v || !v->is_string()) failKey(key, "a text");
        return v->get<QString>();
    }

    std::optional<QString> optionalText(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_string()) failKey(key, "a text or null");
        return v->get<QString>();
    }

    // Integers and decimals alike; absent or null gives nothing.
    std::optional<double> optionalNumber(const char* key) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return std::nullopt;
        if (!v->is_number()) failKey(key, "a number");
        return v->get<double>();
    }

    // The default also stands in for null, but not for a value of the wrong type, which throws.
    double number(const char* key, double whenAbsent) const {
        return optionalNumber(key).value_or(whenAbsent);
    }

    bool boolean(const char* key, bool whenAbsent) const {
        const Json* v = find(key);
        if (!v || v->is_null()) return whenAbsent;
        if (!v->is_boolean()) failKey(key, "a boolean");
        return v->get<bool>();
    }

    // A list; absent or null gives an empty one.
    const Json& list(const char* key) const {
        // Static, because the function returns a reference and a local array would be gone by the
        // time the caller loops over it.
        static const Json empty = Json::array();
        const Json* v = find(key);
        if (!v || v->is_null()) return empty;
        if (!v->is_array()) failKey(key, "a list");
        return *v;
    }

    // The value as sent, null when absent.
    const Json& raw(const char* key) const {
        // Static for the same reason as the empty list above.
        static const Json null;
        const Json* v = find(key);
        return v ? *v : null;
    }

private:
    // Returns a pointer into the record, null when the key is absent. A key that holds JSON null
    // gives a valid pointer, so callers check for that themselves.
    const Json* find(const char* key) const {
        const auto it = json_.find(key);
        return it == json_.end() ? nullptr : &*it;
    }

    [[noreturn]] void failKey(const char* key, const char* expected) const {
        fail(QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
    }

    [[noreturn]] void fail(const QString& why) const {
        // For variant 12 of product 7 without a sku this reads: Invalid variant of product 7 12 in
        // the catalogue: "sku" must be a text.
        throw Exception(QStringLiteral("Invalid %1 in the catalogue: %2").arg(what_, why));
    }

    const Json& json_;
    QString what_;
};

// Carries null over as null, so a missing barcode or image does not become an empty string in the
// row.
std::optional<std::string> toStdOptional(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return text->toStdString();
}

}  // namespace

// The same rules as the editors' saves, so a product keeps its name, tax rate and weighing
// between a save and the next pull.
Json CatalogPayload::parseTranslations(const Json& value) {
    return catalog_rules::translations(value);
}

Category CatalogPayload::categoryFromJson(const Json& json) {
    Reader r(json, QStringLiteral("category"));
    Category c;
    // The id is read before the other fields so that identify can add it to any later error.
    c.id = r.requiredInteger("id");
    r.identify(c.id);
    c.parentId = r.optionalInteger("parent_id");
    c.name = parseTranslations(r.raw("name"));
    c.image = r.optionalText("image");
    return c;
}

// The product id comes from the enclosing product, not from the variant's own JSON, so a variant
// cannot end up under another product.
ProductVariant CatalogPayload::variantFromJson(const Json& json, std::int64_t productId) {
    Reader r(json, QStringLiteral("variant of product %1").arg(productId));
    ProductVariant v;
    v.id = r.requiredInteger("id");
    r.identify(v.id);
    v.productId = productId;
    v.sku = r.requiredText("sku");
    v.barcode = r.optionalText("barcode");
    // An absent or null price becomes 0, while a missing wholesale price stays empty and can be
    // told from a price of 0.
    v.price = r.number("price", 0);
    v.minPrice = r.number("min_price", 0);
    v.wholesalePrice = r.optionalNumber("wholesale_price");
    v.stockQuantity = r.number("stock_quantity", 0);
    const Json& attributes = r.raw("attributes");
    // Anything but an object is passed over without an error, leaving the attributes at their
    // default; the product description is treated the same way.
    if (attributes.is_object()) v.attributes = attributes;
    return v;
}

Product CatalogPayload::productFromJson(const Json& json) {
    Reader r(json, QStringLiteral("product"));
    Product p;
    p.id = r.requiredInteger("id");
    r.identify(p.id);
    p.name = parseTranslations(r.raw("name"));
    p.sku = r.requiredText("sku");
    p.barcode = r.optionalText("barcode");
    const Json& description = r.raw("description");
    if (description.is_object()) p.description = description;
    p.categoryId = r.optionalInteger("category_id");
    p.image = r.optionalText("image");
    p.price = r.number("price", 0);
    p.minPrice = r.number("min_price", 0);
    p.wholesalePrice = r.optionalNumber("wholesale_price");
    // Gets the whole record rather than one field, so the choice of what to read is left to the
    // shared rules.
    p.taxRate = catalog_rules::taxRate(json);
    p.isWeighed = catalog_rules::weighedFlag(r.raw("is_weighed"));
    // One invalid variant throws out of here and fails the product, and with it the payload.
    for (const auto& variant : r.list("variants")) p.variants.push_back(variantFromJson(variant, p.id));
    return p;
}

// Checks all four sections before converting anything. Categories, products and settings must be
// present with the right type; customers may be absent or null, but not of another type.
CatalogPayload CatalogPayload::fromJson(const Json& data) {
    if (!data.is_object())
        throw Exception(QStringLiteral("Invalid catalogue: \"data\" is not a JSON object"));
    const auto member = [&](const char* key) -> const Json* {
        const auto it = data.find(key);
        return it == data.end() ? nullptr : &*it;
    };
    // Builds the exception and leaves the throw to the caller, so each check visibly ends the
    // function.
    const auto missing = [](const char* key, const char* expected) {
        return Exception(QStringLiteral("Invalid catalogue: \"%1\" must be %2")
                             .arg(QLatin1String(key), QLatin1String(expected)));
    };

    const Json* categories = member("categories");
    if (!categories || !categories->is_array()) throw missing("categories", "a list");
    const Json* products = member("products");
    if (!products || !products->is_array()) throw missing("products", "a list");
    const Json* customers = member("customers");
    if (customers && !customers->is_null() && !customers->is_array()) throw missing("customers", "a list");
    const Json* settings = member("settings");
    if (!settings || !settings->is_object()) throw missing("settings", "a JSON object");

    CatalogPayload payload;
    payload.categories.reserve(categories->size());
    for (const auto& c : *categories) payload.categories.push_back(categoryFromJson(c));
    payload.products.reserve(products->size());
    for (const auto& p : *products) payload.products.push_back(productFromJson(p));
    // Customers are copied as they came, without field checks; an absent or null list leaves the
    // vector empty.
    if (customers && customers->is_array()) payload.customers.assign(customers->begin(), customers->end());
    payload.settings = *settings;
    return payload;
}

// Keeps the order of the categories and copies their values, so the payload can be used again
// afterwards.
std::vector<db::CatalogCategory> CatalogPayload::importCategories() const {
    std::vector<db::CatalogCategory> out;
    out.reserve(categories.size());
    for (const auto& c : categories) {
        out.push_back(db::CatalogCategory{
            .id = c.id,
            .parentId = c.parentId,
            .name = c.name,
            .image = toStdOptional(c.image),
        });
    }
    return out;
}

// Nests each product's variants inside its row, keeping the order of both.
std::vector<db::CatalogProduct> CatalogPayload::importProducts() const {
    std::vector<db::CatalogProduct> out;
    out.reserve(products.size());
    for (const auto& p : products) {
        db::CatalogProduct row{
            .id = p.id,
            .name = p.name,
            .sku = p.sku.toStdString(),
            .barcode = toStdOptional(p.barcode),
            .description = p.description,
            .categoryId = p.categoryId,
            .image = toStdOptional(p.image),
            .price = p.price,
            .minPrice = p.minPrice,
            .wholesalePrice = p.wholesalePrice,
            .taxRate = p.taxRate,
            .isWeighed = p.isWeighed,
            .variants = {},
        };
        row.variants.reserve(p.variants.size());
        for (const auto& v : p.variants) {
            row.variants.push_back(db::CatalogVariant{
                .id = v.id,
                .productId = v.productId,
                .sku = v.sku.toStdString(),
                .barcode = toStdOptional(v.barcode),
                .price = v.price,
                .minPrice = v.minPrice,
                .wholesalePrice = v.wholesalePrice,
                .stockQuantity = v.stockQuantity,
                .attributes = v.attributes,
            });
        }
        // The row is moved because it owns the vector of variants, which would otherwise be
        // copied.
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace kv
