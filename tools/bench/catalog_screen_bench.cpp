// The catalogue on the selling screen over 100,000 products with two variants each (the generated
// pull reply of catalog_reply.h, imported as a pull writes it), each beside the bare way to do the
// same work:
//
// - scan to cart line: a scanned code through the barcode entry (the scale profiles read from the
//   encrypted store, the code decoded, the product or variant looked up through the catalogue
//   machine's code lookup, the line added to the cart machine, the catalogue's search cleared) for a
//   product barcode, a variant barcode, a scale label and an unknown code. Bare: the same profiles
//   read and decode, the lookup as prepared statements on the indexed code columns (product
//   barcode, variant barcode, product sku, variant sku; then without leading zeros), the product's
//   row and variants, and a hand-written cart step.
// - page change: the catalogue machine's next or previous page (a page of 12 read with the count of
//   all products) and the product grid repainted (1366 x 768). Bare: the same count and page as
//   prepared statements, a plain list view in icon mode over a model of the twelve rows, reset and
//   repainted, its delegate drawing a card, a placeholder, the name and the price.
// - first filtered delivery after a search word: the search event, the first page of the filtered
//   query with its total (the warm search index) and the new state. Bare: an FTS5 trigram table over
//   the same texts (sku, barcode, names, the variants' codes): the matching ids, their count, the
//   first page's rows and their variants.
// - the first search at start, typed while the search index is still being built on a worker: the
//   time the search event holds the window's thread (the machine then shows that it loads), the
//   time until the state holds the results, and the largest gap of a 5 ms timer on the window's
//   thread meanwhile. Warm: each iteration opens the catalogue again in this process (a new
//   database handle, repository and machine, untimed) and searches at once. As a reference, the
//   search index built on the window's thread by a search read at once (what a search at start did
//   before it waited for the worker).
//
// Warm: Google Benchmark's loop in one process; the median of the iterations is printed. Cold: the
// first operation in a fresh process (the database opened and the catalogue machine started first,
// untimed), the median of five child processes started by this program. The first search is timed
// cold twice: right after the start, while the search index is still building in the background,
// and once the background build is over.
//
//   build/bin/catalog_screen_bench            (build in Release or RelWithDebInfo)

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog_reply.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/ui/notice_queue.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/pos_repository_impl.h"
#include "features/catalog/presentation/bloc/catalog_bloc.h"
#include "features/catalog/presentation/logic/cart_sink.h"
#include "features/catalog/presentation/widgets/barcode_listener.h"
#include "features/catalog/presentation/widgets/product_grid.h"
#include "features/device/barcode/barcode_parser.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/cart/cart_bloc_sink.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "platform/sodium_file_store.h"
#include "ratio_reporter.h"

namespace {

using namespace kv;

// ---- The catalogue, the store and the machine ---------------------------------------------------

// What a cart does with an added product: the line of the same product and variant grows, else a new
// line comes at the end; then the totals.
class BenchCart final : public CartSink {
public:
    struct Line {
        std::int64_t productId;
        std::optional<std::int64_t> variantId;
        double quantity, price, taxRate;
    };
    std::vector<Line> lines;
    double total = 0, subtotal = 0;

