#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <thread>

#include "../../records/record_printers.h"
#include "features/catalog/data/catalog_queries.h"
#include "test_env.h"

using namespace kv;

namespace {

db::CatalogVariant variant(std::int64_t id, std::string sku, std::optional<std::string> barcode = {}) {
    db::CatalogVariant v;
    v.id = id;
    v.sku = std::move(sku);
    v.barcode = std::move(barcode);
    v.price = 1;
    v.stockQuantity = 3;
    return v;
}

db::CatalogProduct product(std::int64_t id, Json name, std::string sku,
                           std::optional<std::string> barcode = {},
                           std::optional<std::int64_t> categoryId = {}) {
    db::CatalogProduct p;
    p.id = id;
    p.name = std::move(name);
    p.sku = std::move(sku);
    p.barcode = std::move(barcode);
    p.categoryId = categoryId;
    p.price = 10;
    p.taxRate = 20;
    return p;
}

std::vector<std::int64_t> ids(const std::vector<Product>& products) {
    std::vector<std::int64_t> out;
    for (const auto& p : products) out.push_back(p.id);
    return out;
}

class CatalogQueriesTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));
    std::vector<ScaleProfile> profiles;  // empty: the default layout
    int profileReads = 0;
    CatalogQueries queries{db, [this] {
                               ++profileReads;
                               return profiles;
                           }};

    void SetUp() override {
        auto tea = product(1, Json{{"en", "Green tea"}, {"fr", "Thé vert"}}, "TEA-1", "6111000000017", 10);
        tea.variants = {variant(11, "TEA-1-S"), variant(12, "TEA-1-L")};
        auto coffee = product(2, Json{{"en", "Coffee"}}, "abc", std::nullopt, 10);
        auto juice = product(3, Json{{"en", "100% juice"}}, "J_1", std::nullopt, 20);
        auto saffron = product(4, Json{{"fr", "Épice"}}, "04200", "2000", 20);
        saffron.isWeighed = true;
        auto tools = product(5, Json{{"en", "Back\\slash \"quoted\""}}, "a_c");
        auto olives = product(6, Json{{"ar", "زيتون"}}, "OLV", "00777");
        db->insertCatalog({}, {}, {tea, coffee, juice, saffron, tools, olives}, Json::object());
    }

    // The first page a watch delivers (after the pending ones of a search whose texts are built
    // meanwhile on a worker).
    ProductPage firstPage(ProductQuery query) {
        std::optional<ProductPage> delivered;
        auto sub = queries.watchProducts(
            std::move(query), [&](const ProductPage& page) { delivered = page; },
            [](std::exception_ptr e) { std::rethrow_exception(e); });
        EXPECT_TRUE(delivered.has_value());
        // A search answered before its texts are built may show its page while it still counts.
        EXPECT_TRUE(
            test::spinUntil([&] { return delivered && !delivered->pending && !delivered->counting; }, 20000));
        return delivered.value_or(ProductPage{});
    }

    // Has the search's texts built (on a worker) and waits for them.
    void warmSearch() {
        queries.warmUpSearch();
        // A bound for a slow run (sanitizers on a loaded machine), not a measure of speed.
        ASSERT_TRUE(test::spinUntil([&] { return db->productSearch().warm(); }, 120000));
    }

    // The products of the first page, which is long enough for every test's catalogue.
    std::vector<Product> firstList(ProductQuery query) {
        query.limit = 100000;
        const ProductPage page = firstPage(std::move(query));
        EXPECT_EQ(page.total, static_cast<std::int64_t>(page.products.size()));
        return page.products;
    }

    // Products 1000 on named "Item <n>" and a padding of x's (sku "IT-<n>").
    void insertItems(int count, std::size_t padding) {
        std::vector<db::CatalogProduct> many;
        const std::string pad(padding, 'x');
        for (int i = 0; i < count; ++i) {
            many.push_back(product(1000 + i, Json{{"en", "Item " + std::to_string(i) + " " + pad}},
                                   "IT-" + std::to_string(i)));
        }
        db->insertCatalog({}, {}, many, Json::object());
    }

    std::vector<std::int64_t> search(const QString& text, std::optional<std::int64_t> category = {}) {
        return ids(firstList({.categoryId = category, .searchText = text}));
    }

    // Each text found through `texts` as the stored rows hold it (all of them, and the first one
    // and twelve), in every category and in category 11.
    void expectFoundAsStored(const db::ProductTexts& texts, const std::vector<std::string>& searched,
                             const char* step) {
        const auto remoteIds = [](const std::optional<std::vector<db::ProductTexts::Hit>>& hits) {
            std::vector<std::int64_t> ids;
            if (hits) {
                for (const auto& hit : *hits) ids.push_back(hit.remoteId);
            }
            return ids;
        };
        db->productSearch().searchable();  // the rows written here applied
        for (const std::string& text : searched) {
            for (const std::optional<std::int64_t> category :
                 {std::optional<std::int64_t>{}, std::optional<std::int64_t>{11}}) {
                bool complete = false;
                const auto stored = db::ProductTexts::scan(db->connection(), text, category, {}, complete);
                EXPECT_EQ(remoteIds(texts.find(text, category, {})), remoteIds(stored))
                    << step << ": " << text << (category ? " in 11" : "");
                for (const std::size_t n : {std::size_t{1}, std::size_t{12}}) {
                    auto first = remoteIds(stored);
                    first.resize(std::min(n, first.size()));
                    EXPECT_EQ(remoteIds(texts.find(text, category, {.stopAfter = n})), first)
                        << step << ": " << text << " first " << n;
                }
            }
        }
    }
};

