/*
 * Runs the barcode parser over two tables and compares each outcome with an expected product code,
 * value and value type, or with no result at all. One table feeds a single layout to `parse`; the
 * other feeds an ordered list of scale profiles to `parseWithProfiles`. Small builder functions
 * keep the rows short, and each row's text becomes part of its test name. In the rows,
 * `std::nullopt` stands for a code that cannot be read.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "features/device/barcode/barcode_parser.h"

namespace kv {
// Has to live in the namespace of ParsedBarcode, since GoogleTest finds it by argument-dependent
// lookup when it prints a failed comparison.
void PrintTo(const ParsedBarcode& b, std::ostream* os) {
    *os << "ParsedBarcode(" << b.productCode.toStdString() << ", " << b.value << ", "
        << toString(b.valueType).toStdString() << ")";
}
}  // namespace kv

using namespace kv;

namespace {

// GoogleTest accepts only letters, digits and underscores in parameter names, so each other
// character becomes an underscore: "empty list, code" turns into "empty_list__code". Names within
// a table must still differ after that. The cast is needed because isalnum is undefined for
// negative char values.
std::string testName(const char* text) {
    std::string name;
    for (const char ch : std::string(text)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
}

ParsedBarcode weight(const char* code, double kg) {
    return {code, kg, BarcodeValueType::weight};
}

ParsedBarcode price(const char* code, double amount) {
    return {code, amount, BarcodeValueType::price};
}

// `decimals` is the power of ten the digits are divided by: 00250 with 2 gives 2.5, and 00012 with
// -2 gives 1200. Positions count from 0 and include the prefix.
ScaleConfig layout(QString prefix, int length, int codeStart, int codeLength, int valueStart, int valueLength,
                   int decimals, ScaleValueType type = ScaleValueType::weight) {
    return {prefix, length, codeStart, codeLength, valueStart, valueLength, decimals, type};
}

// Without a config argument the profile carries a default-constructed layout, which is enough for
// the modes that read no barcode.
ScaleProfile profile(const char* id, ScaleConnectionMode mode, ScaleConfig config = {}) {
    ScaleProfile p;
    p.id = id;
    p.label = id;
    p.connectionMode = mode;
    p.barcodeConfig = config;
    return p;
}

// ---- One layout ----

struct ParseCase {
    // The name is shown in failures and used for the test name; an empty `{}` as config stands for
    // the default layout.
    const char* name;
    QString code;
    ScaleConfig config;
    std::optional<ParsedBarcode> expected;
};

// In 2100042015007 the prefix is 21, positions 2 to 6 hold 00042 and positions 7 to 11 hold 01500,
// so three decimals give 1500 / 1000 = 1.5. In the row with overlapping spans the value starts at
// 5 for 4 characters, which reads 4201 and gives 42.01 with two decimals, although 4 and 2 also
// belong to the product code. The lowest int is written as a subtraction because 2147483648 does
// not fit an int.
const ParseCase kParseCases[] = {
    // The default layout: 21, product code at 2 for 5, weight in grams at 7 for 5, check digit ignored.
    {"default layout", "2100042015007", {}, weight("00042", 1.5)},
    {"last character is never read", "210004201500X", {}, weight("00042", 1.5)},
    {"leading zeros of the code are kept", "2100000000019", {}, weight("00000", 0.001)},
    {"twelve characters", "210004201500", {}, std::nullopt},
    {"fourteen characters", "21000420150070", {}, std::nullopt},
    {"prefix 22 does not fit 21", "2200042015007", {}, std::nullopt},
    {"empty code", "", {}, std::nullopt},
    // The value must be plain ASCII digits: nothing else reads as a number here.
    {"letter in the value", "21000420A5007", {}, std::nullopt},
    {"minus sign and point in the value", "2100042-1.234", {}, std::nullopt},
    {"plus sign in the value", "2100042+1500X", {}, std::nullopt},
    {"decimal point in the value", "21000421.5007", {}, std::nullopt},
    {"exponent in the value", "21000421e037X", {}, std::nullopt},
    {"space in the value", "2100042 15007", {}, std::nullopt},
    {"Arabic-Indic digits in the value", QString::fromUtf8("2100042٠١٥٠٠7"), {}, std::nullopt},
    {"fullwidth digits in the value", QString::fromUtf8("2100042０１５００7"), {}, std::nullopt},
    // The product code is taken as it stands; the catalogue matches it literally.
    {"letters in the product code", "21AB-C2015007", {}, weight("AB-C2", 1.5)},

    {"price with two decimals", "2200042002507", layout("22", 13, 2, 5, 7, 5, 2, ScaleValueType::price),
     price("00042", 2.5)},
    {"no decimals", "2100042001237", layout("21", 13, 2, 5, 7, 5, 0), weight("00042", 123)},
    {"negative decimals scale up", "2100042000127", layout("21", 13, 2, 5, 7, 5, -2), weight("00042", 1200)},
    {"empty prefix fits every code", "9900042015007", layout("", 13, 2, 5, 7, 5, 3), weight("00042", 1.5)},
    {"other positions", "2712345060", layout("27", 10, 2, 4, 6, 4, 1), weight("1234", 506)},
    {"overlapping spans are allowed", "2100042015007", layout("21", 13, 0, 7, 5, 4, 2),
     weight("2100042", 42.01)},
    {"value span past the end", "2100042015007", layout("21", 13, 2, 5, 10, 5, 3), std::nullopt},
    {"product code span past the end", "2100042015007", layout("21", 13, 11, 5, 7, 5, 3), std::nullopt},
    {"negative start", "2100042015007", layout("21", 13, -1, 5, 7, 5, 3), std::nullopt},
    {"negative span length", "2100042015007", layout("21", 13, 2, -5, 7, 5, 3), std::nullopt},
    {"empty value", "2100042015007", layout("21", 13, 2, 5, 7, 0, 3), std::nullopt},
    {"huge decimals give a weight of zero", "2100042015007", layout("21", 13, 2, 5, 7, 5, 2147483647),
     weight("00042", 0)},
    {"value too large for a number", QString(400, QLatin1Char('9')), layout("9", 400, 0, 1, 0, 400, 0),
     std::nullopt},
    {"huge negative decimals overflow", "2100042015007", layout("21", 13, 2, 5, 7, 5, -2147483647 - 1),
     std::nullopt},
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

// A parameterised fixture has one parameter type, so each table needs its own class.
class ParseTable : public ::testing::TestWithParam<ParseCase> {};

// The extreme rows pin down the limits: huge positive decimals shrink the value to zero and still
// count as a reading, while 400 nines or huge negative decimals go beyond what a double can hold
// and give no result.
TEST_P(ParseTable, Decodes) {
    EXPECT_EQ(BarcodeParser::parse(GetParam().code, GetParam().config), GetParam().expected);
}

// Without the naming function the tests would be numbered by position, and a row added in the
// middle would shift the names of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return testName(info.param.name); });

TEST(ParsedBarcode, ValueTypeTextFormAndWeightFlag) {
    EXPECT_EQ(toString(BarcodeValueType::weight), "BarcodeValueType.weight");
    EXPECT_EQ(toString(BarcodeValueType::price), "BarcodeValueType.price");
    EXPECT_TRUE(weight("1", 1).isWeight());
    EXPECT_FALSE(price("1", 1).isWeight());
}

// ---- Profile lists ----

const ScaleConfig k21 = layout("21", 13, 2, 5, 7, 5, 3);
// The layouts must be defined before the profile table, which copies them while it is built at
// start-up.
const ScaleConfig k22Price = layout("22", 13, 2, 5, 7, 5, 2, ScaleValueType::price);
// The empty prefix also fits codes that k21 reads, and one decimal makes the result differ: 01500
// gives 150.0 here and 1.5 with k21. That is how the rows on list order show which profile was
// used.
const ScaleConfig kAny = layout("", 13, 2, 5, 7, 5, 1);

struct ProfilesCase {
    const char* name;
    std::vector<ScaleProfile> profiles;
    QString code;
    std::optional<ParsedBarcode> expected;
};

// The default layout applies only to an empty list; once there are profiles it is no fallback.
// Profiles in other connection modes are passed over even if their layout fits: in the row with a
// network scale first, kAny would read 00250 as a weight of 25.0, but the embedded profile gives
// the price 2.5.
const ProfilesCase kProfilesCases[] = {
    {"empty list uses the default layout", {}, "2100042015007", weight("00042", 1.5)},
    {"empty list, code the default layout cannot read", {}, "2200042015007", std::nullopt},
    {"only a network scale reads nothing",
     {profile("net", ScaleConnectionMode::networkTcp)},
     "2100042015007",
     std::nullopt},
    {"only a serial scale reads nothing",
     {profile("com", ScaleConnectionMode::serialCom)},
     "2100042015007",
     std::nullopt},
    {"embedded profile after a network one is used",
     {profile("net", ScaleConnectionMode::networkTcp, kAny),
      profile("emb", ScaleConnectionMode::embeddedBarcode, k22Price)},
     "2200042002507",
     price("00042", 2.5)},
    {"second profile reads what the first cannot",
     {profile("a", ScaleConnectionMode::embeddedBarcode, k21),
      profile("b", ScaleConnectionMode::embeddedBarcode, k22Price)},
     "2200042002507",
     price("00042", 2.5)},
    {"first profile in list order wins",
     {profile("a", ScaleConnectionMode::embeddedBarcode, k21),
      profile("b", ScaleConnectionMode::embeddedBarcode, kAny)},
     "2100042015007",
     weight("00042", 1.5)},
    {"first profile wins the other way round",
     {profile("b", ScaleConnectionMode::embeddedBarcode, kAny),
      profile("a", ScaleConnectionMode::embeddedBarcode, k21)},
     "2100042015007",
     weight("00042", 150.0)},
    {"no profile reads it: the default layout is not tried",
     {profile("b", ScaleConnectionMode::embeddedBarcode, k22Price)},
     "2100042015007",
     std::nullopt},
    {"non-digit value with profiles",
     {profile("a", ScaleConnectionMode::embeddedBarcode, k21)},
     "2100042-1.234",
     std::nullopt},
};

void PrintTo(const ProfilesCase& c, std::ostream* os) {
    *os << c.name;
}

class ProfilesTable : public ::testing::TestWithParam<ProfilesCase> {};

// Profiles are tried in list order and the first that can read the code decides, so reordering a
// row's list may change its expected value.
TEST_P(ProfilesTable, Decodes) {
    EXPECT_EQ(BarcodeParser::parseWithProfiles(GetParam().code, GetParam().profiles), GetParam().expected);
}

// The prefix `Cases` can be used again because the full test name also contains the fixture name.
INSTANTIATE_TEST_SUITE_P(Cases, ProfilesTable, ::testing::ValuesIn(kProfilesCases),
                         [](const auto& info) { return testName(info.param.name); });

}  // namespace
