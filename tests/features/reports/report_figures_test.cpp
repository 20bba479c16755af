// The reports' figures summed by a small terminal database, and the printed texts made of them.

#include <gtest/gtest.h>

#include "../database/store_test_support.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/reports/data/report_reads.h"
#include "features/reports/domain/report_texts.h"

using namespace kv;

namespace {

// A named zone keeps the day boundaries the same whatever zone the machine runs in.
const QTimeZone kZone("Europe/Paris");

// Wall-clock time in March 2026: at(8, 15, 42) is 15:42 on the 8th. Seconds are zero, so a span
// that ends on 23:59:59 has to be built by hand.
QDateTime at(int day, int hour, int minute = 0) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute), kZone);
}

// Orders go in through the repository, as real sales do, while shifts, cash movements and
// customers are inserted by SQL. The report functions then read all of it back over the same db
// connection.
class ReportFiguresTest : public test::StoreTest {
protected:
    OrderRepositoryImpl orders{db};
    // GoogleTest builds a new fixture object for each test, so the order uuids start again at o-1
    // every time.
    int next_ = 0;

    // Stores an order without lines, by default a pending one at 10:00 on the 8th. The amount
    // without tax is worked out from the other two: 25 with 4.17 of tax leaves 20.83. A refund is
    // passed as a negative total.
    void sell(double total, double tax, const QString& method, std::optional<Json> details = std::nullopt,
              const QDateTime& when = at(8, 10), int status = Order::kPending) {
        orders.createOrder(Order{.uuid = QStringLiteral("o-%1").arg(++next_),
                                 .total = total,
                                 .taxTotal = tax,
                                 .subtotal = total - tax,
                                 .status = status,
                                 .createdAt = when,
                                 .paymentMethod = method,
                                 .paymentDetails = std::move(details)},
                           0);
    }
    // An open shift since 08:00 on the 8th with its opening amount.
    ReportShift openShift(double opening) {
        // The same instant goes into the row, as seconds since the epoch, and into the returned
        // shift, so the database and the argument given to the report agree.
        const QDateTime opened = at(8, 8);
        // The id is fixed at 1 because movement() books on shift 1; a test therefore opens one
        // shift at most, and before its movements.
        db->connection().executeScript(
            "INSERT INTO shifts (id, branch_id, user_id, status, opened_at, opening_amount, cashier_name) "
            "VALUES (1, 1, 4, 'open', " +
            std::to_string(opened.toSecsSinceEpoch()) + ", " + std::to_string(opening) + ", 'Nadia')");
        return {1, opened, opening};
    }
    // Booked at 09:00, one hour after the shift opens, so it falls inside both spans below.
    void movement(const char* type, double amount) {
        db->connection().executeScript(
            "INSERT INTO cash_transactions (shift_id, user_id, type, amount, created_at) VALUES (1, 4, '" +
            std::string(type) + "', " + std::to_string(amount) + ", " +
            std::to_string(at(8, 9).toSecsSinceEpoch()) + ")");
    }
    // A missing phone is stored as SQL NULL, not as an empty text.
    void customer(const char* name, double balance, const char* phone = nullptr) {
        db->connection().executeScript("INSERT INTO customers (name, phone, balance) VALUES ('" +
                                       std::string(name) + "', " +
                                       (phone ? "'" + std::string(phone) + "'" : std::string("NULL")) + ", " +
                                       std::to_string(balance) + ")");
    }
    // shiftPeriod tells the reader that the span is the shift's own; the tests below get an
    // expected cash only when it is true.
    SalesSummary summary(const ReportSpan& span, const std::optional<ReportShift>& shift, bool shiftPeriod) {
        return readSalesSummary(db->connection(), span, shift, shiftPeriod);
    }
};

// at() uses kZone, so kZone must stay defined above these spans: globals of one file are
// initialized in the order they are written.
const ReportSpan kShiftSpan{at(8, 8), at(8, 18)};
const ReportSpan kDay8{at(8, 0), QDateTime(QDate(2026, 3, 8), QTime(23, 59, 59), kZone)};