TEST_F(CatalogQueriesTest, WithoutConditionsEveryProductComesWithItsVariants) {
    // A variant whose product is not in the table is not delivered with anything.
    db->connection().execute(
        "INSERT INTO product_variants (remote_id, product_id, sku, price, stock_quantity) VALUES (99, 404, "
        "'x', "
        "1, 1)");
    const auto products = firstList({});
    EXPECT_EQ(ids(products), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
    const Product expected{
        .id = 1,
        .name = Json{{"en", "Green tea"}, {"fr", "Thé vert"}},
        .sku = "TEA-1",
        .barcode = QString("6111000000017"),
        .categoryId = 10,
        .price = 10,
        .taxRate = 20,
        .variants = {{.id = 11, .productId = 1, .sku = "TEA-1-S", .price = 1, .stockQuantity = 3},
                     {.id = 12, .productId = 1, .sku = "TEA-1-L", .price = 1, .stockQuantity = 3}},
    };
    EXPECT_EQ(products[0], expected);
    EXPECT_TRUE(products[1].variants.empty());
    EXPECT_TRUE(products[3].isWeighed);
    EXPECT_EQ(profileReads, 0) << "the scale layouts are read only for a search text";
}

struct SearchCase {
    const char* text;
    std::vector<std::int64_t> expected;
};

class CatalogSearchCases : public CatalogQueriesTest, public ::testing::WithParamInterface<SearchCase> {};

// Texts are matched literally against sku, barcode and the names' texts in every language.
TEST_P(CatalogSearchCases, FindsExactlyTheProductsHoldingTheText) {
    EXPECT_EQ(search(QString::fromUtf8(GetParam().text)), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CatalogSearchCases,
    ::testing::Values(SearchCase{"en", {1}},    // a name's text, never the language code "en"
                      SearchCase{"%", {3}},     // a percent sign is a percent sign
                      SearchCase{"_", {3, 5}},  // an underscore is an underscore: "J_1", "a_c"
                      SearchCase{"a_c", {5}},   // not "abc"
                      SearchCase{"\\", {5}}, SearchCase{"\"quoted", {5}},
                      SearchCase{"GREEN", {1}},  // ASCII letters in any case
                      SearchCase{"thé", {1}},    // the French name
                      SearchCase{"زيت", {6}},    // the Arabic name
                      SearchCase{"tea-1", {1}},  // sku
                      SearchCase{"6111", {1}},   // barcode
                      SearchCase{"  ", {}},      // spaces are searched as they are
                      SearchCase{"fr", {}}, SearchCase{"{", {}}, SearchCase{":", {}}));

TEST_F(CatalogQueriesTest, AScaleBarcodeFindsTheProductByTheCodeInside) {
    // 21, product code 04200 (a sku), 1.234 kg, check digit: no product holds the whole text.
    EXPECT_EQ(search("2104200012347"), (std::vector<std::int64_t>{4}));
    // The code may be a barcode as well.
    EXPECT_EQ(search("2100777005006"), (std::vector<std::int64_t>{6}));
    // Twelve digits are no scale barcode: only the contains rule applies.
    EXPECT_EQ(search("210420001234"), (std::vector<std::int64_t>{}));
}

TEST_F(CatalogQueriesTest, StoredScaleLayoutsComeFirstAndTheDefaultLayoutStillApplies) {
    ScaleProfile labels = ScaleProfile::defaultProfile();
    labels.barcodeConfig.prefix = "22";
    ScaleProfile network = ScaleProfile::defaultProfile();
    network.connectionMode = ScaleConnectionMode::networkTcp;
    network.barcodeConfig.prefix = "23";
    profiles = {labels, network};

    EXPECT_EQ(search("2204200012347"), (std::vector<std::int64_t>{4}));
    EXPECT_EQ(search("2304200012347"), (std::vector<std::int64_t>{})) << "a network scale reads no barcode";
    EXPECT_EQ(search("2104200012347"), (std::vector<std::int64_t>{4})) << "the default layout is tried last";
    EXPECT_EQ(profileReads, 3) << "once per watch";
}

TEST_F(CatalogQueriesTest, UnreadableScaleLayoutsAreAnErrorOfTheWatch) {
    CatalogQueries failing(db,
                           []() -> std::vector<ScaleProfile> { throw std::runtime_error("store locked"); });
    int lists = 0;
    std::string error;
    auto sub = failing.watchProducts(
        {.searchText = "tea"}, [&](const ProductPage&) { ++lists; },
        [&](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                error = x.what();
            }
        });
    EXPECT_EQ(lists, 0);
    EXPECT_EQ(error, "store locked");
}

TEST_F(CatalogQueriesTest, CategoryAndTextAreBothApplied) {
    EXPECT_EQ(ids(firstList({.categoryId = 10})), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(search("e", 10), (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(search("juice", 10), (std::vector<std::int64_t>{}));
    EXPECT_EQ(search("", 20), (std::vector<std::int64_t>{3, 4})) << "an empty text is no condition";
}

TEST_F(CatalogQueriesTest, WeighedOnlyKeepsTheProductsSoldByWeight) {
    auto cheese = product(7, Json{{"en", "Cheese"}}, "CH-1", std::nullopt, 10);
    cheese.isWeighed = true;
    db->insertCatalog({}, {}, {cheese}, Json::object());
    EXPECT_EQ(ids(firstList({.weighedOnly = true})), (std::vector<std::int64_t>{4, 7}));
    EXPECT_EQ(ids(firstList({.categoryId = 10, .weighedOnly = true})), (std::vector<std::int64_t>{7}));
    EXPECT_EQ(ids(firstList({.searchText = "e", .weighedOnly = true})), (std::vector<std::int64_t>{4, 7}));
    // The total counts the weighed products alone, whatever the page holds.
    for (const QString& text : {QString(), QStringLiteral("e")}) {
        const ProductPage page =
            firstPage({.searchText = text, .weighedOnly = true, .offset = 1, .limit = 1});
        EXPECT_EQ(page.total, 2) << text.toStdString();
        EXPECT_EQ(ids(page.products), (std::vector<std::int64_t>{7})) << text.toStdString();
    }
}

TEST_F(CatalogQueriesTest, AWatchFollowsProductAndVariantWrites) {
    warmSearch();
    std::vector<std::vector<std::int64_t>> lists;
    auto sub = queries.watchProducts({.searchText = "green"},
                                     [&](const ProductPage& page) { lists.push_back(ids(page.products)); });
    ASSERT_EQ(lists.size(), 1u);

    // A new product that matches, and a product renamed so that it no longer does.
    db->insertCatalog({}, {}, {product(7, Json{{"en", "Green mint"}}, "MT")}, Json::object());
    db->connection().execute("UPDATE products SET name = '{\"en\":\"Matcha\"}' WHERE remote_id = 1");
    db->announce({"products"});
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[1], (std::vector<std::int64_t>{1, 7}));
    EXPECT_EQ(lists[2], (std::vector<std::int64_t>{7}));

    // A variant written alone is delivered too (a page shows stock), and its sku finds its product.
    db->productVariants().insert(db::ProductVariantsCompanion::insert(70, 7, "MT-S", 1, 1));
    ASSERT_EQ(lists.size(), 4u);
    sub.cancel();
    db->announce({"products"});
    EXPECT_EQ(lists.size(), 4u);

    const auto mint = firstList({.searchText = "mt-s"});
    ASSERT_EQ(mint.size(), 1u);
    ASSERT_EQ(mint[0].variants.size(), 1u) << "the variants written since the last search are found";
    EXPECT_EQ(mint[0].variants[0].id, 70);
}

// A live page delivers again when a stock quantity changes, with the new quantity.
TEST_F(CatalogQueriesTest, ALivePageDeliversAgainAfterAStockChange) {
    std::vector<ProductPage> pages;
    auto sub = queries.watchProducts({.categoryId = 10, .limit = 1},
                                     [&](const ProductPage& page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].products.at(0).variants.at(0).stockQuantity, 3.0);
    db->productVariants().update(db::ProductVariantsCompanion{.stockQuantity = 0.5},
                                 db::Query::filter("remote_id = ?", 11));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1].products.at(0).variants.at(0).stockQuantity, 0.5);
    // Writes to other tables run no product page.
    db->orders().insert(db::OrdersCompanion::insert("u-1", 1, 0, 1));
    db->customers().insert(db::CustomersCompanion::insert("A"));
    EXPECT_EQ(pages.size(), 2u);
}

// A page holds at most `limit` products from `offset` on, with the total of all that match.
TEST_F(CatalogQueriesTest, PagesCutTheListAndGiveTheTotal) {
    auto query = [](std::optional<std::int64_t> category, const char* text, std::int64_t offset,
                    std::int64_t limit) {
        ProductQuery q;
        q.categoryId = category;
        if (text) q.searchText = QString::fromUtf8(text);
        q.offset = offset;
        q.limit = limit;
        return q;
    };
    struct Case {
        ProductQuery query;
        std::int64_t total;
        std::vector<std::int64_t> ids;
    };
    const std::vector<Case> cases = {
        {query(std::nullopt, nullptr, 0, 4), 6, {1, 2, 3, 4}},
        {query(std::nullopt, nullptr, 4, 4), 6, {5, 6}},
        {query(std::nullopt, nullptr, 6, 4), 6, {}},
        {query(20, nullptr, 1, 1), 2, {4}},
        {query(std::nullopt, "e", 1, 2), 5, {2, 3}},  // 1 to 5 hold an "e"
        {query(std::nullopt, "e", 0, 0), 5, {}},
        {query(99, nullptr, 0, 60), 0, {}},
    };
    for (const auto& c : cases) {
        const ProductPage page = firstPage(c.query);
        EXPECT_EQ(page.total, c.total);
        EXPECT_EQ(page.offset, c.query.offset);
        EXPECT_EQ(ids(page.products), c.ids);
    }
}

// Codes a scanner reads: product or variant, barcode or sku, matched whole; a scale label by the
// product code inside it.
TEST_F(CatalogQueriesTest, AScannedCodeFindsItsProductAndVariant) {
    auto coffeeVariant = db::ProductVariantsCompanion::insert(13, 2, "CF-1", 1, 1);
    coffeeVariant.barcode = std::optional<std::string>("6222000000013");
    db->productVariants().insert(coffeeVariant);
    struct Case {
        const char* code;
        std::optional<std::int64_t> product;
        std::optional<std::int64_t> variant;
    };
    const std::vector<Case> cases = {
        {"6111000000017", 1, std::nullopt},   // a product's barcode
        {"6222000000013", 2, 13},             // a variant's barcode: its product and the variant
        {"TEA-1-L", 1, 12},                   // a variant's sku
        {"OLV", 6, std::nullopt},             // a product's sku
        {"olv", std::nullopt, std::nullopt},  // whole and exact
        {"611100000001", std::nullopt, std::nullopt},
        {"2104200012347", 4, std::nullopt},  // scale label: product code 04200 is a sku
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const auto match = queries.findByCode(QString::fromUtf8(c.code));
        ASSERT_EQ(match.has_value(), c.product.has_value());
        if (!match) continue;
        EXPECT_EQ(match->product.id, *c.product);
        EXPECT_EQ(match->variantId, c.variant);
        if (c.variant) {
            EXPECT_TRUE(std::any_of(match->product.variants.begin(), match->product.variants.end(),
                                    [&](const ProductVariant& v) { return v.id == *c.variant; }));
        }
    }
    // The search list finds a product by a variant's barcode too.
    EXPECT_EQ(search("62220000"), (std::vector<std::int64_t>{2}));
}

// The search keeps its texts through writes: an edit, a delete, a variant moved, a catalogue
// replaced under it, each found (or no longer found) at the next search.
// Each text is searched before the write too: the texts a search keeps of the products it read
// follow the writes as well.
TEST_F(CatalogQueriesTest, TheSearchFollowsEveryKindOfWriteWithoutBeingRebuilt) {
    EXPECT_EQ(search("coffee"), (std::vector<std::int64_t>{2}));
    db->products().update(db::ProductsCompanion{.name = Json{{"en", "Espresso"}}},
                          db::Query::filter("remote_id = ?", 2));
    EXPECT_EQ(search("coffee"), (std::vector<std::int64_t>{}));
    EXPECT_EQ(search("ESPRESSO"), (std::vector<std::int64_t>{2}));
    db->products().remove(db::Query::filter("remote_id = ?", 2));
    EXPECT_EQ(search("espresso"), (std::vector<std::int64_t>{}));
    // A product stored again under a new row.
    EXPECT_EQ(search("juice"), (std::vector<std::int64_t>{3}));
    db->insertCatalog({}, {}, {product(3, Json{{"en", "Orange"}}, "J_1", std::nullopt, 20)}, Json::object());
    EXPECT_EQ(search("juice"), (std::vector<std::int64_t>{}));
    EXPECT_EQ(search("orange"), (std::vector<std::int64_t>{3}));
    // A variant that changes product.
    EXPECT_EQ(search("tea-1-l"), (std::vector<std::int64_t>{1}));
    db->productVariants().update(db::ProductVariantsCompanion{.productId = 3},
                                 db::Query::filter("remote_id = ?", 12));
    EXPECT_EQ(search("tea-1-l"), (std::vector<std::int64_t>{3}));
    EXPECT_EQ(search("tea-1-"), (std::vector<std::int64_t>{1, 3}));
    db->productVariants().removeAll();
    EXPECT_EQ(search("tea-1-"), (std::vector<std::int64_t>{})) << "no variant codes left";
    EXPECT_EQ(search("tea-1"), (std::vector<std::int64_t>{1})) << "the sku of product 1 itself";
    EXPECT_TRUE(db->productSearch().warm());
    // A replaced catalogue (every row changed at once) is read again as a whole.
    db->replaceCatalog({}, {}, {product(40, Json{{"en", "Fresh coffee"}}, "FC")}, Json::object());
    EXPECT_EQ(search("coffee"), (std::vector<std::int64_t>{40}));
    EXPECT_EQ(search("tea"), (std::vector<std::int64_t>{}));
}

// Searches watched before the search's texts are built: each delivers a pending page at once (the
// first one has the texts built on a worker, the others wait for the same build), the texts are
// never built on the watching thread, and each delivers its page by every rule once they come.
TEST_F(CatalogQueriesTest, SearchesWatchedBeforeTheTextsAreBuiltWaitForTheWorker) {
    struct Case {
        const char* text;
        std::optional<std::int64_t> category;
        std::vector<std::int64_t> expected;
    };
    const Case cases[] = {
        {"GREEN", {}, {1}},          // a name, ASCII case ignored
        {"thé", {}, {1}},            // the French name
        {"زيت", {}, {6}},            // the Arabic name
        {"%", {}, {3}},              // literally
        {"tea-1-l", {}, {1}},        // a variant's sku
        {"00777", {}, {6}},          // a barcode
        {"2104200012347", {}, {4}},  // a scale label: the sku inside it
        {"e", 10, {1, 2}},           // with a category
        {"nothing like it", {}, {}},
    };
    ASSERT_FALSE(db->productSearch().warm());
    const std::size_t buildsBefore = db::ProductTexts::buildsOnThisThread();
    std::vector<std::vector<ProductPage>> pages(std::size(cases));
    std::vector<Subscription> watches;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        watches.push_back(queries.watchProducts(
            {.categoryId = cases[i].category, .searchText = QString::fromUtf8(cases[i].text)},
            [&pages, i](const ProductPage& page) { pages[i].push_back(page); },
            [](std::exception_ptr e) { std::rethrow_exception(e); }));
        EXPECT_TRUE(db->productSearch().externalBuildRunning()) << "the first search started it";
    }
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        ASSERT_EQ(pages[i].size(), 1u) << "a pending page at once";
        EXPECT_EQ(pages[i][0], (ProductPage{.pending = true}));
    }
    EXPECT_EQ(db::ProductTexts::buildsOnThisThread(), buildsBefore);

    ASSERT_TRUE(test::spinUntil([&] { return db->productSearch().warm(); }, 20000));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        ASSERT_EQ(pages[i].size(), 2u) << "the page, once, when the texts came";
        EXPECT_FALSE(pages[i][1].pending);
        EXPECT_EQ(ids(pages[i][1].products), cases[i].expected);
        EXPECT_EQ(pages[i][1].total, static_cast<std::int64_t>(cases[i].expected.size()));
    }
    EXPECT_EQ(db::ProductTexts::buildsOnThisThread(), buildsBefore);

    // Built, a search answers at once.
    std::vector<ProductPage> later;
    auto again = queries.watchProducts({.searchText = "coffee"},
                                       [&](const ProductPage& page) { later.push_back(page); });
    ASSERT_EQ(later.size(), 1u);
    EXPECT_EQ(ids(later[0].products), (std::vector<std::int64_t>{2}));
}

