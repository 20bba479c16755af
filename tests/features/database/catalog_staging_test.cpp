#include <QDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "core/database/schema.h"
#include "db_test_support.h"
#include "features/database/catalog_staging.h"
#include "features/database/migrations.h"

using namespace kv;
using namespace kv::db;

namespace {

// Two databases holding the same old catalogue, a customer made at the till, and sales to a pulled
// customer (two pending, one sent): one replaced by the writer in place, the other through a
// staging copy. Whatever the two ways differ in, the tables show it.
class CatalogStagingTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::unique_ptr<PosDatabase> direct = make("direct/pos.sqlite");
    std::unique_ptr<PosDatabase> staged = make("staged/pos.sqlite");

    std::unique_ptr<PosDatabase> make(const char* name) {
        auto db = std::make_unique<PosDatabase>(QDir(home.path()).filePath(name));
        db->insertCatalog(
            {CatalogCategory{1, std::nullopt, Json{{"en", "Old"}}, std::nullopt}},
            {Json{{"id", 7}, {"name", "Amal"}, {"balance", 3}}},
            {CatalogProduct{.id = 10, .sku = "OLD-10"}, CatalogProduct{.id = 11, .sku = "OLD-11"}},
            Json{{"currency", "DH"}});
        auto& c = db->connection();
        c.executeScript(R"(INSERT INTO "customers" ("id", "name", "balance") VALUES (-3, 'Walk-in', 2))");
        c.executeScript(R"(INSERT INTO "orders" ("uuid", "customer_id", "total", "tax_total", "subtotal",
                              "balance_change", "status") VALUES
                           ('a', 7, 10, 0, 10, 4.5, 0), ('b', 7, 5, 0, 5, 1, 0), ('c', 7, 99, 0, 99, 99, 1))");
        return db;
    }

    // The new catalogue, as a full pull brings it.
    static void writeNew(CatalogWriter& w) {
        w.setting("currency", R"({"v":"MAD"})");
        w.customer({.id = 7, .name = "Amal", .phone = "0600", .balance = 20});
        w.customer({.id = 9, .name = "Badr", .balance = 0});
        w.category({.id = 2, .name = R"({"en":"Fruit"})"});
        w.category({.id = 3, .parentId = 2, .name = R"({"en":"Citrus"})", .image = "c.png"});
        for (std::int64_t id = 20; id < 60; ++id) {
            const std::string sku = "NEW-" + std::to_string(id);
            w.product({.id = id,
                       .name = R"({"en":"P"})",
                       .sku = sku,
                       .barcode = sku,
                       .categoryId = 3,
                       .price = 2.5,
                       .taxRate = 20,
                       .isWeighed = id % 2 == 0});
            w.variant(id, {.id = id * 10,
                           .sku = sku + "-A",
                           .barcode = "B" + sku,
                           .price = 3,
                           .stockQuantity = 4,
                           .attributes = R"({"size":"L"})"});
        }
        w.product({.id = 20, .name = R"({"en":"Sent twice"})", .sku = "NEW-20", .price = 9, .taxRate = 0});
    }

    static Json tables(PosDatabase& db) {
        Json out = Json::object();
        for (const char* table :
             {"categories", "products", "product_variants", "settings", "customers", "sqlite_sequence"}) {
            auto& rows = out[table] = Json::array();
            db.connection().query(std::string("SELECT * FROM \"") + table + "\" ORDER BY 1", {},
                                  [&](const RowReader& r) {
                                      Json row = Json::array();
                                      for (int i = 0; i < r.columnCount(); ++i)
                                          row.push_back(sqlValueText(r, i));
                                      rows.push_back(row);
                                  });
        }
        out["indexes"] = indexNames(db.connection());
        return out;
    }

    // The new catalogue (and `more` after it) written into a staging's copy; gives what was written.
    static CatalogWriter::Counts stageNew(CatalogStaging& staging,
                                          const std::function<void(CatalogWriter&)>& more = {}) {
        CatalogWriter writer(staging.copy(), CatalogWriter::Mode::Stage, staging.known(),
                             &staging.variantsCopy());
        writeNew(writer);
        if (more) more(writer);
        writer.commit();
        return writer.counts();
    }

    static std::string sqlValueText(const RowReader& r, int i) {
        return r.isNull(i) ? "NULL" : std::string(r.text(i));
    }

    static QStringList filesBeside(PosDatabase& db) {
        return QFileInfo(db.path()).dir().entryList(QDir::Files);
    }
};

}  // namespace