// Every total is a plain sum over the four orders: 25 + 15 + 30 + 100 = 170 of revenue, 28.33 of
// tax, and 170 / 4 = 42.50 on average.
TEST_F(ReportFiguresTest, FourOrdersGiveTheSummaryFigures) {
    const ReportShift shift = openShift(200);
    sell(25, 4.17, "cash", Json{{"due", 20}});
    sell(15, 2.50, "cash");
    sell(30, 5.00, "card");
    // This method has no bucket of its own in the summary: its 100 is in the revenue, but cash and
    // card add up to only 70.
    sell(100, 16.66, "virement");

    const SalesSummary s = summary(kShiftSpan, shift, true);
    EXPECT_EQ(s.orderCount, 4);
    EXPECT_DOUBLE_EQ(s.revenue, 170.00);
    EXPECT_DOUBLE_EQ(s.tax, 28.33);
    EXPECT_DOUBLE_EQ(s.average(), 42.50);
    // Total first, then the number of orders: 25 + 15 from two cash sales.
    EXPECT_EQ(s.cash, (MethodTotal{40.00, 2}));
    EXPECT_EQ(s.card, (MethodTotal{30.00, 1}));
    EXPECT_EQ(s.credit, (MethodTotal{}));
    EXPECT_EQ(s.cheque, (MethodTotal{}));
    EXPECT_DOUBLE_EQ(s.cashDue, 20.00);
    EXPECT_DOUBLE_EQ(s.openingAmount, 200.00);
    // Opening + the cash actually received (40 − 20 due), not opening + the cash orders' totals.
    ASSERT_TRUE(s.expectedCash);
    EXPECT_DOUBLE_EQ(*s.expectedCash, 220.00);
    // The share is a fraction, hence the factor of 100: 40 / 170 = 0.2353 gives 23.5, and 30 / 170
    // = 0.1765 gives 17.6.
    EXPECT_EQ(QString::number(paymentShare(s.cash.total, s.revenue) * 100, 'f', 1), "23.5");
    EXPECT_EQ(QString::number(paymentShare(s.card.total, s.revenue) * 100, 'f', 1), "17.6");
}

TEST_F(ReportFiguresTest, ExpectedCashIsTheShiftReportsFormulaAndOnlyForTheShift) {
    const ReportShift shift = openShift(100);
    sell(60, 0, "cash", Json{{"paid", 60}, {"due", 0}});
    // A refund has a negative total but states the money handed back as a positive paid amount; it
    // must lower the expected cash by 20, not raise it.
    sell(-20, 0, "cash", Json{{"paid", 20}, {"mode", "refund"}});
    // The drop is stored as -50 and the payout as 15, yet both take cash out of the drawer. The
    // formula has to subtract the size of each, whatever its sign.
    movement("drop", -50);
    movement("payout", 15);

    const SalesSummary s = summary(kShiftSpan, shift, true);
    ASSERT_TRUE(s.expectedCash);
    // Comes to 75. Adding the drop and payout with their stored signs reversed or ignored would
    // give another figure.
    EXPECT_DOUBLE_EQ(*s.expectedCash, 100 + 60 - 20 - 50 - 15);

    // Another period keeps the shift's opening amount but has no expected cash.
    const SalesSummary day = summary(kDay8, shift, false);
    EXPECT_DOUBLE_EQ(day.openingAmount, 100);
    EXPECT_FALSE(day.expectedCash);
    // Without a shift: no opening amount either.
    const SalesSummary noShift = summary(kDay8, std::nullopt, false);
    EXPECT_DOUBLE_EQ(noShift.openingAmount, 0);
    EXPECT_FALSE(noShift.expectedCash);
}

