// A full catalogue pull end to end, as the terminal runs it: the HTTP request to a back office in
// another process (catalog_pull_server) serving a shop of the given size, the reply read and written
// on the worker, the product search's texts built there and taken in, the bookmarks written. Reports
// the time from the request to the committed rows, the process's peak memory, and the largest gap
// of a timer firing every 5 ms on the window's thread meanwhile (what a user would see as a freeze),
// and the database file after it (its log, its free pages). Beside it, the bare download of the same
// reply. Meanwhile another connection takes the write lock every 5 ms, as a till saving sales would,
// and its longest wait is reported (write_lock_wait_ms): how long the pull kept sales waiting. And a
// till sells meanwhile, a sale every 200 ms saved the way the terminal's cart saves it (the cart's
// store, its saver off the window's thread): how long the window's thread was held by a save at
// most (sale_window_ms), the longest a save took until its order was stored (sale_longest_ms), and
// how many failed (sales_failed); beside it a bare till, a thread of its own saving the same sale
// every 200 ms with prepared statements (bare_sale_longest_ms, bare_sales_failed).
// The first pull runs in a fresh process (cold: run it alone, see scripts/bench); the warm figure is
// the median of the pulls after it. Without --dir the first pull fills an empty catalogue (a new
// terminal); with --dir the database is kept in D, so that a fresh process's first pull replaces the
// catalogue the last run left there (a terminal started again, then pulling its whole catalogue).
//
//   catalog_pull_bench [--products=N] [--pulls=K] [--dir=D] [benchmark flags]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>
#include <QUuid>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <thread>

#include "core/network/http_client.h"
#include "core/time/clock.h"
#include "features/database/pos_database.h"
#include "features/device/domain/device_repository.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/data/order_saver.h"
#include "features/selling/presentation/bloc/cart/cart_store.h"
#include "features/sync/data/sync_repository_impl.h"
#include "memory_secure_store.h"

namespace {

int gProducts = 100'000;
QString gDir;  // where the database is kept between runs; none: a fresh temporary folder

class BenchTerminal final : public kv::DeviceRepository {
public:
    std::optional<kv::Terminal> getLocalTerminal() override {
        kv::Terminal t;
        t.id = QStringLiteral("1");
        t.deviceName = QStringLiteral("Bench till");
        t.tenantId = QStringLiteral("1");
        t.branchId = QStringLiteral("1");
        t.apiToken = QStringLiteral("bench-token");
        return t;
    }
};

struct Server {
    QProcess process;
    quint16 port = 0;
    Server() {
        const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("catalog_pull_server");
        process.start(program, {QStringLiteral("--products=%1").arg(gProducts)});
        if (!process.waitForStarted(10000) || !process.waitForReadyRead(120000)) {
            throw std::runtime_error("the pull server did not start");
        }
        port = static_cast<quint16>(process.readLine().trimmed().toUInt());
    }
    ~Server() {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000)) process.kill();
    }
};

