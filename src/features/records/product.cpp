/*
 * Resolves a product's name and description for a language through localizedText, with the
 * optional description checked before it is dereferenced.
 */
#include "features/records/product.h"

#include "features/records/localized_text.h"

namespace kv {

QString Product::localizedName(const QString& languageCode) const {
    return localizedText(name, languageCode);
}

QString Product::localizedDescription(const QString& languageCode) const {
    return description ? localizedText(*description, languageCode) : QString();
}

}  // namespace kv
