// The catalogue machine: over a source whose deliveries the test makes (which pages it opens,
// replaces, keeps and drops), and over the real repository and database (what a change of the
// stored catalogue does to the page, and scans looked up there).
#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/network/http_client.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/logic/barcode_scan.h"
#include "test_env.h"

using namespace kv;

namespace kv {
inline void PrintTo(const CatalogState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

namespace {

std::vector<Product> products(int count, std::int64_t firstId = 1) {
    std::vector<Product> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Product{.id = firstId + i,
                              .name = Json{{"en", "P" + std::to_string(firstId + i)}},
                              .sku = QStringLiteral("SKU-%1").arg(firstId + i),
                              .price = 5});
    }
    return out;
}

// The page `query` asks for of a list of `total` products (ids 1 to total).
ProductPage pageOf(const ProductQuery& query, int total, std::int64_t firstId = 1) {
    ProductPage page{.total = total, .offset = query.offset};
    const auto all = products(total, firstId);
    for (std::int64_t i = query.offset; i < total && i < query.offset + query.limit; ++i)
        page.products.push_back(all[static_cast<std::size_t>(i)]);
    return page;
}

// The first page of 12 with these conditions, as the machine asks for it.
ProductQuery firstPage(ProductQuery q = {}) {
    q.limit = 12;
    return q;
}

// A source whose queries deliver only when the test says so, remembering which are open.
class ScriptedSource final : public CatalogSource {
public:
    struct Watch {
        std::optional<ProductQuery> query;  // none: the categories
        PageListener page;
        CategoriesListener categories;
        bool open = true;
    };
    std::map<int, Watch> watches;
    int opened = 0;

    Subscription watchCategories(CategoriesListener onCategories) override {
        return add({std::nullopt, nullptr, std::move(onCategories)});
    }
    Subscription watchProducts(ProductQuery query, PageListener onPage) override {
        return add({std::move(query), std::move(onPage), nullptr});
    }
    std::optional<CodeMatch> findByCode(const QString&) override { return std::nullopt; }

    int openCount() const {
        int n = 0;
        for (const auto& [id, w] : watches) n += w.open;
        return n;
    }
    // The open product watches of this query.
    std::vector<Watch*> open(const ProductQuery& query) {
        std::vector<Watch*> out;
        for (auto& [id, w] : watches)
            if (w.open && w.query && *w.query == query) out.push_back(&w);
        return out;
    }
    // The one open product watch.
    Watch& products() {
        Watch* found = nullptr;
        for (auto& [id, w] : watches) {
            if (!w.open || !w.query) continue;
            EXPECT_EQ(found, nullptr) << "more than one product query open";
            found = &w;
        }
        EXPECT_NE(found, nullptr);
        return *found;
    }
    // Delivers its page of a list of `total` products to the open product watch.
    void deliver(int total, std::int64_t firstId = 1) {
        Watch& w = products();
        w.page(pageOf(*w.query, total, firstId));
    }
    // Delivers to the open product watch that its query cannot be answered yet.
    void deliverPending() {
        Watch& w = products();
        w.page(ProductPage{.offset = w.query->offset, .pending = true});
    }
    void deliverCategories(std::vector<Category> list) {
        for (auto& [id, w] : watches)
            if (w.open && !w.query) w.categories(list);
    }

private:
    Subscription add(Watch watch) {
        const int id = ++opened;
        watches[id] = std::move(watch);
        return Subscription([this, id] { watches[id].open = false; });
    }
};

class CatalogBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    std::shared_ptr<CatalogBloc> bloc = std::make_shared<CatalogBloc>(source);
    std::vector<CatalogState> states;
    Subscription sub = bloc->listen([this](const CatalogState& s) { states.push_back(s); });

    void TearDown() override { bloc->close(); }

