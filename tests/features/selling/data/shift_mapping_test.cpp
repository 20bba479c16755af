// Reading the shift the server sends: every value of the kind it must have, or no server summary.

#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/selling/data/shift_repository_impl.h"

using namespace kv;

namespace {

// The reply the tests below start from, parsed anew on each call so that one test can alter its
// copy without touching another's. It mixes number forms on purpose of the checks: whole amounts
// beside 130.5, a count written 3.0, minutes with a fraction, and nulls where a value may be
// absent.
Json serverShift() {
    return Json::parse(R"({
        "id": 12, "branch_id": 1, "user_id": 7, "terminal_license_id": null, "status": "closed",
        "opened_at": "2026-01-15T10:00:00.000Z", "closed_at": "2026-01-15T11:29:59Z",
        "opening_amount": 100, "expected_closing_amount": 130.5, "actual_closing_amount": 125,
        "difference": -5.5, "notes": null, "cashier_name": "Nadia",
        "summary": {
            "cashier": "Nadia", "opened_at": "2026-01-15 10:00", "closed_at": null,
            "duration_minutes": 89.9, "opening_amount": 100, "expected_cash": 130.5, "total_sales": 210,
            "order_count": 4, "cash_sales": 80, "cash_refunds": 0, "cash_drops": 50, "cash_payouts": 0,
            "orders_by_payment_method": {"cash": {"count": 3.0, "total": 170}, "card": {"count": 1, "total": 40}},
            "transaction_count": 2
        }
    })");
}

TEST(ShiftMappingTest, AServerShiftReadsFieldByField) {
    const Shift shift = ShiftRepositoryImpl::mapFromApi(serverShift());
    // The server's id 12 becomes remoteId; id is the key of the terminal's own row, which a mapped
    // reply does not have.
    EXPECT_EQ(shift.id, std::nullopt);
    EXPECT_EQ(shift.remoteId, 12);
    EXPECT_EQ(shift.branchId, 1);
    EXPECT_EQ(shift.userId, 7);
    EXPECT_EQ(shift.terminalLicenseId, std::nullopt);
    EXPECT_EQ(shift.status, "closed");
    // One time in the reply carries milliseconds and the other does not; both must read as the
    // same UTC clock time they were sent with.
    EXPECT_EQ(shift.openedAt, QDateTime(QDate(2026, 1, 15), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(shift.closedAt, QDateTime(QDate(2026, 1, 15), QTime(11, 29, 59), Qt::UTC));
    EXPECT_EQ(shift.expectedClosingAmount, 130.5);
    EXPECT_EQ(shift.difference, -5.5);
    EXPECT_EQ(shift.notes, std::nullopt);
    EXPECT_EQ(shift.cashierName, std::optional<QString>("Nadia"));

    ASSERT_TRUE(shift.summary);
    const ShiftSummary& s = *shift.summary;
    // The summary's times stay the text the server sent, unlike the shift's own, and 89.9 minutes
    // is cut to 89, not rounded to 90. The per-method totals are left out of this value and
    // compared on their own below.
    EXPECT_EQ(s, (ShiftSummary{.cashier = "Nadia",
                               .openedAt = "2026-01-15 10:00",
                               .closedAt = std::nullopt,
                               .durationMinutes = 89,
                               .openingAmount = 100,
                               .expectedCash = 130.5,
                               .totalSales = 210,
                               .orderCount = 4,
                               .cashSales = 80,
                               .cashRefunds = 0,
                               .cashDrops = 50,
                               .cashPayouts = 0,
                               .transactionCount = 2}));
    // A count sent as 3.0 is still the whole number 3, whereas an id of 12.5 is refused further
    // down.
    EXPECT_EQ(s.ordersByPaymentMethod, (PaymentMethodTotals{{"cash", {3, 170}}, {"card", {1, 40}}}));
}

TEST(ShiftMappingTest, MissingSummaryValuesTakeTheirDefaults) {
    Json reply = serverShift();
    // An empty summary object still yields a summary: the cashier falls back to "Unknown", the
    // opening time to empty text, and the other fields to the struct's own defaults.
    reply["summary"] = Json::object();
    EXPECT_EQ(*ShiftRepositoryImpl::mapFromApi(reply).summary,
              (ShiftSummary{.cashier = "Unknown", .openedAt = ""}));
    // With the key gone altogether there is no summary at all, so callers can tell "none sent"
    // from "sent but empty".
    reply.erase("summary");
    EXPECT_EQ(ShiftRepositoryImpl::mapFromApi(reply).summary, std::nullopt);
}

TEST(ShiftMappingTest, AValueOfTheWrongKindIsRefused) {
    // Each row overwrites one value that the sample reply already has. Rows cover null where a
    // value is required, text in place of a number and the reverse, and times that do not parse.
    // 1e300 is a number, but far too large for whole minutes, so it must be refused before it is
    // converted.
    const std::vector<std::pair<Json::json_pointer, Json>> broken = {
        {Json::json_pointer("/branch_id"), nullptr},
        {Json::json_pointer("/user_id"), "7"},
        {Json::json_pointer("/id"), 12.5},
        {Json::json_pointer("/status"), nullptr},
        {Json::json_pointer("/opened_at"), 1768471200},
        {Json::json_pointer("/opened_at"), "yesterday"},
        {Json::json_pointer("/closed_at"), "later"},
        {Json::json_pointer("/opening_amount"), "100"},
        {Json::json_pointer("/difference"), "-5"},
        {Json::json_pointer("/cashier_name"), 5},
        {Json::json_pointer("/summary"), "none"},
        {Json::json_pointer("/summary/cashier"), false},
        {Json::json_pointer("/summary/order_count"), "4"},
        {Json::json_pointer("/summary/duration_minutes"), 1e300},
        {Json::json_pointer("/summary/orders_by_payment_method"), Json::array()},
        {Json::json_pointer("/summary/orders_by_payment_method/cash/count"), nullptr},
        {Json::json_pointer("/summary/orders_by_payment_method/card"), 40},
    };
    for (const auto& [where, value] : broken) {
        SCOPED_TRACE(where.to_string() + " = " + value.dump());
        // A fresh copy per row keeps a single broken value in the reply, so the throw can only
        // come from the place named in the trace.
        Json reply = serverShift();
        reply[where] = value;
        EXPECT_THROW(ShiftRepositoryImpl::mapFromApi(reply), kv::Exception);
    }
    EXPECT_THROW(ShiftRepositoryImpl::mapFromApi(Json::array()), kv::Exception);
}

}  // namespace