TEST_F(CatalogStagingTest, TheCopyReplacesTheCatalogueAsAnImportInPlaceDoes) {
    {
        auto worker = direct->openWorkerConnection();
        CatalogWriter writer(*worker, CatalogWriter::Mode::Replace);
        writeNew(writer);
        writer.commit();
    }
    const QStringList before = filesBeside(*staged);
    const Json old = tables(*staged);
    std::vector<TableSet> announced;
    TableSet changed;
    {
        auto worker = staged->openWorkerConnection();
        auto heard = worker->tableUpdates().listen([&](const TableSet& t) { announced.push_back(t); });
        CatalogStaging staging(*worker);
        CatalogWriter::Counts counts;
        {
            CatalogWriter writer(staging.copy(), CatalogWriter::Mode::Stage, nullptr,
                                 &staging.variantsCopy());
            writeNew(writer);
            writer.commit();
            counts = writer.counts();
        }
        EXPECT_EQ(tables(*staged), old) << "nothing reaches the database before the replace";
        changed = staging.replace(counts);
        EXPECT_GE(staging.writeLockMs(), 0.0);
    }
    const Json expected = tables(*direct);
    EXPECT_EQ(tables(*staged), expected);
    // Pending sales stay owed on top of the balance sent; the customer made here stays.
    EXPECT_EQ(expected["customers"][0],
              Json::array({"-3", "Walk-in", "NULL", "NULL", "NULL", "NULL", "2.0"}));
    EXPECT_EQ(expected["customers"][1][6], "25.5");
    // Ids go on from where the old catalogue's stood.
    EXPECT_GT(std::stoll(expected["products"][0][0].get<std::string>()), 2);
    EXPECT_EQ(changed, (TableSet{"categories", "customers", "product_variants", "products", "settings"}));
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0], changed);
    EXPECT_EQ(filesBeside(*staged), before) << "the copy is removed";
}

TEST_F(CatalogStagingTest, ACopyThatNeverReplacesChangesNothingAndLeavesNoFile) {
    const Json old = tables(*staged);
    const QStringList before = filesBeside(*staged);
    {
        auto worker = staged->openWorkerConnection();
        CatalogStaging staging(*worker);
        CatalogWriter writer(staging.copy(), CatalogWriter::Mode::Stage, nullptr, &staging.variantsCopy());
        writeNew(writer);
        writer.commit();
        EXPECT_EQ(filesBeside(*staged).size(), before.size() + 2);
    }
    EXPECT_EQ(tables(*staged), old);
    EXPECT_EQ(filesBeside(*staged), before);
}

namespace {

// Products 1 to 6 with a variant each, as a pull brings them; the second pull drops product 5,
// changes the price of product 3 and the stock of product 4's variant, and adds product 7.
void writeCatalogue(CatalogWriter& w, bool second) {
    w.category({.id = 2, .name = R"({"en":"Fruit"})"});
    for (std::int64_t id = 1; id <= (second ? 7 : 6); ++id) {
        if (second && id == 5) continue;
        const std::string sku = "P-" + std::to_string(id);
        w.product({.id = id,
                   .name = R"({"en":"P"})",
                   .sku = sku,
                   .categoryId = 2,
                   .price = second && id == 3 ? 4.5 : 2.5,
                   .taxRate = 20});
        w.variant(
            id,
            {.id = id * 10, .sku = sku + "-A", .price = 3, .stockQuantity = second && id == 4 ? 1.0 : 4.0});
    }
}

// Every row of the table but its local id, by server id.
Json rowsBesideIds(PosDatabase& db, const char* table) {
    Json rows = Json::array();
    db.connection().query(std::string("SELECT * FROM \"") + table + "\" ORDER BY \"remote_id\"", {},
                          [&](const RowReader& r) {
                              Json row = Json::array();
                              for (int i = 1; i < r.columnCount(); ++i)
                                  row.push_back(r.isNull(i) ? "NULL" : std::string(r.text(i)));
                              rows.push_back(row);
                          });
    return rows;
}

}  // namespace

