#include "features/database/catalog_staging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "core/database/column.h"
#include "core/database/database_error.h"

namespace kv::db {
namespace {

// The catalogue tables, in the order their rows are copied.
constexpr const char* kCatalogTables[] = {"categories", "products", "product_variants", "settings",
                                          "customers"};
constexpr const char* kTableList = "('categories', 'products', 'product_variants', 'settings', 'customers')";

// Copies one table's rows from the copy (attached as "kv_staging").
std::string copyStatement(std::string_view table) {
    std::string sql = table == "customers" ? "INSERT OR REPLACE" : "INSERT";
    sql += " INTO main.\"";
    sql += table;
    sql += "\" SELECT * FROM kv_staging.\"";
    sql += table;
    sql += '"';
    return sql;
}

}  // namespace

bool CatalogStaging::mergeRows(std::string_view table) {
    std::vector<std::string> columns;
    const SqlValue name[] = {std::string(table)};
    database_.query(R"(SELECT "name" FROM pragma_table_info(?) ORDER BY "cid")", name,
                    [&](const RowReader& r) { columns.push_back(quotedIdentifier(r.text(0))); });
    const std::string target = "main." + quotedIdentifier(table);
    const std::string source = "kv_staging." + quotedIdentifier(table);
    // The copy holds every row the database keeps under the same id and server id: the others go
    // (gone from the server, or written here while the copy was made).
    const std::string outer = quotedIdentifier(table);
    std::int64_t changes =
        database_.execute("DELETE FROM " + target + " WHERE NOT EXISTS (SELECT 1 FROM " + source +
                          " AS \"s\" WHERE \"s\".\"id\" = " + outer +
                          ".\"id\" AND \"s\".\"remote_id\" = " + outer + ".\"remote_id\")");
    // Then every row of the copy: new ones inserted, the others updated where a value differs.
    std::string sql = "INSERT INTO " + target + " AS \"t\" SELECT * FROM " + source +
                      " WHERE true ON CONFLICT(\"id\") DO UPDATE SET ";
    std::string differs;
    for (const auto& column : columns) {
        if (column == "\"id\"") continue;
        if (!differs.empty()) {
            sql += ", ";
            differs += " OR ";
        }
        sql += column + " = excluded." + column;
        differs += "\"t\"." + column + " IS NOT excluded." + column;
    }
    sql += " WHERE " + differs;
    changes += database_.execute(sql);
    return changes > 0;
}

CatalogStaging::CatalogStaging(SqliteConnection& database) : database_(database) {
    database_.ensureOpen();
    // The shape of the database's own tables, as its file states them (an upgraded table has its
    // added columns at the end): the copy must match it column for column and index for index.
    std::string sql =
        "SELECT \"type\", \"sql\", \"name\", \"tbl_name\" FROM sqlite_master WHERE \"sql\" IS NOT NULL AND "
        "\"type\" IN ('table', 'index') AND \"tbl_name\" IN ";
    sql += kTableList;
    database_.query(sql, {}, [this](const RowReader& r) {
        if (r.text(0) == "table") {
            tables_.emplace_back(r.text(1));
        } else {
            const std::string_view table = r.text(3);
            indexes_.push_back({.sql = std::string(r.text(1)),
                                .ofProductRows = table == "products" || table == "product_variants"});
        }
    });
    // Read before the copy is written: a row the database gets meanwhile is not in the copy under
    // its id, and replace() takes it out again.
    known_ = KnownIds::of(database_);
    sql = "SELECT \"name\", \"seq\" FROM sqlite_sequence WHERE \"name\" IN ";
    sql += kTableList;
    database_.query(
        sql, {}, [this](const RowReader& r) { sequences_.emplace_back(std::string(r.text(0)), r.int64(1)); });

    file_.setFileTemplate(
        QDir(QFileInfo(database_.path()).absolutePath()).filePath("catalog-staging-XXXXXX"));
    if (!file_.open())
        throw DatabaseError("could not make the catalogue's scratch copy: " +
                            file_.errorString().toStdString());
    file_.close();  // SQLite opens it by its name; the empty file is an empty database
    copy_ = std::make_unique<SqliteConnection>(
        file_.fileName(), [this](SqliteConnection& c) { prepareCopy(c); },
        ConnectionOptions{.trackRows = false, .oneThread = true});
    copy_->ensureOpen();
}

CatalogStaging::~CatalogStaging() {
    copy_.reset();  // closed before its file goes
}

void CatalogStaging::prepareCopy(SqliteConnection& copy) {
    // A scratch file, worth nothing once closed: no log, no sync to the disk.
    copy.executeScript("PRAGMA journal_mode = OFF");
    copy.executeScript("PRAGMA synchronous = OFF");
    // Room for the pages of a large import: rows are written once, not spilled and read again.
    copy.executeScript("PRAGMA cache_size = -65536");
    for (const auto& sql : tables_) copy.executeScript(sql);
    for (const auto& [table, seq] : sequences_) {
        const SqlValue args[] = {table, seq};
        copy.execute("INSERT INTO sqlite_sequence (\"name\", \"seq\") VALUES (?, ?)", args);
    }
}

void CatalogStaging::seal() {
    if (!copy_) return;
    // The lookup indexes made at once from the rows in place, outside the database's lock; the
    // sort on worker threads of SQLite's own.
    copy_->executeScript("PRAGMA threads = 2");
    for (const auto& index : indexes_) {
        if (!known_.empty() && index.ofProductRows) continue;  // the replace compares rows instead
        copy_->executeScript(index.sql);
    }
    copy_.reset();
}

TableSet CatalogStaging::replace(const CatalogWriter::Counts& written) {
    seal();

    const SqlValue path[] = {file_.fileName().toStdString()};
    database_.execute("ATTACH DATABASE ? AS kv_staging", path);
    // The commit does not wait for the disk to take the log: the checkpoint that follows the pull
    // does, and the next sale's commit would. Until then a power cut may lose the new catalogue,
    // never a sale, and leaves the file whole: the pull is simply made again.
    database_.executeScript("PRAGMA synchronous = NORMAL");
    const auto restore = [this] {
        try {
            database_.executeScript("PRAGMA synchronous = FULL");
            database_.executeScript("DETACH DATABASE kv_staging");
        } catch (...) {
        }
    };
    TableSet changed;
    try {
        QElapsedTimer held;
        held.start();
        Transaction transaction(database_);
        if (known_.empty()) {
            changed = CatalogWriter::wipe(database_);
            for (const char* table : kCatalogTables) {
                // The tables are empty but for the customers made at this till: rows and index
                // entries are copied in order. A customer sent with the id of one made here replaces
                // it, as an import writes it.
                database_.execute(copyStatement(table));
            }
        } else {
            changed = CatalogWriter::wipe(database_, /*products=*/false);
            for (const char* table : {"categories", "settings", "customers"})
                database_.execute(copyStatement(table));
            for (const char* table : {"products", "product_variants"}) {
                if (mergeRows(table)) changed.emplace(table);
            }
        }
        // The back office's balance does not hold what this terminal sold on account and has not
        // sent yet: that stays owed on top of it.
        database_.execute(
            R"(UPDATE main."customers" SET "balance" = "balance" + "pending"."change"
               FROM (SELECT "customer_id" AS "id", SUM("balance_change") AS "change" FROM main."orders"
                     WHERE "status" = 0 AND "customer_id" IS NOT NULL AND "balance_change" != 0
                     GROUP BY "customer_id") AS "pending"
               WHERE main."customers"."id" = "pending"."id" AND "pending"."id" IN (SELECT "id" FROM kv_staging."customers"))");
        written.addWrittenTo(changed);
        database_.announce(changed);
        transaction.commit();
        writeLockMs_ = static_cast<double>(held.nsecsElapsed()) / 1e6;
    } catch (...) {
        restore();
        throw;
    }
    restore();
    return changed;
}

}  // namespace kv::db