    void startWith(int productCount) {
        bloc->add(CatalogStarted{});
        source->deliver(productCount);
        states.clear();
    }
    // Page events within the list, each page delivered as the source would (of a list of `total`).
    void turn(int next, int previous, int total) {
        for (int i = 0; i < next; ++i) {
            bloc->add(CatalogNextPage{});
            source->deliver(total);
        }
        for (int i = 0; i < previous; ++i) {
            bloc->add(CatalogPreviousPage{});
            source->deliver(total);
        }
    }
};

TEST_F(CatalogBlocTest, StartsEmptyAndOpensTheCategoriesAndTheFirstPageOnStart) {
    EXPECT_EQ(bloc->state(), CatalogState{});
    EXPECT_EQ(bloc->state().itemsPerPage, 12);
    EXPECT_EQ(bloc->state().toString(),
              "CatalogState(categories: [], products: [], productCount: 0, selectedCategoryId: null, "
              "searchQuery: , currentPage: 0, itemsPerPage: 12, loading: false)");
    EXPECT_EQ(source->openCount(), 0);

    bloc->add(CatalogStarted{});
    EXPECT_EQ(source->openCount(), 2);
    EXPECT_EQ(source->open(firstPage()).size(), 1u) << "twelve products from the first, no condition";
    EXPECT_TRUE(states.empty()) << "started publishes nothing itself";

    source->deliverCategories({Category{.id = 3, .name = Json{{"en", "Tea"}}}});
    source->deliver(20);
    EXPECT_EQ(bloc->state().categories.size(), 1u);
    EXPECT_EQ(bloc->state().products.size(), 12u) << "a page, never the whole catalogue";
    EXPECT_EQ(bloc->state().productCount, 20);
    EXPECT_EQ(bloc->state().pageCount(), 2);

    bloc->add(CatalogStarted{});
    EXPECT_EQ(source->openCount(), 2) << "a second start replaces both queries";
    EXPECT_EQ(source->opened, 4);
}

TEST_F(CatalogBlocTest, PagesStayWithinTheList) {
    struct Case {
        const char* name;
        int products, next, previous, page;
        std::size_t shown;
    };
    const Case cases[] = {
        {"no products: next stays on page 0", 0, 1, 0, 0, 0},
        {"no products: previous stays on page 0", 0, 0, 1, 0, 0},
        {"12 products: one page", 12, 1, 0, 0, 12},
        {"13 products: two pages", 13, 1, 0, 1, 1},
        {"13 products: a second next does nothing", 13, 2, 0, 1, 1},
        {"30 pages: ten forward, three back", 30 * 12, 10, 3, 7, 12},
        {"previous below page 0", 25, 1, 2, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto machine = std::make_shared<CatalogBloc>(source);
        machine->add(CatalogStarted{});
        source->deliver(c.products);
        // A page event at a bound opens nothing (and so nothing is delivered).
        const auto step = [&](auto event) {
            const int before = source->opened;
            machine->add(event);
            if (source->opened > before) source->deliver(c.products);
        };
        for (int i = 0; i < c.next; ++i) step(CatalogNextPage{});
        for (int i = 0; i < c.previous; ++i) step(CatalogPreviousPage{});
        EXPECT_EQ(machine->state().currentPage, c.page);
        EXPECT_EQ(machine->state().products.size(), c.shown);
        if (c.shown > 0) {
            EXPECT_EQ(machine->state().products[0].id, c.page * 12 + 1) << "the page's own products";
        }
        EXPECT_EQ(source->products().query->offset, c.page * 12);
        machine->close();
    }
}

TEST_F(CatalogBlocTest, APageChangeShowsWhenThePageArrivesAndStepsCount) {
    startWith(100);
    // Three steps before any page arrives (the dots of a page three ahead) reach page 3.
    bloc->add(CatalogNextPage{});
    bloc->add(CatalogNextPage{});
    bloc->add(CatalogNextPage{});
    EXPECT_TRUE(states.empty()) << "nothing shows before the page arrives";
    EXPECT_EQ(source->openCount(), 2) << "each step replaced the page query";
    source->deliver(100);
    EXPECT_EQ(bloc->state().currentPage, 3);
    EXPECT_EQ(bloc->state().products[0].id, 37);
}

TEST_F(CatalogBlocTest, AFilterOrSearchShowsAtOnceAndTheNewListReturnsToPageZero) {
    startWith(40);
    turn(2, 0, 40);
    ASSERT_EQ(bloc->state().currentPage, 2);
    states.clear();

    bloc->add(CatalogSearch{QStringLiteral("tea")});
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].searchQuery, "tea");
    EXPECT_EQ(states[0].currentPage, 2) << "the old page until the new list comes";
    EXPECT_EQ(states[0].products[0].id, 25);
    ASSERT_EQ(source->open(firstPage({.searchText = QStringLiteral("tea")})).size(), 1u);
    EXPECT_EQ(source->openCount(), 2) << "the filtered query was replaced, not added";

    source->deliver(3, 100);
    EXPECT_EQ(bloc->state().products.size(), 3u);
    EXPECT_EQ(bloc->state().productCount, 3);
    EXPECT_EQ(bloc->state().currentPage, 0);

    // A category on top of the text; the empty text is no condition.
    bloc->add(CatalogFilterByCategory{7});
    ASSERT_EQ(source->open(firstPage({.categoryId = 7, .searchText = QStringLiteral("tea")})).size(), 1u);
    bloc->add(CatalogSearch{QString()});
    ASSERT_EQ(source->open(firstPage({.categoryId = 7})).size(), 1u);
    EXPECT_EQ(bloc->state().selectedCategoryId, 7);
    bloc->add(CatalogFilterByCategory{std::nullopt});
    EXPECT_EQ(source->open(firstPage()).size(), 1u);
    EXPECT_EQ(source->openCount(), 2);
}

