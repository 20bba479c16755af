// The catalogue import of a full pull: the reply's bytes read in one pass and written over the old
// catalogue in one transaction (CatalogPullReader with the catalogue writer, as the pull runs it on
// its worker), against a bare loop doing the same work the way a careful engineer would by hand: the
// same parser (simdjson On-Demand) over the same reply, one pass, each value bound straight into
// prepared sqlite3 statements, the same wipe, one transaction, the same journal settings. Also the
// reply's parse alone with simdjson and with the JSON library's SAX and document parsers, the
// choice that was measured.
//
//   catalog_import_bench [--products=N] [--cold] [benchmark flags]
//
// --cold runs each benchmark once (run one benchmark per fresh process for a cold figure: see
// scripts/bench). Without it each runs 5 times and the median is reported.

#include <QDir>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "catalog_reply.h"
#include "features/database/pos_database.h"
#include "features/sync/data/catalog_pull_reader.h"

namespace {

namespace od = simdjson::ondemand;
using kv::Json;

// Read when reply() is first called, so a value set after that call changes nothing in the text,
// only in the figure main prints.
int gProducts = 100'000;
bool gCold = false;

// Builds the text on the first call and hands out the same string afterwards, so the benchmarks
// all parse identical bytes and none pays for making them.
const std::string& reply() {
    static const std::string r = [] {
        std::string text = kv::bench::catalogueReply({.products = gProducts});
        // simdjson reads a little past the end of its input and wants SIMDJSON_PADDING allocated
        // bytes there. The extra room is capacity, not length: size() stays the true length of the
        // reply, and capacity() is what the parse calls pass on. The buffer keeps this room
        // because the string is moved or built in place, not copied.
        text.reserve(text.size() + simdjson::SIMDJSON_PADDING);
        return text;
    }();
    return r;
}

// Members are destroyed last to first: the worker connection goes before the database that opened
// it, and both before the folder, which is deleted with its contents.
struct Files {
    QTemporaryDir dir;
    std::unique_ptr<kv::PosDatabase> db;  // prepares the schema and the journal settings
    std::unique_ptr<kv::db::SqliteConnection> worker;
    sqlite3* bare = nullptr;
};

// One database file shared by both import benchmarks, each through a connection of its own.
// Whatever one leaves in the tables is what the next one has to wipe.
Files& files() {
    static Files f = [] {
        Files out;
        const QString path = QDir(out.dir.path()).filePath("import_bench.sqlite");
        out.db = std::make_unique<kv::PosDatabase>(path);
        out.worker = out.db->openWorkerConnection();
        // Without the create flag SQLite opens a file only if it exists, so this has to follow the
        // lines that prepare the database.
        sqlite3_open_v2(path.toUtf8().constData(), &out.bare, SQLITE_OPEN_READWRITE, nullptr);
        // The synchronous setting belongs to a connection and is not stored in the file, so this
        // connection has to set its own.
        sqlite3_exec(out.bare, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        // A lock held by another connection is waited for up to five seconds, instead of failing
        // at once with SQLITE_BUSY.
        sqlite3_busy_timeout(out.bare, 5000);
        return out;
    }();
    return f;
}

// Times the import in Replace mode on the worker connection. The first run in a process meets a
// catalogue nothing was imported into; the repetitions after it also pay for replacing the rows of
// the run before.
void BM_Import(benchmark::State& state) {
    const std::string& text = reply();
    std::int64_t products = 0;
    for (auto _ : state) {
        const auto result = kv::CatalogPullReader::import(std::string_view(text), *files().worker,
                                                          kv::db::CatalogWriter::Mode::Replace);
        products = result.counts.products;
    }
    state.counters["products"] = static_cast<double>(products);
    // Megabytes of a million bytes: a reply of 52,000,000 bytes shows as 52.
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}

// --- The bare loop -------------------------------------------------------------------------------

struct Bare {
    // Borrowed: the destructor finalizes the statements but leaves the connection open, since the
    // next bareImport uses it again.
    sqlite3* db;
    sqlite3_stmt* settings = nullptr;
    sqlite3_stmt* customers = nullptr;
    sqlite3_stmt* categories = nullptr;
    sqlite3_stmt* products = nullptr;
    sqlite3_stmt* variants = nullptr;

    // The parameter numbers in these statements are the ones bareImport's key lookups yield. A
    // column added or moved here needs the same change there, or values land in the wrong column.
    explicit Bare(sqlite3* handle) : db(handle) {
        // A key met again overwrites the stored value. Numbered parameters let ?1 and ?2 serve
        // both the insert and the update while being bound once.
        settings = prepare(
            R"(INSERT INTO "settings" ("key", "value") VALUES (?1, ?2) ON CONFLICT("key") DO UPDATE SET "key" = ?1, "value" = ?2)");
        // bareImport's wipe spares customers with a negative id, so this table may hold rows
        // already; one with the same id as an incoming row is replaced.
        customers = prepare(
            R"(INSERT OR REPLACE INTO "customers" ("id", "name", "phone", "email", "address", "city", "balance") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7))");
        categories = prepare(
            R"(INSERT OR REPLACE INTO "categories" ("remote_id", "parent_id", "name", "image") VALUES (?1, ?2, ?3, ?4))");
        products = prepare(
            R"(INSERT OR REPLACE INTO "products" ("remote_id", "name", "sku", "barcode", "description", "category_id", "image", "price", "min_price", "wholesale_price", "tax_rate", "is_weighed") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12))");
        // ?2, the product's id, is not taken from the variant's own fields: bareImport binds it
        // from the enclosing product.
        variants = prepare(
            R"(INSERT OR REPLACE INTO "product_variants" ("remote_id", "product_id", "sku", "barcode", "price", "min_price", "wholesale_price", "stock_quantity", "attributes") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9))");
    }
    ~Bare() {
        for (auto* s : {settings, customers, categories, products, variants}) sqlite3_finalize(s);
    }
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        // The persistent flag tells SQLite that the statement will be kept and run many times.
        // Length -1 means the SQL is read up to its terminating zero.
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db));
        }
        return s;
    }
    // SQLITE_STATIC makes SQLite keep the pointer instead of copying, so the bytes must stay put
    // until run() has stepped the row and cleared its bindings. Views into the reply or into the
    // parser's string buffer last that long.
    static void text(sqlite3_stmt* s, int i, std::string_view v) {
        sqlite3_bind_text64(s, i, v.data(), v.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    // Binds a value as its type asks: text, number, null; objects as their JSON text.
    static void value(sqlite3_stmt* s, int i, od::value v) {
        // type() only looks at the value; the getter in the chosen case then consumes it, which
        // may happen once. value() throws if the JSON is not what was expected.
        switch (v.type().value()) {
            case od::json_type::string:
                text(s, i, v.get_string().value());
                break;
            case od::json_type::number:
                // 12 is bound as an integer and 12.5 as a double. An integer too large for a
                // signed 64-bit number makes value() throw.
                if (v.get_number_type().value() == od::number_type::floating_point_number) {
                    sqlite3_bind_double(s, i, v.get_double().value());
                } else {
                    sqlite3_bind_int64(s, i, v.get_int64().value());
                }
                break;
            case od::json_type::boolean:
                // SQLite has no boolean type, so true is stored as 1 and false as 0.
                sqlite3_bind_int(s, i, v.get_bool().value() ? 1 : 0);
                break;
            case od::json_type::object:
                // raw_json() gives the object's own text as it stands in the reply, so
                // {"en":"Tea"} is stored byte for byte without being rebuilt.
                text(s, i, v.get_object().value().raw_json().value());
                break;
            default:
                // A JSON null ends here, and so does an array: both are stored as NULL.
                sqlite3_bind_null(s, i);
        }
    }
    // The order matters: a stepped statement must be reset before it takes new values, and a reset
    // keeps the old ones. Without the clearing, a product with no barcode would be stored with the
    // barcode of the product before it.
    static void run(sqlite3_stmt* s) {
        sqlite3_step(s);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
};

// Wipe, rows and indexes form one transaction, filled in a single forward pass over the reply. The
// six indexes dropped at the start are the six created at the end. One missing from the second
// list would make its DROP fail in the next run, and sqlite3_exec stops at the first statement
// that fails. The body must have spare capacity for simdjson, as reply() provides.
void bareImport(const std::string& body) {
    // The statements are compiled before the indexes are dropped. That is allowed: sqlite3_step
    // compiles a statement made with prepare_v3 again by itself when the schema has changed.
    Bare bare(files().bare);
    // The same wipe, and the same lookup indexes, dropped while the emptied tables fill and made again
    // from the sorted rows before the commit.
    sqlite3_exec(
        bare.db,
        "BEGIN; DELETE FROM products; DELETE FROM categories; DELETE FROM product_variants; "
        "DELETE FROM settings; DELETE FROM customers WHERE id >= 0; "
        "DROP INDEX idx_products_barcode; DROP INDEX idx_products_sku; DROP INDEX idx_products_category; "
        "DROP INDEX idx_product_variants_product; DROP INDEX idx_product_variants_barcode; "
        "DROP INDEX idx_product_variants_sku;",
        nullptr, nullptr, nullptr);
    // Owns the buffers behind the document and behind each unescaped string, so it has to outlive
    // both the document and the bindings that point into it.
    od::parser parser;
    od::document doc = parser.iterate(body.data(), body.size(), body.capacity());
    od::object data = doc["data"].get_object();
    // Sections are handled in the order the reply gives them; one with an unknown name matches no
    // branch and is skipped.
    for (auto field : data) {
        // A key can be unescaped once only, so the view is kept for all the comparisons below.
        const std::string_view key = field.unescaped_key().value();
        if (key == "categories") {
            for (auto c : field.value().get_array()) {
                for (auto f : c.get_object()) {
                    const std::string_view k = f.unescaped_key().value();
                    // SQLite numbers parameters from 1, which leaves 0 free to mean a key with no
                    // column; its value is passed over unread.
                    const int i = k == "id"          ? 1
                                  : k == "parent_id" ? 2
                                  : k == "name"      ? 3
                                  : k == "image"     ? 4
                                                     : 0;
                    if (i) Bare::value(bare.categories, i, f.value());
                }
                // Written after the whole object is read, so the order of a category's fields does
                // not matter. A field that was absent is stored as NULL.
                Bare::run(bare.categories);
            }
        } else if (key == "products") {
            for (auto p : field.value().get_array()) {
                // Carried from the product's id field to its variants, so the id has to come first
                // in the object.
                std::int64_t productId = 0;
                for (auto f : p.get_object()) {
                    const std::string_view k = f.unescaped_key().value();
                    // This key is what triggers the write of the product's row, so each product
                    // needs it, even with an empty array, and after all its other fields. A field
                    // that came later would be bound into the next product's row.
                    if (k == "variants") {
                        // The product's row first (its id came before its variants).
                        Bare::run(bare.products);
                        for (auto v : f.value().get_array()) {
                            for (auto vf : v.get_object()) {
                                const std::string_view vk = vf.unescaped_key().value();
                                const int i = vk == "id"                ? 1
                                              : vk == "sku"             ? 3
                                              : vk == "barcode"         ? 4
                                              : vk == "price"           ? 5
                                              : vk == "min_price"       ? 6
                                              : vk == "wholesale_price" ? 7
                                              : vk == "stock_quantity"  ? 8
                                              : vk == "attributes"      ? 9
                                                                        : 0;
                                if (i) Bare::value(bare.variants, i, vf.value());
                            }
                            // Bound again for each variant, because run() clears the bindings
                            // after every row.
                            sqlite3_bind_int64(bare.variants, 2, productId);
                            Bare::run(bare.variants);
                        }
                        continue;
                    }
                    const int i = k == "id"                ? 1
                                  : k == "name"            ? 2
                                  : k == "sku"             ? 3
                                  : k == "barcode"         ? 4
                                  : k == "description"     ? 5
                                  : k == "category_id"     ? 6
                                  : k == "image"           ? 7
                                  : k == "price"           ? 8
                                  : k == "min_price"       ? 9
                                  : k == "wholesale_price" ? 10
                                  : k == "tax_rate"        ? 11
                                  : k == "is_weighed"      ? 12
                                                           : 0;
                    // The id is needed twice, for the product's row and for its variants, but can
                    // be read from the reply once, so it goes through productId instead of
                    // Bare::value.
                    if (i == 1) {
                        productId = f.value().get_int64().value();
                        sqlite3_bind_int64(bare.products, 1, productId);
                    } else if (i) {
                        Bare::value(bare.products, i, f.value());
                    }
                }
            }
        } else if (key == "customers") {
            for (auto c : field.value().get_array()) {
                for (auto f : c.get_object()) {
                    const std::string_view k = f.unescaped_key().value();
                    const int i = k == "id"        ? 1
                                  : k == "name"    ? 2
                                  : k == "phone"   ? 3
                                  : k == "email"   ? 4
                                  : k == "address" ? 5
                                  : k == "city"    ? 6
                                  : k == "balance" ? 7
                                                   : 0;
                    if (i) Bare::value(bare.customers, i, f.value());
                }
                Bare::run(bare.customers);
            }
        } else if (key == "settings") {
            // Settings come as one object, not as an array of records: each key and value pair
            // makes a row.
            for (auto f : field.value().get_object()) {
                const std::string k(f.unescaped_key().value());
                od::value value = f.value();
                // The value's JSON text is wrapped in an object: 20 becomes {"v":20}, and a string
                // keeps its quotes, as in {"v":"abc"}. Both k and v live until the run below,
                // which the uncopied binding requires.
                const std::string v = std::string(R"({"v":)") + std::string(value.raw_json_token()) + "}";
                Bare::text(bare.settings, 1, k);
                Bare::text(bare.settings, 2, v);
                Bare::run(bare.settings);
            }
        }
    }
    // The indexes are made before the COMMIT, so other connections go from the old catalogue to
    // the complete, indexed new one in one step.
    sqlite3_exec(bare.db,
                 R"(CREATE INDEX "idx_products_barcode" ON "products" ("barcode");
                    CREATE INDEX "idx_products_sku" ON "products" ("sku");
                    CREATE INDEX "idx_products_category" ON "products" ("category_id");
                    CREATE INDEX "idx_product_variants_product" ON "product_variants" ("product_id");
                    CREATE INDEX "idx_product_variants_barcode" ON "product_variants" ("barcode");
                    CREATE INDEX "idx_product_variants_sku" ON "product_variants" ("sku");
                    COMMIT;)",
                 nullptr, nullptr, nullptr);
}

// bareImport returns no count, so the rows are counted in the table after the timed loop. The
// figure should equal BM_Import's products counter for the same reply, which shows that both did
// the same work.
void BM_Import_Bare(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) bareImport(text);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(files().bare, "SELECT COUNT(*) FROM products", -1, &count, nullptr);
    sqlite3_step(count);
    state.counters["products"] = static_cast<double>(sqlite3_column_int64(count, 0));
    sqlite3_finalize(count);
}

