#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTimeZone>

#include <chrono>
#include <future>

#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/util/freed_memory.h"
#include "features/catalog/data/catalog_rules.h"
#include "features/database/migrations.h"
#include "features/orders/data/order_saver.h"
#include "features/sync/data/catalog_payload.h"
#include "sync_test_support.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace {

constexpr auto kT0 = "2026-01-15T10:00:00.000Z";  // the fake clock's start

QString text(const QDateTime& t) {
    return SyncBookmarks::format(t);
}

// Marks every record the shop serves as changed at `at`, so that a delta pull after it sends nothing
// but what a test changes later.
void stampAll(DemoShop& shop, const QDateTime& at) {
    for (const char* name : {"categories", "products", "customers"}) {
        for (auto& record : shop.collection(name)) record["updated_at"] = text(at).toStdString();
    }
}

// The reply with its body cut after `bytes` bytes, sent whole (the JSON ends part-way).
FakeReply cutOff(FakeReply reply, qsizetype bytes) {
    reply.body.truncate(bytes);
    return reply;
}

FakeReply withTail(FakeReply reply, const QByteArray& tail) {
    reply.body += tail;
    return reply;
}

Json catalogueData(DemoShop& shop) {
    return Json{{"categories", shop.collection("categories")},
                {"products", shop.collection("products")},
                {"customers", shop.collection("customers")},
                {"settings", shop.data["settings"]}};
}

class CatalogPullTest : public test::SyncFixture {
protected:
    DemoShop& shop() { return server.shop(); }

    void pull(CatalogPullOptions options = {}) { test::await(repo->syncCatalog(std::move(options))); }

    // The ServerFailure message of a pull that must fail.
    QString failingPull(CatalogPullOptions options = {}) {
        try {
            pull(std::move(options));
        } catch (const ServerFailure& f) {
            return f.message();
        }
        ADD_FAILURE() << "the pull did not fail";
        return {};
    }

    std::optional<double> localPrice(std::int64_t productId) {
        auto rows = db->customSelect("SELECT price FROM products WHERE remote_id = ?", {productId});
        if (rows.empty()) return std::nullopt;
        return std::get<double>(rows.at(0)["price"]);
    }
};

}  // namespace

TEST_F(CatalogPullTest, FirstPullIsFullReplacesTheCatalogueAndWritesBothBookmarks) {
    // Left over from before: the full pull must not keep it.
    db->insertCatalog({}, {Json{{"id", 99}, {"name", "Gone"}, {"balance", 1}}},
                      {db::CatalogProduct{.id = 9999, .sku = "OLD"}}, Json{{"old_key", 1}});

    pull();

    ASSERT_EQ(pulls().size(), 1u);
    const fake::RecordedRequest request = pulls().front();
    EXPECT_TRUE(request.query.isEmpty()) << request.query.toString().toStdString();
    EXPECT_EQ(request.header("Authorization"), "Bearer kvdemo_7c2e94b1f05a3d86e1b47c09a2f6d58e3b1c70a4");
    EXPECT_EQ(request.header("X-Tenant-ID"), "1");

    std::size_t variants = 0;
    for (const auto& p : shop().collection("products")) variants += p["variants"].size();
    EXPECT_EQ(count("categories"), static_cast<std::int64_t>(shop().collection("categories").size()));
    EXPECT_EQ(count("products"), static_cast<std::int64_t>(shop().collection("products").size()));
    EXPECT_EQ(count("product_variants"), static_cast<std::int64_t>(variants));
    EXPECT_EQ(count("customers"), static_cast<std::int64_t>(shop().collection("customers").size()));
    EXPECT_FALSE(localPrice(9999).has_value());
    EXPECT_EQ(repo->getSettings(), shop().data["settings"]);

    // A product with two-attribute variants, read back as stored.
    auto babouches = db->customSelect(
        "SELECT name, description, min_price, wholesale_price, is_weighed FROM products WHERE remote_id = "
        "801");
    ASSERT_EQ(babouches.size(), 1u);
    EXPECT_EQ(Json::parse(std::get<std::string>(babouches[0]["name"])),
              (Json{{"en", "Babouches"}, {"fr", "Babouches"}, {"ar", "بلغة"}}));
    EXPECT_EQ(std::get<double>(babouches[0]["min_price"]), 130.0);
    EXPECT_TRUE(std::holds_alternative<std::nullptr_t>(babouches[0]["wholesale_price"]));
    auto variantRows = db->customSelect(
        "SELECT product_id, attributes FROM product_variants WHERE sku = 'CL-BABOUCHE-42-RED'");
    ASSERT_EQ(variantRows.size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(variantRows[0]["product_id"]), 801);
    EXPECT_EQ(Json::parse(std::get<std::string>(variantRows[0]["attributes"])),
              (Json{{"size", "42"}, {"colour", "Red"}}));

    EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), kT0);
    EXPECT_EQ(bookmark(SyncBookmarks::kLastFullKey), kT0);
    EXPECT_EQ(repo->getLastDeltaSyncTime(), clock->now());
}

