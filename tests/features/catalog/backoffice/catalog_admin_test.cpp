// The back office's catalogue arithmetic and reads: the editor's price pairs and margins, what an
// edit sends, the parent choices of a category, stock statuses and the inventory's figures.
#include <gtest/gtest.h>

#include <QDir>

#include "core/database/connection.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/backoffice/catalog_reads.h"
#include "features/catalog/backoffice/inventory.h"
#include "features/catalog/backoffice/product_pricing.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/database/pos_database.h"
#include "test_env.h"

using namespace kv;

namespace {

// TTC is the price with tax and HT the one without, so HT = TTC / (1 + rate / 100), rounded to two
// decimals: 12.5 / 1.2 = 10.4167 gives 10.42, and 12 / 1.1 = 10.909 gives 10.91. Empty or
// unreadable text counts as 0 instead of failing.
TEST(ProductPricing, PricePairsFollowTheTaxRateOnTwoDecimals) {
    struct Case {
        const char* what;
        double rate;
        const char* typed;
        bool typedIsTtc;
        const char* other;
    };
    const Case cases[] = {
        {"TTC 10 at 20 %", 20, "10", true, "8.33"},
        {"TTC 12 at 20 %", 20, "12", true, "10.00"},
        {"TTC 12.5 at 20 %", 20, "12.5", true, "10.42"},
        {"HT 10 at 20 %", 20, "10", false, "12.00"},
        {"cost HT 5 at 20 %", 20, "5", false, "6.00"},
        {"cost HT 5 at 10 %", 10, "5", false, "5.50"},
        {"TTC 12 at 10 %", 10, "12.00", true, "10.91"},
        {"exempt", 0, "7.25", true, "7.25"},
        {"cleared", 20, "", true, "0.00"},
        {"unreadable", 20, "abc", false, "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProductPricing pricing(c.rate);
        // The typed side picks the direction of the conversion; the result is always the other
        // half of the pair.
        EXPECT_EQ(c.typedIsTtc ? pricing.htFromTtc(c.typed) : pricing.ttcFromHt(c.typed), c.other);
    }
}

// For 10 sold and 6 cost, the gross is 4.00; the margin rate is taken on the cost (4 / 6 = 66.7%),
// the markup rate on the selling price (4 / 10 = 40.0%), and the coefficient is 10 / 6 = 1.67.
// Where the divisor is 0 the figure is 0: a cost of 0 gives a margin rate of 0.0% and a
// coefficient of 0.00, while the markup is still 12 / 12 = 100.0%.
TEST(ProductPricing, MarginFiguresAreTakenOnThePricesExcludingTax) {
    struct Case {
        const char* sellingHt;
        const char* costHt;
        const char* gross;
        const char* marginRate;
        const char* markupRate;
        const char* coefficient;
        bool belowCost;
    };
    const Case cases[] = {
        {"10", "6", "4.00", "66.7%", "40.0%", "1.67", false},
        {"8.33", "10", "-1.67", "-16.7%", "-20.0%", "0.83", true},
        {"12", "0", "12.00", "0.0%", "100.0%", "0.00", false},
        {"0", "0", "0.00", "0.0%", "0.0%", "0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sellingHt) + " / " + c.costHt);
        const auto m = ProductPricing::margins(c.sellingHt, c.costHt);
        EXPECT_EQ(m.grossText(), c.gross);
        EXPECT_EQ(m.marginRateText(), c.marginRate);
        EXPECT_EQ(m.markupRateText(), c.markupRate);
        EXPECT_EQ(m.coefficientText(), c.coefficient);
        EXPECT_EQ(m.belowCost, c.belowCost);
    }
}

// What is kept is the longest valid beginning of the text, not a corrected number: "12.345" is cut
// to "12.34", not rounded, "1.2.3" ends before the second point and "3,5" before the comma. A text
// must start with a digit from 0 to 9, so "-5", ".5" and an Arabic digit leave nothing. "7."
// stays, so that decimals can still be typed after it.
TEST(ProductPricing, PriceFieldsKeepDigitsOnePointAndTwoDecimals) {
    const std::pair<const char*, const char*> cases[] = {
        {"12.345", "12.34"}, {"1.2.3", "1.2"}, {"-5", ""},   {"abc", ""}, {"7.", "7."}, {"", ""},
        {".5", ""},          {"10", "10"},     {"3,5", "3"}, {"٣", ""},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(priceInputFixup(typed), kept) << typed;
}

// Rates are matched with a small tolerance: 14.004 finds the standard choice at index 1. A rate
// far from all five, such as 5.5, is appended as a sixth choice at index 5, so saving the product
// cannot change its tax unasked.
TEST(ProductPricing, AnUnknownTaxRateStaysItsOwnChoice) {
    const auto standard = taxChoices();
    ASSERT_EQ(standard.size(), 5u);
    EXPECT_EQ(taxChoiceIndex(standard, 14.004), 1);
    EXPECT_EQ(taxChoiceIndex(taxChoices(14.004), 14.004), 1) << "a known rate adds no choice";
    EXPECT_EQ(taxChoices(14.004).size(), 5u);

    const auto withOwn = taxChoices(5.5);
    ASSERT_EQ(withOwn.size(), 6u);
    EXPECT_EQ(withOwn.back().rate, 5.5);
    EXPECT_EQ(taxChoiceIndex(withOwn, 5.5), 5) << "never turned into 20";
}

// The shared sample: its 5.5 rate is not a standard one, and it has no details and no variants, so
// tests add just what they need.
Product milk() {
    Product p;
    p.id = 7;
    p.name = Json{{"en", "Milk"}, {"fr", "Lait"}};
    p.sku = "MILK-1";
    p.barcode = "611000";
    p.categoryId = 3;
    p.price = 10;
    p.minPrice = 9;
    p.taxRate = 5.5;
    return p;
}

// The payload is the difference between the product's starting edit and the edited one. A key that
// is absent means "leave as it is", so each case starts from the same start value and changes a
// few fields.
TEST(ProductEdits, AnEditSendsOnlyTheKeysTheUserChanged) {
    const Product product = milk();
    const ProductEditResult start = productEditStart(product);
    EXPECT_EQ(start.taxRate, 5.5);
    // The price of 10 includes tax: 10 / 1.055 = 9.479, rounded to 9.48.
    EXPECT_EQ(start.priceHt, Money::fromDouble(9.48));

    EXPECT_EQ(productUpdatePayload(product, start), Json::object()) << "nothing changed, nothing sent";

    ProductEditResult renamed = start;
    // The empty third text is left out of the name altogether, not sent as an empty string.
    renamed.name = languageTextsOf("Whole milk", "Lait", "");
    EXPECT_EQ(productUpdatePayload(product, renamed),
              (Json{{"name", {{"en", "Whole milk"}, {"fr", "Lait"}}}}))
        << "no cost, type, flag, price mode or tax keys";

    ProductEditResult repriced = start;
    repriced.price = Money::fromDouble(12);
    // 12 / 1.055 = 11.374, so the pair matches what the editor would work out at 5.5 %.
    repriced.priceHt = Money::fromDouble(11.37);
    repriced.costHt = Money::fromDouble(6);
    repriced.isActive = false;
    const Json sent = productUpdatePayload(product, repriced);
    std::vector<std::string> keys;
    for (const auto& [key, value] : sent.items()) keys.push_back(key);
    // The keys are compared in the order they are written. A new price goes out as price with its
    // two tax forms, while the cost goes out alone, since no cost with tax was set.
    EXPECT_EQ(keys, (std::vector<std::string>{"price", "price_ht", "price_ttc", "cost_ht", "is_active"}));

    ProductEditResult cleared = start;
    // Both fields had a value in the sample, so emptying them is a change and must be told apart
    // from not touching them.
    cleared.barcode.reset();
    cleared.categoryId.reset();
    EXPECT_EQ(productUpdatePayload(product, cleared), (Json{{"barcode", nullptr}, {"category_id", nullptr}}))
        << "a value the user removed goes as null";
}

// The editor opens on what the back office keeps of the product beside the catalogue; what it never
// gave takes the editor's first values, but a cost or a stock level it never gave stays unknown.
TEST(ProductEdits, TheEditorStartsFromWhatTheBackOfficeKeepsOfTheProduct) {
    Product kept = milk();
    // Many of these values are the opposite of what the sample gets without details, so a field
    // that was not read would show up as a wrong value below.
    kept.details = Json{{"type", "service"},
                        {"price_mode", "ht"},
                        {"cost_ht", 6.004},
                        {"is_active", false},
                        {"is_stockable", false},
                        {"is_for_sale", false},
                        {"is_raw_material", true},
                        {"is_sold_in_pos", false},
                        {"is_sold_on_web", true},
                        {"is_invoiceable", false},
                        {"brand", "Centrale"},
                        {"plu_code", "00042"},
                        {"barcode_format", "code128"},
                        {"sale_unit", "l"},
                        {"purchase_unit", "box"},
                        {"min_stock", 4},
                        {"max_stock", 48},
                        {"reorder_point", 8},
                        {"reorder_qty", 24}};
    const ProductEditResult start = productEditStart(kept);
    EXPECT_EQ(start.type, "service");
    EXPECT_EQ(start.priceMode, "ht");
    EXPECT_EQ(start.costHt, Money::fromDouble(6.0));
    // 6.00 × 1.055 = 6.33. Only the cost without tax is stored, so its pair has to be derived.
    EXPECT_EQ(start.costTtc, Money::fromDouble(6.33)) << "worked out at the product's 5.5 %";
    EXPECT_FALSE(start.isActive);
    EXPECT_FALSE(start.isStockable);
    EXPECT_FALSE(start.isForSale);
    EXPECT_TRUE(start.isRawMaterial);
    EXPECT_FALSE(start.isSoldInPos);
    EXPECT_TRUE(start.isSoldOnWeb);
    EXPECT_FALSE(start.isInvoiceable);
    EXPECT_EQ(start.brand, "Centrale");
    EXPECT_EQ(start.pluCode, "00042");
    EXPECT_EQ(start.barcodeFormat, "code128");
    EXPECT_EQ(start.saleUnit, "l");
    EXPECT_EQ(start.purchaseUnit, "box");
    EXPECT_EQ(start.minStock, 4.0);
    EXPECT_EQ(start.maxStock, 48.0);
    EXPECT_EQ(start.reorderPoint, 8.0);
    EXPECT_EQ(start.reorderQty, 24.0);
    EXPECT_FALSE(productIsActive(kept));
    EXPECT_EQ(productMinimumStock(kept), 4.0);
    // The stored cost of 6.004 opens as 6.00, and that rounding must not pass for a change by the
    // user.
    EXPECT_EQ(productUpdatePayload(kept, start), Json::object()) << "opened and saved: nothing sent";

    const ProductEditResult plain = productEditStart(milk());
    // A default-made result is the reference for the editor's first values, so the checks below do
    // not spell those values out.
    const ProductEditResult fresh;
    EXPECT_EQ(plain.costHt, std::nullopt) << "a cost never given is not 0";
    EXPECT_EQ(plain.minStock, std::nullopt);
    EXPECT_EQ(plain.reorderQty, std::nullopt);
    EXPECT_EQ(plain.type, fresh.type);
    EXPECT_EQ(plain.isActive, fresh.isActive);
    EXPECT_EQ(plain.saleUnit, fresh.saleUnit);
    EXPECT_TRUE(productIsActive(milk()));
    EXPECT_EQ(productMinimumStock(milk()), std::nullopt);

    // Neither the type nor the unit is stored here: both are inferred, the type from the variants
    // and the unit from the weighed flag.
    Product sizes = milk();
    sizes.variants = {ProductVariant{.id = 71, .productId = 7, .sku = "MILK-1L"}};
    sizes.isWeighed = true;
    EXPECT_EQ(productEditStart(sizes).type, "variable") << "variants and no type: a variable product";
    EXPECT_EQ(productEditStart(sizes).saleUnit, "kg") << "a weighed product is sold by the kilogram";

    // A cost field left empty sends no cost, whatever was stored; a cost typed goes with its pair.
    ProductEditResult noCost = start;
    // Costs differ from other optional fields: emptying them leaves their keys out, while emptying
    // the brand in the same edit sends null.
    noCost.costHt.reset();
    noCost.costTtc.reset();
    noCost.brand.reset();
    EXPECT_EQ(productUpdatePayload(kept, noCost), (Json{{"brand", nullptr}}));
    ProductEditResult newCost = start;
    newCost.costHt = Money::fromDouble(7);
    // 7 × 1.055 = 7.385, entered as 7.39; changing both halves sends both keys.
    newCost.costTtc = Money::fromDouble(7.39);
    EXPECT_EQ(productUpdatePayload(kept, newCost), (Json{{"cost_ht", 7.0}, {"cost_ttc", 7.39}}));
}

TEST(CategoryEdits, UntouchedStateIsNotSentAndNoLoopCanBeMade) {
    // Food (1) holds Dairy (2), which holds Cheese (3); Tools (4) stands alone. Categories 5 and 6
    // are each other's parent, a loop that a walk through the tree must get out of.
    const std::vector<Category> tree{
        {1, std::nullopt, Json{{"en", "Food"}}, std::nullopt},
        {2, 1, Json{{"en", "Dairy"}}, std::nullopt},
        {3, 2, Json{{"en", "Cheese"}}, std::nullopt},
        {4, std::nullopt, Json{{"en", "Tools"}}, std::nullopt},
        {5, 6, Json{{"en", "Loop A"}}, std::nullopt},
        {6, 5, Json{{"en", "Loop B"}}, std::nullopt},
    };
    const auto ids = [](const std::vector<Category>& cs) {
        std::vector<std::int64_t> out;
        for (const auto& c : cs) out.push_back(c.id);
        return out;
    };
    // Putting a category under itself or one of its descendants would close a loop, so 1 loses 1,
    // 2 and 3 and keeps the rest.
    EXPECT_EQ(ids(parentChoices(tree, 1)), (std::vector<std::int64_t>{4, 5, 6})) << "not itself nor below it";
    EXPECT_EQ(ids(parentChoices(tree, 2)), (std::vector<std::int64_t>{1, 4, 5, 6}));
    EXPECT_EQ(ids(parentChoices(tree, 3)), (std::vector<std::int64_t>{1, 2, 4, 5, 6}));
    // Starting from 5 the walk meets 6 and then 5 again; it has to stop there, and both are left
    // out.
    EXPECT_EQ(ids(parentChoices(tree, 5)), (std::vector<std::int64_t>{1, 2, 3, 4})) << "a stored loop ends";
    // With no id the category is a new one, which has nothing below it, so every category can be
    // its parent.
    EXPECT_EQ(ids(parentChoices(tree, std::nullopt)).size(), tree.size());

    const Category dairy = tree[1];
    CategoryEditResult edit = categoryEditStart(dairy);
    EXPECT_EQ(categoryUpdatePayload(dairy, edit), Json::object());
    // The sample had only an English name; adding the French one sends the whole name, with the
    // unchanged English text in it.
    edit.name = languageTextsOf("Dairy", "Laitages", "");
    EXPECT_EQ(categoryUpdatePayload(dairy, edit), (Json{{"name", {{"en", "Dairy"}, {"fr", "Laitages"}}}}))
        << "no is_active unless the user switched it";
    edit.parentId.reset();
    edit.isActive = false;
    // Comparing the dumped text also fixes the order of the keys and shows the removed parent as
    // null.
    EXPECT_EQ(categoryUpdatePayload(dairy, edit).dump(),
              R"({"name":{"en":"Dairy","fr":"Laitages"},"parent_id":null,"is_active":false})");
}

TEST(Inventory, StockStatusesAndTheirTexts) {
    struct Case {
        std::optional<double> stock;
        StockStatus status;
        const char* word;
        const char* text;
    };
    // Without a minimum, 5 itself is still low and 5.5 is not; 0 and anything below it is out. An
    // unknown stock counts as OK and reads "N/A", so it must not be confused with 0.
    const Case cases[] = {
        {5, StockStatus::low, "LOW", "5"},     {5.5, StockStatus::ok, "OK", "5.5"},
        {0, StockStatus::out, "OUT", "0"},     {-2, StockStatus::out, "OUT", "-2"},
        {0.5, StockStatus::low, "LOW", "0.5"}, {std::nullopt, StockStatus::ok, "OK", "N/A"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stockStatusOf(c.stock), c.status) << c.text;
        EXPECT_EQ(stockStatusWord(stockStatusOf(c.stock)), c.word) << c.text;
        EXPECT_EQ(stockText(c.stock), c.text);
    }
    // With the product's own minimum, low runs up to it (inclusive) instead of 5.
    struct WithMinimum {
        double stock, minimum;
        StockStatus status;
    };
    // The minimum replaces the 5 instead of adding to it: 4 is fine with a minimum of 3, though it
    // would be low without one. Being out comes first, so 0 is out whatever the minimum.
    const WithMinimum withMinimum[] = {{8, 10, StockStatus::low},   {10, 10, StockStatus::low},
                                       {10.5, 10, StockStatus::ok}, {4, 3, StockStatus::ok},
                                       {3, 3, StockStatus::low},    {0, 3, StockStatus::out}};
    for (const WithMinimum& c : withMinimum) {
        EXPECT_EQ(stockStatusOf(c.stock, c.minimum), c.status) << c.stock << " of " << c.minimum;
    }
}

// Runs the reads against a real database file in a temporary home, filled through the small
// helpers below.
class InventoryReadTest : public ::testing::Test {
protected:
    // Declared before the database, whose path depends on it, and so destroyed after it: the
    // directory must not go while the database is open.
    test::TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));

    void product(std::int64_t id, Json name, const char* sku, double price) {
        db->products().insert(db::ProductsCompanion::insert(id, std::move(name), sku, price, 20));
    }
    // Without attributes the column stays unset, which reads differently from an empty map: no
    // text at all against an empty text.
    void variant(std::int64_t id, std::int64_t product, const char* sku, double price, double stock,
                 std::optional<Json> attributes = std::nullopt) {
        auto row = db::ProductVariantsCompanion::insert(id, product, sku, price, stock);
        row.attributes = std::move(attributes);
        db->productVariants().insert(row);
    }
};

TEST_F(InventoryReadTest, OneRowPerVariantOrPlainProductWithFiguresOverTheShownRows) {
    // Five rows come out of this: one for Bread, which has no variant, and two each for the
    // T-shirt and the gloves. Only variants carry a stock.
    product(1, Json{{"fr", "Pain"}, {"en", "Bread"}}, "BRD", 2);
    product(2, Json{{"fr", "T-shirt"}}, "TSH", 0);
    variant(21, 2, "TSH-S", 50, 5, Json{{"Size", "S"}, {"Colour", "Red"}});
    variant(22, 2, "TSH-L", 60, 5.5, Json::object());
    product(3, Json{{"en", "Gloves"}}, "GLV", 0);
    variant(31, 3, "GLV-1", 10, 0);
    variant(32, 3, "GLV-2", 10, -2);

    const auto connection = db->openWorkerConnection();
    // Reads in Arabic, a language none of these products has a name in, so the names shown come
    // from the fallbacks. A limit of -1 means no limit.
    const auto read = [&](const char* search, InventoryFilter filter, std::int64_t offset = 0,
                          std::int64_t limit = -1) {
        return readInventoryPage(*connection, QStringLiteral("ar"), QString::fromUtf8(search), filter, offset,
                                 limit);
    };
    const InventoryPage all = read("", InventoryFilter::all);
    const auto& items = all.rows;
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].name, "Bread") << "else English";
    EXPECT_EQ(items[0].stock, std::nullopt);
    EXPECT_EQ(items[0].variantId, std::nullopt);
    EXPECT_EQ(items[1].name, "T-shirt") << "else the first name";
    EXPECT_EQ(items[1].productId, 2);
    EXPECT_EQ(items[1].variantId, 21);
    EXPECT_EQ(items[1].sku, "TSH-S");
    EXPECT_EQ(attributesText(items[1]), "Size: S, Colour: Red");
    // Row 2 is TSH-L, stored with an empty map; row 3 is GLV-1, stored without attributes.
    EXPECT_EQ(attributesText(items[2]), "") << "an empty map gives an empty text";
    EXPECT_EQ(attributesText(items[3]), std::nullopt);
    EXPECT_EQ(all.total, 5);
    // Only TSH-S, at 5, is low, as 5.5 is above the limit; GLV-1 at 0 and GLV-2 at -2 are the two
    // that are out.
    EXPECT_EQ(all.low, 1);
    EXPECT_EQ(all.out, 2);
    // The value is stock times the variant's price: 250 + 330 + 0 - 20 = 560. A negative stock
    // lowers it, and Bread, with no stock known, adds nothing.
    EXPECT_DOUBLE_EQ(all.value, 5 * 50 + 5.5 * 60 + 0 + -2 * 10);

