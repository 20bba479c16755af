/*
 * Resolves a category's display name through localizedText, sharing its language fallback.
 */
#include "features/records/category.h"

#include "features/records/localized_text.h"

namespace kv {

QString Category::localizedName(const QString& languageCode) const {
    return localizedText(name, languageCode);
}

}  // namespace kv
