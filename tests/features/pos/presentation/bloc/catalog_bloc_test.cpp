// The catalogue machine: over a source whose deliveries the test makes (what it opens, replaces,
// keeps and drops), and over the real repository and database (what a change of the stored
// catalogue does to the lists and the page).
#include <QDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "core/network/http_client.h"
#include "features/pos/data/repositories/catalog/pos_repository_impl.h"
#include "features/pos/presentation/bloc/catalog/catalog_bloc.h"
#include "test_env.h"

using namespace kv;

namespace kv {
// GoogleTest finds this by argument-dependent lookup, so it must sit in the namespace of
// CatalogState. A failed comparison then prints the state's text form instead of raw bytes.
inline void PrintTo(const CatalogState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

namespace {

// Ids run upwards from firstId and appear in the name and the SKU: products(3, 100) gives 100, 101
// and 102. A high first id keeps a new list apart from an earlier one.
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

// A source whose queries deliver only when the test says so, remembering which are open.
class ScriptedSource final : public CatalogSource {
public:
    // One listener is set and the other is null; whether query holds a value tells which one may
    // be called.
    struct Watch {
        std::optional<ProductQuery> query;  // none: the categories
        ProductsListener products;
        CategoriesListener categories;
        bool open = true;
    };
    // Closed watches stay in the map, so ids are not reused. Map nodes do not move on insertion,
    // so the pointers handed out by open() survive a later add().
    std::map<int, Watch> watches;
    // Counts every watch ever opened and supplies the next id. Read beside openCount(), it tells a
    // replaced query from one left alone: after a replacement this grows while openCount() stays
    // the same.
    int opened = 0;

    Subscription watchCategories(CategoriesListener onCategories) override {
        return add({std::nullopt, nullptr, std::move(onCategories)});
    }
    Subscription watchProducts(ProductQuery query, ProductsListener onProducts) override {
        return add({std::move(query), std::move(onProducts), nullptr});
    }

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
    void deliver(const ProductQuery& query, std::vector<Product> list) {
        // One ProductList goes to every matching watch, so the bloc's two lists can be tested for
        // being the same list and not merely equal ones.
        const ProductList shared(std::move(list));
        // open() collects the watches before the first listener runs, so a watch opened during a
        // delivery does not receive it.
        for (Watch* w : open(query)) w->products(shared);
    }
    void deliverCategories(std::vector<Category> list) {
        for (auto& [id, w] : watches)
            if (w.open && !w.query) w.categories(list);
    }

private:
    Subscription add(Watch watch) {
        const int id = ++opened;
        watches[id] = std::move(watch);
        // Cancelling only clears the flag and leaves the listener in place. The callback holds a
        // plain pointer to this source, so the source must outlive its subscriptions.
        return Subscription([this, id] { watches[id].open = false; });
    }
};

class CatalogBlocTest : public ::testing::Test {
protected:
    std::shared_ptr<ScriptedSource> source = std::make_shared<ScriptedSource>();
    std::shared_ptr<CatalogBloc> bloc = std::make_shared<CatalogBloc>(source);
    std::vector<CatalogState> states;
    // Listening does not hand over the current state: the first test still finds this list empty
    // after start. What it holds are the states published by events and deliveries.
    Subscription sub = bloc->listen([this](const CatalogState& s) { states.push_back(s); });

    // One test closes the bloc itself, so close() has to bear a second call.
    void TearDown() override { bloc->close(); }

    void startWith(int productCount) {
        bloc->add(CatalogStarted{});
        // The empty query matches both the list of every product and the unfiltered grid list, so
        // this single delivery fills both.
        source->deliver({}, products(productCount));
        // Forgetting the states of the start lets a test count only those its own events cause.
        states.clear();
    }
    // All steps forward come before the steps back, so pages(1, 2) tries to go below page 0.
    void pages(int next, int previous = 0) {
        for (int i = 0; i < next; ++i) bloc->add(CatalogNextPage{});
        for (int i = 0; i < previous; ++i) bloc->add(CatalogPreviousPage{});
    }
};

TEST_F(CatalogBlocTest, StartsEmptyAndOpensThreeQueriesOnStart) {
    EXPECT_EQ(bloc->state(), CatalogState{});
    EXPECT_EQ(bloc->state().itemsPerPage, 12);
    EXPECT_EQ(bloc->state().toString(),
              "CatalogState(categories: [], products: [], allProducts: [], selectedCategoryId: null, "
              "searchQuery: , currentPage: 0, itemsPerPage: 12)");
    EXPECT_EQ(source->openCount(), 0);

    bloc->add(CatalogStarted{});
    // The three are the categories, the list of every product and the grid's list. With no filter
    // set, the last two carry the same empty query.
    EXPECT_EQ(source->openCount(), 3);
    EXPECT_EQ(source->open({}).size(), 2u) << "every product, and the unfiltered list";
    EXPECT_TRUE(states.empty()) << "started publishes nothing itself";

    source->deliverCategories({Category{.id = 3, .name = Json{{"en", "Tea"}}}});
    source->deliver({}, products(20));
    EXPECT_EQ(bloc->state().categories.size(), 1u);
    EXPECT_EQ(bloc->state().products.size(), 20u);
    EXPECT_EQ(bloc->state().allProducts.size(), 20u);
    EXPECT_TRUE(bloc->state().products.isSameListAs(bloc->state().allProducts)) << "one list, shared";

    bloc->add(CatalogStarted{});
    EXPECT_EQ(source->openCount(), 3) << "a second start replaces the three queries";
    // Three from the first start and three from the second; the first three are closed, which is
    // why only three are open.
    EXPECT_EQ(source->opened, 6);
}

TEST_F(CatalogBlocTest, PagesStayWithinTheList) {
    struct Case {
        const char* name;
        int products, next, previous, page;
    };
    // With 12 products to a page, the last page is (products - 1) / 12: 0 for 12 products and 1
    // for 13. In the long case 360 products give pages 0 to 29, so ten steps forward reach 10 and
    // three back reach 7. No products still means page 0.
    const Case cases[] = {
        {"no products: next stays on page 0", 0, 1, 0, 0},
        {"no products: previous stays on page 0", 0, 0, 1, 0},
        {"12 products: one page", 12, 1, 0, 0},
        {"13 products: two pages", 13, 1, 0, 1},
        {"13 products: a second next does nothing", 13, 2, 0, 1},
        {"30 pages: ten forward, three back", 30 * 12, 10, 3, 7},
        {"previous below page 0", 25, 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a machine of its own over the shared source. The fixture's bloc is never
        // started here and has no watches, so a delivery reaches this machine alone.
        auto machine = std::make_shared<CatalogBloc>(source);
        machine->add(CatalogStarted{});
        source->deliver({}, products(c.products));
        for (int i = 0; i < c.next; ++i) machine->add(CatalogNextPage{});
        for (int i = 0; i < c.previous; ++i) machine->add(CatalogPreviousPage{});
        EXPECT_EQ(machine->state().currentPage, c.page);
        // Closing ends this machine's watches; otherwise the next case's delivery would reach it
        // as well.
        machine->close();
    }
}

TEST_F(CatalogBlocTest, AFilterOrSearchShowsAtOnceAndTheNewListReturnsToPageZero) {
    startWith(40);
    // 40 products fill pages 0 to 3, so page 2 exists and a later return to 0 is a real change.
    pages(2);
    ASSERT_EQ(bloc->state().currentPage, 2);
    states.clear();

    bloc->add(CatalogSearch{QStringLiteral("tea")});
    // The search itself publishes one state, before any list has been delivered for it.
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].searchQuery, "tea");
    EXPECT_EQ(states[0].currentPage, 2) << "the old list and page until the new list comes";
    EXPECT_EQ(states[0].products.size(), 40u);
    const ProductQuery tea{.searchText = QStringLiteral("tea")};
    ASSERT_EQ(source->open(tea).size(), 1u);
    EXPECT_EQ(source->openCount(), 3) << "the filtered query was replaced, not added";

    // Only the grid's watch has this query, so the list of every product gets nothing and keeps
    // its 40.
    source->deliver(tea, products(3, 100));
    EXPECT_EQ(bloc->state().products.size(), 3u);
    EXPECT_EQ(bloc->state().currentPage, 0);
    EXPECT_EQ(bloc->state().allProducts.size(), 40u) << "every product is left alone";

    // A category on top of the text; the empty text is no condition.
    bloc->add(CatalogFilterByCategory{7});
    ASSERT_EQ(source->open({.categoryId = 7, .searchText = QStringLiteral("tea")}).size(), 1u);
    // Clearing the text must give the same query as never having searched. If it became a
    // condition on empty text, the lookup on the next line would find no watch.
    bloc->add(CatalogSearch{QString()});
    ASSERT_EQ(source->open({.categoryId = 7}).size(), 1u);
    EXPECT_EQ(bloc->state().selectedCategoryId, 7);
    bloc->add(CatalogFilterByCategory{std::nullopt});
    // With both conditions gone, the grid's query equals that of the full list again, so two
    // watches match.
    EXPECT_EQ(source->open({}).size(), 2u);
    EXPECT_EQ(source->openCount(), 3);
}

// Choosing the filter that is already set is not skipped as a repeat: it opens a new query, and
// the delivery of that query resets the page.
TEST_F(CatalogBlocTest, TheSameChipAgainReplacesTheQueryAndReturnsToPageZero) {
    startWith(40);
    bloc->add(CatalogFilterByCategory{std::nullopt});
    pages(3);
    ASSERT_EQ(bloc->state().currentPage, 3);
    const int before = source->opened;
    bloc->add(CatalogFilterByCategory{std::nullopt});
    // Exactly one more: the grid's query is renewed while the categories and the full list keep
    // theirs.
    EXPECT_EQ(source->opened, before + 1);
    source->deliver({}, products(40));
    EXPECT_EQ(bloc->state().currentPage, 0);
}

TEST_F(CatalogBlocTest, AChangeOfTheStoredProductsReturnsToPageZeroButNotForEveryProduct) {
    startWith(40);
    // A category makes the grid's query differ from the empty one, so the test can deliver to
    // either list alone.
    bloc->add(CatalogFilterByCategory{2});
    source->deliver({.categoryId = 2}, products(30));
    // 30 products fill pages 0 to 2, so this is the last page.
    pages(2);
    // Only the list of every product is delivered: the page stays.
    for (auto* w : source->open({})) w->products(ProductList(products(41)));
    EXPECT_EQ(bloc->state().allProducts.size(), 41u);
    EXPECT_EQ(bloc->state().currentPage, 2);
    // The filtered list is delivered again: back to page 0.
    source->deliver({.categoryId = 2}, products(31));
    EXPECT_EQ(bloc->state().currentPage, 0);
}

TEST_F(CatalogBlocTest, ADeliveryOfAReplacedQueryIsDropped) {
    startWith(10);
    bloc->add(CatalogSearch{QStringLiteral("a")});
    // Copied while the watch is open, so the listener can still be called after the next search
    // replaces it. Calling it directly goes round the open flag, as a delivery already on its way
    // would.
    ScriptedSource::Watch stale = *source->open({.searchText = QStringLiteral("a")}).front();
    bloc->add(CatalogSearch{QStringLiteral("ab")});
    stale.products(ProductList(products(5, 500)));
    // The 10 products of the start remain: neither the stale list of 5 nor an empty one took their
    // place.
    EXPECT_EQ(bloc->state().products.size(), 10u);
    EXPECT_EQ(bloc->state().searchQuery, "ab");
}

TEST_F(CatalogBlocTest, FilterAndSearchWorkBeforeStartAndCloseEndsEverything) {
    bloc->add(CatalogSearch{QStringLiteral("x")});
    EXPECT_EQ(source->openCount(), 1) << "only the filtered query";
    bloc->add(CatalogStarted{});
    // Start replaces the filtered query that the search had opened, so there are three and not
    // four.
    EXPECT_EQ(source->openCount(), 3);

    bloc->close();
    EXPECT_EQ(source->openCount(), 0);
    states.clear();
    // Events after close are dropped: they open no query and publish no state.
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
    // A filter without a category prints null, the same form the state uses for
    // selectedCategoryId.
    EXPECT_EQ(CatalogFilterByCategory{}.toString(), "CatalogEvent.filterByCategory(categoryId: null)");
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
    // First among the members and so destroyed last, after the database file inside it is
    // released.
    test::TempHome home;
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));
    // Reads never reach the server; the client points nowhere.
    std::shared_ptr<HttpClient> client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/"), 100, 100});
    // The queue and clock are left empty and there are no scale profiles; the catalogue reads
    // below do without them.
    std::shared_ptr<PosRepositoryImpl> repository = std::make_shared<PosRepositoryImpl>(
        db, std::make_shared<ProductRemoteDataSourceImpl>(client),
        std::make_shared<CategoryRemoteDataSourceImpl>(client),
        std::make_shared<UnitRemoteDataSourceImpl>(client),
        std::make_shared<UserRemoteDataSourceImpl>(client),
        std::make_shared<StockRemoteDataSourceImpl>(client),
        PosRepositoryImpl::Collaborators{
            .queue = {}, .scaleProfiles = [] { return std::vector<ScaleProfile>{}; }, .clock = {}});

