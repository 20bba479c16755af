#pragma once

#include <QTcpServer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/cache/local_json_cache.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/sales/data/sales_queue_routes.h"
#include "features/sales/data/sales_repositories.h"
#include "test_env.h"

namespace kv::test {

// The quote and invoice repositories over the demo shop's back office on loopback, with the offline
// queue holding their routes. The back office can stop listening (requests are refused: the server
// cannot be reached) and come back on the same port.
class SalesFixture : public ::testing::Test {
protected:
    TempHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    quint16 port = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<QuoteRepositoryImpl> quotes;
    std::shared_ptr<InvoiceRepositoryImpl> invoices;
    // How long a connection may take before the request counts as a network failure (a reply that
    // stalls, half of it). Screens under test share the server's event loop and may set more room.
    int replyTimeoutMs = 1000;

    void SetUp() override {
        port = server.start();
        ASSERT_NE(port, 0);
        // Short time-outs: a reply that does not come is a network failure within half a second.
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), replyTimeoutMs, replyTimeoutMs / 2});
        queue = std::make_shared<OfflineQueueService>(client, clock);
        queue->load();
        addSalesQueueRoutes(*queue);
        const CollectionCore::Collaborators with{
            .client = client, .queue = queue, .clock = clock, .copy = {}};
        quotes = std::make_shared<QuoteRepositoryImpl>(with);
        invoices = std::make_shared<InvoiceRepositoryImpl>(with);
    }

    void goOffline() {
        for (QTcpServer* listener : server.servers()) delete listener;
    }
    void comeBack() { ASSERT_EQ(server.start(port), port); }
    int replay() { return await(queue->processQueue()); }

    static Json listFile(const char* name) { return LocalJsonCache::readJson(name).value_or(Json()); }
    static void writeListFile(const char* name, const Json& list) { LocalJsonCache::write(name, list); }

    // "METHOD path" of every request, in order.
    std::vector<QString> sent() const {
        std::vector<QString> lines;
        for (const auto& r : server.requests()) lines.push_back(r.method + " " + r.path);
        return lines;
    }
    std::size_t count(const char* collection) { return server.shop().collection(collection).size(); }
};

}  // namespace kv::test
