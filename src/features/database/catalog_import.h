#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/json.h"

namespace kv::db {

// What the catalogue pull hands to the import, one record per server object. The sync builds these
// from the domain's catalogue records; the database keeps no dependency on the domain layer.

struct CatalogCategory {
    std::int64_t id = 0;  // the server's id
    std::optional<std::int64_t> parentId;
    Json name = Json::object();  // language code -> text
    std::optional<std::string> image;
};

struct CatalogVariant {
    std::int64_t id = 0;         // the server's id
    std::int64_t productId = 0;  // not used by the import: the enclosing product's id is stored
    std::string sku;
    std::optional<std::string> barcode;
    double price = 0;
    double minPrice = 0;
    std::optional<double> wholesalePrice;
    double stockQuantity = 0;
    std::optional<Json> attributes;
};

struct CatalogProduct {
    std::int64_t id = 0;  // the server's id
    Json name = Json::object();
    std::string sku;
    std::optional<std::string> barcode;
    std::optional<Json> description;
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> image;
    double price = 0;
    double minPrice = 0;
    std::optional<double> wholesalePrice;
    double taxRate = 0;
    bool isWeighed = false;
    std::vector<CatalogVariant> variants;
    std::optional<Json> details;  // the back office's own settings of the product
};

}  // namespace kv::db
