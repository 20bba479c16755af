#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>
#include <vector>

#include "core/escpos/escpos_writer.h"
#include "features/documents/domain/document_context.h"
#include "features/documents/domain/text/text_layout.h"
#include "features/documents/domain/text/text_layout_document.h"

namespace kv {

// What the ESC/POS documents (sale receipts, invoices, quotes, purchase orders, shift reports) share:
// the paper chosen by the format, the frame (logo and merchant header at the top, feed and cut at the
// end) and the text line and label/value row, which in Arabic are painted into raster images so the
// printer needs no Arabic code page. Rules stay text in every language.
//
// One document is written once: make it (which writes the header), write the document's lines, then
// finish(). A text the printer cannot encode throws escpos::EncodeError (outside Arabic), a logo that
// exists but cannot be read throws escpos::EscPosError; nothing is returned then.
class EscPosDocument {
public:
    // Starts the document on the context's paper: the logo (when it is switched on and its path
    // names a picture file), then the merchant's name (bold, centred), address and phone (centred);
    // each of the three lines is written even when empty.
    explicit EscPosDocument(const DocumentContext& context);

    int dotWidth() const { return writer_.dotWidth(); }

    // The text of a "doc_" key in the document's language.
    QString t(std::string_view key) const { return labels_(key); }
    const textlayout::Labels& labels() const { return labels_; }

    // One text line: left or centred, bold or not. In Arabic a painted line.
    void text(const QString& text, bool bold = false, bool center = false);
    // A text line of the label of `key`, ": " and the value.
    void field(std::string_view key, const QString& value);
    // One label/value row: the label in the left half (bold when asked), the value right-aligned in
    // the right half. In Arabic a painted row, the label at the right edge and the value at the left.
    void row(const QString& label, const QString& value, bool bold = false);
    // A rule of "-" or "=" across the paper, a text line in every language.
    void rule(char ch = '-');
    // A heading: a rule, the text bold and centred, the same rule again.
    void heading(const QString& text, char ruleChar);

    // One line of an invoice, quote or purchase order: its name in bold, its sku when it has one,
    // the row of quantity × price and line total (bare numbers), then its discount and tax lines.
    void item(const textlayout::ItemText& item);
    // The totals of a document, as its 80 mm text prints them: a row for each amount that is printed
    // (labels bold where the line asks), and its rules.
    void totals(const std::vector<textlayout::TotalLine>& lines);

    // The shop's footer note, each of its lines centred; nothing when it is empty or blank.
    void footerNote(const QString& note);

    // Feed two lines, cut, and hand over the job.
    QByteArray finish();

private:
    escpos::EscPosWriter writer_;
    textlayout::Labels labels_;
    bool isArabic_;
};

}  // namespace kv
