/*
 * Checks the SQLite file behind PosDatabase against the schema and index statements written out
 * here: what a new file holds, how it is opened, and how files of versions 1 to 5 are brought to
 * version 10. buildOldFile writes an old file through RawSqlite, reopen puts a PosDatabase on the
 * same path, and the first use of that object does the opening and the upgrade. Because of this
 * the tests reset db before they touch the file directly, and run a statement after reopen before
 * they judge the result. kSchema and kIndexes are the expected values for new and upgraded files
 * alike, and kSchema is also addressed by position, so its order matters. Where an upgraded table
 * may have its columns in another order, shapesOf compares sets in place of statement text.
 */
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "db_test_support.h"
#include "platform/app_paths.h"

using namespace kv;
using namespace kv::db;
using kv::test::RawSqlite;

namespace {

// The lookup indexes of a current file, by name, as stored.
const std::vector<std::pair<std::string, std::string>> kIndexes = {
    {"idx_cash_transactions_shift",
     R"(CREATE INDEX "idx_cash_transactions_shift" ON "cash_transactions" ("shift_id"))"},
    {"idx_order_items_order", R"(CREATE INDEX "idx_order_items_order" ON "order_items" ("order_id"))"},
    {"idx_orders_created", R"(CREATE INDEX "idx_orders_created" ON "orders" ("created_at", "id"))"},
    {"idx_orders_edit_of", R"(CREATE INDEX "idx_orders_edit_of" ON "orders" ("edit_of"))"},
    {"idx_orders_refund_of", R"(CREATE INDEX "idx_orders_refund_of" ON "orders" ("refund_of"))"},
    {"idx_orders_status_created",
     R"(CREATE INDEX "idx_orders_status_created" ON "orders" ("status", "created_at"))"},
    {"idx_product_variants_barcode",
     R"(CREATE INDEX "idx_product_variants_barcode" ON "product_variants" ("barcode"))"},
    {"idx_product_variants_product",
     R"(CREATE INDEX "idx_product_variants_product" ON "product_variants" ("product_id"))"},
    {"idx_product_variants_sku", R"(CREATE INDEX "idx_product_variants_sku" ON "product_variants" ("sku"))"},
    {"idx_products_barcode", R"(CREATE INDEX "idx_products_barcode" ON "products" ("barcode"))"},
    {"idx_products_category", R"(CREATE INDEX "idx_products_category" ON "products" ("category_id"))"},
    {"idx_products_sku", R"(CREATE INDEX "idx_products_sku" ON "products" ("sku"))"},
};

// The stored schema of a current file, statement by statement, in creation order.
const std::vector<std::pair<std::string, std::string>> kSchema = {
    {"categories",
     R"(CREATE TABLE IF NOT EXISTS "categories" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "parent_id" INTEGER NULL, "name" TEXT NOT NULL, "image" TEXT NULL, "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)));)"},
    {"products",
     R"(CREATE TABLE IF NOT EXISTS "products" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "name" TEXT NOT NULL, "sku" TEXT NOT NULL, "barcode" TEXT NULL, "description" TEXT NULL, "category_id" INTEGER NULL REFERENCES categories (remote_id), "image" TEXT NULL, "price" REAL NOT NULL, "min_price" REAL NOT NULL DEFAULT 0.0, "wholesale_price" REAL NULL, "tax_rate" REAL NOT NULL, "is_weighed" INTEGER NOT NULL DEFAULT 0 CHECK ("is_weighed" IN (0, 1)), "details" TEXT NULL);)"},
    {"product_variants",
     R"(CREATE TABLE IF NOT EXISTS "product_variants" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "product_id" INTEGER NOT NULL REFERENCES products (remote_id), "sku" TEXT NOT NULL, "barcode" TEXT NULL, "price" REAL NOT NULL, "min_price" REAL NOT NULL DEFAULT 0.0, "wholesale_price" REAL NULL, "stock_quantity" REAL NOT NULL, "attributes" TEXT NULL);)"},
    {"settings",
     R"(CREATE TABLE IF NOT EXISTS "settings" ("key" TEXT NOT NULL, "value" TEXT NOT NULL, PRIMARY KEY ("key"));)"},
    {"customers",
     R"(CREATE TABLE IF NOT EXISTS "customers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, "phone" TEXT NULL, "email" TEXT NULL, "address" TEXT NULL, "city" TEXT NULL, "balance" REAL NOT NULL DEFAULT 0.0);)"},
    {"orders",
     R"(CREATE TABLE IF NOT EXISTS "orders" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "uuid" TEXT NOT NULL UNIQUE, "reference" TEXT NULL, "customer_id" INTEGER NULL REFERENCES customers (id), "total" REAL NOT NULL, "tax_total" REAL NOT NULL, "subtotal" REAL NOT NULL, "payment_method" TEXT NOT NULL DEFAULT 'cash', "payment_details" TEXT NULL, "balance_change" REAL NOT NULL DEFAULT 0.0, "status" INTEGER NOT NULL DEFAULT 0, "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "refund_of" INTEGER NULL, "edit_of" INTEGER NULL, "push_state" INTEGER NOT NULL DEFAULT 0);)"},
    {"order_items",
     R"(CREATE TABLE IF NOT EXISTS "order_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "order_id" INTEGER NOT NULL REFERENCES orders (id), "product_id" INTEGER NOT NULL, "variant_id" INTEGER NULL, "product_name" TEXT NOT NULL, "quantity" REAL NOT NULL, "price" REAL NOT NULL, "tax" REAL NOT NULL, "discount" REAL NOT NULL DEFAULT 0.0);)"},
    {"shifts",
     R"(CREATE TABLE IF NOT EXISTS "shifts" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NULL, "branch_id" INTEGER NOT NULL, "user_id" INTEGER NOT NULL, "terminal_license_id" INTEGER NULL, "status" TEXT NOT NULL DEFAULT 'open', "opened_at" INTEGER NOT NULL, "closed_at" INTEGER NULL, "opening_amount" REAL NOT NULL DEFAULT 0.0, "expected_closing_amount" REAL NULL, "actual_closing_amount" REAL NULL, "difference" REAL NULL, "notes" TEXT NULL, "cashier_name" TEXT NULL, "sync_status" INTEGER NOT NULL DEFAULT 0);)"},
    {"cash_transactions",
     R"(CREATE TABLE IF NOT EXISTS "cash_transactions" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "shift_id" INTEGER NOT NULL REFERENCES shifts (id), "user_id" INTEGER NOT NULL, "type" TEXT NOT NULL, "amount" REAL NOT NULL, "description" TEXT NULL, "reference_id" INTEGER NULL, "reference_type" TEXT NULL, "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), "sync_status" INTEGER NOT NULL DEFAULT 0);)"},
};

