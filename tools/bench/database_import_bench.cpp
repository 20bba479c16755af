// Catalogue import speed: PosDatabase::insertCatalog against a bare prepared-statement loop that
// writes the same rows with the same statements in one transaction. Prints both times and their ratio.
//
//   build/bin/database_import_bench            (build in Release or RelWithDebInfo)

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sqlite3.h>
#include "ratio_reporter.h"

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "features/pos/data/local/database/pos_database.h"

namespace {

using kv::Json;
using kv::db::CatalogCategory;
using kv::db::CatalogProduct;
using kv::db::CatalogVariant;

// One set of rows shared by both benchmarks, so that their times differ by how the rows are
// written and not by what is written. It is filled once and then only read.
struct Catalogue {
    std::vector<CatalogCategory> categories;
    std::vector<Json> customers;
    std::vector<CatalogProduct> products;
    Json settings = Json::object();
};

// Builds the data on the first call and hands the same object to later callers. Every value is
// computed from the loop index, with no randomness, so each run of the program imports identical
// rows.
const Catalogue& catalogue() {
    static const Catalogue c = [] {
        Catalogue out;
        for (int i = 1; i <= 500; ++i) {
            // The first 20 categories are roots. Later ones take a parent from 1 to 20: category
            // 21 gets 21 % 20 + 1 = 2 and category 40 gets 1. Parents therefore always come before
            // their children in the list.
            out.categories.push_back({i, i > 20 ? std::optional<std::int64_t>(i % 20 + 1) : std::nullopt,
                                      Json{{"en", "Category " + std::to_string(i)},
                                           {"fr", "Catégorie " + std::to_string(i)},
                                           {"ar", "فئة " + std::to_string(i)}},
                                      "categories/" + std::to_string(i) + ".png"});
        }
        for (int i = 1; i <= 5000; ++i) {
            // Every third customer has a null email, and every seventh has an integer 0 as balance
            // instead of a fraction, so the import meets nulls and mixed number types.
            Json customer{{"id", i},
                          {"name", "Customer " + std::to_string(i)},
                          {"phone", "06" + std::to_string(10000000 + i)},
                          {"email", i % 3 ? Json("c" + std::to_string(i) + "@example.test") : Json(nullptr)},
                          {"address", std::to_string(i) + " Main Street"},
                          {"city", "Rabat"},
                          {"balance", i % 7 ? Json(i * 1.25) : Json(0)}};
            out.customers.push_back(std::move(customer));
        }
        for (int i = 1; i <= 50000; ++i) {
            CatalogProduct p;
            p.id = i;
            p.name = Json{{"en", "Product " + std::to_string(i)},
                          {"fr", "Produit " + std::to_string(i)},
                          {"ar", "منتج " + std::to_string(i)}};
            p.sku = "SKU-" + std::to_string(i);
            // Only odd products get a barcode, and only every fifth a description, so the optional
            // columns hold both values and NULLs.
            if (i % 2) p.barcode = std::to_string(6110000000000LL + i);
            if (i % 5 == 0) p.description = Json{{"en", "A fine product number " + std::to_string(i)}};
            // Stays within the 500 categories built above: product 499 maps to category 500, and
            // product 500 wraps to category 1.
            p.categoryId = i % 500 + 1;
            p.image = "products/" + std::to_string(i) + ".jpg";
            p.price = 10 + i % 100 * 0.5;
            p.minPrice = 8;
            if (i % 4 == 0) p.wholesalePrice = 7.25;
            p.taxRate = 20;
            p.isWeighed = i % 10 == 0;
            for (int v = 0; v < 2; ++v) {
                CatalogVariant variant;
                // Two consecutive ids per product with no overlap: product 1 owns 1 and 2, product
                // 2 owns 3 and 4, up to 100000. The ids must stay unique, because an INSERT OR
                // REPLACE on a repeated key would overwrite a row instead of adding one.
                variant.id = 2 * i - 1 + v;
                variant.productId = i;
                variant.sku = p.sku + (v ? "-L" : "-S");
                variant.barcode = std::to_string(6120000000000LL + 2 * i + v);
                variant.price = p.price + v;
                variant.minPrice = 8;
                variant.stockQuantity = 12.5 + v;
                variant.attributes = Json{{"size", v ? "L" : "S"}};
                p.variants.push_back(std::move(variant));
            }
            out.products.push_back(std::move(p));
        }
        for (int i = 0; i < 20; ++i) {
            out.settings["setting_" + std::to_string(i)] =
                i % 2 ? Json(i) : Json("value " + std::to_string(i));
        }
        return out;
    }();
    return c;
}

// A new, empty database file with the current schema.
QString freshFile(const QTemporaryDir& dir, int n) {
    const QString path = QDir(dir.path()).filePath(QString("bench_%1.sqlite").arg(n));
    QFile::remove(path);
    // This connection is a local object that is gone before the caller gets the path, so each
    // benchmark opens the prepared file through a connection of its own.
    kv::PosDatabase db(path);
    db.settings().select();  // opens the file and creates the tables
    return path;
}

// Each iteration imports into its own new file, so no run replaces rows left by an earlier one.
// Creating the file and destroying the database object happen while the timer is paused.
void BM_InsertCatalog(benchmark::State& state) {
    const auto& c = catalogue();
    QTemporaryDir dir;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<kv::PosDatabase>(freshFile(dir, n++));
        // Touches the database before the timer resumes, so that opening the file is not counted
        // as import time.
        db->settings().select();
        state.ResumeTiming();
        db->insertCatalog(c.categories, c.customers, c.products, c.settings);
        state.PauseTiming();
        db.reset();
        // The timer has to be running again when the iteration ends, because the next PauseTiming,
        // or the end of the loop, stops it.
        state.ResumeTiming();
    }
}

