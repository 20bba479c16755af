#pragma once

// The catalogue the catalogue benchmarks run over: 100,000 products with two variants each, named
// with trilingual names built from a list of words (a search for one word finds about one product
// in 60); every tenth product is weighed and has a five-digit scale code as its sku; odd products
// have a barcode, every variant has one.

#include <cstdio>
#include <string>
#include <vector>

#include "features/pos/data/local/database/pos_database.h"

namespace kv::bench {

inline constexpr int kCatalogueProducts = 100'000;

inline const std::vector<std::string>& catalogueWords() {
    static const std::vector<std::string> words = {
        "tea",     "coffee", "olive",  "butter",  "cheese", "yogurt", "bread",  "flour",  "sugar",
        "salt",    "pepper", "rice",   "pasta",   "tomato", "onion",  "garlic", "lemon",  "orange",
        "apple",   "banana", "milk",   "cream",   "honey",  "jam",    "cookie", "cake",   "water",
        "juice",   "soda",   "soap",   "shampoo", "tissue", "candle", "broom",  "bucket", "sponge",
        "battery", "bulb",   "cable",  "tape",    "pen",    "pencil", "paper",  "folder", "stapler",
        "glue",    "ruler",  "eraser", "marker",  "chalk",  "almond", "walnut", "raisin", "date",
        "fig",     "mint",   "thyme",  "cumin",   "ginger", "saffron"};
    return words;
}

// The barcode of product i (odd i only), and of variant v (0 or 1) of product i.
inline std::string productBarcode(int i) {
    return std::to_string(6110000000000LL + i);
}
inline std::string variantBarcode(int i, int v) {
    return std::to_string(6120000000000LL + 2 * i + v);
}

inline std::vector<db::CatalogProduct> catalogueProducts(int count = kCatalogueProducts) {
    const auto& words = catalogueWords();
    std::vector<db::CatalogProduct> products;
    products.reserve(count);
    for (int i = 1; i <= count; ++i) {
        const std::string& word = words[(i * 7) % words.size()];
        const std::string n = std::to_string(i);
        db::CatalogProduct p;
        p.id = i;
        p.name =
            Json{{"en", "Fine " + word + " " + n}, {"fr", "Beau " + word + " " + n}, {"ar", "منتج " + n}};
        const bool weighed = i % 10 == 0;
        char code[16];
        std::snprintf(code, sizeof code, "%05d", i / 10);
        p.sku = weighed ? std::string(code) : "SKU-" + n;
        if (i % 2) p.barcode = productBarcode(i);
        if (i % 5 == 0) p.description = Json{{"en", "A fine product number " + n}};
        p.categoryId = i % 200 + 1;
        p.image = "products/" + n + ".jpg";
        p.price = 10 + i % 100 * 0.5;
        p.taxRate = 20;
        p.isWeighed = weighed;
        for (int v = 0; v < 2; ++v) {
            db::CatalogVariant variant;
            variant.id = 2 * i - 1 + v;
            variant.sku = p.sku + (v ? "-L" : "-S");
            variant.barcode = variantBarcode(i, v);
            variant.price = p.price + v;
            variant.stockQuantity = 12.5 + v;
            variant.attributes = Json{{"size", v ? "L" : "S"}};
            p.variants.push_back(std::move(variant));
        }
        products.push_back(std::move(p));
    }
    return products;
}

}  // namespace kv::bench
