#pragma once

#include <QString>

#include <string_view>

namespace kv {

// The kinds of business a branch's name may suggest.
enum class BranchKind { grocery, restaurant, pharmacy, electronics, cafe, retail, pos };

// The look of the selling screen's side rail and top bar, after the kind of business the branch
// name suggests: a grocery, a restaurant, a pharmacy, an electronics shop, a café, a retail shop, or
// the plain point-of-sale look when the name says nothing. The screens take the kind's colours from
// the theme's roles; the icon is a glyph name of the icon font.
struct BranchTheme {
    BranchKind kind;
    std::string_view label;  // the theme's name (UTF-8); no screen shows it
    std::string_view icon;

    QString labelText() const { return QString::fromUtf8(label.data(), qsizetype(label.size())); }

    // The theme of the first keyword list that has a keyword inside the lower-cased name (plain
    // substrings, accents significant), in the order grocery, restaurant, pharmacy, electronics,
    // café, retail; the "POS" theme when none has.
    static const BranchTheme& fromBranchName(const QString& name);

    bool operator==(const BranchTheme&) const = default;
};

namespace branch_themes {
inline constexpr BranchTheme grocery{BranchKind::grocery, "Grocery", "local_grocery_store"};
inline constexpr BranchTheme restaurant{BranchKind::restaurant, "Restaurant", "restaurant"};
inline constexpr BranchTheme pharmacy{BranchKind::pharmacy, "Pharmacy", "local_pharmacy"};
inline constexpr BranchTheme electronics{BranchKind::electronics, "Electronics", "devices"};
inline constexpr BranchTheme cafe{BranchKind::cafe, "Caf\u00e9", "local_cafe"};
inline constexpr BranchTheme retail{BranchKind::retail, "Retail", "storefront"};
inline constexpr BranchTheme pos{BranchKind::pos, "POS", "point_of_sale"};
}  // namespace branch_themes

}  // namespace kv
