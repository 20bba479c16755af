#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// The back office's own settings of a product, kept beside the catalogue's columns so that the
// product editor and the back office's tabs read back what was saved: the product's type and how its
// price is typed, its cost excluding tax, whether it is active, stocked and where it is sold, its
// brand, scale code and label format, its units and its stock levels. A record's value is kept when it
// is of its key's kind: texts ("type", "price_mode", "brand", "plu_code", "barcode_format",
// "sale_unit", "purchase_unit"; at most json::kTextLimit bytes), numbers ("cost_ht", "min_stock",
// "max_stock", "reorder_point", "reorder_qty"; kept as decimals) and flags ("is_active",
// "is_stockable", "is_for_sale", "is_raw_material", "is_sold_in_pos", "is_sold_on_web",
// "is_invoiceable"; read as weighedFlag reads, from a boolean, a number or a text). Anything else,
// null included, is left out. The keys come in the order of productDetailKeys(); none when nothing is
// kept.
std::optional<Json> productDetails(const Json& record);
// The keys productDetails reads, in its order.
const std::vector<std::string_view>& productDetailKeys();

// The same keys of an editor's payload, as a merge patch of the kept details: a value of its kind sets
// its key, null or a value of another kind removes it. None when the payload names none of them.
std::optional<Json> productDetailsPatch(const Json& payload);

}  // namespace kv::catalog_rules
