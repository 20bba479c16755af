// The back office's record table over 10,000 records (products: a two-line name with its barcode, a
// SKU, a price, a status badge and the row's actions), each figure beside the bare way to do the
// same work:
//
// - reset: the list replaced by a new one of 10,000 records (the table model reset through its
//   search view, the search keys made). Bare: a QStandardItemModel filled with the same cells and a
//   hidden column of the lower-cased search text (name, SKU and barcode), then given to a
//   QSortFilterProxyModel (one reset, as a careful hand would do it; a model filled under its proxy
//   would tell the proxy of every row).
// - search: a new search text on the view (every row tested, the rows kept mapped). Bare: the same
//   QSortFilterProxyModel filtering its hidden search column by the fixed lower-cased text.
// - search shown: the same with the table on screen (1366 x 768) repainted: the kit's RecordTableView
//   and its cell painting against a plain QTableView over the bare models.
//
// Warm: Google Benchmark's loop in one process (each search alternates between two texts that keep
// about 1 % of the rows, so every iteration filters again); the median of the iterations is printed.
// Cold: the first reset and the first search in a fresh process, the median of five child
// processes started by this program.
//
//   build/bin/record_table_bench             (build in Release or RelWithDebInfo)

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cold_runs.h"
#include "core/collections/record_table_model.h"
#include "core/ui/record_table_view.h"
#include "ratio_reporter.h"

namespace {

using kv::bench::median;
using kv::bench::medianCold;
using kv::bench::msSince;

constexpr int kRows = 10'000;

struct Product {
    qint64 id;
    QString name;
    QString sku;
    QString barcode;
    double price;
    QString status;
};

std::shared_ptr<const std::vector<Product>> makeProducts(int seed) {
    static const char* words[] = {"Olive", "Oil",  "Green", "Tea",   "Mint",
                                  "Bread", "Milk", "Rice",  "Sugar", "Coffee"};
    auto rows = std::make_shared<std::vector<Product>>();
    rows->reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        rows->push_back(
            {i, QStringLiteral("%1 %2 %3").arg(words[(i + seed) % 10], words[(i / 10) % 10]).arg(i),
             QStringLiteral("SKU-%1").arg(i, 5, 10, QChar('0')),
             i % 4 ? QStringLiteral("611%1").arg(i * 7919 % 100000000, 10, 10, QChar('0')) : QString(),
             (i % 500) * 1.25 + 0.99, i % 5 ? QStringLiteral("active") : QStringLiteral("inactive")});
    }
    return rows;
}

QString price(double v) {
    return kv::MoneyFormat::fixed(QStringLiteral("DH"))(v);
}

std::vector<kv::Column<Product>> productColumns() {
    using A = kv::Column<Product>::Action;
    return {
        kv::columns::twoLine<Product>(
            QStringLiteral("col_product"), [](const Product& p) { return p.name; },
            [](const Product& p) { return p.barcode; }),
        kv::columns::mono<Product>(
            QStringLiteral("col_sku"), [](const Product& p) { return p.sku; }, true),
        kv::columns::money<Product>(
            QStringLiteral("col_price"), [](const Product& p) { return std::optional<double>(p.price); },
            kv::MoneyFormat::fixed(QStringLiteral("DH"))),
        kv::columns::badge<Product>(QStringLiteral("col_status"), [](const Product& p) { return p.status; }),
        kv::columns::actions<Product>(
            QStringLiteral("col_actions"),
            {A{{QStringLiteral("view"), "visibility", QStringLiteral("view"), 0}, {}},
             A{{QStringLiteral("delete"), "delete", QStringLiteral("delete"), 0xFFEF4444}, {}}}),
    };
}

// The kit: the typed model and its search view, optionally on screen.
struct Kit {
    kv::RecordTableModel<Product> model{productColumns()};
    kv::RecordFilterProxy proxy;
    std::unique_ptr<kv::ui::RecordTableView> view;
    Kit() {
        model.setExtraSearchText([](const Product& p) { return p.barcode; });
        proxy.setSourceModel(&model);
    }
    void show() {
        view = std::make_unique<kv::ui::RecordTableView>();
        view->setRecordModel(&proxy);
        view->resize(1366, 768);
        view->show();
        QCoreApplication::processEvents();
    }
};

// The bare way: standard items with a hidden lower-cased search column, a standard proxy.
struct Bare {
    enum { kSearchColumn = 5 };
    std::unique_ptr<QStandardItemModel> model;
    QSortFilterProxyModel proxy;
    std::unique_ptr<QTableView> view;
    Bare() {
        proxy.setFilterKeyColumn(kSearchColumn);
        proxy.setFilterCaseSensitivity(Qt::CaseSensitive);  // the column and the text are lower-cased
    }
    void reset(const std::vector<Product>& rows) {
        auto fresh = std::make_unique<QStandardItemModel>(static_cast<int>(rows.size()), 6);
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            const Product& p = rows[static_cast<std::size_t>(r)];
            auto* name = new QStandardItem(p.name);
            name->setData(p.barcode, Qt::UserRole);
            fresh->setItem(r, 0, name);
            fresh->setItem(r, 1, new QStandardItem(p.sku));
            auto* cost = new QStandardItem(price(p.price));
            cost->setData(p.price, Qt::UserRole);
            fresh->setItem(r, 2, cost);
            fresh->setItem(r, 3, new QStandardItem(p.status));
            fresh->setItem(r, 4, new QStandardItem());
            fresh->setItem(
                r, 5, new QStandardItem((p.name + QChar(0x1F) + p.sku + QChar(0x1F) + p.barcode).toLower()));
        }
        proxy.setSourceModel(fresh.get());
        model = std::move(fresh);
    }
    void search(const QString& text) { proxy.setFilterFixedString(text.toLower()); }
    void show() {
        view = std::make_unique<QTableView>();
        view->setModel(&proxy);
        view->setColumnHidden(kSearchColumn, true);
        view->verticalHeader()->setDefaultSectionSize(60);
        view->resize(1366, 768);
        view->show();
        QCoreApplication::processEvents();
    }
};

