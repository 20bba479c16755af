/*
 * Finds the products that hold a search text without querying the database for each search. The
 * first search copies the texts of every products row into one string with an offset table, and
 * the first variant lookup builds a sorted list of product and variant ids; both stay until a
 * change to their table is announced. Name columns go through a strict scanner first and reach the
 * JSON parser only when that gives up. matchingProducts answers with local ids while variantsOf
 * expects server ids, so the result of one cannot be passed straight to the other.
 */
#include "features/pos/data/repositories/catalog/catalog_search.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/database/json_map_converter.h"
#include "core/database/text.h"

namespace kv::catalog_search {
namespace {

// Bytes of 0x80 and above pass unchanged, so a multi-byte UTF-8 character compares byte for byte
// and "É" does not match "é".
constexpr char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text is refused here, before the loop below could
        // read past the view.
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC starts at 0x02, becomes 0x82 and ends
            // as 0x20AC.
            point = (point << 6) | (next & 0x3F);
        }
        // Refuses overlong forms and the surrogate range: ED A0 80 decodes to 0xD800.
        if (length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) return false;
        if (length == 4 && (point < 0x10000 || point > 0x10FFFF)) return false;
        i += length;
    }
    return true;
}

// The texts of a stored name map written the usual way, {"en":"...","fr":"..."}: plain texts
// without escapes, no key twice. Gives false for anything else, which the full parser then reads.
bool scanPlainNames(std::string_view s, std::vector<std::string_view>& keys,
                    std::vector<std::string_view>& texts) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    };
    // On success `i` stands just past the closing quote and `out` is a view into `s`, not a copy.
    // On failure `i` stays where it stopped, as the whole scan then gives up.
    auto plainString = [&](std::string_view& out) {
        if (i >= s.size() || s[i] != '"') return false;
        const std::size_t start = ++i;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                out = s.substr(start, i - start);
                ++i;
                return validUtf8(out);
            }
            if (c == '\\' || c < 0x20) return false;
            ++i;
        }
        return false;
    };
    skipSpace();
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    skipSpace();
    // The empty map ends here, so the loop can demand a key each time round; a comma right before
    // the closing brace therefore fails the scan.
    if (i < s.size() && s[i] == '}') {
        ++i;
        skipSpace();
        return i == s.size();
    }
    for (;;) {
        std::string_view key;
        std::string_view text;
        if (!plainString(key)) return false;
        // A parsed object holds one value per key, whereas this scan would return the texts of
        // both.
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
        keys.push_back(key);
        skipSpace();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        skipSpace();
        if (!plainString(text)) return false;
        texts.push_back(text);
        skipSpace();
        if (i >= s.size()) return false;
        if (s[i] == ',') {
            ++i;
            skipSpace();
            continue;
        }
        if (s[i] != '}') return false;
        ++i;
        skipSpace();
        return i == s.size();
    }
}

}  // namespace

std::string containsPattern(std::string_view text) {
    return db::containsPattern(text);
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    return it != haystack.end();
}

