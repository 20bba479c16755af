/*
 * These tests turn purchase orders into ESC/POS jobs and check them at two levels. The 80 mm test
 * compares the whole job byte by byte with one assembled through Job, so positions, alignment,
 * bold and the final cut are all pinned down. The 58 mm and French tests pull only the printed
 * texts out with textsOf, and so stay indifferent to the control codes. The tests go through a
 * local build helper, which wraps fresh settings and a language in a DocumentContext before
 * calling the builder.
 */
#include <gtest/gtest.h>

#include "escpos_job.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "small_documents.h"

using namespace kv;
using test::at;
using test::hexText;
using test::Job;
using test::smallOrder;
using test::textsOf;

namespace {

// The defaults are the 80 mm English case that the byte-exact test relies on, so changing one of
// them changes what that test compares. Settings other than the format keep their default values,
// which is where the shop name, address and phone in the expected output come from.
QByteArray build(const PurchaseOrder& order, ReceiptFormat format = ReceiptFormat::mm80,
                 const QString& language = "en") {
    ReceiptSettings settings;
    settings.format = format;
    return buildPurchaseOrderEscPos(DocumentContext(settings, language), order);
}

// The expected job also fixes how printer state is carried from line to line. Each line starts
// with an absolute position (1B 24, low byte first), but alignment (1B 61) and bold (1B 45) are
// sent only when they change. The shop name therefore switches on centring and bold, the address
// only switches bold off, and the phone number sends neither. A builder that repeated unchanged
// state would print the same paper and still fail here.
TEST(PurchaseEscPos, SmallOrderOn80mm) {
    Job expected;
    // Right-hand values are placed by their length, at 570 minus 12 dots a character. "36.00" has
    // 5 characters, so it starts at 510, sent as FE 01. "30.00 DH" has 8 and starts at 474, sent
    // as DA 01. In the TOTAL TTC and DUE rows the label is bold, and bold is switched off before
    // the amount.
    expected.cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("Kortiva Shop")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("123 Main St, Casablanca")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("+212 600 000 000")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("PURCHASE ORDER")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 00 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("PO #PO-9")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Date: 02/03/2026")
        .cmd("0A")
        // No expected delivery date; no supplier name.
        .cmd("1B 24 00 00 1C 2E")
        .text("Supplier: -")
        .cmd("0A")
        // The order's status at the left, the payment's at the right (570 - 7 * 12 = 486).
        .cmd("1B 24 00 00 1C 2E")
        .text("Status: APPROVED")
        .cmd("1B 24 E6 01 1B 61 32 1C 2E")
        .text("PARTIAL")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("Flour")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("SKU: FL-1")
        .cmd("0A")
        // 3 x 10.00 and its 20 % tax: 36.00.
        .cmd("1B 24 00 00 1C 2E")
        .text("3 x 10.00")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("36.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("  TVA 20%: 6.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("SUBTOTAL HT")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("30.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("TVA")
        .cmd("1B 24 E6 01 1B 61 32 1C 2E")
        .text("6.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 01 1C 2E")
        .text("TOTAL TTC")
        .cmd("1B 24 DA 01 1B 61 32 1B 45 00 1C 2E")
        .text("36.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48, '=')
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("PAID")
        .cmd("1B 24 DA 01 1B 61 32 1C 2E")
        .text("20.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("DUE")
        .cmd("1B 24 DA 01 1B 61 32 1B 45 00 1C 2E")
        .text("16.00 DH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1C 2E")
        .text("ITEMS: 1")
        .cmd("0A")
        .cmd("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");
    // Both sides are compared as hex text, so a failure shows readable byte values instead of raw
    // control characters.
    EXPECT_EQ(hexText(build(smallOrder())), expected.hex());
}

TEST(PurchaseEscPos, TheSampleOrderOn58mm) {
    // Lines work their tax and total out (the stored 999s are never printed); the amounts of every
    // total that is above 0, the expected delivery date and the notes all appear.
    const QString eq(32, u'='), dash(32, u'-');
    // The semolina line shows the rounding: 2.50 x 115.50 is 288.75, its 10 % tax is 28.875 and
    // prints as 28.88, and the two together are 317.625 and print as 317.63. The sugar line has
    // neither an SKU nor a tax row. The status row shows how an overlong label wraps: "Status:
    // APPROVED" has 16 characters, so the first 15 print, then the value on the same row, and the
    // remaining "D" follows below.
    EXPECT_EQ(textsOf(build(test::samplePurchaseOrder(), ReceiptFormat::mm58)),
              QStringList({"Kortiva Shop",
                           "123 Main St, Casablanca",
                           "+212 600 000 000",
                           eq,
                           "PURCHASE ORDER",
                           eq,
                           "PO #PO-2026-0009",
                           "Date: 02/03/2026",
                           "Expected Delivery: 09/03/2026",
                           "Supplier: Moulins du Nord",
                           "Status: APPROVE",  // 15 characters fit the label column
                           "PARTIAL",
                           "D",
                           dash,
                           "Flour T55 25kg",
                           "SKU: FL-T55-25",
                           "3 x 10.00",
                           "36.00",
                           "  TVA 20%: 6.00",
                           "Sugar 1kg",
                           "100 x 8.00",
                           "800.00",
                           "Semolina fine 10kg",
                           "SKU: SEM-FINE-10KG-BAG",
                           "2.50 x 115.50",
                           "317.63",
                           "  TVA 10%: 28.88",
                           dash,
                           "SUBTOTAL HT",
                           "1118.75 DH",
                           "TVA",
                           "34.88 DH",
                           "DISCOUNT",
                           "-50.00 DH",
                           "SHIPPING",
                           "80.00 DH",
                           eq,
                           "TOTAL TTC",
                           "1183.63 DH",
                           eq,
                           "PAID",
                           "1000.00 DH",
                           "DUE",
                           "183.63 DH",
                           dash,
                           "Notes: Call before delivery",
                           "ITEMS: 3"}));
}

// Only the labels are translated. The status value APPROVED stays as it is behind the French
// "Statut".
TEST(PurchaseEscPos, LabelsInFrench) {
    PurchaseOrder order = smallOrder();
    // The small order has no delivery date and no supplier name, so both are filled in here to
    // bring out their French labels.
    order.expectedDeliveryDate = at(2026, 3, 9);
    order.supplierName = "Moulins du Nord";
    const QStringList texts = textsOf(build(order, ReceiptFormat::mm80, "fr"));
    // The accented letters are written as Latin-1 escapes and decoded with fromLatin1 below, which
    // keeps the expected values independent of the encoding of the source file.
    for (const char* expected : {"BON DE COMMANDE", "BC N\xB0PO-9", "Livraison pr\xE9vue: 09/03/2026",
                                 "Fournisseur: Moulins du Nord", "Statut: APPROVED", "SOUS-TOTAL HT",
                                 "TOTAL TTC", "RESTE D\xDB", "ARTICLES: 1"}) {
        // The list's contains looks for a whole text equal to the expected one, not for a fragment
        // inside a longer line, so extra characters around a label would fail the check.
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }
}

}  // namespace
