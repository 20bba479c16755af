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

// The barcode of a variant (0 or 1) of product `productId`.
std::string variantBarcode(int productId, int variant);

// A scale label (prefix 21, 1.234 kg) of a weighed product of a shop of this size: the product
// code inside it is that product's sku.
std::string scaleLabel(int products);

}  // namespace kv::bench
