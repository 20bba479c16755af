#pragma once

// What the four document bodies share beyond the building blocks: the page format of a receipt
// format, the frame of a document, the payment-method colours of sales, and the item table of
// invoices and quotes.

#include <QString>

#include <optional>
#include <vector>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/document_context.h"
#include "features/documents/domain/pdf/pdf_blocks.h"
#include "features/documents/domain/pdf/pdf_document.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/documents/domain/text/text_layout.h"
#include "features/documents/domain/text/text_layout_sales.h"

namespace kv::pdf {

// A5 for `a5`, A4 for every other format.
const PdfPageFormat& pageFormat(ReceiptFormat format);

// The frame of a document in the context: its merchant's header, its direction (right to left in
// Arabic) and its time of printing.
PdfFrame documentFrame(const DocumentContext& context, const QString& title, const QString& heading,
                       const QString& badge, const QColor& badgeColor);

// Payment methods of sales (invoices, shift reports), on the method in lower case: "cash" green,
// "card" blue, containing "cheque" or "chèque" amber, anything else violet.
const PdfColor& salesMethodColor(const QString& method);

// Type styles of table cells.
TextStyle cellStyle(const QColor& color = palette::darkText, bool bold = false);
TextStyle smallCellStyle(const QColor& color);

// The line's discount under its name: "Discount: 12%" for a percentage, "Discount: -5.00 DH" for an
// amount; empty when there is none.
QString discountText(const QString& discountType, double discountValue);
// The items section of invoices and quotes: product (with variant and discount lines), quantity,
// unit price, tax rate and line total.
void salesItemsSection(Flow& flow, const textlayout::Labels& t,
                       const std::vector<textlayout::SalesLine>& lines);
template <class Item>
void salesItemsSection(Flow& flow, const textlayout::Labels& t, const std::vector<Item>& items) {
    std::vector<textlayout::SalesLine> lines;
    for (const Item& item : items) lines.push_back(textlayout::SalesLine::of(item));
    salesItemsSection(flow, t, lines);
}

// Blank space between the blocks of a body.
inline constexpr double kBlockGap = 12;

}  // namespace kv::pdf