// A full pull that replaces a large stored catalogue leaves neither a grown log nor the freed pages
// behind, also on a file made before incremental vacuum (switched by the pull, off this thread).
TEST_F(CatalogPullTest, AFullPullLeavesAnEmptyLogAndNoFreePages) {
    const QString path = db->path();
    db.reset();
    {
        // The older file: no incremental vacuum (switched off again by a vacuum), a catalogue of
        // many pages.
        db::SqliteConnection old(path, nullptr);
        old.executeScript("PRAGMA auto_vacuum = NONE; VACUUM");
        db::preparePosSchema(old);
    }
    db = std::make_shared<PosDatabase>(path);
    repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    std::vector<db::CatalogProduct> many;
    for (int i = 1; i <= 20000; ++i)
        many.push_back({.id = 100000 + i, .sku = "OLD-" + std::to_string(i) + std::string(200, 'x')});
    db->insertCatalog({}, {}, many, Json::object());
    auto pragma = [&](const std::string& name) {
        return std::get<std::int64_t>(db->customSelect("PRAGMA " + name).at(0).value(0));
    };
    ASSERT_EQ(pragma("auto_vacuum"), 0);
    const auto pagesBefore = pragma("page_count");

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        pull({.full = true});
        EXPECT_EQ(count("products"), static_cast<std::int64_t>(shop().collection("products").size()));
        EXPECT_EQ(pragma("auto_vacuum"), 2);  // incremental
        EXPECT_EQ(pragma("freelist_count"), 0);
        EXPECT_LT(pragma("page_count"), pagesBefore / 10);
        EXPECT_EQ(QFileInfo(path + "-wal").size(), 0);
        // The file the reply was spooled to is gone as well by the time the pull has ended.
        EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("catalog-pull-*")}, QDir::Files),
                  QStringList());
        db->insertCatalog({}, {}, many, Json::object());  // a large catalogue again, for the next round
    }
}

TEST_F(CatalogPullTest, LaterPullsAskForWhatChangedSinceTheLastPullAndNeverWipe) {
    const QDateTime t0 = clock->now();
    stampAll(shop(), t0.addSecs(-3600));
    pull();

    // On the server, half an hour later: a new price, a changed customer, a deleted product.
    const std::string changed = text(t0.addSecs(1800)).toStdString();
    Json* tomatoes = shop().find("products", 101);
    (*tomatoes)["price"] = 7.25;
    (*tomatoes)["updated_at"] = changed;
    Json* customer = shop().find("customers", 2);
    (*customer)["balance"] = 99.5;
    (*customer)["updated_at"] = changed;
    auto& products = shop().collection("products");
    products.erase(
        std::find_if(products.begin(), products.end(), [](const Json& p) { return p["id"] == 102; }));

    clock->advance(1h);
    pull();

    ASSERT_EQ(pulls().size(), 2u);
    EXPECT_EQ(pulls().back().query.queryItemValue("since", QUrl::FullyDecoded), kT0);
    EXPECT_EQ(localPrice(101), 7.25);
    EXPECT_EQ(localPrice(102), 5.0) << "a delta pull never deletes";
    auto balance = db->customSelect("SELECT balance FROM customers WHERE id = 2");
    EXPECT_EQ(std::get<double>(balance.at(0)["balance"]), 99.5);
    EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), "2026-01-15T11:00:00.000Z");
    EXPECT_EQ(bookmark(SyncBookmarks::kLastFullKey), kT0);
}

TEST_F(CatalogPullTest, DeltaWithoutProductsStillImportsCategoriesCustomersAndSettings) {
    const QDateTime t0 = clock->now();
    stampAll(shop(), t0.addSecs(-3600));
    pull();

    const std::string changed = text(t0.addSecs(60)).toStdString();
    Json* category = shop().find("categories", 2);
    (*category)["name"] = Json{{"en", "Olives"}};
    (*category)["updated_at"] = changed;
    shop()
        .collection("customers")
        .push_back(Json{{"id", 6}, {"name", "New customer"}, {"balance", 0}, {"updated_at", changed}});
    shop().data["settings"]["currency"] = "EUR";

    clock->advance(2min);
    pull();

    auto name = db->customSelect("SELECT name FROM categories WHERE remote_id = 2");
    EXPECT_EQ(Json::parse(std::get<std::string>(name.at(0)["name"])), (Json{{"en", "Olives"}}));
    EXPECT_EQ(count("customers"), 6);
    EXPECT_EQ(repo->getSettings()["currency"], "EUR");
    EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), "2026-01-15T10:02:00.000Z");
}

