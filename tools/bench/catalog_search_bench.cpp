// Reading the catalogue of a shop of 100,000 products with two variants each (imported from the
// generated pull reply, as a pull writes it): a word search, the first search after a product edit,
// a scanned code (a variant's barcode, a scale label), one page of 12 products of a category, the
// weighed products a PLU push reads, and a product edit while a live grid and a live search are
// open. Each beside a bare query doing the same work by hand with the same indexes: an FTS5 trigram
// table for the search (ids, count, the page's rows and their variants), indexed selects for the
// scan and the page, the same filter for the weighed products. The word search asks for the same
// word every time; BM_FreshSearch asks for a word or a code drawn at random from the catalogue,
// never the same twice, with the database's files dropped from the page cache before each (cold)
// or not (warm).
//
// Then, at any size: each keystroke of a live search (1, 2 and 3 letters, common words, a rare word)
// until its first page, with the longest the window thread was held; the search's memory per
// product, before and after 100,000 stock edits and 10,000 renames; a delta pull that brings
// nothing and one that brings 1,000 changed products, up to the search following them.
//
//   catalog_search_bench [--products=N] [--dir=D] [--cold] [benchmark flags]
//
// --dir keeps the databases in D (built by the first process that finds none there), so that fresh
// processes (--cold: each benchmark once) time a first run without building the catalogue again.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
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
std::string gDir;  // where the databases are kept between processes (a temporary folder when empty)
bool gCold = false;
int gFreshTexts = 15;  // texts drawn for each fresh-text benchmark

double rssMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    }
    return 0;
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The processor time of the calling thread, in milliseconds: what the thread itself did, without
// the time another process had the core (the machine may be shared).
double threadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Fixture {
    QTemporaryDir dir;
    QString barePath;
    std::shared_ptr<kv::PosDatabase> db;
    std::unique_ptr<kv::CatalogQueries> queries;
    sqlite3* bare = nullptr;
};

