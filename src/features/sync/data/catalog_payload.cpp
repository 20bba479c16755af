/*
 * Turns the catalogue part of a sync reply into typed records, then into the rows the database
 * import takes. Parsing goes from the whole reply down to products and their variants, and each
 * level reads through a field reader that names the record in its errors. Ids must be unique
 * within a reply, which is checked while the products are gathered. The two import methods do no
 * checking of their own: they copy records already parsed, converting the text fields for the
 * database.
 */
#include "features/sync/data/catalog_payload.h"

#include "features/catalog/data/catalog_rules.h"

#include "core/database/text.h"
#include "core/json/json_fields.h"

#include <unordered_set>

namespace kv {

namespace {

// A price: a number not below zero.
double price(const json::Fields& r, std::string_view key) {
    const double n = r.number(key, 0);
    // Zero is accepted, and it is also the fallback handed to the reader.
    if (n < 0) r.fail(key, "must not be negative");
    return n;
}

// Keeps "no price" apart from a price of 0: a missing value comes back as none and skips the range
// check.
std::optional<double> optionalPrice(const json::Fields& r, std::string_view key) {
    const auto n = r.optionalNumber(key);
    if (n && *n < 0) r.fail(key, "must not be negative");
    return n;
}

}  // namespace

// The same rules as the editors' saves, so a product keeps its name, tax rate and weighing
// between a save and the next pull.
Json CatalogPayload::parseTranslations(const Json& value) {
    return catalog_rules::translations(value);
}

Category CatalogPayload::categoryFromJson(const Json& object) {
    json::Fields r(object, QStringLiteral("Invalid catalogue category"));
    Category c;
    c.id = r.id("id");
    // The id is read first so that later errors can name the record: for id 7 they begin with
    // "Invalid catalogue category 7" instead of the general title.
    r.identify(QStringLiteral("Invalid catalogue category %1").arg(c.id));
    c.parentId = r.optionalInteger("parent_id");
    c.name = parseTranslations(r.raw("name"));
    c.image = r.optionalText("image");
    return c;
}

ProductVariant CatalogPayload::variantFromJson(const Json& object, std::int64_t productId) {
    json::Fields r(object, QStringLiteral("Invalid catalogue variant of product %1").arg(productId));
    ProductVariant v;
    v.id = r.id("id");
    r.identify(QStringLiteral("Invalid catalogue variant %1 of product %2").arg(v.id).arg(productId));
    // The owner is the product being parsed, not a field of the variant's own JSON, so a variant
    // cannot point at another product.
    v.productId = productId;
    v.sku = r.text("sku");
    v.barcode = r.optionalText("barcode");
    v.price = price(r, "price");
    v.minPrice = price(r, "min_price");
    v.wholesalePrice = optionalPrice(r, "wholesale_price");
    // Read as a plain number and not through price(), so a stock of -2 is accepted.
    v.stockQuantity = r.number("stock_quantity", 0);
    const Json& attributes = r.raw("attributes");
    // Anything but an object, such as a list or a string, is passed over without an error and
    // leaves the field at its default.
    if (attributes.is_object()) v.attributes = attributes;
    return v;
}

Product CatalogPayload::productFromJson(const Json& object) {
    json::Fields r(object, QStringLiteral("Invalid catalogue product"));
    Product p;
    p.id = r.id("id");
    r.identify(QStringLiteral("Invalid catalogue product %1").arg(p.id));
    p.name = parseTranslations(r.raw("name"));
    p.sku = r.text("sku");
    p.barcode = r.optionalText("barcode");
    const Json& description = r.raw("description");
    if (description.is_object()) p.description = description;
    p.categoryId = r.optionalInteger("category_id");
    p.image = r.optionalText("image");
    p.price = price(r, "price");
    p.minPrice = price(r, "min_price");
    p.wholesalePrice = optionalPrice(r, "wholesale_price");
    // The rule gets the whole object and not a single field, unlike the weighing flag below.
    p.taxRate = catalog_rules::taxRate(r.object());
    p.isWeighed = catalog_rules::weighedFlag(r.raw("is_weighed"));
    p.details = catalog_rules::productDetails(object);
    // Needs the id read above, which each variant takes as its owner and shows in its errors. The
    // order of the list is kept, and fromJson() relies on that.
    for (const auto& variant : r.list("variants")) p.variants.push_back(variantFromJson(variant, p.id));
    return p;
}

CatalogPayload CatalogPayload::fromJson(const Json& data) {
    const json::Fields f(data, QStringLiteral("Invalid catalogue: \"data\""));
    // Categories and products must be present, though either list may be empty. Customers get no
    // such check, while settings must be an object.
    if (!f.hasValue("categories")) f.fail("categories", "must be a list");
    if (!f.hasValue("products")) f.fail("products", "must be a list");
    const Json& categories = f.list("categories");
    const Json& products = f.list("products");
    const Json& customers = f.list("customers");
    const Json& settings = f.requiredObject("settings");

    CatalogPayload payload;
    payload.categories.reserve(categories.size());
    for (const auto& c : categories) payload.categories.push_back(categoryFromJson(c));
    payload.products.reserve(products.size());
    // One record per id in a reply: a second one would replace the first without a word.
    std::unordered_set<std::int64_t> productIds, variantIds;
    for (const auto& p : products) {
        Product product = productFromJson(p);
        // insert().second is false when the id is already in the set: with products 5, 8, 5 the
        // third one fails.
        if (!productIds.insert(product.id).second) {
            json::Fields(p, QStringLiteral("Invalid catalogue product %1").arg(product.id))
                .fail("id", "is given twice");
        }
        for (std::size_t i = 0; i < product.variants.size(); ++i) {
            // The set is declared outside the product loop, so the same variant id under two
            // different products is caught too.
            if (!variantIds.insert(product.variants[i].id).second) {
                // The index fits the raw list because productFromJson() adds one variant per
                // element, in order.
                json::Fields(p["variants"][i], QStringLiteral("Invalid catalogue variant %1 of product %2")
                                                   .arg(product.variants[i].id)
                                                   .arg(product.id))
                    .fail("id", "is given twice");
            }
        }
        payload.products.push_back(std::move(product));
    }
    // Customers and settings are carried on as raw JSON; unlike products, their contents are not
    // looked at here.
    payload.customers.assign(customers.begin(), customers.end());
    payload.settings = settings;
    return payload;
}

// Copies the records and leaves the payload unchanged, so it can be called again. A category
// without a parent keeps an empty parent id.
std::vector<db::CatalogCategory> CatalogPayload::importCategories() const {
    std::vector<db::CatalogCategory> out;
    out.reserve(categories.size());
    for (const auto& c : categories) {
        out.push_back(db::CatalogCategory{
            .id = c.id,
            .parentId = c.parentId,
            .name = c.name,
            .image = db::toDb(c.image),
        });
    }
    return out;
}

std::vector<db::CatalogProduct> CatalogPayload::importProducts() const {
    std::vector<db::CatalogProduct> out;
    out.reserve(products.size());
    for (const auto& p : products) {
        // The variants start empty and are filled below, since each of them needs its own
        // conversion. Prices and flags go over unchanged.
        db::CatalogProduct row{
            .id = p.id,
            .name = p.name,
            .sku = db::toDb(p.sku),
            .barcode = db::toDb(p.barcode),
            .description = p.description,
            .categoryId = p.categoryId,
            .image = db::toDb(p.image),
            .price = p.price,
            .minPrice = p.minPrice,
            .wholesalePrice = p.wholesalePrice,
            .taxRate = p.taxRate,
            .isWeighed = p.isWeighed,
            .variants = {},
            .details = p.details,
        };
        row.variants.reserve(p.variants.size());
        for (const auto& v : p.variants) {
            row.variants.push_back(db::CatalogVariant{
                .id = v.id,
                .productId = v.productId,
                .sku = db::toDb(v.sku),
                .barcode = db::toDb(v.barcode),
                .price = v.price,
                .minPrice = v.minPrice,
                .wholesalePrice = v.wholesalePrice,
                .stockQuantity = v.stockQuantity,
                .attributes = v.attributes,
            });
        }
        // Moved only once its variants are in place; the row is not used after this.
        out.push_back(std::move(row));
    }
    return out;
}

}  // namespace kv
