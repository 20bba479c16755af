/*
 * Feeds literal JSON values straight to the catalogue rules, with no database or server, so a
 * failure points at the rule itself. One group covers the weighed flag, one the map of names by
 * language, one the tax rate. Input of an unexpected kind reads as false or an empty map, while a
 * tax rate sent as text throws.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/catalog/data/catalog_rules.h"

using namespace kv;

namespace {

TEST(CatalogRules, WeighedInEveryFormTheServerSendsIt) {
    for (const Json& yes : {Json(true), Json(1), Json(1.0), Json("1"), Json("true")}) {
        EXPECT_TRUE(catalog_rules::weighedFlag(yes)) << yes.dump();
    }
    // Being non-zero or non-empty is not enough: 2 and "yes" both read as false.
    for (const Json& no :
         {Json(false), Json(0), Json("0"), Json(nullptr), Json(2), Json("yes"), Json::object()}) {
        EXPECT_FALSE(catalog_rules::weighedFlag(no)) << no.dump();
    }
}

TEST(CatalogRules, NamesNeverBecomeTheTextNull) {
    EXPECT_EQ(catalog_rules::translations(Json{{"fr", "Thé"}, {"en", "Tea"}}),
              (Json{{"fr", "Thé"}, {"en", "Tea"}}));
    EXPECT_EQ(catalog_rules::translations(Json("Tea")), (Json{{"en", "Tea"}}));
    EXPECT_EQ(catalog_rules::translations(Json(42)), (Json{{"en", "42"}}));
    EXPECT_EQ(catalog_rules::translations(Json(nullptr)), Json::object());
    EXPECT_EQ(catalog_rules::translations(Json::array({"Tea"})), Json::object());
}

TEST(CatalogRules, TaxRateDefaultsWhenMissingAndRefusesOtherKinds) {
    EXPECT_EQ(catalog_rules::taxRate(Json{{"tax_rate", 7}}), 7.0);
    EXPECT_EQ(catalog_rules::taxRate(Json{{"tax_rate", 5.5}}), 5.5);
    EXPECT_EQ(catalog_rules::taxRate(Json::object()), catalog_rules::kDefaultTaxRate);
    EXPECT_EQ(catalog_rules::taxRate(Json{{"tax_rate", nullptr}}), catalog_rules::kDefaultTaxRate);
    EXPECT_THROW(catalog_rules::taxRate(Json{{"tax_rate", "20"}}), Exception);
}

}  // namespace