// SQLite keeps a statement without "IF NOT EXISTS" and without the closing semicolon.
std::string asStored(std::string statement) {
    // The prefix is replaced by length without being looked for, so the argument must start with
    // exactly these words and end in a semicolon, as the kSchema entries do. The entry for
    // "settings" turns from CREATE TABLE IF NOT EXISTS "settings" (...); into CREATE TABLE
    // "settings" (...).
    const std::string prefix = "CREATE TABLE IF NOT EXISTS ";
    statement.replace(0, prefix.size(), "CREATE TABLE ");
    statement.pop_back();
    return statement;
}

// Everything about a table that matters to readers and writers, with the column order left out
// (an upgraded table has its added columns at the end).
using ColumnShape = std::tuple<std::string, std::string, std::string, std::string, std::string>;
// Sets drop the order of their entries, and the defaulted comparison then asks for equal columns,
// references and index entries. A column that differs only in its default value still makes two
// shapes unequal, since the default is part of ColumnShape.
struct TableShape {
    std::set<ColumnShape> columns;
    std::set<std::string> references;
    std::set<std::string> uniqueIndexes;
    bool operator==(const TableShape&) const = default;
};

// Only text and integers keep their value; anything else, a REAL included, comes out as "NULL".
// That is enough for the schema queries here, whose results are text, integers or null, but it
// cannot be used to compare prices or balances.
std::string text(const SqlValue& v) {
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    return "NULL";
}

TableShape shapeOf(PosDatabase& db, const std::string& table) {
    TableShape shape;
    for (const auto& r : db.customSelect("SELECT * FROM pragma_table_info(?)", {table})) {
        shape.columns.insert(
            {text(r["name"]), text(r["type"]), text(r["notnull"]), text(r["dflt_value"]), text(r["pk"])});
    }
    for (const auto& r : db.customSelect("SELECT * FROM pragma_foreign_key_list(?)", {table})) {
        // The category reference of a product reads "category_id->categories.remote_id".
        shape.references.insert(text(r["from"]) + "->" + text(r["table"]) + "." + text(r["to"]));
    }
    // Lookup indexes are listed here too, not just those of UNIQUE columns. The origin keeps them
    // apart: "u" for a UNIQUE clause, "pk" for a primary key and "c" for CREATE INDEX.
    for (const auto& r : db.customSelect("SELECT * FROM pragma_index_list(?)", {table})) {
        for (const auto& c : db.customSelect("SELECT name FROM pragma_index_info(?)", {r["name"]})) {
            // Columns of one index become separate entries and the index name is dropped. For
            // "orders" the result holds "u:uuid", "c:created_at", "c:id" and "c:status" among
            // others, with "c:created_at" present once although two indexes use it.
            shape.uniqueIndexes.insert(text(r["origin"]) + ":" + text(c["name"]));
        }
    }
    return shape;
}

std::map<std::string, TableShape> shapesOf(PosDatabase& db) {
    std::map<std::string, TableShape> out;
    // Walks the tables of kSchema rather than those in the file, so an additional table in the
    // file would not show up in this comparison.
    for (const auto& [name, sql] : kSchema) out[name] = shapeOf(db, name);
    return out;
}

// Reads the statements as SQLite has them in sqlite_master, where ALTER TABLE edits the text in
// place. Comparing two of these maps therefore shows whether a table was altered, not just whether
// it still fits.
std::map<std::string, std::string> storedStatements(RawSqlite& raw) {
    std::map<std::string, std::string> out;
    for (const auto& [name, sql] : kSchema) {
        out[name] =
            raw.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = '" + name + "'");
    }
    return out;
}

