/*
 * Text matching for catalogue searches, as a LIKE pattern for SQL or as a direct check in memory.
 */
#include "features/catalog/data/catalog_search.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/database/text.h"

namespace kv::catalog_search {
namespace {

// Bytes outside A to Z pass unchanged, so UTF-8 letters stay intact, but "É" and "é" do not match.
constexpr char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string containsPattern(std::string_view text) {
    return db::containsPattern(text);
}

bool containsFolded(std::string_view haystack, std::string_view needle) {
    if (needle.empty()) return true;
    if (needle.size() > haystack.size()) return false;
    // Both sides are folded during the comparison, so neither text is copied.
    const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                [](char a, char b) { return foldAscii(a) == foldAscii(b); });
    return it != haystack.end();
}

}  // namespace kv::catalog_search