// While the texts are being built (here: until the test hands them over), a search shows its first
// page from the products themselves, read on a worker, with the rows the texts give afterwards. Its
// count comes with the texts, or at once when every product was read before the page was full. A
// search called off meanwhile delivers nothing more.
TEST_F(CatalogQueriesTest, ASearchDuringTheBuildShowsItsFirstPageBeforeTheBuildEnds) {
    insertItems(500, 0);
    struct Case {
        const char* text;
        std::optional<std::int64_t> category;
        std::int64_t offset, limit;
        std::vector<std::int64_t> expected;
        std::int64_t total;
        bool counted;  // the scan read every product before its page was full
    };
    const Case cases[] = {
        {"item 1", {}, 0, 5, {1001, 1010, 1011, 1012, 1013}, 111, false},
        {"ITEM 1", {}, 3, 3, {1012, 1013, 1014}, 111, false},
        {"item 49", {}, 0, 20, {1049, 1490, 1491, 1492, 1493, 1494, 1495, 1496, 1497, 1498, 1499}, 11, true},
        {"e", 10, 0, 1, {1}, 2, false},
        {"E", 20, 0, 5, {3, 4}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        db->announce({"products"});  // rows changed that nobody names: the texts are built again
        db->productSearch().beginExternalBuild();
        ASSERT_FALSE(db->productSearch().warm());
        std::vector<ProductPage> calledOff;
        auto earlier = queries.watchProducts({.searchText = "it", .limit = 5},
                                             [&](const ProductPage& page) { calledOff.push_back(page); });
        earlier.cancel();
        std::vector<ProductPage> pages;
        auto watch = queries.watchProducts(
            {.categoryId = c.category,
             .searchText = QString::fromUtf8(c.text),
             .offset = c.offset,
             .limit = c.limit},
            [&](const ProductPage& page) { pages.push_back(page); },
            [](std::exception_ptr e) { std::rethrow_exception(e); });
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(pages[0].pending);
        ASSERT_TRUE(test::spinUntil([&] { return pages.size() == 2; }, 20000));
        EXPECT_TRUE(db->productSearch().externalBuildRunning()) << "the page came before the texts";
        EXPECT_FALSE(pages[1].pending);
        EXPECT_EQ(pages[1].counting, !c.counted);
        EXPECT_EQ(ids(pages[1].products), c.expected);
        if (c.counted) {
            EXPECT_EQ(pages[1].total, c.total);
        }
        EXPECT_EQ(calledOff.size(), 1u) << "only its pending page";

        auto replaced = db->productSearch().adopt(db::ProductTexts::build(*db->openWorkerConnection()), {});
        EXPECT_TRUE(db->productSearch().warm());
        ASSERT_EQ(pages.size(), c.counted ? 2u : 3u) << "counted by the texts unless counted already";
        EXPECT_FALSE(pages.back().counting);
        EXPECT_EQ(ids(pages.back().products), c.expected);
        EXPECT_EQ(pages.back().total, c.total);
    }
}

// Texts made stale by a change that is not known row by row (written on another connection) are
// built again on a worker, the open search waiting meanwhile; a product written while they are
// built is found in what arrives.
TEST_F(CatalogQueriesTest, StaleTextsAreBuiltAgainOnAWorkerWithTheWritesMadeMeanwhile) {
    warmSearch();
    const std::size_t buildsBefore = db::ProductTexts::buildsOnThisThread();
    std::vector<ProductPage> pages;
    auto watch = queries.watchProducts({.searchText = "coffee"},
                                       [&](const ProductPage& page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(ids(pages[0].products), (std::vector<std::int64_t>{2}));

    auto other = db->openWorkerConnection();
    other->execute("UPDATE products SET name = '{\"en\":\"Fresh coffee\"}' WHERE remote_id = 1");
    other.reset();
    db->announce({"products"});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].pending);
    EXPECT_TRUE(db->productSearch().externalBuildRunning());
    db->insertCatalog({}, {}, {product(41, Json{{"en", "Iced coffee"}}, "IC")}, Json::object());
    ASSERT_TRUE(test::spinUntil([&] { return !pages.back().pending; }, 20000));
    EXPECT_EQ(ids(pages.back().products), (std::vector<std::int64_t>{1, 2, 41}));
    EXPECT_EQ(db::ProductTexts::buildsOnThisThread(), buildsBefore);
}

// A worker build that brings nothing: after an import that failed the waiting search has its texts
// built on a worker again; after a failed build of the texts it builds them itself (where their
// error, if any, reaches the watch) rather than wait for ever.
TEST_F(CatalogQueriesTest, AWorkerBuildThatBringsNothingDoesNotLeaveASearchWaiting) {
    for (const bool buildFailed : {false, true}) {
        SCOPED_TRACE(buildFailed ? "the texts' build failed" : "the import failed");
        auto fresh = std::make_shared<PosDatabase>(
            QDir(home.path()).filePath(buildFailed ? "data/second.sqlite" : "data/third.sqlite"));
        fresh->insertCatalog({}, {}, {product(1, Json{{"en", "Green tea"}}, "TEA-1")}, Json::object());
        CatalogQueries freshQueries(fresh, [] { return std::vector<ScaleProfile>{}; });
        fresh->productSearch().beginExternalBuild();  // as an import does
        std::vector<ProductPage> pages;
        auto watch = freshQueries.watchProducts({.searchText = "tea"},
                                                [&](const ProductPage& page) { pages.push_back(page); });
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_TRUE(pages[0].pending);
        const std::size_t buildsBefore = db::ProductTexts::buildsOnThisThread();

        fresh->productSearch().abandonExternalBuild(buildFailed);
        ASSERT_TRUE(test::spinUntil([&] { return !pages.back().pending; }, 20000));
        EXPECT_EQ(ids(pages.back().products), (std::vector<std::int64_t>{1}));
        EXPECT_EQ(db::ProductTexts::buildsOnThisThread(), buildsBefore + (buildFailed ? 1 : 0));
    }
}

// A search read at once (not watched) still builds what it needs where it is asked.
TEST_F(CatalogQueriesTest, APageReadAtOnceIsNeverPending) {
    const ProductPage page = queries.readProducts({.searchText = "tea-1", .limit = 10});
    EXPECT_FALSE(page.pending);
    EXPECT_EQ(ids(page.products), (std::vector<std::int64_t>{1}));
    EXPECT_TRUE(db->productSearch().warm());
}

TEST_F(CatalogQueriesTest, ADamagedNameReadsAsNoNameAndBreaksNothing) {
    db->connection().execute("UPDATE products SET name = 'not json' WHERE remote_id = 2");
    db->announce({"products"});
    EXPECT_EQ(search("abc"), (std::vector<std::int64_t>{2})) << "found by its sku";
    EXPECT_EQ(search("coffee"), (std::vector<std::int64_t>{}));
}

TEST_F(CatalogQueriesTest, ALongSearchTextMatchesEveryProductHoldingIt) {
    // Longer than a short string kept inline, and held by more products than the first few.
    std::vector<db::CatalogProduct> oils;
    for (int i = 0; i < 8; ++i) {
        oils.push_back(product(100 + i, Json{{"en", "Extra virgin olive oil " + std::to_string(i)}},
                               "OIL-" + std::to_string(i)));
    }
    db->insertCatalog({}, {}, oils, Json::object());
    EXPECT_EQ(search("extra virgin olive oil"),
              (std::vector<std::int64_t>{100, 101, 102, 103, 104, 105, 106, 107}));
}

TEST_F(CatalogQueriesTest, ASearchMatchingThousandsOfProductsBringsEveryVariant) {
    std::vector<db::CatalogProduct> many;
    for (int i = 0; i < 2500; ++i) {
        auto p = product(1000 + i, Json{{"en", "Item " + std::to_string(i)}}, "IT-" + std::to_string(i));
        p.variants = {variant(100000 + 2 * i, "a"), variant(100001 + 2 * i, "b")};
        many.push_back(std::move(p));
    }
    db->insertCatalog({}, {}, many, Json::object());
    const auto found = firstList({.searchText = "item"});
    ASSERT_EQ(found.size(), 2500u);
    EXPECT_TRUE(std::all_of(found.begin(), found.end(), [](const Product& p) {
        return p.variants.size() == 2 && p.variants[0].productId == p.id &&
               p.variants[0].id < p.variants[1].id;
    }));
    const auto few = firstList({.searchText = "item 2499"});
    ASSERT_EQ(few.size(), 1u);
    EXPECT_EQ(few[0].variants.size(), 2u);
}

// A product is found by its own texts or by its variants' codes alone, once, in local id order,
// however the two kinds interleave over more candidates than one read takes.
TEST_F(CatalogQueriesTest, ANameOrAVariantsCodeFindsAProductOnceAndInOrder) {
    std::vector<db::CatalogProduct> many;
    std::vector<std::int64_t> holders;
    for (int i = 0; i < 900; ++i) {
        const std::string n = std::to_string(i);
        const int kind = i % 4;  // 0 the name, 1 a variant's sku, 2 both, 3 neither
        auto p = product(1000 + i, Json{{"en", (kind == 0 || kind == 2 ? "Lemon " : "Lime ") + n}}, "P-" + n,
                         std::nullopt, 10 + i % 2);
        p.variants = {variant(100000 + 2 * i, "V-" + n),
                      variant(100001 + 2 * i, (kind == 1 || kind == 2 ? "LEMON-" : "LIME-") + n)};
        many.push_back(std::move(p));
        if (kind != 3) holders.push_back(1000 + i);
    }
    db->insertCatalog({}, {}, many, Json::object());
    warmSearch();
    EXPECT_EQ(search("lemon"), holders);
    std::vector<std::int64_t> inCategory;
    std::copy_if(holders.begin(), holders.end(), std::back_inserter(inCategory),
                 [](std::int64_t id) { return id % 2 == 1; });
    EXPECT_EQ(search("lemon", 11), inCategory);
    EXPECT_EQ(search("lemon-899"), (std::vector<std::int64_t>{}));
    EXPECT_EQ(search("lemon-898"), (std::vector<std::int64_t>{1898}));
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    for (const std::size_t n : {std::size_t{1}, std::size_t{5}, std::size_t{300}}) {
        const auto first = texts->find("lemon", std::nullopt, {.stopAfter = n});
        ASSERT_TRUE(first);
        std::vector<std::int64_t> got;
        for (const auto& hit : *first) got.push_back(hit.remoteId);
        EXPECT_EQ(got, std::vector<std::int64_t>(holders.begin(), holders.begin() + static_cast<long>(n)));
    }
    // Renamed away from the word, a product whose variant still holds it is still found.
    db->products().update(db::ProductsCompanion{.name = Json{{"en", "Plain"}}},
                          db::Query::filter("remote_id IN (1000, 1002)"));
    holders.erase(holders.begin());
    EXPECT_EQ(search("lemon"), holders) << "1000 held it by its name alone, 1002 by its variant too";
}

// A catalogue large enough to be built on two threads (one reading, one placing) is found as a
// small one is: every product, its category, its variants' codes, the products of the last run.
TEST_F(CatalogQueriesTest, ALargeCatalogueIsFoundWholeOnceBuilt) {
    constexpr int kItems = 60000;
    std::vector<db::CatalogProduct> many;
    for (int i = 0; i < kItems; ++i) {
        const std::string n = std::to_string(i);
        auto p = product(1000 + i, Json{{"en", "Item " + n}}, "IT-" + n, std::nullopt, 10 + i % 3);
        if (i % 1000 == 7) p.variants = {variant(1000000 + i, "VAR-" + n)};
        many.push_back(std::move(p));
    }
    db->insertCatalog({}, {}, many, Json::object());
    const auto texts = db::ProductTexts::build(*db->openWorkerConnection());
    const auto found = [&](std::string_view text, std::optional<std::int64_t> category = {}) {
        std::vector<std::int64_t> got;
        const auto hits = texts->find(text, category, {});
        if (hits) {
            for (const auto& hit : *hits) got.push_back(hit.remoteId);
        }
        return got;
    };
    const auto items = [&](auto keep) {
        std::vector<std::int64_t> ids;
        for (int i = 0; i < kItems; ++i) {
            if (keep(i)) ids.push_back(1000 + i);
        }
        return ids;
    };
    // Twice: the second time from the texts the first searches kept, as far as they hold them.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(found("item").size(), static_cast<std::size_t>(kItems));
        EXPECT_EQ(found("item 5999"), items([](int i) { return i == 5999 || (i >= 59990 && i <= 59999); }));
        EXPECT_EQ(found("item 5999", 11),
                  items([](int i) { return (i == 5999 || (i >= 59990 && i <= 59999)) && i % 3 == 1; }));
        EXPECT_EQ(found("var-"), items([](int i) { return i % 1000 == 7; }));
        EXPECT_EQ(found("it-59999"), (std::vector<std::int64_t>{1000 + kItems - 1}));
        EXPECT_EQ(found("tea-1-s"), (std::vector<std::int64_t>{1}));
    }
    EXPECT_EQ(texts->productCount(), static_cast<std::size_t>(kItems + 6));
    // Having read every product, the texts kept stay a small part of the index.
    EXPECT_GT(texts->keptTextsBytes(), 0u);
    EXPECT_LE(texts->keptTextsBytes(), 32 * texts->productCount());
}

