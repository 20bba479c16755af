#pragma once

// What the four document bodies share beyond the building blocks: the page format of a receipt
// format, the frame of a document, the page of a record (invoice, quote, purchase order) with its
// totals, the payment-method colours of sales, and the item table of invoices and quotes.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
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

// A status of a record and the colour of its badge.
struct StatusColor {
    const char* status;
    const PdfColor* color;
};

// What the document of a record (invoice, quote, purchase order) shows around its body: the band
// (the file's title, the heading, and the status in capitals in a badge of the colour
// `statusColors` give it, else of `otherStatus`), the information bar (the number in indigo, the
// party in blue or "—" without one, the date in slate, then the term: due, valid until or
// expected), and after the body its notes and its terms when they are written.
struct RecordPage {
    struct Party {
        QString label;
        std::optional<QString> name;
    };

    QString title;
    QString heading;
    QString status;
    std::vector<StatusColor> statusColors;
    const PdfColor* otherStatus;
    Chip number;  // its label and its value
    Party party;
    QDateTime date;
    Chip term;
    std::optional<QString> notes;
    std::optional<QString> terms;
};
// Lays the record's document out over the pages of the context's format, `body` between the
// information bar and the notes, a block's gap above it.
QByteArray recordPdf(const DocumentContext& context, const RecordPage& page,
                     const std::function<void(Flow&)>& body);

// The first totals of a record: the subtotal, the tax and the discount when there are any, the
// shipping when there is any, a rule and the total.
std::vector<AmountRow> recordTotals(const textlayout::Labels& t, Money subtotal, Money tax, Money discount,
                                    Money total, Money shipping = {});
// Then what was paid and, under a rule, what is left to pay (`dueLabel`): red while some is, green
// once none is.
void addPaidAndDue(std::vector<AmountRow>& totals, const textlayout::Labels& t, Money paid,
                   const QString& dueLabel, Money due);

// Payment methods of sales (invoices, shift reports), on the method in lower case: "cash" green,
// "card" blue, containing "cheque" or "chèque" amber, anything else violet.
const PdfColor& salesMethodColor(const QString& method);

// Type styles of table cells.
TextStyle cellStyle(const QColor& color = palette::darkText, bool bold = false);
TextStyle smallCellStyle(const QColor& color);

// The line's discount under its name: "Discount: 12%" for a percentage, "Discount: -5.00 DH" for an
// amount; empty when there is none.
QString discountText(const QString& discountType, const ExactAmount& discountValue);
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
