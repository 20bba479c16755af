#pragma once

// The reply of a catalogue pull for a shop of a given size, in the shape the back office sends: the
// envelope, categories, products (each with its variants, names in three languages, prices, stock
// and time stamps), customers and settings. About 690 bytes per product with two variants, so that
// 100,000 products make the 69 MB reply of a real supermarket.

#include <string>

namespace kv::bench {

struct ReplySize {
    int products = 100'000;
    int variantsPerProduct = 2;
    int categories = 200;
    int customers = 5'000;
};

std::string catalogueReply(const ReplySize& size);

// The words of the generated names: a search for one finds about one product in 60.
inline constexpr const char* kSearchWord = "saffron";

// The barcode of the second variant of product `id`, and a scale label of product 4200 (weighed,
// its sku "04200").
std::string variantBarcode(int productId, int variant);
inline constexpr const char* kScaleLabel = "2104200012347";

}  // namespace kv::bench
