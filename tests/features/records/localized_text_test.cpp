#include <gtest/gtest.h>

#include <ostream>

#include "features/records/category.h"
#include "features/records/product.h"

namespace kv {
namespace {

struct NameCase {
    const char* texts;  // the map as JSON text, in the order it arrives
    const char* language;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.texts << " in \"" << c.language << '"';
}

// Requested language, then English, then the first entry of the map in its own order, else nothing.
const NameCase kNameCases[] = {
    {R"({"fr":"Pain","en":"Bread"})", "fr", "Pain"},
    {R"({"fr":"Pain","en":"Bread"})", "en", "Bread"},
    {R"({"fr":"Pain","en":"Bread"})", "ar", "Bread"},
    {R"({"fr":"Pain"})", "ar", "Pain"},
    {R"({"fr":"Pain"})", "en", "Pain"},
    {R"({})", "fr", ""},
    {R"({"fr":null,"en":"Bread"})", "fr", "Bread"},
    {R"({"ar":"خبز","fr":"Pain"})", "en", "خبز"},
    {R"({"fr":"Pain","ar":"خبز"})", "en", "Pain"},
    {R"({"fr":null,"en":null})", "en", ""},    // English null: falls to the first value, itself null
    {R"({"de":null,"fr":"Pain"})", "ar", ""},  // the first value is taken even when null
    {R"({"fr":"","en":"Bread"})", "fr", ""},   // an empty text is still that language's text
    {R"({"en":5})", "fr", "5"},                // a stray non-text value is shown as written
    {R"(null)", "en", ""},
    {R"("Bread")", "en", ""},
};

class LocalizedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocalizedNameTest, ProductAndCategoryNamesAndDescriptionsFallBackAlike) {
    const NameCase& c = GetParam();
    const Json texts = Json::parse(c.texts);
    const QString lang = QString::fromUtf8(c.language);
    const QString expected = QString::fromUtf8(c.expected);

    Product product{.id = 1, .name = texts, .description = texts};
    Category category{.id = 2, .name = texts};

    EXPECT_EQ(product.localizedName(lang), expected);
    EXPECT_EQ(product.localizedDescription(lang), expected);
    EXPECT_EQ(category.localizedName(lang), expected);
}

INSTANTIATE_TEST_SUITE_P(Table, LocalizedNameTest, ::testing::ValuesIn(kNameCases));

TEST(LocalizedDescriptionTest, ProductWithoutDescriptionGivesEmptyTextInEveryLanguage) {
    const Product product{.id = 1, .name = Json{{"en", "Bread"}}};
    for (const char* lang : {"en", "fr", "ar", ""}) {
        EXPECT_EQ(product.localizedDescription(QString::fromLatin1(lang)), QString()) << lang;
    }
}

}  // namespace
}  // namespace kv
