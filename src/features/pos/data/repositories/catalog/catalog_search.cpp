#include "features/pos/data/repositories/catalog/catalog_search.h"

#include <algorithm>

#include "features/pos/data/local/database/json_map_converter.h"

namespace kv::catalog_search {
namespace {

constexpr char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string containsPattern(std::string_view text) {
    std::string pattern;
    pattern.reserve(text.size() + 8);
    pattern += '%';
    for (const char c : text) {
        if (c == '\\' || c == '%' || c == '_') pattern += '\\';
        pattern += c;
    }
    pattern += '%';
    return pattern;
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

bool ProductSearch::matchesText(std::string_view sku, const std::optional<std::string>& barcode,
                                const std::vector<std::string>& names) const {
    if (!text) return true;
    if (productCode && (sku == *productCode || (barcode && *barcode == *productCode))) return true;
    if (containsFolded(sku, *text) || (barcode && containsFolded(*barcode, *text))) return true;
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return containsFolded(name, *text); });
}

ProductSearchIndex::ProductSearchIndex(PosDatabase& db) : db_(db) {
    subscription_ = db_.tableUpdates().listen([this](const db::TableSet& tables) {
        if (tables.contains("products")) products_.reset();
        if (tables.contains("product_variants")) variants_.reset();
    });
}

void ProductSearchIndex::buildProducts() {
    std::vector<Entry> entries;
    db_.connection().query("SELECT \"id\", \"category_id\", \"sku\", \"barcode\", \"name\" FROM \"products\"",
                           {}, [&](const db::RowReader& r) {
                               Entry e;
                               e.localId = r.int64(0);
                               if (!r.isNull(1)) e.categoryId = r.int64(1);
                               e.sku = std::string(r.text(2));
                               if (!r.isNull(3)) e.barcode = std::string(r.text(3));
                               e.names = nameTexts(db::JsonMapConverter::fromSql(r.text(4)));
                               entries.push_back(std::move(e));
                           });
    products_ = std::move(entries);
}

void ProductSearchIndex::buildVariants() {
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> byProduct;
    db_.connection().query("SELECT \"id\", \"product_id\" FROM \"product_variants\"", {},
                           [&](const db::RowReader& r) { byProduct[r.int64(1)].push_back(r.int64(0)); });
    variants_ = std::move(byProduct);
}

std::vector<std::int64_t> ProductSearchIndex::matchingProducts(const ProductSearch& search) {
    if (!products_) buildProducts();
    std::vector<std::int64_t> ids;
    for (const auto& e : *products_) {
        if (search.categoryId && e.categoryId != search.categoryId) continue;
        if (search.matchesText(e.sku, e.barcode, e.names)) ids.push_back(e.localId);
    }
    return ids;
}

std::vector<std::int64_t> ProductSearchIndex::variantsOf(const std::vector<std::int64_t>& productIds) {
    if (!variants_) buildVariants();
    std::vector<std::int64_t> ids;
    for (const auto productId : productIds) {
        const auto it = variants_->find(productId);
        if (it != variants_->end()) ids.insert(ids.end(), it->second.begin(), it->second.end());
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace kv::catalog_search