TEST_F(CatalogPullTest, ChangeMadeOnTheServerWhileAPullIsUnderWayReachesTheNextPull) {
    const QDateTime t0 = clock->now();
    stampAll(shop(), t0.addSecs(-3600));
    FakeReply slow = FakeReply::ok(catalogueData(shop()));
    slow.delayMs = 300;
    server.scriptOnce("GET", SyncRepositoryImpl::kPullPath, slow);

    auto running = repo->syncCatalog();
    ASSERT_TRUE(test::spinUntil([&] { return pulls().size() == 1; }));
    // The server's reply is already made; the server changes a price and the till's clock moves on
    // before the reply has been written.
    clock->advance(10s);
    Json* tomatoes = shop().find("products", 101);
    (*tomatoes)["price"] = 9.0;
    (*tomatoes)["updated_at"] = text(t0.addSecs(5)).toStdString();
    test::await(std::move(running));

    EXPECT_EQ(localPrice(101), 6.5);
    EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), kT0)
        << "the time before the request, not after the write";

    pull();
    EXPECT_EQ(pulls().back().query.queryItemValue("since", QUrl::FullyDecoded), kT0);
    EXPECT_EQ(localPrice(101), 9.0);
}

TEST_F(CatalogPullTest, FullPullWhenAskedRemovesWhatTheServerDeleted) {
    pull();
    auto& products = shop().collection("products");
    products.erase(
        std::find_if(products.begin(), products.end(), [](const Json& p) { return p["id"] == 102; }));
    shop().collection("customers").erase(shop().collection("customers").begin());
    clock->advance(48h);

    pull({.full = true});

    EXPECT_TRUE(pulls().back().query.isEmpty()) << "no since on a full pull";
    EXPECT_FALSE(localPrice(102).has_value());
    EXPECT_EQ(count("customers"), 4);
    EXPECT_EQ(bookmark(SyncBookmarks::kLastFullKey), "2026-01-17T10:00:00.000Z");
    EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), "2026-01-17T10:00:00.000Z");
}

TEST_F(CatalogPullTest, GivenTimeIsSentAsUtcWithMilliseconds) {
    pull();
    const QDateTime since(QDate(2026, 1, 15), QTime(12, 30, 5, 42), QTimeZone(3600));
    pull({.since = since});
    EXPECT_EQ(pulls().back().query.queryItemValue("since", QUrl::FullyDecoded), "2026-01-15T11:30:05.042Z");
}

// The pull is the one bulk transfer: it has the client's long deadline, every other call the short
// one.
TEST_F(CatalogPullTest, ThePullHasTheLongDeadlineOfBulkTransfers) {
    HttpClientOptions options{server.baseUrl(), 5000, 5000};
    options.requestDeadlineMs = 300;
    options.bulkRequestDeadlineMs = 20'000;
    client = std::make_shared<HttpClient>(options);
    repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    const Json empty{
        {"categories", Json::array()}, {"products", Json::array()}, {"settings", Json::object()}};
    // About 1.5 s in all, never 5 s without a byte.
    server.scriptOnce("GET", SyncRepositoryImpl::kPullPath, FakeReply::trickled(FakeReply::ok(empty), 20));
    pull();
    EXPECT_TRUE(bookmark(SyncBookmarks::kLastFullKey));

    sell("after-pull");
    server.scriptOnce("POST", SyncRepositoryImpl::kPushPath,
                      FakeReply::trickled(FakeReply::ok(Json{{"synced_orders", Json::array()}}), 20));
    // The push is no bulk transfer: it ends at 300 ms as if the server could not be reached.
    EXPECT_THROW(test::await(repo->syncOrders()), Exception);
    EXPECT_EQ(order("after-pull").status, Order::kPending);
}

// A pull awaited without blocking the caller, so that the test can act while it is under way.
static QCoro::Task<> pullInBackground(std::shared_ptr<SyncRepositoryImpl> repo, CatalogPullOptions options,
                                      std::shared_ptr<int> ended) {
    try {
        co_await repo->syncCatalog(std::move(options));
        *ended = 1;
    } catch (...) {
        *ended = -1;
    }
}

