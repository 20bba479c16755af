#pragma once

#include <QString>
#include <QtGlobal>

#include <span>
#include <string_view>

#include "core/i18n/tr_noop.h"

namespace kv {

// Looks texts up in the translations of the three interface languages ("en", "fr", "ar"). The texts
// live in one Qt translation file per language (id = key), compiled into the program; on first use
// every key's text is read once from each of them into a hashed table, so a lookup then costs a hash
// look-up or two and allocates nothing but the QString it returns for a key that no table has.
//
// Keys reach the translation files through the extraction (scripts/update_translations), which
// finds every key written literally in a call of kv::tr, and every key marked with KV_TR_NOOP
// (tr_noop.h) where it is kept for a later lookup. A text with a count is one message with plural
// forms: its key is looked up with the count (kv::tr(key, n)), and "%n" in the chosen form becomes
// the count. A text with values is one message with "%1", "%2" (QString::arg), so that each
// language puts them where its sentence needs them.
class AppTranslations {
public:
    // The text of `key` in `languageCode`. A language the tables do not have reads as English; a key
    // that language lacks gives the English text; a key that English lacks too comes back as itself.
    // Printed documents call this with the document's own language; their key is a variable (a
    // literal key goes through a document's labels, which the extraction reads).
    static QString tr(std::string_view key, std::string_view languageCode);

    // The form of `key`'s plural message that `count` takes in `languageCode`, with "%n" replaced
    // by the count. Falls back like the form above: a language without the message gives English's
    // forms, a key with one plain text gives that text, a key nobody has comes back as itself.
    static QString tr(std::string_view key, std::string_view languageCode, qint64 count);

    // Every key of the table, in the order of the English file.
    static std::span<const std::string_view> keys();
    // Whether `languageCode`'s own file has a text for `key` (no fallback to English).
    static bool has(std::string_view key, std::string_view languageCode);
};

// The text of `key` in the language the interface shows now (read through localeHook at each call);
// English while no settings state exists or when the hook cannot answer. Never throws.
// Inside QObject classes write kv::tr, since QObject::tr hides it.
QString tr(std::string_view key);

// The plural form of `key` for `count` in the language the interface shows now, "%n" replaced by
// the count: kv::tr("cart_items_count", 3) gives "3 items".
QString tr(std::string_view key, qint64 count);

}  // namespace kv
