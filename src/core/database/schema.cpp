/*
 * Compares a database file with a Schema and changes only what differs. The stored user_version
 * picks the path in prepareSchema: create, upgrade, refuse, or go straight to the indexes. Indexes
 * are looked up in the file's own catalogue and added last, in a transaction of their own.
 */
#include "core/database/schema.h"

#include <algorithm>
#include <string>

#include "core/database/database_error.h"

namespace kv::db {

bool hasColumn(SqliteConnection& c, std::string_view table, std::string_view column) {
    bool present = false;
    const std::vector<SqlValue> args{std::string(table), std::string(column)};
    c.query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", args,
            [&](const RowReader&) { present = true; });
    return present;
}

std::string IndexSpec::createStatement() const {
    std::string sql =
        "CREATE INDEX IF NOT EXISTS " + quotedIdentifier(name) + " ON " + quotedIdentifier(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i) sql += ", ";
        sql += quotedIdentifier(columns[i]);
    }
    return sql + ");";
}

std::vector<std::string> indexNames(SqliteConnection& c) {
    std::vector<std::string> names;
    // SQLite stores no SQL text for the indexes it makes itself, so the NULL test leaves those
    // out.
    c.query(
        "SELECT \"name\" FROM \"sqlite_schema\" WHERE \"type\" = 'index' AND \"sql\" IS NOT NULL "
        "ORDER BY \"name\"",
        {}, [&](const RowReader& r) { names.emplace_back(r.text(0)); });
    return names;
}

namespace {

void addMissingIndexes(SqliteConnection& c, const Schema& schema) {
    if (schema.indexes.empty()) return;
    const std::vector<std::string> present = indexNames(c);
    std::vector<const IndexSpec*> missing;
    for (const auto& index : schema.indexes) {
        // Matched by name alone: an index whose columns change needs a new name to reach existing
        // files.
        if (std::find(present.begin(), present.end(), index.name) == present.end()) missing.push_back(&index);
    }
    if (missing.empty()) return;
    Transaction tx(c);
    for (const auto* index : missing) c.executeScript(index->createStatement());
    tx.commit();
}

}  // namespace

void prepareSchema(SqliteConnection& c, const Schema& schema) {
    const std::int64_t version = c.userVersion();
    if (version == schema.version) {
        addMissingIndexes(c, schema);
        return;
    }
    if (version > schema.version) {
        throw DatabaseError("The database file " + c.path().toStdString() + " has schema version " +
                            std::to_string(version) + ", newer than version " +
                            std::to_string(schema.version) +
                            " that this program knows; it was not opened and was left unchanged.");
    }
    Transaction tx(c);
    if (version == 0) {
        for (const auto& entity : schema.entities) c.executeScript(entity.createStatement);
    } else if (schema.upgrade) {
        // Called once with the file's version: from 2 to 5 it gets 2 and must cover every step
        // between.
        schema.upgrade(c, version);
    }
    c.executeScript("PRAGMA user_version = " + std::to_string(schema.version) + ";");
    tx.commit();
    // Runs after the steps, since an index may name a column they have just added.
    addMissingIndexes(c, schema);
}

}  // namespace kv::db
