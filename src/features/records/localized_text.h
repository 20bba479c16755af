#pragma once

#include <QString>

#include "core/json/json.h"

namespace kv {

// Translated texts (product and category names, product descriptions) are JSON objects from a
// language code ("en", "fr", "ar") to the text in that language, kept exactly as the server and the
// local database hold them. A JSON object rather than a C++ map because the order of its entries is
// part of its meaning: when neither the requested language nor English is there, the first entry
// wins, and that must be the first entry of the JSON it came from. It also round-trips to the
// database's JSON columns unchanged.
//
// The text in `languageCode`; when that is missing or null, the English text; else the first value
// of the map (a null there gives empty text); else empty text. A value that is not a text is used
// in its JSON form. Anything but a JSON object counts as an empty map.
QString localizedText(const Json& texts, const QString& languageCode);

}  // namespace kv