TEST_F(CatalogPullTest, ASaleIsSavedWhileThePullsReplyIsStillOnItsWay) {
    // A slow link: the reply comes in small pieces. The sale is saved on the window's thread, which
    // keeps the reply from coming on meanwhile: had the import taken the database's write lock before
    // the reply was whole, the sale would wait for it past its busy timeout and fail.
    // A byte every 20 ms: about a second and a half for this reply.
    const Json empty{
        {"categories", Json::array()}, {"products", Json::array()}, {"settings", Json::object()}};
    server.scriptOnce("GET", SyncRepositoryImpl::kPullPath, FakeReply::trickled(FakeReply::ok(empty), 20));
    bool arriving = false;
    auto ended = std::make_shared<int>(0);
    CatalogPullOptions options{.full = true};
    options.onProgress = [&arriving](const PullProgress& p) { arriving = arriving || p.bytesReceived > 0; };
    auto pulling = pullInBackground(repo, std::move(options), ended);
    ASSERT_TRUE(test::spinUntil([&] { return arriving; }));
    ASSERT_EQ(*ended, 0) << "the reply came whole before the sale";

    sell("during-pull");
    EXPECT_EQ(order("during-pull").status, Order::kPending);
    ASSERT_TRUE(test::spinUntil([&] { return *ended != 0; }, 30'000));
    EXPECT_EQ(*ended, 1);
    EXPECT_EQ(count("products"), 0) << "the full pull replaced the catalogue";
    EXPECT_EQ(order("during-pull").status, Order::kPending);
}

// A full pull reads its reply into a copy of the catalogue as it arrives and locks the database only
// while the copy takes the old catalogue's place: sales saved one after another as the till saves
// them, from the first byte to the end, the replace included, are all stored, and some of them
// before the catalogue changed. (The till's saver waits for the write lock well past the
// replace's hold, which on a loaded machine under AddressSanitizer can take longer than the
// window connection's few seconds; how long the hold is at a real catalogue's size is what the pull
// benchmark measures.)
TEST_F(CatalogPullTest, SalesAreSavedAllThroughAFullPullItsReplaceIncluded) {
    pull();  // a catalogue to replace
    Json data = catalogueData(shop());
    for (int i = 0; i < 20000; ++i) {
        data["products"].push_back(Json{{"id", 100000 + i},
                                        {"name", Json{{"en", "Bulk " + std::to_string(i)}}},
                                        {"sku", "BULK-" + std::to_string(i)},
                                        {"price", 1.5},
                                        {"variants", Json::array({Json{{"id", 500000 + i}, {"sku", "V"}}})}});
    }
    const auto before = count("products");
    server.scriptOnce("GET", SyncRepositoryImpl::kPullPath, FakeReply::ok(data));
    auto ended = std::make_shared<int>(0);
    auto pulling = pullInBackground(repo, {.full = true}, ended);
    OrderSaver till(db);
    int sold = 0;
    int soldOverTheOldCatalogue = 0;
    while (*ended == 0) {
        // Throws when the database refused the sale.
        test::await(till.createOrder(sale(QStringLiteral("sale-%1").arg(sold++)), 0, std::nullopt));
        if (count("products") == before) ++soldOverTheOldCatalogue;
        test::spin(10);
    }
    EXPECT_EQ(*ended, 1);
    EXPECT_GT(soldOverTheOldCatalogue, 0);
    EXPECT_EQ(count("products"), static_cast<std::int64_t>(shop().collection("products").size()) + 20000);
    EXPECT_EQ(count("orders"), sold);
    EXPECT_EQ(order("sale-0").status, Order::kPending);
}

TEST_F(CatalogPullTest, FailedPullChangesNeitherTheCatalogueNorTheBookmarks) {
    pull();
    clock->advance(1h);
    const Json before = catalogue();
    const auto deltaBefore = bookmark(SyncBookmarks::kLastDeltaKey);
    const auto fullBefore = bookmark(SyncBookmarks::kLastFullKey);

    auto withProduct = [&](const char* key, Json value) {
        Json data = catalogueData(shop());
        data["products"][0][key] = std::move(value);
        return FakeReply::ok(data);
    };
    auto withoutKey = [&](const char* key) {
        Json data = catalogueData(shop());
        data.erase(key);
        return FakeReply::ok(data);
    };
    Json badVariant = catalogueData(shop());
    for (auto& p : badVariant["products"]) {
        if (!p["variants"].empty()) {
            p["variants"][0].erase("sku");
            break;
        }
    }
    Json badCustomer = catalogueData(shop());
    badCustomer["customers"][1]["balance"] = nullptr;
    Json settingsList = catalogueData(shop());
    settingsList["settings"] = Json::array();

    struct Case {
        const char* name;
        FakeReply reply;
        QString message;  // the whole message, or a part of it when `partial`
        bool partial = false;
    };
    const std::vector<Case> cases = {
        {"body not an object", FakeReply::json(Json::array({1, 2})), "Invalid response format"},
        {"success false", FakeReply::json(Json{{"success", false}}), "Sync failed"},
        {"success false with message",
         FakeReply::json(Json{{"success", false}, {"message", "Tenant suspended"}}), "Tenant suspended"},
        {"success as text", FakeReply::json(Json{{"success", "true"}, {"data", catalogueData(shop())}}),
         "Sync failed"},
        {"server error", FakeReply::error(500, "Database down"), "Database down"},
        {"validation error",
         FakeReply::json(Json{{"errors", Json{{"since", Json::array({"Bad date."})}}}}, 422), "Bad date."},
        {"server unreachable", FakeReply::dropped(), "Unable to reach server. Working offline."},
        {"tax rate as text", withProduct("tax_rate", "20"), "\"tax_rate\"", true},
        {"price as text", withProduct("price", "6.5"), "\"price\"", true},
        {"id as decimal", withProduct("id", 101.0), "\"id\"", true},
        {"variant without sku", FakeReply::ok(badVariant), "\"sku\"", true},
        {"no categories", withoutKey("categories"), "\"categories\"", true},
        {"settings a list", FakeReply::ok(settingsList), "\"settings\"", true},
        {"customer with null balance", FakeReply::ok(badCustomer), "balance", true},
        {"JSON cut off in the products", cutOff(FakeReply::ok(catalogueData(shop())), 3000),
         "Invalid response format"},
        {"trailing text after the object", withTail(FakeReply::ok(catalogueData(shop())), " x"),
         "Invalid response format"},
        {"not JSON at all", withTail(FakeReply::json(nullptr), "<html>"), "Invalid response format"},
    };
    for (bool full : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (full ? " (full)" : " (delta)"));
            // Standing, not once: the network layer sends a GET again when its connection is dropped.
            server.script("GET", SyncRepositoryImpl::kPullPath, c.reply);
            const QString message = failingPull({.full = full});
            server.clearScripts();
            if (c.partial) {
                EXPECT_TRUE(message.contains(c.message)) << message.toStdString();
                EXPECT_FALSE(message.startsWith("Exception")) << message.toStdString();
            } else {
                EXPECT_EQ(message, c.message);
            }
            EXPECT_EQ(catalogue(), before);
            EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), deltaBefore);
            EXPECT_EQ(bookmark(SyncBookmarks::kLastFullKey), fullBefore);
        }
    }
}

