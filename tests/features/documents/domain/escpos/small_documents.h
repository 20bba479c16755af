#pragma once

// Small documents whose ESC/POS jobs the tests write out byte by byte.

#include "../text/document_fixtures.h"

namespace kv::test {

// One line of 2 x 50.00, 10 % off and 20 % tax, half of it paid in cash.
inline Invoice smallInvoice() {
    return {.id = 1,
            .invoiceNumber = "INV-1",
            .customerName = "Atlas",
            .invoiceDate = at(2026, 3, 1),
            .dueDate = at(2026, 3, 31),
            .status = "unpaid",
            .subtotal = Money::fromDouble(90),
            .taxAmount = Money::fromDouble(18),
            .total = Money::fromDouble(108),
            .amountPaid = Money::fromDouble(50),
            .balanceDue = Money::fromDouble(58),
            .items = {invoiceLine("Olive oil", 2, 50, "percent", 10, 20)},
            .payments = {{.id = 1,
                          .paymentDate = at(2026, 3, 2),
                          .amount = Money::fromDouble(50),
                          .paymentMethod = "cash"}}};
}

// A walk-in quote: one untaxed line with 5.00 off, and its terms.
inline Quote smallQuote() {
    return {.id = 2,
            .quoteNumber = "Q-7",
            .quoteDate = at(2026, 2, 10),
            .validUntil = at(2026, 3, 12),
            .status = "sent",
            .subtotal = Money::fromDouble(30),
            .discountAmount = Money::fromDouble(5),
            .total = Money::fromDouble(25),
            .terms = "50% deposit",
            .items = {quoteLine("Mint tea", 3, 10, "amount", 5, 0, "Green")}};
}

// Three sacks of flour at 10.00 with 20 % tax, from no supplier in particular, partly paid.
inline PurchaseOrder smallOrder() {
    return {.id = "po-1",
            .orderNumber = "PO-9",
            .orderDate = at(2026, 3, 2),
            .status = "approved",
            .paymentStatus = "partial",
            .subtotal = Money::fromDouble(30),
            .taxAmount = Money::fromDouble(6),
            .total = Money::fromDouble(36),
            .paidAmount = Money::fromDouble(20),
            .dueAmount = Money::fromDouble(16),
            .items = {purchaseLine("Flour", "FL-1", 3, 10, 20)}};
}

// A closed shift whose count matches its expected cash: 200 opening + 100 cash sales - 10 dropped.
// The difference stored when it closed (-7) was worked out against another expected figure.
inline Shift smallShift() {
    ShiftSummary summary{
        .durationMinutes = 545,
        .openingAmount = 200,
        .expectedCash = 290,
        .totalSales = 150,
        .orderCount = 3,
        .cashSales = 100,
        .cashDrops = 10,
        .ordersByPaymentMethod = {{"cash", {.count = 2, .total = 100}}, {"card", {.count = 1, .total = 50}}},
        .transactionCount = 1};
    return Shift{.id = 3,
                 .userId = 5,
                 .status = "closed",
                 .openedAt = at(2026, 3, 3, 8, 5),
                 .closedAt = at(2026, 3, 3, 17, 10),
                 .openingAmount = 200,
                 .actualClosingAmount = 290,
                 .difference = -7,
                 .cashierName = "Yasmine",
                 .summary = summary};
}

}  // namespace kv::test