// Searches on several threads while products are renamed back and forth and the texts follow each
// rename: once every rename is applied and the searches are done, the texts kept of what they read
// hold no name a product had before, and the search finds what the database holds.
TEST_F(CatalogQueriesTest, TextsKeptBySearchesWhileProductsChangeFollowTheChanges) {
    constexpr int kItems = 3000;
    insertItems(kItems, 0);
    auto worker = db->openWorkerConnection();
    const auto texts = db::ProductTexts::build(*worker);
    const auto remoteIds = [](const std::optional<std::vector<db::ProductTexts::Hit>>& hits) {
        std::vector<std::int64_t> ids;
        if (hits) {
            for (const auto& hit : *hits) ids.push_back(hit.remoteId);
        }
        return ids;
    };
    std::atomic<bool> done{false};
    std::vector<std::thread> searching;
    for (const char* text : {"item 1", "thing 2", "item"}) {
        searching.emplace_back([&, text] {
            while (!done.load()) texts->find(text, std::nullopt, {});
        });
    }
    for (int round = 0; round < 300; ++round) {
        const int n = (round * 37) % kItems;
        const std::string name = (round / 7) % 2 ? "Item " : "Thing ";
        db->products().update(db::ProductsCompanion{.name = Json{{"en", name + std::to_string(n)}}},
                              db::Query::filter("remote_id = ?", 1000 + n));
        texts->refresh(db->connection(), {1000 + n});
    }
    done = true;
    for (auto& thread : searching) thread.join();
    for (const char* text : {"item 1", "thing 2", "item", "thing", "it-12"}) {
        bool complete = false;
        const auto stored = db::ProductTexts::scan(db->connection(), text, std::nullopt, {}, complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(remoteIds(texts->find(text, std::nullopt, {})), remoteIds(stored)) << text;
    }
}

// Products that take new slots after a build (as a delta pull's do) join the lists they need
// without moving any: the index's memory stays as it was (beside the texts searches keep of what
// they read), the products are found.
TEST_F(CatalogQueriesTest, NewProductsAfterABuildJoinTheirListsInPlace) {
    insertItems(2042, 0);  // with the six of every test: 2,048 products, 128 whole blocks
    warmSearch();
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    const auto indexBytes = [&] { return texts->memoryBytes() - texts->keptTextsBytes(); };
    const std::size_t bytes = indexBytes();
    db->insertCatalog({}, {},
                      {product(5000, Json{{"en", "Item 1234"}}, "IT-1234"),
                       product(5001, Json{{"en", "Item 999"}}, "IT-999")},
                      Json::object());
    EXPECT_EQ(search("item 1234"), (std::vector<std::int64_t>{2234, 5000}));
    EXPECT_EQ(search("it-999"), (std::vector<std::int64_t>{1999, 5001}));
    EXPECT_EQ(indexBytes(), bytes);
    EXPECT_EQ(db->productSearch().searchable(), texts) << "never built again";
}

// Writes that leave a product's texts as they were (stock, prices, a product row written again the
// same) cost the index no memory, however many; a renamed product is found by its new name only.
TEST_F(CatalogQueriesTest, WritesThatKeepTheTextsKeepTheSearchMemory) {
    warmSearch();
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    const auto indexBytes = [&] { return texts->memoryBytes() - texts->keptTextsBytes(); };
    const std::size_t bytes = indexBytes();
    for (int i = 0; i < 2000; ++i) {
        db->productVariants().update(db::ProductVariantsCompanion{.stockQuantity = static_cast<double>(i)},
                                     db::Query::filter("remote_id = ?", 11 + i % 2));
        db->products().update(db::ProductsCompanion{.price = 10.0 + i},
                              db::Query::filter("remote_id = ?", 1));
        if (i % 100 == 0) {
            EXPECT_EQ(search("tea-1-s"), (std::vector<std::int64_t>{1}));
        }
    }
    EXPECT_EQ(search("tea-1-s"), (std::vector<std::int64_t>{1}));
    EXPECT_EQ(indexBytes(), bytes);
    EXPECT_EQ(db->productSearch().searchable(), texts) << "never built again";
}

// A search more than the window thread's share runs on a worker: a pending page at once, then the
// page. A write while it runs asks again, and only the latest search's page is delivered.
TEST_F(CatalogQueriesTest, ALargeSearchRunsOnAWorkerAndTheLatestOneWins) {
    insertItems(12000, 100);
    warmSearch();
    std::vector<ProductPage> pages;
    auto watch = queries.watchProducts({.searchText = "m", .limit = 3},
                                       [&](const ProductPage& page) { pages.push_back(page); });
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].pending) << "the window thread did not search it all";
    // Before the worker's page comes: a new matching product, which asks again.
    db->insertCatalog({}, {}, {product(99999, Json{{"en", "Mint"}}, "MINT")}, Json::object());
    ASSERT_TRUE(test::spinUntil([&] { return !pages.back().pending; }, 20000));
    test::spinUntil([] { return false; }, 200);  // a page of the search called off would come by now
    ASSERT_EQ(pages.size(), 2u) << "one page, of the latest search";
    EXPECT_EQ(pages[1].total, 12000 + 1) << "every item and the mint";
    EXPECT_EQ(ids(pages[1].products), (std::vector<std::int64_t>{1000, 1001, 1002}));
}