TEST_F(CatalogBlocTest, TheSameChipAgainReplacesTheQueryAndReturnsToPageZero) {
    startWith(40);
    bloc->add(CatalogFilterByCategory{std::nullopt});
    source->deliver(40);
    turn(3, 0, 40);
    ASSERT_EQ(bloc->state().currentPage, 3);
    const int before = source->opened;
    bloc->add(CatalogFilterByCategory{std::nullopt});
    EXPECT_EQ(source->opened, before + 1);
    source->deliver(40);
    EXPECT_EQ(bloc->state().currentPage, 0);
}

TEST_F(CatalogBlocTest, AChangeOfTheStoredProductsReturnsToPageZero) {
    startWith(40);
    turn(2, 0, 40);
    // The open page delivered again (the stored products changed): the first page is opened.
    source->deliver(41);
    EXPECT_EQ(source->products().query->offset, 0);
    source->deliver(41);
    EXPECT_EQ(bloc->state().currentPage, 0);
    EXPECT_EQ(bloc->state().productCount, 41);
    // On the first page a change just refreshes it.
    source->deliver(45);
    EXPECT_EQ(bloc->state().productCount, 45);
    EXPECT_EQ(bloc->state().currentPage, 0);
    // A page that is gone by the time it is read (the list shrank): back to the first.
    turn(3, 0, 45);
    ASSERT_EQ(bloc->state().currentPage, 3);
    bloc->add(CatalogPreviousPage{});
    source->deliver(5);
    EXPECT_EQ(source->products().query->offset, 0);
    source->deliver(5);
    EXPECT_EQ(bloc->state().currentPage, 0);
    EXPECT_EQ(bloc->state().products.size(), 5u);
}

TEST_F(CatalogBlocTest, ADeliveryOfAReplacedQueryIsDropped) {
    startWith(10);
    bloc->add(CatalogSearch{QStringLiteral("a")});
    ScriptedSource::Watch stale = *source->open(firstPage({.searchText = QStringLiteral("a")})).front();
    bloc->add(CatalogSearch{QStringLiteral("ab")});
    stale.page(pageOf(firstPage(), 5, 500));
    EXPECT_EQ(bloc->state().products.size(), 10u);
    EXPECT_EQ(bloc->state().searchQuery, "ab");
}

