#include "features/database/catalog_staging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>
#include <future>
#include <optional>
#include <span>

#include "core/database/column.h"
#include "core/database/database_error.h"

namespace kv::db {
namespace {

// The catalogue tables, in the order their rows are copied.
constexpr const char* kCatalogTables[] = {"categories", "products", "product_variants", "settings",
                                          "customers"};
constexpr const char* kTableList = "('categories', 'products', 'product_variants', 'settings', 'customers')";

// The variants are copied into a file of their own, written and indexed beside the other tables' file.
bool inVariantsFile(std::string_view table) {
    return table == "product_variants";
}

// A table of the copy, whose files are attached as "kv_staging" and "kv_staging_variants".
std::string staged(std::string_view table) {
    return std::string(inVariantsFile(table) ? "kv_staging_variants." : "kv_staging.") +
           quotedIdentifier(std::string(table));
}

// Attaches the copy's two files to `connection`.
void attachCopy(SqliteConnection& connection, const std::string& path, const std::string& variantsPath) {
    const SqlValue copy[] = {path};
    connection.execute("ATTACH DATABASE ? AS kv_staging", copy);
    const SqlValue variants[] = {variantsPath};
    connection.execute("ATTACH DATABASE ? AS kv_staging_variants", variants);
}

// Copies one table's rows from the copy (into the database's table `into`, by default its own).
std::string copyStatement(std::string_view table, std::string_view into = {}) {
    std::string sql = table == "customers" ? "INSERT OR REPLACE" : "INSERT";
    sql += " INTO main.";
    sql += quotedIdentifier(std::string(into.empty() ? table : into));
    sql += " SELECT * FROM ";
    sql += staged(table);
    return sql;
}

// A table's columns, quoted, in the file's order.
std::vector<std::string> columnsOf(SqliteConnection& connection, std::string_view table) {
    std::vector<std::string> columns;
    const SqlValue name[] = {std::string(table)};
    connection.query(R"(SELECT "name" FROM pragma_table_info(?) ORDER BY "cid")", name,
                     [&](const RowReader& r) { columns.push_back(quotedIdentifier(r.text(0))); });
    return columns;
}

// "a.c1 IS NOT b.c1 OR ...": whether two rows of the table differ in a column other than the id.
std::string differs(const std::vector<std::string>& columns, std::string_view a, std::string_view b) {
    std::string sql;
    for (const auto& column : columns) {
        if (column == "\"id\"") continue;
        if (!sql.empty()) sql += " OR ";
        sql += std::string(a) + "." + column + " IS NOT " + std::string(b) + "." + column;
    }
    return sql;
}

// The copy's table of the ids of `table` a comparison found (`kind`: "changed" or "gone").
std::string listName(std::string_view kind, std::string_view table) {
    return quotedIdentifier(std::string(kind) + "_" + std::string(table));
}

// The ids one statement gives, read on a connection of its own to the database with the copy
// attached (its own snapshot of the database, on the calling thread).
std::vector<std::int64_t> idsOf(const QString& databasePath, const std::string& copyPath,
                                const std::string& variantsPath, const std::string& sql) {
    SqliteConnection reader(databasePath, nullptr, ConnectionOptions{.trackRows = false, .oneThread = true});
    reader.ensureOpen();
    attachCopy(reader, copyPath, variantsPath);
    std::vector<std::int64_t> ids;
    reader.query(sql, {}, [&](const RowReader& r) { ids.push_back(r.int64(0)); });
    return ids;
}

// The tables a copy over an empty catalogue fills in the database under these names, each in a
// transaction of its own, before they take the catalogue tables' place.
constexpr const char* kSwappedTables[] = {"products", "product_variants"};

std::string nextName(std::string_view table) {
    return "kv_next_" + std::string(table);
}

// `sql` with the table named right after `before` (the table a "CREATE TABLE" makes, or the one
// an index is " ON ") named `to` instead of `from`; nothing when the statement does not name it
// there exactly once.
std::optional<std::string> retargeted(std::string_view sql, std::string_view before, std::string_view from,
                                      std::string_view to) {
    std::optional<std::string> found;
    const std::string quoted = quotedIdentifier(std::string(from));
    for (const std::string& name : {quoted, std::string(from)}) {
        const std::string token = std::string(before) + name;
        const std::size_t at = sql.find(token);
        if (at == std::string_view::npos || sql.find(token, at + 1) != std::string_view::npos) continue;
        const std::size_t end = at + token.size();
        if (name != quoted && end < sql.size() && sql[end] != ' ' && sql[end] != '(') continue;
        if (found) return std::nullopt;  // named both ways
        found = std::string(sql.substr(0, at + before.size())) + quotedIdentifier(std::string(to)) +
                std::string(sql.substr(end));
    }
    return found;
}

}  // namespace

void CatalogStaging::putBackInterruptedSwap(SqliteConnection& database) {
    std::vector<std::pair<std::string, std::string>> indexes;  // (table, statement) on a "kv_next_" table
    bool any = false;
    for (const char* table : kSwappedTables) {
        const SqlValue name[] = {nextName(table)};
        database.query(
            "SELECT \"type\", \"sql\" FROM sqlite_master WHERE \"tbl_name\" = ? AND \"sql\" IS NOT NULL",
            name, [&](const RowReader& r) {
                any = true;
                if (r.text(0) == "index") indexes.emplace_back(table, std::string(r.text(1)));
            });
    }
    if (!any) return;
    // The catalogue's own indexes were moved onto those tables: they go back to the catalogue's.
    Transaction transaction(database);
    for (const char* table : kSwappedTables)
        database.executeScript("DROP TABLE IF EXISTS main." + quotedIdentifier(nextName(table)));
    for (const auto& [table, sql] : indexes) {
        if (const auto back = retargeted(sql, " ON ", nextName(table), table)) database.executeScript(*back);
    }
    transaction.commit();
}

void CatalogStaging::compare() {
    seal();
    if (known_.empty() || !differences_.empty()) return;
    // Four reads side by side, each on its own connection: what the copy holds that the database
    // does not hold as it is, and what the database holds that the copy does not, for products and
    // for variants. None of them locks anything.
    const QString databasePath = database_.path();
    const std::string copyPath = file_.fileName().toStdString();
    const std::string variantsPath = variantsFile_.fileName().toStdString();
    std::vector<std::future<std::vector<std::int64_t>>> reads;
    for (const char* table : {"products", "product_variants"}) {
        const std::string name = quotedIdentifier(table);
        const std::vector<std::string> columns = columnsOf(database_, table);
        const std::string changed =
            "SELECT \"s\".\"id\" FROM " + staged(table) + " AS \"s\" LEFT JOIN main." + name +
            " AS \"m\" ON \"m\".\"id\" = \"s\".\"id\" WHERE \"m\".\"id\" IS NULL OR " +
            differs(columns, "\"m\"", "\"s\"");
        const std::string gone = "SELECT \"m\".\"id\" FROM main." + name +
                                 " AS \"m\" WHERE NOT EXISTS (SELECT 1 FROM " + staged(table) +
                                 " AS \"s\" WHERE \"s\".\"id\" = \"m\".\"id\" AND \"s\".\"remote_id\" = "
                                 "\"m\".\"remote_id\")";
        for (const std::string& sql : {changed, gone}) {
            reads.push_back(std::async(std::launch::async, idsOf, databasePath, copyPath, variantsPath, sql));
        }
    }
    std::vector<std::vector<std::int64_t>> lists;
    std::exception_ptr error;
    for (auto& read : reads) {
        try {
            lists.push_back(read.get());
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);

    // The ids go into the copy, still without any lock on the database, so that the replace takes
    // each list in with one statement, however long it is.
    SqliteConnection copy(file_.fileName(), nullptr,
                          ConnectionOptions{.trackRows = false, .oneThread = true, .scratch = true});
    copy.ensureOpen();
    Transaction transaction(copy);
    std::vector<Difference> found;
    std::size_t at = 0;
    for (const char* table : {"products", "product_variants"}) {
        Difference& difference = found.emplace_back(Difference{.table = table});
        for (const char* kind : {"changed", "gone"}) {
            const std::vector<std::int64_t>& ids = lists[at++];
            (std::string_view(kind) == "changed" ? difference.changed : difference.gone) = ids.size();
            const std::string list = listName(kind, table);
            copy.executeScript("CREATE TABLE " + list + " (\"id\" INTEGER PRIMARY KEY)");
            auto insert = copy.statement("INSERT INTO " + list + " VALUES (?)");
            for (const std::int64_t id : ids) insert.bind(1, id).run();
        }
    }
    transaction.commit();
    differences_ = std::move(found);
}

bool CatalogStaging::applyDifference(const Difference& difference) {
    const std::string& table = difference.table;
    const std::string target = "main." + quotedIdentifier(table);
    const std::string source = staged(table);
    const std::string outer = quotedIdentifier(table);
    std::int64_t changes = 0;
    // Rows written at the till since the staging began (their ids come after the sequence it started
    // from) that the copy does not hold under the same id and server id: also those written after
    // the comparison.
    std::int64_t sequence = 0;
    for (const auto& [name, seq] : sequences_) {
        if (name == table) sequence = seq;
    }
    const SqlValue after[] = {sequence};
    const std::string sinceStaging = " WHERE \"id\" > ? AND NOT EXISTS (SELECT 1 FROM " + source +
                                     " AS \"s\" WHERE \"s\".\"id\" = " + outer +
                                     ".\"id\" AND \"s\".\"remote_id\" = " + outer + ".\"remote_id\")";
    const std::string inGone =
        " WHERE \"id\" IN (SELECT \"id\" FROM kv_staging." + listName("gone", table) + ")";
    const std::string inChanged =
        " WHERE \"id\" IN (SELECT \"id\" FROM kv_staging." + listName("changed", table) + ")";
    // The products whose texts the search must read again: those of every row about to be written,
    // as they are now and as the copy has them (a variant may move to another product).
    const std::string product = table == "products" ? "\"remote_id\"" : "\"product_id\"";
    const auto collect = [&](const std::string& from, const std::string& where,
                             std::span<const SqlValue> args = {}) {
        database_.query("SELECT " + product + " FROM " + from + where, args,
                        [&](const RowReader& r) { writtenProducts_.push_back(r.int64(0)); });
    };
    collect(target, sinceStaging, after);
    if (difference.gone > 0) collect(target, inGone);
    if (difference.changed > 0) {
        collect(target, inChanged);
        collect(source, inChanged);
    }
    changes += database_.execute("DELETE FROM " + target + sinceStaging, after);
    // The rows the copy does not hold (gone from the server, or written here while it was made).
    if (difference.gone > 0) changes += database_.execute("DELETE FROM " + target + inGone);
    // New rows inserted, the others updated where a value differs (still, at this moment).
    if (difference.changed > 0) {
        const std::vector<std::string> columns = columnsOf(database_, table);
        std::string sql = "INSERT INTO " + target + " AS \"t\" SELECT * FROM " + source + inChanged +
                          " ON CONFLICT(\"id\") DO UPDATE SET ";
        bool first = true;
        for (const auto& column : columns) {
            if (column == "\"id\"") continue;
            if (!first) sql += ", ";
            first = false;
            sql += column + " = excluded." + column;
        }
        sql += " WHERE " + differs(columns, "\"t\"", "excluded");
        changes += database_.execute(sql);
    }
    return changes > 0;
}

CatalogStaging::CatalogStaging(SqliteConnection& database) : database_(database) {
    database_.ensureOpen();
    putBackInterruptedSwap(database_);
    // The shape of the database's own tables, as its file states them (an upgraded table has its
    // added columns at the end): the copy must match it column for column and index for index.
    std::string sql =
        "SELECT \"type\", \"sql\", \"name\", \"tbl_name\" FROM sqlite_master WHERE \"sql\" IS NOT NULL AND "
        "\"type\" IN ('table', 'index') AND \"tbl_name\" IN ";
    sql += kTableList;
    database_.query(sql, {}, [this](const RowReader& r) {
        const std::string_view table = r.text(3);
        if (r.text(0) == "table") {
            tables_.push_back({.name = std::string(table),
                               .sql = std::string(r.text(1)),
                               .ofVariants = inVariantsFile(table)});
        } else {
            indexes_.push_back({.name = std::string(r.text(2)),
                                .table = std::string(table),
                                .sql = std::string(r.text(1)),
                                .ofProductRows = table == "products" || table == "product_variants",
                                .ofVariants = inVariantsFile(table)});
        }
    });
    // Read before the copy is written: a row the database gets meanwhile is not in the copy under
    // its id, and replace() takes it out again.
    known_ = KnownIds::of(database_);
    sql = "SELECT \"name\", \"seq\" FROM sqlite_sequence WHERE \"name\" IN ";
    sql += kTableList;
    database_.query(
        sql, {}, [this](const RowReader& r) { sequences_.emplace_back(std::string(r.text(0)), r.int64(1)); });

    const auto open = [this](QTemporaryFile& file, bool variants) {
        file.setFileTemplate(
            QDir(QFileInfo(database_.path()).absolutePath()).filePath("catalog-staging-XXXXXX"));
        if (!file.open())
            throw DatabaseError("could not make the catalogue's scratch copy: " +
                                file.errorString().toStdString());
        file.close();  // SQLite opens it by its name; the empty file is an empty database
        auto copy = std::make_unique<SqliteConnection>(
            file.fileName(), [this, variants](SqliteConnection& c) { prepareCopy(c, variants); },
            ConnectionOptions{.trackRows = false, .oneThread = true, .scratch = true});
        copy->ensureOpen();
        return copy;
    };
    copy_ = open(file_, false);
    variantsCopy_ = open(variantsFile_, true);
}

CatalogStaging::~CatalogStaging() {
    if (variantsSealed_.valid()) variantsSealed_.wait();
    // Closed before their files go.
    copy_.reset();
    variantsCopy_.reset();
}

void CatalogStaging::prepareCopy(SqliteConnection& copy, bool variants) {
    // Room for the pages of a large import: rows are written once, not spilled and read again.
    copy.executeScript("PRAGMA cache_size = -65536");
    for (const auto& table : tables_) {
        if (table.ofVariants == variants) copy.executeScript(table.sql);
    }
    for (const auto& [table, seq] : sequences_) {
        if (inVariantsFile(table) != variants) continue;
        const SqlValue args[] = {table, seq};
        copy.execute("INSERT INTO sqlite_sequence (\"name\", \"seq\") VALUES (?, ?)", args);
    }
}

void CatalogStaging::seal() {
    startSealing();
    waitSealed();
}

void CatalogStaging::waitSealed() const {
    const std::shared_future<void> sealed = variantsSealed_;  // a copy of its own, for any thread
    if (sealed.valid()) sealed.get();
}

void CatalogStaging::attachSealedVariants(SqliteConnection& reader) const {
    waitSealed();
    const SqlValue path[] = {variantsFile_.fileName().toStdString()};
    reader.execute("ATTACH DATABASE ? AS kv_staging_variants", path);
}

void CatalogStaging::startSealing() {
    if (!copy_) return;
    // The lookup indexes made at once from the rows in place, outside the database's lock, each
    // file's on a thread of its own; the sort on worker threads of SQLite's own, in memory as far
    // as 128 MiB go for each (it takes as much as the page cache may: a million products' keys then sort
    // without being written out and merged).
    const auto index = [this](SqliteConnection& copy, bool variants) {
        copy.executeScript("PRAGMA threads = 2");
        copy.executeScript("PRAGMA cache_size = -131072");
        for (const auto& index : indexes_) {
            if (index.ofVariants != variants) continue;
            if (!known_.empty() && index.ofProductRows) continue;  // the replace compares rows instead
            copy.executeScript(index.sql);
        }
    };
    variantsSealed_ = std::async(std::launch::async, [this, index] {
                          const auto closing = qScopeGuard([this] { variantsCopy_.reset(); });
                          index(*variantsCopy_, true);
                      }).share();
    const auto closing = qScopeGuard([this] { copy_.reset(); });
    index(*copy_, false);
}

bool CatalogStaging::prepareSwap() {
    std::vector<std::string> statements;
    for (const auto& table : tables_) {
        for (const char* swapped : kSwappedTables) {
            if (table.name != swapped) continue;
            const auto sql = retargeted(table.sql, "CREATE TABLE ", table.name, nextName(table.name));
            if (!sql) return false;
            statements.push_back(*sql);
        }
    }
    // The lookup indexes of products and variants go over to the new tables under their own names
    // (an index's name is the database's, not its table's). The tables they leave are empty but for
    // what the till writes meanwhile, which the replace deletes anyway.
    for (const auto& index : indexes_) {
        if (!index.ofProductRows) continue;
        const auto sql = retargeted(index.sql, " ON ", index.table, nextName(index.table));
        if (!sql) return false;
        statements.push_back("DROP INDEX main." + quotedIdentifier(index.name));
        statements.push_back(*sql);
    }
    Transaction transaction(database_);
    for (const auto& sql : statements) database_.executeScript(sql);
    transaction.commit();
    return true;
}

void CatalogStaging::swapIn() {
    for (const char* table : kSwappedTables) {
        // Ids go on from the highest either table gave.
        std::optional<std::int64_t> sequence;
        const SqlValue name[] = {std::string(table)};
        database_.query(R"(SELECT "seq" FROM main."sqlite_sequence" WHERE "name" = ?)", name,
                        [&](const RowReader& r) { sequence = r.int64(0); });
        database_.executeScript("DROP TABLE main." + quotedIdentifier(table));
        database_.executeScript("ALTER TABLE main." + quotedIdentifier(nextName(table)) + " RENAME TO " +
                                quotedIdentifier(table));
        if (!sequence) continue;
        const SqlValue args[] = {*sequence, std::string(table)};
        if (database_.execute(R"(UPDATE main."sqlite_sequence" SET "seq" = MAX("seq", ?) WHERE "name" = ?)",
                              args) == 0)
            database_.execute(R"(INSERT INTO main."sqlite_sequence" ("seq", "name") VALUES (?, ?))", args);
    }
}

TableSet CatalogStaging::replace(const CatalogWriter::Counts& written) {
    startSealing();
    if (!known_.empty()) compare();  // which seals the variants' file first

    attachCopy(database_, file_.fileName().toStdString(), variantsFile_.fileName().toStdString());
    // The commit does not wait for the disk to take the log: the checkpoint that follows the pull
    // does, and the next sale's commit would. Until then a power cut may lose the new catalogue,
    // never a sale, and leaves the file whole: the pull is simply made again.
    database_.executeScript("PRAGMA synchronous = NORMAL");
    const auto restore = [this] {
        try {
            database_.executeScript("PRAGMA synchronous = FULL");
            database_.executeScript("DETACH DATABASE kv_staging");
            database_.executeScript("DETACH DATABASE kv_staging_variants");
        } catch (...) {
        }
    };
    writeLockMs_ = 0;
    const auto holding = [this](const auto& work) {
        QElapsedTimer held;
        held.start();
        work();
        writeLockMs_ = std::max(writeLockMs_, static_cast<double>(held.nsecsElapsed()) / 1e6);
    };
    TableSet changed;
    try {
        // Over an empty catalogue the products and variants are copied into tables of their own in
        // the database first, each table in a transaction of its own (a sale waits for one table's
        // copy, not for the whole catalogue's), and those tables then take the catalogue tables'
        // place in the last transaction: until it commits, the catalogue is the one it was.
        const bool swapping = known_.empty() && prepareSwap();
        if (swapping) {
            for (const char* table : kSwappedTables) {
                if (inVariantsFile(table)) waitSealed();
                holding([&] {
                    Transaction transaction(database_);
                    database_.execute(copyStatement(table, nextName(table)));
                    transaction.commit();
                });
            }
        }
        holding([&] {
            Transaction transaction(database_);
            if (known_.empty()) {
                changed = CatalogWriter::wipe(database_);
                // The tables are empty but for the customers made at this till: rows and index
                // entries are copied in order. A customer sent with the id of one made here replaces
                // it, as an import writes it. Without the tables of their own, the variants come
                // last, once their file's indexes are made (the other tables are copied meanwhile).
                for (const char* table : kCatalogTables) {
                    if (inVariantsFile(table)) continue;
                    if (swapping && std::string_view(table) == "products") continue;
                    database_.execute(copyStatement(table));
                }
                if (swapping) {
                    swapIn();
                } else {
                    waitSealed();
                    database_.execute(copyStatement("product_variants"));
                }
            } else {
                changed = CatalogWriter::wipe(database_, /*products=*/false);
                for (const char* table : {"categories", "settings", "customers"})
                    database_.execute(copyStatement(table));
                writtenProducts_.clear();
                for (const auto& difference : differences_) {
                    if (applyDifference(difference)) changed.emplace(difference.table);
                }
                std::sort(writtenProducts_.begin(), writtenProducts_.end());
                writtenProducts_.erase(std::unique(writtenProducts_.begin(), writtenProducts_.end()),
                                       writtenProducts_.end());
            }
            // The back office's balance does not hold what this terminal sold on account and has
            // not sent yet: that stays owed on top of it.
            database_.execute(
                R"(UPDATE main."customers" SET "balance" = "balance" + "pending"."change"
                   FROM (SELECT "customer_id" AS "id", SUM("balance_change") AS "change" FROM main."orders"
                         WHERE "status" = 0 AND "customer_id" IS NOT NULL AND "balance_change" != 0
                         GROUP BY "customer_id") AS "pending"
                   WHERE main."customers"."id" = "pending"."id" AND "pending"."id" IN (SELECT "id" FROM kv_staging."customers"))");
            // Those of them that went up without an answer may be in the balance just pulled
            // already (push_state, order_tables.h); so may those of a customer made here, whom the
            // back office may have made with such a sale and sent among these.
            database_.execute(
                R"(UPDATE main."orders" SET "push_state" = 2
                   WHERE "status" = 0 AND "push_state" = 1
                     AND ("customer_id" IN (SELECT "id" FROM kv_staging."customers")
                          OR ("customer_id" < 0 AND EXISTS (SELECT 1 FROM kv_staging."customers"))))");
            written.addWrittenTo(changed);
            database_.announce(changed);
            transaction.commit();
        });
    } catch (...) {
        if (known_.empty()) {
            try {
                putBackInterruptedSwap(database_);
            } catch (...) {
                // Put back when the next pull stages its copy.
            }
        }
        restore();
        throw;
    }
    restore();
    return changed;
}

}  // namespace kv::db
