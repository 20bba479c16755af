#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/database/connection.h"
#include "core/database/table.h"

namespace kv::db {

// One table of a schema: its name and its creation statement.
struct SchemaEntity {
    std::string name;
    std::string createStatement;

    template <class Desc>
    static SchemaEntity of() {
        return {std::string(Desc::tableName), Table<Desc>::createStatement()};
    }
};

// An index of the lookups a feature makes: "CREATE INDEX IF NOT EXISTS" name ON table (columns).
struct IndexSpec {
    std::string name;
    std::string table;
    std::vector<std::string> columns;

    std::string createStatement() const;
};

// What a database file holds at the current version, and how an older file gets there.
struct Schema {
    std::int64_t version = 0;
    // The tables in creation order, as a new file creates them.
    std::vector<SchemaEntity> entities;
    // The steps from an older version (1 up to version - 1) to the current one, without the
    // transaction; prepareSchema runs them in one.
    std::function<void(SqliteConnection&, std::int64_t fromVersion)> upgrade;
    // Indexes are no part of the version: a file of the current version that lacks one gains it at
    // opening (a file written by an earlier program of the same version), and the version stays.
    std::vector<IndexSpec> indexes;
};

// Brings a freshly opened file to the schema: creates the tables of a new file, upgrades an older
// one, and refuses a file written by a newer program (DatabaseError, the file left as it is). Runs
// in one transaction together with the final user_version, so a failure leaves the file at its old
// version. Then adds the indexes the file lacks, in one transaction, without touching the version.
// Meant as the connection's setup.
void prepareSchema(SqliteConnection& connection, const Schema& schema);

// Upgrade steps.
template <class Desc>
void createTable(SqliteConnection& connection) {
    connection.executeScript(Table<Desc>::createStatement());
}

// Adds a column unless the table already has it: a file left half-upgraded by an earlier program
// (one that did not run its steps in a transaction) upgrades without a duplicate-column error.
bool hasColumn(SqliteConnection& connection, std::string_view table, std::string_view column);

// The names of the file's own indexes (not those SQLite makes for keys and UNIQUE columns).
std::vector<std::string> indexNames(SqliteConnection& connection);

template <class Desc>
void addColumn(SqliteConnection& connection, std::string_view column) {
    if (!hasColumn(connection, Desc::tableName, column)) {
        connection.executeScript(Table<Desc>::addColumnStatement(column));
    }
}

}  // namespace kv::db
