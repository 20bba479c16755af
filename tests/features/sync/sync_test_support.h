#pragma once

#include <QDir>

#include <memory>

#include <gtest/gtest.h>

#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/database/pos_database.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/sync/data/sync_bookmarks.h"
#include "features/sync/data/sync_repository_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

namespace kv::test {

// The sync repository as the registry builds it, over a database in a temporary home, an in-memory
// encrypted store holding the demo terminal's record, and the fake back office serving `shop`.
class SyncFixture : public ::testing::Test {
protected:
    explicit SyncFixture(fake::DemoShop shop = fake::DemoShop::demo()) : server(std::move(shop)) {}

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
        ASSERT_NE(server.start(), 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), kPatientTimeoutMs, kPatientTimeoutMs});
        setTerminal(server.shop().terminal);
        device = std::make_shared<DeviceRepositoryImpl>(std::make_shared<DeviceLocalDataSourceImpl>(store));
        orders = makeOrderRepository();
        repo = std::make_shared<SyncRepositoryImpl>(db, device, orders, client, store, clock);
    }

    virtual std::shared_ptr<OrderRepository> makeOrderRepository() {
        return std::make_shared<OrderRepositoryImpl>(db);
    }

    // A completed sale, not yet sent, stored through the order store; with a customer, `due` is
    // what the sale adds to what they owe. Gives its local id.
    std::int64_t sell(const QString& uuid, double total = 13.0, std::optional<std::int64_t> customer = {},
                      double due = 0) {
        orders->createOrder(sale(uuid, total, customer, due), due);
        for (const auto& stored : orders->getOrders(1000)) {
            if (stored.uuid == uuid) return *stored.id;
        }
        throw std::logic_error("order not stored");
    }

    // The sale sell() stores.
    static Order sale(const QString& uuid, double total = 13.0, std::optional<std::int64_t> customer = {},
                      double due = 0) {
        Order order{
            .uuid = uuid,
            .total = total,
            .taxTotal = total / 6,
            .subtotal = total - total / 6,
            .status = Order::kPending,
            .createdAt = QDateTime(QDate(2026, 1, 15), QTime(11, 5, 30), Qt::LocalTime),
            .items = {OrderItem{.productId = 101, .productName = "Tomatoes", .quantity = 1.25, .price = 6.5},
                      OrderItem{.productId = 502,
                                .variantId = 5,
                                .productName = "Cola",
                                .quantity = 1,
                                .price = 10,
                                .tax = 1.67,
                                .discount = 0.5}},
            .customerId = customer,
            .paymentMethod = due != 0 ? "credit" : "cash",
        };
        // As the checkout records it: what stays due, and a refund marked as one.
        if (due > 0) order.paymentDetails = Json{{"paid", 0.0}, {"due", due}};
        if (due < 0) order.paymentDetails = Json{{"paid", 0.0}, {"due", -due}, {"mode", "refund"}};
        return order;
    }

    // The stored order with that uuid.
    Order order(const QString& uuid) {
        for (const auto& stored : orders->getOrders(1000)) {
            if (stored.uuid == uuid) return stored;
        }
        throw std::logic_error("no such order");
    }

    // The orders the back office has received, by uuid.
    std::vector<std::string> serverOrders() {
        std::vector<std::string> uuids;
        for (const auto& o : server.shop().collection("orders"))
            uuids.push_back(o["uuid"].get<std::string>());
        return uuids;
    }

    void setTerminal(const Json& record) {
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

    std::int64_t count(const std::string& table) {
        auto rows = db->customSelect("SELECT COUNT(*) AS n FROM \"" + table + "\"");
        return std::get<std::int64_t>(rows.at(0)["n"]);
    }

    // Every row of the catalogue tables, to show that a failed pull changed nothing.
    Json catalogue() {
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