    void addProduct(CartAddition a) override {
        const std::optional<std::int64_t> variantId =
            a.variant ? std::optional<std::int64_t>(a.variant->id) : std::nullopt;
        auto it = std::find_if(lines.begin(), lines.end(), [&](const Line& l) {
            return l.productId == a.product.id && l.variantId == variantId;
        });
        if (it != lines.end()) {
            it->quantity += a.quantity;
        } else {
            lines.push_back({a.product.id, variantId, a.quantity,
                             a.overridePrice ? *a.overridePrice
                             : a.variant     ? a.variant->price
                                             : a.product.price,
                             a.product.taxRate});
        }
        total = subtotal = 0;
        for (const auto& l : lines) {
            const double gross = l.price * l.quantity;
            total += gross;
            subtotal += gross / (1 + l.taxRate / 100);
        }
    }
};

// The cart machine's store: a scan never saves anything.
class NoSaveCartStore final : public CartStore {
public:
    QCoro::Task<std::int64_t> saveOrder(Order, double, std::optional<std::int64_t>) override { co_return 0; }
    OrderStanding standingOf(const Order&) override { return {}; }
    std::vector<Product> productsByIds(const std::vector<std::int64_t>&) override { return {}; }
};

constexpr int kProducts = 100'000;

struct World {
    QTemporaryDir dir;
    QString databasePath;
    std::shared_ptr<PosDatabase> db;
    std::shared_ptr<SodiumFileStore> store;
    std::shared_ptr<HardwareServiceImpl> hardware;
    std::shared_ptr<PosRepositoryImpl> repository;
    std::shared_ptr<CatalogBloc> catalog;
    std::shared_ptr<CartBloc> cartMachine;
    std::shared_ptr<CartSink> cart;
    std::shared_ptr<BenchCart> bareCart = std::make_shared<BenchCart>();
    sqlite3* bare = nullptr;
};

World* world = nullptr;

// The catalogue repository over `db`, as the application makes it (its search index starts building
// on a worker at once). Reads never reach the server; the client points nowhere.
std::shared_ptr<PosRepositoryImpl> repositoryOver(std::shared_ptr<PosDatabase> db) {
    auto client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/"), 100, 100});
    std::weak_ptr<HardwareServiceImpl> hardware = world->hardware;
    return std::make_shared<PosRepositoryImpl>(
        std::move(db), std::make_shared<ProductRemoteDataSource>(client),
        std::make_shared<CategoryRemoteDataSource>(client), std::make_shared<UserRemoteDataSource>(client),
        std::make_shared<StockRemoteDataSource>(client),
        PosRepositoryImpl::Collaborators{
            .queue = {},
            .scaleProfiles = [hardware] { return hardware.lock()->getScaleProfiles(); },
            .clock = {}});
}

// Opens the catalogue at `path` (building it from the generated pull reply when `build`, with the
// bare side's FTS5 table), the encrypted store under the process's home, the cart machine, and a
// started catalogue machine over the repository (whose search index starts building in the
// background, as the application's does).
void openWorld(const QString& path, bool build) {
    world = new World;
    world->databasePath = path;
    qputenv("KORTIVA_HOME", QDir(world->dir.path()).filePath(QStringLiteral("home")).toUtf8());
    world->db = std::make_shared<PosDatabase>(path);
    if (build) {
        std::string reply = bench::catalogueReply({.products = kProducts});
        reply.reserve(reply.size() + 64);
        auto worker = world->db->openWorkerConnection();
        CatalogPullReader::import(std::string_view(reply), *worker, db::CatalogWriter::Mode::Replace);
    }
    world->store = SodiumFileStore::openDefault();
    world->hardware = std::make_shared<HardwareServiceImpl>(world->store);
    // One scale profile stored, as a terminal with a label scale has it.
    world->hardware->saveScaleProfile(ScaleProfile::defaultProfile());
    world->repository = repositoryOver(world->db);
    world->cartMachine = std::make_shared<CartBloc>(std::make_shared<NoSaveCartStore>());
    world->cartMachine->add(CartStarted{});
    world->cart = cartSinkFor(world->cartMachine);
    world->catalog = std::make_shared<CatalogBloc>(world->repository);
    world->catalog->add(CatalogStarted{});
    if (world->catalog->state().productCount != kProducts) {
        std::fprintf(stderr, "the catalogue did not load\n");
        std::exit(1);
    }
    sqlite3_open_v2(path.toUtf8().constData(), &world->bare, SQLITE_OPEN_READWRITE, nullptr);
    if (build) {
        // The bare search: an FTS5 trigram table of the same texts, by product row id.
        char* error = nullptr;
        sqlite3_exec(
            world->bare,
            "CREATE VIRTUAL TABLE bench_fts USING fts5(sku, barcode, names, codes, tokenize = 'trigram');"
            "INSERT INTO bench_fts (rowid, sku, barcode, names, codes) "
            "SELECT p.id, p.sku, p.barcode, (SELECT group_concat(value, ' ') FROM json_each(p.name)), "
            "(SELECT group_concat(v.sku || ' ' || ifnull(v.barcode, ''), ' ') FROM product_variants v "
            "WHERE v.product_id = p.remote_id) FROM products p;",
            nullptr, nullptr, &error);
        if (error) {
            std::fprintf(stderr, "%s\n", error);
            std::exit(1);
        }
    }
}

// Lets the search index's background build end (the event loop takes its result).
void waitForWarmSearch() {
    QElapsedTimer waited;
    waited.start();
    while (!world->db->productSearch().warm() && waited.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(world->bare, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(world->bare));
        std::exit(1);
    }
    return stmt;
}

std::map<std::string, std::vector<double>> samples;  // milliseconds per iteration, by benchmark

std::size_t stepAll(sqlite3_stmt* stmt, std::vector<std::int64_t>* ids) {
    std::size_t rows = 0, bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) bytes += sqlite3_column_bytes(stmt, c);
        if (ids) ids->push_back(sqlite3_column_int64(stmt, 0));
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_reset(stmt);
    return rows;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- Scan to cart line ----------------------------------------------------------------------------

const std::map<std::string, QString>& scanCodes() {
    static const std::map<std::string, QString> codes = {
        {"product", QString::number(6110000000000LL + kProducts - 1)},  // an odd product near the end
        {"variant", QString::fromStdString(bench::variantBarcode(kProducts / 2 + 321, 1))},
        {"scale", QString::fromStdString(bench::scaleLabel(kProducts))},  // 1.234 kg of a weighed product
        {"unknown", QStringLiteral("9999999999999")},
    };
    return codes;
}

struct ScanHost {
    QWidget window;
    std::unique_ptr<BarcodeEntry> entry;
    ScanHost() {
        auto& scope = ui::ProviderScope::of(&window);
        scope.provide(world->catalog);
        scope.provide<CartSink>(world->cart);
        std::weak_ptr<HardwareServiceImpl> hardware = world->hardware;
        entry = std::make_unique<BarcodeEntry>(
            &window, [hardware] { return hardware.lock()->getScaleProfiles(); }, [] { return true; });
    }
};

double scanOnce(ScanHost& host, const QString& code) {
    QElapsedTimer timer;
    timer.start();
    host.entry->submit(code);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Untimed: the notice goes, as the event loop would take it away.
    ui::NoticeQueue::of(&host.window).clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

// The bare lookup: the code (then the code without leading zeros) by the product's barcode, a
// variant's barcode, the product's sku, a variant's sku, each a prepared statement on an indexed
// column; then the product's row and its variants; then the same cart step by hand.
double bareScanOnce(const QString& code) {
    static sqlite3_stmt* steps[] = {
        prepare("SELECT remote_id, NULL FROM products WHERE barcode = ?1 ORDER BY id LIMIT 1"),
        prepare("SELECT product_id, remote_id FROM product_variants WHERE barcode = ?1 ORDER BY id LIMIT 1"),
        prepare("SELECT remote_id, NULL FROM products WHERE sku = ?1 ORDER BY id LIMIT 1"),
        prepare("SELECT product_id, remote_id FROM product_variants WHERE sku = ?1 ORDER BY id LIMIT 1"),
    };
    static sqlite3_stmt* productRow =
        prepare("SELECT remote_id, price, tax_rate FROM products WHERE remote_id = ?1");
    static sqlite3_stmt* variantRows =
        prepare("SELECT remote_id, price FROM product_variants WHERE product_id = ?1 ORDER BY id");
    QElapsedTimer timer;
    timer.start();
    const auto profiles = world->hardware->getScaleProfiles();
    const auto parsed = BarcodeParser::parseWithProfiles(code, profiles);
    const std::string key = (parsed ? parsed->productCode : code).toStdString();
    std::string stripped = key;
    stripped.erase(0, std::min(stripped.find_first_not_of('0'), stripped.size()));
    std::optional<std::int64_t> productId, variantId;
    std::vector<std::string> keys{key};
    if (!stripped.empty() && stripped != key) keys.push_back(stripped);
    for (const std::string& k : keys) {
        for (sqlite3_stmt* stmt : steps) {
            sqlite3_bind_text(stmt, 1, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) {
                productId = sqlite3_column_int64(stmt, 0);
                if (sqlite3_column_type(stmt, 1) != SQLITE_NULL) variantId = sqlite3_column_int64(stmt, 1);
            }
            sqlite3_reset(stmt);
            if (productId) break;
        }
        if (productId) break;
    }
    if (productId) {
        Product product{.id = *productId};
        sqlite3_bind_int64(productRow, 1, *productId);
        if (sqlite3_step(productRow) == SQLITE_ROW) {
            product.price = sqlite3_column_double(productRow, 1);
            product.taxRate = sqlite3_column_double(productRow, 2);
        }
        sqlite3_reset(productRow);
        sqlite3_bind_int64(variantRows, 1, *productId);
        while (sqlite3_step(variantRows) == SQLITE_ROW)
            product.variants.push_back(ProductVariant{.id = sqlite3_column_int64(variantRows, 0),
                                                      .productId = *productId,
                                                      .price = sqlite3_column_double(variantRows, 1)});
        sqlite3_reset(variantRows);
        CartAddition addition{.product = product};
        for (const auto& v : product.variants)
            if (variantId && v.id == *variantId) addition.variant = v;
        if (parsed && parsed->isWeight()) addition.quantity = parsed->value;
        if (parsed && !parsed->isWeight()) addition.overridePrice = parsed->value;
        world->bareCart->addProduct(std::move(addition));
    }
    return timer.nsecsElapsed() / 1e6;
}

void scanBench(benchmark::State& state, const std::string& kind, bool bare) {
    ScanHost host;
    const QString code = scanCodes().at(kind);
    auto& times = samples[(bare ? "scan_bare_" : "scan_") + kind];
    for (auto _ : state) {
        const double ms = bare ? bareScanOnce(code) : scanOnce(host, code);
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
}

// The parts of a scan on their own (not a target; they say where the time goes): the profiles read
// and the lookup (resolveScan through the machine), and the line added to the cart machine.
void scanPartsBench(benchmark::State& state, const std::string& kind) {
    const QString code = scanCodes().at(kind);
    auto& lookup = samples["part_lookup_" + kind];
    auto& line = samples["part_line_" + kind];
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        ScanOutcome outcome = resolveScan(code, world->hardware->getScaleProfiles(),
                                          [](const QString& key) { return world->catalog->findByCode(key); });
        const double lookupMs = timer.nsecsElapsed() / 1e6;
        timer.restart();
        if (outcome.addition) world->cart->addProduct(std::move(*outcome.addition));
        const double lineMs = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime((lookupMs + lineMs) / 1000);
        lookup.push_back(lookupMs);
        line.push_back(lineMs);
    }
}

// ---- Page change ----------------------------------------------------------------------------------

struct GridHost {
    QWidget window;
    ProductGrid* grid = nullptr;
    GridHost() {
        auto& scope = ui::ProviderScope::of(&window);
        scope.provide(world->catalog);
        scope.provide<CartSink>(world->cart);
        auto* column = new QVBoxLayout(&window);
        grid = new ProductGrid(&window, sl().get<AppSettings>());
        column->addWidget(grid);
        window.resize(1366, 768);
        window.show();
        QApplication::processEvents();
        grid->grid()->view()->viewport()->repaint();
    }
};

double pageOnce(GridHost& host, bool forward) {
    QElapsedTimer timer;
    timer.start();
    if (forward) {
        world->catalog->add(CatalogNextPage{});
    } else {
        world->catalog->add(CatalogPreviousPage{});
    }
    host.grid->grid()->view()->viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

// The bare grid: a list view in icon mode over the twelve rows of a page, read by prepared
// statements (the count of all products, the page by id, the page's variants).
class BarePageModel : public QAbstractListModel {
public:
    struct Row {
        QString name;
        double price = 0;
    };
    std::vector<Row> page;
    std::int64_t total = 0;
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(page.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        const Row& r = page[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole) return r.name;
        if (role == Qt::UserRole) return QString::number(r.price, 'f', 2) + QStringLiteral(" DH");
        return {};
    }
    void show(std::int64_t first) {
        static sqlite3_stmt* count = prepare("SELECT COUNT(*) FROM products");
        static sqlite3_stmt* rows =
            prepare("SELECT remote_id, name, price FROM products ORDER BY id LIMIT 12 OFFSET ?1");
        static sqlite3_stmt* variants = prepare(
            "SELECT * FROM product_variants WHERE product_id IN (SELECT value FROM json_each(?1)) ORDER BY "
            "id");
        beginResetModel();
        page.clear();
        if (sqlite3_step(count) == SQLITE_ROW) total = sqlite3_column_int64(count, 0);
        sqlite3_reset(count);
        sqlite3_bind_int64(rows, 1, first);
        std::vector<std::int64_t> ids;
        while (sqlite3_step(rows) == SQLITE_ROW) {
            ids.push_back(sqlite3_column_int64(rows, 0));
            const Json name = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(rows, 1)));
            page.push_back(
                {QString::fromStdString(name.value("en", std::string())), sqlite3_column_double(rows, 2)});
        }
        sqlite3_reset(rows);
        const std::string idList = Json(ids).dump();
        sqlite3_bind_text(variants, 1, idList.data(), static_cast<int>(idList.size()), SQLITE_STATIC);
        stepAll(variants, nullptr);
        endResetModel();
    }
};

class BareCardDelegate : public QStyledItemDelegate {
public:
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {195, 250}; }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRectF card = QRectF(option.rect).adjusted(6, 6, -6, -6);
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setPen(QColor(0xE5E7EB));
        p->setBrush(Qt::white);
        p->drawRoundedRect(card, 14, 14);
        p->fillRect(QRectF(card.left(), card.top(), card.width(), card.height() * 0.55), QColor(0xF3F4F6));
        p->setPen(Qt::black);
        p->drawText(card.adjusted(12, card.height() * 0.55 + 10, -12, -40), Qt::TextWordWrap,
                    index.data(Qt::DisplayRole).toString());
        p->drawText(card.adjusted(12, card.height() - 36, -12, -8), Qt::AlignVCenter,
                    index.data(Qt::UserRole).toString());
        p->restore();
    }
};

