/*
 * Pins down the rules purchase records carry themselves: which actions a status word and an amount
 * due allow, how a line is copied with changes, when two records are equal, and what text a record
 * gives. The helpers nest: an order is built from two lines and one payment, all with fixed
 * values, so two calls with the same arguments give equal records. Tests vary a record through the
 * helper's arguments or by changing a copy, and compare the answers with tables or with the
 * untouched record. No repository or server takes part.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../records/record_printers.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/purchases/domain/entities/supplier.h"
#include "test_env.h"

namespace kv {

namespace {

// One fixed UTC moment for the time stamps of payments, orders and suppliers. Reading the clock
// instead would make two builds of the same record differ and break the equality test.
const QDateTime kCreated(QDate(2025, 3, 1), QTime(8, 0), Qt::UTC);

// The product text feeds the other texts: product "1" gives variant "v-1" and sku "FL-1", so lines
// for different products differ in several fields. The amounts agree with each other: 3 × 10 = 30,
// 20 percent of it is 6, total 36.
PurchaseOrderItem line(const QString& id, const QString& product) {
    return {.id = id,
            .productId = product,
            .variantId = "v-" + product,
            .productName = "Flour " + product,
            .sku = "FL-" + product,
            .orderedQuantity = 3,
            .receivedQuantity = 1,
            .unitCost = ExactAmount::of(10),
            .taxRate = 20,
            .taxAmount = Money::fromDouble(6),
            .total = Money::fromDouble(36),
            .unitType = "box",
            .conversionFactor = 12,
            .parentProductId = "p-1",
            .notes = std::nullopt};
}

// The amount matches the paidAmount that order() states, 20.
PurchasePayment payment() {
    return {.id = "pay-1",
            .purchaseOrderId = "po-1",
            .paymentDate = kCreated,
            .amount = Money::fromDouble(20),
            .paymentMethod = "cheque",
            .reference = "CHQ-7",
            .notes = std::nullopt,
            .createdAt = kCreated,
            .createdBy = "amina"};
}

// Only the status and the amount due vary. The default of 16 is the total of 36 less the 20 paid;
// passing another value leaves total and paidAmount as they are. The order and delivery dates are
// in local time, unlike the UTC stamps, which the equality test relies on.
PurchaseOrder order(const QString& status, double due = 16) {
    return {.id = "po-1",
            .orderNumber = "PO-2025-0001",
            .supplierId = "sup-1",
            .supplierName = "Moulins du Nord",
            .orderDate = QDateTime(QDate(2025, 3, 1), QTime(0, 0)),
            .expectedDeliveryDate = QDateTime(QDate(2025, 3, 8), QTime(0, 0)),
            .receivedDate = std::nullopt,
            .status = status,
            .paymentStatus = "partial",
            .subtotal = Money::fromDouble(30),
            .taxAmount = Money::fromDouble(6),
            .discountAmount = Money::fromDouble(0),
            .shippingCost = Money::fromDouble(0),
            .total = Money::fromDouble(36),
            .paidAmount = Money::fromDouble(20),
            .dueAmount = Money::fromDouble(due),
            .notes = "Back door",
            .terms = std::nullopt,
            .items = {line("l-1", "1"), line("l-2", "2")},
            .payments = {payment()},
            .approvedAt = kCreated,
            .approvedBy = "omar",
            .createdAt = kCreated,
            .updatedAt = kCreated,
            .createdBy = "amina"};
}

TEST(PurchaseOrderRules, ActionsFollowTheStatusWordExactly) {
    struct Case {
        const char* status;
        bool isDraft, canApprove, canReceive, canCancel, canEdit, canAddPayment;
    };
    // The last row shows that case counts: "Pending" can be neither approved nor edited. It can
    // still be cancelled and paid, because those two answers are withheld from particular words
    // instead of granted to a list of known ones.
    const Case cases[] = {
        // status      draft  approve receive cancel edit   pay
        {"pending", false, true, false, true, true, true},
        {"approved", false, false, true, true, false, true},
        {"partial", false, false, true, true, false, true},
        {"received", false, false, false, false, false, true},
        {"cancelled", false, false, false, false, false, false},
        // A draft may be paid: only a cancelled order, or one with nothing due, takes no payment.
        {"draft", true, false, false, true, true, true},
        {"ordered", false, false, false, true, false, true},
        {"Pending", false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The default 16 is due here, so the pay column depends on the status alone.
        const PurchaseOrder o = order(c.status);
        EXPECT_EQ(o.isDraft(), c.isDraft) << c.status;
        EXPECT_EQ(o.canApprove(), c.canApprove) << c.status;
        EXPECT_EQ(o.canReceive(), c.canReceive) << c.status;
        EXPECT_EQ(o.canCancel(), c.canCancel) << c.status;
        EXPECT_EQ(o.canEdit(), c.canEdit) << c.status;
        EXPECT_EQ(o.canAddPayment(), c.canAddPayment) << c.status;
        // Wrapped so that the texts are compared; == on two const char* would compare addresses.
        EXPECT_EQ(o.isCancelled(), QLatin1String(c.status) == QLatin1String("cancelled")) << c.status;
        EXPECT_EQ(o.isReceived(), QLatin1String(c.status) == QLatin1String("received")) << c.status;
    }
}

// The limit lies just above zero: one cent due is enough for a payment, while zero and an overpaid
// order (-5) take none, whatever the status listed here.
TEST(PurchaseOrderRules, NothingDueTakesNoPayment) {
    for (const char* status : {"draft", "pending", "approved", "received"}) {
        EXPECT_FALSE(order(status, 0).canAddPayment()) << status;
        EXPECT_FALSE(order(status, -5).canAddPayment()) << status;
        EXPECT_TRUE(order(status, 0.01).canAddPayment()) << status;
    }
}

// The answer comes from the word and not from the amounts: the order still has 16 due, yet "paid"
// makes it fully paid. "Paid" with a capital counts as neither.
TEST(PurchaseOrderRules, PaymentStatusWords) {
    struct Case {
        const char* word;
        bool partially, fully;
    };
    for (const Case& c :
         {Case{"partial", true, false}, Case{"paid", false, true}, Case{"unpaid", false, false},
          Case{"overdue", false, false}, Case{"Paid", false, false}}) {
        PurchaseOrder o = order("approved");
        o.paymentStatus = c.word;
        EXPECT_EQ(o.isPartiallyPaid(), c.partially) << c.word;
        EXPECT_EQ(o.isFullyPaid(), c.fully) << c.word;
    }
}

TEST(PurchaseOrderItemCopy, ChangesOnlyWhatIsGiven) {
    const PurchaseOrderItem original = line("tmp-1", "4");
    // Members left out of the braces keep the original's value. The three given belong together: 5
    // × 10 = 50, 20 percent tax is 10, total 60.
    const PurchaseOrderItem moreBoxes = original.copyWith(
        {.orderedQuantity = 5, .taxAmount = Money::fromDouble(10), .total = Money::fromDouble(60)});
    EXPECT_EQ(moreBoxes.orderedQuantity, 5);
    EXPECT_EQ(moreBoxes.taxAmount.toDouble(), 10);
    EXPECT_EQ(moreBoxes.total.toDouble(), 60);
    EXPECT_EQ(moreBoxes.unitCost, original.unitCost);
    EXPECT_EQ(moreBoxes.taxRate, original.taxRate);
    EXPECT_EQ(moreBoxes.id, original.id);
    EXPECT_EQ(moreBoxes.variantId, original.variantId);
    EXPECT_EQ(moreBoxes.receivedQuantity, original.receivedQuantity);
    EXPECT_EQ(moreBoxes.unitType, original.unitType);
    EXPECT_EQ(moreBoxes.conversionFactor, original.conversionFactor);
    EXPECT_EQ(moreBoxes.parentProductId, original.parentProductId);

    // The other way round: cost and rate change and the quantity stays. 3 × 8 = 24, 10 percent tax
    // is 2.4, total 26.4.
    const PurchaseOrderItem cheaper = original.copyWith({.unitCost = ExactAmount::of(8),
                                                         .taxRate = 10,
                                                         .taxAmount = Money::fromDouble(2.4),
                                                         .total = Money::fromDouble(26.4)});
    EXPECT_EQ(cheaper.orderedQuantity, original.orderedQuantity);
    EXPECT_EQ(cheaper.unitCost.toDouble(), 8);
    EXPECT_EQ(cheaper.taxRate, 10);
    EXPECT_EQ(cheaper.total.toDouble(), 26.4);
}

TEST(PurchasingRecordEquality, ValueOverEveryFieldWithLinesInOrder) {
    const PurchaseOrder base = order("approved");
    EXPECT_EQ(order("approved"), base);
    // Equal records must hash equally, or a hashed container would miss a record it holds.
    EXPECT_EQ(qHash(order("approved")), qHash(base));

    // The last entry keeps the same instant and changes only how it is expressed. QDateTime's own
    // == calls those two equal, so the record's comparison has to look at more than the instant.
    const std::vector<std::pair<const char*, std::function<void(PurchaseOrder&)>>> changes = {
        {"lines swapped", [](PurchaseOrder& o) { std::swap(o.items[0], o.items[1]); }},
        {"updatedAt", [](PurchaseOrder& o) { o.updatedAt = kCreated.addSecs(1); }},
        {"updatedAt absent", [](PurchaseOrder& o) { o.updatedAt.reset(); }},
        {"a line's conversion factor", [](PurchaseOrder& o) { o.items[0].conversionFactor.reset(); }},
        {"a payment's method", [](PurchaseOrder& o) { o.payments[0].paymentMethod = "cash"; }},
        {"approvedBy", [](PurchaseOrder& o) { o.approvedBy.reset(); }},
        {"shippingCost", [](PurchaseOrder& o) { o.shippingCost = Money::fromDouble(1); }},
        {"orderDate given in UTC", [](PurchaseOrder& o) { o.orderDate = o.orderDate.toUTC(); }},
    };
    for (const auto& [what, apply] : changes) {
        // A fresh copy for every entry, so that one difference alone has to make the records
        // unequal.
        PurchaseOrder changed = base;
        apply(changed);
        EXPECT_FALSE(changed == base) << what;
    }

    Supplier s{.id = "sup-1",
               .name = "Moulins",
               .paymentTermDays = 30,
               .createdAt = kCreated,
               .updatedAt = kCreated};
    Supplier t = s;
    EXPECT_EQ(s, t);
    EXPECT_EQ(qHash(s), qHash(t));
    // 10000 cents is 100.00; s keeps the default, so this single field separates the two.
    t.creditLimit = Money::fromCents(10000);
    EXPECT_FALSE(s == t);
}

// Ids, names and amounts stay out of the text, so a filled order and an empty supplier both give
// just their type's name.
TEST(PurchasingRecordTextForm, IsTheNameAlone) {
    EXPECT_EQ(order("draft").toString(), "PurchaseOrder");
    EXPECT_EQ(line("l", "1").toString(), "PurchaseOrderItem");
    EXPECT_EQ(payment().toString(), "PurchasePayment");
    EXPECT_EQ(Supplier{}.toString(), "Supplier");
}

}  // namespace
}  // namespace kv