Fixture& fixture() {
    static Fixture f = [] {
        Fixture out;
        const QString folder = gDir.empty() ? out.dir.path() : QString::fromStdString(gDir);
        const QString path = QDir(folder).filePath("search_bench.sqlite");
        const QString barePath = QDir(folder).filePath("search_bench_fts.sqlite");
        out.barePath = barePath;
        const bool existed = QFileInfo::exists(path) && QFileInfo::exists(barePath);
        out.db = std::make_shared<kv::PosDatabase>(path);
        {
            auto worker = out.db->openWorkerConnection();
            kv::db::TableSet tables;
            if (!existed) {
                const std::string reply = kv::bench::catalogueReply({.products = gProducts});
                tables = kv::CatalogPullReader::import(std::string_view(reply), *worker,
                                                       kv::db::CatalogWriter::Mode::Replace)
                             .tables;
            }
            // As the selling screen has it built on a worker when it opens.
            auto none = out.db->productSearch().adopt(kv::db::ProductTexts::build(*worker), tables);
        }
        out.queries =
            std::make_unique<kv::CatalogQueries>(out.db, [] { return std::vector<kv::ScaleProfile>{}; });

        // The bare side: the same file, and an FTS5 trigram table of the same texts (sku, barcode,
        // names, the variants' codes) by product row id, in a file of its own.
        sqlite3_open_v2(path.toUtf8().constData(), &out.bare, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
        char* error = nullptr;
        const std::string attach = "ATTACH '" + barePath.toStdString() + "' AS bare";
        sqlite3_exec(out.bare, attach.c_str(), nullptr, nullptr, &error);
        if (error) throw std::runtime_error(error);
        if (!existed) {
            sqlite3_exec(
                out.bare,
                "CREATE VIRTUAL TABLE bare.product_fts USING fts5(sku, barcode, names, codes, "
                "tokenize = 'trigram');"
                "INSERT INTO bare.product_fts (rowid, sku, barcode, names, codes) "
                "SELECT p.id, p.sku, p.barcode, (SELECT group_concat(value, ' ') FROM json_each(p.name)), "
                "(SELECT group_concat(v.sku || ' ' || ifnull(v.barcode, ''), ' ') FROM product_variants v "
                "WHERE v.product_id = p.remote_id) FROM main.products p;",
                nullptr, nullptr, &error);
            if (error) throw std::runtime_error(error);
        }
        return out;
    }();
    return f;
}

QString barePath() {
    return fixture().barePath;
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
            prepare("SELECT rowid FROM bare.product_fts WHERE product_fts MATCH ?1 ORDER BY rowid");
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

// The texts of the keystrokes: one, two and three letters, common words, a rare word.
const std::vector<std::string> kKeystrokes = {"s", "sa", "saf", "fine", "beau", "saffron", "saffron 9"};

// One keystroke of a live search: the watch asked for (on this, the window's thread), then the
// events run until its first page comes. Timed to that page; "window_ms" is the longest this thread
// worked at once (the ask, or one run of events: the page's delivery), in its own processor time
// (the median keystroke, and the worst in "window_max_ms"). A first page shown before the search
// counted its hits is followed by the page with the whole count: "counted_ms" is the time to that
// one (the median keystroke).
void BM_Keystroke(benchmark::State& state, const std::string& text) {
    kv::ProductQuery query;
    query.searchText = QString::fromStdString(text);
    query.limit = 12;
    std::vector<double> windows;  // the longest hold of each keystroke
    std::vector<double> counted;
    std::int64_t total = 0;
    for (auto _ : state) {
        std::optional<kv::ProductPage> page;
        std::optional<double> countedAt;
        const auto start = std::chrono::steady_clock::now();
        const double asked = threadMs();
        auto watch = fixture().queries->watchProducts(query, [&](const kv::ProductPage& p) {
            if (!p.pending && !page) page = p;
            if (!p.pending && !p.counting) {
                countedAt = msSince(start);
                total = p.total;
            }
        });
        double window = threadMs() - asked;
        while (!page) {
            // Posted events only (no waiting inside): the run that delivers the page is its cost.
            const double slice = threadMs();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            window = std::max(window, threadMs() - slice);
        }
        state.SetIterationTime(msSince(start) / 1000.0);
        while (!countedAt) {
            const double slice = threadMs();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            window = std::max(window, threadMs() - slice);
        }
        windows.push_back(window);
        counted.push_back(*countedAt);
        watch.cancel();
    }
    std::sort(windows.begin(), windows.end());
    std::sort(counted.begin(), counted.end());
    state.counters["counted_ms"] = counted[counted.size() / 2];
    state.counters["window_ms"] = windows[windows.size() / 2];
    state.counters["window_max_ms"] = windows.back();
    state.counters["total"] = static_cast<double>(total);
}

// The same by hand: the FTS5 trigram table's ids (its LIKE scan for texts under three letters),
// their count, the first page's rows and variants.
void BM_Keystroke_Bare(benchmark::State& state, const std::string& text) {
    std::size_t total = 0;
    for (auto _ : state) {
        std::vector<std::int64_t> ids;
        if (text.size() >= 3) {
            const std::string phrase = "\"" + text + "\"";
            sqlite3_stmt* match =
                prepare("SELECT rowid FROM bare.product_fts WHERE product_fts MATCH ?1 ORDER BY rowid");
            sqlite3_bind_text(match, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_TRANSIENT);
            ids = stepAll(match);
        } else {
            const std::string pattern = "%" + text + "%";
            sqlite3_stmt* like = prepare(
                "SELECT rowid FROM bare.product_fts WHERE sku LIKE ?1 OR barcode LIKE ?1 OR names LIKE ?1 OR "
                "codes LIKE ?1 ORDER BY rowid");
            sqlite3_bind_text(like, 1, pattern.data(), static_cast<int>(pattern.size()), SQLITE_TRANSIENT);
            ids = stepAll(like);
        }
        total = ids.size();
        ids.resize(std::min<std::size_t>(ids.size(), 12));
        bareRows(ids);
    }
    state.counters["total"] = static_cast<double>(total);
}

// ---- Fresh texts ------------------------------------------------------------------------------
// What cashiers type, drawn at random from the catalogue itself, each at most once in a run: a word
// of a random product's names (a word of its English or French name, or its number), or one of its
// codes (its sku, its barcode, a variant's barcode or sku: whole, or its first six characters or
// more). Every process draws its own (the seed is random), the same for the terminal's search and
// the bare FTS5 table within it. Cold: the database's files (and the FTS5 table's) are dropped
// from the page cache before each search.

std::uint64_t gSeed = std::random_device{}();

std::string textOf(sqlite3_stmt* s, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, column))) : std::string();
}