TEST_F(CatalogStagingTest, OverAStoredCatalogueOnlyTheRowsThatDifferAreWrittenAndTheOthersKeepTheirIds) {
    const auto replaceThroughCopy = [&](bool second, const std::function<void()>& meanwhile = {},
                                        const std::function<void()>& afterComparing = {}) {
        auto worker = staged->openWorkerConnection();
        // Every product the replace writes, by server id (through its variants too).
        worker->executeScript(R"(
            CREATE TEMP TABLE "touched" ("product" INTEGER);
            CREATE TEMP TRIGGER "p_i" AFTER INSERT ON "products" BEGIN INSERT INTO "touched" VALUES (NEW."remote_id"); END;
            CREATE TEMP TRIGGER "p_u" AFTER UPDATE ON "products" BEGIN INSERT INTO "touched" VALUES (NEW."remote_id"); END;
            CREATE TEMP TRIGGER "p_d" AFTER DELETE ON "products" BEGIN INSERT INTO "touched" VALUES (OLD."remote_id"); END;
            CREATE TEMP TRIGGER "v_i" AFTER INSERT ON "product_variants" BEGIN INSERT INTO "touched" VALUES (NEW."product_id"); END;
            CREATE TEMP TRIGGER "v_u" AFTER UPDATE ON "product_variants" BEGIN INSERT INTO "touched" VALUES (NEW."product_id"); END;
            CREATE TEMP TRIGGER "v_d" AFTER DELETE ON "product_variants" BEGIN INSERT INTO "touched" VALUES (OLD."product_id"); END;)");
        CatalogStaging staging(*worker);
        EXPECT_NE(staging.known(), nullptr);
        CatalogWriter::Counts counts;
        {
            CatalogWriter writer(staging.copy(), CatalogWriter::Mode::Stage, staging.known(),
                                 &staging.variantsCopy());
            writeCatalogue(writer, second);
            writer.commit();
            counts = writer.counts();
        }
        if (meanwhile) meanwhile();
        staging.compare();
        if (afterComparing) afterComparing();
        const TableSet changed = staging.replace(counts);
        EXPECT_TRUE(changed.contains("products") && changed.contains("product_variants"));
        std::vector<std::int64_t> touched;
        worker->query(R"(SELECT DISTINCT "product" FROM temp."touched" ORDER BY 1)", {},
                      [&](const RowReader& r) { touched.push_back(r.int64(0)); });
        if (second) {
            EXPECT_EQ(staging.writtenProducts(), touched) << "the products the search reads again";
        }
        return touched;
    };
    replaceThroughCopy(false);
    const KnownIds before = KnownIds::of(staged->connection());
    ASSERT_EQ(before.products.size(), 6u);

    // While the copy is made, the till writes a product of its own and changes another; after the
    // two catalogues were compared, it writes one more of its own and changes one the server changed
    // too: the server's catalogue is what the replace leaves.
    const std::vector<std::int64_t> written = replaceThroughCopy(
        true,
        [&] {
            staged->connection().executeScript(
                R"(INSERT INTO "products" ("remote_id", "name", "sku", "price", "tax_rate") VALUES (99, '{}', 'X', 1, 0);
                   UPDATE "products" SET "price" = 8 WHERE "remote_id" = 2)");
        },
        [&] {
            staged->connection().executeScript(
                R"(INSERT INTO "products" ("remote_id", "name", "sku", "price", "tax_rate") VALUES (98, '{}', 'Y', 1, 0);
                   UPDATE "products" SET "price" = 9 WHERE "remote_id" = 3)");
        });

    {
        auto worker = direct->openWorkerConnection();
        CatalogWriter writer(*worker, CatalogWriter::Mode::Replace);
        writeCatalogue(writer, true);
        writer.commit();
    }
    EXPECT_EQ(rowsBesideIds(*staged, "products"), rowsBesideIds(*direct, "products"));
    EXPECT_EQ(rowsBesideIds(*staged, "product_variants"), rowsBesideIds(*direct, "product_variants"));

    // The rows written: the one changed here put back (2), the changed ones (3, and 4 through its
    // variant), the one gone from the server (5), the new one (7) and the two made here (98, 99).
    EXPECT_EQ(written, (std::vector<std::int64_t>{2, 3, 4, 5, 7, 98, 99}));
    const KnownIds after = KnownIds::of(staged->connection());
    for (const std::int64_t remote : {1, 2, 3, 4, 6}) {
        EXPECT_EQ(KnownIds::find(after.products, remote), KnownIds::find(before.products, remote)) << remote;
        EXPECT_EQ(KnownIds::find(after.variants, remote * 10), KnownIds::find(before.variants, remote * 10))
            << remote;
    }
    EXPECT_FALSE(KnownIds::find(after.products, 5));
    EXPECT_GT(*KnownIds::find(after.products, 7), before.products.back().second)
        << "a new product takes an id above those the catalogue had";
}

