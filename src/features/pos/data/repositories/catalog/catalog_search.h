#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/json.h"
#include "core/state/broadcast.h"
#include "features/pos/data/local/database/pos_database.h"

namespace kv::catalog_search {

// Search texts are matched literally: a "%" or "_" typed by the cashier is that character, not a
// wildcard. Matching ignores the case of ASCII letters only, as SQLite's LIKE does.

// The LIKE pattern "%<text>%" for "... LIKE ? ESCAPE '\'", with "\", "%" and "_" escaped.
std::string containsPattern(std::string_view text);

// Whether `haystack` contains `needle`, ignoring the case of ASCII letters. An empty needle is
// contained in everything.
bool containsFolded(std::string_view haystack, std::string_view needle);

// The texts of a translated-name map (never its language codes). A value that is not a text is
// taken in its JSON form; nested objects, lists and nulls are left out.
std::vector<std::string> nameTexts(const Json& names);

// The same texts from a stored name map (the JSON text of a name column, which reads as an empty
// map when it is not a JSON object), found without building the JSON value when the map is written
// the usual way.
std::vector<std::string> storedNameTexts(std::string_view stored);

// What a product watch selects: a category, a search text, and the product code of a scale barcode
// read from that text.
struct ProductSearch {
    std::optional<std::int64_t> categoryId;
    std::optional<std::string> text;         // UTF-8; never empty when set
    std::optional<std::string> productCode;  // only with a text
};

// Which products match a search text and which variants belong to which products, kept in memory
// so that a search does not read every products and product_variants row: each part is built from
// its table on first use and dropped whenever that table is announced as changed (every write of
// the program announces its tables). A product matches when its sku, its barcode or one of its
// names holds the text, or when its sku or barcode is the product code.
class ProductSearchIndex {
public:
    // Listens to the database's change announcements from now on.
    explicit ProductSearchIndex(PosDatabase& db);

    // The local ids of the products matching the search (which has a text), in table order.
    std::vector<std::int64_t> matchingProducts(const ProductSearch& search);

    // The local ids of the variant rows of these products (server ids), in table order.
    std::vector<std::int64_t> variantsOf(const std::vector<std::int64_t>& productIds);

private:
    // One product: its texts are segments of Products::texts, the sku first, then the barcode when
    // it has one, then its names.
    struct Entry {
        std::int64_t localId = 0;
        std::optional<std::int64_t> categoryId;
        std::uint32_t firstSegment = 0;
        std::uint16_t segments = 0;
        bool hasBarcode = false;
    };
    struct Products {
        std::vector<Entry> entries;
        std::string texts;
        std::vector<std::uint32_t> starts;  // where each segment begins, and the end of the last
    };
    void buildProducts();
    void buildVariants();

    PosDatabase& db_;
    std::optional<Products> products_;
    // (product server id, variant local id), sorted.
    std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> variants_;
    Subscription subscription_;
};

}  // namespace kv::catalog_search
