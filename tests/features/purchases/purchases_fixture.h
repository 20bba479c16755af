#pragma once

#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/cache/local_json_cache.h"
#include "core/errors/failure.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/purchases/data/purchase_queue_routes.h"
#include "features/purchases/data/purchase_repositories.h"
#include "test_env.h"

namespace kv::test {

// The purchase order and supplier repositories over the demo shop's back office on loopback, with
// the offline queue holding their routes. The back office can stop listening (the server cannot be
// reached) and come back on the same port.
class PurchasesFixture : public ::testing::Test {
protected:
    TempHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    quint16 port = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<PurchaseOrderRepository> orders;
    std::shared_ptr<SupplierRepository> suppliers;

    void SetUp() override {
        port = server.start();
        ASSERT_NE(port, 0);
        // A server that stops listening refuses at once; the time-outs only leave room for a busy
        // machine.
        client = std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 5000, 5000});
        queue = std::make_shared<OfflineQueueService>(client, clock);
        queue->load();
        addPurchaseQueueRoutes(*queue);
        orders = std::make_shared<PurchaseOrderRepository>(
            CollectionCore::Collaborators{.client = client, .queue = queue, .clock = clock, .copy = {}});
        suppliers = std::make_shared<SupplierRepository>(client);
    }

    void goOffline() {
        for (QTcpServer* listener : server.servers()) delete listener;
    }
    void comeBack() { ASSERT_EQ(server.start(port), port); }
    int replay() { return await(queue->processQueue()); }

    static Json listFile() { return LocalJsonCache::readJson("purchase_orders_list").value_or(Json()); }

    // The id of the demo's first order of that status.
    QString idOf(const char* status) {
        for (const auto& o : server.shop().collection("purchase_orders")) {
            if (o["status"] == status) return QString::fromStdString(o["id"].get<std::string>());
        }
        ADD_FAILURE() << "no order " << status;
        return {};
    }
    Json serverOrder(const QString& id) {
        return *server.shop().find("purchase_orders", Json(id.toStdString()));
    }

    // The error a call ended in.
    template <class T>
    static std::exception_ptr thrownBy(QCoro::Task<T>&& task) {
        try {
            await(std::move(task));
        } catch (...) {
            return std::current_exception();
        }
        ADD_FAILURE() << "nothing thrown";
        return nullptr;
    }
    template <class T>
    static std::optional<Failure> failureOf(QCoro::Task<T>&& task) {
        const std::exception_ptr error = thrownBy(std::move(task));
        if (!error) return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const Failure& f) {
            return f;
        } catch (...) {
        }
        return std::nullopt;
    }
};

}  // namespace kv::test