    // Skips Bread and TSH-S, so the page holds TSH-L and GLV-1.
    const InventoryPage second = read("", InventoryFilter::all, 2, 2);
    ASSERT_EQ(second.rows.size(), 2u);
    EXPECT_EQ(second.rows[0].variantId, 22);
    EXPECT_EQ(second.total, 5) << "the figures cover every matching row, not the page";
    EXPECT_EQ(second.out, 2);

    // The rows alone stop at the page and leave the figures unread; the figures alone read no row.
    const InventoryPage rowsOnly =
        readInventoryPage(*connection, QStringLiteral("ar"), {}, InventoryFilter::all, 2, 2, std::nullopt,
                          InventoryParts::rows);
    EXPECT_EQ(rowsOnly.rows, second.rows);
    // The total of 0 here means "not counted", so callers have to look at the counted flag before
    // they use the figures.
    EXPECT_FALSE(rowsOnly.counted);
    EXPECT_EQ(rowsOnly.total, 0);
    const InventoryPage figuresOnly =
        readInventoryPage(*connection, QStringLiteral("ar"), QStringLiteral("gl"), InventoryFilter::all, 0, 2,
                          std::nullopt, InventoryParts::figures);
    EXPECT_TRUE(figuresOnly.rows.empty());
    EXPECT_TRUE(figuresOnly.counted);
    // "gl" matches the gloves only, whose two rows are both out.
    EXPECT_EQ(figuresOnly.total, 2);
    EXPECT_EQ(figuresOnly.out, 2);
    // Two rows match but the limit is 1, so a single row shows that the page still applies when a
    // product list is given.
    const InventoryPage narrowedRows =
        readInventoryPage(*connection, QStringLiteral("ar"), QStringLiteral("t-sh"), InventoryFilter::all, 0,
                          1, std::vector<std::int64_t>{2}, InventoryParts::rows);
    EXPECT_EQ(narrowedRows.rows.size(), 1u);
    EXPECT_FALSE(narrowedRows.counted)
        << "narrowed to the search's products, the rows still stop at the page";

