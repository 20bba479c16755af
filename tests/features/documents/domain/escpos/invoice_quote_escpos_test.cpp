/*
 * These tests check the ESC/POS jobs built for invoices and quotes at two depths. Two tests write
 * a whole 80 mm job out by hand with Job and compare it byte for byte, which fixes positions,
 * alignment, bold and the final cut. The others reduce a job to its printed texts with textsOf, so
 * they check wording, order and which lines appear, but not layout. Every job comes from one of
 * the two build overloads, which use default receipt settings apart from the paper format, so the
 * merchant header is the same throughout.
 */
#include <gtest/gtest.h>

#include "escpos_job.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "small_documents.h"

using namespace kv;
using test::at;
using test::hexText;
using test::invoiceLine;
using test::Job;
using test::smallInvoice;
using test::smallQuote;
using test::textsOf;

namespace {

// Settings other than the format keep their defaults, which header() and body() rely on: no logo,
// and just a name, an address and a phone number above the document.
QByteArray build(const Invoice& invoice, ReceiptFormat format = ReceiptFormat::mm80,
                 const QString& language = "en") {
    ReceiptSettings settings;
    settings.format = format;
    return buildInvoiceEscPos(DocumentContext(settings, language), invoice);
}

// Overload resolution on the record type picks the builder, so tests call build() the same way for
// both documents.
QByteArray build(const Quote& quote, ReceiptFormat format = ReceiptFormat::mm80,
                 const QString& language = "en") {
    ReceiptSettings settings;
    settings.format = format;
    return buildQuoteEscPos(DocumentContext(settings, language), quote);
}

// The merchant header of the default settings, left at centre and not bold.
Job header() {
    // Each line starts by moving to position 0 (1B 24 00 00), but alignment (1B 61) and bold (1B
    // 45) are sent only when they change. So the name sends centre and bold on, the address only
    // bold off, and the phone neither. Reordering these lines would change the bytes each one
    // needs.
    Job job;
    job.cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("Kortiva Shop")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("123 Main St, Casablanca")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("+212 600 000 000")
        .cmd("0A");
    return job;
}

TEST(InvoiceEscPos, SmallInvoiceOn80mm) {
    Job expected = header();
    // The state left by header() carries on here: the rule must switch back to left, but sends no
    // bold command because bold is already off. The same holds within a row: TOTAL turns bold on
    // for its label and off again just before its value, while PAID stays plain throughout.
    expected.cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("INVOICE")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 00 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Invoice #INV-1")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Date: 01/03/2026")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Due Date: 31/03/2026")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Customer: Atlas")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Status: UNPAID")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        // The line: its name in bold, 2 x 50.00 with 108.00 at 570 - 6 * 12 = 498 dots.
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("Olive oil")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("2 x 50.00")
        .cmd("1B 24 F2 01 1B 61 32 1C 2E")
        .text("108.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("  Discount: -10%")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("  TVA 20%")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        // Totals: values of 8 characters at 474 dots, of 9 at 462; no discount row.
        .cmd("1B 24 00 00 1C 2E")
        .text("SUBTOTAL")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("90.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("TVA")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("18.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("TOTAL")
        .cmd("1B 24 CE 01 1B 61 32 1B 45 00 1C 2E")
        .text("108.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("PAID")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("50.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("BALANCE DUE")
        .cmd("1B 24 DA 01 1B 61 32 1B 45 00 1C 2E")
        .text("58.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        // The payments received, then the thanks.
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("Payments:")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("CASH")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("50.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1C 2E")
        .text("Thank you for your business!")
        .cmd("0A")
        .cmd("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");
    // Both sides are turned into hex text, so a mismatch shows up as readable bytes. Any extra,
    // missing or reordered command fails the test, even if the paper would look the same.
    EXPECT_EQ(hexText(build(smallInvoice())), expected.hex());
}

// Shows where a quote parts from an invoice: it goes from the total straight to the terms and the
// thanks, with no paid, balance or payments rows. The figures are 3 x 10.00 = 30.00, less 5.00,
// giving 25.00. Its total, "25.00 DH", has 8 characters and so starts at 570 - 8 * 12 = 474 dots,
// sent low byte first as DA 01.
TEST(QuoteEscPos, SmallQuoteOn80mm) {
    Job expected = header();
    expected.cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("QUOTE")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 00 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Quote #Q-7")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Date: 10/02/2026")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Valid Until: 12/03/2026")
        .cmd("0A")
        // No customer: straight to the status.
        .cmd("1B 24 00 00 1C 2E")
        .text("Status: SENT")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("Mint tea (Green)")
        .cmd("0A")
        // 3 x 10.00 less 5.00, untaxed: 25.00 at 510 dots, and no TVA line.
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("3 x 10.00")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("25.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("  Discount: -5.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("SUBTOTAL")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("30.00 DH")
        .cmd("0A")
        // No tax row; the discount taken off.
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("DISCOUNT")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("-5.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("TOTAL")
        .cmd("1B 24 DA 01 1B 61 32 1B 45 00 1C 2E")
        .text("25.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Terms: 50% deposit")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1C 2E")
        .text("Thank you for your business!")
        .cmd("0A")
        .cmd("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");
    EXPECT_EQ(hexText(build(smallQuote())), expected.hex());
}

TEST(InvoiceEscPos, TheSampleInvoiceOn58mm) {
    // A rule fills the paper: 32 characters of 12 dots make 384 dots, against 48 characters on 80
    // mm.
    const QString eq(32, u'='), dash(32, u'-');
    EXPECT_EQ(textsOf(build(test::sampleInvoice(), ReceiptFormat::mm58)),
              QStringList({"Kortiva Shop",
                           "123 Main St, Casablanca",
                           "+212 600 000 000",
                           eq,
                           "INVOICE",
                           eq,
                           "Invoice #INV-2026-0042",
                           "Date: 01/03/2026",
                           "Due Date: 31/03/2026",
                           "Customer: Atlas Traders",
                           "Status: PARTIAL",
                           dash,
                           "Olive oil 1L",
                           "2 x 50.00",
                           "108.00",
                           "  Discount: -10%",
                           "  TVA 20%",
                           "Mint tea (Green, 250 g)",
                           "12 x 8.50",
                           "116.40",
                           "  Discount: -5.00 DH",
                           "  TVA 20%",
                           "Coffee machine",
                           "1 x 1000.00",
                           "1200.00",
                           "  TVA 20%",
                           "Bread",
                           "0.50 x 14.00",
                           "7.00",
                           dash,
                           "SUBTOTAL",
                           "1209.00 DH",
                           "TVA",
                           "237.40 DH",
                           "DISCOUNT",
                           "-15.00 DH",
                           eq,
                           "TOTAL",
                           "1431.40 DH",
                           eq,
                           "PAID",
                           "500.00 DH",
                           "BALANCE DUE",
                           "931.40 DH",
                           dash,
                           "Payments:",
                           "CASH",
                           "300.00 DH",
                           "BANK_TRANSFER",
                           "200.00 DH",
                           dash,
                           "Notes: Delivered to the back door",
                           "Thank you for your business!"}));
}

// The texts of a job, from the first rule under the header on.
QStringList body(const QByteArray& job) {
    // Three is the number of header texts under the default settings: name, address and phone. A
    // test that set an email or a website, or changed those defaults, would need another count.
    const QStringList texts = textsOf(job);
    return texts.mid(3);
}

TEST(InvoiceEscPos, LinesAndTotalsByCase) {
    struct Case {
        const char* name;
        InvoiceItem line;
        QStringList printed;  // the line's texts after its name
    };
    // The discount comes off before tax is added: 2 x 50 = 100, less 10% is 90, plus 20% is
    // 108.00; with 5 off instead, 95 plus 20% is 114.00. The 5.5 case still computes with the full
    // rate, hence 105.50. A zero discount or a zero rate prints no line of its own, whichever
    // discount type is set.
    const Case cases[] = {
        {"percent off, taxed",
         invoiceLine("Oil", 2, 50, "percent", 10, 20),
         {"2 x 50.00", "108.00", "  Discount: -10%", "  TVA 20%"}},
        {"amount off, taxed",
         invoiceLine("Oil", 2, 50, "amount", 5, 20),
         {"2 x 50.00", "114.00", "  Discount: -5.00 DH", "  TVA 20%"}},
        {"a rate of 5.5 prints its whole part",
         invoiceLine("Oil", 1, 100, "amount", 0, 5.5),
         {"1 x 100.00", "105.50", "  TVA 5%"}},
        {"neither", invoiceLine("Oil", 3, 4.5, "percent", 0, 0), {"3 x 4.50", "13.50"}},
        {"a fractional quantity has two decimals",
         invoiceLine("Oil", 1.25, 8, "amount", 0, 0),
         {"1.25 x 8.00", "10.00"}},
    };
    for (const Case& c : cases) {
        Invoice invoice = smallInvoice();
        // Only the line is replaced. The invoice keeps the totals of the small invoice, so this
        // test looks no further than the rule that closes the lines.
        invoice.items = {c.line};
        const QStringList texts = body(build(invoice));
        const auto at = texts.indexOf("Oil");
        // indexOf gives -1 when the name is missing, and the slice below would then start at the
        // top of the document and fail with a misleading difference.
        ASSERT_GE(at, 0) << c.name;
        // Takes one text more than expected and requires it to be the closing rule, so an unwanted
        // discount or tax line fails the case too.
        EXPECT_EQ(texts.mid(at + 1, c.printed.size() + 1), c.printed + QStringList{QString(48, u'-')})
            << c.name;
    }
}

TEST(InvoiceEscPos, OptionalLinesAppearOnlyWhenThereIsSomethingToPrint) {
    Invoice invoice = smallInvoice();
    // Removes the list of payments but not the amount paid, so the PAID row below still shows
    // 50.00 DH: it does not come from adding up the payments.
    invoice.payments.clear();
    // A zero tax drops the TVA row from the totals. The total still prints as 108.00 DH, so it is
    // taken from the invoice and not worked out again from the subtotal and tax.
    invoice.taxAmount = Money::fromDouble(0);
    // An empty name counts as no customer, so not even the label may print.
    invoice.customerName = "";
    invoice.notes = "";
    // Given a value so that its absence from the job means something; a quote, by contrast, does
    // print its terms.
    invoice.terms = "Net 30";
    const QString eq(48, u'='), dash(48, u'-');
    const QStringList texts = body(build(invoice));
    EXPECT_FALSE(texts.contains("Payments:"));
    // filter() looks for the word inside each text, so it catches "Customer:" with or without a
    // name after it. contains() on the list above matches whole texts only.
    EXPECT_TRUE(texts.filter("Customer").isEmpty());
    EXPECT_TRUE(texts.filter("Net 30").isEmpty()) << "an invoice's terms are not printed";
    // Only the subtotal before the total; after the balance due one rule, then the thanks.
    const auto subtotal = texts.indexOf("SUBTOTAL");
    ASSERT_GE(subtotal, 0);
    // Without a length, mid() runs to the end of the job, so any row added after the subtotal
    // fails here, as would a second rule left behind by the missing payments.
    EXPECT_EQ(texts.mid(subtotal),
              QStringList({"SUBTOTAL", "90.00 DH", eq, "TOTAL", "108.00 DH", eq, "PAID", "50.00 DH",
                           "BALANCE DUE", "58.00 DH", dash, "Thank you for your business!"}));
}

// Builds the same quote twice, first with nothing between the closing rule and the thanks, then
// with both notes and terms, which must print in that order.
TEST(QuoteEscPos, NotesAndTermsCloseTheQuote) {
    const QString eq(48, u'=');
    Quote quote = smallQuote();
    quote.terms.reset();
    QStringList texts = body(build(quote));
    // Looking at the end of the list keeps the check independent of how many lines come before.
    // The total's value and the rule are included to show that no empty Notes or Terms line slips
    // in between.
    EXPECT_EQ(texts.mid(texts.size() - 3), QStringList({"25.00 DH", eq, "Thank you for your business!"}))
        << "from the closing rule straight to the thanks";

    quote.notes = "Delivery included";
    quote.terms = "50% deposit";
    quote.customerName = "Riad Zitoun";
    texts = body(build(quote));
    // Starting from the rule shows that the notes come directly after it.
    EXPECT_EQ(texts.mid(texts.size() - 4), QStringList({eq, "Notes: Delivery included", "Terms: 50% deposit",
                                                        "Thank you for your business!"}));
    EXPECT_TRUE(texts.contains("Customer: Riad Zitoun"));
}

// The labels are translated, but the status value is not: UNPAID stays as it is after "Statut:".
TEST(InvoiceEscPos, FrenchLabelsAllComeFromFrench) {
    const QByteArray job = build(smallInvoice(), ReceiptFormat::mm80, "fr");
    const QStringList texts = textsOf(job);
    // The accented letters are Latin-1 bytes, matching how textsOf decodes a job. The due date
    // label is split into pieces because a hex escape takes in every hex digit that follows:
    // written in one piece, the c after \xC9 and the a after \xE9 would become part of the
    // escapes.
    for (const char* expected : {"FACTURE", "Facture N\xB0INV-1",
                                 "\xC9"
                                 "ch\xE9"
                                 "ance: 31/03/2026",
                                 "Client: Atlas", "Statut: UNPAID", "  Remise: -10%", "SOUS-TOTAL", "PAY\xC9",
                                 "RESTE \xC0 PAYER", "Paiements:", "Merci de votre confiance !"}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
    // Finding the French labels does not rule out English ones beside them, so these look for
    // leftovers. The search is case-sensitive: "Due" would find "Due Date" but not "BALANCE DUE".
    EXPECT_TRUE(texts.filter("Due").isEmpty());
    EXPECT_TRUE(texts.filter("Thank").isEmpty());
}

}  // namespace
