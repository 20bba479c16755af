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
// them), and the editor's first values for what the catalogue does not hold (costs, type, flags).
ProductEditResult productEditStart(const Product& product);

// The update of an edited record: only the keys of the full payload whose values the user changed.
// Keys the editor never loaded (cost, type, flags, price mode; a category's active state) keep the
// server's values unless the user set them. An unchanged edit gives an empty object.
Json changedKeys(const Json& before, const Json& after);

// The payload of a product edit: `edited` against what the editor started from.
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