    std::vector<db::CatalogProduct> catalogue(int count) {
        std::vector<db::CatalogProduct> out;
        // Even ids go to category 1 and odd ids to category 2, and every fifth product is a tea.
        // For 30 products that makes 15 in each category and teas at 5, 10, 15, 20, 25 and 30. The
        // expected sizes below come from this pattern.
        for (int i = 1; i <= count; ++i)
            out.push_back(stored(i, "SKU-" + std::to_string(i), i % 2 + 1, i % 5 ? "Bread" : "Green tea"));
        return out;
    }
};

TEST_F(CatalogBlocOverTheDatabase, FollowsTheStoredCatalogue) {
    db->insertCatalog({{.id = 1, .name = Json{{"en", "Bakery"}}}, {.id = 2, .name = Json{{"en", "Drinks"}}}},
                      {}, catalogue(30), Json::object());
    auto bloc = std::make_shared<CatalogBloc>(repository);
    bloc->add(CatalogStarted{});
    // No delivery step is needed here: the database queries answer while the event is being added,
    // so the state can be checked at once.
    EXPECT_EQ(bloc->state().categories.size(), 2u);
    EXPECT_EQ(bloc->state().products.size(), 30u);
    EXPECT_EQ(bloc->state().allProducts.size(), 30u);
    // 30 products at 12 to a page need two full pages and one of 6.
    EXPECT_EQ(bloc->state().pageCount(), 3);

    bloc->add(CatalogSearch{QStringLiteral("tea")});
    EXPECT_EQ(bloc->state().products.size(), 6u);
    bloc->add(CatalogFilterByCategory{1});
    EXPECT_EQ(bloc->state().products.size(), 3u) << "ids 10, 20, 30";
    bloc->add(CatalogSearch{QString()});
    // Without the text the category alone applies: the 15 even ids up to 30. They need two pages,
    // so the next step can move to page 1.
    EXPECT_EQ(bloc->state().products.size(), 15u);
    bloc->add(CatalogNextPage{});
    EXPECT_EQ(bloc->state().currentPage, 1);

    // A catalogue sync rewrites the products: both lists follow and the grid is back on page 0.
    db->replaceCatalog({{.id = 1, .name = Json{{"en", "Bakery"}}}}, {}, catalogue(40), Json::object());
    // The category filter outlives the rewrite: 20 of the 40 new products have even ids.
    EXPECT_EQ(bloc->state().products.size(), 20u);
    EXPECT_EQ(bloc->state().allProducts.size(), 40u);
    EXPECT_EQ(bloc->state().categories.size(), 1u);
    EXPECT_EQ(bloc->state().currentPage, 0);

    bloc->close();
    db->replaceCatalog({}, {}, catalogue(2), Json::object());
    // The state stays readable after close and keeps its last value, though the table now holds
    // two products.
    EXPECT_EQ(bloc->state().allProducts.size(), 40u) << "nothing after close";
}

