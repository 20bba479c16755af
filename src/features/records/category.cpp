#include "features/records/category.h"

#include "core/util/record_support.h"
#include "features/records/localized_text.h"

namespace kv {

QString Category::localizedName(const QString& languageCode) const {
    return localizedText(name, languageCode);
}

QString Category::toString() const {
    return record::TextForm("Category")
        .field("id", id)
        .field("parentId", parentId)
        .field("name", name)
        .field("image", image)
        .done();
}

std::size_t qHash(const Category& c, std::size_t seed) noexcept {
    return record::hashFields(seed, c.id, c.parentId, c.name, c.image);
}

}  // namespace kv
