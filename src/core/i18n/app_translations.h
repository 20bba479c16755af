#pragma once

#include <QString>

#include <string_view>

namespace kv {

// Looks texts up in the built-in tables of the three interface languages ("en", "fr", "ar").
// The tables are indexed once, on first use; a lookup then allocates nothing but the QString it
// returns for a key that no table has.
class AppTranslations {
public:
    // The text of `key` in `languageCode`. A language the tables do not have reads as English; a key
    // that language lacks gives the English text; a key that English lacks too comes back as itself.
    // Printed documents call this with the document's own language.
    static QString tr(std::string_view key, std::string_view languageCode);
};

// The text of `key` in the language the interface shows now (read through localeHook at each call);
// English while no settings state exists or when the hook cannot answer. Never throws.
// Inside QObject classes write kv::tr, since QObject::tr hides it.
QString tr(std::string_view key);

}  // namespace kv
