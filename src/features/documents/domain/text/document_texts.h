#pragma once

// The plain-text forms of the printed documents, each in the format of its context, with the
// merchant's header and the labels in the context's language. Widths count UTF-16 code units,
// nothing is reordered for right-to-left labels, every line ends with "\n". They print nothing and
// never fail for a well-formed record.

#include <QString>

#include "features/documents/domain/document_context.h"
#include "features/purchases/domain/entities/purchase_order.h"
#include "features/records/order.h"
#include "features/records/shift.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

namespace kv {

// An invoice, a quote, a supplier purchase order: 58 mm (32 columns) for mm58, A4 (80) for a4, the
// 80 mm text (42) for mm80 and a5.
QString buildInvoiceText(const DocumentContext& context, const Invoice& invoice);
QString buildQuoteText(const DocumentContext& context, const Quote& quote);
QString buildPurchaseOrderText(const DocumentContext& context, const PurchaseOrder& purchaseOrder);

// A register shift report: 58 mm (32 columns), 80 mm (42), and a wide layout for A4 (80) and A5
// (64). The totals sections appear when the shift carries its summary.
QString buildShiftReportText(const DocumentContext& context, const Shift& shift);

// The receipt of a sale, for printers that take text: 32 columns for mm58, 42 for every other format
// (a4 and a5 print the 42-column receipt too), closed by the shop's footer note. Amounts are bare
// numbers with two decimals.
QString buildSaleReceiptText(const DocumentContext& context, const Order& order);

}  // namespace kv
