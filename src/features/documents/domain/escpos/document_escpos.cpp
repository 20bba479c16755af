/*
 * Turns an invoice, quote, purchase order, shift or sale into printer bytes, with one free
 * function per kind of document. A function creates a local EscPosDocument, which writes the
 * merchant header at once, then sends the record's parts in the order they appear on paper and
 * returns what finish() hands over. Nothing is buffered for reordering, so moving a call moves the
 * printed line. Wording and amounts come from the textlayout and sale helpers, while
 * EscPosDocument decides between printer text and painted lines. The functions share no state.
 */
#include "features/documents/domain/escpos/document_escpos.h"

#include "core/i18n/tr_noop.h"
#include "features/documents/domain/escpos/escpos_document.h"
#include "features/documents/domain/sale_receipt_fields.h"
#include "features/documents/domain/shift_figures.h"
#include "features/documents/domain/text/text_layout_purchases.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv {

using namespace textlayout;

QByteArray buildInvoiceEscPos(const DocumentContext& context, const Invoice& v) {
    EscPosDocument doc(context);

    doc.heading(doc.t("doc_invoice"), '=');
    // The label and number are joined with nothing between them, unlike field(), which adds ": ",
    // so any separator has to be part of the label's own text.
    doc.text(doc.t("doc_invoice_num") + v.invoiceNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(v.invoiceDate));
    doc.field(KV_TR_NOOP("doc_due_date"), date(v.dueDate));
    // An absent customer drops the whole line; present() has to come first because the optional is
    // dereferenced right after it.
    if (present(v.customerName)) doc.field(KV_TR_NOOP("doc_customer"), *v.customerName);
    doc.field(KV_TR_NOOP("doc_status"), v.status.toUpper());
    doc.rule();

    // SalesLine::of brings invoice items to the form that quote items also take, so both documents
    // lay out their lines through the same salesItemText.
    for (const InvoiceItem& item : v.items) doc.item(salesItemText(SalesLine::of(item), doc.labels()));
    doc.rule();
    doc.totals(invoiceTotals(v));

    // The title, the rows and the closing rule belong together: an unpaid invoice skips all three,
    // so no empty section or stray rule follows the totals.
    if (!v.payments.empty()) {
        doc.text(doc.t("doc_payments") + QLatin1Char(':'), true);
        for (const InvoicePayment& p : v.payments) doc.row(p.paymentMethod.toUpper(), moneyDh(p.amount));
        doc.rule();
    }
    if (present(v.notes)) doc.field(KV_TR_NOOP("doc_notes"), *v.notes);
    doc.text(doc.t("doc_thank_you_business"), false, true);
    return doc.finish();
}

QByteArray buildQuoteEscPos(const DocumentContext& context, const Quote& q) {
    EscPosDocument doc(context);

    doc.heading(doc.t("doc_quote"), '=');
    doc.text(doc.t("doc_quote_num") + q.quoteNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(q.quoteDate));
    doc.field(KV_TR_NOOP("doc_valid_until"), date(q.validUntil));
    if (present(q.customerName)) doc.field(KV_TR_NOOP("doc_customer"), *q.customerName);
    doc.field(KV_TR_NOOP("doc_status"), q.status.toUpper());
    doc.rule();

    for (const QuoteItem& item : q.items) doc.item(salesItemText(SalesLine::of(item), doc.labels()));
    doc.rule();
    // The arguments run subtotal, tax, discount, total, with tax before discount; keep that order,
    // since a swap would print amounts under the wrong labels.
    doc.totals(salesTotals(q.subtotal, q.taxAmount, q.discountAmount, q.total));

    // Notes and terms are tested separately, so a quote may print either, both or neither before
    // the closing line.
    if (present(q.notes)) doc.field(KV_TR_NOOP("doc_notes"), *q.notes);
    if (present(q.terms)) doc.field(KV_TR_NOOP("doc_terms"), *q.terms);
    doc.text(doc.t("doc_thank_you_business"), false, true);
    return doc.finish();
}

QByteArray buildPurchaseOrderEscPos(const DocumentContext& context, const PurchaseOrder& o) {
    EscPosDocument doc(context);

    doc.heading(doc.t("doc_purchase_order"), '=');
    doc.text(doc.t("doc_po_num") + o.orderNumber);
    doc.field(KV_TR_NOOP("doc_date"), date(o.orderDate));
    // A missing delivery date leaves its line out, whereas a missing supplier below still prints
    // its label with "-".
    if (o.expectedDeliveryDate) doc.field(KV_TR_NOOP("doc_expected_delivery"), date(*o.expectedDeliveryDate));
    doc.field(KV_TR_NOOP("doc_supplier"), o.supplierName.value_or(QStringLiteral("-")));
    // Order status and payment status share one row: the labelled order status fills the left side
    // and the bare payment status stands at the right.
    doc.row(doc.t("doc_status") + QStringLiteral(": ") + o.status.toUpper(), o.paymentStatus.toUpper());
    doc.rule();

    for (const PurchaseOrderItem& line : o.items) doc.item(purchaseItemText(line));
    doc.rule();
    doc.totals(purchaseTotals(o));

    if (present(o.notes)) doc.field(KV_TR_NOOP("doc_notes"), *o.notes);
    // This counts order lines, not units: two lines of 5 and 3 pieces print 2.
    doc.text(doc.t("doc_items") + QStringLiteral(": ") + QString::number(o.items.size()), false, true);
    return doc.finish();
}

