// The shift report's data and figures, read from a small terminal database: the figures are the
// close-register screen's, and the report, the shifts list and the printed forms agree on them.

#include <gtest/gtest.h>

#include "../selling/data/shift_test_support.h"
#include "features/documents/domain/shift_figures.h"
#include "features/staff/domain/shift_report.h"

using namespace kv;
using kv::test::await;

namespace {

// Sells, moves cash and closes shifts in a local database, then checks the figures a shift report
// reads back. Control follows one path: open a shift, store orders and movements stamped from the
// test clock, advance that clock, close with a counted amount, then read the report. Orders are
// tied to a shift by their creation time rather than by an id, so the clock's position at open and
// close decides what each report includes. Later tests compare the same figures with the printed
// form's and with the shifts list, which also fills in cashier names.
class ShiftReportTest : public kv::test::ShiftStoreTest {
protected:
    void SetUp() override { connectTo(unreachableAddress()); }

    // Sells two "Tea" at half the total each, so the single line always adds up to the order's
    // total; a negative total gives a negative price, not a negative quantity. The time is passed
    // in rather than taken from the clock, which lets a test place an order before, inside or
    // after a shift.
    void sellAt(const QString& uuid, double total, const QString& method, const QDateTime& at,
                std::optional<Json> details = std::nullopt, int status = Order::kPending) {
        orders.createOrder(
            Order{.uuid = uuid,
                  .total = total,
                  .status = status,
                  .createdAt = at,
                  .items = {OrderItem{.productName = "Tea", .quantity = 2, .price = total / 2}},
                  .paymentMethod = method,
                  .paymentDetails = std::move(details)},
            0);
    }
    // Reads the shift row again on each call, so a report taken after close() sees the closing;
    // one taken earlier has to be requested anew.
    ShiftReport report(std::int64_t id) { return ShiftReport::read(db->connection(), shiftRow(id)); }
};

Json paid(double amount, double due = 0) {
    return Json{{"paid", amount}, {"due", due}};
}

struct Sale {
    const char* method;
    double total;
    std::optional<Json> details;
    int status = Order::kPending;
};
// The amount is stored with its sign, as the first case's drop of -50 shows; the report is
// expected to use its magnitude.
struct Movement {
    const char* type;
    double amount;
};
struct FigureCase {
    const char* name;
    std::vector<Sale> sales;
    std::vector<Movement> movements;
    double expected;  // opening 100
    // All four are expected as positive amounts, whatever the sign of the stored rows.
    double cashSales, refunds, drops, payouts;
    // Each bucket holds a count of orders and the net of their totals in cents. The cash bucket is
    // wider than cash sales: it takes orders that are neither card nor cheque, so it can hold
    // money that never reached the drawer.
    PaymentBucket cash, card, cheque;
    int orderCount;
};

TEST_F(ShiftReportTest, FiguresFollowTheCloseRegisterRules) {
    // In the first case the drops are 50 + 10 = 60, so the drawer should hold 100 + 60 - 20 - 60 -
    // 20 = 60, while the cash bucket nets the two orders to 60 - 20 = 40. The credit sale of 200
    // lands in the cash bucket but adds nothing to the drawer. Payment methods match card in
    // either letter case, whereas a movement typed "Drop" is not a drop.
    const std::vector<FigureCase> cases{
        {"opening + cash sales - cash refunds - drops - payouts, by magnitude",
         {{"cash", 60, paid(60)}, {"cash", -20, Json{{"paid", 20}, {"mode", "refund"}}}},
         {{"drop", -50}, {"payout", 20}, {"drop", 10}},
         100 + 60 - 20 - 60 - 20,
         60,
         20,
         60,
         20,
         {2, Money::fromCents(4000)},
         {},
         {},
         2},
        {"\"Card\" is card, \" card\" is cash, and neither is cash in the drawer",
         {{"Card", 40, paid(40)}, {" card", 30, paid(30)}, {"cheque", 25, paid(25)}},
         {},
         100,
         0,
         0,
         0,
         0,
         {1, Money::fromCents(3000)},
         {1, Money::fromCents(4000)},
         {1, Money::fromCents(2500)},
         3},
        {"a credit sale and a held ticket leave the expected cash as it was",
         {{"credit", 200, paid(0, 200)}, {"cash", 999, std::nullopt, Order::kHeld}},
         {},
         100,
         0,
         0,
         0,
         0,
         {1, Money::fromCents(20000)},
         {},
         {},
         1},
        {"cash counts by what was paid, not by the total",
         {{"cash", 45, paid(40, 5)}},
         {},
         140,
         40,
         0,
         0,
         0,
         {1, Money::fromCents(4500)},
         {},
         {},
         1},
        {"sale, float, \"Drop\" and refund movements change no figure",
         {},
         {{"sale", 70}, {"float", 15}, {"Drop", 40}, {"refund", 30}},
         100,
         0,
         0,
         0,
         0,
         {},
         {},
         {},
         0},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = *open(100).id;
        int n = 0;
        // The shift id and the counter together keep uuids distinct across cases, which share one
        // database. Orders are stamped a minute after opening, inside the ten minutes before the
        // close.
        for (const Sale& s : c.sales)
            sellAt(QStringLiteral("%1-%2").arg(id).arg(++n), s.total, s.method, clock->now().addSecs(60),
                   s.details, s.status);
        for (const Movement& m : c.movements) move(id, m.type, m.amount);
        clock->advance(std::chrono::minutes(10));
        const Shift closed = close(id, 100);
        clock->advance(std::chrono::minutes(10));  // the next case's orders fall outside this shift

        const ShiftReport r = report(id);
        EXPECT_DOUBLE_EQ(r.expectedCash(), c.expected);
        EXPECT_DOUBLE_EQ(r.cash().sales, c.cashSales);
        EXPECT_DOUBLE_EQ(r.cash().refunds, c.refunds);
        EXPECT_DOUBLE_EQ(r.cash().drops, c.drops);
        EXPECT_DOUBLE_EQ(r.cash().payouts, c.payouts);
        EXPECT_EQ(r.cashBucket(), c.cash);
        EXPECT_EQ(r.cardBucket(), c.card);
        EXPECT_EQ(r.chequeBucket(), c.cheque);
        EXPECT_EQ(r.orderCount(), c.orderCount);
        EXPECT_EQ(static_cast<int>(r.orders().size()), c.orderCount);
        // Movements that change no figure are still listed, so this compares with the full input.
        EXPECT_EQ(r.movements().size(), c.movements.size());
        // The close-register screen stored the same expected cash.
        EXPECT_EQ(closed.expectedClosingAmount, c.expected);
        // Every case counts 100 at closing, so the first gives 100 - 60 = 40 over and the
        // part-paid sale 100 - 140 = -40, short.
        EXPECT_DOUBLE_EQ(r.difference(), 100 - c.expected);
    }
}

TEST_F(ShiftReportTest, OrdersExactlyAtTheOpeningOrTheClosingBelongToTheShift) {
    const QDateTime opened = clock->now();
    // This order and the next are stored before the shift exists; only the second carries the
    // opening's exact time, so only it is counted.
    sellAt("a-second-before", 1, "cash", opened.addSecs(-1), paid(1));
    sellAt("at-opening", 10, "cash", opened, paid(10));
    const std::int64_t id = *open(0).id;
    clock->advance(std::chrono::hours(2));
    const QDateTime closedAt = clock->now();
    sellAt("at-closing", 20, "cash", closedAt, paid(20));
    sellAt("a-second-after", 2, "cash", closedAt.addSecs(1), paid(2));
    sellAt("held", 5, "cash", opened.addSecs(60), paid(5), Order::kHeld);
    close(id, 30);

    const ShiftReport r = report(id);
    ASSERT_EQ(r.orders().size(), 2u);
    EXPECT_EQ(r.orders()[0].uuid, "at-closing");  // newest first
    EXPECT_EQ(r.orders()[1].uuid, "at-opening");
    // The lines read for the details: those of the two orders alone, not the held ticket's.
    const ShiftOrderLines lines = ShiftReport::readLines(db->connection(), shiftRow(id));
    EXPECT_EQ(lines.size(), 2u);
    // Asserted before the lookups below, since at() would throw on a missing order id.
    ASSERT_TRUE(lines.contains(r.orders()[0].id));
    ASSERT_EQ(lines.at(r.orders()[0].id).size(), 1u);
    EXPECT_EQ(lines.at(r.orders()[0].id)[0].productName, "Tea");
    // The opening is 0, so 10 + 20 = 30; either neighbour or the held ticket would show up as an
    // extra 1, 2 or 5.
    EXPECT_DOUBLE_EQ(r.expectedCash(), 30);
    EXPECT_DOUBLE_EQ(r.difference(), 0);
}

TEST_F(ShiftReportTest, RefundsCountByANegativeTotalOrTheirModeWhateverTheMethod) {
    const std::int64_t id = *open(0).id;
    sellAt("by-sign", -5, "cash", clock->now().addSecs(60), paid(5));
    // The total is positive and the method is card, so only the mode marks this as a refund.
    sellAt("by-mode", 10, "card", clock->now().addSecs(60), Json{{"mode", "refund"}});
    sellAt("sale", 10, "cheque", clock->now().addSecs(60), Json{{"mode", "sale"}});
    sellAt("plain", 10, "cash", clock->now().addSecs(60));
    move(id, "drop", 5);
    const ShiftReport r = report(id);
    EXPECT_EQ(r.refundCount(), 2);
    EXPECT_EQ(r.dropCount(), 1);
    EXPECT_EQ(r.orderCount(), 4);
}

// An edit stores the whole new sale: the shift's sales count it by its difference from what stood of
// the sale it replaced, in its own payment bucket, so a sale, its refund and its edit add up to what
// was kept; the cash the edit paid back leaves the drawer with the refund's.
TEST_F(ShiftReportTest, AnEditCountsByItsDifferenceInTheShiftsSales) {
    const std::int64_t id = *open(100).id;
    const QDateTime at = clock->now().addSecs(60);
    const auto line = [](std::int64_t product, double quantity, double price) {
        return OrderItem{.productId = product, .productName = "Tea", .quantity = quantity, .price = price};
    };
    // 20.50 in cash, one line of 10.25 given back in cash, then edited down to 4.25: 6.00 back.
    const std::int64_t sale = orders.createOrder(Order{.uuid = "sale",
                                                       .total = 20.5,
                                                       .createdAt = at,
                                                       .items = {line(1, 1, 10.25), line(2, 1, 10.25)},
                                                       .paymentDetails = paid(20.5)},
                                                 0);
    // Links to the sale by the id createOrder returned, so the sale has to be stored first. Its
    // paid amount is positive although the total is negative.
    orders.createOrder(
        Order{.uuid = "refund",
              .total = -10.25,
              .createdAt = at,
              .items = {line(2, -1, 10.25)},
              .paymentDetails =
                  Json{{"paid", 10.25}, {"due", 0}, {"original_order_id", sale}, {"mode", "refund"}}},
        0);
    // After the refund 20.50 - 10.25 = 10.25 of the sale still stood, so the edit to 4.25 counts
    // as -6. Unlike the refund's, its paid amount carries the sign.
    orders.createOrder(
        Order{
            .uuid = "edit",
            .total = 4.25,
            .createdAt = at,
            .items = {line(1, 1, 4.25)},
            .paymentDetails = Json{{"paid", -6}, {"due", 0}, {"original_order_id", sale}, {"mode", "edit"}}},
        0);

    const ShiftReport r = report(id);
    EXPECT_EQ(r.orderCount(), 3);
    // 20.50 - 10.25 - 6 = 4.25, the price of what the customer kept.
    EXPECT_DOUBLE_EQ(r.totalSales(), 4.25);
    EXPECT_EQ(r.cashBucket(), (PaymentBucket{3, Money::fromCents(425)}));
    EXPECT_DOUBLE_EQ(r.cash().sales, 20.5);
    // The refund's 10.25 plus the 6 paid back by the edit, leaving 100 + 20.50 - 16.25 = 104.25 in
    // the drawer. The edit adds to this amount but not to the refund count below.
    EXPECT_DOUBLE_EQ(r.cash().refunds, 16.25);
    EXPECT_DOUBLE_EQ(r.expectedCash(), 104.25);
    EXPECT_EQ(r.refundCount(), 1);
}

TEST_F(ShiftReportTest, AnOpenShiftCountsEveryOrderSinceItsOpeningAndHasNoDifference) {
    const std::int64_t id = *open(50).id;
    // Three days ahead of the clock, yet counted: an open shift has no upper time limit.
    sellAt("later", 80, "cash", clock->now().addDays(3), paid(80));
    const ShiftReport r = report(id);
    EXPECT_TRUE(r.isOpen());
    EXPECT_EQ(r.orderCount(), 1);
    EXPECT_DOUBLE_EQ(r.expectedCash(), 130);
    EXPECT_DOUBLE_EQ(r.inRegister(), 130);
    // Nothing has been counted yet, so the difference is 0 rather than a shortage of 130.
    EXPECT_DOUBLE_EQ(r.difference(), 0);
}

TEST_F(ShiftReportTest, DurationDropsTheSecondsAndKeepsWholeHours) {
    const std::int64_t id = *open(0).id;
    const QDateTime opened = clock->now();
    // While the shift is open, the duration runs to the time passed in.
    EXPECT_EQ(report(id).durationText(opened.addSecs(59)), "0h 0m");
    clock->advance(std::chrono::seconds(26 * 3600 + 3 * 60 + 50));
    close(id, 0);
    const ShiftReport r = report(id);
    // Once closed, the duration ends at the closing and the time passed in is ignored. Hours run
    // past 24 instead of turning into days, and the 50 seconds are dropped.
    EXPECT_EQ(r.durationText(opened.addDays(5)), "26h 3m");
    EXPECT_EQ(r.durationMinutes(opened), 26 * 60 + 3);
}

TEST_F(ShiftReportTest, ThePrintedFiguresAreTheReportsAndTheListsDifferenceToo) {
    const std::int64_t id = *open(100, std::nullopt).id;
    sellAt("cash", 60, "cash", clock->now().addSecs(60), paid(60));
    sellAt("card", 40, "card", clock->now().addSecs(120), paid(40));
    move(id, "drop", 30);
    clock->advance(std::chrono::minutes(30));
    // Expected cash is 100 + 60 - 30 = 130, the card sale staying out, so a count of 125 is 5
    // short.
    close(id, 125);

    const ShiftReport r = report(id);
    const Shift printed = r.shiftWithSummary(clock->now());
    const ShiftFigures figures = shiftFigures(printed);
    EXPECT_DOUBLE_EQ(figures.expected, r.expectedCash());
    EXPECT_DOUBLE_EQ(figures.expected, 130);
    EXPECT_EQ(figures.difference, std::optional<double>(r.difference()));
    EXPECT_DOUBLE_EQ(r.difference(), -5);
    // The shift was opened without a cashier name, so the summary falls back to the user id.
    EXPECT_EQ(printed.summary->cashier, "User #4");
    EXPECT_EQ(printed.summary->ordersByPaymentMethod,
              (PaymentMethodTotals{{"Cash", {1, 60}}, {"Card", {1, 40}}}));

    const std::vector<ShiftListRow> rows = latestShifts(db->connection(), 50);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].expected, std::optional<double>(130));
    EXPECT_EQ(rows[0].difference(), std::optional<double>(-5));
}

