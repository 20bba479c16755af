// The management panel's catalogue tabs over 100,000 products of two variants each: the products tab
// and the inventory tab opening (first page painted; for the inventory, also until its figures over
// every row are shown) and searching, and the window thread's largest gap while an edit is saved
// with the products tab open; each against a bare way (sqlite3 prepared statements on the same
// indexes, an FTS5 trigram table for the product and the inventory searches, the inventory's page and
// figures in SQL, a plain table view, and the edit written and read back by a worker thread of its
// own); warm (one process, medians) and cold (a fresh process, median of 5).
//
//   build/bin/catalog_tabs_bench [--dir=D] [--benchmark_filter=...]
//
// --dir=D keeps the catalogue in D between runs (built when missing there); the folder is left.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "catalog_reply.h"
#include "cold_runs.h"
#include "core/config/app_settings.h"
#include "core/database/text.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/time/clock.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/data/remote/catalog_queue_routes.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "paired_figures.h"
#include "plain_settings.h"
#include "platform/secure_store.h"
#include "ratio_reporter.h"

using namespace kv;
using kv::bench::median;
using kv::bench::medianCold;
using kv::bench::msSince;

namespace {

constexpr int kProducts = 100'000;

class NoSecrets final : public SecureStore {
public:
    std::optional<QString> read(const QString&) override { return std::nullopt; }
    void write(const QString&, const QString&) override {}
    void remove(const QString&) override {}
    bool containsKey(const QString&) override { return false; }
};

// The window of the runs, which notes when it has painted what changed (an update request
// handled): a tab's page counts as shown once the window painted it, as a user sees it.
class Window : public QWidget {
public:
    std::int64_t paints() const { return paints_; }
    // When the last paint ended.
    std::chrono::steady_clock::time_point paintedAt() const { return paintedAt_; }

protected:
    bool event(QEvent* e) override {
        const bool handled = QWidget::event(e);
        if (e->type() == QEvent::UpdateRequest) {
            ++paints_;
            paintedAt_ = std::chrono::steady_clock::now();
        }
        return handled;
    }

private:
    std::int64_t paints_ = 0;
    std::chrono::steady_clock::time_point paintedAt_;
};

struct World {
    QTemporaryDir dir;
    std::shared_ptr<PosDatabase> db;
    std::shared_ptr<PosRepositoryImpl> repository;
    std::shared_ptr<OfflineQueueService> queue;
    sqlite3* bare = nullptr;
    Window window;
};
World* world = nullptr;

void openWorld(const QString& path) {
    qputenv("KORTIVA_HOME", QDir(world->dir.path()).filePath(QStringLiteral("home")).toUtf8());
    world->db = std::make_shared<PosDatabase>(path);
    sl().registerSingleton<AppSettings>(test::plainAppSettings());
    // Writes never reach a server: the client points at a closed port, so an edit is queued.
    auto client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/"), 100, 100});
    world->queue = std::make_shared<OfflineQueueService>(client, systemClock());
    world->queue->setSecretStore(std::make_shared<NoSecrets>());
    addCatalogQueueRoutes(*world->queue);
    world->repository = std::make_shared<PosRepositoryImpl>(
        world->db, std::make_shared<ProductRemoteDataSource>(client),
        std::make_shared<CategoryRemoteDataSource>(client), std::make_shared<UserRemoteDataSource>(client),
        std::make_shared<StockRemoteDataSource>(client),
        PosRepositoryImpl::Collaborators{.queue = [q = world->queue] { return q; },
                                         .scaleProfiles = [] { return std::vector<ScaleProfile>{}; },
                                         .clock = {}});
    sqlite3_open_v2(path.toUtf8().constData(), &world->bare, SQLITE_OPEN_READWRITE, nullptr);
    world->window.resize(1366, 768);
    new QVBoxLayout(&world->window);
    world->window.show();
}

void buildDatabase(const QString& path) {
    auto db = std::make_shared<PosDatabase>(path);
    std::string reply = bench::catalogueReply({.products = kProducts});
    reply.reserve(reply.size() + 64);
    auto worker = db->openWorkerConnection();
    CatalogPullReader::import(std::string_view(reply), *worker, db::CatalogWriter::Mode::Replace);
    sqlite3* bare = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &bare, SQLITE_OPEN_READWRITE, nullptr);
    char* error = nullptr;
    sqlite3_exec(
        bare,
        "CREATE VIRTUAL TABLE IF NOT EXISTS bench_fts USING fts5(sku, barcode, names, codes, tokenize = "
        "'trigram');"
        "INSERT INTO bench_fts (rowid, sku, barcode, names, codes) "
        "SELECT p.id, p.sku, p.barcode, (SELECT group_concat(value, ' ') FROM json_each(p.name)), "
        "(SELECT group_concat(v.sku || ' ' || ifnull(v.barcode, ''), ' ') FROM product_variants v "
        "WHERE v.product_id = p.remote_id) FROM products p;",
        nullptr, nullptr, &error);
    if (error) {
        std::fprintf(stderr, "%s\n", error);
        std::exit(1);
    }
    sqlite3_close(bare);
}

