#include "features/catalog/backoffice/catalog_edits.h"

#include <map>

#include "features/catalog/backoffice/product_pricing.h"

namespace kv {
namespace {

LanguageTexts textsOf(const Json& map) {
    LanguageTexts texts;
    if (!map.is_object()) return texts;
    for (const char* language : {"en", "fr", "ar"}) {
        const auto it = map.find(language);
        if (it != map.end() && it->is_string() && !it->get<std::string>().empty())
            texts.push_back({QString::fromLatin1(language), QString::fromStdString(it->get<std::string>())});
    }
    return texts;
}

}  // namespace

ProductEditResult productEditStart(const Product& product) {
    ProductEditResult r;
    r.sku = product.sku;
    r.barcode = product.barcode && !product.barcode->isEmpty() ? product.barcode : std::nullopt;
    r.name = textsOf(product.name);
    if (product.description) {
        LanguageTexts description = textsOf(*product.description);
        if (!description.empty()) r.description = std::move(description);
    }
    r.categoryId = product.categoryId;
    r.taxRate = product.taxRate;
    const ProductPricing pricing(product.taxRate);
    r.price = priceOf(twoDecimals(product.price));
    r.priceHt = priceOf(pricing.htFromTtc(twoDecimals(product.price)));
    r.minPrice = priceOf(twoDecimals(product.minPrice));
    if (product.wholesalePrice) r.wholesalePrice = priceOf(twoDecimals(*product.wholesalePrice));
    r.isWeighed = product.isWeighed;
    return r;
}

Json changedKeys(const Json& before, const Json& after) {
    Json changes = Json::object();
    for (const auto& [key, value] : after.items()) {
        const auto it = before.find(key);
        if (it == before.end() || *it != value) changes[key] = value;
    }
    return changes;
}

Json productUpdatePayload(const Product& product, const ProductEditResult& edited) {
    return changedKeys(productPayload(productEditStart(product)), productPayload(edited));
}

CategoryEditResult categoryEditStart(const Category& category) {
    return CategoryEditResult{textsOf(category.name), category.parentId, true, std::nullopt};
}

Json categoryUpdatePayload(const Category& category, const CategoryEditResult& edited) {
    return changedKeys(categoryPayload(categoryEditStart(category)), categoryPayload(edited));
}

std::set<std::int64_t> descendantsOf(const std::vector<Category>& categories, std::int64_t id) {
    std::multimap<std::int64_t, std::int64_t> children;
    for (const Category& c : categories) {
        if (c.parentId) children.emplace(*c.parentId, c.id);
    }
    std::set<std::int64_t> found;
    std::vector<std::int64_t> open{id};
    while (!open.empty()) {
        const std::int64_t parent = open.back();
        open.pop_back();
        const auto [from, to] = children.equal_range(parent);
        for (auto it = from; it != to; ++it) {
            if (it->second != id && found.insert(it->second).second) open.push_back(it->second);
        }
    }
    return found;
}

std::vector<Category> parentChoices(const std::vector<Category>& categories,
                                    std::optional<std::int64_t> editing) {
    if (!editing) return categories;
    const std::set<std::int64_t> below = descendantsOf(categories, *editing);
    std::vector<Category> choices;
    for (const Category& c : categories) {
        if (c.id != *editing && !below.contains(c.id)) choices.push_back(c);
    }
    return choices;
}

}  // namespace kv
