// Catalogue reading speed over 100,000 products with two variants each: the product search for a
// word, for a scale barcode, and the first delivery of the unfiltered and of the weighed-only
// product watch (what a PLU push reads), each through
// the catalogue queries (rows mapped to products with their variants) and as a bare SQLite query
// over the same rows (the same statements stepped through with sqlite3, every column read, nothing
// mapped). Prints each pair and its ratio.
//
//   build/bin/catalog_search_bench            (build in Release or RelWithDebInfo)

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include "catalog_bench_data.h"
#include "ratio_reporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/pos/data/local/database/pos_database.h"
#include "features/pos/data/repositories/catalog/catalog_queries.h"
#include "features/pos/data/repositories/catalog/catalog_search.h"

namespace {

using kv::Json;

constexpr int kProducts = kv::bench::kCatalogueProducts;
const std::string kWord = "saffron";
// 21, the product code 04200 (a weighed product's sku), 1.234 kg, a check digit.
const QString kScaleBarcode = QStringLiteral("2104200012347");

struct Database {
    QTemporaryDir dir;
    QString path;
    std::shared_ptr<kv::PosDatabase> db;
    sqlite3* bare = nullptr;
};

Database& database() {
    static Database d = [] {
        Database out;
        out.path = QDir(out.dir.path()).filePath(QStringLiteral("catalog_bench.sqlite"));
        out.db = std::make_shared<kv::PosDatabase>(out.path);
        const std::vector<kv::db::CatalogProduct> products = kv::bench::catalogueProducts(kProducts);
        out.db->insertCatalog({}, {}, products, Json::object());
        sqlite3_open_v2(out.path.toUtf8().constData(), &out.bare, SQLITE_OPEN_READONLY, nullptr);
        return out;
    }();
    return d;
}

kv::CatalogQueries& queries() {
    static kv::CatalogQueries q(database().db, [] { return std::vector<kv::ScaleProfile>{}; });
    return q;
}

// One delivery of the product watch for the query; gives the number of products.
std::size_t firstDelivery(const kv::ProductQuery& query) {
    std::size_t count = 0;
    auto subscription = queries().watchProducts(
        query, [&](const std::vector<kv::Product>& products) { count = products.size(); },
        [](std::exception_ptr e) { std::rethrow_exception(e); });
    subscription.cancel();
    return count;
}

// ---------------------------------------------------------------------------------------------------
// The bare queries: the same statements stepped through with sqlite3, every column read.

std::size_t stepAll(sqlite3_stmt* stmt, std::vector<std::int64_t>* ids) {
    std::size_t rows = 0;
    const int columns = sqlite3_column_count(stmt);
    std::size_t bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            if (sqlite3_column_type(stmt, c) == SQLITE_TEXT) bytes += sqlite3_column_bytes(stmt, c);
        }
        if (ids) ids->push_back(sqlite3_column_int64(stmt, 1));  // remote_id
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_reset(stmt);
    return rows;
}

sqlite3_stmt* prepare(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(database().bare, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(sqlite3_errmsg(database().bare));
    }
    return stmt;
}

// The products the condition selects, then the variants of all of them, as two bare statements:
// what a search costs when SQLite does all the work.
std::size_t bareSearch(const std::string& where, const std::vector<std::string>& args) {
    static std::map<std::string, sqlite3_stmt*> cache;
    const std::string sql =
        "SELECT * FROM \"products\"" + (where.empty() ? std::string() : " WHERE " + where);
    auto& products = cache[sql];
    if (!products) products = prepare(sql);
    for (std::size_t i = 0; i < args.size(); ++i) {
        sqlite3_bind_text(products, static_cast<int>(i + 1), args[i].data(), static_cast<int>(args[i].size()),
                          SQLITE_TRANSIENT);
    }
    std::vector<std::int64_t> ids;
    const std::size_t count = stepAll(products, &ids);
    const std::string idText = Json(ids).dump();
    static sqlite3_stmt* variants = prepare(
        "SELECT * FROM \"product_variants\" WHERE \"product_id\" IN (SELECT \"value\" FROM json_each(?))");
    sqlite3_bind_text(variants, 1, idText.data(), static_cast<int>(idText.size()), SQLITE_TRANSIENT);
    stepAll(variants, nullptr);
    return count;
}

