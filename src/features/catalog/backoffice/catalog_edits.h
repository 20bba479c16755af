#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "core/json/json.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {

// What the product editor shows for a stored product before the user touches anything: its own
// names, descriptions, codes, category, prices and tax rate (the price excluding tax worked out from
// them), and what the back office keeps of it beside the catalogue (Product::details: type, price
// mode, cost, status and channel flags, brand, scale code and format, units, stock levels). A
// setting the back office never gave takes the editor's first value, except the cost and the stock
// levels, which stay unknown (none); a product without a type but with variants is a variable one.
ProductEditResult productEditStart(const Product& product);

// Whether the product is active (as the back office keeps it; active when it never said).
bool productIsActive(const Product& product);
// The product's own minimum stock, when it has one above 0.
std::optional<double> productMinimumStock(const Product& product);

// The update of an edited record: only the keys of the full payload whose values the user changed.
// Keys the back office never gave (a category's active state) keep the server's values unless the
// user set them. An unchanged edit gives an empty object.
Json changedKeys(const Json& before, const Json& after);

// The payload of a product edit: `edited` against what the editor started from. A cost left empty
// is not sent.
Json productUpdatePayload(const Product& product, const ProductEditResult& edited);

// What the category editor starts from (the active switch on: a category carries no state).
CategoryEditResult categoryEditStart(const Category& category);
Json categoryUpdatePayload(const Category& category, const CategoryEditResult& edited);

// The categories that may become the parent of `editing` (none: a new category): every category
// but itself and its descendants, in list order, so that no edit makes a loop. A parent chain that
// already loops stops at the first category seen twice.
std::vector<Category> parentChoices(const std::vector<Category>& categories,
                                    std::optional<std::int64_t> editing);

// The ids of `id`'s descendants (children, their children, ...).
std::set<std::int64_t> descendantsOf(const std::vector<Category>& categories, std::int64_t id);

}  // namespace kv
