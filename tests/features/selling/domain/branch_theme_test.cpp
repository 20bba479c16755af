#include <gtest/gtest.h>

#include "features/selling/domain/branch_theme.h"
#include "test_env.h"

using namespace kv;

namespace {

struct NameCase {
    const char16_t* branchName;
    const char* theme;
};

// The lists are tried in order and the keywords are plain substrings of the lower-cased name.
const NameCase kNames[] = {
    {u"Fast Food Express", "Grocery"},   // "food" (list 1) before "fast" (list 2)
    {u"Grocery Store", "Grocery"},       // list 1 before "store" (list 6)
    {u"\u00c9picerie Fine", "Grocery"},  // lower-cased with its accent: "épicerie"
    {u"Supermarch\u00e9", "POS"},        // neither "supermarche" nor "supermarket" is inside
    {u"Supermarche Atlas", "Grocery"},
    {u"Breakfast Club", "Restaurant"},  // "fast" inside the first word
    {u"Pizzeria Napoli", "Restaurant"},
    {u"Pharmacie du Centre", "Pharmacy"},
    {u"Sant\u00e9 Plus", "Pharmacy"},
    {u"TechStore", "Electronics"},  // list 4 before "store"
    {u"Coffee Shop", "Caf\u00e9"},  // list 5 before "shop"
    {u"BOULANGERIE DU CENTRE", "Caf\u00e9"},
    {u"Fashion House", "Retail"},
    {u"Magasin Central", "Retail"},
    {u"Atlas Branch", "POS"},
    {u"", "POS"},
};

TEST(BranchTheme, BranchNamesPickTheirTheme) {
    for (const auto& c : kNames) {
        const QString name = QString::fromUtf16(c.branchName);
        EXPECT_EQ(BranchTheme::fromBranchName(name).labelText(), QString::fromUtf8(c.theme))
            << name.toStdString();
    }
}

TEST(BranchTheme, TheFallbackThemeAndTheKindsTheScreensColour) {
    const BranchTheme& pos = BranchTheme::fromBranchName({});
    EXPECT_EQ(pos, branch_themes::pos);
    EXPECT_EQ(pos.kind, BranchKind::pos);
    EXPECT_EQ(pos.icon, "point_of_sale");
    EXPECT_EQ(BranchTheme::fromBranchName(QStringLiteral("Fast Food Express")).kind, BranchKind::grocery);
}

}  // namespace
