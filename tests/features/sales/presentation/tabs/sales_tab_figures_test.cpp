// What the quotes and invoices tabs count and filter, the payment dialog's amount and the invoice
// popup's figures, without widgets.
#include <gtest/gtest.h>

#include "features/sales/presentation/tabs/sales_tab_figures.h"

using namespace kv;
using namespace kv::sales_tabs;

namespace {

// Noon, not midnight: a date built by day(2026, 3, 15) already lies twelve hours behind this
// moment, so the rows dated that day show that a quote or an invoice keeps the whole of its last
// day.
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0));

QDateTime day(int y, int m, int d) {
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// The total also makes the number, so a total of 10 gives "QT-10" and quotes in one list stay
// apart only while their totals differ. Without a customer, customerName stays empty, which is how
// a walk-in sale is set up below.
Quote quote(const char* status, double total, QDateTime validUntil, std::optional<QString> customer = {}) {
    Quote q;
    q.quoteNumber = QStringLiteral("QT-%1").arg(total);
    q.status = QString::fromLatin1(status);
    q.total = Money::fromDouble(total);
    q.validUntil = validUntil;
    q.customerName = customer;
    return q;
}

// The balance is worked out here from total and paid and is not held within bounds: 150 paid of
// 100 leaves -50. The status is taken as given, so it has to be chosen to fit the amounts.
Invoice invoice(const char* status, double total, double paid, QDateTime due) {
    Invoice v;
    v.invoiceNumber = QStringLiteral("INV-%1").arg(total);
    v.status = QString::fromLatin1(status);
    v.total = Money::fromDouble(total);
    v.amountPaid = Money::fromDouble(paid);
    v.balanceDue = Money::fromDouble(total - paid);
    v.dueDate = due;
    return v;
}

TEST(SalesTabFigures, QuoteCountersIgnoreTheFilterAndCountEveryExpiredQuote) {
    const std::vector<Quote> quotes{
        quote("draft", 10, day(2026, 3, 20)),    quote("sent", 20, day(2026, 3, 15)),  // its last day
        quote("accepted", 30, day(2026, 3, 14)),                                       // expired, accepted
        quote("converted", 40, day(2026, 1, 1)),                                       // expired, converted
        quote("rejected", 50, day(2026, 4, 1)),
    };
    // A quote can count twice: the accepted one of 14 March adds to both accepted and expired, and
    // the converted one of 1 January makes the second expired. The value is 10 + 20 + 30 + 40 + 50
    // = 150, or 15000 cents.
    const QuoteCounts c = quoteCounts(quotes, kNow);
    EXPECT_EQ(c.total, 5);
    EXPECT_EQ(c.draft, 1);
    EXPECT_EQ(c.sent, 1);
    EXPECT_EQ(c.accepted, 1);
    EXPECT_EQ(c.expired, 2);
    EXPECT_EQ(c.value, Money::fromCents(15000)) << "converted and rejected quotes add their totals too";

    EXPECT_TRUE(quotePassesFilter(quotes[2], "all"));
    EXPECT_TRUE(quotePassesFilter(quotes[4], "rejected"));
    EXPECT_FALSE(quotePassesFilter(quotes[2], "rejected")) << "expired by date is not rejected";
}

TEST(SalesTabFigures, AWalkInCustomerIsSearchedAsAnEmptyName) {
    const Quote walkIn = quote("draft", 10, day(2026, 3, 20));
    EXPECT_FALSE(quoteSearchText(walkIn).toLower().contains("walk-in"));
    EXPECT_TRUE(quoteSearchText(quote("draft", 10, day(2026, 3, 20), "Riad Zitoun")).contains("Riad Zitoun"));
    // The helper sets no customer name, so this is the invoice counterpart of the walk-in quote
    // above.
    Invoice v = invoice("unpaid", 10, 0, day(2026, 4, 1));
    EXPECT_FALSE(invoiceSearchText(v).toLower().contains("walk-in"));
}

TEST(SalesTabFigures, InvoiceCountersAndFiltersFollowTheOverdueRule) {
    const std::vector<Invoice> invoices{
        invoice("unpaid", 100, 0, day(2026, 3, 10)),   // overdue
        invoice("unpaid", 100, 0, day(2026, 3, 15)),   // due today: not overdue
        invoice("partial", 100, 40, day(2026, 3, 1)),  // past due, but partial: never overdue
        invoice("paid", 100, 100, day(2026, 3, 1)),
    };
    // The balance adds what is still owed, not the totals: 100 + 100 + 60 + 0 = 260, or 26000
    // cents.
    const InvoiceCounts c = invoiceCounts(invoices, kNow);
    EXPECT_EQ(c.total, 4);
    EXPECT_EQ(c.paid, 1);
    EXPECT_EQ(c.unpaid, 3) << "partial invoices count as unpaid";
    EXPECT_EQ(c.overdue, 1);
    EXPECT_EQ(c.balance, Money::fromCents(26000));

    // The flags in kept follow the order of invoices, one for each; a new invoice above needs a
    // flag in each row, or the loop reads past the end. The "unpaid" filter keeps two invoices
    // where the unpaid counter says three, because partial ones have a filter of their own, and
    // the overdue invoice passes both "unpaid" and "overdue".
    struct Case {
        const char* filter;
        std::vector<bool> kept;
    };
    for (const Case& k : std::vector<Case>{{"all", {true, true, true, true}},
                                           {"unpaid", {true, true, false, false}},
                                           {"partial", {false, false, true, false}},
                                           {"paid", {false, false, false, true}},
                                           {"overdue", {true, false, false, false}}}) {
        for (std::size_t i = 0; i < invoices.size(); ++i)
            EXPECT_EQ(invoicePassesFilter(invoices[i], k.filter, kNow), k.kept[i]) << k.filter << " #" << i;
    }
}

TEST(SalesTabFigures, ThePaymentAmountIsANumberAboveZeroAndNotAboveTheBalance) {
    using V = PaymentAmount::Verdict;
    struct Case {
        const char* text;
        double balance;
        V verdict;
    };
    // Amounts are compared once rounded to cents: 50.005 becomes 5001 against 5000 and exceeds,
    // while 50.004 becomes 5000 and passes. "1e3" gets a balance of 5000 so that only its notation
    // can refuse it. The twenty-digit amount is more than a 64-bit integer holds, and must still
    // read as too much instead of wrapping round.
    for (const Case& c : std::vector<Case>{
             {"", 50, V::invalid},
             {"0", 50, V::invalid},
             {".", 50, V::invalid},
             {"1.2.3", 50, V::invalid},
             {"-5", 50, V::invalid},
             {"abc", 50, V::invalid},
             {"1e3", 5000, V::invalid},
             {"50", 50, V::valid},
             {"50.00", 50, V::valid},
             {"10.10", 10.1, V::valid},
             {"50.01", 50, V::exceedsBalance},
             {"50.005", 50, V::exceedsBalance},  // a cent more once in cents
             {"50.004", 50, V::valid},
             {"99999999999999999999", 50, V::exceedsBalance},
             {".5", 50, V::valid},
             {"12.", 50, V::valid},
         }) {
        const PaymentAmount read =
            readPaymentAmount(QString::fromLatin1(c.text), Money::fromDouble(c.balance));
        EXPECT_EQ(read.verdict, c.verdict) << '"' << c.text << '"';
    }
    // The amount comes back in currency units, 12.5 and not 1250 cents.
    EXPECT_DOUBLE_EQ(readPaymentAmount("12.5", Money::fromDouble(50)).amount, 12.5);
}

TEST(SalesTabFigures, ThePopupShowsTheProgressHeldWithinItsBoundsAndQuantitiesAsTyped) {
    struct Case {
        double total, paid;
        const char* text;
    };
    // A total of zero gives 0% whatever was paid, as there is nothing to divide by. Otherwise the
    // share is held between 0 and 100%: 150 of 100 stops at 100%, -5 of 100 at 0%, and 100 of 300
    // shows as 33%.
    for (const Case& c : std::vector<Case>{{0, 0, "0%"},
                                           {0, 10, "0%"},
                                           {100, 150, "100%"},
                                           {100, 50, "50%"},
                                           {300, 100, "33%"},
                                           {100, -5, "0%"}}) {
        Invoice v = invoice("partial", c.total, c.paid, day(2026, 4, 1));
        EXPECT_EQ(progressText(paymentProgress(v)), c.text) << c.total << " / " << c.paid;
    }
    // A whole quantity shows no decimals; a fractional one shows two, so 1.5 reads "x1.50".
    EXPECT_EQ(sales_tabs::quantityText(2), "x2");
    EXPECT_EQ(sales_tabs::quantityText(1.5), "x1.50");
    EXPECT_EQ(sales_tabs::quantityText(0.25), "x0.25");
}

}  // namespace