    const InventoryPage low = read("", InventoryFilter::low);
    ASSERT_EQ(low.rows.size(), 1u);
    EXPECT_EQ(low.rows[0].variantId, 21);
    // The filter narrows the figures as well: the two rows that are out are not low, so they are
    // not counted here.
    EXPECT_EQ(low.out, 0) << "figures over the matching rows only";
    const InventoryPage out = read("", InventoryFilter::out);
    EXPECT_EQ(out.total, 2) << "a product without variants is never out";

    struct Case {
        const char* search;
        std::vector<std::int64_t> products;
    };
    // Each case lists the product of every row expected, so a product with two matching variants
    // appears twice.
    const Case cases[] = {
        {"glv-2", {3}},    // a variant's SKU, any case
        {"BREAD", {1}},    // the name shown, any case
        {"pain", {}},      // a name in another language is not the one shown
        {"en", {}},        // nor a language code
        {"%", {}},         // a LIKE wildcard is a plain character
        {"t-sh", {2, 2}},  // the name of each variant row
        {"zzz", {}},
    };
    for (const Case& c : cases) {
        const InventoryPage found = read(c.search, InventoryFilter::all);
        std::vector<std::int64_t> products;
        for (const InventoryItem& item : found.rows) products.push_back(item.productId);
        EXPECT_EQ(products, c.products) << c.search;
        // Every read here is without a limit, so the total must equal the number of rows.
        EXPECT_EQ(found.total, static_cast<std::int64_t>(c.products.size())) << c.search;
    }
    EXPECT_EQ(read("zzz", InventoryFilter::all).value, 0);

