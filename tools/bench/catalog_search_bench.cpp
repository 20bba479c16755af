// Reading the catalogue of a shop of 100,000 products with two variants each (imported from the
// generated pull reply, as a pull writes it): a word search, the first search after a product edit,
// a scanned code (a variant's barcode, a scale label), one page of 12 products of a category, the
// weighed products a PLU push reads, and a product edit while a live grid and a live search are
// open. Each beside a bare query doing the same work by hand with the same indexes: an FTS5 trigram
// table for the search (ids, count, the page's rows and their variants), indexed selects for the
// scan and the page, the same filter for the weighed products.
//
//   catalog_search_bench [--products=N] [benchmark flags]

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalog_reply.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/database/pos_database.h"
#include "features/sync/data/catalog_pull_reader.h"

namespace {

using kv::Json;

int gProducts = 100'000;

struct Fixture {
    QTemporaryDir dir;
    std::shared_ptr<kv::PosDatabase> db;
    std::unique_ptr<kv::CatalogQueries> queries;
    sqlite3* bare = nullptr;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        const QString path = QDir(out.dir.path()).filePath("search_bench.sqlite");
        out.db = std::make_shared<kv::PosDatabase>(path);
        {
            std::string reply = kv::bench::catalogueReply({.products = gProducts});
            reply.reserve(reply.size() + 64);
            auto worker = out.db->openWorkerConnection();
            const auto result = kv::CatalogPullReader::import(std::string_view(reply), *worker,
                                                              kv::db::CatalogWriter::Mode::Replace);
            auto none = out.db->productSearch().adopt(kv::db::ProductTexts::build(*worker), result.tables);
        }
        out.queries =
            std::make_unique<kv::CatalogQueries>(out.db, [] { return std::vector<kv::ScaleProfile>{}; });

        // The bare side: the same file, and an FTS5 trigram table of the same texts (sku, barcode,
        // names, the variants' codes) by product row id.
        sqlite3_open_v2(path.toUtf8().constData(), &out.bare, SQLITE_OPEN_READWRITE, nullptr);
        char* error = nullptr;
        sqlite3_exec(
            out.bare,
            "CREATE VIRTUAL TABLE temp.product_fts USING fts5(sku, barcode, names, codes, "
            "tokenize = 'trigram');"
            "INSERT INTO temp.product_fts (rowid, sku, barcode, names, codes) "
            "SELECT p.id, p.sku, p.barcode, (SELECT group_concat(value, ' ') FROM json_each(p.name)), "
            "(SELECT group_concat(v.sku || ' ' || ifnull(v.barcode, ''), ' ') FROM product_variants v "
            "WHERE v.product_id = p.remote_id) FROM products p;",
            nullptr, nullptr, &error);
        if (error) throw std::runtime_error(error);
        return out;
    }();
    return f;
}

sqlite3_stmt* prepare(const std::string& sql) {
    static std::map<std::string, sqlite3_stmt*> cache;
    auto& s = cache[sql];
    if (!s && sqlite3_prepare_v3(fixture().bare, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr)) {
        throw std::runtime_error(sqlite3_errmsg(fixture().bare));
    }
    return s;
}

// Steps through every row, reading every column; gives the first column of each row.
std::vector<std::int64_t> stepAll(sqlite3_stmt* s) {
    std::vector<std::int64_t> first;
    std::size_t bytes = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        first.push_back(sqlite3_column_int64(s, 0));
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            if (sqlite3_column_type(s, c) == SQLITE_TEXT)
                bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
        }
    }
    benchmark::DoNotOptimize(bytes);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return first;
}

// The rows of a page of products (local ids) and their variants.
void bareRows(const std::vector<std::int64_t>& ids) {
    const std::string list = Json(ids).dump();
    sqlite3_stmt* products = prepare(
        R"(SELECT remote_id, * FROM products WHERE id IN (SELECT value FROM json_each(?1)) ORDER BY id)");
    sqlite3_bind_text(products, 1, list.data(), static_cast<int>(list.size()), SQLITE_STATIC);
    const std::vector<std::int64_t> remote = stepAll(products);
    const std::string remoteList = Json(remote).dump();
    sqlite3_stmt* variants = prepare(
        R"(SELECT * FROM product_variants WHERE product_id IN (SELECT value FROM json_each(?1)) ORDER BY id)");
    sqlite3_bind_text(variants, 1, remoteList.data(), static_cast<int>(remoteList.size()), SQLITE_STATIC);
    stepAll(variants);
}

