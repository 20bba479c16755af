// The shift store's local side: what it writes, the expected cash and the local summary. The server
// is out of reach here, so every figure is the terminal's own.

#include <gtest/gtest.h>

#include "shift_test_support.h"

using namespace kv;
using kv::test::await;

namespace {

class LocalShiftTest : public kv::test::ShiftStoreTest {
protected:
    void SetUp() override { connectTo(unreachableAddress()); }
};

// Payment details of a fully settled cash sale, where paid is what stays in the drawer: tendered
// less change, as in 60 = 100 - 40.
Json cash(double paid, double tendered, double change) {
    return Json{{"tendered", tendered}, {"change", change}, {"paid", paid}, {"due", 0}};
}

TEST_F(LocalShiftTest, OpeningWritesAnOpenUnsyncedShift) {
    const Shift shift = open(100, QString("Nadia"));

    // The id is taken from the result because the store assigns it; all else is compared with
    // fixed values, and fields not named here, such as remoteId and closedAt, must be at their
    // defaults.
    EXPECT_EQ(shift, (Shift{.id = shift.id,
                            .branchId = 1,
                            .userId = 4,
                            .terminalLicenseId = 3,
                            .status = "open",
                            .openedAt = clock->now(),
                            .openingAmount = 100,
                            .cashierName = QString("Nadia")}));
    const auto row = shiftRow(*shift.id);
    // Status 0 with no remote id marks a row the server has not received yet.
    EXPECT_EQ(row.syncStatus, 0);
    EXPECT_EQ(row.remoteId, std::nullopt);
}

TEST_F(LocalShiftTest, ExpectedCashIsOpeningPlusCashKeptMinusDropsAndPayouts) {
    // The last argument moves the order's time to before the opening, so its 500 must stay out of
    // the expected cash.
    sell("before-opening", 500, "cash", cash(500, 500, 0), -1);
    const std::int64_t id = *open(100).id;
    move(id, "drop", 30);
    move(id, "drop", -20);  // a drop is cash out whatever its sign
    sell("sale", 60, "cash", cash(60, 100, 40));
    // Paid decides, not tendered less change: 40 counts here although 50 - 5 is 45, since 5 is
    // still due.
    sell("sale-change", 45, "cash", Json{{"tendered", 50}, {"change", 5}, {"paid", 40}, {"due", 5}});
    // The paid amount of a refund is given as a positive number; the refund mode makes it cash
    // out.
    sell("refund", -20, "cash", Json{{"paid", 20}, {"mode", "refund"}});
    sell("card", 40, "card", Json{{"paid", 40}});
    // A held order is not a sale yet, so it adds nothing even though it is cash and falls within
    // the shift.
    sell("held", 999, "cash", std::nullopt, 1, Order::kHeld);

    clock->advance(std::chrono::minutes(30));
    const Shift closed = close(id, 125, QString("short"));

    // 100 + (60 + 40) - 20 - 30 - 20
    EXPECT_EQ(closed.expectedClosingAmount, 130);
    EXPECT_EQ(closed.actualClosingAmount, 125);
    // The difference is counted less expected, 125 - 130, so a shortage is negative.
    EXPECT_EQ(closed.difference, -5);
    EXPECT_EQ(closed.status, "closed");
    EXPECT_EQ(closed.closedAt, clock->now());
    EXPECT_EQ(closed.notes, std::optional<QString>("short"));
    const auto stored = movementRows(id);
    ASSERT_EQ(stored.size(), 2u);
    // Drops are stored as negative amounts whichever sign was entered: 30 becomes -30 and -20
    // stays -20.
    EXPECT_EQ(stored[0].amount, -30);
    EXPECT_EQ(stored[1].amount, -20);
    EXPECT_EQ(stored[0].userId, 4);
}

// Only pending and synced cash orders move the drawer. The amount is paid when the details have
// it, otherwise the total less what is due, so 30 with 10 due gives 20. The refund mode or a
// negative total turns it into cash out, and a paid amount that is itself negative is not turned
// back into cash in: -10 leaves 90 of the opening 100.
TEST_F(LocalShiftTest, EachOrderCountsByWhatItLeftInTheDrawer) {
    struct Case {
        const char* name;
        double total;
        const char* method;
        std::optional<Json> details;
        int status;
        double expected;  // with an opening of 100
    };
    const std::vector<Case> cases = {
        {"paid amount, not the total", 50, "cash", cash(45, 50, 5), Order::kPending, 145},
        {"sent orders count", 50, "cash", cash(50, 50, 0), Order::kSynced, 150},
        {"no details: the total", 30, "cash", std::nullopt, Order::kPending, 130},
        {"no paid amount: the total less what is due", 30, "cash", Json{{"due", 10}}, Order::kPending, 120},
        {"partly paid, the rest on the account", 50, "cash", Json{{"paid", 30}, {"due", 20}}, Order::kPending,
         130},
        {"an edit paid its difference", 60, "cash", Json{{"paid", 10}, {"due", 0}, {"mode", "edit"}},
         Order::kPending, 110},
        {"a refund partly settled on the account", -30, "cash",
         Json{{"paid", 20}, {"due", 10}, {"mode", "refund"}}, Order::kPending, 80},
        {"refund by mode", -10, "cash", Json{{"paid", 10}, {"mode", "refund"}}, Order::kPending, 90},
        {"refund by negative total", -10, "cash", Json{{"paid", -10}}, Order::kPending, 90},
        {"held ticket", 50, "cash", cash(50, 50, 0), Order::kHeld, 100},
        {"credit sale", 50, "credit", Json{{"paid", 0}, {"due", 50}}, Order::kPending, 100},
        {"cheque", 50, "cheque", Json{{"paid", 50}}, Order::kPending, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database, so each gets its own shift, and the shift's id in the
        // order key keeps the orders distinct.
        const std::int64_t id = *open(100).id;
        sell(QString("u-%1").arg(id), c.total, c.method, c.details, 1, c.status);
        clock->advance(std::chrono::minutes(5));
        // The counted amount does not matter here, as only the expected figure is compared.
        EXPECT_EQ(close(id, 0).expectedClosingAmount, c.expected);
        clock->advance(std::chrono::minutes(5));  // the next shift starts after this one's orders
    }
}

// A type other than drop or payout keeps its sign and is counted as a transaction, but leaves the
// expected cash alone: 100 - 15 is 85, with the float of 40 not added.
TEST_F(LocalShiftTest, OtherMovementTypesOnlyCount) {
    const std::int64_t id = *open(100).id;
    move(id, "float", 40);
    move(id, "payout", 15, QString("window cleaner"));
    EXPECT_EQ(movementRows(id).at(0).amount, 40);
    EXPECT_EQ(movementRows(id).at(1).description, std::optional<std::string>("window cleaner"));

    const ShiftSummary s = *await(store->getShiftSummary(id)).summary;
    EXPECT_EQ(s.expectedCash, 85);
    EXPECT_EQ(s.cashPayouts, 15);
    EXPECT_EQ(s.transactionCount, 2);
}

TEST_F(LocalShiftTest, TheLocalSummaryOfAClosedShift) {
    // Fixed times are needed because the summary holds them as text in local time: 10:00 UTC is
    // 11:00 in Paris in January.
    clock->setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0, 0), Qt::UTC));
    const std::int64_t id = *open(100, QString("Nadia")).id;
    move(id, "drop", 30);
    sell("sale", 80, "cash", cash(80, 100, 20));
    sell("card", 40, "card", Json{{"paid", 40}});
    sell("held", 70, "cash", cash(70, 70, 0), 2, Order::kHeld);
    clock->setNow(QDateTime(QDate(2026, 1, 15), QTime(11, 29, 59), Qt::UTC));
    close(id, 150);
    clock->advance(std::chrono::hours(3));  // the summary of a closed shift does not move on
    sell("after-closing", 500, "cash", cash(500, 500, 0));

    const Shift shift = await(store->getShiftSummary(id));
    ASSERT_TRUE(shift.summary);
    // The card sale counts in the total (80 + 40 = 120) and in the order count, but not in the
    // cash: 100 + 80 - 30 = 150. The held order and the one after closing are in neither. The
    // shift lasted 89 minutes and 59 seconds, and the incomplete minute is dropped.
    EXPECT_EQ(*shift.summary, (ShiftSummary{.cashier = "Nadia",
                                            .openedAt = "2026-01-15T11:00:00.000",  // Paris time
                                            .closedAt = QString("2026-01-15T12:29:59.000"),
                                            .durationMinutes = 89,
                                            .openingAmount = 100,
                                            .expectedCash = 150,
                                            .totalSales = 120,
                                            .orderCount = 2,
                                            .cashSales = 80,
                                            .cashRefunds = 0,
                                            .cashDrops = 30,
                                            .cashPayouts = 0,
                                            .transactionCount = 1}));
    // The local summary does not break sales down by payment method, even though both cash and
    // card were used; those totals come with the server's summary.
    EXPECT_TRUE(shift.summary->ordersByPaymentMethod.empty());
    EXPECT_EQ(shift.id, id);
    EXPECT_EQ(shift.expectedClosingAmount, 150);
}