    // Narrowed to the product search's hits, the rows are those of the products found that match.
    const auto among = [&](const char* search, std::vector<std::int64_t> products) {
        return readInventoryPage(*connection, QStringLiteral("ar"), QString::fromUtf8(search),
                                 InventoryFilter::all, 0, -1, std::move(products));
    };
    // Product 3 is in the list but its texts do not hold "t-sh", so only the two T-shirt rows
    // remain.
    const InventoryPage narrowed = among("t-sh", {2, 3});
    ASSERT_EQ(narrowed.total, 2);
    EXPECT_EQ(narrowed.rows[1].variantId, 22);
    EXPECT_EQ(among("glv-2", {2, 3}).rows.size(), 1u) << "the text still decides within the products";
    EXPECT_EQ(among("glv-2", {1}).total, 0);
    // The list names Bread only, yet all five rows come back: it counts only together with a
    // search text.
    EXPECT_EQ(readInventoryPage(*connection, QStringLiteral("ar"), {}, InventoryFilter::all, 0, -1,
                                std::vector<std::int64_t>{1})
                  .total,
              5)
        << "without a search nothing is narrowed";
}

// A product's own minimum stock, where it has one above 0, is where its rows turn low; the others
// turn low at 5. The low filter and the figures follow the same rule.
TEST_F(InventoryReadTest, LowStockFollowsEachProductsOwnMinimum) {
    // Writes through the catalogue copy instead of the fixture's helpers, so the minimum takes the
    // path of a received record. A variant's id is the product's id times 10 plus its position:
    // the second variant of product 3 is 31.
    const auto store = [&](std::int64_t id, Json minimum, std::vector<double> stocks) {
        Json record{{"id", id},
                    {"name", {{"en", "P" + std::to_string(id)}}},
                    {"sku", "P" + std::to_string(id)},
                    {"price", 1},
                    {"variants", Json::array()}};
        // A null minimum leaves the key out of the record, which is a different input from the
        // explicit 0 of product 4.
        if (!minimum.is_null()) record["min_stock"] = minimum;
        for (std::size_t i = 0; i < stocks.size(); ++i) {
            record["variants"].push_back(
                Json{{"id", id * 10 + static_cast<std::int64_t>(i)},
                     {"sku", "V" + std::to_string(id * 10 + static_cast<std::int64_t>(i))},
                     {"price", 2},
                     {"stock_quantity", stocks[i]}});
        }
        catalog_copy::upsertProduct(*db, record);
    };
    store(1, nullptr, {4, 8});  // no minimum: low at 5 and below
    store(2, 10, {8, 12});      // its own minimum: 8 is low, 12 is not
    store(3, 2, {3, 2, 0});     // 3 is above its minimum, 2 at it, 0 out
    store(4, 0, {4});           // a minimum of 0 is none: low at 5

    const auto connection = db->openWorkerConnection();
    const InventoryPage all =
        readInventoryPage(*connection, QStringLiteral("en"), {}, InventoryFilter::all, 0, -1);
    EXPECT_EQ(all.total, 8);
    // Low are 4 in product 1, 8 in product 2, 2 in product 3 and 4 in product 4; the one that is
    // out is the 0 in product 3.
    EXPECT_EQ(all.low, 4);
    EXPECT_EQ(all.out, 1);
    const InventoryPage low =
        readInventoryPage(*connection, QStringLiteral("en"), {}, InventoryFilter::low, 0, -1);
    std::vector<std::int64_t> lowRows;
    // Every product stored here has variants, so each row has a variant id to read.
    for (const InventoryItem& item : low.rows) lowRows.push_back(*item.variantId);
    // These ids stand for the stocks 4, 8, 2 and 4, the same four rows that the figures counted as
    // low.
    EXPECT_EQ(lowRows, (std::vector<std::int64_t>{10, 20, 31, 40}));
}

