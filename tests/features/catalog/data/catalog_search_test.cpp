#include <gtest/gtest.h>

#include "core/database/json_map_converter.h"
#include "features/catalog/data/catalog_search.h"

using namespace kv;

namespace {

// The search reads stored names without decoding the usual ones; whatever the stored text, it
// finds exactly the texts the product shows.
TEST(CatalogSearch, StoredNamesGiveTheTextsOfTheNameAsItReads) {
    const char* stored[] = {
        R"({"en":"Green tea","fr":"Thé vert","ar":"شاي أخضر"})",
        R"( { "en" : "Tea" } )",
        R"({})",
        R"({"en":"Back\\slash \"quoted\"","fr":"\u00e9t\u00e9"})",
        R"({"en":"Tea","en":"Coffee"})",  // the same language twice
        R"({"en":42,"fr":true,"de":null,"es":{"x":"nested"},"it":["list"]})",
        R"(["Tea"])",
        R"("Tea")",
        R"({"en":"Tea")",
        "not json",
        "",
        "{\"en\":\"tab\there\"}",        // a raw control character is no valid JSON
        "{\"en\":\"\xff\xfe broken\"}",  // nor are bytes that are not UTF-8
    };
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        EXPECT_EQ(catalog_search::storedNameTexts(text),
                  catalog_search::nameTexts(db::JsonMapConverter::fromSql(text)));
    }
}

TEST(CatalogSearch, PatternsAndFoldingAreLiteral) {
    EXPECT_EQ(catalog_search::containsPattern(R"(50%_off\)"), R"(%50\%\_off\\%)");
    EXPECT_TRUE(catalog_search::containsFolded("Green TEA", "tea"));
    EXPECT_FALSE(catalog_search::containsFolded("ÉTÉ", "été")) << "only ASCII letters are folded";
    EXPECT_TRUE(catalog_search::containsFolded("anything", ""));
}

}  // namespace