struct BareGridHost {
    QListView view;
    BarePageModel model;
    BareCardDelegate delegate;
    std::int64_t first = 0;
    BareGridHost() {
        view.setViewMode(QListView::IconMode);
        view.setResizeMode(QListView::Adjust);
        view.setUniformItemSizes(true);
        view.setGridSize(QSize(207, 262));
        view.setItemDelegate(&delegate);
        view.setModel(&model);
        model.show(0);
        view.resize(1100, 690);
        view.show();
        QApplication::processEvents();
        view.viewport()->repaint();
    }
};

double barePageOnce(BareGridHost& host, bool forward) {
    QElapsedTimer timer;
    timer.start();
    host.first = forward ? host.first + 12 : host.first - 12;
    host.model.show(host.first);
    host.view.viewport()->repaint();
    return timer.nsecsElapsed() / 1e6;
}

void pageBench(benchmark::State& state) {
    GridHost host;
    auto& times = samples["page"];
    int step = 0;
    for (auto _ : state) {
        const double ms = pageOnce(host, (step++ / 5) % 2 == 0);
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
}

void barePageBench(benchmark::State& state) {
    BareGridHost host;
    auto& times = samples["page_bare"];
    int step = 0;
    for (auto _ : state) {
        const double ms = barePageOnce(host, (step++ / 5) % 2 == 0);
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
}

// ---- First filtered delivery after a search word --------------------------------------------------

const QString kWord = QStringLiteral("saffron");

// A search by the catalogue machine, from the event to the state holding its results.
struct SearchTimes {
    double window = 0;   // the search event on the window's thread
    double results = 0;  // until the state holds the results (the search index may come meanwhile)
    double gap = 0;      // the largest gap of a 5 ms timer on the window's thread while waiting
};

SearchTimes searchWith(CatalogBloc& catalog) {
    SearchTimes times;
    QElapsedTimer timer;
    timer.start();
    catalog.add(CatalogSearch{kWord});
    times.window = timer.nsecsElapsed() / 1e6;
    if (catalog.state().loading) {
        QElapsedTimer sinceTick;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            times.gap = std::max(times.gap, sinceTick.nsecsElapsed() / 1e6);
            sinceTick.restart();
        });
        ticker.start();
        sinceTick.start();
        while (catalog.state().loading && timer.elapsed() < 120000) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        times.gap = std::max(times.gap, sinceTick.nsecsElapsed() / 1e6);
    }
    times.results = timer.nsecsElapsed() / 1e6;
    const CatalogState& state = catalog.state();
    if (state.loading || state.productCount < 1000 || state.products.size() != 12) {
        std::fprintf(stderr, "the search found %lld products\n", static_cast<long long>(state.productCount));
        std::exit(1);
    }
    catalog.add(CatalogSearch{QString()});  // back to every product (untimed)
    return times;
}