void waitFor(const std::function<bool()>& done, int ms = 120000) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void waitForWarmSearch() {
    CatalogQueries::buildSearchOnWorker(world->db);
    waitFor([] { return world->db->productSearch().warm(); });
}

// Puts `w` in the window in place of what was there. The widget before is deleted at once: the
// loop that waits here never returns to an event loop, so a deleteLater would keep every tab of
// the earlier rounds alive (each re-reading its page on every edit and painted under the new one).
void place(QWidget* w) {
    while (auto* item = world->window.layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    world->window.layout()->addWidget(w);
}

// --- The tabs -------------------------------------------------------------------------------------------

std::shared_ptr<CatalogReads> reads() {
    static auto made = std::make_shared<CatalogReads>(world->db);
    return made;
}

// From `started` until the window has painted the page `tab` shows after `act`: the first paint
// the window makes on its own once the tab says its page is shown (the loop that waits never
// paints by itself, so a paint is not counted twice). A page that left nothing to paint is painted
// once here.
template <class Tab>
double untilPainted(const QElapsedTimer& started, Tab* tab, const std::function<void()>& act) {
    std::optional<std::int64_t> paintsWhenShown;
    auto c = QObject::connect(tab, &Tab::pageShown, [&] {
        if (!paintsWhenShown) paintsWhenShown = world->window.paints();
    });
    act();
    waitFor([&] { return paintsWhenShown.has_value(); });
    QObject::disconnect(c);
    waitFor([&] { return world->window.paints() > *paintsWhenShown; }, 1000);
    if (world->window.paints() == *paintsWhenShown) {
        world->window.repaint();
        return msSince(started);
    }
    const auto begun = std::chrono::steady_clock::now() - std::chrono::nanoseconds(started.nsecsElapsed());
    return std::chrono::duration<double, std::milli>(world->window.paintedAt() - begun).count();
}

double productsOpen() {
    QElapsedTimer t;
    t.start();
    auto* tab = new ProductsTab(world->repository, reads(), nullptr);
    return untilPainted(t, tab, [tab] { place(tab); });
}

double productsSearch(ProductsTab* tab, const QString& text) {
    QElapsedTimer t;
    t.start();
    return untilPainted(t, tab, [tab, &text] { tab->setSearchText(text); });
}

// The first page painted; with `figures`, until the figures over every row are shown too.
double inventoryOpen(InventoryTab** made = nullptr, bool figures = false) {
    QElapsedTimer t;
    t.start();
    auto* tab = new InventoryTab(world->repository, reads(), nullptr);
    double ms = untilPainted(t, tab, [tab] { place(tab); });
    if (figures || made) waitFor([tab] { return tab->hasFigures(); });
    if (figures) ms = msSince(t);
    if (made) *made = tab;
    return ms;
}

double inventorySearch(InventoryTab* tab, const QString& text) {
    QElapsedTimer t;
    t.start();
    return untilPainted(t, tab, [tab, &text] { tab->setSearchText(text); });
}

// The largest gap between two turns of the window thread's event loop from an edit's start until
// the tab shows the edited row and its counters are read again.
double editGap(ProductsTab* tab, int round) {
    const Product product = tab->model().record(0);
    const QString name = QStringLiteral("Edited %1").arg(round);
    Json payload{{"name", {{"en", db::toDb(name)}}}};
    bool counted = false;
    auto c = QObject::connect(tab, &ProductsTab::countsShown, [&] { counted = true; });
    const double gap = bench::largestGap(
        [&] { [[maybe_unused]] auto work = world->repository->updateProduct(product.id, payload); },
        [&] { return counted && tab->model().record(0).localizedName(QStringLiteral("en")) == name; });
    QObject::disconnect(c);
    return gap;
}

// --- Bare ways ------------------------------------------------------------------------------------------

sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(world->bare, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(world->bare));
        std::exit(1);
    }
    return stmt;
}

