/*
 * Picks a selling-screen theme by searching the branch name for keywords. The name is lowered
 * once, then tried against an ordered table whose entries point to the shared theme constants, so
 * callers get a reference and no copy.
 */
#include "features/selling/domain/branch_theme.h"

#include <array>
#include <initializer_list>

namespace kv {
namespace {

struct KeywordList {
    const BranchTheme* theme;
    std::initializer_list<const char16_t*> keywords;
};

// Tested in this order: the first list with a keyword in the name wins, so "Fast Food Express" is a
// grocery ("food" comes before "fast").
const std::array<KeywordList, 6>& keywordLists() {
    // Keywords must be written in lower case, because only the name is lowered before the search.
    static const std::array<KeywordList, 6> lists{{
        {&branch_themes::grocery,
         {u"grocery", u"\u00e9picerie", u"supermarche", u"supermarket", u"food", u"fruits", u"l\u00e9gume"}},
        {&branch_themes::restaurant, {u"restaurant", u"brasserie", u"grill", u"pizz", u"burger", u"fast"}},
        {&branch_themes::pharmacy,
         {u"pharmacy", u"pharmacie", u"medical", u"sante", u"sant\u00e9", u"health"}},
        {&branch_themes::electronics,
         {u"electronic", u"\u00e9lectronique", u"tech", u"digital", u"informatique", u"computer"}},
        {&branch_themes::cafe, {u"cafe", u"caf\u00e9", u"coffee", u"bakery", u"boulangerie", u"patisserie"}},
        {&branch_themes::retail,
         {u"retail", u"boutique", u"shop", u"store", u"magasin", u"clothing", u"fashion"}},
    }};
    return lists;
}

bool containsAny(const QString& lowered, std::initializer_list<const char16_t*> keywords) {
    for (const char16_t* keyword : keywords) {
        // Matches inside words too: "Pizzeria" is found by "pizz", and "Workshop" by "shop".
        if (lowered.contains(QStringView(keyword))) return true;
    }
    return false;
}

}  // namespace

const BranchTheme& BranchTheme::fromBranchName(const QString& name) {
    const QString lowered = name.toLower();
    for (const auto& list : keywordLists()) {
        if (containsAny(lowered, list.keywords)) return *list.theme;
    }
    // An empty name ends here as well, as it contains no keyword.
    return branch_themes::pos;
}

}  // namespace kv