// Builds a file as the program of the given schema version left it, with one row in each table.
void buildOldFile(const QString& path, int version) {
    // Starts from the version 1 tables and then applies the change of each later version up to the
    // requested one. Columns added on the way end up last in their table, just as in a file that
    // went through those versions.
    RawSqlite raw(path);
    raw.exec(R"(
        CREATE TABLE "categories" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "parent_id" INTEGER NULL, "name" TEXT NOT NULL, "image" TEXT NULL, "is_active" INTEGER NOT NULL DEFAULT 1 CHECK ("is_active" IN (0, 1)));
        CREATE TABLE "products" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "name" TEXT NOT NULL, "sku" TEXT NOT NULL, "barcode" TEXT NULL, "description" TEXT NULL, "category_id" INTEGER NULL REFERENCES categories (remote_id), "image" TEXT NULL, "price" REAL NOT NULL, "tax_rate" REAL NOT NULL, "is_weighed" INTEGER NOT NULL DEFAULT 0 CHECK ("is_weighed" IN (0, 1)));
        CREATE TABLE "product_variants" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "remote_id" INTEGER NOT NULL UNIQUE, "product_id" INTEGER NOT NULL REFERENCES products (remote_id), "sku" TEXT NOT NULL, "barcode" TEXT NULL, "price" REAL NOT NULL, "stock_quantity" REAL NOT NULL, "attributes" TEXT NULL);
        CREATE TABLE "settings" ("key" TEXT NOT NULL, "value" TEXT NOT NULL, PRIMARY KEY ("key"));
        CREATE TABLE "orders" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "uuid" TEXT NOT NULL UNIQUE, "reference" TEXT NULL, "total" REAL NOT NULL, "tax_total" REAL NOT NULL, "subtotal" REAL NOT NULL, "status" INTEGER NOT NULL DEFAULT 0, "created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)));
        CREATE TABLE "order_items" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "order_id" INTEGER NOT NULL REFERENCES orders (id), "product_id" INTEGER NOT NULL, "variant_id" INTEGER NULL, "product_name" TEXT NOT NULL, "quantity" REAL NOT NULL, "price" REAL NOT NULL, "tax" REAL NOT NULL, "discount" REAL NOT NULL DEFAULT 0.0);
        INSERT INTO categories (remote_id, name) VALUES (1, '{"en":"Drinks"}');
        INSERT INTO products (remote_id, name, sku, category_id, price, tax_rate) VALUES (10, '{"en":"Tea"}', 'T-1', 1, 2.5, 20.0);
        INSERT INTO product_variants (remote_id, product_id, sku, price, stock_quantity) VALUES (100, 10, 'T-1-L', 3.0, 7.5);
        INSERT INTO settings (key, value) VALUES ('currency', '{"v":"DH"}');
        INSERT INTO orders (uuid, total, tax_total, subtotal, status, created_at) VALUES ('u-1', 12.0, 2.0, 10.0, 1, 1700000000);
        INSERT INTO order_items (order_id, product_id, product_name, quantity, price, tax) VALUES (1, 10, 'Tea', -2.0, 6.0, 1.0);
    )");
    // The customer gets the fixed id 3 so that later tests can refer to it. The order inserted
    // above keeps a null customer_id.
    if (version >= 2) {
        raw.exec(R"(
            CREATE TABLE "customers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, "phone" TEXT NULL, "email" TEXT NULL, "address" TEXT NULL, "city" TEXT NULL, "balance" REAL NOT NULL DEFAULT 0.0);
            ALTER TABLE "orders" ADD COLUMN "customer_id" INTEGER NULL REFERENCES customers (id);
            INSERT INTO customers (id, name, balance) VALUES (3, 'Amal', 40.0);
        )");
    }
    // SQLite accepts a NOT NULL column in ADD COLUMN only with a default that is not null. The
    // order already stored reads as 'cash' from here on without being updated.
    if (version >= 3) {
        raw.exec(R"(
            ALTER TABLE "orders" ADD COLUMN "payment_method" TEXT NOT NULL DEFAULT 'cash';
            ALTER TABLE "orders" ADD COLUMN "payment_details" TEXT NULL;
        )");
    }
    if (version >= 4) {
        raw.exec(R"(
            ALTER TABLE "products" ADD COLUMN "min_price" REAL NOT NULL DEFAULT 0.0;
            ALTER TABLE "products" ADD COLUMN "wholesale_price" REAL NULL;
            ALTER TABLE "product_variants" ADD COLUMN "min_price" REAL NOT NULL DEFAULT 0.0;
            ALTER TABLE "product_variants" ADD COLUMN "wholesale_price" REAL NULL;
        )");
    }
    if (version >= 5) {
        // Positions 7 and 8 are "shifts" and "cash_transactions"; an entry added before them in
        // kSchema would change what is built here. Both statements end in a semicolon, so they can
        // be joined and run together. The two tables stay empty, as UpgradeTest expects.
        raw.exec(kSchema[7].second + kSchema[8].second);
    }
    raw.exec("PRAGMA user_version = " + std::to_string(version) + ";");
}

// The base fixture supplies db, path, home and reopen, which the tests below share.
class SchemaTest : public kv::test::DatabaseTest {};

