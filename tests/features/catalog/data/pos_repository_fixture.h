/*
 * Gives the repository tests a complete setup in a temporary home: a fake back office, a database,
 * an offline queue and two repositories that share them. A write through `offline` fails to
 * connect and lands in the queue, and replay() then sends it through the live client to the fake
 * server, where a test can read the recorded request. SetUp starts the server first, since the
 * live client needs its address, and prepares the queue before it builds the repositories. The
 * static helpers wait for coroutine tasks, turn their errors into values and read the cached list
 * files.
 */
#pragma once

#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <ostream>

#include "../../records/record_printers.h"
#include "core/cache/local_json_cache.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "memory_secure_store.h"
#include "test_env.h"

namespace kv::test {

// The repository as the registry makes it, over `db`, `client` and `queue`, with no scale profiles.
inline std::unique_ptr<PosRepositoryImpl> posRepositoryOver(std::shared_ptr<PosDatabase> db,
                                                            const std::shared_ptr<HttpClient>& client,
                                                            std::shared_ptr<OfflineQueueService> queue,
                                                            std::shared_ptr<Clock> clock) {
    // The queue is handed over as a function that holds a shared pointer, so the repository keeps
    // it alive and gets the same queue on every call.
    return std::make_unique<PosRepositoryImpl>(
        std::move(db), std::make_shared<ProductRemoteDataSource>(client),
        std::make_shared<CategoryRemoteDataSource>(client), std::make_shared<UserRemoteDataSource>(client),
        std::make_shared<StockRemoteDataSource>(client),
        PosRepositoryImpl::Collaborators{.queue = [q = std::move(queue)] { return q; },
                                         .scaleProfiles = [] { return std::vector<ScaleProfile>{}; },
                                         .clock = std::move(clock)});
}

// The repository twice over one database and one offline queue: `online` talks to the fake back
// office, `offline` to a closed port on this machine (every call fails with a refused connection).
// The queue replays to the fake back office, and keeps secret fields in an in-memory store.
class PosRepositoryTest : public ::testing::Test {
protected:
    // Declared first because the database path is built from it. Members are destroyed in reverse
    // order, so the directory also outlives the database and the repositories.
    TempHome home;
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::shared_ptr<PosDatabase> db =
        std::make_shared<PosDatabase>(QDir(home.path()).filePath("data/kortiva_pos.sqlite"));
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<MemorySecureStore> secrets = std::make_shared<MemorySecureStore>();
    std::shared_ptr<HttpClient> live;
    std::shared_ptr<HttpClient> dead;
    std::shared_ptr<OfflineQueueService> queue;
    std::unique_ptr<PosRepositoryImpl> online;
    std::unique_ptr<PosRepositoryImpl> offline;

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // server.
        ASSERT_NE(server.start(), 0);
        live = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), kPatientTimeoutMs, kPatientTimeoutMs});
        dead = std::make_shared<HttpClient>(HttpClientOptions{closedAddress(), 3000, 3000});
        // Built on the live client alone, so replays reach the server even for writes made through
        // `offline`.
        queue = std::make_shared<OfflineQueueService>(live, clock);
        queue->setSecretStore(secrets);
        // The routes and the replay hook are in place before a test can queue or replay anything.
        addCatalogQueueRoutes(*queue);
        catalog_copy::keepReplayedRecords(*queue, db);
        online = repositoryOver(live);
        offline = repositoryOver(dead);
    }

    std::unique_ptr<PosRepositoryImpl> repositoryOver(const std::shared_ptr<HttpClient>& client) {
        return posRepositoryOver(db, client, queue, clock);
    }

    static QString closedAddress() {
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The number is read before close(), because a
        // server that is not listening reports port 0.
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QStringLiteral("http://127.0.0.1:%1/").arg(port);
    }

    // The error a call ends with (nullptr when it succeeded).
    template <class T>
    static std::exception_ptr errorOf(QCoro::Task<T>&& task) {
        try {
            await(std::move(task));
        } catch (...) {
            // The exception_ptr keeps the exception alive after the catch block, so callers can
            // rethrow and inspect it later.
            return std::current_exception();
        }
        return nullptr;
    }

    template <class E>
    static bool is(std::exception_ptr error) {
        // Rethrowing is how the type behind an exception_ptr is tested. Classes derived from E
        // match too, and a null pointer gives false because nothing is thrown.
        try {
            if (error) std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
        }
        return false;
    }

    static QString textOf(std::exception_ptr error) {
        try {
            // A null error gives an empty string. Only types derived from std::exception are
            // turned into text; others pass on to the caller.
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return friendlyErrorMessage(e);
        }
        return {};
    }

    int replay() { return await(queue->processQueue()); }

    // The products row of that server id, or nothing.
    std::optional<db::ProductEntity> productRow(std::int64_t id) {
        return db->products().selectSingle(db::Query::filter("remote_id = ?", id));
    }
    std::vector<db::ProductVariantEntity> variantRows(std::int64_t productId) {
        return db->productVariants().select(db::Query::filter("product_id = ?", productId));
    }
    std::optional<db::CategoryEntity> categoryRow(std::int64_t id) {
        return db->categories().selectSingle(db::Query::filter("remote_id = ?", id));
    }

    // A product as the catalogue pull stores it.
    void storeProduct(std::int64_t id, Json name, std::string sku,
                      std::vector<std::int64_t> variantIds = {}) {
        // Apart from id, name and sku, every product gets the same values, such as price 5 and tax
        // rate 20.
        db::CatalogProduct p;
        p.id = id;
        p.name = std::move(name);
        p.sku = std::move(sku);
        p.price = 5;
        p.taxRate = 20;
        p.description = Json{{"en", "kept"}};
        p.wholesalePrice = 4;
        p.categoryId = 1;
        // Variants differ only in their id: {1, 2} gives two of them, each with sku "v", price 1
        // and stock 2.
        for (auto v : variantIds) p.variants.push_back({.id = v, .sku = "v", .price = 1, .stockQuantity = 2});
        db->insertCatalog({}, {}, {p}, Json::object());
    }

    // The raw text of a JSON list file (empty when there is none).
    static QByteArray fileText(const QString& name) {
        QFile f(LocalJsonCache::file(name));
        // A missing file and an empty one look the same here, so a check that some text is absent
        // also passes when there is no file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static Json listFile(const QString& name) {
        // An unreadable list becomes JSON null, which a caller can tell from an empty array.
        return LocalJsonCache::readJson(name).value_or(Json(nullptr));
    }
};

}  // namespace kv::test
