/*
 * Runs a sync repository against a local fake server and lets a test look at both ends: the rows
 * in the database, the bookmarks in the store and the requests the server recorded. SetUp starts
 * the server first because the client needs its base URL, then stores the terminal record and
 * builds the repositories. The device data source and the sync repository share one store, so an
 * entry edited by a test is seen by both.
 */
#pragma once

#include <QDir>

#include <memory>

#include <gtest/gtest.h>

#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/data/sync/sync_bookmarks.h"
#include "features/pos/data/sync/sync_repository_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

namespace kv::test {

// The sync repository as the registry builds it, over a database in a temporary home, an in-memory
// encrypted store holding the demo terminal's record, and the fake back office serving `shop`.
class SyncFixture : public ::testing::Test {
protected:
    explicit SyncFixture(fake::DemoShop shop = fake::DemoShop::demo()) : server(std::move(shop)) {}

    // Declared before the database and so destroyed after it: the directory is still there when
    // the fixture lets go of its handle.
    TempHome home;
    fake::FakeBackOffice server;
    std::shared_ptr<MemorySecureStore> store = std::make_shared<MemorySecureStore>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<PosDatabase> db = std::make_shared<PosDatabase>(QDir(home.path()).filePath("pos.sqlite"));
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<DeviceRepository> device;
    std::shared_ptr<OrderRepository> orders;
    std::shared_ptr<SyncRepositoryImpl> repo;

    void SetUp() override {
        // A result of 0 ends SetUp here, and GoogleTest then skips the test body, so no test runs
        // with null repositories.
        ASSERT_NE(server.start(), 0);
        client = std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 5000, 5000});
        setTerminal(server.shop().terminal);
        device = std::make_shared<DeviceRepositoryImpl>(std::make_shared<DeviceLocalDataSourceImpl>(store));
        orders = makeOrderRepository();
        repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    }

    // SetUp calls this once the client and device exist, so an override may use them. By default
    // the sync repository gets a null order repository.
    virtual std::shared_ptr<OrderRepository> makeOrderRepository() { return nullptr; }

    void setTerminal(const Json& record) {
        // A null record removes the entry; dumping it would store the text "null" instead.
        if (record.is_null()) {
            store->entries.erase("cached_terminal");
        } else {
            store->entries["cached_terminal"] = QString::fromStdString(record.dump());
        }
    }

    std::optional<QString> bookmark(const char* key) const {
        const auto it = store->entries.find(QString::fromLatin1(key));
        if (it == store->entries.end()) return std::nullopt;
        return it->second;
    }

    // COUNT gives one row even for an empty table, so row 0 can be read without a check.
    std::int64_t count(const std::string& table) {
        auto rows = db->customSelect("SELECT COUNT(*) AS n FROM \"" + table + "\"");
        return std::get<std::int64_t>(rows.at(0)["n"]);
    }

    // Every row of the catalogue tables, to show that a failed pull changed nothing.
    Json catalogue() {
        // Rows stay in the order select gives them, so comparing two snapshots compares their
        // order too.
        Json out = Json::object();
        auto add = [&](const char* name, const auto& rows) {
            out[name] = Json::array();
            for (const auto& r : rows) out[name].push_back(r.toJson());
        };
        add("categories", db->categories().select());
        add("products", db->products().select());
        add("product_variants", db->productVariants().select());
        add("settings", db->settings().select());
        add("customers", db->customers().select());
        return out;
    }

    std::vector<fake::RecordedRequest> pulls() const {
        return server.requestsTo("GET", SyncRepositoryImpl::kPullPath);
    }
    std::vector<fake::RecordedRequest> pushes() const {
        return server.requestsTo("POST", SyncRepositoryImpl::kPushPath);
    }
};

}  // namespace kv::test