struct Setup {
    QTemporaryDir dir;
    std::unique_ptr<Server> server = std::make_unique<Server>();
    std::shared_ptr<kv::PosDatabase> db = std::make_shared<kv::PosDatabase>(
        QDir(gDir.isEmpty() ? dir.path() : gDir).filePath("pull_bench.sqlite"));
    std::shared_ptr<kv::SyncRepositoryImpl> repo;
    Setup() {
        auto client = std::make_shared<kv::HttpClient>(
            kv::HttpClientOptions{QStringLiteral("http://127.0.0.1:%1/").arg(server->port), 10000, 60000});
        repo = std::make_shared<kv::SyncRepositoryImpl>(db, std::make_shared<BenchTerminal>(),
                                                        std::make_shared<kv::OrderRepositoryImpl>(db), client,
                                                        std::make_shared<kv::test::MemorySecureStore>());
        db->categories().select();  // the file is made before the first pull
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

double peakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kB on Linux
}

// A till saving sales beside the pull: another connection takes the database's write lock every
// 5 ms (as a sale's transaction would, writing nothing) and keeps the longest wait for it, which is
// how long the pull held the lock at a stretch.
class LockProbe {
public:
    LockProbe() {
        if (sqlite3_open(setup().db->path().toUtf8().constData(), &db_) != SQLITE_OK) {
            throw std::runtime_error("the probe could not open the database");
        }
        sqlite3_busy_timeout(db_, 120000);
        thread_ = std::thread([this] {
            while (!stop_) {
                const auto before = std::chrono::steady_clock::now();
                if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
                    std::fprintf(stderr, "the probe's BEGIN IMMEDIATE: %s (%d)\n", sqlite3_errmsg(db_),
                                 sqlite3_extended_errcode(db_));
                    failed_ = true;
                    return;
                }
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
                        .count();
                longest_ = std::max(longest_.load(), ms);
                sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~LockProbe() {
        stop_ = true;
        thread_.join();
        sqlite3_close(db_);
    }
    double longestWaitMs() {
        if (failed_) throw std::runtime_error("the probe could not take the write lock");
        return longest_;
    }

private:
    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_ = false, failed_ = false;
    std::atomic<double> longest_ = 0;
};

// A sale of three lines, as the cart makes it.
kv::Order benchSale() {
    kv::Order order;
    order.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    order.createdAt = QDateTime::currentDateTime();
    for (int line = 1; line <= 3; ++line) {
        order.items.push_back(kv::OrderItem{.productId = line,
                                            .productName = QStringLiteral("Fine tea %1").arg(line),
                                            .quantity = 1,
                                            .price = 12,
                                            .tax = 2.4});
    }
    order.total = 36;
    order.taxTotal = 6;
    order.subtotal = 30;
    return order;
}

// The terminal's till beside the pull: a sale every 200 ms through the cart's store, from this (the
// window's) thread.
class TillBeside {
public:
    TillBeside()
        : store_(std::make_shared<kv::RepositoryCartStore>(
              std::make_shared<kv::OrderRepositoryImpl>(setup().db), nullptr,
              std::make_shared<kv::OrderSaver>(setup().db))) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { saveOne(); });
        timer_.start(200);
    }
    // Stops selling and waits for the saves under way.
    void stop() {
        timer_.stop();
        while (underway_ > 0) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    double windowHeldMs() const { return windowHeld_; }
    double longestMs() const { return longest_; }
    int failed() const { return failed_; }
    int saved() const { return saved_; }

private:
    QCoro::Task<> saveOne() {
        ++underway_;
        QElapsedTimer asked;
        asked.start();
        // The store's task runs here until it waits: that part held the window's thread.
        auto saving = store_->saveOrder(benchSale(), 0, std::nullopt);
        windowHeld_ = std::max(windowHeld_, static_cast<double>(asked.nsecsElapsed()) / 1e6);
        try {
            co_await std::move(saving);
            ++saved_;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "a sale failed: %s\n", e.what());
            ++failed_;
        }
        longest_ = std::max(longest_, static_cast<double>(asked.nsecsElapsed()) / 1e6);
        --underway_;
    }

    std::shared_ptr<kv::RepositoryCartStore> store_;
    QTimer timer_;
    double windowHeld_ = 0, longest_ = 0;
    int failed_ = 0, saved_ = 0, underway_ = 0;
};

// The bare till: a thread of its own with its own connection (waiting as long as the terminal's
// saver does for the lock), the same sale every 200 ms in one transaction of prepared statements.
class BareTill {
public:
    BareTill() {
        if (sqlite3_open(setup().db->path().toUtf8().constData(), &db_) != SQLITE_OK) {
            throw std::runtime_error("the bare till could not open the database");
        }
        sqlite3_busy_timeout(db_, kv::OrderSaver::kLockWaitMs);
        sqlite3_prepare_v2(db_,
                           "INSERT INTO orders (uuid, total, tax_total, subtotal, status, created_at) "
                           "VALUES (?, 36, 6, 30, 0, strftime('%s'))",
                           -1, &order_, nullptr);
        sqlite3_prepare_v2(
            db_,
            "INSERT INTO order_items (order_id, product_id, product_name, quantity, price, tax) "
            "VALUES (?, ?, 'Fine tea', 1, 12, 2.4)",
            -1, &line_, nullptr);
        if (!order_ || !line_) throw std::runtime_error(sqlite3_errmsg(db_));
        thread_ = std::thread([this] {
            auto next = std::chrono::steady_clock::now();
            while (!stop_) {
                next += std::chrono::milliseconds(200);
                std::this_thread::sleep_until(next);
                const auto start = std::chrono::steady_clock::now();
                if (!saveOne()) ++failed_;
                const double ms =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                        .count();
                longest_ = std::max(longest_.load(), ms);
            }
        });
    }
    ~BareTill() {
        stop_ = true;
        thread_.join();
        sqlite3_finalize(order_);
        sqlite3_finalize(line_);
        sqlite3_close(db_);
    }
    double longestMs() const { return longest_; }
    int failed() const { return failed_; }

private:
    bool saveOne() {
        if (sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        const std::string uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
        sqlite3_bind_text(order_, 1, uuid.c_str(), -1, SQLITE_TRANSIENT);
        bool ok = sqlite3_step(order_) == SQLITE_DONE;
        sqlite3_reset(order_);
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (int line = 1; ok && line <= 3; ++line) {
            sqlite3_bind_int64(line_, 1, id);
            sqlite3_bind_int64(line_, 2, line);
            ok = sqlite3_step(line_) == SQLITE_DONE;
            sqlite3_reset(line_);
        }
        if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* order_ = nullptr;
    sqlite3_stmt* line_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_ = false;
    std::atomic<int> failed_ = 0;
    std::atomic<double> longest_ = 0;
};

// One full pull with a 5 ms timer on this thread; gives the timer's largest gap in ms.
double pullOnce() {
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 largest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        largest = std::max(largest, now - last);
        last = now;
    });
    ticker.start(5);
    bool done = false;
    std::exception_ptr error;
    auto run = [&]() -> QCoro::Task<> {
        try {
            co_await setup().repo->syncCatalog(kv::CatalogPullOptions{.full = true});
        } catch (...) {
            error = std::current_exception();
        }
        done = true;
    };
    auto task = run();
    // Sleeps until the next event: the overload with a time limit never waits, and its spinning
    // would take a core from the pull's own threads.
    while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    largest = std::max(largest, clock.elapsed() - last);
    if (error) std::rethrow_exception(error);
    return static_cast<double>(largest);
}

void BM_FullPull(benchmark::State& state) {
    double gap = 0;
    double lockWait = 0;
    double saleHeld = 0, saleLongest = 0, bareLongest = 0;
    int failed = 0, saved = 0, bareFailed = 0;
    for (auto _ : state) {
        LockProbe probe;
        BareTill bare;
        TillBeside till;
        gap = std::max(gap, pullOnce());
        till.stop();
        lockWait = std::max(lockWait, probe.longestWaitMs());
        saleHeld = std::max(saleHeld, till.windowHeldMs());
        saleLongest = std::max(saleLongest, till.longestMs());
        failed += till.failed();
        saved += till.saved();
        bareLongest = std::max(bareLongest, bare.longestMs());
        bareFailed += bare.failed();
    }
    state.counters["write_lock_wait_ms"] = lockWait;
    state.counters["sale_window_ms"] = saleHeld;
    state.counters["sale_longest_ms"] = saleLongest;
    state.counters["sales_failed"] = failed;
    state.counters["sales_saved"] = saved;
    state.counters["bare_sale_longest_ms"] = bareLongest;
    state.counters["bare_sales_failed"] = bareFailed;
    const auto products = setup().db->customSelect("SELECT COUNT(*) AS n FROM products").at(0)["n"];
    state.counters["products"] = static_cast<double>(std::get<std::int64_t>(products));
    state.counters["ui_gap_ms"] = gap;
    state.counters["peak_rss_MiB"] = peakRssMiB();
    state.counters["search_warm"] = setup().db->productSearch().warm() ? 1 : 0;
    // The file after the pull: the log emptied, no page kept free.
    state.counters["wal_MiB"] =
        static_cast<double>(QFileInfo(setup().db->path() + "-wal").size()) / (1024.0 * 1024.0);
    state.counters["free_pages"] = static_cast<double>(
        std::get<std::int64_t>(setup().db->customSelect("PRAGMA freelist_count").at(0).value(0)));
    state.counters["db_MiB"] = static_cast<double>(QFileInfo(setup().db->path()).size()) / (1024.0 * 1024.0);
}

// The bare download of the same reply: one QNetworkAccessManager GET, its body written to a file as
// it arrives. What the pull adds on top of it is the import (see catalog_import_bench's bare loop).
void BM_Download_Bare(benchmark::State& state) {
    QNetworkAccessManager nam;
    qint64 bytes = 0;
    for (auto _ : state) {
        QTemporaryFile file(QDir(setup().dir.path()).filePath("bare-XXXXXX"));
        if (!file.open()) throw std::runtime_error("no temporary file");
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/sync/catalog/pull").arg(setup().server->port)));
        QNetworkReply* reply = nam.get(request);
        reply->setReadBufferSize(1 << 20);
        QObject::connect(reply, &QNetworkReply::readyRead, [&] { file.write(reply->readAll()); });
        while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        file.write(reply->readAll());
        bytes = file.size();
        reply->deleteLater();
    }
    state.counters["reply_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_MiB"] = peakRssMiB();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("kv.database.debug=false\nkortiva.*.info=false\nkortiva.*.debug=false");
    int pulls = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) {
            gProducts = std::atoi(argv[i] + 11);
        } else if (std::strncmp(argv[i], "--pulls=", 8) == 0) {
            pulls = std::atoi(argv[i] + 8);
        } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            gDir = QString::fromLocal8Bit(argv[i] + 6);
            QDir().mkpath(gDir);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    setup();  // the server made and serving, outside every timing
    for (auto* b : {benchmark::RegisterBenchmark("BM_FullPull", BM_FullPull),
                    benchmark::RegisterBenchmark("BM_Download_Bare", BM_Download_Bare)}) {
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        if (pulls > 1) b->Repetitions(pulls)->ReportAggregatesOnly(false);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