// ---------------------------------------------------------------------------------------------------
// The bare loop: prepared statements, bound values, one transaction.

struct Statement {
    // Compiles the SQL once, so that the row loops only bind and step. If preparing fails, SQLite
    // leaves the handle null, so the throw leaks nothing. The connection is borrowed and must
    // outlive this object.
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(stmt); }
    void text(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once. That is required because callers
        // pass temporaries, such as the result of dump(), which are gone before run() steps the
        // statement.
        sqlite3_bind_text(stmt, i, v.data(), (int)v.size(), SQLITE_TRANSIENT);
    }
    // An empty optional must be bound as NULL explicitly, since sqlite3_reset keeps old bindings.
    // If the call were skipped, product 2, which has no barcode, would be stored with
    // 6110000000001 from product 1.
    void text(int i, const std::optional<std::string>& v) { v ? text(i, *v) : null(i); }
    void integer(int i, std::int64_t v) { sqlite3_bind_int64(stmt, i, v); }
    void integer(int i, const std::optional<std::int64_t>& v) { v ? integer(i, *v) : null(i); }
    void real(int i, double v) { sqlite3_bind_double(stmt, i, v); }
    void real(int i, const std::optional<double>& v) { v ? real(i, *v) : null(i); }
    void json(int i, const Json& v) { text(i, v.dump()); }
    void json(int i, const std::optional<Json>& v) { v ? json(i, *v) : null(i); }
    void null(int i) { sqlite3_bind_null(stmt, i); }
    void run() {
        // An INSERT returns no rows, so anything but SQLITE_DONE is an error. The reset afterwards
        // readies the statement for the next row.
        if (sqlite3_step(stmt) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(stmt);
    }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Treats a missing key and a JSON null alike, so both end up as NULL in the column.
std::optional<std::string> optionalText(const Json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return std::nullopt;
    return it->get<std::string>();
}

void bareLoop(sqlite3* db, const Catalogue& c) {
    // One transaction covers all 155520 rows. Without it SQLite would commit after each INSERT,
    // and the time would mostly measure those commits.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    {
        Statement setting(
            db,
            R"(INSERT INTO "settings" ("key", "value") VALUES (?1, ?2) ON CONFLICT("key") DO UPDATE SET "key" = ?1, "value" = ?2)");
        for (const auto& [key, value] : c.settings.items()) {
            setting.text(1, key);
            // The value is wrapped in an object under "v", so setting_1 is stored as {"v":1}.
            setting.json(2, Json{{"v", value}});
            setting.run();
        }
        Statement customer(
            db,
            R"(INSERT OR REPLACE INTO "customers" ("id", "name", "phone", "email", "address", "city", "balance") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))");
        for (const auto& o : c.customers) {
            customer.integer(1, o.at("id").get<std::int64_t>());
            customer.text(2, o.at("name").get<std::string>());
            customer.text(3, optionalText(o, "phone"));
            customer.text(4, optionalText(o, "email"));
            customer.text(5, optionalText(o, "address"));
            customer.text(6, optionalText(o, "city"));
            customer.real(7, o.at("balance").get<double>());
            customer.run();
        }
        Statement category(
            db,
            R"(INSERT OR REPLACE INTO "categories" ("remote_id", "parent_id", "name", "image") VALUES (?1, ?2, ?3, ?4))");
        for (const auto& cat : c.categories) {
            category.integer(1, cat.id);
            category.integer(2, cat.parentId);
            category.json(3, cat.name);
            category.text(4, cat.image);
            category.run();
        }
        Statement product(
            db,
            R"(INSERT OR REPLACE INTO "products" ("remote_id", "name", "sku", "barcode", "description", "category_id", "image", "price", "min_price", "wholesale_price", "tax_rate", "is_weighed") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12))");
        Statement variant(
            db,
            R"(INSERT OR REPLACE INTO "product_variants" ("remote_id", "product_id", "sku", "barcode", "price", "min_price", "wholesale_price", "stock_quantity", "attributes") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))");
        for (const auto& p : c.products) {
            product.integer(1, p.id);
            product.json(2, p.name);
            product.text(3, p.sku);
            product.text(4, p.barcode);
            product.json(5, p.description);
            product.integer(6, p.categoryId);
            product.text(7, p.image);
            product.real(8, p.price);
            product.real(9, p.minPrice);
            product.real(10, p.wholesalePrice);
            product.real(11, p.taxRate);
            product.integer(12, p.isWeighed ? 1 : 0);
            product.run();
            // Variants follow their own product directly, through a second statement that stays
            // prepared across all products.
            for (const auto& v : p.variants) {
                variant.integer(1, v.id);
                variant.integer(2, p.id);
                variant.text(3, v.sku);
                variant.text(4, v.barcode);
                variant.real(5, v.price);
                variant.real(6, v.minPrice);
                variant.real(7, v.wholesalePrice);
                variant.real(8, v.stockQuantity);
                variant.json(9, v.attributes);
                variant.run();
            }
        }
    }
    // The inner scope has closed, so all five statements are already finalized. A failed commit
    // throws, so that an import that was not saved is never reported as a time.
    if (sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("commit failed");
}

void BM_BarePreparedLoop(benchmark::State& state) {
    const auto& c = catalogue();
    QTemporaryDir dir;
    int n = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshFile(dir, n++);
        sqlite3* db = nullptr;
        // Opened while the timer is paused, as in the other benchmark. sqlite3_open expects the
        // path in UTF-8.
        sqlite3_open(path.toUtf8().constData(), &db);
        state.ResumeTiming();
        bareLoop(db, c);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// Wall-clock time is used because the import also waits for the disk, which CPU time would leave
// out. Iterations repeat until about three seconds have been measured.
BENCHMARK(BM_InsertCatalog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_BarePreparedLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    // Silences the debug output of this logging category, so that printing messages does not add
    // to the measured import time.
    QLoggingCategory::setFilterRules("kv.database.debug=false");
    catalogue();  // build the input once, outside every timing
    benchmark::Initialize(&argc, argv);
    kv::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const auto import = reporter.times.find("BM_InsertCatalog");
    const auto bare = reporter.times.find("BM_BarePreparedLoop");
    // A benchmark left out by a command-line filter has no entry, and then no ratio is printed.
    // The check on the bare time also prevents a division by zero. Times of 900 ms and 600 ms
    // would print a ratio of 1.50. The target is only shown: the exit code stays 0 whatever the
    // ratio.
    if (import != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
        std::printf("insertCatalog: %.1f ms, bare prepared loop: %.1f ms, ratio %.2f (target <= 2.00)\n",
                    import->second, bare->second, import->second / bare->second);
    }
    return 0;
}