TEST_F(LocalShiftTest, AnOpenShiftsSummaryRunsToNow) {
    const std::int64_t id = *open(20, std::nullopt).id;
    sell("sale", 10, "cash", cash(10, 10, 0), 50);
    clock->advance(std::chrono::minutes(45));  // the sale is stamped later than now: it still counts

    // With no closing time, the duration runs to the clock's present, while orders have no upper
    // bound: the sale stamped 5 minutes ahead still brings the cash to 20 + 10.
    const ShiftSummary s = *await(store->getShiftSummary(id)).summary;
    EXPECT_EQ(s.cashier, "Unknown");
    EXPECT_EQ(s.closedAt, std::nullopt);
    EXPECT_EQ(s.durationMinutes, 45);
    EXPECT_EQ(s.expectedCash, 30);
    EXPECT_EQ(s.orderCount, 1);
}

TEST_F(LocalShiftTest, AClosedShiftCannotBeClosedAgain) {
    const std::int64_t id = *open(100).id;
    close(id, 100, QString("first count"));
    // The whole row is kept for comparison, so a second close that changed the count, the notes or
    // the closing time before throwing would show. Moving the clock on makes a rewritten time
    // differ.
    const auto first = shiftRow(id);
    clock->advance(std::chrono::minutes(10));

    EXPECT_THROW(close(id, 80, QString("second count")), ShiftAlreadyClosedError);
    EXPECT_EQ(shiftRow(id), first);
}

