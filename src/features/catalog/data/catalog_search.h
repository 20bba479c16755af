#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "features/database/pos_database.h"
#include "features/database/product_search_index.h"

namespace kv::catalog_search {

// Search texts are matched literally: a "%" or "_" typed by the cashier is that character, not a
// wildcard. Matching ignores the case of ASCII letters only, as SQLite's LIKE does.

// The LIKE pattern "%<text>%" for "... LIKE ? ESCAPE '\'", with "\", "%" and "_" escaped.
std::string containsPattern(std::string_view text);

// Whether `haystack` contains `needle`, ignoring the case of ASCII letters. An empty needle is
// contained in everything.
bool containsFolded(std::string_view haystack, std::string_view needle);

// nameTexts and storedNameTexts: product_search_index.h (the product search is kept by the database).

// What a product watch selects: a category, a search text, and the product code of a scale barcode
// read from that text.
struct ProductSearch {
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> text;         // UTF-8; never empty when set
    std::optional<std::string> productCode;  // only with a text
};

}  // namespace kv::catalog_search
