#include "features/records/product.h"

#include "core/util/record_support.h"
#include "features/records/localized_text.h"

namespace kv {

QString Product::localizedName(const QString& languageCode) const {
    return localizedText(name, languageCode);
}

QString Product::localizedDescription(const QString& languageCode) const {
    return description ? localizedText(*description, languageCode) : QString();
}

QString Product::toString() const {
    return record::TextForm("Product")
        .field("id", id)
        .field("name", name)
        .field("sku", sku)
        .field("barcode", barcode)
        .field("description", description)
        .field("categoryId", categoryId)
        .field("image", image)
        .field("price", price)
        .field("minPrice", minPrice)
        .field("wholesalePrice", wholesalePrice)
        .field("taxRate", taxRate)
        .field("isWeighed", isWeighed)
        .field("variants", variants)
        .done();
}

std::size_t qHash(const Product& p, std::size_t seed) noexcept {
    return record::hashFields(seed, p.id, p.name, p.sku, p.barcode, p.description, p.categoryId, p.image,
                              p.price, p.minPrice, p.wholesalePrice, p.taxRate, p.isWeighed, p.variants);
}

}  // namespace kv
