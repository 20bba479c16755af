/*
 * Checks quote and invoice records as plain values: line and document totals in cents, what a
 * status word permits, when a date has passed, and equality, hash and text form. Small builders
 * return a fresh sample record on each call, so a test can alter its own copy without affecting
 * another, and no test depends on the order of running. The rule tests walk tables of cases, set
 * the fields under test on a sample and name the case in the failure message. The text form tests
 * quote the samples' values literally, so changing a builder can mean changing those expectations
 * too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../records/record_printers.h"
#include "features/sales/domain/entities/document_line.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"
#include "test_env.h"

namespace kv {

namespace {

// The day the date rules turn on: it is both the sample quote's last valid day and the sample
// invoice's due day.
const QDate kDay(2026, 3, 1);
const QDateTime kMidnight(kDay, QTime(0, 0));  // a date given without a time: local midnight

// The subtotal is the net before tax: 2 x 10 less 10 % is 18. Both document samples are built on
// this line.
QuoteItem quoteLine() {
    return {.id = 11,
            .productId = 7,
            .productName = "Tea",
            .variantId = 31,
            .variantAttributes = "Large",
            .quantity = 2,
            .unitPrice = ExactAmount::of(10),
            .discountType = "percent",
            .discountValue = ExactAmount::of(10),
            .taxRate = 20,
            .subtotal = 18};
}

// Copies the quote line field by field, so the two records differ in type alone. The line total
// test and the hash test both rely on that likeness.
InvoiceItem invoiceLine() {
    const QuoteItem q = quoteLine();
    return {.id = q.id,
            .productId = q.productId,
            .productName = q.productName,
            .variantId = q.variantId,
            .variantAttributes = q.variantAttributes,
            .quantity = q.quantity,
            .unitPrice = q.unitPrice,
            .discountType = q.discountType,
            .discountValue = q.discountValue,
            .taxRate = q.taxRate,
            .subtotal = q.subtotal};
}

// Holds two equal lines on purpose: the equality tests alter or drop the second one, and the order
// test needs two to swap.
Quote sampleQuote() {
    return {.id = 5,
            .quoteNumber = "Q-0005",
            .customerId = 9,
            .customerName = "Amina",
            .quoteDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
            .validUntil = kMidnight,
            .status = "sent",
            .subtotal = Money::fromDouble(18),
            .taxAmount = Money::fromDouble(3.6),
            .discountAmount = Money::fromDouble(2),
            .total = Money::fromDouble(21.6),
            .notes = "Deliver Monday",
            .terms = "30 days",
            .items = {quoteLine(), quoteLine()}};
}

// The time is given in UTC, which the text form test expects as a trailing Z and the date equality
// test converts to local time and to another offset.
InvoicePayment samplePayment() {
    return {.id = 3,
            .paymentDate = QDateTime(kDay, QTime(10, 30), Qt::UTC),
            .amount = Money::fromDouble(50),
            .paymentMethod = "cash",
            .reference = "R-1",
            .notes = "first"};
}

// Starts as "unpaid" and due at kMidnight, so the overdue tests need to change only the date or
// the status. Its one payment gives the equality test a nested record to alter.
Invoice sampleInvoice() {
    return {.id = 8,
            .invoiceNumber = "INV-0008",
            .customerId = 9,
            .customerName = "Amina",
            .quoteId = 5,
            .invoiceDate = QDateTime(QDate(2026, 2, 1), QTime(0, 0)),
            .dueDate = kMidnight,
            .status = "unpaid",
            .subtotal = Money::fromDouble(18),
            .taxAmount = Money::fromDouble(3.6),
            .discountAmount = Money::fromDouble(0),
            .total = Money::fromDouble(21.6),
            .amountPaid = Money::fromDouble(0),
            .balanceDue = Money::fromDouble(21.6),
            .notes = "n",
            .terms = "t",
            .items = {invoiceLine()},
            .payments = {samplePayment()}};
}

// ---- Line totals, in cents ----

struct LineCase {
    const char* what;
    double quantity, unitPrice;
    const char* discountType;
    double discountValue, taxRate;
    // Expected sums as text with two decimals, so a comparison cannot hide a fraction of a cent.
    const char *base, *discount, *tax, *total;
};

// Where rounding each figure alone would not add up, the tax takes the odd cent. For 3 x 8.325 the
// base 24.975 shows as 24.98 and the total as 29.97, so the tax shows as 4.99, although 20 % of
// 24.975 is 4.995 and would round to 5.00. For 1.5 x 7.99 the tax is likewise 11.06 - (11.99 -
// 1.50) = 0.57, not the 0.58 that 0.5767... rounds to.
const LineCase kLineCases[] = {
    {"percent discount, then tax on the net", 2, 10, "percent", 10, 20, "20.00", "2.00", "3.60", "21.60"},
    {"amount discount", 2, 10, "amount", 5, 20, "20.00", "5.00", "3.00", "18.00"},
    {"an unknown discount type takes the value as an amount", 2, 10, "fixed", 5, 20, "20.00", "5.00", "3.00",
     "18.00"},
    {"the type is compared exactly", 2, 10, "Percent", 10, 0, "20.00", "10.00", "0.00", "10.00"},
    {"a discount larger than the base is not clamped", 1, 10, "amount", 15, 20, "10.00", "15.00", "-1.00",
     "-6.00"},
    {"a percentage above 100 goes negative too", 1, 10, "percent", 150, 0, "10.00", "15.00", "0.00", "-5.00"},
    {"the example printed on documents", 2, 50, "percent", 10, 20, "100.00", "10.00", "18.00", "108.00"},
    {"a weighed quantity", 1.234, 8.99, "amount", 0, 0, "11.09", "0.00", "0.00", "11.09"},
    {"three tenths", 3, 0.1, "amount", 0, 0, "0.30", "0.00", "0.00", "0.30"},
    {"0.125 rounds half away from zero", 1, 0.125, "amount", 0, 0, "0.13", "0.00", "0.00", "0.13"},
    {"2.675 rounds half away from zero", 1, 2.675, "amount", 0, 0, "2.68", "0.00", "0.00", "2.68"},
    {"a returned 2.675", -1, 2.675, "amount", 0, 0, "-2.68", "0.00", "0.00", "-2.68"},
    // 1.5 x 7.99 = 11.985; 12.5 % off leaves 10.486875; 5.5 % tax brings it to 11.06365...
    {"discount and tax each on the exact line", 1.5, 7.99, "percent", 12.5, 5.5, "11.99", "1.50", "0.57",
     "11.06"},
    // 24.975 with 20 % is 29.97 exactly: the quote of a cart line 3 x 9.99 tax included.
    {"a price net of tax with three decimals", 3, 8.325, "amount", 0, 20, "24.98", "0.00", "4.99", "29.97"},
};

// Runs each row through a quote line and then an invoice line. The quote line is checked figure by
// figure; the invoice line need only reach the same total.
TEST(DocumentLineTotal, QuoteAndInvoiceLinesShareTheRuleInCents) {
    for (const LineCase& c : kLineCases) {
        SCOPED_TRACE(c.what);
        QuoteItem q = quoteLine();
        q.quantity = c.quantity;
        q.unitPrice = ExactAmount::of(c.unitPrice);
        q.discountType = c.discountType;
        q.discountValue = ExactAmount::of(c.discountValue);
        q.taxRate = c.taxRate;
        // A value no row could produce, so a calculation that started from the stored subtotal
        // would fail at once.
        q.subtotal = 999;  // never read
        const DocumentLineSums sums = DocumentLineSums::of(q);
        EXPECT_EQ(sums.base.toString(), c.base);
        EXPECT_EQ(sums.discount.toString(), c.discount);
        EXPECT_EQ(sums.tax.toString(), c.tax);
        EXPECT_EQ(sums.total.toString(), c.total);
        // Holds in Money, after rounding, so a reader adding up the printed figures gets the
        // printed total.
        EXPECT_EQ(sums.base - sums.discount + sums.tax, sums.total) << "the shown figures add up";
        EXPECT_EQ(q.lineTotal(), sums.total);

        InvoiceItem i = invoiceLine();
        i.quantity = c.quantity;
        i.unitPrice = ExactAmount::of(c.unitPrice);
        i.discountType = c.discountType;
        i.discountValue = ExactAmount::of(c.discountValue);
        i.taxRate = c.taxRate;
        EXPECT_EQ(i.lineTotal(), q.lineTotal());
    }
}

TEST(DocumentLineTotal, ADocumentSumsItsLinesInCents) {
    // 200 lines of 0.335 x 3.00 with 5.5 %: each line is 1.005 (1.01) with 0.055275 tax (1.06 in all);
    // a sum of unrounded lines would say 212.06 instead of 212.00.
    std::vector<QuoteItem> lines(200, quoteLine());
    for (QuoteItem& line : lines) {
        line.quantity = 0.335;
        line.unitPrice = ExactAmount::of(3);
        line.discountType = "amount";
        line.discountValue = ExactAmount::of(0);
        line.taxRate = 5.5;
    }
    // The flag says whether tax is counted. Each line gives 1.01 net and 1.06 in all, hence 0.05
    // tax, and 200 of them make 202.00, 10.00 and 212.00. Rounding each line's 0.055275 to 0.06
    // instead would make the tax 12.00 and break the sum.
    const DocumentSums withTax = DocumentSums::of(lines, true);
    EXPECT_EQ(withTax.subtotal.toString(), "202.00");
    EXPECT_EQ(withTax.tax.toString(), "10.00");
    EXPECT_EQ(withTax.total.toString(), "212.00");
    // The document total must equal the sum of the line totals as shown, cent for cent.
    EXPECT_EQ(withTax.total, Money::sum(lines, [](const QuoteItem& l) { return l.lineTotal(); }));

    const DocumentSums withoutTax = DocumentSums::of(lines, false);
    // Without tax the total is the net alone, here equal to the subtotal because the lines carry
    // no discount.
    EXPECT_EQ(withoutTax.tax, Money());
    EXPECT_EQ(withoutTax.total.toString(), "202.00");
}

// ---- Status rules ----

TEST(QuoteRules, EditAndConvertFollowTheStatusWordExactly) {
    struct Case {
        const char* status;
        bool canEdit, canConvert;
    };
    // Only the exact word "converted" blocks editing, and only "sent" and "accepted" allow
    // conversion. The capitalised words show that matching is case sensitive: "Sent" cannot be
    // converted, while "Converted" can still be edited.
    const Case cases[] = {{"draft", true, false},    {"sent", true, true},      {"accepted", true, true},
                          {"rejected", true, false}, {"expired", true, false},  {"converted", false, false},
                          {"Sent", true, false},     {"Converted", true, false}};
    for (const Case& c : cases) {
        Quote q = sampleQuote();
        q.status = c.status;
        EXPECT_EQ(q.canEdit(), c.canEdit) << c.status;
        EXPECT_EQ(q.canConvert(), c.canConvert) << c.status;
    }
}

// A quote is valid through its last day and an invoice payable through its due day: the dates are
// compared as calendar days, whatever the time of day on either side.
TEST(QuoteRules, ExpiryComesTheDayAfterValidUntilAndIgnoresTheStatus) {
    struct Case {
        const char* what;
        QDateTime now;
        bool expired;
    };
    // The cases sit one millisecond either side of midnight and at both ends of the last day, so
    // comparing instants instead of days would fail: 23:59:59 is later than kMidnight yet not
    // expired.
    const Case cases[] = {
        {"the day before", kMidnight.addMSecs(-1), false},
        {"the last day's first instant", kMidnight, false},
        {"just after midnight of the last day", kMidnight.addMSecs(1), false},
        {"late on the last day", QDateTime(kDay, QTime(23, 59, 59)), false},
        {"the next day's first instant", QDateTime(kDay.addDays(1), QTime(0, 0)), true},
        {"three days on", kMidnight.addDays(3), true},
    };
    for (const Case& c : cases) {
        Quote q = sampleQuote();
        EXPECT_EQ(q.isExpiredAt(c.now), c.expired) << c.what;
        // Repeats the check with a finished status, as expiry depends on the date alone.
        q.status = "converted";
        EXPECT_EQ(q.isExpiredAt(c.now), c.expired) << c.what << ", converted";
    }
    Quote q = sampleQuote();
    q.status = "sent";
    EXPECT_TRUE(q.canConvert()) << "a sent quote past its date can still be converted";

    // A date given in UTC counts by the day it names.
    q.validUntil = QDateTime(kDay, QTime(12, 0), Qt::UTC);
    // Noon UTC on 1 March counts as 1 March. Converting it to local time first would make it 2
    // March in a zone 13 hours ahead, and the quote would last a day too long there.
    EXPECT_FALSE(q.isExpiredAt(QDateTime(kDay, QTime(23, 0))));
    EXPECT_TRUE(q.isExpiredAt(QDateTime(kDay.addDays(1), QTime(0, 30))));

    q.validUntil = QDateTime::currentDateTime();
    EXPECT_FALSE(q.isExpired()) << "today is the last valid day";
    q.validUntil = QDateTime::currentDateTime().addDays(-1);
    EXPECT_TRUE(q.isExpired());
}

TEST(InvoiceRules, DeleteAndOverdueFollowTheStatusWordExactly) {
    struct Case {
        const char* status;
        bool canDelete, overdueAfterDueDay;
    };
    // Deleting is refused only for the exact words "partial" and "paid". Overdue is worked out for
    // "unpaid" alone, so an invoice whose stored status is already "overdue" gives false here, as
    // does a partly paid one.
    const Case cases[] = {{"unpaid", true, true},   {"partial", false, false},  {"paid", false, false},
                          {"overdue", true, false}, {"cancelled", true, false}, {"Unpaid", true, false},
                          {"Paid", true, false}};
    // The first instant after the due day, the earliest moment at which an invoice can be overdue.
    const QDateTime nextDay(kDay.addDays(1), QTime(0, 0));
    for (const Case& c : cases) {
        Invoice v = sampleInvoice();
        v.status = c.status;
        EXPECT_EQ(v.canDelete(), c.canDelete) << c.status;
        EXPECT_EQ(v.isOverdueAt(nextDay), c.overdueAfterDueDay) << c.status;
        EXPECT_FALSE(v.isOverdueAt(QDateTime(kDay, QTime(23, 59, 59)))) << c.status << ": the due day itself";
    }
    // The status stays "unpaid", so the due date alone decides the two results below.
    Invoice v = sampleInvoice();
    v.dueDate = QDateTime::currentDateTime().addDays(-1);
    EXPECT_TRUE(v.isOverdue());
    v.dueDate = QDateTime::currentDateTime();
    EXPECT_FALSE(v.isOverdue()) << "due today";
}

// ---- Equality, hash and text form ----

template <class T>
struct Change {
    // Names the altered field in the failure message, since the lambda itself cannot be printed.
    const char* what;
    std::function<void(T&)> apply;
};

// Checks that an untouched copy is equal with an equal hash, then that each listed change breaks
// equality. Hashes of changed records are not compared, because different values may share a hash.
// A field newly added to a record is covered only once a change for it is listed.
template <class T>
void expectEachChangeCounts(const T& base, const std::vector<Change<T>>& changes) {
    const T copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(qHash(copy), qHash(base));
    for (const auto& change : changes) {
        // Starts again from the base for each change; otherwise an earlier difference would hide a
        // field that equality ignores.
        T changed = base;
        change.apply(changed);
        EXPECT_FALSE(changed == base) << change.what;
    }
}

// Changes are kept small, such as one second, one cent or one letter's case, and reach into nested
// lines and payments, so a loose or shallow comparison shows up.
TEST(DocumentRecordEquality, EveryFieldCounts) {
    expectEachChangeCounts<Quote>(
        sampleQuote(), {{"id", [](Quote& q) { q.id = 6; }},
                        {"quoteNumber", [](Quote& q) { q.quoteNumber = "Q-6"; }},
                        {"customerId", [](Quote& q) { q.customerId.reset(); }},
                        {"customerName", [](Quote& q) { q.customerName = "amina"; }},
                        {"quoteDate", [](Quote& q) { q.quoteDate = q.quoteDate.addSecs(1); }},
                        {"validUntil", [](Quote& q) { q.validUntil = q.validUntil.addDays(1); }},
                        {"status", [](Quote& q) { q.status = "Sent"; }},
                        {"subtotal", [](Quote& q) { q.subtotal = Money::fromDouble(18.01); }},
                        {"taxAmount", [](Quote& q) { q.taxAmount = Money::fromDouble(0); }},
                        {"discountAmount", [](Quote& q) { q.discountAmount = Money::fromDouble(1); }},
                        {"total", [](Quote& q) { q.total = Money::fromDouble(1); }},
                        {"notes", [](Quote& q) { q.notes.reset(); }},
                        {"terms", [](Quote& q) { q.terms = ""; }},
                        {"a line's field", [](Quote& q) { q.items[1].subtotal = 1; }},
                        {"a line fewer", [](Quote& q) { q.items.pop_back(); }}});

    expectEachChangeCounts<InvoiceItem>(
        invoiceLine(), {{"variantId", [](InvoiceItem& i) { i.variantId.reset(); }},
                        {"variantAttributes", [](InvoiceItem& i) { i.variantAttributes.reset(); }},
                        {"discountType", [](InvoiceItem& i) { i.discountType = "amount"; }},
                        {"subtotal", [](InvoiceItem& i) { i.subtotal = 0; }}});

    expectEachChangeCounts<Invoice>(
        sampleInvoice(), {{"quoteId", [](Invoice& v) { v.quoteId.reset(); }},
                          {"dueDate", [](Invoice& v) { v.dueDate = v.dueDate.addDays(1); }},
                          {"amountPaid", [](Invoice& v) { v.amountPaid = Money::fromDouble(1); }},
                          {"balanceDue", [](Invoice& v) { v.balanceDue = Money::fromDouble(0); }},
                          {"a payment's reference", [](Invoice& v) { v.payments[0].reference.reset(); }},
                          {"no payments", [](Invoice& v) { v.payments.clear(); }}});
}

TEST(DocumentRecordEquality, LinesCompareInOrder) {
    Quote a = sampleQuote();
    // The sample's two lines are equal, so without this change the swap below would alter nothing.
    a.items[1].productName = "Coffee";
    Quote b = a;
    std::swap(b.items[0], b.items[1]);
    EXPECT_FALSE(a == b);
}

TEST(DocumentRecordEquality, DateTimesCompareTheInstantAndWhetherAZoneWasGiven) {
    const InvoicePayment utc = samplePayment();

    InvoicePayment sameInstantLocal = utc;
    sameInstantLocal.paymentDate = utc.paymentDate.toLocalTime();
    // Makes sure the instant is unchanged, so the inequality below can come only from how the time
    // was given. QDateTime's own comparison goes by the instant and would call the two equal.
    ASSERT_EQ(sameInstantLocal.paymentDate.toMSecsSinceEpoch(), utc.paymentDate.toMSecsSinceEpoch());
    EXPECT_FALSE(sameInstantLocal == utc) << "given in local time vs with a zone";

    InvoicePayment sameInstantOtherOffset = utc;
    // 10:30 UTC becomes 11:30 at +01:00: both name a zone and the same instant, so they must be
    // equal and hash alike.
    sameInstantOtherOffset.paymentDate = utc.paymentDate.toOffsetFromUtc(3600);
    EXPECT_EQ(sameInstantOtherOffset, utc);
    EXPECT_EQ(qHash(sameInstantOtherOffset), qHash(utc));
}

TEST(DocumentRecordEquality, NumbersCompareByValueAndHashAlike) {
    Invoice a = sampleInvoice();
    Invoice b = a;
    a.discountAmount = Money::fromDouble(0.0);
    // Negative zero equals zero but has a different bit pattern, so a hash taken from the raw bits
    // of a double would tell the two invoices apart.
    b.discountAmount = Money::fromDouble(-0.0);
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Both lines hold the same field values, so only the record type can make the hashes differ.
    EXPECT_NE(qHash(quoteLine()), qHash(invoiceLine())) << "the kind is part of the hash";
}

// Pins the format by its start or by fragments: names in declared order, times in UTC with
// milliseconds, a whole amount as 50.0 and an empty optional as null.
TEST(DocumentRecordTextForm, NameThenFieldsInOrder) {
    EXPECT_TRUE(
        samplePayment().toString().startsWith("InvoicePayment(id: 3, paymentDate: 2026-03-01T10:30:00.000Z, "
                                              "amount: 50.0, paymentMethod: cash, reference: R-1"));
    const QString quote = sampleQuote().toString();
    EXPECT_TRUE(quote.startsWith("Quote(id: 5, quoteNumber: Q-0005, customerId: 9, customerName: Amina, "));
    EXPECT_TRUE(quote.contains("items: [QuoteItem(id: 11, productId: 7, productName: Tea, variantId: 31, "));
    Quote q = sampleQuote();
    q.notes.reset();
    EXPECT_TRUE(q.toString().contains("notes: null, terms: 30 days"));
    // The payments come last, so the text closes the payment, then the list, then the invoice.
    EXPECT_TRUE(sampleInvoice().toString().endsWith(")])"));
}

}  // namespace
}  // namespace kv