kv::ProductQuery wordQuery() {
    kv::ProductQuery q;
    q.searchText = QString::fromLatin1(kv::bench::kSearchWord);
    q.limit = 12;
    return q;
}

void BM_WordSearch(benchmark::State& state) {
    const kv::ProductQuery query = wordQuery();
    kv::ProductPage page;
    for (auto _ : state) page = fixture().queries->readProducts(query);
    state.counters["total"] = static_cast<double>(page.total);
}

void BM_WordSearch_BareFts5(benchmark::State& state) {
    const std::string phrase = std::string("\"") + kv::bench::kSearchWord + "\"";
    std::size_t total = 0;
    for (auto _ : state) {
        sqlite3_stmt* match =
            prepare("SELECT rowid FROM temp.product_fts WHERE product_fts MATCH ?1 ORDER BY rowid");
        sqlite3_bind_text(match, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_STATIC);
        std::vector<std::int64_t> ids = stepAll(match);
        total = ids.size();
        ids.resize(std::min<std::size_t>(ids.size(), 12));
        bareRows(ids);
    }
    state.counters["total"] = static_cast<double>(total);
}

// An edit of one product (its name), then the same search: the search's texts follow the edit
// row by row. Only the search is timed.
void BM_WordSearchAfterEdit(benchmark::State& state) {
    const kv::ProductQuery query = wordQuery();
    kv::ProductPage page;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        kv::db::ProductsCompanion change;
        change.name = Json{{"en", "Fine saffron edited " + std::to_string(++n)}};
        fixture().db->products().update(change, kv::db::Query::filter("\"remote_id\" = ?", 777));
        state.ResumeTiming();
        page = fixture().queries->readProducts(query);
    }
    state.counters["total"] = static_cast<double>(page.total);
}

std::string scannedVariant() {
    return kv::bench::variantBarcode(gProducts / 2 + 321, 1);
}

void BM_ScanVariantBarcode(benchmark::State& state) {
    const QString code = QString::fromStdString(scannedVariant());
    std::optional<kv::CodeMatch> match;
    for (auto _ : state) match = fixture().queries->findByCode(code);
    if (!match || !match->variantId) state.SkipWithError("the variant's barcode found nothing");
}

void BM_ScanVariantBarcode_Bare(benchmark::State& state) {
    const std::string code = scannedVariant();
    for (auto _ : state) {
        sqlite3_stmt* v =
            prepare("SELECT product_id, remote_id FROM product_variants WHERE barcode = ?1 LIMIT 1");
        sqlite3_bind_text(v, 1, code.data(), static_cast<int>(code.size()), SQLITE_STATIC);
        const auto product = stepAll(v);
        if (product.empty()) state.SkipWithError("not found");
        sqlite3_stmt* p = prepare("SELECT * FROM products WHERE remote_id = ?1");
        sqlite3_bind_int64(p, 1, product.front());
        stepAll(p);
        sqlite3_stmt* vs = prepare("SELECT * FROM product_variants WHERE product_id = ?1 ORDER BY id");
        sqlite3_bind_int64(vs, 1, product.front());
        stepAll(vs);
    }
}

void BM_ScanScaleLabel(benchmark::State& state) {
    const QString code = QString::fromStdString(kv::bench::scaleLabel(gProducts));
    std::optional<kv::CodeMatch> match;
    for (auto _ : state) match = fixture().queries->findByCode(code);
    if (!match) state.SkipWithError("the scale label found nothing");
}

kv::ProductQuery pageQuery() {
    kv::ProductQuery q;
    q.categoryId = 57;
    q.offset = (gProducts / 200 / 2) / 12 * 12;  // the middle of the category (500 products at 100,000)
    q.limit = 12;
    return q;
}

void BM_Page12(benchmark::State& state) {
    const kv::ProductQuery query = pageQuery();
    kv::ProductPage page;
    for (auto _ : state) page = fixture().queries->readProducts(query);
    state.counters["total"] = static_cast<double>(page.total);
    if (page.products.size() != 12) state.SkipWithError("not a full page");
}

