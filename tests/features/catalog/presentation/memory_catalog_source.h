#pragma once

// A catalogue kept in memory for the selling screen's tests: its queries deliver at once and again
// whenever the test changes the lists (a category and a search text filter as the stored queries
// do, on the sku, the barcode and the names; a page with the total), codes are found as the stored
// catalogue finds them (a product's barcode, a variant's barcode, a product's sku, a variant's sku,
// first in the list), and a cart that records what it is given.

#include <map>
#include <memory>
#include <vector>

#include "features/catalog/presentation/bloc/catalog_source.h"
#include "features/catalog/presentation/logic/cart_sink.h"

namespace kv::test {

class MemoryCatalogSource final : public CatalogSource {
public:
    std::vector<Product> products;
    std::vector<Category> categories;
    // Searches cannot be answered yet (their texts are being prepared): they deliver pending pages.
    bool searchesPending = false;

    Subscription watchCategories(CategoriesListener onCategories) override {
        const int id = ++next_;
        categoryWatches_[id] = onCategories;
        onCategories(categories);
        return Subscription([this, id] { categoryWatches_.erase(id); });
    }

    Subscription watchProducts(ProductQuery query, PageListener onPage) override {
        const int id = ++next_;
        productWatches_[id] = {query, onPage};
        onPage(select(query));
        return Subscription([this, id] { productWatches_.erase(id); });
    }

    std::optional<CodeMatch> findByCode(const QString& code) override {
        ++lookups;
        for (int step = 0; step < 4; ++step) {
            const bool byBarcode = step < 2, ofVariant = step % 2 == 1;
            for (const Product& p : products) {
                if (!ofVariant) {
                    if (byBarcode ? p.barcode == code : p.sku == code) return CodeMatch{p, std::nullopt};
                    continue;
                }
                for (const ProductVariant& v : p.variants)
                    if (byBarcode ? v.barcode == code : v.sku == code) return CodeMatch{p, v.id};
            }
        }
        return std::nullopt;
    }
    int lookups = 0;

    // Replaces the stored products (or categories) and delivers them to every open query.
    void setProducts(std::vector<Product> list) {
        products = std::move(list);
        auto watches = productWatches_;
        for (auto& [id, w] : watches) w.second(select(w.first));
    }
    void setCategories(std::vector<Category> list) {
        categories = std::move(list);
        auto watches = categoryWatches_;
        for (auto& [id, w] : watches) w(categories);
    }
    std::size_t openQueries() const { return productWatches_.size() + categoryWatches_.size(); }

private:
    ProductPage select(const ProductQuery& query) const {
        if (searchesPending && query.searchText && !query.searchText->isEmpty())
            return ProductPage{.offset = query.offset, .pending = true};
        std::vector<Product> out;
        for (const auto& p : products) {
            if (query.categoryId && p.categoryId != query.categoryId) continue;
            if (query.searchText && !query.searchText->isEmpty()) {
                const QString& t = *query.searchText;
                bool hit = p.sku.contains(t, Qt::CaseInsensitive) ||
                           (p.barcode && p.barcode->contains(t, Qt::CaseInsensitive));
                for (auto it = p.name.begin(); !hit && it != p.name.end(); ++it)
                    hit = it->is_string() &&
                          QString::fromStdString(it->get<std::string>()).contains(t, Qt::CaseInsensitive);
                if (!hit) continue;
            }
            out.push_back(p);
        }
        ProductPage page{.total = static_cast<std::int64_t>(out.size()), .offset = query.offset};
        for (std::int64_t i = query.offset; i < page.total && i < query.offset + query.limit; ++i)
            page.products.push_back(out[static_cast<std::size_t>(i)]);
        return page;
    }

    int next_ = 0;
    std::map<int, CategoriesListener> categoryWatches_;
    std::map<int, std::pair<ProductQuery, PageListener>> productWatches_;
};

class RecordingCartSink final : public CartSink {
public:
    std::vector<CartAddition> added;
    void addProduct(CartAddition addition) override { added.push_back(std::move(addition)); }
};

}  // namespace kv::test