enum class Drawn { words, codes };

std::vector<std::string> drawTexts(Drawn kind, std::size_t count) {
    std::mt19937_64 random(gSeed + (kind == Drawn::codes ? 1 : 0));
    std::uniform_int_distribution<std::int64_t> product(1, gProducts);
    sqlite3_stmt* names = prepare("SELECT name, sku, barcode, remote_id FROM main.products WHERE id = ?1");
    sqlite3_stmt* variants = prepare("SELECT sku, barcode FROM main.product_variants WHERE product_id = ?1");
    std::vector<std::string> drawn;
    std::set<std::string> used;
    for (int tries = 0; drawn.size() < count && tries < 100'000; ++tries) {
        sqlite3_bind_int64(names, 1, product(random));
        std::vector<std::string> candidates;
        std::int64_t remote = 0;
        if (sqlite3_step(names) == SQLITE_ROW) {
            remote = sqlite3_column_int64(names, 3);
            if (kind == Drawn::words) {
                const Json name = Json::parse(textOf(names, 0), nullptr, false);
                if (name.is_object()) {
                    for (const auto& [language, text] : name.items()) {
                        if (language == "ar" || !text.is_string()) continue;
                        std::string words = text.get<std::string>();
                        for (std::size_t at = 0; at < words.size();) {
                            const std::size_t end = std::min(words.find(' ', at), words.size());
                            if (end - at >= 3) candidates.push_back(words.substr(at, end - at));
                            at = end + 1;
                        }
                    }
                }
            } else {
                candidates.push_back(textOf(names, 1));
                if (sqlite3_column_type(names, 2) == SQLITE_TEXT) candidates.push_back(textOf(names, 2));
            }
        }
        sqlite3_reset(names);
        if (kind == Drawn::codes) {
            sqlite3_bind_int64(variants, 1, remote);
            while (sqlite3_step(variants) == SQLITE_ROW) {
                candidates.push_back(textOf(variants, 0));
                if (sqlite3_column_type(variants, 1) == SQLITE_TEXT)
                    candidates.push_back(textOf(variants, 1));
            }
            sqlite3_reset(variants);
        }
        if (candidates.empty()) continue;
        std::string text =
            candidates[std::uniform_int_distribution<std::size_t>(0, candidates.size() - 1)(random)];
        if (kind == Drawn::codes && text.size() > 6 && random() % 2) {
            text.resize(std::uniform_int_distribution<std::size_t>(6, text.size() - 1)(random));
        }
        std::string folded = text;
        for (auto& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (used.insert(folded).second) drawn.push_back(text);
    }
    return drawn;
}

// Drops a file from the page cache (written pages first).
void evict(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    if (fd < 0) return;
    ::fdatasync(fd);
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    ::close(fd);
}

void evictDatabases() {
    const QString path = fixture().db->path();
    for (const QString& file : {path, path + "-wal", path + "-shm", barePath(), barePath() + "-wal"})
        evict(file);
}

// Times one search of each drawn text (the first page of 12 and the whole count), cold or warm;
// reports the median with the fastest and slowest, and the texts' median count.
template <class Search>
void timeFresh(benchmark::State& state, Drawn kind, bool cold, Search search) {
    const std::vector<std::string> texts = drawTexts(kind, static_cast<std::size_t>(state.max_iterations));
    std::vector<double> times, totals;
    std::size_t next = 0;
    for (auto _ : state) {
        if (next >= texts.size()) {
            state.SkipWithError("not enough texts to draw");
            break;
        }
        const std::string& text = texts[next++];
        if (cold) evictDatabases();
        const auto start = std::chrono::steady_clock::now();
        const std::int64_t total = search(text);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        times.push_back(ms);
        totals.push_back(static_cast<double>(total));
    }
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    std::sort(totals.begin(), totals.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["min_ms"] = times.front();
    state.counters["max_ms"] = times.back();
    state.counters["median_total"] = totals[totals.size() / 2];
}

std::int64_t terminalSearch(const std::string& text) {
    kv::ProductQuery q;
    q.searchText = QString::fromStdString(text);
    q.limit = 12;
    const kv::ProductPage page = fixture().queries->readProducts(q);
    return page.total;
}

std::int64_t bareSearch(const std::string& text) {
    std::string phrase = "\"";
    for (const char c : text) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
    phrase += "\"";
    sqlite3_stmt* match =
        prepare("SELECT rowid FROM bare.product_fts WHERE product_fts MATCH ?1 ORDER BY rowid");
    sqlite3_bind_text(match, 1, phrase.data(), static_cast<int>(phrase.size()), SQLITE_TRANSIENT);
    std::vector<std::int64_t> ids = stepAll(match);
    const auto total = static_cast<std::int64_t>(ids.size());
    ids.resize(std::min<std::size_t>(ids.size(), 12));
    bareRows(ids);
    return total;
}

void BM_FreshSearch(benchmark::State& state, Drawn kind, bool cold) {
    timeFresh(state, kind, cold, terminalSearch);
}

void BM_FreshSearch_Bare(benchmark::State& state, Drawn kind, bool cold) {
    timeFresh(state, kind, cold, bareSearch);
}

// The search's memory per product, then after 100,000 stock edits and 10,000 renames (each written
// and followed by the search, a search every thousand), and the process's resident memory.
void BM_IndexMemory(benchmark::State& state) {
    auto& db = *fixture().db;
    auto perProduct = [&] {
        const auto texts = db.productSearch().searchable();
        return static_cast<double>(texts->memoryBytes()) / static_cast<double>(texts->productCount());
    };
    for (auto _ : state) {
        state.counters["bytes_per_product"] = perProduct();
        state.counters["rss_MiB"] = rssMiB();
        // A hundred edits a transaction (as many sales' stock lines), the search following each
        // transaction's rows.
        for (int i = 0; i < 100'000; i += 100) {
            db.transaction([&] {
                for (int k = i; k < i + 100; ++k) {
                    kv::db::ProductVariantsCompanion change;
                    change.stockQuantity = static_cast<double>(k % 50);
                    db.productVariants().update(
                        change, kv::db::Query::filter("\"remote_id\" = ?", 1 + k % (2 * gProducts)));
                }
            });
            db.productSearch().searchable();
        }
        state.counters["bytes_per_product_after_stock_edits"] = perProduct();
        for (int i = 0; i < 10'000; i += 100) {
            db.transaction([&] {
                for (int k = i; k < i + 100; ++k) {
                    kv::db::ProductsCompanion change;
                    change.name = Json{{"en", "Renamed " + std::to_string(k)}};
                    db.products().update(
                        change, kv::db::Query::filter("\"remote_id\" = ?", 1 + (k * 37) % gProducts));
                }
            });
            db.productSearch().searchable();
        }
        state.counters["bytes_per_product_after_renames"] = perProduct();
        state.counters["rss_MiB_after"] = rssMiB();
    }
}

// A delta pull's reply of `changed` products (ids 1 to changed, their names changed each time).
std::string deltaReply(int changed, int round) {
    std::string reply =
        kv::bench::catalogueReply({.products = changed, .categories = changed ? 200 : 0, .customers = 0});
    const std::string word = "Fine ";
    const std::string with = "Pull" + std::to_string(round % 10) + " ";
    for (auto at = reply.find(word); at != std::string::npos; at = reply.find(word, at + with.size())) {
        reply.replace(at, word.size(), with);
    }
    reply.reserve(reply.size() + 64);
    return reply;
}

// A delta pull from its reply to the search following it: read and written on a worker connection,
// the products it wrote read again there, handed to the search on this thread.
void BM_DeltaPull(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    const std::size_t buildsBefore = kv::db::ProductTexts::buildsEverywhere();
    double phases[3] = {};
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string reply = deltaReply(changed, ++round);
        auto worker = fixture().db->openWorkerConnection();
        state.ResumeTiming();
        kv::db::ProductTextsUpdate update;
        kv::db::TableSet tables;
        auto at = std::chrono::steady_clock::now();
        {
            kv::db::ProductChangeLog written(*worker);
            tables = kv::CatalogPullReader::import(std::string_view(reply), *worker,
                                                   kv::db::CatalogWriter::Mode::Merge)
                         .tables;
            phases[0] += msSince(at);
            at = std::chrono::steady_clock::now();
            update = kv::db::ProductTextsUpdate::after(*worker, &written);
            phases[1] += msSince(at);
        }
        at = std::chrono::steady_clock::now();
        auto replaced = fixture().db->productSearch().adopt(std::move(update), tables);
        phases[2] += msSince(at);
        benchmark::DoNotOptimize(replaced);
    }
    state.counters["builds"] = static_cast<double>(kv::db::ProductTexts::buildsEverywhere() - buildsBefore);
    // Where the time goes, per pull: the reply written (with the change log's triggers), the
    // changed products read again, the search following them on the window thread.
    const char* names[] = {"write_ms", "read_texts_ms", "apply_ms"};
    for (int i = 0; i < 3; ++i) {
        state.counters[names[i]] = phases[i] / static_cast<double>(state.iterations());
    }
}

// The same by hand: the reply written by the same import, the FTS5 rows of the products it wrote
// replaced with prepared statements.
void BM_DeltaPull_Bare(benchmark::State& state) {
    const int changed = static_cast<int>(state.range(0));
    int round = 0;
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= changed; ++i) ids.push_back(i);
    const std::string list = Json(ids).dump();
    for (auto _ : state) {
        state.PauseTiming();
        const std::string reply = deltaReply(changed, ++round);
        auto worker = fixture().db->openWorkerConnection();
        state.ResumeTiming();
        sqlite3_stmt* old = prepare(
            "DELETE FROM bare.product_fts WHERE rowid IN (SELECT id FROM main.products WHERE remote_id IN "
            "(SELECT value FROM json_each(?1)))");
        sqlite3_bind_text(old, 1, list.data(), static_cast<int>(list.size()), SQLITE_STATIC);
        stepAll(old);
        kv::CatalogPullReader::import(std::string_view(reply), *worker, kv::db::CatalogWriter::Mode::Merge);
        sqlite3_stmt* fresh = prepare(
            "INSERT INTO bare.product_fts (rowid, sku, barcode, names, codes) SELECT p.id, p.sku, p.barcode, "
            "(SELECT group_concat(value, ' ') FROM json_each(p.name)), (SELECT group_concat(v.sku || ' ' || "
            "ifnull(v.barcode, ''), ' ') FROM main.product_variants v WHERE v.product_id = p.remote_id) FROM "
            "main.products p WHERE p.remote_id IN (SELECT value FROM json_each(?1))");
        sqlite3_bind_text(fresh, 1, list.data(), static_cast<int>(list.size()), SQLITE_STATIC);
        stepAll(fresh);
    }
}