QByteArray buildShiftReportEscPos(const DocumentContext& context, const Shift& shift) {
    // The cashier, expected cash, counted cash and difference are read from these figures; the
    // other values come straight from the shift and its summary.
    const ShiftFigures f = shiftFigures(shift);
    EscPosDocument doc(context);
    // Captures doc by reference, so the lambda must not outlive this function's document.
    const auto t = [&doc](std::string_view key) { return doc.t(key); };

    // The frame is written by hand instead of with heading() because two centred lines, the title
    // and the open or closed state, stand between the rules.
    doc.rule('=');
    doc.text(t("doc_shift_report"), true, true);
    doc.text(
        QLatin1Char('(') + (shift.isOpen() ? t("doc_shift_open") : t("doc_shift_closed")) + QLatin1Char(')'),
        false, true);
    doc.rule('=');
    doc.field(KV_TR_NOOP("doc_cashier"), f.cashier);
    doc.field(KV_TR_NOOP("doc_opened"), dateTime(shift.openedAt));
    if (shift.closedAt) doc.field(KV_TR_NOOP("doc_closed"), dateTime(*shift.closedAt));
    doc.rule();
    doc.row(t("doc_opening_amount"), moneyDh(shift.openingAmount));

    // The condition tests the optional itself, so a shift without a summary skips the sales,
    // payment and cash sections together and goes straight on to the counted cash.
    if (const std::optional<ShiftSummary>& s = shift.summary) {
        doc.heading(t("doc_sales_summary"), '-');
        doc.row(t("doc_total_orders"), QString::number(s->orderCount));
        doc.row(t("doc_transactions"), QString::number(s->transactionCount));
        doc.row(t("doc_total_sales"), moneyDh(s->totalSales), true);
        doc.row(t("doc_duration"), durationText(s->durationMinutes));

        doc.heading(t("doc_payment_breakdown"), '-');
        // One row per payment method, in the order the container yields them; a method "cash" with
        // 12 orders gives the label "CASH (12)".
        for (const auto& [method, totals] : s->ordersByPaymentMethod) {
            doc.row(
                method.toUpper() + QStringLiteral(" (") + QString::number(totals.count) + QLatin1Char(')'),
                moneyDh(totals.total));
        }

        doc.heading(t("doc_cash_details"), '-');
        doc.row(t("doc_cash_sales"), moneyDh(s->cashSales));
        // Refunds, drops and payouts appear only when above zero, through minusMoneyDh, as they
        // reduce the cash expected in the drawer; cash sales print even at zero.
        if (s->cashRefunds > 0) doc.row(t("doc_cash_refunds"), minusMoneyDh(s->cashRefunds));
        if (s->cashDrops > 0) doc.row(t("doc_cash_drops"), minusMoneyDh(s->cashDrops));
        if (s->cashPayouts > 0) doc.row(t("doc_cash_payouts"), minusMoneyDh(s->cashPayouts));
        doc.row(t("doc_expected_cash"), moneyDh(f.expected), true);
    }

    // Without a count the whole block is left out, its rule included. The difference also needs
    // both the shift's own value and the computed one, and the computed one is printed: 480
    // counted against 500 expected is 20 short.
    if (f.counted) {
        doc.rule();
        doc.row(t("doc_actual_cash"), moneyDh(*f.counted));
        // The difference stands beside the expected cash printed above: counted minus that figure.
        if (shift.difference && f.difference)
            doc.row(t("doc_difference"), signedMoneyDh(*f.difference), true);
    }
    doc.rule('=');
    if (present(shift.notes)) doc.field(KV_TR_NOOP("doc_notes"), *shift.notes);
    return doc.finish();
}

QByteArray buildSaleReceiptEscPos(const DocumentContext& context, const Order& order) {
    EscPosDocument doc(context);

    doc.rule();
    doc.text(doc.t("doc_order") + QStringLiteral(": #") + saleOrderNumber(order));
    doc.field(KV_TR_NOOP("doc_date"), saleTime(order));
    doc.rule();

    for (const OrderItem& item : order.items) {
        // The name takes a line of its own, leaving the full row below for quantity and price on
        // the left and the amount on the right.
        doc.text(item.productName);
        doc.row(saleQuantity(item.quantity) + QStringLiteral(" x ") + money(item.price), saleLineTotal(item));
    }

    doc.rule();
    // The three sums are the order's stored figures; nothing is added up from the lines above.
    doc.row(doc.t("doc_subtotal"), money(order.subtotal));
    doc.row(doc.t("doc_tax"), money(order.taxTotal));
    doc.row(doc.t("doc_total"), money(order.total), true);
    doc.rule();

    doc.field(KV_TR_NOOP("doc_payment"), salePaymentCode(order.paymentMethod));
    // The translated thank-you text is passed along with the shop's note, and footerNote() writes
    // nothing if the resulting text is blank.
    doc.footerNote(saleFooterText(context.settings().footerNote, doc.t("doc_thank_you")));
    return doc.finish();
}

}  // namespace kv