void BM_Page12_Bare(benchmark::State& state) {
    for (auto _ : state) {
        sqlite3_stmt* count = prepare("SELECT COUNT(*) FROM products WHERE category_id = ?1");
        sqlite3_bind_int64(count, 1, 57);
        stepAll(count);
        sqlite3_stmt* ids =
            prepare("SELECT id FROM products WHERE category_id = ?1 ORDER BY id LIMIT 12 OFFSET 240");
        sqlite3_bind_int64(ids, 1, 57);
        bareRows(stepAll(ids));
    }
}

// What a PLU push reads: every weighed product (one in ten here) with its variants, in one list.
void BM_WeighedProducts(benchmark::State& state) {
    kv::ProductQuery query;
    query.weighedOnly = true;
    query.limit = std::numeric_limits<std::int64_t>::max();
    kv::ProductPage page;
    for (auto _ : state) page = fixture().queries->readProducts(query);
    state.counters["products"] = static_cast<double>(page.products.size());
    if (page.products.empty()) state.SkipWithError("no weighed product");
}

void BM_WeighedProducts_Bare(benchmark::State& state) {
    std::size_t found = 0;
    for (auto _ : state) {
        sqlite3_stmt* count = prepare("SELECT COUNT(*) FROM products WHERE is_weighed = 1");
        stepAll(count);
        sqlite3_stmt* ids = prepare("SELECT id FROM products WHERE is_weighed = 1 ORDER BY id");
        const std::vector<std::int64_t> rows = stepAll(ids);
        found = rows.size();
        bareRows(rows);
    }
    state.counters["products"] = static_cast<double>(found);
}

// A product saved while a live grid page and a live search are open: the local copy written in its
// transaction, the search's texts following it, both pages delivered again. All of it on this
// (the window's) thread.
void BM_ProductEditWithLiveGrid(benchmark::State& state) {
    int grid = 0, searches = 0;
    auto gridWatch = fixture().queries->watchProducts(pageQuery(), [&](const kv::ProductPage&) { ++grid; });
    auto searchWatch =
        fixture().queries->watchProducts(wordQuery(), [&](const kv::ProductPage&) { ++searches; });
    // A product of category 57 (ids with id % 200 == 56).
    const std::int64_t id = 56 + 200 * (gProducts / 200 / 2);
    int n = 0;
    for (auto _ : state) {
        const Json record{
            {"id", id},
            {"name", Json{{"en", "Fine saffron " + std::to_string(++n)}}},
            {"sku", "SKU-" + std::to_string(id)},
            {"category_id", 57},
            {"price", 10.5 + n % 7},
            {"tax_rate", 20},
            {"variants", Json::array({Json{{"id", 2 * id - 1}, {"sku", "SKU-S"}, {"stock_quantity", n}}})}};
        kv::catalog_copy::upsertProduct(*fixture().db, record);
    }
    state.counters["grid_deliveries"] = grid;
    state.counters["search_deliveries"] = searches;
}

void registerAll() {
    for (auto* b : {benchmark::RegisterBenchmark("BM_WordSearch", BM_WordSearch),
                    benchmark::RegisterBenchmark("BM_WordSearch_BareFts5", BM_WordSearch_BareFts5),
                    benchmark::RegisterBenchmark("BM_WordSearchAfterEdit", BM_WordSearchAfterEdit),
                    benchmark::RegisterBenchmark("BM_ScanVariantBarcode", BM_ScanVariantBarcode),
                    benchmark::RegisterBenchmark("BM_ScanVariantBarcode_Bare", BM_ScanVariantBarcode_Bare),
                    benchmark::RegisterBenchmark("BM_ScanScaleLabel", BM_ScanScaleLabel),
                    benchmark::RegisterBenchmark("BM_Page12", BM_Page12),
                    benchmark::RegisterBenchmark("BM_Page12_Bare", BM_Page12_Bare),
                    benchmark::RegisterBenchmark("BM_WeighedProducts", BM_WeighedProducts),
                    benchmark::RegisterBenchmark("BM_WeighedProducts_Bare", BM_WeighedProducts_Bare),
                    benchmark::RegisterBenchmark("BM_ProductEditWithLiveGrid", BM_ProductEditWithLiveGrid)}) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules("kv.database.debug=false\nkortiva.*.debug=false");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) {
            gProducts = std::atoi(argv[i] + 11);
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    fixture();  // the catalogue made once, outside every timing
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