// Compares the list the program declares with kSchema first, and then what SQLite really stored,
// so a table that is declared but not created, or created differently, is told apart.
TEST_F(SchemaTest, NewFileHoldsTheNineTablesAsStoredStatementsInOrder) {
    for (std::size_t i = 0; i < kSchema.size(); ++i) {
        EXPECT_EQ(PosDatabase::allSchemaEntities().at(i).name, kSchema[i].first);
        EXPECT_EQ(PosDatabase::allSchemaEntities().at(i).createStatement, kSchema[i].second);
    }
    // The name filter leaves out SQLite's own tables, such as the sqlite_sequence that
    // AUTOINCREMENT brings. In a file just created the rowid order is the order of creation.
    const auto rows = db->customSelect(
        "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY "
        "rowid");
    // Stops the test on a different count, since the loop below indexes kSchema by the row number.
    ASSERT_EQ(rows.size(), kSchema.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(text(rows[i]["name"]), kSchema[i].first);
        EXPECT_EQ(text(rows[i]["sql"]), asStored(kSchema[i].second));
    }
    EXPECT_EQ(db->connection().userVersion(), 10);
    // Beyond those SQLite makes for keys and UNIQUE columns: the lookup indexes, no trigger, no view.
    const auto others = db->customSelect(
        "SELECT type, name, sql FROM sqlite_master WHERE type != 'table' AND name NOT LIKE "
        "'sqlite_autoindex_%' ORDER BY name");
    // The rows come sorted by name and are matched by position, so kIndexes has to stay in
    // alphabetical order. A trigger or a view would raise the count and fail here.
    ASSERT_EQ(others.size(), kIndexes.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        EXPECT_EQ(text(others[i]["type"]), "index");
        EXPECT_EQ(text(others[i]["name"]), kIndexes[i].first);
        EXPECT_EQ(text(others[i]["sql"]), kIndexes[i].second);
    }
}

// The lookups a scan, the grid and the order store make are served by an index, not a table scan.
TEST_F(SchemaTest, LookupsOfTheTillUseTheIndexes) {
    // Pairs each query with the index its plan has to name. The newest-first list relies on
    // idx_orders_created ending in "id": the index can then be walked backwards in exactly the
    // requested order.
    const std::vector<std::pair<std::string, std::string>> lookups = {
        {"SELECT * FROM products WHERE barcode = ?", "idx_products_barcode"},
        {"SELECT * FROM products WHERE sku = ?", "idx_products_sku"},
        {"SELECT * FROM products WHERE category_id = ? ORDER BY id LIMIT 12", "idx_products_category"},
        {"SELECT * FROM product_variants WHERE barcode = ?", "idx_product_variants_barcode"},
        {"SELECT * FROM product_variants WHERE sku = ?", "idx_product_variants_sku"},
        {"SELECT * FROM product_variants WHERE product_id = ?", "idx_product_variants_product"},
        {"SELECT * FROM order_items WHERE order_id = ?", "idx_order_items_order"},
        {"SELECT * FROM orders WHERE status = ?", "idx_orders_status_created"},
        {"SELECT * FROM orders WHERE created_at >= ? AND created_at <= ? AND status IN (?, ?)",
         "idx_orders_status_created"},
        // A shift's figures: its completed orders (open or closed) and its movements.
        {"SELECT * FROM orders WHERE status IN (0, 1) AND created_at >= ? AND (? IS NULL OR created_at <= ?)",
         "idx_orders_status_created"},
        {"SELECT * FROM cash_transactions WHERE shift_id = ?", "idx_cash_transactions_shift"},
        {"SELECT * FROM orders ORDER BY created_at DESC, id DESC LIMIT 100", "idx_orders_created"},
        {"SELECT 1 FROM orders WHERE refund_of = ? AND status IN (?, ?) LIMIT 1", "idx_orders_refund_of"},
    };
    for (const auto& [sql, index] : lookups) {
        std::string plan;
        // Binds one integer for every question mark, so the range query with status IN (?, ?) gets
        // four. Counting characters works because none of these queries has a question mark inside
        // a literal. The values do not matter for the outcome, as EXPLAIN QUERY PLAN describes the
        // query without running it.
        const std::vector<SqlValue> args(static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '?')),
                                         SqlValue(std::int64_t{1}));
        for (const auto& row : db->customSelect("EXPLAIN QUERY PLAN " + sql, args)) {
            plan += text(row["detail"]) + "; ";
        }
        // A plan reading "USING COVERING INDEX" would not match this text. The queries need
        // columns outside their index, so the plain wording is the one to expect.
        EXPECT_NE(plan.find("USING INDEX " + index), std::string::npos) << sql << " -> " << plan;
    }
}

