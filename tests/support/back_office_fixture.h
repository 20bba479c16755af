#pragma once

#include <QTcpServer>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "core/cache/local_json_cache.h"
#include "core/errors/failure.h"
#include "core/network/http_client.h"
#include "core/offline/offline_collection.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "test_env.h"

namespace kv::test {

// The demo shop's back office on loopback with an HTTP client and an offline queue over it, for the
// tests of a feature's repositories and screens (the feature adds its queue routes and repositories
// in its own SetUp, after this one). The back office can stop listening (requests are refused: the
// server cannot be reached) and come back on the same port.
class BackOfficeFixture : public ::testing::Test {
protected:
    TempHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    quint16 port = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;
    void SetUp() override {
        port = server.start();
        ASSERT_NE(port, 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), kPatientTimeoutMs, kPatientTimeoutMs});
        queue = std::make_shared<OfflineQueueService>(client, clock);
        queue->load();
    }

    // What a repository over this client and queue is made with.
    CollectionCore::Collaborators collaborators() const {
        return {.client = client, .queue = queue, .clock = clock, .copy = {}};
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