TEST_F(LocalShiftTest, AShiftThatDoesNotExistIsAnError) {
    EXPECT_THROW(close(42, 10), ShiftNotFoundError);
    EXPECT_THROW(move(42, "drop", 10), ShiftNotFoundError);
    EXPECT_THROW(await(store->getShiftSummary(42)), ShiftNotFoundError);
    // The refused drop must leave no row behind, or a movement would belong to no shift.
    EXPECT_EQ(count("cash_transactions"), 0);
}

TEST_F(LocalShiftTest, TheActiveShiftIsTheNewestOpenOneOfThatUserAndBranch) {
    // The lookup takes the user first and then the branch, the reverse of openShift, so 7 is the
    // user and 1 the branch throughout. Having no shift is an empty result, not an error.
    EXPECT_EQ(store->getActiveShift(7, 1), std::nullopt);
    const auto first = await(store->openShift(1, 7, 10, std::nullopt, std::nullopt));
    // Moving the clock gives the shifts different opening times, so which one is newest is not
    // left to chance.
    clock->advance(std::chrono::minutes(1));
    const auto second = await(store->openShift(1, 7, 20, std::nullopt, std::nullopt));
    clock->advance(std::chrono::minutes(1));
    await(store->openShift(2, 7, 30, std::nullopt, std::nullopt));  // another branch
    await(store->openShift(1, 8, 40, std::nullopt, std::nullopt));  // another user
    // This is the newest shift of user 7 in branch 1, but once closed it must be passed over in
    // favour of the older open one.
    const auto closedLater = await(store->openShift(1, 7, 50, std::nullopt, std::nullopt));
    close(*closedLater.id, 50);

    EXPECT_EQ(store->getActiveShift(7, 1), second);
    // Closing the newer shift brings the earlier one back as active, since it was never closed;
    // opening another does not end it.
    close(*second.id, 20);
    EXPECT_EQ(store->getActiveShift(7, 1), first);
}

}  // namespace