// A search asked for its first hits only (a first page before its count) gives the first hits of
// the whole search, also once edited products sit out of order after the others and some are gone.
TEST_F(CatalogQueriesTest, TheFirstHitsOfASearchAreThoseOfTheWholeSearch) {
    std::vector<db::CatalogProduct> many;
    for (int i = 0; i < 400; ++i) {
        many.push_back(product(1000 + i, Json{{"en", (i % 3 ? "Salt " : "Sugar ") + std::to_string(i)}},
                               "SK-" + std::to_string(i), std::nullopt, 10 + i % 2));
    }
    db->insertCatalog({}, {}, many, Json::object());
    warmSearch();
    // Renamed products come back after the others in the texts; some are deleted.
    for (const int i : {5, 1, 250, 399, 30}) {
        db->products().update(db::ProductsCompanion{.name = Json{{"en", "Sugar renamed"}}},
                              db::Query::filter("remote_id = ?", 1000 + i));
    }
    db->products().remove(db::Query::filter("remote_id IN (1003, 1006, 1200)"));
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    struct Case {
        std::string text;
        std::optional<std::int64_t> category;
    };
    for (const Case& c : {Case{"s"}, Case{"su"}, Case{"sugar"}, Case{"renamed"}, Case{"salt"},
                          Case{"sugar", 11}, Case{"sk-3"}, Case{"nothing"}}) {
        const auto all = texts->find(c.text, c.category);
        for (const std::size_t n : {std::size_t{1}, std::size_t{3}, std::size_t{12}, std::size_t{200}}) {
            const auto first = texts->find(c.text, c.category, {.stopAfter = n});
            ASSERT_TRUE(first);
            std::vector<std::int64_t> got, want;
            for (const auto& hit : *first) got.push_back(hit.remoteId);
            for (std::size_t i = 0; i < std::min(n, all.size()); ++i) want.push_back(all[i].remoteId);
            EXPECT_EQ(got, want) << c.text << " first " << n;
        }
    }
    // The renamed and the deleted are where a search of the whole finds them.
    EXPECT_EQ(search("renamed"), (std::vector<std::int64_t>{1001, 1005, 1030, 1250, 1399}));
    EXPECT_EQ(search("sk-6"),
              (std::vector<std::int64_t>{1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069}))
        << "not the deleted sk-6";
}

