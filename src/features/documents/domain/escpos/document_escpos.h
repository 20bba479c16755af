#pragma once

// The printed documents as ESC/POS jobs for a 58 mm or 80 mm thermal printer (the context's paper:
// every format other than mm58 prints on 80 mm): the logo and the merchant's header, the document,
// then feed and cut. In Arabic every line except the rules is a painted raster.
//
// Each call makes one job and prints nothing: a text the printer cannot show throws
// escpos::EncodeError and a logo file that cannot be read throws escpos::EscPosError, so a caller can
// print the text instead.

#include <QByteArray>

#include "features/documents/domain/document_context.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// The title, number, dates, customer and status, each line with its discount and tax, the totals
// with the amount paid and the balance due, the payments received, the notes and a thank-you line.
// The terms are not printed. Amounts carry " DH" except on item rows.
QByteArray buildInvoiceEscPos(const DocumentContext& context, const Invoice& invoice);

// As an invoice, without payments, with the validity date and the terms.
QByteArray buildQuoteEscPos(const DocumentContext& context, const Quote& quote);

// The title, number, dates, supplier, order and payment status, each line with its sku and tax, the
// totals with shipping, the amounts paid and due, the notes and the number of lines.
QByteArray buildPurchaseOrderEscPos(const DocumentContext& context, const PurchaseOrder& purchaseOrder);

// The title and whether the shift is open, the cashier and times, the opening amount, the sales,
// payment and cash sections when the shift carries its totals, the counted cash and the difference,
// and the notes. Its figures are those of every other form of the report (see shiftFigures).
QByteArray buildShiftReportEscPos(const DocumentContext& context, const Shift& shift);

// The receipt of a sale: order number and time, each line's name with its quantity × price and
// amount, subtotal, tax, total, payment method and the shop's footer note. Amounts are plain numbers
// with two decimals.
QByteArray buildSaleReceiptEscPos(const DocumentContext& context, const Order& order);

}  // namespace kv