// A file written by an earlier program at the current version gains the indexes at opening and keeps
// its version, tables and rows.
TEST_F(SchemaTest, CurrentFileWithoutIndexesGainsThemAndStaysAtItsVersion) {
    // The insert makes the program create a complete version 10 file, from which the indexes are
    // then taken away.
    db->products().insert(ProductsCompanion::insert(7, Json{{"en", "Tea"}}, "TEA", 5, 20));
    db.reset();
    std::map<std::string, std::string> tablesBefore;
    {
        RawSqlite raw(path);
        for (const auto& [name, sql] : kIndexes) raw.exec("DROP INDEX \"" + name + "\";");
        // Indexes that SQLite makes for UNIQUE and key columns have a null sql and cannot be
        // dropped, so the condition counts just the ones made by CREATE INDEX.
        EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"),
                  "0");
        tablesBefore = storedStatements(raw);
    }
    reopen();
    // This select is the first statement after reopen and so the one that opens the file and
    // brings the indexes back. Without it the checks below would look at an untouched file.
    EXPECT_EQ(db->products().select().at(0).sku, "TEA");
    db.reset();
    RawSqlite raw(path);
    EXPECT_EQ(raw.scalar("PRAGMA user_version"), "10");
    EXPECT_EQ(storedStatements(raw), tablesBefore);
    // The inner select sorts the names before they are joined, which gives one string for the
    // whole set; a missing, additional or renamed index changes it.
    EXPECT_EQ(raw.scalar("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE type = "
                         "'index' AND sql IS NOT NULL ORDER BY name)"),
              "idx_cash_transactions_shift idx_order_items_order idx_orders_created idx_orders_edit_of "
              "idx_orders_refund_of "
              "idx_orders_status_created "
              "idx_product_variants_barcode "
              "idx_product_variants_product idx_product_variants_sku idx_products_barcode "
              "idx_products_category idx_products_sku");
}

// The journal survives a power cut after every commit, and another connection can read meanwhile.
TEST_F(SchemaTest, FileIsKeptInWalModeWithFullSyncAndABusyTimeOut) {
    // Opens the file in the ordinary way, through a table, before the settings of the connection
    // are read.
    EXPECT_EQ(db->categories().select().size(), 0u);
    EXPECT_EQ(text(db->customSelect("PRAGMA journal_mode").at(0)["journal_mode"]), "wal");
    EXPECT_EQ(std::get<std::int64_t>(db->customSelect("PRAGMA synchronous").at(0)["synchronous"]), 2)
        << "2 is FULL";
    EXPECT_EQ(std::get<std::int64_t>(db->customSelect("PRAGMA busy_timeout").at(0)["timeout"]), 5000);
    EXPECT_EQ(std::get<std::int64_t>(db->customSelect("PRAGMA foreign_keys").at(0)["foreign_keys"]), 0)
        << "reference clauses stay declarations";
    // Only the journal mode is asked of a second connection, because it is stored in the file. The
    // sync level, the busy time-out and the foreign key switch belong to a connection and have to
    // be set again at each opening.
    RawSqlite raw(path);
    EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal") << "the mode is kept in the file";
}

TEST_F(SchemaTest, FileIsOpenedByTheFirstStatementInAFolderMadeForIt) {
    const QString nested = QDir(home.path()).filePath("deep/er/kortiva_pos.sqlite");
    // Static because the message handler below is passed as a plain function pointer and so cannot
    // capture a local. It outlives the test, hence the clear for a repeated run.
    static QStringList lines;
    lines.clear();
    // The test runner turns debug output off; let this category through while the test runs.
    static QLoggingCategory::CategoryFilter previousFilter = nullptr;
    // Qt runs a new filter over the known categories while installing it, before the previous one
    // has been returned and assigned, so the null check is needed. Passing the call on first keeps
    // the rules of the other categories as they were.
    previousFilter = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (previousFilter) previousFilter(category);
        if (QByteArray(category->categoryName()) == "kv.database") category->setEnabled(QtDebugMsg, true);
    });
    // Gathers the lines of this one category and swallows the rest until the old handler is put
    // back.
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext& ctx, const QString& msg) {
            if (QByteArray(ctx.category) == "kv.database") lines.append(msg);
        });

    // Constructing the object must neither create the file or its folders nor log anything.
    PosDatabase fresh(nested);
    EXPECT_FALSE(QFileInfo::exists(nested));
    EXPECT_TRUE(lines.isEmpty());

    EXPECT_TRUE(fresh.categories().select().empty());
    EXPECT_TRUE(QFileInfo::exists(nested));
    // A second statement on the open file must not log the path again; the exact comparison of the
    // lines below would show it.
    fresh.settings().select();

    // The old handler and filter go back in before the lines are compared, so a failure there is
    // reported with normal logging in place.
    qInstallMessageHandler(previous);
    QLoggingCategory::installFilter(previousFilter);
    const QString rule(50, '-');
    EXPECT_EQ(lines, (QStringList{rule, "POS Database Path: " + nested, rule}));
}

// Only the path is settled by createDefault. No statement is run on the object, so the test leaves
// no database in the support folder.
TEST_F(SchemaTest, DefaultDatabaseLivesInTheApplicationSupportFolder) {
    const QString expected = QDir(kv::AppPaths::appSupportDir()).filePath("kortiva_pos.sqlite");
    EXPECT_EQ(PosDatabase::defaultPath(), expected);
    const auto terminal = PosDatabase::createDefault();
    EXPECT_EQ(terminal->path(), expected);
    EXPECT_FALSE(QFileInfo::exists(expected));
}

// The parameter is the version of the file to start from.
class UpgradeTest : public SchemaTest, public ::testing::WithParamInterface<int> {};

