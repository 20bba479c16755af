/*
 * Checks the receipt text of a sale against literal layouts, 42 columns wide at 80 mm and 32 at 58
 * mm. Two tests fix the full receipt of a small sale, and the others change one part of the order
 * or the settings and look at the affected lines by index. Those indexes rest on the layout in the
 * full receipts: adding or removing a line there shifts them throughout the later tests.
 */
#include <gtest/gtest.h>

#include "../sale_examples.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

using namespace kv;
using test::saleLine;
using test::smallSale;

namespace {

// `format` replaces the one in `settings`, so setting it there has no effect. With default
// settings the shop name, address and phone in the expected texts come from ReceiptSettings
// itself.
QString receipt(const Order& order, ReceiptFormat format, const QString& language = "en",
                const ReceiptSettings& settings = {}) {
    ReceiptSettings s = settings;
    s.format = format;
    return buildSaleReceiptText(DocumentContext(s, language), order);
}

// Takes off the empty piece after the last line feed, so last() in the tests is the last printed
// line.
QStringList linesOf(const QString& text) {
    QStringList lines = text.split(u'\n');
    EXPECT_EQ(lines.takeLast(), "") << "every line ends with a line feed";
    return lines;
}

TEST(SaleReceiptText, SmallSaleOn80mm) {
    // Prices include tax: 28.00 + 12.00 is already the total of 40.00, which 33.33 and 6.67 split
    // into net and tax.
    EXPECT_EQ(receipt(smallSale(), ReceiptFormat::mm80),
              "               Kortiva Shop\n"
              "         123 Main St, Casablanca\n"
              "             +212 600 000 000\n"
              "------------------------------------------\n"
              "Order: #17\n"
              "Date: 2026-03-07 09:05\n"
              "------------------------------------------\n"
              "ITEM                                 TOTAL\n"
              "------------------------------------------\n"
              "Bread\n"
              "   2 x    14.00         28.00\n"
              "Cheese\n"
              "0.500 x    24.00         12.00\n"
              "------------------------------------------\n"
              "SUBTOTAL                             33.33\n"
              "TAX                                   6.67\n"
              "TOTAL                                40.00\n"
              "------------------------------------------\n"
              "Payment: CASH\n"
              "                Thank You!\n");
}

TEST(SaleReceiptText, SmallSaleOn58mm) {
    // This width has no column heads and no payment line, and it centres the number and date.
    EXPECT_EQ(receipt(smallSale(), ReceiptFormat::mm58),
              "          Kortiva Shop\n"
              "    123 Main St, Casablanca\n"
              "        +212 600 000 000\n"
              "           Order: #17\n"
              "     Date: 2026-03-07 09:05\n"
              "--------------------------------\n"
              "Bread\n"
              "2x14.00 = 28.00\n"
              "Cheese\n"
              "0.500x24.00 = 12.00\n"
              "--------------------------------\n"
              "SUBTOTAL: 33.33\n"
              "TAX: 6.67\n"
              "TOTAL: 40.00\n"
              "--------------------------------\n"
              "           Thank You!\n");
}

TEST(SaleReceiptText, SheetFormatsPrintThe42ColumnReceipt) {
    const QString mm80 = receipt(smallSale(), ReceiptFormat::mm80);
    EXPECT_EQ(receipt(smallSale(), ReceiptFormat::a4), mm80);
    EXPECT_EQ(receipt(smallSale(), ReceiptFormat::a5), mm80);
    EXPECT_FALSE(mm80.contains(u'\r'));
}

TEST(SaleReceiptText, ItemLines) {
    struct Case {
        double quantity, price;
        const char* mm80;
        const char* mm58;
    };
    // With 3 at 0.125, rounding the price first gives 3 x 0.13 = 0.39, while rounding the product
    // 0.375 would give 0.38. As a double 2.675 lies slightly below its decimal value, yet it must
    // still round up to 2.68.
    for (const Case c : {
             Case{2, 12.50, "   2 x    12.50         25.00", "2x12.50 = 25.00"},
             // five characters in the four-column field push the line right by one
             Case{1.25, 8.00, "1.250 x     8.00         10.00", "1.250x8.00 = 10.00"},
             Case{-1, 12.50, "  -1 x    12.50        -12.50", "-1x12.50 = -12.50"},
             Case{0.5, 24.00, "0.500 x    24.00         12.00", "0.500x24.00 = 12.00"},
             // The cart's rule: the price in cents (0.13), times the quantity; the line adds up.
             Case{3, 0.125, "   3 x     0.13          0.39", "3x0.13 = 0.39"},
             Case{1.234, 8.99, "1.234 x     8.99         11.09", "1.234x8.99 = 11.09"},
             Case{3, 2.675, "   3 x     2.68          8.04", "3x2.68 = 8.04"},
         }) {
        Order order = smallSale();
        order.items = {saleLine(1, "Item", c.quantity, c.price)};
        EXPECT_EQ(linesOf(receipt(order, ReceiptFormat::mm80)).at(10), QString::fromLatin1(c.mm80));
        EXPECT_EQ(linesOf(receipt(order, ReceiptFormat::mm58)).at(7), QString::fromLatin1(c.mm58));
    }
}

TEST(SaleReceiptText, RefundTotalsKeepTheirSign) {
    Order order = smallSale();
    order.items = {saleLine(1, "Bread", -1, 12.50)};
    order.total = -12.50;
    // The amounts are passed unrounded and rounded in print: -10.42 and -2.08 still add up to
    // -12.50.
    order.subtotal = -10.416666666666666;
    order.taxTotal = -2.083333333333334;
    const QStringList lines = linesOf(receipt(order, ReceiptFormat::mm80));
    EXPECT_EQ(lines.at(12), "SUBTOTAL" + QString(28, u' ') + "-10.42");
    EXPECT_EQ(lines.at(13), "TAX" + QString(34, u' ') + "-2.08");
    EXPECT_EQ(lines.at(14), "TOTAL" + QString(31, u' ') + "-12.50");
}

TEST(SaleReceiptText, OrderNumberIsTheReferenceElseTheLocalIdElseTheUuid) {
    struct Case {
        std::optional<QString> reference;
        std::optional<std::int64_t> id;
        const char* printed;
    };
    // The reference is trimmed, and a blank one or the word "null" in either case counts as
    // absent. The id comes next, then the uuid.
    for (const Case& c : {
             Case{"ORD-2026-0042", 17, "ORD-2026-0042"},
             Case{"  ORD-7  ", 17, "ORD-7"},
             Case{"NULL", 17, "17"},
             Case{"null", std::nullopt, "u-1"},
             Case{"   ", 5, "5"},
             Case{"", std::nullopt, "u-1"},
             Case{std::nullopt, 5, "5"},
             Case{std::nullopt, std::nullopt, "u-1"},
         }) {
        Order order = smallSale();
        order.reference = c.reference;
        order.id = c.id;
        order.uuid = "u-1";
        EXPECT_EQ(linesOf(receipt(order, ReceiptFormat::mm80)).at(4),
                  "Order: #" + QString::fromLatin1(c.printed));
    }
}

TEST(SaleReceiptText, TheNumberLineOn58mmIsNeverCut) {
    Order order = smallSale();
    order.id = std::nullopt;  // the uuid, 36 characters
    const QStringList lines = linesOf(receipt(order, ReceiptFormat::mm58));
    // 8 + 36 = 44 characters exceed the 32 columns, and the line still prints whole with no
    // indent, unlike a long shop name, which is cut.
    EXPECT_EQ(lines.at(3), "Order: #6f1c2d4e-8a9b-4c3d-9e7f-0a1b2c3d4e5f");
}

TEST(SaleReceiptText, MerchantLinesAreCentredAndCut) {
    ReceiptSettings s;
    s.merchantName = "A merchant name far longer than any receipt line is";
    s.merchantAddress = "";
    s.merchantPhone = "0522";
    const QStringList mm80 = linesOf(receipt(smallSale(), ReceiptFormat::mm80, "en", s));
    EXPECT_EQ(mm80.at(0), "A merchant name far longer than any receip");
    EXPECT_EQ(mm80.at(0).size(), 42);
    // An empty address still takes its line, printed as half the width in spaces, so the lines
    // below keep their positions.
    EXPECT_EQ(mm80.at(1), QString(21, u' '));
    EXPECT_EQ(mm80.at(2), QString(19, u' ') + "0522");
    const QStringList mm58 = linesOf(receipt(smallSale(), ReceiptFormat::mm58, "en", s));
    // Cut at exactly 32 characters, with the space at the cut kept.
    EXPECT_EQ(mm58.at(0), "A merchant name far longer than ");
    EXPECT_EQ(mm58.at(1), QString(16, u' '));
}

TEST(SaleReceiptText, RowsTooLongForTheLineAreJoinedByOneSpace) {
    Order order = smallSale();
    // 8 + 38 characters leave no room for padding in 42 columns, so the row runs over and no digit
    // is lost. The digits are the exact value of the double nearest to 1e35.
    order.subtotal = 1e35;  // 38 characters with its decimals
    const QStringList lines = linesOf(receipt(order, ReceiptFormat::mm80));
    EXPECT_EQ(lines.at(14), "SUBTOTAL 99999999999999996863366107917975552.00");
}

TEST(SaleReceiptText, PaymentMethodIsUpperCasedOrNA) {
    // A method of spaces alone counts as empty. Others, such as "virement", are upper-cased and
    // not translated.
    for (const auto& [method, printed] : std::vector<std::pair<QString, QString>>{
             {"cash", "CASH"}, {"virement", "VIREMENT"}, {"card", "CARD"}, {"", "N/A"}, {"  ", "N/A"}}) {
        Order order = smallSale();
        order.paymentMethod = method;
        EXPECT_EQ(linesOf(receipt(order, ReceiptFormat::mm80)).at(18), "Payment: " + printed);
    }
}

TEST(SaleReceiptText, TheFooterNoteClosesTheReceipt) {
    ReceiptSettings s;
    s.footerNote = QString::fromUtf8("Merci de votre visite\nÀ bientôt");
    const QStringList mm80 = linesOf(receipt(smallSale(), ReceiptFormat::mm80, "fr", s));
    ASSERT_EQ(mm80.size(), 21);
    EXPECT_EQ(mm80.at(18), "Paiement: CASH");
    // The note's lines are centred one by one and an odd remainder rounds down: (42 - 21) / 2
    // gives 10, and (32 - 21) / 2 gives 5 at 58 mm.
    EXPECT_EQ(mm80.at(19), QString(10, u' ') + "Merci de votre visite");
    EXPECT_EQ(mm80.at(20), QString(16, u' ') + QString::fromUtf8("À bientôt"));
    const QStringList mm58 = linesOf(receipt(smallSale(), ReceiptFormat::mm58, "fr", s));
    EXPECT_EQ(mm58.at(15), QString(5, u' ') + "Merci de votre visite");

    // A note longer than the line prints whole; the printer wraps it.
    s.footerNote = QString(50, u'x');
    EXPECT_EQ(linesOf(receipt(smallSale(), ReceiptFormat::mm80, "en", s)).last(), QString(50, u'x'));

    // The note a store starts with is the thanks of the receipt's language; no note, no line.
    s.footerNote = ReceiptSettings::defaultFooterNote();
    EXPECT_EQ(linesOf(receipt(smallSale(), ReceiptFormat::mm80, "fr", s)).last(),
              QString(17, u' ') + "Merci !");
    s.footerNote = "  ";
    // A blank note prints no line at all, so the receipt ends with the payment at 80 mm and with
    // the rule at 58 mm.
    EXPECT_EQ(linesOf(receipt(smallSale(), ReceiptFormat::mm80, "en", s)).last(), "Payment: CASH");
    EXPECT_EQ(linesOf(receipt(smallSale(), ReceiptFormat::mm58, "en", s)).last(), QString(32, u'-'));
}

TEST(SaleReceiptText, ArabicLabelsAreCountedInCharacters) {
    const QStringList lines = linesOf(receipt(smallSale(), ReceiptFormat::mm80, "ar"));
    EXPECT_EQ(lines.at(4), QString::fromUtf8("الطلب: #17"));
    EXPECT_EQ(lines.at(5), QString::fromUtf8("التاريخ: 2026-03-07 09:05"));
    // 5 + 29 + 8 = 42, counting letters and not bytes.
    EXPECT_EQ(lines.at(7), QString::fromUtf8("الصنف") + QString(29, u' ') + QString::fromUtf8("الإجمالي"));
    EXPECT_EQ(lines.at(10), "   2 x    14.00         28.00");
    EXPECT_EQ(lines.at(7).size(), 42);
}

}  // namespace
