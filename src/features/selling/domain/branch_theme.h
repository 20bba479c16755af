#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace kv {

// The colours of the selling screen's side rail and top bar, after the kind of business the branch
// name suggests: a grocery, a restaurant, a pharmacy, an electronics shop, a café, a retail shop, or
// the plain point-of-sale look when the name says nothing.
//
// Colours are ARGB (alpha first); the icon is a glyph name of the icon font.
struct BranchTheme {
    std::uint32_t primary;   // top of the rail, left end of the top bar's strip, the rail's shadow
    std::uint32_t dark;      // bottom of the rail
    std::uint32_t accent;    // right end of the strip, the top bar's icon, the user chip
    std::uint32_t light;     // ground of the top bar's icon square and of the user chip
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
inline constexpr BranchTheme grocery{0xFF166534, 0xFF14532D, 0xFF16A34A,
                                     0xFFF0FDF4, "Grocery",  "local_grocery_store"};
inline constexpr BranchTheme restaurant{0xFF7C2D12, 0xFF6B2110,   0xFFEA580C,
                                        0xFFFFF7ED, "Restaurant", "restaurant"};
inline constexpr BranchTheme pharmacy{0xFF164E63, 0xFF0E3A4A, 0xFF0891B2,
                                      0xFFECFEFF, "Pharmacy", "local_pharmacy"};
inline constexpr BranchTheme electronics{0xFF1E1B4B, 0xFF1A1840,    0xFF6D28D9,
                                         0xFFF5F3FF, "Electronics", "devices"};
inline constexpr BranchTheme cafe{0xFF451A03, 0xFF3B1502, 0xFFD97706, 0xFFFFFBEB, "Caf\u00e9", "local_cafe"};
inline constexpr BranchTheme retail{0xFF1E3A5F, 0xFF16294A, 0xFF2563EB, 0xFFEFF6FF, "Retail", "storefront"};
inline constexpr BranchTheme pos{0xFF1F2937, 0xFF111827, 0xFF3B82F6, 0xFFEFF6FF, "POS", "point_of_sale"};
}  // namespace branch_themes

}  // namespace kv
