#pragma once

#include "core/json/json.h"

namespace kv::catalog_rules {

// How a product or category record from the server becomes this terminal's copy, wherever it comes
// from: the answer to an editor's save or the catalogue pull. Both must agree, or a product would
// change its tax rate or its weighing between a save and the next sync.

// The tax rate, in percent, of a product record that names none: no tax is claimed that the back
// office did not state.
inline constexpr double kDefaultTaxRate = 0.0;

// A translated name as the server sends it: an object is the language map (copied); a text is
// the English name; a number or a boolean is the English name in its JSON form; anything else
// (missing, null, a list) is no name at all, an empty map. Never the text "null".
Json translations(const Json& value);

// Whether a product is sold by weight: the boolean true, the number 1 or the text "1" or "true"
// (servers send the flag in all these forms). Anything else, missing included, is not weighed.
bool weighedFlag(const Json& value);

// The "tax_rate" of a product record: its number, or kDefaultTaxRate when it is missing or null.
// Any other kind of value throws kv::Exception.
double taxRate(const Json& record);

}  // namespace kv::catalog_rules