// The plain read over the whole table is the yardstick: for each search, the read that goes
// through the product search must give the same rows in the same order and the same figures.
TEST_F(InventoryReadTest, ASearchThroughTheProductSearchGivesThePlainReadsRowsAndFigures) {
    // 400 products of two variants; the stock is low only past the 300th, so that a low-stock search
    // finds its first rows far behind the first products found.
    db->transaction([&] {
        for (std::int64_t id = 1; id <= 400; ++id) {
            const std::string n = std::to_string(id);
            // Every third product is a tea: 133 of the 400, which makes 266 variant rows.
            product(id, Json{{"en", (id % 3 == 0 ? "Green tea " : "Coffee ") + n}}, ("P" + n).c_str(), 1);
            // The first variant has 3 in stock past product 300 and 9 before it, so all low rows
            // lie in the last quarter.
            variant(id * 10, id, ("P" + n + "-A").c_str(), 2, id > 300 ? 3 : 9);
            // The second variant is out in every fiftieth product only, eight in all, and
            // otherwise has 7, which is neither low nor out.
            variant(id * 10 + 1, id, ("P" + n + "-B").c_str(), 4, id % 50 == 0 ? 0 : 7);
        }
        // Then products the search finds by a barcode the rows do not show (no row each), then
        // plain products (one row each).
        for (std::int64_t id = 401; id <= 560; ++id) {
            const std::string n = std::to_string(id);
            auto row = db::ProductsCompanion::insert(id, Json{{"en", (id <= 460 ? "Mug " : "Tea bag ") + n}},
                                                     ("P" + n).c_str(), 3, 20);
            // A search for "tea" finds these 60 mugs through the barcode, while the inventory rows
            // do not match on it. A page that counted products instead of rows would go wrong
            // here.
            if (id <= 460) row.barcode = "TEA" + n;
            db->products().insert(row);
        }
    });
    db->productSearch().find("", std::nullopt);  // builds the search's texts
    CatalogReads reads(db);
    // A separate connection for the reference reads, which do not go through CatalogReads.
    const auto plain = db->openWorkerConnection();
    struct Case {
        const char* search;
        InventoryFilter filter;
        std::int64_t offset, limit;
    };
    // "tea" has 366 rows in all: 266 of variants, then 100 tea bags. Offset 250 therefore takes
    // the last 16 variant rows and, past the mugs, 84 tea bags, and offset 300 lands among the tea
    // bags. "TEA" filtered on low gives 33 rows, and "coffee" filtered on out gives 6, one more
    // than its page.
    const Case cases[] = {
        {"tea", InventoryFilter::all, 0, 100},    // more rows than the page
        {"tea", InventoryFilter::all, 200, 100},  // a later page, past the first products found
        {"tea", InventoryFilter::all, 250, 100},  // past products found that give no row
        {"tea", InventoryFilter::all, 300, 40},   // plain products, one row each
        {"TEA", InventoryFilter::low, 0, 100},    // every row far behind the first products
        {"coffee", InventoryFilter::out, 0, 5},   // rows scattered among the products
        {"p39", InventoryFilter::all, 0, 100},    // SKUs: fewer rows than the page
        {"-b", InventoryFilter::all, 0, 100},     // the variants' SKUs, not their products'
        {"zzz", InventoryFilter::all, 0, 100},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.search);
        const InventoryPage expected =
            readInventoryPage(*plain, QStringLiteral("en"), text, c.filter, c.offset, c.limit);
        // The rows and the figures are asked for separately first, then together, and each way is
        // held against the same expected page.
        const InventoryPage rows = test::await(
            reads.inventory(QStringLiteral("en"), text, c.filter, c.offset, c.limit, InventoryParts::rows));
        EXPECT_EQ(rows.rows, expected.rows) << c.search << " at " << c.offset;
        EXPECT_FALSE(rows.counted) << c.search;
        // A limit of 0 asks for no rows, and the figures must not be affected by it or by the
        // offset.
        const InventoryPage figures = test::await(
            reads.inventory(QStringLiteral("en"), text, c.filter, c.offset, 0, InventoryParts::figures));
        EXPECT_EQ(figures.total, expected.total) << c.search;
        EXPECT_EQ(figures.low, expected.low) << c.search;
        EXPECT_EQ(figures.out, expected.out) << c.search;
        EXPECT_DOUBLE_EQ(figures.value, expected.value) << c.search;
        const InventoryPage all =
            test::await(reads.inventory(QStringLiteral("en"), text, c.filter, c.offset, c.limit));
        // With no parts named, both come in one page, which must equal the plain read in every
        // field compared.
        EXPECT_EQ(all, expected) << c.search;
    }
    // A search called off before it runs gives an empty page, uncounted.
    auto off = std::make_shared<std::atomic<bool>>(true);
    const InventoryPage none =
        test::await(reads.inventory(QStringLiteral("en"), QStringLiteral("tea"), InventoryFilter::all, 0, 100,
                                    InventoryParts::rows, off));
    EXPECT_TRUE(none.rows.empty());
    EXPECT_FALSE(none.counted);
}