double searchOnce() {
    return searchWith(*world->catalog).results;
}

// The first search at start: the catalogue opened again (a new database handle, repository and
// machine; untimed), its search index building on a worker, and the search typed at once.
SearchTimes searchAtStart() {
    auto db = std::make_shared<PosDatabase>(world->databasePath);
    auto repository = repositoryOver(db);
    auto catalog = std::make_shared<CatalogBloc>(repository);
    catalog->add(CatalogStarted{});
    if (db->productSearch().warm()) {
        std::fprintf(stderr, "the search index was built before the search\n");
        std::exit(1);
    }
    const SearchTimes times = searchWith(*catalog);
    catalog->close();
    return times;
}

// The reference: a search read at once while the search index is not built, which builds it on the
// calling (window's) thread first.
double searchBuildingHere() {
    auto db = std::make_shared<PosDatabase>(world->databasePath);
    CatalogQueries queries(db, [] { return world->hardware->getScaleProfiles(); });
    QElapsedTimer timer;
    timer.start();
    const ProductPage page = queries.readProducts({.searchText = kWord, .limit = 12});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (page.total < 1000 || page.products.size() != 12) {
        std::fprintf(stderr, "the search found %lld products\n", static_cast<long long>(page.total));
        std::exit(1);
    }
    return ms;
}

