#pragma once

#include <QString>

#include <span>
#include <string_view>

namespace kv {

// Looks texts up in the translations of the three interface languages ("en", "fr", "ar"). The texts
// live in one Qt translation file per language (id = key), compiled into the program; on first use
// every key's text is read once from each of them into a hashed table, so a lookup then costs a hash
// look-up or two and allocates nothing but the QString it returns for a key that no table has.
class AppTranslations {
public:
    // The text of `key` in `languageCode`. A language the tables do not have reads as English; a key
    // that language lacks gives the English text; a key that English lacks too comes back as itself.
    // Texts are returned as they are written: callers join values to them.
    // Printed documents call this with the document's own language.
    static QString tr(std::string_view key, std::string_view languageCode);

    // Every key of the table, in the order of the English file.
    static std::span<const std::string_view> keys();
    // Whether `languageCode`'s own file has a text for `key` (no fallback to English).
    static bool has(std::string_view key, std::string_view languageCode);
};

// The text of `key` in the language the interface shows now (read through localeHook at each call);
// English while no settings state exists or when the hook cannot answer. Never throws.
// Inside QObject classes write kv::tr, since QObject::tr hides it.
QString tr(std::string_view key);

}  // namespace kv