QTableView* bareView(int rows, int columns) {
    auto* model = new QStandardItemModel(rows, columns);
    auto* view = new QTableView;
    model->setParent(view);
    view->setModel(model);
    view->verticalHeader()->setDefaultSectionSize(60);
    return view;
}

// A page of 60 products with their variants, into a plain table view.
double bareProductsPage(const char* search) {
    static sqlite3_stmt* count = prepare("SELECT COUNT(*) FROM products");
    static sqlite3_stmt* page = prepare(
        "SELECT id, remote_id, name, sku, price, tax_rate FROM products ORDER BY id LIMIT 60 OFFSET 0");
    static sqlite3_stmt* found =
        prepare("SELECT rowid FROM bench_fts WHERE bench_fts MATCH ?1 ORDER BY rowid");
    static sqlite3_stmt* byIds = prepare(
        "SELECT id, remote_id, name, sku, price, tax_rate FROM products WHERE id IN (SELECT value FROM "
        "json_each(?1)) ORDER BY id");
    static sqlite3_stmt* variants = prepare(
        "SELECT product_id, sku, price, stock_quantity FROM product_variants WHERE product_id IN (SELECT "
        "value FROM json_each(?1))");
    QElapsedTimer t;
    t.start();
    std::vector<std::int64_t> remote;
    QTableView* view = bareView(60, 8);
    auto* model = static_cast<QStandardItemModel*>(view->model());
    int row = 0;
    const auto readRows = [&](sqlite3_stmt* stmt) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            remote.push_back(sqlite3_column_int64(stmt, 1));
            model->setItem(row, 0,
                           new QStandardItem(QString::fromUtf8(
                               reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2)))));
            model->setItem(row, 1,
                           new QStandardItem(QString::fromUtf8(
                               reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)))));
            model->setItem(row++, 2,
                           new QStandardItem(QString::number(sqlite3_column_double(stmt, 4), 'f', 2)));
        }
        sqlite3_reset(stmt);
    };
    if (!search) {
        sqlite3_step(count);
        sqlite3_reset(count);
        readRows(page);
    } else {
        const std::string quoted = std::string("\"") + search + "\"";
        sqlite3_bind_text(found, 1, quoted.c_str(), -1, SQLITE_TRANSIENT);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(found) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(found, 0));
        sqlite3_reset(found);
        if (ids.size() > 60) ids.resize(60);
        const std::string list = Json(ids).dump();
        sqlite3_bind_text(byIds, 1, list.c_str(), -1, SQLITE_TRANSIENT);
        readRows(byIds);
    }
    const std::string list = Json(remote).dump();
    sqlite3_bind_text(variants, 1, list.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(variants) == SQLITE_ROW) {
    }
    sqlite3_reset(variants);
    place(view);
    world->window.repaint();
    return msSince(t);
}

