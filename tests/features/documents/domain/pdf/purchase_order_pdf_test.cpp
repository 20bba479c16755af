/*
 * Checks purchase order PDFs for their items, supplier payments, totals, colours and Arabic text.
 * The tests change copies of a sample order, build them with a fixed print time, and read the
 * result back as text or as counts of coloured pixels. orderWithPayments supplies the fuller order
 * shared by the English and Arabic tests, while the others start from the plain sample.
 */
#include <gtest/gtest.h>

#include "features/documents/domain/pdf/document_pdfs.h"
#include "features/documents/domain/pdf/pdf_palette.h"
#include "pdf_fixtures.h"
#include "pdf_test_support.h"
#include "test_env.h"

namespace kv {
namespace {

QByteArray build(PurchaseOrder order, const QString& language = "en") {
    return buildPurchaseOrderPdf(test::printContext(test::kShopName, test::kShopAddress, test::kShopPhone,
                                                    language, ReceiptFormat::a4, test::printedAt()),
                                 order);
}

using test::hasLine;

// Covers the three states of receiving: all 3 of the first item, 40 of 100 of the second, and none
// of the third, which is left as the sample has it. The line totals include tax: 2.5 x 115.50 =
// 288.75, and 10 % more gives 317.63 after rounding. The payments of 600 and 400 make up the
// 1000.00 shown as paid, and the second has no reference.
PurchaseOrder orderWithPayments() {
    PurchaseOrder order = test::samplePurchaseOrder();
    order.items[0].receivedQuantity = 3;
    order.items[1].receivedQuantity = 40;
    order.items[0].total = Money::fromDouble(36);
    order.items[1].total = Money::fromDouble(800);
    order.items[2].total = Money::fromDouble(317.63);
    order.payments = {{.id = "pay-1",
                       .paymentDate = test::at(2026, 3, 3),
                       .amount = Money::fromDouble(600),
                       .paymentMethod = "bank_transfer",
                       .reference = "VIR-5521"},
                      {.id = "pay-2",
                       .paymentDate = test::at(2026, 3, 6),
                       .amount = Money::fromDouble(400),
                       .paymentMethod = "cheque"}};
    return order;
}

TEST(PurchaseOrderPdf, ItemsWithReceivedQuantitiesTotalsAndSupplierPayments) {
    const QByteArray pdf = build(orderWithPayments());
    test::keepSample(pdf, "purchase_order_en_a4");
    const QString text = test::pdfText(pdf);
    for (const char* expected :
         {"PURCHASE ORDER", "APPROVED", "PO-2026-0009", "Moulins du Nord", "02/03/2026", "09/03/2026",
          "ITEMS (3)", "SKU: FL-T55-25", "SKU: SEM-FINE-10KG-BAG", "PAYMENT HISTORY (2)", "BANK_TRANSFER",
          "VIR-5521", "CHEQUE", "Call before delivery", "Net 30"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_TRUE(hasLine(text, "Flour T55 25kg\\s+3\\s+3\\s+10.00 DH\\s+20%\\s+36.00 DH"));
    // The lookahead makes sure that no SKU line follows an item that has none.
    EXPECT_TRUE(hasLine(text, "Sugar 1kg\\s+100\\s+40\\s+8.00 DH\\s+0%\\s+800.00 DH\\s*\\n(?!\\s*SKU)"));
    EXPECT_TRUE(hasLine(text, "Semolina fine 10kg\\s+2.50\\s+0\\s+115.50 DH\\s+10%\\s+317.63 DH"));
    // The payment without a reference shows a dash, so the amount stays in its own column.
    EXPECT_TRUE(hasLine(text, "06/03/2026\\s+CHEQUE\\s+" + QString::fromUtf8("—") + "\\s+400.00 DH"));
    // Shipping is added after the discount: 1118.75 + 34.88 - 50.00 + 80.00 = 1183.63, and taking
    // off the 1000.00 paid leaves 183.63.
    EXPECT_TRUE(hasLine(
        text,
        "Subtotal HT\\s+1118.75 DH\\s*\\n\\s*TVA\\s+34.88 DH\\s*\\n\\s*DISCOUNT\\s+-50.00 DH\\s*\\n\\s*"
        "SHIPPING\\s+80.00 DH\\s*\\n\\s*TOTAL TTC\\s+1183.63 DH\\s*\\n\\s*PAID\\s+1000.00 DH\\s*\\n\\s*"
        "DUE\\s+183.63 DH"))
        << text.toStdString();
}

TEST(PurchaseOrderPdf, WhatIsMissingShowsADashAndZeroRowsAreLeftOut) {
    PurchaseOrder order = test::samplePurchaseOrder();
    order.expectedDeliveryDate.reset();
    order.supplierName.reset();
    order.taxAmount = Money::fromDouble(0);
    order.discountAmount = Money::fromDouble(0);
    order.shippingCost = Money::fromDouble(0);
    const QString text = test::pdfText(build(order));
    // The dashes stand for the supplier and the delivery date, in their usual places around the
    // order date.
    EXPECT_TRUE(hasLine(text, QString::fromUtf8("PO-2026-0009\\s+—\\s+02/03/2026\\s+—")));
    EXPECT_FALSE(text.contains("SHIPPING"));
    EXPECT_FALSE(text.contains("DISCOUNT"));
    // Requires the label at the start of a line with a number after it, which is how the totals
    // row reads; a column heading does not match.
    EXPECT_FALSE(hasLine(text, "\\n\\s*TVA\\s+\\d"));
    EXPECT_FALSE(text.contains("PAYMENT HISTORY"));
}

TEST(PurchaseOrderPdf, ReceivedQuantityAndDueColours) {
    // Everything received is green, part of it amber, nothing slate.
    PurchaseOrder order = test::samplePurchaseOrder();
    // With a single item, ordered 3 times, the colour of one received figure decides the
    // comparison: 3 received is complete, 1 is partial, and the unchanged copy has 0.
    order.items = {order.items[0]};
    PurchaseOrder received = order;
    received.items[0].receivedQuantity = 3;
    PurchaseOrder partly = order;
    partly.items[0].receivedQuantity = 1;
    const QColor green = pdf::palette::green.strong;
    const QColor amber = pdf::palette::amber.strong;
    EXPECT_GT(test::colorPixels(build(received), green), test::colorPixels(build(order), green));
    EXPECT_GT(test::colorPixels(build(partly), amber), test::colorPixels(build(order), amber));

    // The due card follows the payment status: partial amber, unpaid red.
    PurchaseOrder unpaid = order;
    // Only the payment status changes, not the amounts, so the added red comes from the status.
    unpaid.paymentStatus = "unpaid";
    EXPECT_GT(test::colorPixels(build(unpaid), pdf::palette::red.strong),
              test::colorPixels(build(order), pdf::palette::red.strong));
}

TEST(PurchaseOrderPdf, DownloadsAreNamedAfterTheOrder) {
    EXPECT_EQ(pdfFileName(test::samplePurchaseOrder()), "po_PO-2026-0009.pdf");
}

TEST(PurchaseOrderPdf, ArabicLabelsAndNames) {
    PurchaseOrder order = orderWithPayments();
    // The third item keeps its Latin name, so one document mixes both directions.
    order.supplierName = QString::fromUtf8("مطاحن الشمال");
    order.items[1].productName = QString::fromUtf8("سكر أبيض");
    const QByteArray pdf = build(order, "ar");
    test::keepSample(pdf, "purchase_order_ar_a4");
    const QString text = test::pdfText(pdf);
    // The closing bracket is left out of "ITEMS (3" because a bracket at the end of Latin text can
    // move to the other side in a right-to-left line. The amount checks that figures and currency
    // keep their order.
    for (const char* expected : {"أمر شراء", "مطاحن الشمال", "سكر أبيض", "ITEMS (3", "183.63 DH"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
}

}  // namespace
}  // namespace kv