// Over an empty catalogue the variants' file is still being indexed, on a thread of its own, while
// the replace copies the other tables: an index that cannot be made there fails the replace with its
// error and leaves the database as it was; the same catalogue without the fault then goes in.
TEST_F(CatalogStagingTest, OverAnEmptyCatalogueAVariantsIndexThatFailsFailsTheReplace) {
    PosDatabase empty(QDir(home.path()).filePath("empty/pos.sqlite"));
    empty.connection().executeScript(
        R"(CREATE UNIQUE INDEX "test_variant_sku" ON "product_variants" ("sku"))");
    const Json before = tables(empty);
    const QStringList files = filesBeside(empty);
    for (const bool fault : {true, false}) {
        SCOPED_TRACE(fault ? "a variant's sku twice" : "every sku once");
        auto worker = empty.openWorkerConnection();
        CatalogStaging staging(*worker);
        ASSERT_EQ(staging.known(), nullptr);
        const CatalogWriter::Counts counts = stageNew(staging, [&](CatalogWriter& writer) {
            if (fault) writer.variant(21, {.id = 999, .sku = "NEW-20-A", .price = 1});
        });
        if (fault) {
            try {
                staging.replace(counts);
                ADD_FAILURE() << "the replace went through";
            } catch (const std::exception& e) {
                EXPECT_NE(std::string(e.what()).find("UNIQUE"), std::string::npos) << e.what();
            }
            EXPECT_EQ(tables(empty), before);
        } else {
            staging.replace(counts);
            EXPECT_EQ(tables(empty)["product_variants"].size(), 40u);
            EXPECT_EQ(tables(empty)["products"].size(), 40u);
        }
    }
    EXPECT_EQ(filesBeside(empty), files) << "no copy is left";
}

namespace {

// The catalogue tables and their indexes as the file states them: names, the table each is on, and
// which of them the search's planner may use (the columns each index covers).
Json schemaOf(PosDatabase& db) {
    Json out = Json::array();
    db.connection().query(
        R"(SELECT "m"."type", "m"."name", "m"."tbl_name", group_concat("i"."name", ',')
           FROM "sqlite_schema" AS "m" LEFT JOIN pragma_index_info("m"."name") AS "i"
           WHERE "m"."type" IN ('table', 'index') GROUP BY "m"."name" ORDER BY "m"."name")",
        {}, [&](const RowReader& r) {
            out.push_back({std::string(r.text(0)), std::string(r.text(1)), std::string(r.text(2)),
                           r.isNull(3) ? "" : std::string(r.text(3))});
        });
    return out;
}

}  // namespace

