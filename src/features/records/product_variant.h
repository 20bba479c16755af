#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "core/json/json.h"
#include "core/util/record_fields.h"

namespace kv {

// A variant of a catalogue product, such as a size. Ids are the server's.
struct ProductVariant {
    std::int64_t id = 0;
    std::int64_t productId = 0;
    QString sku;
    std::optional<QString> barcode;
    double price = 0;  // tax included
    double minPrice = 0;
    std::optional<double> wholesalePrice;
    double stockQuantity = 0;
    // Attribute name to value (a size, a colour...), as a JSON object in the order it came in.
    std::optional<Json> attributes;

    KV_RECORD(ProductVariant, id, productId, sku, barcode, price, minPrice, wholesalePrice, stockQuantity,
              attributes)
};

}  // namespace kv
