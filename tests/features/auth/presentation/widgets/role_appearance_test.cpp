/*
 * Checks how a role becomes a label, a colour and a gradient, and how a name becomes its initial.
 * User cards and the PIN dialog have separate lookups that differ for waiters and for empty roles,
 * so each has its own table, walked row by row with the role named in every failure. Matching
 * ignores case and accepts a word inside a longer role, with the order of the tests deciding when
 * two would match.
 */
#include <gtest/gtest.h>

#include "features/auth/presentation/widgets/role_appearance.h"

using namespace kv;

namespace {

const QColor kIndigo(0xFF4F46E5), kAmber(0xFFD97706), kGreen(0xFF059669), kSky(0xFF0284C7), kGrey(0xFF6B7280);

// A role that is absent and one that is an empty string are separate cases, since the card lookup
// treats them differently.
struct RoleCase {
    std::optional<QString> role;
    QString badge;  // the label as badges show it, in capitals
    QColor color;
    QColor from, to;
};

// "CAISSIER principal" matches on part of its text. An absent role reads STAFF, but an empty one
// keeps an empty label, and both are grey.
TEST(RoleAppearanceTest, UserCardsTestTheRoleInOrderAndTranslateTheirLabels) {
    const std::vector<RoleCase> cases = {
        {"branch_owner", "OWNER", kIndigo, QColor(0xFF312E81), kIndigo},
        {"branch_admin", "ADMIN", kIndigo, QColor(0xFF312E81), kIndigo},
        {"owner_admin", "OWNER", kIndigo, QColor(0xFF312E81), kIndigo},  // owner is tested first
        {"Branch_Manager", "MANAGER", kAmber, QColor(0xFF92400E), kAmber},
        {"cashier", "CASHIER", kGreen, QColor(0xFF064E3B), kGreen},
        {"Caissier", "CASHIER", kGreen, QColor(0xFF064E3B), kGreen},
        {"CAISSIER principal", "CASHIER", kGreen, QColor(0xFF064E3B), kGreen},
        {"waiter", "WAITER", kSky, QColor(0xFF0C4A6E), kSky},
        {"Stock KEEPER", "STOCK KEEPER", kGrey, QColor(0xFF374151), kGrey},
        {std::nullopt, "STAFF", kGrey, QColor(0xFF374151), kGrey},
        {QString(""), "", kGrey, QColor(0xFF374151), kGrey},
    };
    for (const auto& c : cases) {
        const RoleAppearance look = userCardRoleAppearance(c.role);
        const QString name = c.role.value_or("(missing)");
        EXPECT_EQ(look.label.toUpper(), c.badge) << name.toStdString();
        EXPECT_EQ(look.color, c.color) << name.toStdString();
        EXPECT_EQ(look.gradientFrom, c.from) << name.toStdString();
        EXPECT_EQ(look.gradientTo, c.to) << name.toStdString();
    }
    // The other roles show themselves, lower-cased with a capital first letter.
    EXPECT_EQ(userCardRoleAppearance(QString("Stock KEEPER")).label, "Stock keeper");
}

// Here a waiter falls through to the grey default, where a card gives it sky blue, and an empty
// role reads STAFF just as an absent one does.
TEST(RoleAppearanceTest, PinDialogHasNoWaiterRowAndFixedEnglishLabels) {
    const std::vector<RoleCase> cases = {
        {"branch_owner", "OWNER", kIndigo, QColor(0xFF312E81), kIndigo},
        {"branch_admin", "ADMIN", kIndigo, QColor(0xFF312E81), kIndigo},
        {"branch_manager", "MANAGER", kAmber, QColor(0xFF92400E), kAmber},
        {"CaIsSiEr", "CASHIER", kGreen, QColor(0xFF064E3B), kGreen},
        {"waiter", "WAITER", kGrey, QColor(0xFF374151), kGrey},
        {std::nullopt, "STAFF", kGrey, QColor(0xFF374151), kGrey},
        {QString(""), "STAFF", kGrey, QColor(0xFF374151), kGrey},
    };
    for (const auto& c : cases) {
        const RoleAppearance look = pinDialogRoleAppearance(c.role);
        const QString name = c.role.value_or("(missing)");
        EXPECT_EQ(look.label.toUpper(), c.badge) << name.toStdString();
        EXPECT_EQ(look.color, c.color) << name.toStdString();
        EXPECT_EQ(look.gradientFrom, c.from) << name.toStdString();
        EXPECT_EQ(look.gradientTo, c.to) << name.toStdString();
    }
    // A role without a row of its own shows its own text with a capital first letter.
    EXPECT_EQ(pinDialogRoleAppearance(QString("waiter")).label, "Waiter");
}

// One letter even for several words: "  ana maria" gives "A". Accented letters are capitalised,
// Arabic ones have no case, and a blank or empty name gives an empty string.
TEST(RoleAppearanceTest, InitialsAreTheFirstWordsFirstLetter) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"  ana maria", "A"}, {"Youssef El Amrani", "Y"},
        {"émile", "É"},       {"سارة العلوي", "س"},
        {"   ", ""},          {"", ""},
        {"x", "X"},
    };
    for (const auto& [name, initials] : cases) EXPECT_EQ(userInitials(name), initials) << name.toStdString();
}

}  // namespace
