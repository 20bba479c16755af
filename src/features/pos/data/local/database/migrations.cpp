#include "features/pos/data/local/database/migrations.h"

#include <string>

#include "features/pos/data/local/database/pos_database.h"

namespace kv::db {
namespace {

template <class Desc>
void createTable(SqliteConnection& c) {
    c.executeScript(Table<Desc>::createStatement());
}

// Adds a column unless the table already has it: a file left half-upgraded by an earlier program
// (one that did not run its steps in a transaction) upgrades without a duplicate-column error.
template <class Desc>
void addColumn(SqliteConnection& c, std::string_view column) {
    bool present = false;
    const std::vector<SqlValue> args{std::string(Desc::tableName), std::string(column)};
    c.query("SELECT 1 FROM pragma_table_info(?) WHERE name = ?", args,
            [&](const RowReader&) { present = true; });
    if (!present) c.executeScript(Table<Desc>::addColumnStatement(column));
}

}  // namespace

void runUpgradeSteps(SqliteConnection& c, std::int64_t from) {
    if (from < 2) {
        createTable<Customers>(c);
        addColumn<Orders>(c, "customer_id");
    }
    if (from < 3) {
        addColumn<Orders>(c, "payment_method");
        addColumn<Orders>(c, "payment_details");
    }
    if (from < 4) {
        addColumn<Products>(c, "min_price");
        addColumn<Products>(c, "wholesale_price");
        addColumn<ProductVariants>(c, "min_price");
        addColumn<ProductVariants>(c, "wholesale_price");
    }
    if (from < 5) {
        createTable<Shifts>(c);
        createTable<CashTransactions>(c);
    }
}

void preparePosSchema(SqliteConnection& c) {
    const std::int64_t version = c.userVersion();
    if (version == PosDatabase::schemaVersion) return;
    if (version > PosDatabase::schemaVersion) {
        throw DatabaseError("The database file " + c.path().toStdString() + " has schema version " +
                            std::to_string(version) + ", newer than version " +
                            std::to_string(PosDatabase::schemaVersion) +
                            " that this program knows; it was not opened and was left unchanged.");
    }
    Transaction tx(c);
    if (version == 0) {
        for (const auto& entity : PosDatabase::allSchemaEntities()) c.executeScript(entity.createStatement);
    } else {
        runUpgradeSteps(c, version);
    }
    c.executeScript("PRAGMA user_version = " + std::to_string(PosDatabase::schemaVersion) + ";");
    tx.commit();
}

}  // namespace kv::db
