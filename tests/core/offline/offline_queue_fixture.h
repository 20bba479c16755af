#pragma once

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "core/cache/local_json_cache.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_routes.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "test_env.h"

namespace kv::test {

// The routes the queue tests replay through: collections the fake back office serves, two of them
// with pictures.
inline void addTestRoutes(OfflineQueueService& queue) {
    addCrudRoutes(queue, "unit", {.collection = "/api/v1/catalog/units"});
    addCrudRoutes(queue, "user", {.collection = "/api/v1/users"});
    addCrudRoutes(queue, "product", {.collection = "/api/v1/catalog/products", .pictures = true});
    addCrudRoutes(queue, "category", {.collection = "/api/v1/catalog/categories", .pictures = true});
}

// A queue over a client that talks to the fake back office, with a clock that moves only by hand.
class OfflineQueueTest : public ::testing::Test {
protected:
    TempHome home;
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<OfflineQueueService> queue;

    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        queue = freshService();
    }

    std::shared_ptr<OfflineQueueService> freshService() {
        auto service = std::make_shared<OfflineQueueService>(client, clock);
        addTestRoutes(*service);
        return service;
    }

    static QString queueFile() { return LocalJsonCache::file(OfflineQueueService::listName()); }

    // The queue file's content, or nothing.
    static std::optional<Json> fileJson() {
        return LocalJsonCache::readJson(OfflineQueueService::listName());
    }

    // The JSON form of what the service holds in memory.
    Json memoryJson() const {
        Json list = Json::array();
        for (const auto& op : queue->queue()) list.push_back(op.toJson());
        return list;
    }

    static void writeQueueFile(const QByteArray& content) {
        QFile f(queueFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    // Files set aside next to the queue file.
    static QStringList setAsideFiles() {
        const QFileInfo info(queueFile());
        return QDir(info.path()).entryList({info.fileName() + ".*.bad"}, QDir::Files, QDir::Name);
    }
    static QByteArray contentOf(const QString& name) {
        QFile f(QDir(QFileInfo(queueFile()).path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace kv::test
