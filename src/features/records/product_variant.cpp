/*
 * Writes out the text form and hash of ProductVariant by hand, over the fields its KV_RECORD
 * names. Both lists must follow that record when a field changes: hashing one that equality
 * ignores would let equal variants hash differently.
 */
#include "features/records/product_variant.h"

#include "core/util/record_support.h"

namespace kv {

QString ProductVariant::toString() const {
    return record::TextForm("ProductVariant")
        .field("id", id)
        .field("productId", productId)
        .field("sku", sku)
        .field("barcode", barcode)
        .field("price", price)
        .field("minPrice", minPrice)
        .field("wholesalePrice", wholesalePrice)
        .field("stockQuantity", stockQuantity)
        .field("attributes", attributes)
        .done();
}

std::size_t qHash(const ProductVariant& v, std::size_t seed) noexcept {
    return record::hashFields(seed, v.id, v.productId, v.sku, v.barcode, v.price, v.minPrice,
                              v.wholesalePrice, v.stockQuantity, v.attributes);
}

}  // namespace kv
