#include "features/database/migrations.h"

#include "features/database/pos_database.h"

namespace kv::db {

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

// The lookups of the till: a scan finds a product or variant by barcode or sku, a product's variants
// come by its server id, the grid pages through a category, an order's lines come by order, and the
// pending orders and a shift's orders by status and time. Indexes only: the tables and the schema
// version stay as they are, so older programs read the file as before.
const std::vector<IndexSpec>& posIndexes() {
    static const std::vector<IndexSpec> indexes = {
        {"idx_products_barcode", "products", {"barcode"}},
        {"idx_products_sku", "products", {"sku"}},
        {"idx_products_category", "products", {"category_id"}},
        {"idx_product_variants_product", "product_variants", {"product_id"}},
        {"idx_product_variants_barcode", "product_variants", {"barcode"}},
        {"idx_product_variants_sku", "product_variants", {"sku"}},
        {"idx_order_items_order", "order_items", {"order_id"}},
        {"idx_orders_status_created", "orders", {"status", "created_at"}},
    };
    return indexes;
}

const Schema& posSchema() {
    static const Schema schema{PosDatabase::schemaVersion, PosDatabase::allSchemaEntities(), runUpgradeSteps,
                               posIndexes()};
    return schema;
}

void preparePosSchema(SqliteConnection& c) {
    prepareSchema(c, posSchema());
}

}  // namespace kv::db