void searchAtStartBench(benchmark::State& state) {
    for (auto _ : state) {
        const SearchTimes times = searchAtStart();
        state.SetIterationTime(times.window / 1000);
        samples["start_window"].push_back(times.window);
        samples["start_results"].push_back(times.results);
        samples["start_gap"].push_back(times.gap);
    }
}

void searchBuildingHereBench(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = searchBuildingHere();
        state.SetIterationTime(ms / 1000);
        samples["start_build_here"].push_back(ms);
    }
}

// The matching ids by the FTS5 trigram table, their count, then the first page's rows and their
// variants.
double bareSearchOnce() {
    static sqlite3_stmt* match =
        prepare("SELECT rowid FROM bench_fts WHERE bench_fts MATCH ?1 ORDER BY rowid");
    static sqlite3_stmt* products = prepare(
        "SELECT remote_id, * FROM products WHERE id IN (SELECT value FROM json_each(?1)) ORDER BY id");
    static sqlite3_stmt* variants = prepare(
        "SELECT * FROM product_variants WHERE product_id IN (SELECT value FROM json_each(?1)) ORDER BY id");
    QElapsedTimer timer;
    timer.start();
    const std::string phrase = "\"" + kWord.toStdString() + "\"";
    sqlite3_bind_text(match, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_STATIC);
    std::vector<std::int64_t> ids;
    stepAll(match, &ids);
    const std::size_t found = ids.size();
    ids.resize(std::min<std::size_t>(ids.size(), 12));
    const std::string idList = Json(ids).dump();
    sqlite3_bind_text(products, 1, idList.data(), static_cast<int>(idList.size()), SQLITE_STATIC);
    std::vector<std::int64_t> remote;
    stepAll(products, &remote);
    const std::string remoteList = Json(remote).dump();
    sqlite3_bind_text(variants, 1, remoteList.data(), static_cast<int>(remoteList.size()), SQLITE_STATIC);
    stepAll(variants, nullptr);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (found < 1000) {
        std::fprintf(stderr, "the bare search found %zu products\n", found);
        std::exit(1);
    }
    return ms;
}

