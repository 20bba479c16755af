#include "features/database/migrations.h"

#include <string>

#include "features/database/pos_database.h"

namespace kv::db {

namespace {

// Fills `column` of the stored orders whose payment details have this "mode" with their whole-number
// "original_order_id".
void fillOriginalOrder(SqliteConnection& c, const std::string& column, const std::string& mode) {
    c.execute(
        "UPDATE \"orders\" SET \"" + column +
        "\" = CAST(json_extract(\"payment_details\", '$.original_order_id') AS INTEGER) "
        "WHERE json_valid(\"payment_details\") AND json_type(\"payment_details\", '$.mode') = 'text' AND "
        "json_extract(\"payment_details\", '$.mode') = '" +
        mode +
        "' AND (json_type(\"payment_details\", '$.original_order_id') = 'integer' OR "
        "(json_type(\"payment_details\", '$.original_order_id') = 'real' AND "
        "json_extract(\"payment_details\", '$.original_order_id') = "
        "CAST(json_extract(\"payment_details\", '$.original_order_id') AS INTEGER)))");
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
    if (from < 6) {
        addColumn<Orders>(c, "balance_change");
        // The sales not yet sent keep the change they made, as their checkout recorded it: the "due"
        // of a sale to a customer, given back on a refund.
        c.executeScript(R"(UPDATE "orders" SET "balance_change" = CASE
                WHEN json_extract("payment_details", '$.mode') = 'refund'
                THEN -json_extract("payment_details", '$.due')
                ELSE json_extract("payment_details", '$.due') END
            WHERE "status" = 0 AND "customer_id" IS NOT NULL AND json_valid("payment_details")
                AND json_type("payment_details", '$.due') IN ('integer', 'real'))");
    }
    if (from < 7) {
        // The refunded order of every stored refund, as refundedOrderId reads it from the details.
        addColumn<Orders>(c, "refund_of");
        fillOriginalOrder(c, "refund_of", "refund");
    }
    if (from < 8) {
        // The replaced order of every stored edit, as editedOrderId reads it from the details.
        addColumn<Orders>(c, "edit_of");
        fillOriginalOrder(c, "edit_of", "edit");
    }
    if (from < 9) {
        // The back office's own settings of each product: empty until a pull or a save brings them.
        addColumn<Products>(c, "details");
    }
    if (from < 10) {
        // Whether a pending order went up without an answer: none is known to have (0).
        addColumn<Orders>(c, "push_state");
    }
}

// The lookups of the till: a scan finds a product or variant by barcode or sku, a product's variants
// come by its server id, the grid pages through a category, an order's lines come by order, the
// pending orders and a shift's orders by status and time, a shift's cash movements by shift, the
// order history newest first (or over a span of time) by time, and the refunds and the edit of an
// order by the order they refund or replace. Indexes only: the tables and the schema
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
        {"idx_cash_transactions_shift", "cash_transactions", {"shift_id"}},
        {"idx_orders_created", "orders", {"created_at", "id"}},
        {"idx_orders_refund_of", "orders", {"refund_of"}},
        {"idx_orders_edit_of", "orders", {"edit_of"}},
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