// Rows are written while the reply is read; a fault near its end still leaves the old catalogue and
// nothing of the new one, whether the pull is full (wipe and import in one transaction) or a delta.
TEST_F(CatalogPullTest, APullWhoseReplyBreaksMidwayImportsNothingAndKeepsTheOldCatalogue) {
    pull();
    clock->advance(1h);
    const Json before = catalogue();
    const auto deltaBefore = bookmark(SyncBookmarks::kLastDeltaKey);

    Json data = catalogueData(shop());
    for (int i = 0; i < 3000; ++i) {
        data["products"].push_back(Json{{"id", 100000 + i},
                                        {"name", Json{{"en", "Bulk " + std::to_string(i)}}},
                                        {"sku", "BULK-" + std::to_string(i)},
                                        {"price", 1.5},
                                        {"variants", Json::array({Json{{"id", 500000 + i}, {"sku", "V"}}})}});
    }
    Json late = data;
    late["products"].back()["variants"][0]["stock_quantity"] = "3";  // the very last record is wrong
    Json lateCustomer = data;
    lateCustomer["customers"] =
        Json::array({Json{{"id", 1}, {"name", "A"}, {"balance", 0}}, Json{{"id", 2}}});

    struct Case {
        const char* name;
        FakeReply reply;
        const char* message;
    };
    const FakeReply whole = FakeReply::ok(data);
    const std::vector<Case> cases = {
        {"last variant of the wrong type", FakeReply::ok(late), "\"stock_quantity\""},
        {"customer after the products", FakeReply::ok(lateCustomer), "customer 1 of the import"},
        // Depending on when the network layer notices the close: a lost connection, or a body that ends
        // before its JSON does.
        {"connection lost near the end", FakeReply::brokenOff(whole, whole.body.size() - 10),
         "Unable to reach server. Working offline.|Invalid response format"},
        {"JSON cut near the end", cutOff(whole, whole.body.size() - 10), "Invalid response format"},
    };
    for (bool full : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (full ? " (full)" : " (delta)"));
            server.script("GET", SyncRepositoryImpl::kPullPath, c.reply);
            const QString message = failingPull({.full = full});
            server.clearScripts();
            EXPECT_TRUE(QString::fromUtf8(c.message).split('|').contains(message) ||
                        message.contains(QString::fromUtf8(c.message)))
                << message.toStdString();
            EXPECT_EQ(catalogue(), before);
            EXPECT_EQ(count("products"), static_cast<std::int64_t>(shop().collection("products").size()));
            EXPECT_EQ(bookmark(SyncBookmarks::kLastDeltaKey), deltaBefore);
        }
    }
    // The lookup indexes a full import drops while it fills the tables came back with the rollback,
    // and neither the reply's file nor the catalogue's copy stayed beside the database.
    EXPECT_EQ(db::indexNames(db->connection()).size(), db::posIndexes().size());
    EXPECT_EQ(QFileInfo(db->path()).dir().entryList({"catalog-*"}, QDir::Files), QStringList());
    // The same reply, whole, imports every row.
    server.script("GET", SyncRepositoryImpl::kPullPath, whole);
    pull({.full = true});
    EXPECT_EQ(count("products"), static_cast<std::int64_t>(shop().collection("products").size()) + 3000);
    std::int64_t variants = 0;
    for (const auto& p : shop().collection("products"))
        variants += static_cast<std::int64_t>(p["variants"].size());
    EXPECT_EQ(count("product_variants"), variants + 3000);
    EXPECT_EQ(db::indexNames(db->connection()).size(), db::posIndexes().size());
    EXPECT_TRUE(db->productSearch().warm()) << "the pull hands over the search's texts";
}