// Builds the old file, lets the program upgrade it, and then checks three things in turn: the
// shape of the tables against a fresh file, the rows, and the stored statements.
TEST_P(UpgradeTest, OldFileReachesTheCurrentSchemaWithItsRows) {
    const int version = GetParam();
    db.reset();
    // Any file already at this path has to go, or the CREATE TABLE statements of buildOldFile
    // would meet existing tables. Removing a file that is not there does no harm.
    QFile::remove(path);
    buildOldFile(path, version);
    std::map<std::string, std::string> before;
    {
        RawSqlite raw(path);
        // Has to be read before reopen, as the upgrade edits these statements.
        before = storedStatements(raw);
    }
    reopen();

    EXPECT_EQ(db->connection().userVersion(), 10);
    {
        const QString freshPath = QDir(home.path()).filePath("fresh.sqlite");
        // A new file made by the same program is the reference. Shapes are compared and not
        // statements, because "customer_id" comes fourth in a new "orders" table but after
        // "created_at" in an upgraded one.
        PosDatabase fresh(freshPath);
        EXPECT_EQ(shapesOf(*db), shapesOf(fresh));
    }

    const auto orders = db->orders().select();
    ASSERT_EQ(orders.size(), 1u);
    EXPECT_EQ(orders[0].uuid, "u-1");
    // Before version 3 the file has no such column, so the value comes from the default of the
    // column the upgrade adds.
    EXPECT_EQ(orders[0].paymentMethod, "cash");
    EXPECT_EQ(orders[0].paymentDetails, std::nullopt);
    EXPECT_EQ(orders[0].customerId, std::nullopt);
    EXPECT_EQ(orders[0].status, 1);
    EXPECT_EQ(orders[0].createdAt.toSecsSinceEpoch(), 1700000000);
    const auto products = db->products().select();
    ASSERT_EQ(products.size(), 1u);
    EXPECT_EQ(products[0].name, (Json{{"en", "Tea"}}));
    EXPECT_EQ(products[0].minPrice, 0.0);
    EXPECT_EQ(products[0].wholesalePrice, std::nullopt);
    EXPECT_EQ(products[0].taxRate, 20.0);
    const auto variants = db->productVariants().select();
    ASSERT_EQ(variants.size(), 1u);
    EXPECT_EQ(variants[0].minPrice, 0.0);
    EXPECT_EQ(variants[0].stockQuantity, 7.5);
    // A negative quantity is kept as it was, with no correction on the way.
    EXPECT_EQ(db->orderItems().select().at(0).quantity, -2.0);
    EXPECT_EQ(db->settings().select().at(0).value, (Json{{"v", "DH"}}));
    // A version 1 file has no customers table, so the upgrade creates it empty; from version 2 on
    // the one stored customer has to survive.
    EXPECT_EQ(db->customers().select().size(), version >= 2 ? 1u : 0u);
    EXPECT_TRUE(db->shifts().select().empty());
    EXPECT_TRUE(db->cashTransactions().select().empty());

    // Tables created by an upgrade take the current statement, word for word.
    RawSqlite raw(path);
    const auto after = storedStatements(raw);
    // This holds for version 5 as well, since buildOldFile creates both shift tables from the same
    // kSchema entries.
    EXPECT_EQ(after.at("shifts"), asStored(kSchema[7].second));
    EXPECT_EQ(after.at("cash_transactions"), asStored(kSchema[8].second));
    // From version 2 on buildOldFile has already made this table, so only version 1 shows what the
    // upgrade itself creates.
    if (version == 1) {
        EXPECT_EQ(after.at("customers"), asStored(kSchema[4].second));
    }
    if (version >= 4) {
        // A version 4 file only gets the two shift tables, the orders' balance change, refund and
        // push state columns and the products' details, a version 5 file the columns.
        for (const auto& name : {"categories", "product_variants", "settings", "customers", "order_items"}) {
            EXPECT_EQ(after.at(name), before.at(name)) << name;
        }
        // ADD COLUMN puts the new column text in front of the closing bracket. The expected value
        // is made the same way: the last character is cut off, so the text ends in
        // "wholesale_price" REAL NULL, and the new column and a bracket follow. "orders" gains
        // several columns and is checked by its shape alone.
        EXPECT_EQ(after.at("products"), before.at("products").substr(0, before.at("products").size() - 1) +
                                            ", \"details\" TEXT NULL)");
        if (version == 5) {
            EXPECT_EQ(after.at("shifts"), before.at("shifts"));
            EXPECT_EQ(after.at("cash_transactions"), before.at("cash_transactions"));
        }
    }
    EXPECT_EQ(orders[0].refundOf, std::nullopt);
    EXPECT_EQ(orders[0].editOf, std::nullopt);
    EXPECT_EQ(orders[0].pushState, 0) << "no sale is known to have gone up without an answer";
}

// buildOldFile knows steps up to 5. A higher number here would be stamped on version 5 tables
// unless a step for it is added there.
INSTANTIATE_TEST_SUITE_P(FromEachOldVersion, UpgradeTest, ::testing::Values(1, 2, 3, 4, 5));