// An edit stores the whole new sale, so the reports count it by its difference from what stood of the
// sale it replaced: a sale of 20.50, one line given back and an edit down to 4.25 took 4.25 in all,
// tax and amount without tax alike, for the cashier as for the summary.
TEST_F(ReportFiguresTest, AnEditCountsByItsDifferenceFromWhatStoodOfTheSale) {
    // The product number ties the lines of the three orders together: the refund gives back
    // product 2, and the edit keeps product 1 at a new price.
    const auto line = [](std::int64_t product, double quantity, double price) {
        return OrderItem{.productId = product, .productName = "Tea", .quantity = quantity, .price = price};
    };
    const Json cashier{{"cashier", "Nadia"}};
    // Works on a copy, so the shared cashier entry stays as it is and each of the three orders is
    // credited to Nadia.
    const auto details = [&](Json more) {
        Json d = cashier;
        d.update(more);
        return d;
    };
    // The id returned here goes into original_order_id of the refund and the edit, which is how
    // both are tied to this sale; it must be created first.
    const std::int64_t sale =
        orders.createOrder(Order{.uuid = "sale",
                                 .total = 20.5,
                                 .taxTotal = 3.42,
                                 .subtotal = 17.08,
                                 .createdAt = at(8, 10),
                                 .items = {line(1, 1, 10.25), line(2, 1, 10.25)},
                                 .paymentDetails = details({{"paid", 20.5}, {"due", 0}})},
                           0);
    orders.createOrder(
        Order{.uuid = "refund",
              .total = -10.25,
              .taxTotal = -1.71,
              .subtotal = -8.54,
              .createdAt = at(8, 11),
              .items = {line(2, -1, 10.25)},
              .paymentDetails =
                  details({{"paid", 10.25}, {"due", 0}, {"original_order_id", sale}, {"mode", "refund"}})},
        0);
    // After the refund, 20.50 - 10.25 = 10.25 still stands. The new total is 4.25, so the edit
    // counts for 4.25 - 10.25 = -6, the same amount its paid entry holds.
    orders.createOrder(Order{.uuid = "edit",
                             .total = 4.25,
                             .taxTotal = 0.71,
                             .subtotal = 3.54,
                             .createdAt = at(8, 12),
                             .items = {line(1, 1, 4.25)},
                             .paymentMethod = "card",
                             .paymentDetails = details(
                                 {{"paid", -6}, {"due", 0}, {"original_order_id", sale}, {"mode", "edit"}})},
                       0);

    const SalesSummary s = summary(kDay8, std::nullopt, false);
    // The sale, the refund and the edit each count as an order, although only one sale is left in
    // money.
    EXPECT_EQ(s.orderCount, 3);
    EXPECT_DOUBLE_EQ(s.revenue, 4.25);
    // The tax follows the same path: 3.42 - 1.71 leaves 1.71, the edit counts for 0.71 - 1.71 =
    // -1.00, and 0.71 remains.
    EXPECT_DOUBLE_EQ(s.tax, 0.71);
    EXPECT_DOUBLE_EQ(s.subtotal, 3.54);
    // The difference falls on the edit's own method: cash keeps 20.50 - 10.25, and the -6 goes to
    // card, although the original sale was paid in cash.
    EXPECT_EQ(s.cash, (MethodTotal{10.25, 2}));
    EXPECT_EQ(s.card, (MethodTotal{-6.00, 1}));
    const CashierFigures c = readCashierFigures(db->connection(), kDay8);
    // Must stop the test on a mismatch, because the next line reads element 0.
    ASSERT_EQ(c.byFirstSight.size(), 1u);
    EXPECT_EQ(c.byFirstSight[0], (CashierStats{"Nadia", 4.25, 3}));
    EXPECT_DOUBLE_EQ(c.revenue, 4.25);
}