// The inventory's first page done bare: the page's 100 rows and the figures over every row, each
// in one prepared statement, into a plain table view. The page is painted first, as the tab does,
// and `withFigures` says whether the figures are read (and timed) after it.
double bareInventoryPage(bool withFigures) {
    static constexpr const char* rows =
        "WITH items AS (SELECT p.id AS pr, v.id AS vr, json_extract(p.name, '$.en') AS name, p.name AS "
        "names, COALESCE(v.sku, p.sku) AS sku, COALESCE(v.price, p.price) AS price, v.stock_quantity AS "
        "stock FROM products p LEFT JOIN product_variants v ON v.product_id = p.remote_id) ";
    const auto statement = [](const char* tail) { return prepare((std::string(rows) + tail).c_str()); };
    static sqlite3_stmt* figures = statement(
        "SELECT COUNT(*), SUM(stock > 0 AND stock <= 5), SUM(stock <= 0), TOTAL(stock * price) FROM items");
    static sqlite3_stmt* page =
        statement("SELECT name, sku, price, stock FROM items ORDER BY pr, vr LIMIT 100");
    QElapsedTimer t;
    t.start();
    QTableView* view = bareView(100, 8);
    auto* model = static_cast<QStandardItemModel*>(view->model());
    int row = 0;
    while (sqlite3_step(page) == SQLITE_ROW) {
        model->setItem(row, 0,
                       new QStandardItem(
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 0)))));
        model->setItem(row++, 1,
                       new QStandardItem(
                           QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 1)))));
    }
    sqlite3_reset(page);
    place(view);
    world->window.repaint();
    if (withFigures) {
        double value = 0;
        if (sqlite3_step(figures) == SQLITE_ROW) value = sqlite3_column_double(figures, 3);
        sqlite3_reset(figures);
        benchmark::DoNotOptimize(value);
    }
    return msSince(t);
}

// A search's first page done bare, until painted (the figures come after it, untimed, in the tab as
// here): the products holding the word from the FTS5 trigram table, the first of them in table
// order, and their rows that match (the SKU, or the English name) in one prepared statement, as
// many products as fill the page of 100 rows.
double bareInventorySearch(const char* search) {
    static sqlite3_stmt* found =
        prepare("SELECT rowid FROM bench_fts WHERE bench_fts MATCH ?1 ORDER BY rowid LIMIT ?2");
    static sqlite3_stmt* page = prepare(
        "WITH items AS (SELECT p.id AS pr, v.id AS vr, json_extract(p.name, '$.en') AS name, p.name AS "
        "names, COALESCE(v.sku, p.sku) AS sku, COALESCE(v.price, p.price) AS price, v.stock_quantity AS "
        "stock FROM products p LEFT JOIN product_variants v ON v.product_id = p.remote_id "
        "WHERE p.id IN (SELECT value FROM json_each(?2))) "
        "SELECT name, sku, price, stock FROM items WHERE sku LIKE ?1 OR (names LIKE ?1 AND name LIKE ?1) "
        "ORDER BY pr, vr LIMIT 100");
    QElapsedTimer t;
    t.start();
    const std::string quoted = std::string("\"") + search + "\"";
    const std::string pattern = std::string("%") + search + "%";
    std::vector<std::array<QString, 2>> shown;
    for (int wanted = 101;; wanted *= 8) {
        sqlite3_bind_text(found, 1, quoted.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(found, 2, wanted);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(found) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(found, 0));
        sqlite3_reset(found);
        const std::string list = Json(ids).dump();
        sqlite3_bind_text(page, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(page, 2, list.c_str(), -1, SQLITE_TRANSIENT);
        shown.clear();
        while (sqlite3_step(page) == SQLITE_ROW) {
            shown.push_back({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 0))),
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 1)))});
        }
        sqlite3_reset(page);
        if (shown.size() >= 100 || static_cast<int>(ids.size()) < wanted) break;
    }
    QTableView* view = bareView(100, 8);
    auto* model = static_cast<QStandardItemModel*>(view->model());
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        model->setItem(row, 0, new QStandardItem(shown[static_cast<std::size_t>(row)][0]));
        model->setItem(row, 1, new QStandardItem(shown[static_cast<std::size_t>(row)][1]));
    }
    place(view);
    world->window.repaint();
    return msSince(t);
}