// Over an empty catalogue the products and variants are copied into tables of their own, which then
// take the catalogue tables' place: the rows, ids, sequences, indexes and tables are those of an
// import in place, and every index still serves its lookups.
TEST_F(CatalogStagingTest, OverAnEmptyCatalogueTheCopyReplacesItAsAnImportInPlaceDoes) {
    std::vector<std::unique_ptr<PosDatabase>> dbs;
    for (const char* name : {"empty-direct/pos.sqlite", "empty-staged/pos.sqlite"}) {
        auto& db = dbs.emplace_back(std::make_unique<PosDatabase>(QDir(home.path()).filePath(name)));
        // Products and variants that were deleted: ids must not come back.
        db->connection().executeScript(
            R"(INSERT INTO "products" ("id", "remote_id", "name", "sku", "price", "tax_rate") VALUES (500, 1, '{}', 'G', 1, 0);
               INSERT INTO "product_variants" ("id", "remote_id", "product_id", "sku", "price", "stock_quantity") VALUES (900, 1, 1, 'G', 1, 0);
               DELETE FROM "products"; DELETE FROM "product_variants";
               INSERT INTO "customers" ("id", "name", "balance") VALUES (-3, 'Walk-in', 2))");
    }
    // A product the till writes while the pull runs, under an id above all others.
    const auto tillWrites = [](PosDatabase& db) {
        db.connection().executeScript(
            R"(INSERT INTO "products" ("id", "remote_id", "name", "sku", "price", "tax_rate") VALUES (5000, 2, '{}', 'T', 1, 0))");
    };
    {
        auto worker = dbs[0]->openWorkerConnection();
        CatalogWriter writer(*worker, CatalogWriter::Mode::Replace);
        writeNew(writer);
        writer.commit();
    }
    auto& staged = *dbs[1];
    const QStringList files = filesBeside(staged);
    const Json shape = schemaOf(staged);
    std::vector<TableSet> announced;
    {
        auto worker = staged.openWorkerConnection();
        auto heard = worker->tableUpdates().listen([&](const TableSet& t) { announced.push_back(t); });
        CatalogStaging staging(*worker);
        ASSERT_EQ(staging.known(), nullptr);
        const CatalogWriter::Counts counts = stageNew(staging);
        tillWrites(staged);
        const TableSet changed = staging.replace(counts);
        EXPECT_EQ(changed, (TableSet{"categories", "customers", "product_variants", "products", "settings"}));
        EXPECT_EQ(announced, std::vector<TableSet>{changed}) << "announced once, at the last commit";
    }
    // The same but for the till's product, which the replace removes; its id is not given again.
    Json expected = tables(*dbs[0]);
    for (auto& row : expected["sqlite_sequence"]) {
        if (row[0] == "products") row[1] = "5000";
    }
    const Json got = tables(staged);
    EXPECT_EQ(got, expected) << got["sqlite_sequence"] << got["indexes"];
    EXPECT_GT(std::stoll(expected["products"][0][0].get<std::string>()), 500);
    EXPECT_GT(std::stoll(expected["product_variants"][0][0].get<std::string>()), 900);
    EXPECT_EQ(schemaOf(staged), shape) << "the same tables and indexes, on the same tables";
    EXPECT_EQ(filesBeside(staged), files);
    std::string plan;
    staged.connection().query(
        R"(EXPLAIN QUERY PLAN SELECT "id" FROM "product_variants" WHERE "barcode" = 'x')", {},
        [&](const RowReader& r) { plan += r.text(3); });
    EXPECT_NE(plan.find("idx_product_variants_barcode"), std::string::npos) << plan;
    std::string check;
    staged.connection().query("PRAGMA integrity_check", {}, [&](const RowReader& r) { check += r.text(0); });
    EXPECT_EQ(check, "ok");
}

