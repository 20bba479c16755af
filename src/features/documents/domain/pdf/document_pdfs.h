#pragma once

// The printed documents as PDF pages: A5 for the a5 format, A4 for any other, laid out right to left
// in Arabic, the merchant's header on top of every page and the time of printing in the footer.
// Each call makes a new file; a failure throws kv::Exception with its reason.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "core/money/money.h"
#include "features/documents/domain/document_context.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// The information bar (number, customer, date, due date), summary cards, the items, the totals, the
// payment history, notes and terms. The time of printing decides whether the invoice is overdue.
QByteArray buildInvoicePdf(const DocumentContext& context, const Invoice& invoice);

// The invoice's document without payments, with its own chips (the validity date), cards and
// totals. The time of printing decides whether the quote has expired.
QByteArray buildQuotePdf(const DocumentContext& context, const Quote& quote);

// The information bar (number, supplier, date, expected delivery), summary cards, the items with
// their received quantities, the totals with shipping, the supplier payments and notes and terms.
QByteArray buildPurchaseOrderPdf(const DocumentContext& context, const PurchaseOrder& purchaseOrder);

// A cash movement of a shift as the report lists it (a row of the local cash movements).
struct ShiftCashMovement {
    QString type;  // "sale", "refund", "drop", "payout", …
    Money amount;
    std::optional<QString> description;
    QDateTime createdAt;
};

// What a shift report lists after its figures when it is asked for its details. `orderItems[i]`
// holds the lines of `orders[i]` and may be shorter than `orders`.
struct ShiftReportDetails {
    std::vector<Order> orders;
    std::vector<std::vector<OrderItem>> orderItems;
    std::vector<ShiftCashMovement> cashTransactions;
};

// The report of one register shift: who worked and when, the cash position in four cards, the
// takings by payment method, the cash drawer, the cheques, the notes, and, with `details`, the cash
// movements and the orders of the shift. Reads the summary attached to the shift (without one it
// shows the opening and counted cash alone). The time of printing ends the duration of a shift
// still open.
QByteArray buildShiftReportPdf(const DocumentContext& context, const Shift& shift,
                               const std::optional<ShiftReportDetails>& details = std::nullopt);

// The names a download of each document is saved under (see pdf::pdfFileName): "invoice_", "quote_"
// or "po_" and the document's number; "shift_report_" and the shift's number (its local id, else
// its server id, else the time it opened).
QString pdfFileName(const Invoice& invoice);
QString pdfFileName(const Quote& quote);
QString pdfFileName(const PurchaseOrder& purchaseOrder);
QString pdfFileName(const Shift& shift);

}  // namespace kv