const QString kSearches[2] = {QStringLiteral("oil green"), QStringLiteral("mint bread")};

std::map<std::string, std::vector<double>> samples;

// The kit's table or the bare one, each step timed in milliseconds up to the rows being counted.
struct Timed {
    bool bare;
    Kit kit;
    Bare plain;

    double reset(const std::shared_ptr<const std::vector<Product>>& list) {
        QElapsedTimer t;
        t.start();
        if (bare) {
            plain.reset(*list);
            benchmark::DoNotOptimize(plain.proxy.rowCount());
        } else {
            kit.model.setRecords(list);
            benchmark::DoNotOptimize(kit.proxy.rowCount());
        }
        return msSince(t);
    }
    void show() { bare ? plain.show() : kit.show(); }
    double search(const QString& text, bool shown) {
        QElapsedTimer t;
        t.start();
        if (bare) {
            plain.search(text);
            if (shown) plain.view->viewport()->repaint();
            benchmark::DoNotOptimize(plain.proxy.rowCount());
        } else {
            kit.proxy.setSearchText(text);
            if (shown) kit.view->viewport()->repaint();
            benchmark::DoNotOptimize(kit.proxy.rowCount());
        }
        return msSince(t);
    }
};

void resetBench(benchmark::State& state, bool bare) {
    Timed table{bare, {}, {}};
    const std::shared_ptr<const std::vector<Product>> lists[2] = {makeProducts(0), makeProducts(1)};
    int i = 0;
    for (auto _ : state) {
        const double ms = table.reset(lists[i++ % 2]);
        state.SetIterationTime(ms / 1000);
        samples[bare ? "reset_bare" : "reset"].push_back(ms);
    }
}

void searchBench(benchmark::State& state, bool bare, bool shown) {
    Timed table{bare, {}, {}};
    table.reset(makeProducts(0));
    if (shown) table.show();
    std::string name = shown ? "search_shown" : "search";
    if (bare) name += "_bare";
    int i = 0;
    for (auto _ : state) {
        const double ms = table.search(kSearches[i++ % 2], shown);
        state.SetIterationTime(ms / 1000);
        samples[name].push_back(ms);
    }
}

// The first reset, or the first search, of a fresh process (the list made first, untimed).
int runCold(const char* kind) {
    const auto list = makeProducts(0);
    Timed table{std::strstr(kind, "_bare") != nullptr, {}, {}};
    double ms = table.reset(list);
    if (std::strncmp(kind, "search", 6) == 0) {
        const bool shown = std::strncmp(kind, "search_shown", 12) == 0;
        if (shown) table.show();
        ms = table.search(kSearches[0], shown);
    }
    std::printf("%.4f\n", ms);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--cold") == 0) {
        const int rc = runCold(argv[2]);
        std::fflush(stdout);
        std::_Exit(rc);
    }

    for (const bool bare : {false, true}) {
        const std::string suffix = bare ? "_Bare" : "";
        benchmark::RegisterBenchmark(("BM_Reset" + suffix).c_str(),
                                     [bare](benchmark::State& s) { resetBench(s, bare); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Search" + suffix).c_str(),
                                     [bare](benchmark::State& s) { searchBench(s, bare, false); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_SearchShown" + suffix).c_str(),
                                     [bare](benchmark::State& s) { searchBench(s, bare, true); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\n10,000 records, warm (one process; medians of the iterations)\n");
    const std::pair<const char*, const char*> rows[] = {
        {"reset", "reset: a new list of 10,000"},
        {"search", "search: a new text (< 20 ms)"},
        {"search_shown", "search with the table on screen repainted"},
    };
    for (const auto& [name, label] : rows) {
        const double mine = median(samples[name]);
        const double bare = median(samples[std::string(name) + "_bare"]);
        std::printf("%-44s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    std::printf("\n10,000 records, cold (the first in a fresh process; median of 5)\n");
    std::fflush(stdout);
    const QString self = QCoreApplication::applicationFilePath();
    for (const auto& [name, label] : rows) {
        const double mine = medianCold(self, name);
        const double bare = medianCold(self, (std::string(name) + "_bare").c_str());
        std::printf("%-44s %8.3f ms, bare %8.3f ms, ratio %.2f\n", label, mine, bare,
                    bare > 0 ? mine / bare : 0);
    }
    return 0;
}
