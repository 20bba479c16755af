// The insert forms of the change records: the columns required on insert as plain arguments.

#include <cmath>
#include <limits>

#include "features/database/catalog_tables.h"
#include "features/database/order_tables.h"
#include "features/database/shift_tables.h"

namespace kv::db {

// Starts from a default-made record and assigns only the arguments, as the other insert forms here
// do; fields not named stay as construction left them. Text and JSON are taken by value and moved
// in.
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

// The variant's own remoteId comes before productId; both are 64-bit integers, so swapping them
// still compiles.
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

// Status, opening amount and sync status are not assigned here; the shifts column list declares
// defaults for them: "open", 0.0 and 0.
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

namespace kv::db {

namespace {

// The whole-number "original_order_id" of payment details whose "mode" is `mode`.
std::optional<std::int64_t> originalOrderId(const std::optional<Json>& paymentDetails,
                                            std::string_view mode) {
    if (!paymentDetails || !paymentDetails->is_object()) return std::nullopt;
    const auto stated = paymentDetails->find("mode");
    // The type is tested before get_ref, which throws on a value that is not a string. The
    // comparison is exact, case included.
    if (stated == paymentDetails->end() || !stated->is_string() ||
        stated->get_ref<const std::string&>() != mode)
        return std::nullopt;
    const auto id = paymentDetails->find("original_order_id");
    if (id == paymentDetails->end()) return std::nullopt;
    if (id->is_number_integer()) {
        // An unsigned value above the signed maximum would wrap on conversion: 9223372036854775808
        // would come out as a negative id, so it counts as no id.
        if (id->is_number_unsigned() &&
            id->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return id->get<std::int64_t>();
    }
    if (id->is_number_float()) {
        // 12.0 gives 12, while 12.5 gives nothing. The bound lies just under 2^63 (about
        // 9.223e18), which keeps the cast defined; a number written as a string falls through to
        // nullopt.
        const double value = id->get<double>();
        // A whole number within the range of ids, as SQL compares it with one.
        if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.2e18)
            return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

}  // namespace

// Details carry a single mode, so for the same details at most one of this and editedOrderId gives
// an id.
std::optional<std::int64_t> refundedOrderId(const std::optional<Json>& paymentDetails) {
    return originalOrderId(paymentDetails, "refund");
}

std::optional<std::int64_t> editedOrderId(const std::optional<Json>& paymentDetails) {
    return originalOrderId(paymentDetails, "edit");
}

// An ordinary row yields its plain column. An edit yields only what it changes: with 120 here, 100
// on the edited order and an earlier refund row of -30, 120 - 100 + 30 = 50. COALESCE and TOTAL
// turn a missing order or no refunds into 0 rather than NULL. The alias must not be "e" or "r",
// which the subqueries use themselves.
std::string takingsSql(std::string_view column, std::string_view alias) {
    // "@" stands for the row, "$" for the column.
    std::string sql = R"((CASE WHEN @."edit_of" IS NULL THEN @.$ ELSE @.$
  - COALESCE((SELECT e.$ FROM "orders" e WHERE e."id" = @."edit_of"), 0)
  - (SELECT TOTAL(r.$) FROM "orders" r
     WHERE r."refund_of" = @."edit_of" AND r."status" IN (0, 1) AND r."id" < @."id") END))";
    const std::string quoted = "\"" + std::string(column) + "\"";
    // Each marker is replaced in place and the scan resumes after the inserted text, so a "@" or
    // "$" within the alias or column name is not expanded again.
    for (std::size_t at = 0; (at = sql.find_first_of("@$", at)) != std::string::npos;) {
        const std::string_view with = sql[at] == '@' ? alias : std::string_view(quoted);
        sql.replace(at, 1, with);
        at += with.size();
    }
    return sql;
}

}  // namespace kv::db