void searchBench(benchmark::State& state, bool bare) {
    auto& times = samples[bare ? "search_bare" : "search"];
    for (auto _ : state) {
        const double ms = bare ? bareSearchOnce() : searchOnce();
        state.SetIterationTime(ms / 1000);
        times.push_back(ms);
    }
}

// ---- Cold: one first operation in a fresh process --------------------------------------------------

int runCold(const std::string& kind, const QString& path) {
    openWorld(path, false);
    double ms = -1;
    if (kind == "search" || kind == "search_warmed") {
        // The machine's own search; its search index building since the start, or built.
        if (kind == "search_warmed") waitForWarmSearch();
        const SearchTimes times = searchWith(*world->catalog);
        std::printf("%.3f %.3f %.3f\n", times.window, times.results, times.gap);
        return 0;
    }
    if (kind == "scan") {
        ScanHost host;
        ms = scanOnce(host, scanCodes().at("product"));
    } else if (kind == "scan_shown") {
        // As a till is when a scan comes: the selling screen's grid on screen and painted first.
        GridHost grid;
        ScanHost host;
        ms = scanOnce(host, scanCodes().at("product"));
    } else if (kind == "scan_parts") {
        // The first lookup and cart line alone, without the barcode entry's notice and search clear.
        QElapsedTimer timer;
        timer.start();
        ScanOutcome outcome = resolveScan(scanCodes().at("product"), world->hardware->getScaleProfiles(),
                                          [](const QString& key) { return world->catalog->findByCode(key); });
        if (outcome.addition) world->cart->addProduct(std::move(*outcome.addition));
        ms = timer.nsecsElapsed() / 1e6;
    } else if (kind == "scan_bare") {
        ms = bareScanOnce(scanCodes().at("product"));
    } else if (kind == "page") {
        GridHost host;
        ms = pageOnce(host, true);
    } else if (kind == "page_bare") {
        BareGridHost host;
        ms = barePageOnce(host, true);
    } else if (kind == "search_build_here") {
        ms = searchBuildingHere();
    } else if (kind == "search_bare") {
        ms = bareSearchOnce();
    }
    std::printf("%.3f\n", ms);
    return ms < 0 ? 1 : 0;
}