// --- The parse alone: the choice between simdjson and the JSON library ---------------------------

// Every value of every record read, nothing stored.
void BM_Parse_SimdjsonOnDemand(benchmark::State& state) {
    const std::string& text = reply();
    // Each iterate() call reuses the parser's buffers and ends the validity of the document before
    // it, so one document at a time can be read from it.
    od::parser parser;
    for (auto _ : state) {
        // A sum with no meaning of its own: it gives every read a result, which DoNotOptimize
        // below then forces the compiler to produce.
        std::size_t bytes = 0;
        od::document doc = parser.iterate(text.data(), text.size(), text.capacity());
        // On-Demand works forward: the two lookups skip whatever stands before products without
        // converting its values.
        for (auto p : doc["data"]["products"].get_array()) {
            for (auto f : p.get_object()) {
                od::value v = f.value();
                switch (v.type().value()) {
                    case od::json_type::string:
                        bytes += v.get_string().value().size();
                        break;
                    case od::json_type::number:
                        // The comparison needs the number's value, so the digits are really
                        // converted. A price of 12 adds 1, a price of 0 adds nothing.
                        bytes += static_cast<std::size_t>(v.get_double().value() > 0);
                        break;
                    case od::json_type::object:
                    case od::json_type::array:
                        bytes += v.raw_json_token().size();
                        break;
                    default:
                        break;
                }
            }
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// Counts scalar values and stores nothing; keys and brackets pass uncounted. Each callback's
// result tells the parser whether to go on, and ++values is non-zero from the first value, hence
// true.
struct CountingSax : nlohmann::json_sax<Json> {
    std::size_t values = 0;
    bool null() override { return ++values; }
    bool boolean(bool) override { return ++values; }
    bool number_integer(number_integer_t) override { return ++values; }
    bool number_unsigned(number_unsigned_t) override { return ++values; }
    bool number_float(number_float_t, const string_t&) override { return ++values; }
    // || binds tighter than +=, so the right side is true whatever the length, and an empty string
    // counts as 1 like any other: 4 values become 5.
    bool string(string_t& s) override { return values += s.size() > 0 || true; }
    // JSON text has no binary values; the interface requires the method for the library's binary
    // formats.
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the parse at a syntax error without an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }
};

void BM_Parse_NlohmannSax(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        // Made anew in each round, so the count starts from 0.
        CountingSax sax;
        Json::sax_parse(text, &sax);
        benchmark::DoNotOptimize(sax.values);
    }
}

// The whole reply as one ordered document: how the pull read it before.
void BM_Parse_NlohmannDocument(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        // The tree is destroyed at the end of each round, so the time covers freeing it as well as
        // building it.
        Json doc = Json::parse(text);
        benchmark::DoNotOptimize(doc.size());
    }
}