// Sales not yet sent from before the upgrade keep the change they made to their customer's balance,
// as their checkout recorded it, so that the next pull still counts it.
TEST_F(SchemaTest, UpgradeRecordsTheBalanceChangeOfTheSalesNotYetSent) {
    db.reset();
    QFile::remove(path);
    // Version 5 already has customer 3 and the payment columns used by the rows below, but no
    // balance_change yet.
    buildOldFile(path, 5);
    {
        RawSqlite raw(path);
        // Status 0 marks a sale not yet sent and 1 a sent one. 'credit' owes 12.5 and is expected
        // to give 12.5; 'refund' has a due of 4 and the refund mode, which turns it into -4. The
        // others have to end at 0: 'sent' has gone up already, 'cash' has no customer, and the
        // last two have no number to read as the due amount.
        raw.exec(R"(
            INSERT INTO orders (uuid, total, tax_total, subtotal, status, customer_id, payment_method, payment_details)
            VALUES ('credit', 12.5, 0, 12.5, 0, 3, 'credit', '{"paid":0.0,"due":12.5}'),
                   ('refund', -4, 0, -4, 0, 3, 'cash', '{"paid":0.0,"due":4,"mode":"refund"}'),
                   ('sent', 9, 0, 9, 1, 3, 'credit', '{"due":9.0}'),
                   ('cash', 5, 0, 5, 0, NULL, 'cash', '{"paid":5.0,"due":0.0}'),
                   ('odd', 5, 0, 5, 0, 3, 'credit', 'not json'),
                   ('due as text', 5, 0, 5, 0, 3, 'credit', '{"due":"5"}');
        )");
    }
    reopen();
    std::map<std::string, double> changes;
    for (const auto& row : db->orders().select()) changes[row.uuid] = row.balanceChange;
    // Comparing whole maps also catches a lost or additional order. "u-1" is the order
    // buildOldFile stores, with status 1 and no payment details.
    EXPECT_EQ(changes, (std::map<std::string, double>{{"u-1", 0},
                                                      {"credit", 12.5},
                                                      {"refund", -4},
                                                      {"sent", 0},
                                                      {"cash", 0},
                                                      {"odd", 0},
                                                      {"due as text", 0}}));
}

// The upgrade fills the refund and edit columns of the orders already stored from their payment
// details, by the same rules the order store follows as it writes one: the order a refund refunds,
// the order an edit replaced.
TEST_F(SchemaTest, UpgradeRecordsWhichOrderEachStoredRefundOrEditNames) {
    db.reset();
    QFile::remove(path);
    buildOldFile(path, 5);
    using Id = std::optional<std::int64_t>;
    // Empty braces mean that no order is named. The mode has to be exactly "refund" or "edit", and
    // the id a whole number: 7.0 counts as 7, while 7.5 and the text "9" count as nothing. The
    // word refund in a note, in an array or in text that is not JSON must not be enough. No case
    // fills both columns.
    const struct {
        std::string details;
        Id refundOf, editOf;
    } cases[] = {
        {R"({"mode":"refund","original_order_id":1})", 1, {}},
        {R"({"paid":-5,"mode":"refund","original_order_id":42})", 42, {}},
        {R"({"mode":"refund","original_order_id":7.0})", 7, {}},
        {R"({"mode":"refund","original_order_id":7.5})", {}, {}},
        {R"({"mode":"refund","original_order_id":"9"})", {}, {}},
        {R"({"mode":"refund"})", {}, {}},
        {R"({"mode":"REFUND","original_order_id":3})", {}, {}},
        {R"({"mode":"sale","original_order_id":3,"note":"refund"})", {}, {}},
        {R"(["refund"])", {}, {}},
        {R"(not json, refund)", {}, {}},
        {R"({"paid":-10.25,"original_order_id":5,"mode":"edit"})", {}, 5},
        {R"({"mode":"edit","original_order_id":8.0})", {}, 8},
        {R"({"mode":"edit","original_order_id":8.5})", {}, {}},
        {R"({"mode":"edit","original_order_id":"8"})", {}, {}},
        {R"({"original_order_id":3})", {}, {}},
    };
    {
        RawSqlite raw(path);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            // The position in the list becomes the uuid, "r-0" to "r-14", by which the row is
            // found again after the upgrade. The details are placed in the SQL text directly, so a
            // new case must not contain a single quote.
            raw.exec("INSERT INTO orders (uuid, total, tax_total, subtotal, payment_details) VALUES ('r-" +
                     std::to_string(i) + "', -5, 0, -5, '" + cases[i].details + "');");
        }
    }
    reopen();
    // Turns a null column into an empty optional, so that a missing order is not mistaken for
    // order 0.
    const auto id = [](const ResultRow& row, int column) -> Id {
        return row.isNull(column) ? std::nullopt : std::optional(row.int64(column));
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Adds the details to each failure message, since the row number alone would say little.
        SCOPED_TRACE(cases[i].details);
        const auto rows = db->customSelect("SELECT refund_of, edit_of FROM orders WHERE uuid = ?",
                                           {SqlValue("r-" + std::to_string(i))});
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(id(rows[0], 0), cases[i].refundOf);
        EXPECT_EQ(id(rows[0], 1), cases[i].editOf);
        // The store's own rules agree wherever the details read as JSON.
        const Json parsed = Json::parse(cases[i].details, nullptr, false);
        // With exceptions turned off, text that is not JSON parses to a discarded value, which is
        // skipped here. The array case does parse and goes through both functions. A change to the
        // rule has to be made in the upgrade and in these functions together, or this comparison
        // fails.
        if (!parsed.is_discarded()) {
            EXPECT_EQ(refundedOrderId(parsed), cases[i].refundOf);
            EXPECT_EQ(editedOrderId(parsed), cases[i].editOf);
        }
    }
}

