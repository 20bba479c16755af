#pragma once

// Every printed document in its two outputs for printers, one function per document and output: as
// plain text (document_texts.h tells how it is laid out) and as an ESC/POS job (document_escpos.h
// tells how it prints). The PDF pages are in pdf/document_pdfs.h.

#include <QByteArray>
#include <QString>

#include "features/documents/domain/document_context.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// An invoice: the title, number, dates, customer and status, each line with its discount and tax,
// the totals with the amount paid and the balance due, the payments received and the notes. The
// ESC/POS job leaves the terms out, closes on a thank-you line and carries " DH" on its amounts
// except on item rows.
QString buildInvoiceText(const DocumentContext& context, const Invoice& invoice);
QByteArray buildInvoiceEscPos(const DocumentContext& context, const Invoice& invoice);

// A quote: as an invoice, without payments, with the validity date and the terms.
QString buildQuoteText(const DocumentContext& context, const Quote& quote);
QByteArray buildQuoteEscPos(const DocumentContext& context, const Quote& quote);

// A supplier purchase order: the title, number, dates, supplier, order and payment status, each
// line with its sku and tax, the totals with shipping, the amounts paid and due, the notes and the
// number of lines.
QString buildPurchaseOrderText(const DocumentContext& context, const PurchaseOrder& purchaseOrder);
QByteArray buildPurchaseOrderEscPos(const DocumentContext& context, const PurchaseOrder& purchaseOrder);

// A register shift report: the title and whether the shift is open, the cashier and times, the
// opening amount, the sales, payment and cash sections when the shift carries its totals, the
// counted cash and the difference, and the notes. Its figures are those of every other form of the
// report (see shiftFigures).
QString buildShiftReportText(const DocumentContext& context, const Shift& shift);
QByteArray buildShiftReportEscPos(const DocumentContext& context, const Shift& shift);

// The receipt of a sale: order number and time, each line's name with its quantity × price and
// amount, subtotal, tax, total, payment method and the shop's footer note. Amounts are bare numbers
// with two decimals.
QString buildSaleReceiptText(const DocumentContext& context, const Order& order);
QByteArray buildSaleReceiptEscPos(const DocumentContext& context, const Order& order);

}  // namespace kv