TEST_F(CatalogBlocOverTheDatabase, EveryProductIsReadOnceForBothLists) {
    db->insertCatalog({}, {}, catalogue(5), Json::object());
    auto source = repositoryCatalogSource(repository);
    // Declared before the subscriptions because the listeners write to these vectors by reference.
    std::vector<ProductList> first, second;
    auto a = source->watchProducts({}, [&](ProductList l) { first.push_back(l); });
    auto b = source->watchProducts({}, [&](ProductList l) { second.push_back(l); });
    // Each watch gets its first list during watchProducts, including the second one, which joins a
    // query already open.
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0].isSameListAs(second[0]));

    // insertCatalog adds to the stored rows, so 5 become 6. The change brings one new list, again
    // shared by both watches.
    db->insertCatalog({}, {}, {stored(6, "SKU-6", 1, "Milk")}, Json::object());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_TRUE(first[1].isSameListAs(second[1]));
    EXPECT_EQ(first[1].size(), 6u);

    // With both gone the query is closed; a new watch reads afresh.
    a.cancel();
    b.cancel();
    // This write happens while nobody is watching. The first vector must not grow, and the later
    // watch must see the row.
    db->insertCatalog({}, {}, {stored(7, "SKU-7", 1, "Milk")}, Json::object());
    EXPECT_EQ(first.size(), 2u);
    std::vector<ProductList> third;
    auto c = source->watchProducts({}, [&](ProductList l) { third.push_back(l); });
    ASSERT_EQ(third.size(), 1u);
    // Seven products show that the list was read again; a list kept from before the cancel would
    // have 6.
    EXPECT_EQ(third[0].size(), 7u);
}

}  // namespace
