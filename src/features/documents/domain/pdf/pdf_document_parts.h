#pragma once

// What the four document bodies share beyond the building blocks: the page format of a receipt
// format, the frame of a document, the payment-method colours of sales, and the item table of
// invoices and quotes.

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

#include "features/device/hardware/receipt_format.h"
#include "features/documents/domain/pdf/pdf_blocks.h"
#include "features/documents/domain/pdf/pdf_document.h"
#include "features/documents/domain/pdf/pdf_page_format.h"
#include "features/documents/domain/text/text_layout.h"

namespace kv::pdf {

// A5 for `a5`, A4 for every other format.
const PdfPageFormat& pageFormat(ReceiptFormat format);

// The merchant's texts and the language every builder is made with.
struct PdfMerchant {
    QString name;
    QString address;
    QString phone;
};

// The frame of a document in `languageCode` ("ar" lays its pages out right to left).
PdfFrame documentFrame(const QString& title, const PdfMerchant& merchant, const QString& heading,
                       const QString& badge, const QColor& badgeColor, const QString& languageCode,
                       const QDateTime& generatedAt);

// The time a builder prints and judges dates by: the one it was given, else now.
QDateTime nowOr(const QDateTime& given);

// Payment methods of sales (invoices, shift reports), on the method in lower case: "cash" green,
// "card" blue, containing "cheque" or "chèque" amber, anything else violet.
const PdfColor& salesMethodColor(const QString& method);

// Type styles of table cells.
TextStyle cellStyle(const QColor& color = palette::darkText, bool bold = false);
TextStyle smallCellStyle(const QColor& color);

// One line of an invoice or a quote as its item table prints it.
struct SalesLine {
    QString productName;
    std::optional<QString> variantAttributes;
    double quantity = 0;
    double unitPrice = 0;
    QString discountType;
    double discountValue = 0;
    double taxRate = 0;
    double lineTotal = 0;
};
// The line's discount under its name: "Discount: 12%" for a percentage, "Discount: -5.00 DH" for an
// amount; empty when there is none.
QString discountText(const QString& discountType, double discountValue);
// The items section of invoices and quotes: product (with variant and discount lines), quantity,
// unit price, tax rate and line total.
void salesItemsSection(Flow& flow, const textlayout::Labels& t, const std::vector<SalesLine>& lines);

// Blank space between the blocks of a body.
inline constexpr double kBlockGap = 12;

}  // namespace kv::pdf