// What a caller finds once a pull has ended, however it ended, is its end state: no file of the
// pull beside the database, even while the thread that frees what the pull let go is still busy
// (it is held here).
TEST_F(CatalogPullTest, NoFileOfAPullIsLeftBesideTheDatabaseOnceItHasEnded) {
    pull();
    std::promise<void> release;
    freeAside([held = release.get_future().share()] { held.wait(); });
    const auto letGo = qScopeGuard([&] { release.set_value(); });

    const FakeReply whole = FakeReply::ok(catalogueData(shop()));
    struct Case {
        const char* name;
        std::optional<FakeReply> reply;  // none: the shop's own
        bool full;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"a full pull", std::nullopt, true, false},
        {"a delta", std::nullopt, false, false},
        {"a reply cut short", cutOff(whole, 3000), true, true},
        {"a server error", FakeReply::error(500, "Database down"), false, true},
        {"the connection lost", FakeReply::brokenOff(whole, whole.body.size() - 10), true, true},
    };
    const QDir folder = QFileInfo(db->path()).dir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.reply) server.script("GET", SyncRepositoryImpl::kPullPath, *c.reply);
        if (c.fails) {
            failingPull({.full = c.full});
        } else {
            pull({.full = c.full});
        }
        server.clearScripts();
        EXPECT_EQ(folder.entryList({QStringLiteral("catalog-*")}, QDir::Files), QStringList());
    }
}

