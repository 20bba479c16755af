/*
 * Builds fixed sample records, namely an invoice, a quote, a purchase order and a shift, together
 * with the context they are printed in. The line helpers fill one item from a few arguments, and
 * the sample functions put such lines under totals written out by hand. Nothing here computes or
 * checks those totals, so a changed price, quantity, rate or discount means reworking them by the
 * sums noted at each sample. Every call returns a new object, so a test may alter its copy freely.
 * Tests compare against these exact names, numbers and dates.
 */
#pragma once

// Sample documents printed by the text layout tests and their golden files.

#include <QDateTime>

#include "features/documents/domain/document_context.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv::test {

// The context of a test print: the merchant's three header lines, the language, the format and the
// time of printing (now when not given).
inline DocumentContext printContext(const QString& name, const QString& address, const QString& phone,
                                    const QString& language, ReceiptFormat format = ReceiptFormat::mm80,
                                    const QDateTime& now = {}) {
    // Only the header lines and the format are set; the other settings keep their defaults.
    ReceiptSettings settings;
    settings.merchantName = name;
    settings.merchantAddress = address;
    settings.merchantPhone = phone;
    settings.format = format;
    return DocumentContext(settings, language, now);
}

// Gives local time, with midnight when no hour is passed. A date that does not exist, such as 30
// February, yields an invalid QDateTime and no error.
inline QDateTime at(int y, int m, int d, int hh = 0, int mm = 0) {
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

// discountType says how discount is read: with "percent" 10 means 10 % of the line, with "amount"
// 5 means 5.00 off the line as a whole, not off each unit. Each line gets the same id and product
// id, so lines cannot be told apart by them.
inline InvoiceItem invoiceLine(const QString& name, double qty, double price, const QString& discountType,
                               double discount, double rate,
                               std::optional<QString> attributes = std::nullopt) {
    return {.id = 1,
            .productId = 1,
            .productName = name,
            .variantAttributes = std::move(attributes),
            .quantity = qty,
            .unitPrice = ExactAmount::of(price),
            .discountType = discountType,
            .discountValue = ExactAmount::of(discount),
            .taxRate = rate};
}

// Goes through invoiceLine() and copies the fields, so quote and invoice lines are filled by the
// same rules. A field added to one has to be copied here to reach the other.
inline QuoteItem quoteLine(const QString& name, double qty, double price, const QString& discountType,
                           double discount, double rate, std::optional<QString> attributes = std::nullopt) {
    const InvoiceItem i = invoiceLine(name, qty, price, discountType, discount, rate, std::move(attributes));
    return {.id = i.id,
            .productId = i.productId,
            .productName = i.productName,
            .variantAttributes = i.variantAttributes,
            .quantity = i.quantity,
            .unitPrice = i.unitPrice,
            .discountType = i.discountType,
            .discountValue = i.discountValue,
            .taxRate = i.taxRate};
}

// The subtotal is taken before discounts: 100 + 102 + 1000 + 7 = 1209. Discounts are 10 % of 100
// plus 5, so 15. Tax is 20 % of the discounted 90 + 97 + 1000, which is 237.40; the bread carries
// none. That makes 1209 - 15 + 237.40 = 1431.40, and the payments of 300 and 200 leave 931.40 due.
inline Invoice sampleInvoice() {
    return {.id = 42,
            .invoiceNumber = "INV-2026-0042",
            .customerName = "Atlas Traders",
            .invoiceDate = at(2026, 3, 1),
            .dueDate = at(2026, 3, 31),
            .status = "partial",
            .subtotal = Money::fromDouble(1209),
            .taxAmount = Money::fromDouble(237.4),
            .discountAmount = Money::fromDouble(15),
            .total = Money::fromDouble(1431.4),
            .amountPaid = Money::fromDouble(500),
            .balanceDue = Money::fromDouble(931.4),
            .notes = "Delivered to the back door",
            .terms = "Payment within 30 days",
            .items = {invoiceLine("Olive oil 1L", 2, 50, "percent", 10, 20),
                      invoiceLine("Mint tea", 12, 8.5, "amount", 5, 20, "Green, 250 g"),
                      invoiceLine("Coffee machine", 1, 1000, "amount", 0, 20),
                      invoiceLine("Bread", 0.5, 14, "amount", 0, 0)},
            .payments = {{.id = 1,
                          .paymentDate = at(2026, 3, 1),
                          .amount = Money::fromDouble(300),
                          .paymentMethod = "cash"},
                         {.id = 2,
                          .paymentDate = at(2026, 3, 5),
                          .amount = Money::fromDouble(200),
                          .paymentMethod = "bank_transfer"}}};
}

inline Quote sampleQuote() {
    return {
        .id = 7,
        .quoteNumber = "Q-2026-0007",
        .customerName = "Riad Zitoun",
        .quoteDate = at(2026, 2, 10),
        .validUntil = at(2026, 3, 12),
        .status = "sent",
        .subtotal = Money::fromDouble(660.5),
        .taxAmount = Money::fromDouble(84.57),
        .discountAmount = Money::fromDouble(19.8),
        .total = Money::fromDouble(725.27),
        .notes = "Prices held until the date above",
        .terms = "50% deposit on order",
        .items = {quoteLine("Argan oil cosmetic grade, amber bottle", 3, 120, "percent", 5.5, 20, "100 ml"),
                  quoteLine("Handwoven basket", 2, 150.25, "amount", 0, 5.5)}};
}

// The ids are derived from sku, so lines of one order need different ones. An empty sku is allowed
// once and gives the ids "l-" and "p-".
inline PurchaseOrderItem purchaseLine(const QString& name, const QString& sku, double qty, double cost,
                                      double rate) {
    return {.id = "l-" + sku,
            .productId = "p-" + sku,
            .productName = name,
            .sku = sku,
            .orderedQuantity = qty,
            .unitCost = ExactAmount::of(cost),
            .taxRate = rate,
            .taxAmount = Money::fromDouble(999),  // never printed: the layouts work the tax out
            .total = Money::fromDouble(999)};
}

// Subtotal 30 + 800 + 288.75 = 1118.75. Tax is 6 + 0 + 28.875, rounded to 34.88, and is not
// lowered by the order's discount. The total adds shipping: 1118.75 + 34.88 - 50 + 80 = 1183.63,
// of which 1000 is paid and 183.63 due. One line has no sku and another a long one, for the
// layouts to cope with.
inline PurchaseOrder samplePurchaseOrder() {
    return {.id = "po-9",
            .orderNumber = "PO-2026-0009",
            .supplierId = "sup-3",
            .supplierName = "Moulins du Nord",
            .orderDate = at(2026, 3, 2),
            .expectedDeliveryDate = at(2026, 3, 9),
            .status = "approved",
            .paymentStatus = "partial",
            .subtotal = Money::fromDouble(1118.75),
            .taxAmount = Money::fromDouble(34.88),
            .discountAmount = Money::fromDouble(50),
            .shippingCost = Money::fromDouble(80),
            .total = Money::fromDouble(1183.63),
            .paidAmount = Money::fromDouble(1000),
            .dueAmount = Money::fromDouble(183.63),
            .notes = "Call before delivery",
            .terms = "Net 30",
            .items = {purchaseLine("Flour T55 25kg", "FL-T55-25", 3, 10, 20),
                      purchaseLine("Sugar 1kg", "", 100, 8, 0),
                      purchaseLine("Semolina fine 10kg", "SEM-FINE-10KG-BAG", 2.5, 115.5, 10)},
            .createdAt = at(2026, 3, 2, 9, 0)};
}

// A closed shift counted 10.00 below its expected cash. Its stored difference (-7.00) was worked out
// against another expected figure; the report prints the one consistent with what it shows.
inline Shift sampleShift() {
    // The figures agree with each other: 200 + 1050.50 - 20 - 100 - 0 = 1130.50 expected cash, the
    // methods add up to 25 + 9 + 3 = 37 orders and to 2480.75 in sales, and 545 minutes is the
    // time from 08:05 to 17:10. Payouts are 0 so that a row left out can be tested. The method
    // names differ in case on purpose of display: "Cheque" is capitalised, the others are not.
    ShiftSummary summary{.durationMinutes = 545,
                         .openingAmount = 200,
                         .expectedCash = 1130.5,
                         .totalSales = 2480.75,
                         .orderCount = 37,
                         .cashSales = 1050.5,
                         .cashRefunds = 20,
                         .cashDrops = 100,
                         .cashPayouts = 0,
                         .ordersByPaymentMethod = {{"cash", {.count = 25, .total = 1050.5}},
                                                   {"card", {.count = 9, .total = 1180.25}},
                                                   {"Cheque", {.count = 3, .total = 250}}},
                         .transactionCount = 4};
    // The stored difference is 1120.50 - 1127.50 = -7, while the summary's expected cash gives
    // 1120.50 - 1130.50 = -10. Keeping the two apart lets a test tell which one was printed.
    return Shift{.id = 12,
                 .userId = 5,
                 .status = "closed",
                 .openedAt = at(2026, 3, 3, 8, 5),
                 .closedAt = at(2026, 3, 3, 17, 10),
                 .openingAmount = 200,
                 .expectedClosingAmount = 1127.5,
                 .actualClosingAmount = 1120.5,
                 .difference = -7,
                 .notes = "Till roll replaced at noon; one card terminal offline between 14:00 and 14:20",
                 .cashierName = "Yasmine",
                 .summary = summary};
}

}  // namespace kv::test