// The medians of the figures a cold kind prints (one or more on a line), over five processes.
std::vector<double> mediansCold(const QString& program, const QString& path, const char* kind) {
    std::vector<std::vector<double>> columns;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--cold"), QString::fromLatin1(kind), path});
        if (!child.waitForFinished(300000) || child.exitCode() != 0) return {-1};
        const QStringList figures =
            QString::fromLatin1(child.readAllStandardOutput()).trimmed().split(QLatin1Char(' '));
        columns.resize(static_cast<std::size_t>(figures.size()));
        for (qsizetype c = 0; c < figures.size(); ++c)
            columns[static_cast<std::size_t>(c)].push_back(figures[c].toDouble());
    }
    std::vector<double> medians;
    for (const auto& column : columns) medians.push_back(median(column));
    return medians;
}

double medianCold(const QString& program, const QString& path, const char* kind) {
    return mediansCold(program, path, kind).at(0);
}

void registerSettings() {
    // Prices and names as the grid writes them.
    auto settings = std::make_shared<AppSettings>(nullptr, nullptr, QString());
    sl().registerSingleton<AppSettings>(settings);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("kv.database.debug=false\nkortiva.*.info=false"));
    QApplication app(argc, argv);
    registerSettings();
    if (argc == 4 && std::strcmp(argv[1], "--cold") == 0) {
        const int rc = runCold(argv[2], QString::fromLocal8Bit(argv[3]));
        std::fflush(stdout);
        world->dir.remove();  // the process's home; the machine and the store go with the process
        std::_Exit(rc);
    }

    QTemporaryDir data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("catalog_100k.sqlite"));
    openWorld(path, true);
    waitForWarmSearch();

    for (const auto& [kind, code] : scanCodes()) {
        benchmark::RegisterBenchmark(("BM_ScanToCartLine/" + kind).c_str(),
                                     [k = kind](benchmark::State& s) { scanBench(s, k, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_ScanToCartLine_Bare/" + kind).c_str(),
                                     [k = kind](benchmark::State& s) { scanBench(s, k, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string kind : {"product", "unknown"}) {
        benchmark::RegisterBenchmark(("BM_ScanParts/" + kind).c_str(),
                                     [kind](benchmark::State& s) { scanPartsBench(s, kind); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_PageChange", pageBench)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PageChange_Bare", barePageBench)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchFirstDelivery", [](benchmark::State& s) { searchBench(s, false); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchFirstDelivery_Bare",
                                 [](benchmark::State& s) { searchBench(s, true); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchAtStart", searchAtStartBench)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_SearchAtStart_BuildingOnTheWindowThread", searchBuildingHereBench)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nwarm (one process; medians of the iterations)\n");
    const std::pair<const char*, const char*> rows[] = {
        {"scan_product", "scan to cart line, product barcode (< 5 ms)"},
        {"scan_variant", "scan to cart line, variant barcode (< 5 ms)"},
        {"scan_scale", "scan to cart line, scale barcode (< 5 ms)"},
        {"scan_unknown", "scan of an unknown code, not found (< 5 ms)"},
        {"page", "page change with the grid repainted (< 16 ms)"},
        {"search", "first filtered delivery after a word (< 20 ms)"},
    };
    for (const auto& [name, label] : rows) {
        const double mine = median(samples[name]);
        const std::string bareName = std::string(name).starts_with("scan_")
                                         ? "scan_bare_" + std::string(name).substr(5)
                                         : std::string(name) + "_bare";
        const double bare = median(samples[bareName]);
        std::printf("%-50s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }

    {
        const double bare = median(samples["search_bare"]);
        const double window = median(samples["start_window"]);
        std::printf("%-50s %8.3f ms, bare %8.3f ms, ratio %.2f\n",
                    "first search at start, window thread (< 20 ms)", window, bare,
                    bare > 0 ? window / bare : 0);
        std::printf("%-50s %8.3f ms\n", "  its results shown after", median(samples["start_results"]));
        std::printf("%-50s %8.3f ms\n", "  largest window-thread gap meanwhile (5 ms timer)",
                    median(samples["start_gap"]));
        std::printf("%-50s %8.3f ms\n", "  reference: index built on the window thread",
                    median(samples["start_build_here"]));
    }

    std::printf(
        "of a scan of a product barcode: lookup %.3f ms, cart line %.3f ms; of an unknown code: lookup %.3f "
        "ms\n",
        median(samples["part_lookup_product"]), median(samples["part_line_product"]),
        median(samples["part_lookup_unknown"]));

    std::printf("\ncold (the first in a fresh process, the catalogue loaded first; median of 5)\n");
    std::fflush(stdout);
    world->catalog->close();
    const QString self = QCoreApplication::applicationFilePath();
    const std::pair<const char*, const char*> cold[] = {
        {"scan", "scan to cart line, product barcode"},
        {"scan_parts", "  of which the lookup and the cart line"},
        {"scan_shown", "the same with the grid on screen first"},
        {"page", "page change with the grid repainted"},
    };
    for (const auto& [kind, label] : cold) {
        const double mine = medianCold(self, path, kind);
        // The parts of a scan and the scan with the grid shown first compare with the same bare scan.
        const std::string name = kind;
        const std::string bareKind = name.starts_with("scan_") ? "scan_bare" : name + "_bare";
        const double bare = medianCold(self, path, bareKind.c_str());
        std::printf("%-50s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    // The first search: the window thread's part, until the results, the largest gap meanwhile.
    const double bareSearch = medianCold(self, path, "search_bare");
    const std::pair<const char*, const char*> searches[] = {
        {"search", "first search at start, window thread"},
        {"search_warmed", "first search once the search index is built"},
    };
    for (const auto& [kind, label] : searches) {
        const std::vector<double> m = mediansCold(self, path, kind);
        if (m.size() < 3) {
            std::printf("%-50s failed\n", label);
            continue;
        }
        std::printf("%-50s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, m[0], bareSearch,
                    bareSearch > 0 ? m[0] / bareSearch : 0);
        std::printf("%-50s %8.3f ms\n", "  its results shown after", m[1]);
        std::printf("%-50s %8.3f ms\n", "  largest window-thread gap meanwhile (5 ms timer)", m[2]);
    }
    std::printf("%-50s %8.3f ms\n", "reference: a search building the index on the window thread",
                medianCold(self, path, "search_build_here"));
    std::fflush(stdout);
    world->dir.remove();
    data.remove();
    std::_Exit(0);
}