TEST_F(CatalogPullTest, TerminalRecordDecidesWhetherThePullIsMade) {
    Json terminal = shop().terminal;
    struct Case {
        const char* name;
        Json record;
        bool requested;
    };
    Json noToken = terminal;
    noToken["api_token"] = nullptr;
    Json emptyToken = terminal;
    emptyToken["api_token"] = "";
    Json unreadable = terminal;
    unreadable["tenant_id"] = 1;
    const std::vector<Case> cases = {
        {"no record", nullptr, false},
        {"no token", noToken, false},
        {"unreadable record", unreadable, false},
        {"empty token", emptyToken, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        setTerminal(c.record);
        if (c.requested) {
            pull();
            EXPECT_EQ(pulls().size(), 1u);
        } else {
            EXPECT_EQ(failingPull(), "Terminal not authorized");
            EXPECT_TRUE(server.requests().empty());
        }
    }
}

TEST_F(CatalogPullTest, SettingsComeBackAsStoredValues) {
    db->insertCatalog({}, {}, {}, Json{{"currency", "MAD"}, {"rounding", nullptr}});
    db->settings().insert(db::SettingsCompanion::insert("odd", Json{{"x", 1}}));
    EXPECT_EQ(repo->getSettings(), (Json{{"currency", "MAD"}, {"rounding", nullptr}, {"odd", nullptr}}));
}

TEST_F(CatalogPullTest, UnreadableDeltaBookmarkMeansAFullPull) {
    for (const char* stored : {"yesterday", ""}) {
        SCOPED_TRACE(stored);
        store->entries[SyncBookmarks::kLastDeltaKey] = stored;
        EXPECT_FALSE(repo->getLastDeltaSyncTime().has_value());
        server.clearRequests();
        pull();
        EXPECT_TRUE(pulls().front().query.isEmpty());
        EXPECT_EQ(bookmark(SyncBookmarks::kLastFullKey), kT0);
        store->entries.erase(SyncBookmarks::kLastFullKey);
    }
}

// --- Mapping of the reply ------------------------------------------------------------------

// What the back office keeps of a product beyond what the till sells by (its cost, state, brand, scale
// code, units and stock levels) comes down with it, full pull or delta, for the editor to read back.
TEST_F(CatalogPullTest, TheBackOfficesOwnSettingsOfAProductComeDownWithIt) {
    const auto details = [&](std::int64_t id) {
        const auto rows = db->customSelect("SELECT details FROM products WHERE remote_id = ?", {id});
        if (rows.empty() || std::holds_alternative<std::nullptr_t>(rows[0]["details"])) return Json();
        return Json::parse(std::get<std::string>(rows[0]["details"]));
    };
    Json* rice = shop().edit("products", 604);
    (*rice)["cost_ht"] = 11;
    (*rice)["is_active"] = false;
    (*rice)["brand"] = "Atlas";
    (*rice)["min_stock"] = 12.5;
    (*rice)["plu_code"] = nullptr;
    pull();
    EXPECT_EQ(details(604),
              (Json{{"cost_ht", 11.0}, {"is_active", false}, {"brand", "Atlas"}, {"min_stock", 12.5}}));
    EXPECT_TRUE(details(603).is_null()) << "a product the back office says nothing more of";

    clock->advance(1min);
    rice = shop().edit("products", 604);
    (*rice)["is_active"] = true;
    (*rice)["type"] = "service";
    (*rice)["sale_unit"] = "kg";
    (*rice)["updated_at"] = text(clock->now()).toStdString();
    pull();
    EXPECT_EQ(details(604), (Json{{"type", "service"},
                                  {"cost_ht", 11.0},
                                  {"is_active", true},
                                  {"brand", "Atlas"},
                                  {"sale_unit", "kg"},
                                  {"min_stock", 12.5}}))
        << "a delta brings the product's settings as they now are";
}

TEST(CatalogPayloadTest, ReadsServerRecordsWithTheirDefaults) {
    const Json data{
        {"categories",
         Json::array({Json{{"id", 3}, {"name", "Drinks"}, {"parent_id", 1}, {"image", "c/3.png"}},
                      Json{{"id", 4}, {"name", 12}}})},
        {"products", Json::array({Json{{"id", 7},
                                       {"name", Json{{"fr", "Pain"}, {"en", "Bread"}}},
                                       {"sku", "BRD"},
                                       {"description", "plain text"},
                                       {"price", 2},
                                       {"wholesale_price", nullptr},
                                       {"variants", Json::array({Json{{"id", 70},
                                                                      {"product_id", 999},
                                                                      {"sku", "BRD-L"},
                                                                      {"price", 2.5},
                                                                      {"attributes", Json::array({"L"})}}})}},
                                  Json{{"id", 8},
                                       {"sku", "MLK"},
                                       {"description", Json{{"en", "Fresh"}}},
                                       {"min_price", 1.5},
                                       {"wholesale_price", 1},
                                       {"tax_rate", 7},
                                       {"is_weighed", true},
                                       {"variants", nullptr}}})},
        {"customers", nullptr},
        {"settings", Json{{"currency", "DH"}}},
    };
    const CatalogPayload payload = CatalogPayload::fromJson(data);

    ASSERT_EQ(payload.categories.size(), 2u);
    EXPECT_EQ(
        payload.categories[0],
        (Category{.id = 3, .parentId = 1, .name = Json{{"en", "Drinks"}}, .image = QString("c/3.png")}));
    EXPECT_EQ(payload.categories[1], (Category{.id = 4, .name = Json{{"en", "12"}}}))
        << "a name that is not a map is the English name, as the editors' saves read it";

    ASSERT_EQ(payload.products.size(), 2u);
    const Product& bread = payload.products[0];
    EXPECT_EQ(bread.name, (Json{{"fr", "Pain"}, {"en", "Bread"}}));
    EXPECT_FALSE(bread.description.has_value()) << "a description given as plain text is dropped";
    EXPECT_EQ(bread.price, 2.0);
    EXPECT_EQ(bread.minPrice, 0.0);
    EXPECT_FALSE(bread.wholesalePrice.has_value());
    EXPECT_EQ(bread.taxRate, 0.0);
    EXPECT_FALSE(bread.isWeighed);
    ASSERT_EQ(bread.variants.size(), 1u);
    EXPECT_EQ(bread.variants[0], (ProductVariant{.id = 70, .productId = 7, .sku = "BRD-L", .price = 2.5}));

    const Product& milk = payload.products[1];
    EXPECT_EQ(milk.name, Json::object());
    EXPECT_EQ(milk.description, (Json{{"en", "Fresh"}}));
    EXPECT_EQ(milk.price, 0.0);
    EXPECT_EQ(milk.minPrice, 1.5);
    EXPECT_EQ(milk.wholesalePrice, 1.0);
    EXPECT_EQ(milk.taxRate, 7.0);
    EXPECT_TRUE(milk.isWeighed);
    EXPECT_TRUE(milk.variants.empty());

    EXPECT_TRUE(payload.customers.empty());
    EXPECT_EQ(payload.settings, (Json{{"currency", "DH"}}));

    const auto rows = payload.importProducts();
    EXPECT_EQ(rows[0].variants[0].productId, 7);
    EXPECT_EQ(rows[1].description, (Json{{"en", "Fresh"}}));
}

TEST(CatalogPayloadTest, WeighedFlagAndTaxDefaultFollowTheEditorsRules) {
    struct Case {
        Json isWeighed;
        bool weighed;
    };
    const std::vector<Case> cases = {{true, true},   {1, true},  {"1", true},  {"true", true},
                                     {false, false}, {0, false}, {"0", false}, {nullptr, false}};
    for (const auto& c : cases) {
        const Json data{
            {"categories", Json::array()},
            {"products", Json::array({Json{{"id", 1}, {"sku", "A"}, {"is_weighed", c.isWeighed}}})},
            {"settings", Json::object()}};
        const auto payload = CatalogPayload::fromJson(data);
        EXPECT_EQ(payload.products[0].isWeighed, c.weighed) << c.isWeighed.dump();
        EXPECT_EQ(payload.products[0].taxRate, catalog_rules::kDefaultTaxRate);
    }
}

TEST(CatalogPayloadTest, AnyValueOfTheWrongTypeRejectsTheWholeReply) {
    const Json good{{"id", 1}, {"sku", "A"}};
    struct Case {
        const char* name;
        Json product;
        const char* key;
    };
    auto with = [&](const char* key, Json value) {
        Json p = good;
        p[key] = std::move(value);
        return p;
    };
    const std::vector<Case> cases = {
        {"id missing", Json{{"sku", "A"}}, "\"id\""},
        {"id as text", with("id", "1"), "\"id\""},
        {"sku missing", Json{{"id", 1}}, "\"sku\""},
        {"sku null", with("sku", nullptr), "\"sku\""},
        {"barcode as number", with("barcode", 611), "\"barcode\""},
        {"category_id as text", with("category_id", "2"), "\"category_id\""},
        {"price as boolean", with("price", true), "\"price\""},
        {"tax_rate as text", with("tax_rate", "20"), "\"tax_rate\""},
        {"variants as object", with("variants", Json::object()), "\"variants\""},
        {"variant not an object", with("variants", Json::array({1})), "variant"},
        {"variant stock as text",
         with("variants", Json::array({Json{{"id", 2}, {"sku", "B"}, {"stock_quantity", "3"}}})),
         "\"stock_quantity\""},
        {"product not an object", Json::array(), "product"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json data{{"categories", Json::array()},
                        {"products", Json::array({good, c.product})},
                        {"settings", Json::object()}};
        try {
            CatalogPayload::fromJson(data);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(c.key)) << e.message().toStdString();
        }
    }
}

TEST(SyncBookmarksTest, WrittenInUtcWithMillisecondsAndReadLeniently) {
    const QDateTime t(QDate(2026, 1, 15), QTime(10, 0, 0, 250), Qt::UTC);
    EXPECT_EQ(SyncBookmarks::format(t), "2026-01-15T10:00:00.250Z");
    EXPECT_EQ(SyncBookmarks::format(t.toOffsetFromUtc(3600)), "2026-01-15T10:00:00.250Z");

    const std::vector<std::pair<const char*, std::optional<QDateTime>>> cases = {
        {"2026-01-15T10:00:00.250Z", t},
        {"2026-01-15T10:00:00.250000Z", t},
        {"2026-01-15T11:00:00.250+01:00", t},
        {"2026-01-15 10:00:00.250Z", t},
        {"2026-01-15T10:00:00Z", t.addMSecs(-250)},
        {"", std::nullopt},
        {"not a date", std::nullopt},
        {"2026-13-40T10:00:00Z", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(SyncBookmarks::parse(text), expected) << text;
    }
}