std::vector<std::string> nameTexts(const Json& names) {
    std::vector<std::string> texts;
    if (!names.is_object()) return texts;
    for (const auto& [language, value] : names.items()) {
        if (value.is_string()) {
            texts.push_back(value.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            texts.push_back(value.dump());
        }
    }
    return texts;
}

std::vector<std::string> storedNameTexts(std::string_view stored) {
    std::vector<std::string_view> keys;
    std::vector<std::string_view> plain;
    if (scanPlainNames(stored, keys, plain)) return {plain.begin(), plain.end()};
    return nameTexts(db::JsonMapConverter::fromSql(stored));
}

// The listener keeps `this`, so the index must stay at its address, and `db` must outlive it. A
// change only drops the stale part; the rebuild waits for the next lookup.
ProductSearchIndex::ProductSearchIndex(PosDatabase& db) : db_(db) {
    subscription_ = db_.tableUpdates().listen([this](const db::TableSet& tables) {
        if (tables.contains("products")) products_.reset();
        if (tables.contains("product_variants")) variants_.reset();
    });
}

// Fills a local value and stores it last, so a query that throws leaves products_ empty and the
// next search builds again. For a first row with sku "A1", barcode "99" and one name "Tea", texts
// is "A199Tea", starts is 0, 2, 4, 7, and the entry has firstSegment 0 and segments 3.
void ProductSearchIndex::buildProducts() {
    Products built;
    std::vector<std::string_view> keys;
    std::vector<std::string_view> plain;
    auto addSegment = [&](std::string_view text) {
        built.starts.push_back(static_cast<std::uint32_t>(built.texts.size()));
        built.texts.append(text);
    };
    db_.connection().query(
        "SELECT \"id\", \"category_id\", \"sku\", \"barcode\", \"name\" FROM \"products\"", {},
        [&](const db::RowReader& r) {
            Entry e;
            e.localId = r.int64(0);
            if (!r.isNull(1)) e.categoryId = r.int64(1);
            e.firstSegment = static_cast<std::uint32_t>(built.starts.size());
            addSegment(r.text(2));
            e.hasBarcode = !r.isNull(3);
            // A null barcode adds no segment, so the names begin at the second or the third
            // segment; hasBarcode tells which.
            if (e.hasBarcode) addSegment(r.text(3));
            // The same two lists serve every row, and a failed scan leaves what it had read in
            // them. Without clearing, a key of an earlier row would count as a duplicate.
            keys.clear();
            plain.clear();
            if (scanPlainNames(r.text(4), keys, plain)) {
                for (const auto text : plain) addSegment(text);
            } else {
                for (const auto& text : nameTexts(db::JsonMapConverter::fromSql(r.text(4)))) addSegment(text);
            }
            e.segments = static_cast<std::uint16_t>(built.starts.size() - e.firstSegment);
            built.entries.push_back(e);
        });
    // A segment ends where the next one begins; this closing offset gives the last one its end.
    built.starts.push_back(static_cast<std::uint32_t>(built.texts.size()));
    products_ = std::move(built);
}

void ProductSearchIndex::buildVariants() {
    std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
    db_.connection().query("SELECT \"product_id\", \"id\" FROM \"product_variants\"", {},
                           [&](const db::RowReader& r) { pairs.emplace_back(r.int64(0), r.int64(1)); });
    std::sort(pairs.begin(), pairs.end());
    variants_ = std::move(pairs);
}

std::vector<std::int64_t> ProductSearchIndex::matchingProducts(const ProductSearch& search) {
    if (!products_) buildProducts();
    const std::string_view texts = products_->texts;
    const auto& starts = products_->starts;
    auto segment = [&](std::uint32_t k) { return texts.substr(starts[k], starts[k + 1] - starts[k]); };
    const std::string_view needle = search.text ? std::string_view(*search.text) : std::string_view();

    std::vector<std::int64_t> ids;
    for (const auto& e : products_->entries) {
        if (search.categoryId && e.categoryId != search.categoryId) continue;
        bool match = !search.text.has_value();
        if (!match && search.productCode) {
            // The code must equal the whole sku or barcode, while the text below may lie anywhere
            // in a segment.
            match = segment(e.firstSegment) == *search.productCode ||
                    (e.hasBarcode && segment(e.firstSegment + 1) == *search.productCode);
        }
        for (std::uint32_t k = e.firstSegment; !match && k < e.firstSegment + e.segments; ++k) {
            match = containsFolded(segment(k), needle);
        }
        if (match) ids.push_back(e.localId);
    }
    return ids;
}

std::vector<std::int64_t> ProductSearchIndex::variantsOf(const std::vector<std::int64_t>& productIds) {
    if (!variants_) buildVariants();
    std::vector<std::int64_t> ids;
    for (const auto productId : productIds) {
        // No variant id sorts before INT64_MIN, so this lands on the product's first pair. With
        // pairs (5,11), (5,40), (8,3), product 5 gives 11 and 40 and the loop stops at 8.
        auto it = std::lower_bound(variants_->begin(), variants_->end(),
                                   std::pair<std::int64_t, std::int64_t>{productId, INT64_MIN});
        for (; it != variants_->end() && it->first == productId; ++it) ids.push_back(it->second);
    }
    // The ids were gathered product by product; sorting puts them in local id order. A product id
    // given twice yields its variants twice.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace kv::catalog_search
