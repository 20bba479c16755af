#include <algorithm>
#include <chrono>

#include <gtest/gtest.h>

#include "sync_test_support.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

// The product search as a delta pull leaves it: never built again, the pulled products read again
// one by one, nothing touched when the pull brings nothing.
class CatalogPullSearchTest : public test::SyncFixture {
protected:
    void pull(CatalogPullOptions options = {}) { test::await(repo->syncCatalog(std::move(options))); }

    // Marks every record the shop serves as changed at `at`, so that a later delta brings only what
    // a test changes after it.
    void stampAll(const QDateTime& at) {
        for (const char* name : {"categories", "products", "customers"}) {
            for (auto& record : server.shop().collection(name)) {
                record["updated_at"] = SyncBookmarks::format(at).toStdString();
            }
        }
    }

    // A product the server adds, made from `like`: "Quince jelly", id 9001, without variants.
    static Json quinceJelly(const Json& like) {
        Json added = like;
        added["id"] = 9001;
        added["name"] = Json{{"en", "Quince jelly"}};
        added["sku"] = "QJ-1";
        added["barcode"] = nullptr;
        added["variants"] = Json::array();
        return added;
    }

    std::vector<std::int64_t> found(const std::shared_ptr<const db::ProductTexts>& texts,
                                    std::string_view text) {
        std::vector<std::int64_t> ids;
        for (const auto& hit : texts->find(text, std::nullopt)) ids.push_back(hit.remoteId);
        return ids;
    }
};

}  // namespace

TEST_F(CatalogPullSearchTest, ADeltaPullChangesTheSearchRowByRowAndNothingWhenItBringsNothing) {
    const QDateTime t0 = clock->now();
    stampAll(t0.addSecs(-3600));
    pull();
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts) << "the full pull hands over the texts it built";
    ASSERT_EQ(found(texts, "tomates"), (std::vector<std::int64_t>{101}));
    const std::size_t builds = db::ProductTexts::buildsEverywhere();
    const std::size_t bytes = texts->memoryBytes();

    clock->advance(1h);
    pull();
    ASSERT_EQ(pulls().size(), 2u);
    EXPECT_FALSE(pulls().back().query.queryItemValue("since").isEmpty()) << "a delta";
    EXPECT_EQ(db::ProductTexts::buildsEverywhere(), builds) << "nothing built, here or on a worker";
    EXPECT_EQ(db->productSearch().searchable(), texts) << "the same texts";
    EXPECT_EQ(texts->memoryBytes(), bytes) << "untouched";

    // On the server: a product renamed, a variant's barcode changed, a product added.
    const std::string changed = SyncBookmarks::format(clock->now().addSecs(60)).toStdString();
    Json* tomatoes = server.shop().find("products", 101);
    (*tomatoes)["name"] = Json{{"en", "Cherry tomatoes"}, {"fr", "Tomates cerises"}};
    (*tomatoes)["updated_at"] = changed;
    Json* withVariants = nullptr;
    for (auto& product : server.shop().collection("products")) {
        if (!product["variants"].empty()) withVariants = &product;
    }
    ASSERT_NE(withVariants, nullptr);
    const std::int64_t variantProduct = (*withVariants)["id"].get<std::int64_t>();
    (*withVariants)["variants"][0]["barcode"] = "7700000000123";
    (*withVariants)["updated_at"] = changed;
    const Json added = quinceJelly(*tomatoes);
    server.shop().collection("products").push_back(added);

    clock->advance(1h);
    pull();
    EXPECT_EQ(db::ProductTexts::buildsEverywhere(), builds) << "read again row by row, not built";
    ASSERT_EQ(db->productSearch().searchable(), texts);
    EXPECT_EQ(found(texts, "cherry"), (std::vector<std::int64_t>{101}));
    EXPECT_EQ(found(texts, "tomates cerises"), (std::vector<std::int64_t>{101}));
    EXPECT_EQ(found(texts, "7700000000123"), (std::vector<std::int64_t>{variantProduct}));
    EXPECT_EQ(found(texts, "quince"), (std::vector<std::int64_t>{9001}));
    const auto arabic = found(texts, "طماطم");
    EXPECT_EQ(std::count(arabic.begin(), arabic.end(), 101), 0) << "the names it had before are gone";
    EXPECT_FALSE(arabic.empty()) << "another product's name holds it";
}

TEST_F(CatalogPullSearchTest, AFullPullOverTheStoredCatalogueChangesTheSearchRowByRow) {
    pull({.full = true});
    const auto texts = db->productSearch().searchable();
    ASSERT_TRUE(texts) << "over an empty catalogue the texts are built";
    const std::size_t builds = db::ProductTexts::buildsEverywhere();
    const std::size_t bytes = texts->memoryBytes();

    // The same catalogue again: nothing to take, nothing built.
    clock->advance(1h);
    pull({.full = true});
    EXPECT_EQ(db::ProductTexts::buildsEverywhere(), builds) << "nothing built, here or on a worker";
    EXPECT_EQ(db->productSearch().searchable(), texts) << "the same texts";
    EXPECT_EQ(texts->memoryBytes(), bytes) << "untouched";

    // On the server: a product renamed, one added, one gone.
    Json* tomatoes = server.shop().find("products", 101);
    (*tomatoes)["name"] = Json{{"en", "Cherry tomatoes"}};
    const Json added = quinceJelly(*tomatoes);
    auto& products = server.shop().collection("products");
    const Json gone = products.back();
    ASSERT_NE(gone["id"], 101);
    const std::string goneSku = gone["sku"].get<std::string>();
    const std::int64_t goneId = gone["id"].get<std::int64_t>();
    ASSERT_EQ(found(texts, goneSku), (std::vector<std::int64_t>{goneId}));
    products.erase(products.size() - 1);
    products.push_back(added);

    clock->advance(1h);
    pull({.full = true});
    EXPECT_EQ(db::ProductTexts::buildsEverywhere(), builds) << "read again row by row, not built";
    ASSERT_EQ(db->productSearch().searchable(), texts);
    EXPECT_EQ(found(texts, "cherry"), (std::vector<std::int64_t>{101}));
    EXPECT_EQ(found(texts, "quince"), (std::vector<std::int64_t>{9001}));
    EXPECT_TRUE(found(texts, goneSku).empty()) << "the product gone from the server left the search";
}