// A text of letters (or of other than ASCII bytes) alone is found through the words of the texts,
// without reading the products: what it finds is what the stored rows hold, also after products
// are renamed, deleted, stored again under a new row, or lose a variant, whether those changes come
// through this connection's writes or through a worker's batch.
TEST_F(CatalogQueriesTest, WordSearchesFindWhatIsStoredAfterEveryKindOfChange) {
    std::vector<db::CatalogProduct> many;
    for (int i = 0; i < 300; ++i) {
        auto p = product(
            1000 + i,
            Json{{"en", (i % 3 ? "Salt " : "Sugar ") + std::to_string(i)}, {"ar", i % 5 ? "ملح" : "سكر"}},
            "SK-" + std::to_string(i), std::nullopt, 10 + i % 2);
        if (i % 7 == 0) p.variants = {variant(50000 + i, "CANE-" + std::to_string(i))};
        many.push_back(std::move(p));
    }
    db->insertCatalog({}, {}, many, Json::object());
    warmSearch();
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    const auto expectAsStored = [&](const char* step) {
        expectFoundAsStored(*texts,
                            {"sugar", "salt", "s", "ugar", "cane", "an", "سكر", "ملح", "renamed", "e"}, step);
    };
    expectAsStored("built");
    // Renamed here, away from their words and into others.
    db->products().update(db::ProductsCompanion{.name = Json{{"en", "Renamed"}}},
                          db::Query::filter("remote_id IN (1000, 1001, 1003)"));
    db->products().update(db::ProductsCompanion{.name = Json{{"en", "Sugar again"}}},
                          db::Query::filter("remote_id = ?", 1002));
    expectAsStored("renamed");
    // Deleted here.
    db->products().remove(db::Query::filter("remote_id IN (1006, 1009)"));
    expectAsStored("deleted");
    // A worker's batch: a product stored again under a new row, another gone.
    auto worker = db->openWorkerConnection();
    worker->execute("DELETE FROM products WHERE remote_id IN (1012, 1015)");
    worker->execute(
        "INSERT INTO products (remote_id, name, sku, price, min_price, tax_rate, is_weighed, category_id) "
        "VALUES (1012, '{\"en\":\"Cane salt\"}', 'SK-12', 1, 0, 0, 0, 10)");
    db->productSearch().applyWritten(db::ProductTexts::read(*worker, {1012, 1015}), {"products"});
    expectAsStored("moved and gone");
    // A variant deleted alone: its product is not named.
    db->productVariants().remove(db::Query::filter("remote_id = ?", 50000 + 21));
    expectAsStored("a variant deleted");
    EXPECT_EQ(db->productSearch().searchable(), texts) << "never built again";
}

