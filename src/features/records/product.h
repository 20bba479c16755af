#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/util/record_fields.h"
#include "features/records/product_variant.h"

namespace kv {

// A catalogue product, keyed by the server's id. Prices include tax; tax rates are percentages.
// Names and descriptions are language code -> text objects (see localized_text.h).
struct Product {
    std::int64_t id = 0;
    Json name = Json::object();
    QString sku;
    std::optional<QString> barcode;
    std::optional<Json> description;
    std::optional<std::int64_t> categoryId;
    std::optional<QString> image;  // picture location as stored, resolved only for display
    double price = 0;              // one unit of quantity; one kilogram for a weighed product
    double minPrice = 0;           // 0: no minimum
    std::optional<double> wholesalePrice;
    double taxRate = 0;
    bool isWeighed = false;  // sold by weight; quantities are kilograms
    std::vector<ProductVariant> variants;
    // The back office's own settings of the product, which the till itself does not use (its type,
    // cost, status and channels, brand, scale code, units and stock levels): key -> value as the
    // server names them (catalog_rules::productDetails). None when the server sent none.
    std::optional<Json> details;

    QString localizedName(const QString& languageCode) const;
    // Empty text for a product without a description.
    QString localizedDescription(const QString& languageCode) const;

    KV_RECORD(Product, id, name, sku, barcode, description, categoryId, image, price, minPrice,
              wholesalePrice, taxRate, isWeighed, variants, details)
};

}  // namespace kv