// Reads gCold while registering, so the command line has to be parsed before this is called.
void registerAll() {
    auto setUp = [](benchmark::internal::Benchmark* b) {
        // Wall-clock time is reported because waiting for the disk, a real part of an import, does
        // not show in CPU time.
        b->Unit(benchmark::kMillisecond)->UseRealTime();
        if (gCold) {
            b->Iterations(1);
        } else {
            // One iteration per repetition keeps the library from choosing a count of its own:
            // five imports give five samples, and only their aggregates, the median among them,
            // are printed.
            b->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    };
    setUp(benchmark::RegisterBenchmark("BM_Import", BM_Import));
    setUp(benchmark::RegisterBenchmark("BM_Import_Bare", BM_Import_Bare));
    setUp(benchmark::RegisterBenchmark("BM_Parse_SimdjsonOnDemand", BM_Parse_SimdjsonOnDemand));
    setUp(benchmark::RegisterBenchmark("BM_Parse_NlohmannSax", BM_Parse_NlohmannSax));
    setUp(benchmark::RegisterBenchmark("BM_Parse_NlohmannDocument", BM_Parse_NlohmannDocument));
}

}  // namespace

int main(int argc, char** argv) {
    // Set before files() opens the database, so that its debug messages neither add to the timings
    // nor mix with the results.
    QLoggingCategory::setFilterRules("kv.database.debug=false");
    // Takes out this program's own flags by moving the others forward in argv; slot 0 stays the
    // program's name. With --products=500 --benchmark_filter=Bare, the first sets gProducts, the
    // second moves to argv[1], and argc becomes 2.
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) {
            // 11 is the length of "--products="; text after it that is not a number gives 0.
            gProducts = std::atoi(argv[i] + 11);
        } else if (std::strcmp(argv[i], "--cold") == 0) {
            gCold = true;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    reply();  // made once, outside every timing
    // Creating the database and opening its connections happens here, so the first import
    // benchmark is not charged for it.
    files();
    registerAll();
    // Gets the shortened argv, which holds just the arguments the loop above did not take.
    benchmark::Initialize(&argc, argv);
    std::printf("reply: %d products, %.1f MB\n", gProducts, static_cast<double>(reply().size()) / 1e6);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
