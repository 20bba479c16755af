// The catalogue on the selling screen over 100,000 products with two variants each (the generator of
// catalog_bench_data.h), each beside the bare way to do the same work:
//
// - scan to cart line: a scanned code through the barcode entry (the scale profiles read from the
//   encrypted store, the code decoded, the product or variant found in the catalogue state, the line
//   added to a cart) for a product barcode near the end of the list, a variant barcode at the very
//   end, a scale barcode and an unknown code. Bare: the same profiles read and decode, the lookup as
//   two prepared statements on indexed columns (the product by sku or barcode, else the variant),
//   and the same cart step.
// - page change: the catalogue machine's next page and the product grid repainted (1366 x 768). Bare:
//   a plain list view in icon mode over a model of the twelve products of the page, reset and
//   repainted, its delegate drawing a card, a placeholder, the name and the price.
// - first filtered delivery after a search word: the search event, the filtered query (the in-memory
//   index), the products with their variants and the new state. Bare: an FTS5 trigram index over the
//   same names, sku and barcode, the matching products and their variants stepped through.
//
// Warm: Google Benchmark's loop in one process; the median of the iterations is printed. Cold: the
// first operation in a fresh process (the catalogue loaded first, untimed), the median of five child
// processes started by this program.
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

#include "catalog_bench_data.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/network/http_client.h"
#include "core/ui/notice_queue.h"
#include "core/ui/paged_grid.h"
#include "core/ui/provider_scope.h"
#include "features/device/barcode/barcode_parser.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/pos/data/repositories/catalog/pos_repository_impl.h"
#include "features/pos/presentation/bloc/catalog/catalog_bloc.h"
#include "features/pos/presentation/logic/cart_sink.h"
#include "features/pos/presentation/widgets/barcode_listener.h"
#include "features/pos/presentation/widgets/product_grid.h"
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

struct World {
    QTemporaryDir dir;
    QString databasePath;
    std::shared_ptr<PosDatabase> db;
    std::shared_ptr<SodiumFileStore> store;
    std::shared_ptr<HardwareServiceImpl> hardware;
    std::shared_ptr<PosRepositoryImpl> repository;
    std::shared_ptr<CatalogBloc> catalog;
    std::shared_ptr<BenchCart> cart = std::make_shared<BenchCart>();
    sqlite3* bare = nullptr;
};

World* world = nullptr;