TEST_F(InventoryReadTest, ProductCountsFollowTheSearch) {
    product(1, Json{{"en", "Bread"}}, "BRD", 2);
    product(2, Json{{"en", "T-shirt"}, {"ar", "قميص"}}, "TSH", 0);
    variant(21, 2, "TSH-S", 50, 5);
    // The percent sign inside the name lets the search for "%" tell a literal match, which finds
    // one product, from a wildcard, which would find all three.
    product(3, Json{{"en", "Gl%ves"}}, "GLV", 0);
    // The helper has no argument for the weighed flag, so it is set directly in the table for
    // Bread and the gloves.
    db->connection().execute("UPDATE products SET is_weighed = 1 WHERE remote_id IN (1, 3)");
    auto c = db->openWorkerConnection();
    // The three counts are all products, those not weighed and those weighed: the T-shirt is the
    // one not weighed.
    EXPECT_EQ(countProducts(*c, {}), (ProductCounts{3, 1, 2}));
    EXPECT_EQ(countProducts(*c, QStringLiteral("tsh-s")), (ProductCounts{1, 1, 0})) << "a variant's SKU";
    // Here a name in any language counts, and no language is passed, unlike the inventory rows,
    // which match on the shown name only.
    EXPECT_EQ(countProducts(*c, QStringLiteral("قميص")), (ProductCounts{1, 1, 0}));
    EXPECT_EQ(countProducts(*c, QStringLiteral("%")), (ProductCounts{1, 0, 1})) << "taken literally";
    EXPECT_EQ(countProducts(*c, QStringLiteral("en")), (ProductCounts{0, 0, 0})) << "never a language code";
    // The products the search's texts found are counted as they are, whatever the text.
    EXPECT_EQ(countProducts(*c, QStringLiteral("t"), std::vector<std::int64_t>{2, 3}),
              (ProductCounts{2, 1, 1}));
    // An empty list means that the search found nothing and gives zeros; it is not the same as
    // passing no list, which falls back to matching the text.
    EXPECT_EQ(countProducts(*c, QStringLiteral("t"), std::vector<std::int64_t>{}), (ProductCounts{0, 0, 0}));
    // Through the back office's reads, with the texts built: the same figures as the plain count.
    db->productSearch().find("", std::nullopt);  // builds them
    CatalogReads reads(db);
    EXPECT_EQ(test::await(reads.productCounts(QStringLiteral("tsh-s"))), (ProductCounts{1, 1, 0}));
    EXPECT_EQ(test::await(reads.productCounts(QStringLiteral("%"))), (ProductCounts{1, 0, 1}));
}

}  // namespace
