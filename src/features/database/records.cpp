// The insert forms of the change records: the columns required on insert as plain arguments.

#include "features/database/catalog_tables.h"
#include "features/database/order_tables.h"
#include "features/database/shift_tables.h"

namespace kv::db {

CategoriesCompanion CategoriesCompanion::insert(std::int64_t remoteId, Json name) {
    CategoriesCompanion c;
    c.remoteId = remoteId;
    c.name = std::move(name);
    return c;
}

ProductsCompanion ProductsCompanion::insert(std::int64_t remoteId, Json name, std::string sku, double price,
                                            double taxRate) {
    ProductsCompanion c;
    c.remoteId = remoteId;
    c.name = std::move(name);
    c.sku = std::move(sku);
    c.price = price;
    c.taxRate = taxRate;
    return c;
}

ProductVariantsCompanion ProductVariantsCompanion::insert(std::int64_t remoteId, std::int64_t productId,
                                                          std::string sku, double price,
                                                          double stockQuantity) {
    ProductVariantsCompanion c;
    c.remoteId = remoteId;
    c.productId = productId;
    c.sku = std::move(sku);
    c.price = price;
    c.stockQuantity = stockQuantity;
    return c;
}

SettingsCompanion SettingsCompanion::insert(std::string key, Json value) {
    SettingsCompanion c;
    c.key = std::move(key);
    c.value = std::move(value);
    return c;
}

CustomersCompanion CustomersCompanion::insert(std::string name) {
    CustomersCompanion c;
    c.name = std::move(name);
    return c;
}

OrdersCompanion OrdersCompanion::insert(std::string uuid, double total, double taxTotal, double subtotal) {
    OrdersCompanion c;
    c.uuid = std::move(uuid);
    c.total = total;
    c.taxTotal = taxTotal;
    c.subtotal = subtotal;
    return c;
}

OrderItemsCompanion OrderItemsCompanion::insert(std::int64_t orderId, std::int64_t productId,
                                                std::string productName, double quantity, double price,
                                                double tax) {
    OrderItemsCompanion c;
    c.orderId = orderId;
    c.productId = productId;
    c.productName = std::move(productName);
    c.quantity = quantity;
    c.price = price;
    c.tax = tax;
    return c;
}

ShiftsCompanion ShiftsCompanion::insert(std::int64_t branchId, std::int64_t userId, QDateTime openedAt) {
    ShiftsCompanion c;
    c.branchId = branchId;
    c.userId = userId;
    c.openedAt = std::move(openedAt);
    return c;
}

CashTransactionsCompanion CashTransactionsCompanion::insert(std::int64_t shiftId, std::int64_t userId,
                                                            std::string type, double amount) {
    CashTransactionsCompanion c;
    c.shiftId = shiftId;
    c.userId = userId;
    c.type = std::move(type);
    c.amount = amount;
    return c;
}

}  // namespace kv::db