// What a cash refund left due is owed to the customer, not by them: it lowers the cash still due.
TEST_F(ReportFiguresTest, ARefundSettledOnTheAccountLowersTheCashDue) {
    sell(50, 0, "cash", Json{{"paid", 30}, {"due", 20}});
    sell(-20, 0, "cash", Json{{"paid", 10}, {"due", 10}, {"mode", "refund"}});
    // Has no mode entry, only a negative total, and its due is still taken off: 20 - 10 - 5 leaves
    // 5.
    sell(-5, 0, "cash", Json{{"paid", 0}, {"due", 5}});
    const SalesSummary s = summary(kDay8, std::nullopt, false);
    EXPECT_DOUBLE_EQ(s.cashDue, 20 - 10 - 5);
    EXPECT_DOUBLE_EQ(s.revenue, 25);
}

// Pending and synced orders count, held ones do not.
TEST_F(ReportFiguresTest, CompletedSalesCountWhetherSentOrNot) {
    sell(10, 0, "cash", std::nullopt, at(8, 10), Order::kPending);
    sell(20, 0, "card", std::nullopt, at(8, 11), Order::kSynced);
    // The large total would stand out in the revenue if a held order slipped in.
    sell(999, 0, "cash", std::nullopt, at(8, 12), Order::kHeld);
    // Midnight of the 9th is one second past the end of kDay8, so it must stay out.
    sell(7, 0, "cash", std::nullopt, at(9, 0, 0));  // the next day
    // The span's bounds are included to the second.
    sell(1, 0, "cheque", std::nullopt, at(8, 0, 0));

    const SalesSummary s = summary(kDay8, std::nullopt, false);
    EXPECT_EQ(s.orderCount, 3);
    // 10 + 20 + 1: the pending, the synced and the midnight cheque sale.
    EXPECT_DOUBLE_EQ(s.revenue, 31);
    const CashierFigures c = readCashierFigures(db->connection(), kDay8);
    // The cashier figures must pick the same orders as the summary, or the two reports would
    // disagree.
    EXPECT_EQ(c.orderCount, 3);
}

// Stray blanks, a leading tab and capitals in a stored method must not split or lose its total.
TEST_F(ReportFiguresTest, MethodsAreTrimmedAndLowerCasedAndOthersCountInTotalsOnly) {
    sell(50, 0, "Cash ", Json{{"due", 20}});
    sell(30, 0, "CREDIT");
    sell(12, 0, "\tcheque");
    sell(100, 0, "virement");
    sell(-5, 0, "card");  // a card refund

    const SalesSummary s = summary(kDay8, std::nullopt, false);
    EXPECT_EQ(s.cash, (MethodTotal{50, 1}));
    EXPECT_DOUBLE_EQ(s.cashDue, 20);
    EXPECT_EQ(s.credit, (MethodTotal{30, 1}));
    EXPECT_EQ(s.cheque, (MethodTotal{12, 1}));
    EXPECT_EQ(s.card, (MethodTotal{-5, 1}));
    // 50 + 30 + 12 + 100 - 5: the sale by another method is included and the card refund taken
    // off.
    EXPECT_DOUBLE_EQ(s.revenue, 187);
    // A negative share is passed on as it is. Only a revenue of zero or less gives 0, which also
    // avoids dividing by zero.
    EXPECT_LT(paymentShare(s.card.total, s.revenue), 0);
    EXPECT_DOUBLE_EQ(paymentShare(10, 0), 0);
    EXPECT_DOUBLE_EQ(paymentShare(10, -3), 0);
}