// The edit done bare, the way the window's thread is kept free: a worker thread with a connection
// of its own writes the row (synchronous FULL, as the terminal's) and the queued write's file
// (synced), then reads the count and the page again; the window thread only fills the table.
double bareEditGap(int round) {
    // The table shows its page before the edit, as the tab does.
    bareProductsPage(nullptr);
    auto* view = static_cast<QTableView*>(world->window.layout()->itemAt(0)->widget());
    auto* model = static_cast<QStandardItemModel*>(view->model());
    const std::string name = "{\"en\":\"Edited " + std::to_string(round) + "\"}";
    bool done = false;
    std::thread worker;
    const double gap = bench::largestGap(
        [&] {
            worker = std::thread([&done, model, name] {
                static sqlite3* writer = [] {
                    sqlite3* c = nullptr;
                    sqlite3_open_v2(qEnvironmentVariable("KV_CATALOG_TABS_BENCH_DB").toUtf8().constData(), &c,
                                    SQLITE_OPEN_READWRITE, nullptr);
                    sqlite3_busy_timeout(c, 5000);
                    sqlite3_exec(c, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
                    return c;
                }();
                static sqlite3_stmt* update = nullptr;
                static sqlite3_stmt* count = nullptr;
                static sqlite3_stmt* page = nullptr;
                if (!update) {
                    sqlite3_prepare_v2(writer, "UPDATE products SET name = ?1 WHERE id = 1", -1, &update,
                                       nullptr);
                    sqlite3_prepare_v2(writer, "SELECT COUNT(*) FROM products", -1, &count, nullptr);
                    sqlite3_prepare_v2(writer,
                                       "SELECT name, sku, price FROM products ORDER BY id LIMIT 60 OFFSET 0",
                                       -1, &page, nullptr);
                }
                QSaveFile queued(QDir(world->dir.path()).filePath(QStringLiteral("bare_queue.json")));
                queued.open(QIODevice::WriteOnly);
                queued.write(
                    QByteArray::fromStdString("[{\"entity\":\"product\",\"payload\":" + name + "}]"));
                queued.commit();
                sqlite3_bind_text(update, 1, name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_step(update);
                sqlite3_reset(update);
                sqlite3_step(count);
                sqlite3_reset(count);
                auto rows = std::make_shared<std::vector<std::array<QString, 3>>>();
                while (sqlite3_step(page) == SQLITE_ROW) {
                    rows->push_back(
                        {QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 0))),
                         QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(page, 1))),
                         QString::number(sqlite3_column_double(page, 2), 'f', 2)});
                }
                sqlite3_reset(page);
                QMetaObject::invokeMethod(
                    qApp,
                    [&done, model, rows] {
                        for (int r = 0; r < static_cast<int>(rows->size()); ++r)
                            for (int c = 0; c < 3; ++c)
                                model->setItem(r, c,
                                               new QStandardItem((*rows)[static_cast<std::size_t>(r)][c]));
                        done = true;
                    },
                    Qt::QueuedConnection);
            });
        },
        [&] { return done; });
    worker.join();
    return gap;
}

const QString kWord = QString::fromLatin1(bench::kSearchWord);

// --- Runs -----------------------------------------------------------------------------------------------

std::map<std::string, std::vector<double>> samples;

double runOnce(const std::string& kind, int round) {
    if (kind == "products_open") return productsOpen();
    if (kind == "products_open_bare") return bareProductsPage(nullptr);
    if (kind == "products_search" || kind == "edit_gap") {
        auto* tab = new ProductsTab(world->repository, reads(), nullptr);
        place(tab);
        waitFor([tab] { return tab->hasPage() && tab->countsReady(); });
        if (kind == "edit_gap") return editGap(tab, round);
        return productsSearch(tab, kWord);
    }
    if (kind == "products_search_bare") return bareProductsPage(bench::kSearchWord);
    if (kind == "edit_gap_bare") return bareEditGap(round);
    if (kind == "inventory_open") return inventoryOpen();
    if (kind == "inventory_open_bare") return bareInventoryPage(false);
    if (kind == "inventory_figures") return inventoryOpen(nullptr, true);
    if (kind == "inventory_figures_bare") return bareInventoryPage(true);
    if (kind == "inventory_search") {
        InventoryTab* tab = nullptr;
        inventoryOpen(&tab);
        return inventorySearch(tab, kWord);
    }
    if (kind == "inventory_search_bare") return bareInventorySearch(bench::kSearchWord);
    std::fprintf(stderr, "unknown kind %s\n", kind.c_str());
    std::exit(2);
}

