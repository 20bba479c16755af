#pragma once

#include <QString>

#include <cstddef>

#include "features/records/product.h"
#include "features/records/product_variant.h"

namespace kv::product_choice {

// What a tap on a product card does: a product with variants asks which one (and goes in with
// quantity 1, weighed or not), a weighed product asks for its weight, any other goes in at once with
// quantity 1.
enum class TapAction { chooseVariant, askWeight, addOne };
TapAction tapActionFor(const Product& product);

// The dialogs name the product in English (its "en" name, even an empty one), whatever the
// interface language; without one, these fixed words.
QString variantDialogTitle(const Product& product);  // else "Select Option"
QString weightDialogTitle(const Product& product);   // else "Product"

// A variant row's title: its attributes in their order as "key: value" joined by " | " ("size: L |
// colour: red"); without attributes "Variant " and its position counted from 1.
QString variantTitle(const ProductVariant& variant, std::size_t position);
// "SKU: " and the variant's sku.
QString variantSubtitle(const ProductVariant& variant);

}  // namespace kv::product_choice