// A search the catalogue cannot answer yet (its texts are being prepared): the state loads, with no
// products and no page to move to, until the page comes; it does not count as a first delivery.
TEST_F(CatalogBlocTest, ASearchNotAnsweredYetLoadsUntilItsPageComes) {
    startWith(40);
    turn(2, 0, 40);
    states.clear();

    bloc->add(CatalogSearch{QStringLiteral("tea")});
    source->deliverPending();
    ASSERT_EQ(states.size(), 2u) << "the text at once, then loading";
    EXPECT_FALSE(states[0].loading);
    const CatalogState& loading = states[1];
    EXPECT_TRUE(loading.loading);
    EXPECT_EQ(loading.searchQuery, "tea");
    EXPECT_TRUE(loading.products.empty()) << "not the old page, not \"nothing found\" either";
    EXPECT_EQ(loading.productCount, 0);
    EXPECT_EQ(loading.currentPage, 0);
    const int opened = source->opened;
    bloc->add(CatalogNextPage{});
    EXPECT_EQ(source->opened, opened) << "no page to go to while loading";

    source->deliver(15, 100);
    EXPECT_FALSE(bloc->state().loading);
    EXPECT_EQ(bloc->state().productCount, 15);
    EXPECT_EQ(bloc->state().products[0].id, 100);
    EXPECT_EQ(bloc->state().currentPage, 0);
    EXPECT_EQ(source->products().query->offset, 0) << "the first page, not taken for a change";

    // Loading again on a later page (the texts are built again), then the next delivery of that
    // page is a change of the stored products: back to the first page.
    bloc->add(CatalogNextPage{});
    source->deliver(15, 100);
    ASSERT_EQ(bloc->state().currentPage, 1);
    source->deliverPending();
    EXPECT_TRUE(bloc->state().loading);
    source->deliver(15, 100);
    EXPECT_EQ(source->products().query->offset, 0);
    source->deliver(15, 100);
    EXPECT_FALSE(bloc->state().loading);
    EXPECT_EQ(bloc->state().currentPage, 0);

    // A query answered at once replaces a loading one.
    bloc->add(CatalogSearch{QStringLiteral("te")});
    source->deliverPending();
    ASSERT_TRUE(bloc->state().loading);
    bloc->add(CatalogSearch{QString()});
    source->deliver(40);
    EXPECT_FALSE(bloc->state().loading);
    EXPECT_EQ(bloc->state().productCount, 40);
}

TEST_F(CatalogBlocTest, FilterAndSearchWorkBeforeStartAndCloseEndsEverything) {
    bloc->add(CatalogSearch{QStringLiteral("x")});
    EXPECT_EQ(source->openCount(), 1) << "only the filtered query";
    bloc->add(CatalogStarted{});
    EXPECT_EQ(source->openCount(), 2);

    bloc->close();
    EXPECT_EQ(source->openCount(), 0);
    states.clear();
    bloc->add(CatalogNextPage{});
    bloc->add(CatalogStarted{});
    EXPECT_EQ(source->openCount(), 0);
    EXPECT_TRUE(states.empty());
}

TEST(CatalogEvents, TextForms) {
    EXPECT_EQ(CatalogStarted{}.toString(), "CatalogEvent.started()");
    EXPECT_EQ(CatalogNextPage{}.toString(), "CatalogEvent.nextPage()");
    EXPECT_EQ(CatalogSearch{QStringLiteral("tea")}.toString(), "CatalogEvent.search(query: tea)");
    EXPECT_EQ(CatalogFilterByCategory{3}.toString(), "CatalogEvent.filterByCategory(categoryId: 3)");
    EXPECT_EQ(CatalogFilterByCategory{}.toString(), "CatalogEvent.filterByCategory(categoryId: null)");
    EXPECT_EQ(
        (CatalogProductsUpdated{.products = ProductList(products(20)), .total = 40, .offset = 12}).toString(),
        "CatalogEvent.productsUpdated(products: [20 products], total: 40, offset: 12, again: false, pending: "
        "false)");
}

