#include "features/selling/data/shift_cash_figures.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "features/database/order_tables.h"

namespace kv {
namespace {

// The completed orders of a shift and the cash they left in the drawer: a cash order kept what it
// was paid ("paid" of its payment details; without one its total less what was left due), given back
// on a refund (a "mode" "refund" or a negative total). Held tickets (status 10) took no money. Each
// order's total counts by what it added to the takings (an edit by its difference, db::takingsSql).
// The orders are those created from the shift's opening up to `?2`, found through the orders' status
// and time index, both bounds serving it.
const std::string& shiftOrderFiguresSql() {
    static const std::string sql = R"sql(
SELECT COUNT(*), TOTAL("takings"), TOTAL(MAX("kept", 0)), TOTAL(MAX(-"kept", 0))
FROM (
  SELECT "takings",
         CASE WHEN "method" IS NOT 'cash' THEN 0 WHEN "refund" THEN -ABS("paid") ELSE "paid" END AS "kept"
  FROM (
    SELECT "payment_method" AS "method", "takings",
           CASE WHEN json_type("d", '$.paid') IN ('integer', 'real') THEN json_extract("d", '$.paid')
                ELSE ABS("total") - CASE WHEN json_type("d", '$.due') IN ('integer', 'real')
                                         THEN json_extract("d", '$.due') ELSE 0 END
           END AS "paid",
           "total" < 0 OR COALESCE(json_extract("d", '$.mode') = 'refund', 0) AS "refund"
    FROM (
      SELECT o."payment_method", o."total", )sql" +
                                   db::takingsSql("total", "o") + R"sql( AS "takings",
             CASE WHEN json_valid(o."payment_details") THEN o."payment_details" END AS "d"
      FROM "orders" o
      WHERE o."status" IN (0, 1) AND o."created_at" >= ?1 AND o."created_at" <= ?2
    )
  )
)
)sql";
    return sql;
}

// Drops and payouts of a shift by their size, and the number of its movements of every type.
constexpr std::string_view kShiftMovementFigures = R"sql(
SELECT COUNT(*), TOTAL(CASE WHEN "type" = 'drop' THEN ABS("amount") END),
       TOTAL(CASE WHEN "type" = 'payout' THEN ABS("amount") END)
FROM "cash_transactions" WHERE "shift_id" = ?1
)sql";

}  // namespace

ShiftCashFigures readShiftCashFigures(db::SqliteConnection& connection, std::int64_t shiftId,
                                      const QDateTime& openedAt, const std::optional<QDateTime>& end) {
    ShiftCashFigures f;
    const std::vector<db::SqlValue> movementArgs{shiftId};
    connection.query(kShiftMovementFigures, movementArgs, [&](const db::RowReader& r) {
        f.movementCount = static_cast<int>(r.int64(0));
        f.drops = roundToCents(r.real(1));
        f.payouts = roundToCents(r.real(2));
    });

    // A shift still open has no upper bound: the largest time stored.
    const std::vector<db::SqlValue> orderArgs{
        openedAt.toSecsSinceEpoch(),
        end ? end->toSecsSinceEpoch() : std::numeric_limits<std::int64_t>::max()};
    connection.query(shiftOrderFiguresSql(), orderArgs, [&](const db::RowReader& r) {
        f.orderCount = static_cast<int>(r.int64(0));
        f.totalSales = r.real(1);
        f.sales = r.real(2);
        f.refunds = r.real(3);
    });
    f.totalSales = roundToCents(f.totalSales);
    f.sales = roundToCents(f.sales);
    f.refunds = roundToCents(f.refunds);
    return f;
}

}  // namespace kv