// A text of digits alone is found through the digit runs of the texts, without reading the
// products: codes with leading zeros, numbers inside names, variants' barcodes, runs too long to
// pack and runs that hold the text more than once or only at their end; what it finds is what the
// stored rows hold, also after products change their codes, are deleted, or are stored again under
// a new row.
TEST_F(CatalogQueriesTest, DigitSearchesFindWhatIsStoredAfterEveryKindOfChange) {
    std::vector<db::CatalogProduct> many;
    for (int i = 0; i < 300; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "%05d", i * 7);
        const std::string n = std::to_string(i);
        auto p = product(
            2000 + i, Json{{"en", "Box " + n + " of 12"}, {"fr", "Boîte " + n}},
            i % 4 ? "SK-" + n : std::string(code),
            i % 2 ? std::optional<std::string>(std::to_string(6110000000000LL + i * 13)) : std::nullopt,
            10 + i % 2);
        if (i % 3 == 0) {
            p.variants = {variant(60000 + 2 * i, n + "-S", std::to_string(6120000000000LL + 2 * i)),
                          variant(60001 + 2 * i, n + "-L")};
        }
        if (i % 50 == 7) p.barcode = "00123456789012345678901" + n;  // longer than a number holds
        many.push_back(std::move(p));
    }
    db->insertCatalog({}, {}, many, Json::object());
    warmSearch();
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts);
    const std::vector<std::string> searched = {"0",
                                               "1",
                                               "12",
                                               "00",
                                               "000",
                                               "0007",
                                               "7",
                                               "611",
                                               "6120",
                                               "00123",
                                               "901",
                                               "123456789012345",
                                               "6110000000013",
                                               "61200000000",
                                               "49",
                                               "2999"};
    expectFoundAsStored(*texts, searched, "built");
    // New codes here, away from their digits and into others.
    db->products().update(db::ProductsCompanion{.sku = "77700", .barcode = std::string("2999")},
                          db::Query::filter("remote_id IN (2000, 2001, 2049)"));
    expectFoundAsStored(*texts, searched, "codes changed");
    db->products().remove(db::Query::filter("remote_id IN (2003, 2012)"));
    expectFoundAsStored(*texts, searched, "deleted");
    auto worker = db->openWorkerConnection();
    worker->execute("DELETE FROM products WHERE remote_id IN (2006, 2009)");
    worker->execute(
        "INSERT INTO products (remote_id, name, sku, price, min_price, tax_rate, is_weighed, category_id) "
        "VALUES (2006, '{\"en\":\"Box 611\"}', '0007', 1, 0, 0, 0, 11)");
    db->productSearch().applyWritten(db::ProductTexts::read(*worker, {2006, 2009}), {"products"});
    expectFoundAsStored(*texts, searched, "moved and gone");
    EXPECT_EQ(db->productSearch().searchable(), texts) << "never built again";
}