// ---- Over the real repository and database ---------------------------------------------------

db::CatalogProduct stored(std::int64_t id, std::string sku, std::int64_t category, const char* en) {
    db::CatalogProduct p;
    p.id = id;
    p.name = Json{{"en", en}};
    p.sku = std::move(sku);
    p.categoryId = category;
    p.price = 10;
    p.taxRate = 20;
    return p;
}

class CatalogBlocOverTheDatabase : public ::testing::Test {
protected:
    test::TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));
    // Reads never reach the server; the client points nowhere.
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/"), 100, 100});
    std::shared_ptr<PosRepositoryImpl> repository = std::make_shared<PosRepositoryImpl>(
        db, std::make_shared<ProductRemoteDataSource>(client),
        std::make_shared<CategoryRemoteDataSource>(client), std::make_shared<UserRemoteDataSource>(client),
        std::make_shared<StockRemoteDataSource>(client),
        PosRepositoryImpl::Collaborators{
            .queue = {}, .scaleProfiles = [] { return std::vector<ScaleProfile>{}; }, .clock = {}});

    // Runs the event loop until the machine is not loading (its search's texts came from the worker).
    static void settle(const std::shared_ptr<CatalogBloc>& bloc) {
        EXPECT_TRUE(test::spinUntil([&] { return !bloc->state().loading; }, 20000));
    }

    std::vector<db::CatalogProduct> catalogue(int count) {
        std::vector<db::CatalogProduct> out;
        for (int i = 1; i <= count; ++i)
            out.push_back(stored(i, "SKU-" + std::to_string(i), i % 2 + 1, i % 5 ? "Bread" : "Green tea"));
        return out;
    }
};

TEST_F(CatalogBlocOverTheDatabase, FollowsTheStoredCatalogueAPageAtATime) {
    db->insertCatalog({{.id = 1, .name = Json{{"en", "Bakery"}}}, {.id = 2, .name = Json{{"en", "Drinks"}}}},
                      {}, catalogue(30), Json::object());
    auto bloc = std::make_shared<CatalogBloc>(repository);
    bloc->add(CatalogStarted{});
    EXPECT_EQ(bloc->state().categories.size(), 2u);
    EXPECT_EQ(bloc->state().products.size(), 12u);
    EXPECT_EQ(bloc->state().productCount, 30);
    EXPECT_EQ(bloc->state().pageCount(), 3);

    bloc->add(CatalogSearch{QStringLiteral("tea")});
    settle(bloc);
    EXPECT_EQ(bloc->state().productCount, 6);
    bloc->add(CatalogFilterByCategory{1});
    settle(bloc);
    EXPECT_EQ(bloc->state().productCount, 3) << "ids 10, 20, 30";
    bloc->add(CatalogSearch{QString()});
    EXPECT_EQ(bloc->state().productCount, 15);
    bloc->add(CatalogNextPage{});
    EXPECT_EQ(bloc->state().currentPage, 1);
    ASSERT_EQ(bloc->state().products.size(), 3u);
    EXPECT_EQ(bloc->state().products[0].id, 26) << "the 13th product of category 1";

    // A catalogue sync rewrites the products: the grid is back on page 0 of the new list.
    db->replaceCatalog({{.id = 1, .name = Json{{"en", "Bakery"}}}}, {}, catalogue(40), Json::object());
    EXPECT_EQ(bloc->state().productCount, 20);
    EXPECT_EQ(bloc->state().products.size(), 12u);
    EXPECT_EQ(bloc->state().categories.size(), 1u);
    EXPECT_EQ(bloc->state().currentPage, 0);

    bloc->close();
    db->replaceCatalog({}, {}, catalogue(2), Json::object());
    EXPECT_EQ(bloc->state().productCount, 20) << "nothing after close";
}