void registerAll() {
    std::vector<benchmark::internal::Benchmark*> all = {
        benchmark::RegisterBenchmark("BM_WordSearch", BM_WordSearch),
        benchmark::RegisterBenchmark("BM_WordSearch_BareFts5", BM_WordSearch_BareFts5),
        benchmark::RegisterBenchmark("BM_WordSearchAfterEdit", BM_WordSearchAfterEdit),
        benchmark::RegisterBenchmark("BM_ScanVariantBarcode", BM_ScanVariantBarcode),
        benchmark::RegisterBenchmark("BM_ScanVariantBarcode_Bare", BM_ScanVariantBarcode_Bare),
        benchmark::RegisterBenchmark("BM_ScanScaleLabel", BM_ScanScaleLabel),
        benchmark::RegisterBenchmark("BM_Page12", BM_Page12),
        benchmark::RegisterBenchmark("BM_Page12_Bare", BM_Page12_Bare),
        benchmark::RegisterBenchmark("BM_WeighedProducts", BM_WeighedProducts),
        benchmark::RegisterBenchmark("BM_WeighedProducts_Bare", BM_WeighedProducts_Bare),
        benchmark::RegisterBenchmark("BM_ProductEditWithLiveGrid", BM_ProductEditWithLiveGrid)};
    for (const auto& text : kKeystrokes) {
        all.push_back(
            benchmark::RegisterBenchmark(("BM_Keystroke_Bare/" + text).c_str(), BM_Keystroke_Bare, text));
    }
    std::vector<benchmark::internal::Benchmark*> manual;
    for (const auto& text : kKeystrokes) {
        manual.push_back(benchmark::RegisterBenchmark(("BM_Keystroke/" + text).c_str(), BM_Keystroke, text));
    }
    for (auto* b : all) {
        b->Unit(benchmark::kMicrosecond)->UseRealTime();
        if (gCold) {
            b->Iterations(1)->Repetitions(1);
        } else {
            b->Repetitions(5)->ReportAggregatesOnly(true);
        }
    }
    for (auto* b : manual) {
        b->Unit(benchmark::kMicrosecond)->UseManualTime();
        if (gCold) {
            b->Iterations(1)->Repetitions(1);
        } else {
            // A few keystrokes each: every one waits for its whole count, which at a million
            // products reads most of the catalogue for a letter or a common word.
            b->Iterations(3)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    }
    for (auto* b : {benchmark::RegisterBenchmark("BM_DeltaPull", BM_DeltaPull),
                    benchmark::RegisterBenchmark("BM_DeltaPull_Bare", BM_DeltaPull_Bare)}) {
        b->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(gCold ? 1 : 5);
        b->Repetitions(gCold ? 1 : 3)->ReportAggregatesOnly(!gCold);
    }
    for (const bool cold : {true, false}) {
        for (const Drawn kind : {Drawn::words, Drawn::codes}) {
            const std::string name =
                std::string(kind == Drawn::words ? "words" : "codes") + (cold ? "/cold" : "/warm");
            for (auto* b : {benchmark::RegisterBenchmark(("BM_FreshSearch/" + name).c_str(), BM_FreshSearch,
                                                         kind, cold),
                            benchmark::RegisterBenchmark(("BM_FreshSearch_Bare/" + name).c_str(),
                                                         BM_FreshSearch_Bare, kind, cold)}) {
                b->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(gFreshTexts)->Repetitions(1);
            }
        }
    }
    // Last: it edits the catalogue.
    benchmark::RegisterBenchmark("BM_IndexMemory", BM_IndexMemory)->Iterations(1)->Unit(benchmark::kSecond);
}

}  // namespace

int main(int argc, char** argv) {
    QLoggingCategory::setFilterRules("kv.database.debug=false\nkortiva.*.debug=false");
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) {
            gProducts = std::atoi(argv[i] + 11);
        } else if (std::strncmp(argv[i], "--dir=", 6) == 0) {
            gDir = argv[i] + 6;
        } else if (std::strcmp(argv[i], "--cold") == 0) {
            gCold = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    QCoreApplication app(argc, argv);  // the events a live search's page comes by
    fixture();                         // the catalogue made once, outside every timing
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