TEST_F(SchemaTest, CurrentFileIsOpenedWithoutAnyWrite) {
    db->categories().insert(CategoriesCompanion::insert(1, Json{{"en", "Drinks"}}));
    db.reset();
    // The bytes are read with db closed: when the last connection closes, SQLite moves the content
    // of the WAL file into the main file. The same is done after the second opening, so both
    // readings show a settled file.
    const QByteArray before = kv::test::fileBytes(path);
    reopen();
    EXPECT_EQ(db->categories().select().size(), 1u);
    db.reset();
    // Equal bytes mean that opening a current file neither stamps the version again nor recreates
    // its indexes.
    EXPECT_EQ(kv::test::fileBytes(path), before);
}

TEST_F(SchemaTest, FileOfANewerVersionIsRefusedAndLeftUnchanged) {
    db->categories().insert(CategoriesCompanion::insert(1, Json{{"en", "Drinks"}}));
    db.reset();
    {
        RawSqlite raw(path);
        // One above the version this program writes, the nearest number it has to refuse.
        raw.exec("PRAGMA user_version = 11;");
    }
    const QByteArray before = kv::test::fileBytes(path);
    // Does not throw by itself; the refusal comes with the first statement, inside the try block.
    reopen();

    for (int attempt = 0; attempt < 2; ++attempt) {  // a failed opening stays failed
        try {
            db->categories().select();
            // Reached only when the select returns normally. The message check below makes sure
            // that the version is the reason for the error and not some other failure.
            FAIL() << "a version 11 file was opened";
        } catch (const DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find("schema version 11"), std::string::npos) << e.what();
        }
    }
    // Writing has to be refused as well as reading, and the closing comparison of bytes shows that
    // nothing reached the file.
    EXPECT_THROW(db->orders().insert(OrdersCompanion::insert("u", 1, 0, 1)), DatabaseError);
    db.reset();
    EXPECT_EQ(kv::test::fileBytes(path), before);
}

TEST_F(SchemaTest, UpgradeThatFailsPartWayLeavesTheOldVersionAndSucceedsLater) {
    db.reset();
    QFile::remove(path);
    buildOldFile(path, 1);
    {
        // An index holding the name of a table the last step creates makes that step fail after all
        // the others have run.
        RawSqlite raw(path);
        // Tables and indexes share one set of names in SQLite, so creating the table of this name
        // fails, IF NOT EXISTS notwithstanding.
        raw.exec(R"(CREATE INDEX "cash_transactions" ON "categories" ("name");)");
    }
    reopen();
    EXPECT_THROW(db->orders().select(), DatabaseError);
    db.reset();
    {
        RawSqlite raw(path);
        // Steps that had succeeded before the failure have to be undone too: the version is still
        // 1, and neither customer_id nor the new tables are left behind.
        EXPECT_EQ(raw.scalar("PRAGMA user_version"), "1");
        EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM pragma_table_info('orders') WHERE name = 'customer_id'"),
                  "0");
        EXPECT_EQ(raw.scalar("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('customers', 'shifts')"),
                  "0");
        raw.exec(R"(DROP INDEX "cash_transactions";)");
    }
    // A new object is needed for the second try, because one whose opening failed keeps failing.
    reopen();
    EXPECT_EQ(db->orders().select().at(0).paymentMethod, "cash");
    EXPECT_EQ(db->connection().userVersion(), 10);
}

TEST_F(SchemaTest, FileLeftHalfUpgradedByAnEarlierProgramUpgrades) {
    db.reset();
    QFile::remove(path);
    buildOldFile(path, 1);
    {
        // The steps up to payment_method ran, but the version was never written.
        RawSqlite raw(path);
        // The version still reads 1, so the upgrade begins with steps whose results are already
        // there. ADD COLUMN fails on a column that exists, so the upgrade has to pass over what it
        // finds and add only the rest, beginning here with payment_details.
        raw.exec(R"(
            CREATE TABLE "customers" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" TEXT NOT NULL, "phone" TEXT NULL, "email" TEXT NULL, "address" TEXT NULL, "city" TEXT NULL, "balance" REAL NOT NULL DEFAULT 0.0);
            ALTER TABLE "orders" ADD COLUMN "customer_id" INTEGER NULL REFERENCES customers (id);
            ALTER TABLE "orders" ADD COLUMN "payment_method" TEXT NOT NULL DEFAULT 'cash';
        )");
    }
    reopen();
    EXPECT_EQ(db->connection().userVersion(), 10);
    EXPECT_EQ(db->orders().select().at(0).paymentDetails, std::nullopt);
    const QString freshPath = QDir(home.path()).filePath("fresh.sqlite");
    PosDatabase fresh(freshPath);
    // The finished file must match a new one in shape, which would show a step that was passed
    // over wrongly.
    EXPECT_EQ(shapesOf(*db), shapesOf(fresh));
}

TEST_F(SchemaTest, FileThatCannotBeOpenedFailsEveryStatement) {
    db.reset();
    QDir().mkpath(path);  // a folder where the file should be
    // The object is still created without an error. Two statements on different tables then have
    // to fail, so the error is not limited to the first one.
    reopen();
    EXPECT_THROW(db->categories().select(), DatabaseError);
    EXPECT_THROW(db->settings().select(), DatabaseError);
}

}  // namespace