TEST_F(ShiftReportTest, TheListHoldsTheFiftyNewestShiftsAndFillsOnlyMissingCashierNames) {
    for (int i = 0; i < 60; ++i) {
        // The last shift alone gets an empty name instead of none, to tell the two apart when
        // names are filled in.
        const std::int64_t id = *open(0, i == 59 ? std::optional<QString>(QString()) : std::nullopt).id;
        // Gives each shift its own opening time, so newest first is well defined.
        clock->advance(std::chrono::minutes(1));
        if (i < 59) close(id, 0);
    }
    ShiftReports reports(db);
    std::vector<ShiftListRow> rows = await(reports.latest(50));
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_FALSE(rows.front().isClosed());  // the newest, still open
    // The list leaves an open shift's difference empty, where the report gives 0.
    EXPECT_EQ(rows.front().difference(), std::nullopt);
    rows = reports.writeCashierNames(std::move(rows), {{4, "Nadia"}});
    EXPECT_EQ(rows.front().row.cashierName, std::optional<std::string>(""));  // empty counts as present
    EXPECT_EQ(rows.back().row.cashierName, std::optional<std::string>("Nadia"));
    // Counts in the table itself, so the names must have been stored and not just set on the
    // returned rows: 50 listed rows less the one with an empty name.
    const auto named = db->customSelect("SELECT COUNT(*) AS n FROM shifts WHERE cashier_name = 'Nadia'");
    EXPECT_EQ(std::get<std::int64_t>(named.at(0)["n"]), 49);  // the ten oldest keep no name
}

}  // namespace
