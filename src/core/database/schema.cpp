#include "core/database/schema.h"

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

void prepareSchema(SqliteConnection& c, const Schema& schema) {
    const std::int64_t version = c.userVersion();
    if (version == schema.version) return;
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
        schema.upgrade(c, version);
    }
    c.executeScript("PRAGMA user_version = " + std::to_string(schema.version) + ";");
    tx.commit();
}

}  // namespace kv::db