// A search typed at start, while the repository's texts are still being built on a worker: the
// machine loads (nothing is built on this thread), then shows the matching products.
TEST_F(CatalogBlocOverTheDatabase, ASearchAtStartLoadsThenShowsItsPageWithoutBuildingHere) {
    ASSERT_TRUE(db->productSearch().externalBuildRunning()) << "the repository warms its search up";
    // Written while the texts are built: they are found all the same.
    db->insertCatalog({}, {}, catalogue(30), Json::object());
    const std::size_t buildsBefore = db::ProductTexts::buildsOnThisThread();

    auto bloc = std::make_shared<CatalogBloc>(repository);
    std::vector<CatalogState> states;
    auto sub = bloc->listen([&](const CatalogState& s) { states.push_back(s); });
    bloc->add(CatalogStarted{});
    ASSERT_EQ(bloc->state().productCount, 30) << "no search: through the index at once";
    bloc->add(CatalogSearch{QStringLiteral("green tea")});
    EXPECT_TRUE(bloc->state().loading);
    EXPECT_TRUE(bloc->state().products.empty());

    settle(bloc);
    EXPECT_EQ(bloc->state().productCount, 6);
    ASSERT_EQ(bloc->state().products.size(), 6u);
    EXPECT_EQ(bloc->state().products[0].id, 5);
    EXPECT_EQ(db::ProductTexts::buildsOnThisThread(), buildsBefore);
    // Every state on the way: the search's text, loading, the page.
    ASSERT_GE(states.size(), 3u);
    EXPECT_TRUE(states[states.size() - 2].loading);
    EXPECT_EQ(states[states.size() - 2].searchQuery, "green tea");
    bloc->close();
}

TEST_F(CatalogBlocOverTheDatabase, ScansAreLookedUpInTheStoredCatalogue) {
    auto saffron = stored(1, "42", 1, "Saffron");
    saffron.isWeighed = true;
    auto tea = stored(2, "TEA", 1, "Green tea");
    tea.barcode = "6111000000017";
    auto shirt = stored(3, "SHIRT", 2, "Shirt");
    shirt.variants = {{.id = 31, .sku = "SHIRT-S", .barcode = "6120000000031", .price = 12},
                      {.id = 32, .sku = "SHIRT-L", .barcode = "6120000000032", .price = 13}};
    db->insertCatalog({}, {}, {saffron, tea, shirt}, Json::object());
    auto bloc = std::make_shared<CatalogBloc>(repository);
    const auto lookup = [&](const QString& code) { return bloc->findByCode(code); };

    struct Case {
        const char* code;
        std::int64_t product;  // 0: not found
        std::optional<std::int64_t> variant;
        double quantity;
        const char* notice;
    };
    const Case cases[] = {
        {"2100042012345", 1, {}, 1.234, "Added Saffron · 1.234 kg"},
        {"6111000000017", 2, {}, 1, "Added Green tea"},
        {"6120000000032", 3, 32, 1, "Added Shirt"},
        {"SHIRT-S", 3, 31, 1, "Added Shirt"},
        {"00042", 1, {}, 1, "Added Saffron"},  // found without its leading zeros
        {"0000", 0, {}, 0, "Barcode 0000 not found"},
        {"9999", 0, {}, 0, "Barcode 9999 not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const ScanOutcome outcome = resolveScan(QString::fromUtf8(c.code), {}, lookup);
        EXPECT_EQ(outcome.notice, QString::fromUtf8(c.notice));
        ASSERT_EQ(outcome.added(), c.product != 0);
        if (!outcome.added()) continue;
        EXPECT_EQ(outcome.addition->product.id, c.product);
        EXPECT_EQ(outcome.addition->variant ? std::optional(outcome.addition->variant->id) : std::nullopt,
                  c.variant);
        EXPECT_DOUBLE_EQ(outcome.addition->quantity, c.quantity);
    }
    bloc->close();
}

}  // namespace
