#pragma once

#include <vector>

#include "core/json/json.h"
#include "features/database/catalog_import.h"
#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {

// The "data" of a catalogue pull reply, read strictly: a value of the wrong type anywhere fails
// the whole reply before anything is written, so a pull never leaves half a catalogue.
struct CatalogPayload {
    std::vector<Category> categories;
    std::vector<Product> products;   // with their variants
    std::vector<Json> customers;     // as sent; the import reads them
    Json settings = Json::object();  // setting key -> value, as sent

    // "categories" and "products" must be lists, "customers" a list or missing/null, "settings" an
    // object. Throws kv::Exception naming the record and the key at fault.
    static CatalogPayload fromJson(const Json& data);

    static Category categoryFromJson(const Json& json);
    static Product productFromJson(const Json& json);
    static ProductVariant variantFromJson(const Json& json, std::int64_t productId);

    // A translated name: an object is the language map, a text becomes {"en": text}, anything else
    // an empty map.
    static Json parseTranslations(const Json& value);

    // The records in the form the local database imports.
    std::vector<db::CatalogCategory> importCategories() const;
    std::vector<db::CatalogProduct> importProducts() const;
};

}  // namespace kv