const std::string kContains =
    "\"sku\" LIKE ?1 ESCAPE '\\' OR \"barcode\" LIKE ?1 ESCAPE '\\' OR \"name\" LIKE ?1 ESCAPE '\\'";

void BM_WordSearch(benchmark::State& state) {
    const kv::ProductQuery query{.searchText = QString::fromStdString(kWord)};
    std::size_t found = 0;
    for (auto _ : state) found = firstDelivery(query);
    state.counters["products"] = static_cast<double>(found);
}

void BM_WordSearch_Bare(benchmark::State& state) {
    const std::vector<std::string> args{kv::catalog_search::containsPattern(kWord)};
    std::size_t found = 0;
    for (auto _ : state) found = bareSearch(kContains, args);
    state.counters["rows"] = static_cast<double>(found);
}

// The first search after the catalogue changed: the search index is built again first.
void BM_WordSearchAfterChange(benchmark::State& state) {
    const kv::ProductQuery query{.searchText = QString::fromStdString(kWord)};
    std::size_t found = 0;
    for (auto _ : state) {
        database().db->announce({"products", "product_variants"});
        found = firstDelivery(query);
    }
    state.counters["products"] = static_cast<double>(found);
}

void BM_ScaleBarcodeSearch(benchmark::State& state) {
    const kv::ProductQuery query{.searchText = kScaleBarcode};
    std::size_t found = 0;
    for (auto _ : state) found = firstDelivery(query);
    if (found != 1) state.SkipWithError("the scale barcode did not find its product");
    state.counters["products"] = static_cast<double>(found);
}

void BM_ScaleBarcodeSearch_Bare(benchmark::State& state) {
    const std::vector<std::string> args{kv::catalog_search::containsPattern(kScaleBarcode.toStdString()),
                                        "04200"};
    std::size_t found = 0;
    for (auto _ : state) found = bareSearch(kContains + " OR \"sku\" = ?2 OR \"barcode\" = ?2", args);
    state.counters["rows"] = static_cast<double>(found);
}

void BM_WatchAllFirstDelivery(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) found = firstDelivery({});
    state.counters["products"] = static_cast<double>(found);
}

void BM_WatchAllFirstDelivery_Bare(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) found = bareSearch({}, {});
    state.counters["rows"] = static_cast<double>(found);
}

// What a PLU push reads: the weighed products (one in ten here) with their variants.
void BM_WatchWeighedFirstDelivery(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) found = firstDelivery({.weighedOnly = true});
    state.counters["products"] = static_cast<double>(found);
}

void BM_WatchWeighedFirstDelivery_Bare(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) found = bareSearch("\"is_weighed\" = 1", {});
    state.counters["rows"] = static_cast<double>(found);
}

BENCHMARK(BM_WordSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WordSearch_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WordSearchAfterChange)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleBarcodeSearch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ScaleBarcodeSearch_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WatchAllFirstDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WatchAllFirstDelivery_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WatchWeighedFirstDelivery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WatchWeighedFirstDelivery_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules("kv.database.debug=false");
    database();  // build the catalogue once, outside every timing
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const std::pair<const char*, const char*> rows[] = {
        {"BM_WordSearch", "word search (target: <= 3x bare, < 20 ms)"},
        {"BM_WordSearchAfterChange", "word search, first after a catalogue change"},
        {"BM_ScaleBarcodeSearch", "scale barcode search (target: <= 3x bare)"},
        {"BM_WatchAllFirstDelivery", "watched product query, first delivery"},
        {"BM_WatchWeighedFirstDelivery", "weighed products for a PLU push (10,000 of them)"},
    };
    for (const auto& [name, label] : rows) {
        const auto repo = reporter.times.find(name);
        const std::string bareName = std::string(name) == "BM_WordSearchAfterChange" ? "BM_WordSearch" : name;
        const auto bare = reporter.times.find(bareName + "_Bare");
        if (repo == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0) continue;
        std::printf("%-50s %8.2f ms, bare %8.2f ms, ratio %.2f\n", label, repo->second, bare->second,
                    repo->second / bare->second);
    }
    return 0;
}
