/*
 * Checks the demo shop's data against the types, key orders and cross-references its readers
 * depend on, and checks how a shop numbers new records. The seed tests read one shared constant
 * shop through collection(), so none can alter what another sees. Small helpers carry the repeated
 * rules: text that may be null, names in three languages, uniqueness, EAN-13 check digits and the
 * layout of scale labels. An ASSERT guards steps that could not go on after a failure, while an
 * EXPECT lets a loop continue and report further records. The id test builds its own empty shop
 * because it has to change it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "demo_shop.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Built on the first call and kept for the whole run; handing it out as const stops a test from
// changing data the others read.
const DemoShop& shop() {
    static const DemoShop demo = DemoShop::demo();
    return demo;
}

// at() throws on an absent name, which googletest reports as a failure of the running test.
// DemoShop::collection cannot be used here, since it is not a const method.
const Json& collection(const char* name) {
    return shop().data.at(name);
}

// Keeps the order in which the object yields its members, so a comparison covers key order as well
// as the set of keys.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

// Empty text is refused explicitly, because std::all_of is true for an empty range.
bool allDigits(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isTextOrNull(const Json& value) {
    return value.is_string() || value.is_null();
}

// The type is tested first since get<std::string>() throws on a value that is not text.
bool isNonEmptyText(const Json& value) {
    return value.is_string() && !value.get<std::string>().empty();
}

// The EAN-13 check digit of twelve digits: weights 1 and 3 from the left.
char ean13CheckDigit(const std::string& twelve) {
    // Needs at least twelve characters, all digits. For "210004201250" the even positions add up
    // to 10 and the odd ones to 7, so the sum is 10 + 3 * 7 = 31 and the check digit is 10 - 1 =
    // 9. The outer % 10 turns a result of 10 into 0 when the sum is a multiple of ten.
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (twelve[i] - '0') * (i % 2 == 0 ? 1 : 3);
    return char('0' + (10 - sum % 10) % 10);
}

// Length and digits are tested before the check digit, which indexes twelve characters and does
// arithmetic on them.
bool isValidEan13(const std::string& code) {
    return code.size() == 13 && allDigits(code) && ean13CheckDigit(code.substr(0, 12)) == code[12];
}

// The product code of a label scale's barcode under the default layout: prefix "21", 13 characters,
// product code at positions 2 to 6, weight digits at 7 to 11.
std::optional<std::string> scaleProductCode(const std::string& code) {
    // The length test must come first: substr throws when its start lies past the end.
    // "2100042012509" gives "00042", leading zeros kept, with "01250" as the weight digits. The
    // check digit is not verified here; callers do that with isValidEan13.
    if (code.size() != 13 || code.rfind("21", 0) != 0 || !allDigits(code.substr(7, 5))) return std::nullopt;
    return code.substr(2, 5);
}

// Every product and variant whose sku or barcode is exactly key, as "p<id>" / "v<id>".
std::vector<std::string> holdersOf(const std::string& key) {
    // A null barcode matches nothing, and an item whose sku and barcode both equal the key is
    // still listed once.
    auto holds = [&](const Json& item) {
        return item.at("sku") == key || (item.at("barcode").is_string() && item.at("barcode") == key);
    };
    std::vector<std::string> found;
    for (const auto& product : collection("products")) {
        if (holds(product)) found.push_back("p" + product.at("id").dump());
        for (const auto& variant : product.at("variants"))
            if (holds(variant)) found.push_back("v" + variant.at("id").dump());
    }
    return found;
}

// The ASSERT ends only this helper, not the test that called it, so the caller carries on with its
// next check. Testing contains() before at() turns a missing language into a reported failure
// instead of an exception.
void expectTrilingual(const Json& names, const std::string& where) {
    ASSERT_TRUE(names.is_object()) << where;
    for (const char* language : {"en", "fr", "ar"})
        EXPECT_TRUE(names.contains(language) && isNonEmptyText(names.at(language)))
            << where << " " << language;
}

template <typename T>
void expectUnique(const std::vector<T>& values, const std::string& what) {
    std::set<T> seen;
    // insert().second is false when the value is already in the set, so 7, 9, 7 reports the second
    // 7. T needs operator< for the set and operator<< for the message.
    for (const auto& v : values) EXPECT_TRUE(seen.insert(v).second) << what << " repeated: " << v;
}

}  // namespace

TEST(DemoSeedTest, SignInUsersCoverEveryRoleWithUniqueFourDigitPins) {
    const Json& users = collection("users");
    const Json& settings = collection("settings");
    std::set<std::string> roles;
    std::vector<std::string> pins;
    std::vector<long long> ids;
    for (const auto& user : users) {
        // The user list reply: exactly these keys, in this order.
        EXPECT_EQ(keysOf(user), (std::vector<std::string>{"id", "name", "email", "pin_code", "role",
                                                          "branch_name", "tenant_name"}));
        // Checked before the conversion below, because a wrong type there would throw or be
        // converted silently.
        ASSERT_TRUE(user.at("id").is_number_integer());
        ids.push_back(user.at("id").get<long long>());
        EXPECT_TRUE(isNonEmptyText(user.at("name")));
        EXPECT_TRUE(isNonEmptyText(user.at("email")));
        ASSERT_TRUE(user.at("pin_code").is_string()) << user.dump();
        const auto pin = user.at("pin_code").get<std::string>();
        EXPECT_TRUE(pin.size() == 4 && allDigits(pin)) << pin;
        pins.push_back(pin);
        roles.insert(user.at("role").get<std::string>());
        // Users repeat the branch and tenant names held in the settings, so renaming either in the
        // seed means changing both places.
        EXPECT_EQ(user.at("branch_name"), settings.at("branch_name"));
        EXPECT_EQ(user.at("tenant_name"), settings.at("tenant_name"));
    }
    // Comparing whole sets fails on a role that is missing and also on one that is not listed
    // here. It also fails if there are no users at all.
    EXPECT_EQ(roles,
              (std::set<std::string>{"cashier", "waiter", "branch_manager", "branch_admin", "branch_owner"}));
    expectUnique(pins, "PIN");
    expectUnique(ids, "user id");
}

// Each element as the catalogue pull reads it: a wrong type there fails the terminal's whole pull.
TEST(DemoSeedTest, CatalogueHasTheTypesThePullRequires) {
    // Collected before the products are read, so that each product's category_id can be looked up
    // among the ids that exist.
    std::set<long long> categoryIds;
    for (const auto& category : collection("categories")) {
        ASSERT_TRUE(category.at("id").is_number_integer());
        categoryIds.insert(category.at("id").get<long long>());
        EXPECT_TRUE(category.at("parent_id").is_null() || category.at("parent_id").is_number_integer());
        expectTrilingual(category.at("name"), "category " + category.at("id").dump());
        EXPECT_TRUE(isTextOrNull(category.at("image")));
    }

    // Exact lookup of a double is sound here because whole numbers are represented exactly; a rate
    // written as 20 or as 20.0 matches the same entry.
    const std::set<double> moroccanVatRates{0, 7, 10, 14, 20};
    ASSERT_FALSE(collection("products").empty());
    for (const auto& product : collection("products")) {
        const std::string where = "product " + product.at("id").dump();
        ASSERT_TRUE(product.at("id").is_number_integer()) << where;
        expectTrilingual(product.at("name"), where);
        EXPECT_TRUE(isNonEmptyText(product.at("sku"))) << where;
        EXPECT_TRUE(isTextOrNull(product.at("barcode"))) << where;
        // The key has to be present even when there is no description, since at() throws on an
        // absent one; null is the way to leave it out.
        if (!product.at("description").is_null()) expectTrilingual(product.at("description"), where);
        ASSERT_TRUE(product.at("category_id").is_number_integer()) << where;
        EXPECT_TRUE(categoryIds.count(product.at("category_id").get<long long>())) << where;
        EXPECT_TRUE(product.at("image").is_null()) << where;
        ASSERT_TRUE(product.at("price").is_number()) << where;
        const double price = product.at("price").get<double>();
        EXPECT_GT(price, 0) << where;
        ASSERT_TRUE(product.at("min_price").is_number()) << where;
        // The minimum may equal the price, whereas a wholesale price has to be strictly lower or
        // null.
        EXPECT_LE(product.at("min_price").get<double>(), price) << where;
        const Json& wholesale = product.at("wholesale_price");
        EXPECT_TRUE(wholesale.is_null() || (wholesale.is_number() && wholesale.get<double>() < price))
            << where;
        ASSERT_TRUE(product.at("tax_rate").is_number()) << where;
        EXPECT_TRUE(moroccanVatRates.count(product.at("tax_rate").get<double>())) << where;
        EXPECT_TRUE(product.at("is_weighed").is_boolean()) << where;
        EXPECT_TRUE(product.at("stock_quantity").is_number()) << where;
        ASSERT_TRUE(product.at("variants").is_array()) << where;
        // An empty array passes: a product without variants still carries the key.
        for (const auto& variant : product.at("variants")) {
            const std::string at = where + " variant " + variant.at("id").dump();
            EXPECT_TRUE(variant.at("id").is_number_integer()) << at;
            // A variant names its parent although it is nested inside it, and the two ids have to
            // agree.
            EXPECT_EQ(variant.at("product_id"), product.at("id")) << at;
            EXPECT_TRUE(isNonEmptyText(variant.at("sku"))) << at;
            EXPECT_TRUE(isTextOrNull(variant.at("barcode"))) << at;
            EXPECT_TRUE(variant.at("price").is_number() && variant.at("price").get<double>() > 0) << at;
            EXPECT_TRUE(variant.at("min_price").is_number()) << at;
            EXPECT_TRUE(variant.at("stock_quantity").is_number() && variant.at("stock_quantity") >= 0) << at;
            EXPECT_TRUE(variant.at("attributes").is_object() && !variant.at("attributes").empty()) << at;
        }
    }
}

TEST(DemoSeedTest, IdsSkusAndBarcodesAreUnique) {
    // Product ids and variant ids are numbered apart, so product 5 and variant 5 may coexist. Skus
    // and barcodes are pooled across products and variants, because a search by code looks at
    // both.
    std::vector<long long> productIds, variantIds;
    std::vector<std::string> skus, barcodes;
    for (const auto& product : collection("products")) {
        productIds.push_back(product.at("id").get<long long>());
        skus.push_back(product.at("sku").get<std::string>());
        // Null barcodes are left out; otherwise two items without a barcode would count as a
        // repeat.
        if (product.at("barcode").is_string()) barcodes.push_back(product.at("barcode").get<std::string>());
        for (const auto& variant : product.at("variants")) {
            variantIds.push_back(variant.at("id").get<long long>());
            skus.push_back(variant.at("sku").get<std::string>());
            if (variant.at("barcode").is_string())
                barcodes.push_back(variant.at("barcode").get<std::string>());
        }
    }
    expectUnique(productIds, "product id");
    expectUnique(variantIds, "variant id");
    expectUnique(skus, "sku");
    expectUnique(barcodes, "barcode");

    for (const char* name : {"categories", "customers", "units"}) {
        std::vector<long long> ids;
        for (const auto& item : collection(name)) ids.push_back(item.at("id").get<long long>());
        expectUnique(ids, std::string(name) + " id");
    }
}

TEST(DemoSeedTest, BarcodesAreValidEan13OutsideTheInStoreRange) {
    // Counts the barcodes really examined, so the test cannot pass merely because they are all
    // null.
    int checked = 0;
    auto check = [&](const Json& barcode, const std::string& where) {
        if (barcode.is_null()) return;
        const auto code = barcode.get<std::string>();
        EXPECT_TRUE(isValidEan13(code)) << where << ": " << code;
        // Codes starting with 2 are in-store labels; a packaged good there would be read as a
        // scale label with a weight.
        EXPECT_NE(code.front(), '2') << where << ": " << code;
        ++checked;
    };
    for (const auto& product : collection("products")) {
        check(product.at("barcode"), "product " + product.at("id").dump());
        for (const auto& variant : product.at("variants"))
            check(variant.at("barcode"), "variant " + variant.at("id").dump());
    }
    EXPECT_GT(checked, 0);
}

// A label scale prints "21", the product's 5-digit code, the weight and a check digit. The catalogue
// search finds the product whose sku or barcode equals that code; the till's scanner also tries the
// code without its leading zeros. The scales are given the product id as PLU number.
TEST(DemoSeedTest, ScaleLabelOfEveryWeighedProductFindsThatProduct) {
    // Guards against a pass with no weighed product in the catalogue, where the loop would check
    // nothing.
    int weighed = 0;
    for (const auto& product : collection("products")) {
        if (!product.at("is_weighed").get<bool>()) continue;
        ++weighed;
        const std::string where = "product " + product.at("id").dump();
        const auto sku = product.at("sku").get<std::string>();
        // The label has exactly five positions for the code: 2 prefix digits, 5 code digits, 5
        // weight digits and the check digit make 13.
        ASSERT_TRUE(sku.size() == 5 && allDigits(sku)) << where << ": " << sku;
        // stoll drops leading zeros, so sku "00042" has to belong to product 42.
        EXPECT_EQ(std::stoll(sku), product.at("id").get<long long>()) << where;
        // The label carries one product code and nothing that could tell variants apart.
        EXPECT_TRUE(product.at("variants").empty()) << where;

        // The weight is arbitrary: scaleProductCode only requires those five characters to be
        // digits.
        std::string label = "21" + sku + "01250";
        label += ean13CheckDigit(label);
        ASSERT_TRUE(isValidEan13(label));
        const auto code = scaleProductCode(label);
        ASSERT_TRUE(code.has_value()) << label;
        // Exactly one holder is required, so neither a variant nor another product's barcode may
        // share the code.
        EXPECT_EQ(holdersOf(*code), std::vector<std::string>{"p" + product.at("id").dump()}) << label;

        // A code of five zeros would leave nothing after stripping, and substr would throw on
        // npos.
        const auto firstDigit = code->find_first_not_of('0');
        ASSERT_NE(firstDigit, std::string::npos) << where;
        const std::string stripped = code->substr(firstDigit);
        // With sku "00042", an item whose sku or barcode is "42" would answer to the stripped
        // code. A code without a leading zero fails as well, since stripping leaves it unchanged
        // and it finds the product itself; weighed products therefore need ids below 10000.
        EXPECT_TRUE(holdersOf(stripped).empty()) << where << " is shadowed by " << stripped;
    }
    EXPECT_GT(weighed, 0);
}

TEST(DemoSeedTest, CustomersHaveTheTypesTheImportRequires) {
    // At least one customer must have a balance above zero, so the demo data includes that case.
    bool someoneOwes = false;
    for (const auto& customer : collection("customers")) {
        const std::string where = customer.dump();
        EXPECT_TRUE(customer.at("id").is_number_integer()) << where;
        EXPECT_TRUE(isNonEmptyText(customer.at("name"))) << where;
        // All four keys must be present, with null standing for an unknown value.
        for (const char* key : {"phone", "email", "address", "city"})
            EXPECT_TRUE(customer.contains(key) && isTextOrNull(customer.at(key))) << where << " " << key;
        ASSERT_TRUE(customer.at("balance").is_number()) << where;
        someoneOwes = someoneOwes || customer.at("balance").get<double>() > 0;
    }
    EXPECT_TRUE(someoneOwes);
}

TEST(DemoSeedTest, SettingsArePlainValuesAsTheServerSendsThem) {
    const Json& settings = collection("settings");
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.at("currency"), "DH");
    for (const char* key : {"locale", "branch_name", "tenant_name"})
        EXPECT_TRUE(isNonEmptyText(settings.at(key))) << key << ": " << settings.dump();
}

TEST(DemoSeedTest, TerminalRecordHasTextIdsAndAToken) {
    const Json& terminal = shop().terminal;
    // Compares key order as well as names, so a member added to or moved within the terminal
    // record fails here.
    EXPECT_EQ(keysOf(terminal),
              (std::vector<std::string>{"id", "device_name", "tenant_id", "branch_id", "api_token",
                                        "last_sync_at", "business_type", "email", "phone", "country"}));
    // These ids are digits held as text, unlike the integer ids of users and products.
    for (const char* key : {"id", "tenant_id", "branch_id"}) {
        ASSERT_TRUE(terminal.at(key).is_string()) << key;
        EXPECT_TRUE(allDigits(terminal.at(key).get<std::string>())) << key;
    }
    EXPECT_TRUE(isNonEmptyText(terminal.at("device_name")));
    EXPECT_TRUE(isNonEmptyText(terminal.at("api_token")));
    EXPECT_EQ(terminal.at("business_type"), "retail");
    for (const char* key : {"last_sync_at", "email", "phone", "country"})
        EXPECT_TRUE(isTextOrNull(terminal.at(key))) << key;
}

TEST(DemoSeedTest, UnitsConvertToExistingBaseUnits) {
    const Json& units = collection("units");
    // Returns a pointer into the shared shop rather than a copy, which lets the check below
    // compare addresses. The pointers stay good because nothing changes that shop.
    auto unitById = [&](const Json& id) -> const Json* {
        for (const auto& unit : units)
            if (unit.at("id") == id) return &unit;
        return nullptr;
    };
    std::vector<std::string> codes;
    for (const auto& unit : units) {
        const std::string where = unit.dump();
        expectTrilingual(unit.at("name"), where);
        ASSERT_TRUE(isNonEmptyText(unit.at("code"))) << where;
        // Recorded before base units are skipped, so the uniqueness check at the end covers them
        // too.
        codes.push_back(unit.at("code").get<std::string>());
        EXPECT_TRUE(unit.at("is_active").is_boolean()) << where;
        // A null base_unit_id marks a base unit, which has no conversion to check.
        if (unit.at("base_unit_id").is_null()) continue;
        const Json* base = unitById(unit.at("base_unit_id"));
        ASSERT_NE(base, nullptr) << where;
        // Same address means same record: a unit may not be its own base.
        EXPECT_NE(base, &unit) << where;
        // The base unit's name is repeated in the unit, and the whole object with its translations
        // has to match.
        EXPECT_EQ(unit.at("base_unit_name"), base->at("name")) << where;
        EXPECT_TRUE(unit.at("operator") == "*" || unit.at("operator") == "/") << where;
        // Shown as received: an integer reads "* 12", not "* 12.0".
        EXPECT_TRUE(unit.at("operator_value").is_number_integer() && unit.at("operator_value") > 0) << where;
    }
    expectUnique(codes, "unit code");
}

TEST(DemoSeedTest, SameShopOnEveryCall) {
    // Built afresh and compared with the shared one, so a random id or a current time placed in
    // the data or the terminal record would fail here.
    const DemoShop again = DemoShop::demo();
    EXPECT_EQ(again.data, shop().data);
    EXPECT_EQ(again.terminal, shop().terminal);
}

// A new id is above every id a collection holds and every id given before, however its records
// came (inserted, pushed straight into the collection, replaced, deleted).
TEST(DemoShopIdsTest, ANewIdIsAboveEveryRecordAndEveryIdGivenBefore) {
    // This local hides the shop() function, so the changes below stay within this test.
    DemoShop shop = DemoShop::empty();
    // Nothing is held or issued yet, so the highest is 0 and the first id is 1.
    EXPECT_EQ(shop.nextId("orders"), 1);
    shop.insert("orders", Json{{"id", 1}});
    EXPECT_EQ(shop.nextId("orders"), 2);
    shop.collection("orders").push_back(Json{{"id", 40}});  // added by hand, not through insert
    EXPECT_EQ(shop.nextId("orders"), 41);
    // The list is now shorter than what nextId had read, which makes it start over and find 1 as
    // the highest; the remembered 41 still gives 42.
    ASSERT_TRUE(shop.remove("orders", Json(40)));
    EXPECT_EQ(shop.nextId("orders"), 42) << "a deleted record's id never comes back";
    // The last record read replaced by one of a higher id, the collection as long as before.
    shop.collection("orders").back() = Json{{"id", 90}};
    EXPECT_EQ(shop.nextId("orders"), 91);
    // An earlier record replaced, and records removed from the middle.
    shop.collection("orders").push_back(Json{{"id", 95}});
    shop.collection("orders") = Json::array({Json{{"id", 200}}, Json{{"id", 3}}});
    EXPECT_EQ(shop.nextId("orders"), 201);
    // Uses up ids 202 to 1201, each record taking the id issued just before it is inserted.
    for (int i = 0; i < 1000; ++i) shop.insert("orders", Json{{"id", shop.nextId("orders")}});
    EXPECT_EQ(shop.nextId("orders"), 1202);
    EXPECT_EQ(shop.nextId("invoice_payments"), 1) << "any name numbers its own things";
}