// Texts shorter than three bytes are found by one and two letters like the others; a product's
// former texts stop matching once it is renamed, though the search never forgets them by itself.
TEST_F(CatalogQueriesTest, ShortTextsAreFoundAndFormerTextsNoLonger) {
    db->insertCatalog(
        {}, {}, {product(501, Json{{"en", "Ω"}}, "#"), product(502, Json{{"en", "Tea ΩΩ"}}, "#7", "Q9")},
        Json::object());
    warmSearch();
    struct Case {
        const char* text;
        std::vector<std::int64_t> expected;
    };
    for (const Case& c : {Case{"#", {501, 502}}, Case{"#7", {502}}, Case{"Ω", {501, 502}}, Case{"ΩΩ", {502}},
                          Case{"q9", {502}}}) {
        EXPECT_EQ(search(QString::fromUtf8(c.text)), c.expected) << c.text;
    }
    db->products().update(db::ProductsCompanion{.name = Json{{"en", "Quokka"}}, .sku = "#8"},
                          db::Query::filter("remote_id = ?", 502));
    for (const Case& c : {Case{"#", {501, 502}}, Case{"#7", {}}, Case{"#8", {502}}, Case{"Ω", {501}},
                          Case{"ΩΩ", {}}, Case{"quokka", {502}}}) {
        EXPECT_EQ(search(QString::fromUtf8(c.text)), c.expected) << c.text << " after the rename";
    }
}

// A search whose count is long shows its page from its first hits while it still counts (the total
// then is what it found so far), then the same page with the whole count. (A text across words: one
// word's hits are counted at once.)
TEST_F(CatalogQueriesTest, ALongCountShowsThePageBeforeTheCount) {
    insertItems(6000, 1000);
    warmSearch();
    std::vector<ProductPage> pages;
    auto watch = queries.watchProducts({.searchText = "m ", .offset = 3, .limit = 3},
                                       [&](const ProductPage& page) { pages.push_back(page); });
    ASSERT_TRUE(test::spinUntil(
        [&] { return !pages.empty() && !pages.back().pending && !pages.back().counting; }, 120000));
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_TRUE(pages[0].pending);
    EXPECT_TRUE(pages[1].counting);
    EXPECT_EQ(pages[1].total, 6) << "the hits up to the page's end";
    EXPECT_EQ(ids(pages[1].products), (std::vector<std::int64_t>{1003, 1004, 1005}));
    EXPECT_EQ(pages[2].total, 6000);
    EXPECT_EQ(pages[2].products, pages[1].products);
}

TEST_F(CatalogQueriesTest, CategoriesAreWatched) {
    db->insertCatalog({{.id = 10, .name = Json{{"en", "Drinks"}}, .image = "cat/10.png"},
                       {.id = 11, .parentId = 10, .name = Json{{"en", "Hot"}}}},
                      {}, {}, Json::object());
    std::vector<std::vector<Category>> lists;
    auto sub = queries.watchCategories([&](const std::vector<Category>& list) { lists.push_back(list); });
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0], (std::vector<Category>{
                            {.id = 10, .name = Json{{"en", "Drinks"}}, .image = QString("cat/10.png")},
                            {.id = 11, .parentId = 10, .name = Json{{"en", "Hot"}}},
                        }));
    db->categories().remove(db::Query::filter("remote_id = ?", 11));
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].size(), 1u);
}

}  // namespace

namespace {

TEST_F(CatalogQueriesTest, ProductsAreFoundByTheirServerIdsWithTheirVariants) {
    const auto found = queries.productsByIds({4, 1, 99, 1});
    ASSERT_EQ(ids(found), (std::vector<std::int64_t>{1, 4}));
    ASSERT_EQ(found[0].variants.size(), 2u);
    EXPECT_EQ(found[0].variants[1].id, 12);
    EXPECT_EQ(found[0].variants[1].sku, "TEA-1-L");
    EXPECT_TRUE(found[1].isWeighed);
    EXPECT_TRUE(queries.productsByIds({}).empty());
    EXPECT_TRUE(queries.productsByIds({99}).empty());
}

}  // namespace