TEST_F(ReportFiguresTest, CashiersGroupByTheirNameInOrderOfFirstSight) {
    sell(30, 0, "cash", Json{{"cashier", "Omar"}}, at(8, 9));
    sell(20, 0, "cash", Json{{"cashier", "Omar"}}, at(8, 10));
    // When both entries are present, cashier_name wins, so this sale belongs to Nadia and not to
    // Omar.
    sell(80, 0, "card", Json{{"cashier_name", "Nadia"}, {"cashier", "Omar"}}, at(8, 11));
    // Without payment details there is no name to read, and the sale goes to Unknown.
    sell(15, 0, "cash", std::nullopt, at(8, 12));
    sell(-10, 0, "cash", Json{{"cashier", "Sara"}}, at(8, 13));

    const CashierFigures f = readCashierFigures(db->connection(), kDay8);
    // Newest first: Sara (13:00), Unknown (12:00), Nadia (11:00), Omar (10:00).
    const std::vector<CashierStats> firstSight{
        {"Sara", -10, 1}, {"Unknown", 15, 1}, {"Nadia", 80, 1}, {"Omar", 50, 2}};
    EXPECT_EQ(f.byFirstSight, firstSight);
    EXPECT_EQ(f.orderCount, 5);
    // 30 + 20 + 80 + 15 - 10, the refund included.
    EXPECT_DOUBLE_EQ(f.revenue, 135);
    // Ranking puts the highest revenue first: Nadia 80, Omar 50, and Sara last with -10.
    const std::vector<CashierStats> ranked = f.ranked();
    ASSERT_EQ(ranked.size(), 4U);
    EXPECT_EQ(ranked[0].name, "Nadia");
    EXPECT_EQ(ranked[1].name, "Omar");
    EXPECT_DOUBLE_EQ(ranked[1].average(), 25);
    EXPECT_EQ(ranked[3].name, "Sara");
    // The bar is measured against the top cashier: 50 / 80 = 0.625. A negative revenue, or a top
    // of zero or less, gives an empty bar rather than a negative or undefined width.
    EXPECT_DOUBLE_EQ(rankBarFraction(ranked[1].revenue, ranked[0].revenue), 50.0 / 80.0);
    EXPECT_DOUBLE_EQ(rankBarFraction(-10, 80), 0);
    EXPECT_DOUBLE_EQ(rankBarFraction(5, 0), 0);
    EXPECT_DOUBLE_EQ(rankBarFraction(5, -1), 0);

    // Paper keeps the first-sight order, so Sara comes first although she ranks last. Centred
    // lines get blanks on the left only.
    EXPECT_EQ(cashierReportText(f, "Rabat", QDate(2026, 3, 8), 32),
              "         CASHIER REPORT\n"
              "             Rabat\n"
              "           2026-03-08\n"
              "--------------------------------\n"
              "Sara                   -10.00 DH\n"
              "Unknown                 15.00 DH\n"
              "Nadia                   80.00 DH\n"
              "Omar                    50.00 DH\n"
              "--------------------------------\n");
}

// Only a balance above zero is owing. Youssef at 0 and Laila at -15 still count as customers but
// enter neither the total nor the average.
TEST_F(ReportFiguresTest, DuesListOwingCustomersRankedOnScreenAndInListOrderOnPaper) {
    customer("Amina", 40, "0600000000");
    customer("Youssef", 0);
    customer("Karim", 120);
    customer("Laila", -15);

    const CustomerDues d = readCustomerDues(db->connection());
    EXPECT_EQ(d.totalCustomers, 4);
    ASSERT_EQ(d.owing.size(), 2U);
    EXPECT_EQ(d.owing[0].name, "Amina");
    EXPECT_EQ(d.owing[0].phone, std::optional<QString>("0600000000"));
    EXPECT_DOUBLE_EQ(d.totalDue, 160);
    // Divided by the two who owe, not by all four customers: 160 / 2.
    EXPECT_DOUBLE_EQ(d.averageBalance(), 80);
    EXPECT_EQ(d.ranked()[0].name, "Karim");
    EXPECT_EQ(customerDuesText(d, "Rabat", QDate(2026, 3, 8), 32),
              "         CUSTOMER DUES\n"
              "             Rabat\n"
              "           2026-03-08\n"
              "--------------------------------\n"
              "Amina                   40.00 DH\n"
              "Karim                  120.00 DH\n"
              "--------------------------------\n");
}

