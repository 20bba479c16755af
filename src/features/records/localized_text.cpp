/*
 * Finds a translated text by trying keys in turn and turning the first usable value into a
 * QString.
 */
#include "features/records/localized_text.h"

namespace kv {

namespace {

QString asText(const Json& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return QString::fromStdString(value.get_ref<const std::string&>());
    return QString::fromStdString(value.dump());
}

// Gives null both for a missing key and for a JSON null; otherwise the pointer refers into `texts`
// itself.
const Json* nonNullEntry(const Json& texts, const std::string& key) {
    const auto it = texts.find(key);
    return it != texts.end() && !it->is_null() ? &*it : nullptr;
}

}  // namespace

QString localizedText(const Json& texts, const QString& languageCode) {
    if (!texts.is_object() || texts.empty()) return {};
    if (const Json* v = nonNullEntry(texts, languageCode.toStdString())) return asText(*v);
    if (const Json* v = nonNullEntry(texts, "en")) return asText(*v);
    return asText(texts.front());
}

}  // namespace kv