// A process that ended while its copy was going into an empty catalogue left the copy's tables,
// with the catalogue's lookup indexes moved onto them; the next staging puts the indexes back and
// drops those tables, and its replace goes through.
TEST_F(CatalogStagingTest, WhatAnInterruptedCopyLeftIsPutBackByTheNextOne) {
    PosDatabase empty(QDir(home.path()).filePath("interrupted/pos.sqlite"));
    const Json shape = schemaOf(empty);
    empty.connection().executeScript(R"(
        CREATE TABLE "kv_next_products" AS SELECT * FROM "products";
        INSERT INTO "kv_next_products" ("id", "remote_id") VALUES (1, 1);
        DROP INDEX "idx_products_sku";
        CREATE INDEX "idx_products_sku" ON "kv_next_products" ("sku");
        CREATE TABLE "kv_next_product_variants" AS SELECT * FROM "product_variants";)");
    auto worker = empty.openWorkerConnection();
    CatalogStaging staging(*worker);
    EXPECT_EQ(schemaOf(empty), shape);
    staging.replace(stageNew(staging));
    EXPECT_EQ(tables(empty)["products"].size(), 40u);
    EXPECT_EQ(schemaOf(empty), shape);
}

// Variants written many at a time are stored as those written one by one: the same rows and local
// ids, in whole groups and in the rows after the last one, a server id sent twice kept as last sent,
// and through a copy the ids the catalogue already holds kept, the new ones taking the next.
TEST_F(CatalogStagingTest, VariantsWrittenManyAtATimeAreStoredAsThoseWrittenOneByOne) {
    using Rows = std::vector<std::pair<std::int64_t, VariantRow>>;
    std::deque<std::string> texts;  // the rows' texts, kept while they are written
    const auto rowsOf = [&](std::int64_t first, int count) {
        Rows rows;
        for (int i = 0; i < count; ++i) {
            const std::string& sku = texts.emplace_back("V-" + std::to_string(first + i));
            rows.push_back(
                {10 + i % 2,
                 VariantRow{.id = first + i,
                            .sku = sku,
                            .barcode = i % 3 ? std::optional<std::string_view>(sku) : std::nullopt,
                            .price = 1.0 + i,
                            .wholesalePrice = i % 2 ? std::optional<double>(0.5 * i) : std::nullopt,
                            .stockQuantity = static_cast<double>(i),
                            .attributes =
                                i % 4 ? std::nullopt : std::optional<std::string_view>(R"({"size":"L"})")}});
        }
        rows.push_back(rows[5]);  // sent twice, the second time with another price
        rows.back().second.price = 99;
        return rows;
    };
    const auto write = [](CatalogWriter& writer, const Rows& rows, bool grouped) {
        if (grouped) {
            writer.variants(rows);
        } else {
            for (const auto& [product, row] : rows) writer.variant(product, row);
        }
    };
    for (const bool grouped : {false, true}) {
        PosDatabase& db = grouped ? *staged : *direct;
        {
            auto worker = db.openWorkerConnection();
            CatalogWriter writer(*worker, CatalogWriter::Mode::Merge);
            write(writer, rowsOf(100, 70), grouped);
            writer.commit();
            EXPECT_EQ(writer.counts().variants, 71);
        }
        auto worker = db.openWorkerConnection();
        CatalogStaging staging(*worker);
        ASSERT_NE(staging.known(), nullptr);
        CatalogWriter::Counts counts;
        {
            CatalogWriter writer(staging.copy(), CatalogWriter::Mode::Stage, staging.known(),
                                 &staging.variantsCopy());
            for (const std::int64_t id : {10, 11}) {
                writer.product({.id = id, .name = R"({"en":"P"})", .sku = "P", .price = 1, .taxRate = 0});
            }
            write(writer, rowsOf(140, 80), grouped);  // 30 of those stored, 50 new
            writer.commit();
            counts = writer.counts();
        }
        EXPECT_EQ(counts.variants, 81);
        staging.replace(counts);
    }
    EXPECT_EQ(tables(*staged), tables(*direct));
    EXPECT_EQ(rowsBesideIds(*staged, "product_variants").size(), 80u);
}