// Opens the catalogue at `path` (building it when `build`), the encrypted store under the process's
// home, and a started catalogue machine over the repository.
void openWorld(const QString& path, bool build) {
    world = new World;
    world->databasePath = path;
    qputenv("KORTIVA_HOME", QDir(world->dir.path()).filePath(QStringLiteral("home")).toUtf8());
    world->db = std::make_shared<PosDatabase>(path);
    if (build) world->db->insertCatalog({}, {}, bench::catalogueProducts(), Json::object());
    world->store = SodiumFileStore::openDefault();
    world->hardware = std::make_shared<HardwareServiceImpl>(world->store);
    // One scale profile stored, as a terminal with a label scale has it.
    world->hardware->saveScaleProfile(ScaleProfile::defaultProfile());
    auto client =
        std::make_shared<HttpClient>(HttpClientOptions{QStringLiteral("http://127.0.0.1:9/"), 100, 100});
    std::weak_ptr<HardwareServiceImpl> hardware = world->hardware;
    world->repository = std::make_shared<PosRepositoryImpl>(
        world->db, std::make_shared<ProductRemoteDataSourceImpl>(client),
        std::make_shared<CategoryRemoteDataSourceImpl>(client),
        std::make_shared<UnitRemoteDataSourceImpl>(client),
        std::make_shared<UserRemoteDataSourceImpl>(client),
        std::make_shared<StockRemoteDataSourceImpl>(client),
        PosRepositoryImpl::Collaborators{
            .queue = {},
            .scaleProfiles = [hardware] { return hardware.lock()->getScaleProfiles(); },
            .clock = {}});
    world->catalog = std::make_shared<CatalogBloc>(world->repository);
    world->catalog->add(CatalogStarted{});
    if (world->catalog->state().allProducts.size() != static_cast<std::size_t>(bench::kCatalogueProducts)) {
        std::fprintf(stderr, "the catalogue did not load\n");
        std::exit(1);
    }
    sqlite3_open_v2(path.toUtf8().constData(), &world->bare, SQLITE_OPEN_READWRITE, nullptr);
    // The indexes the bare lookups need, as a good engineer would add them.
    sqlite3_exec(world->bare,
                 "CREATE INDEX IF NOT EXISTS bench_products_sku ON products(sku);"
                 "CREATE INDEX IF NOT EXISTS bench_products_barcode ON products(barcode);"
                 "CREATE INDEX IF NOT EXISTS bench_variants_sku ON product_variants(sku);"
                 "CREATE INDEX IF NOT EXISTS bench_variants_barcode ON product_variants(barcode);"
                 "CREATE INDEX IF NOT EXISTS bench_variants_product ON product_variants(product_id);",
                 nullptr, nullptr, nullptr);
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

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// ---- Scan to cart line ----------------------------------------------------------------------------

const std::map<std::string, QString>& scanCodes() {
    static const std::map<std::string, QString> codes = {
        {"product", QString::fromStdString(bench::productBarcode(bench::kCatalogueProducts - 1))},
        {"variant", QString::fromStdString(bench::variantBarcode(bench::kCatalogueProducts, 1))},
        {"scale", QStringLiteral("2104200012347")},  // product 42000, 1.234 kg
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

// The bare lookup: the product by its own sku or barcode (the code, or the code without leading
// zeros), first in table order; else the variant the same way; then the same cart step.
double bareScanOnce(const QString& code) {
    static sqlite3_stmt* product_ = prepare(
        "SELECT remote_id, price, tax_rate FROM products WHERE sku IN (?1, ?2) OR barcode IN (?1, ?2) "
        "ORDER BY id LIMIT 1");
    static sqlite3_stmt* variant_ = prepare(
        "SELECT v.remote_id, v.product_id, v.price, p.tax_rate FROM product_variants v "
        "JOIN products p ON p.remote_id = v.product_id WHERE v.sku IN (?1, ?2) OR v.barcode IN (?1, ?2) "
        "ORDER BY p.id, v.id LIMIT 1");
    QElapsedTimer timer;
    timer.start();
    const auto profiles = world->hardware->getScaleProfiles();
    const auto parsed = BarcodeParser::parseWithProfiles(code, profiles);
    const std::string key = (parsed ? parsed->productCode : code).toStdString();
    std::string stripped = key;
    stripped.erase(0, std::min(stripped.find_first_not_of('0'), stripped.size()));
    if (stripped.empty()) stripped = key;
    Product product;
    std::optional<std::int64_t> variantId, variantProduct;
    double variantPrice = 0;
    bool found = false;
    for (sqlite3_stmt* stmt : {product_, variant_}) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, stripped.data(), static_cast<int>(stripped.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            found = true;
            if (stmt == product_) {
                product.id = sqlite3_column_int64(stmt, 0);
                product.price = sqlite3_column_double(stmt, 1);
                product.taxRate = sqlite3_column_double(stmt, 2);
            } else {
                variantId = sqlite3_column_int64(stmt, 0);
                variantProduct = sqlite3_column_int64(stmt, 1);
                variantPrice = sqlite3_column_double(stmt, 2);
                product.id = *variantProduct;
                product.taxRate = sqlite3_column_double(stmt, 3);
            }
        }
        sqlite3_reset(stmt);
        if (found) break;
    }
    if (found) {
        CartAddition addition{.product = std::move(product)};
        if (variantId)
            addition.variant =
                ProductVariant{.id = *variantId, .productId = *variantProduct, .price = variantPrice};
        if (parsed && parsed->isWeight()) addition.quantity = parsed->value;
        if (parsed && !parsed->isWeight()) addition.overridePrice = parsed->value;
        world->cart->addProduct(std::move(addition));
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

// The bare grid: a list view in icon mode over the twelve products of a page.
class BarePageModel : public QAbstractListModel {
public:
    std::vector<const Product*> page;
    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(page.size()); }
    QVariant data(const QModelIndex& index, int role) const override {
        const Product* p = page[static_cast<std::size_t>(index.row())];
        if (role == Qt::DisplayRole) return p->localizedName(QStringLiteral("en"));
        if (role == Qt::UserRole) return QString::number(p->price, 'f', 2) + QStringLiteral(" DH");
        return {};
    }
    void show(std::size_t first) {
        beginResetModel();
        page.clear();
        const auto& all = world->catalog->state().products;
        for (std::size_t i = first; i < std::min(first + 12, all.size()); ++i) page.push_back(&all[i]);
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
    std::size_t first = 0;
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

double searchOnce() {
    QElapsedTimer timer;
    timer.start();
    world->catalog->add(CatalogSearch{kWord});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (world->catalog->state().products.size() < 1000) {
        std::fprintf(stderr, "the search found %zu products\n", world->catalog->state().products.size());
        std::exit(1);
    }
    world->catalog->add(CatalogSearch{QString()});  // back to every product (the shared list)
    return ms;
}

void prepareFts() {
    sqlite3_exec(
        world->bare,
        "CREATE VIRTUAL TABLE IF NOT EXISTS bench_fts USING fts5(sku, barcode, name, content='products', "
        "content_rowid='id', tokenize='trigram');"
        "INSERT INTO bench_fts(bench_fts) VALUES('rebuild');",
        nullptr, nullptr, nullptr);
}

std::size_t stepAll(sqlite3_stmt* stmt, std::vector<std::int64_t>* ids) {
    std::size_t rows = 0, bytes = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c)
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) bytes += sqlite3_column_bytes(stmt, c);
        if (ids) ids->push_back(sqlite3_column_int64(stmt, 1));
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_reset(stmt);
    return rows;
}

double bareSearchOnce() {
    static sqlite3_stmt* products = prepare(
        "SELECT p.* FROM products p JOIN bench_fts f ON f.rowid = p.id WHERE bench_fts MATCH ?1 ORDER BY "
        "p.id");
    static sqlite3_stmt* variants =
        prepare("SELECT * FROM product_variants WHERE product_id IN (SELECT value FROM json_each(?1))");
    QElapsedTimer timer;
    timer.start();
    const std::string match = "\"" + kWord.toStdString() + "\"";
    sqlite3_bind_text(products, 1, match.data(), static_cast<int>(match.size()), SQLITE_TRANSIENT);
    std::vector<std::int64_t> ids;
    const std::size_t found = stepAll(products, &ids);
    const std::string idText = Json(ids).dump();
    sqlite3_bind_text(variants, 1, idText.data(), static_cast<int>(idText.size()), SQLITE_TRANSIENT);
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
    if (kind == "scan") {
        ScanHost host;
        ms = scanOnce(host, scanCodes().at("product"));
    } else if (kind == "scan_bare") {
        ms = bareScanOnce(scanCodes().at("product"));
    } else if (kind == "page") {
        GridHost host;
        ms = pageOnce(host, true);
    } else if (kind == "page_bare") {
        BareGridHost host;
        ms = barePageOnce(host, true);
    } else if (kind == "search") {
        ms = searchOnce();
    } else if (kind == "search_bare") {
        ms = bareSearchOnce();
    }
    std::printf("%.3f\n", ms);
    return ms < 0 ? 1 : 0;
}

double medianCold(const QString& program, const QString& path, const char* kind) {
    std::vector<double> times;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(program, {QStringLiteral("--cold"), QString::fromLatin1(kind), path});
        if (!child.waitForFinished(300000) || child.exitCode() != 0) return -1;
        times.push_back(QString::fromLatin1(child.readAllStandardOutput()).trimmed().toDouble());
    }
    return median(times);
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
        std::_Exit(rc);  // the machine and the store go with the process
    }

    QTemporaryDir data;
    const QString path = QDir(data.path()).filePath(QStringLiteral("catalog_100k.sqlite"));
    openWorld(path, true);
    prepareFts();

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

    std::printf("\ncold (the first in a fresh process, the catalogue loaded first; median of 5)\n");
    std::fflush(stdout);
    world->catalog->close();
    const QString self = QCoreApplication::applicationFilePath();
    const std::pair<const char*, const char*> cold[] = {
        {"scan", "scan to cart line, product barcode"},
        {"page", "page change with the grid repainted"},
        {"search", "first filtered delivery after a word"},
    };
    for (const auto& [kind, label] : cold) {
        const double mine = medianCold(self, path, kind);
        const double bare = medianCold(self, path, (std::string(kind) + "_bare").c_str());
        std::printf("%-50s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    std::_Exit(0);
}