// With nobody owing, the average must come out as 0 instead of a division by zero.
TEST_F(ReportFiguresTest, NoOwingCustomerPrintsTitlesAndRulesOnly) {
    customer("Youssef", 0);
    const CustomerDues d = readCustomerDues(db->connection());
    EXPECT_EQ(d.totalCustomers, 1);
    EXPECT_TRUE(d.owing.empty());
    EXPECT_DOUBLE_EQ(d.averageBalance(), 0);
    // Three title lines and two rules, with no customer line between them.
    EXPECT_EQ(customerDuesText(d, "B", QDate(2026, 3, 8), 32).count(QLatin1Char('\n')), 5);
}

TEST(ReportTextTest, CentreAndTwoColumnsFollowTheLineWidth) {
    struct Case {
        ReceiptFormat format;
        int width;
        int blanks;
    };
    // The title has 13 characters and half of what is left is rounded down: (32 - 13) / 2 gives 9,
    // (42 - 13) / 2 gives 14, (80 - 13) / 2 gives 33.
    for (const Case& c : {Case{ReceiptFormat::mm58, 32, 9}, Case{ReceiptFormat::mm80, 42, 14},
                          Case{ReceiptFormat::a5, 42, 14}, Case{ReceiptFormat::a4, 80, 33}}) {
        EXPECT_EQ(reportLineWidth(c.format), c.width);
        EXPECT_EQ(reportCenter("SALES SUMMARY", c.width), QString(c.blanks, ' ') + "SALES SUMMARY");
    }
    // 13 characters on the left and 10 on the right leave 9 blanks in a line of 32.
    EXPECT_EQ(reportTwoCol("Total Revenue", "1234.50 DH", 32),
              "Total Revenue" + QString(9, ' ') + "1234.50 DH");
    // Two blanks left: kept; one or none: one blank, the line runs long.
    EXPECT_EQ(reportTwoCol("abcdefghij", "1234567890", 22), "abcdefghij  1234567890");
    EXPECT_EQ(reportTwoCol("abcdefghijk", "1234567890", 22), "abcdefghijk 1234567890");
    // The name alone already fills the 32 columns, so the amount follows after one blank and the
    // line reaches 41.
    EXPECT_EQ(reportTwoCol("A customer with a very long name", "40.00 DH", 32),
              "A customer with a very long name 40.00 DH");
    // A text as wide as the line or wider is never cut.
    const QString longBranch(40, 'B');
    EXPECT_EQ(reportCenter(longBranch, 32), longBranch);
}

TEST(ReportTextTest, SummaryTextLinesInOrder) {
    SalesSummary s;
    s.orderCount = 4;
    s.revenue = 170;
    s.tax = 28.33;
    s.cashDue = 20;
    s.openingAmount = 200;
    s.expectedCash = 220;
    // At 37 characters the branch is wider than the line, so it is printed from the left edge in
    // full while the lines around it stay centred.
    const QString longBranch = QStringLiteral("The Grand Central Market Branch North");
    const QString text = salesSummaryText(s, longBranch, "Nadia", at(8, 15, 42), 32);
    EXPECT_EQ(text, "         SALES SUMMARY\n" + longBranch +
                        "\n"
                        "        2026-03-08 15:42\n"
                        "         Cashier: Nadia\n"
                        "--------------------------------\n"
                        "Orders                         4\n"
                        "Total Revenue          170.00 DH\n"
                        "Tax Collected           28.33 DH\n"
                        "Cash Due                20.00 DH\n"
                        "--------------------------------\n"
                        "Opening Amount         200.00 DH\n"
                        "Expected Cash          220.00 DH\n"
                        "--------------------------------\n");
    // Another period has no expected cash to print.
    s.expectedCash.reset();
    // The whole line goes away when the value is empty, rather than showing a zero that could be
    // taken for a counted amount.
    EXPECT_FALSE(salesSummaryText(s, "B", "N", at(8, 15), 32).contains("Expected Cash"));
}

}  // namespace