const char* const kKinds[] = {"products_open",     "products_search",  "inventory_open",
                              "inventory_figures", "inventory_search", "edit_gap"};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(
        QStringLiteral("*.info=false\n*.warning=false\nkv.*=false\nkortiva.*=false"));
    world = new World;
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) {
        openWorld(qEnvironmentVariable("KV_CATALOG_TABS_BENCH_DB"));
        const std::string kind = argv[2];
        if (kind.find("search") != std::string::npos || kind.find("edit") != std::string::npos)
            waitForWarmSearch();
        const double ms = runOnce(kind, 0);
        std::printf("%.4f\n", ms);
        std::fflush(stdout);
        world->dir.remove();  // the process ends without running destructors
        std::_Exit(0);
    }

    // --dir=D keeps the catalogue in D, built by the first run that finds none there.
    QString kept;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            kept = QString::fromLocal8Bit(argv[i] + 6);
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    const QString path =
        QDir(kept.isEmpty() ? world->dir.path() : kept).filePath(QStringLiteral("catalogue.sqlite"));
    if (kept.isEmpty() || !QFileInfo::exists(path)) {
        std::printf("building 100,000 products x 2 variants ...\n");
        std::fflush(stdout);
        QDir().mkpath(QFileInfo(path).absolutePath());
        buildDatabase(path);
    }
    qputenv("KV_CATALOG_TABS_BENCH_DB", path.toUtf8());
    openWorld(path);
    waitForWarmSearch();

    for (const char* kind : kKinds) {
        for (const bool bare : {false, true}) {
            const std::string name = std::string(kind) + (bare ? "_bare" : "");
            benchmark::RegisterBenchmark(name.c_str(),
                                         [name](benchmark::State& s) {
                                             int round = 0;
                                             for (auto _ : s) {
                                                 const double ms = runOnce(name, ++round);
                                                 samples[name].push_back(ms);
                                                 s.SetIterationTime(ms / 1000);
                                             }
                                         })
                ->UseManualTime()
                ->Iterations(7)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const std::pair<const char*, const char*> rows[] = {
        {"products_open", "products tab: first page painted (< 300 ms)"},
        {"products_search", "products tab: a search word (< 20 ms)"},
        {"inventory_open", "inventory tab: first page painted (< 300 ms)"},
        {"inventory_figures", "inventory tab: page and figures shown"},
        {"inventory_search", "inventory tab: a search word (< 20 ms)"},
        {"edit_gap", "an edit, tab open: largest gap (< 16 ms)"},
    };
    // A --benchmark_filter leaves out kinds: they are not run cold either.
    const auto skipped = [](const char* name) {
        return samples[name].empty() && samples[std::string(name) + "_bare"].empty();
    };
    std::printf("\n100,000 products x 2 variants, warm (one process; medians of 7)\n");
    for (const auto& [name, label] : rows) {
        if (skipped(name)) continue;
        const double mine = median(samples[name]);
        const double bare = median(samples[std::string(name) + "_bare"]);
        std::printf("%-46s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    std::printf("\n100,000 products x 2 variants, cold (a fresh process; median of 5)\n");
    std::fflush(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    for (const auto& [name, label] : rows) {
        if (skipped(name)) continue;
        const double mine = medianCold(self, name);
        const double bare = medianCold(self, (std::string(name) + "_bare").c_str());
        std::printf("%-46s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    std::fflush(stdout);
    world->dir.remove();  // the catalogue; the process ends without running destructors
    std::_Exit(0);
}
