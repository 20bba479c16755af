/*
 * Defines the upgrade path of the local database and hands it to prepareSchema with the current
 * version and table list.
 */
#include "features/pos/data/local/database/migrations.h"

#include "features/pos/data/local/database/pos_database.h"

namespace kv::db {

void runUpgradeSteps(SqliteConnection& c, std::int64_t from) {
    // The steps are separate ifs in ascending order, so an old file gets each one it lacks: from
    // 3, the first two are skipped and the last two run.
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

const Schema& posSchema() {
    static const Schema schema{PosDatabase::schemaVersion, PosDatabase::allSchemaEntities(), runUpgradeSteps};
    return schema;
}

void preparePosSchema(SqliteConnection& c) {
    prepareSchema(c, posSchema());
}

}  // namespace kv::db
