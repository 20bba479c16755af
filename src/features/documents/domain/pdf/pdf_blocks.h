#pragma once

// The building blocks every document body is made of: the information bar of chips, the row of
// summary cards, titled sections, tables, the totals block, notes, bands, status badges and
// payment-method tags.

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

#include "features/documents/domain/pdf/pdf_canvas.h"
#include "features/documents/domain/pdf/pdf_flow.h"
#include "features/documents/domain/pdf/pdf_palette.h"

namespace kv::pdf {

// Type of the blocks: labels and heads are small, bold, slate and slightly spaced.
TextStyle labelStyle(double size);
TextStyle plainStyle(double size, const QColor& color = palette::darkText, bool bold = false);

// One row of four chips on a light rounded box, thin dividers between them: each a label over a value
// in the chip's colour.
struct Chip {
    QString label;
    QString value;
    QColor color;
};
void infoBar(Flow& flow, const std::vector<Chip>& chips);

// A row of cards of equal width, 8 pt apart: each a label over a value in the card's strong colour
// on its tint, and an optional third line.
struct Card {
    QString label;
    QString value;
    PdfColor color;
    QString note;
};
void summaryCards(Flow& flow, const std::vector<Card>& cards);

// A title strip in `color` (top corners rounded) over a white framed body. `insetX` and `padY` keep
// the body off the frame (0 for tables, which run from border to border).
void section(Flow& flow, const QString& title, const QColor& color, const std::function<void(Flow&)>& body,
             double insetX = 0, double padY = 0);

// Tables: a head row on the slate tint, then a row per record with thin rules between rows; columns
// share the width by flex and align heads and cells alike. The head row stays with the first record
// and is not repeated on later pages.
struct Column {
    QString head;
    double flex = 1;
    Align align = Align::Leading;
};
// A cell's content laid out for its column's inner width and alignment.
using Cell = std::function<Box(const LayoutContext&, double width, Align align)>;
void table(Flow& flow, const std::vector<Column>& columns, const std::vector<std::vector<Cell>>& rows);

Cell textCell(const QString& text, const TextStyle& style);
// Lines one under the other (a product name, its variant, its discount), each in its own style.
struct CellLine {
    QString text;
    TextStyle style;
};
Cell linesCell(std::vector<CellLine> lines);
// A box of its own width (a tag), placed in the column by its alignment.
Cell boxCell(std::function<Box(const LayoutContext&)> make);
// A small dot in `dotColor` before the text.
Cell dotCell(const QString& text, const TextStyle& style, const QColor& dotColor);

// Rows of a totals block or of a cash drawer: the label at the leading side, the value at the
// trailing side. A plain row is 10 pt with its value in dark grey or its colour; a bold row has an
// 11 pt label and a 12 pt value. A row may sit on a tinted band.
struct AmountRow {
    enum class Kind { Amount, Rule, Gap };
    Kind kind = Kind::Amount;
    QString label;
    QString value;
    bool bold = false;
    QColor color;  // invalid: dark grey
    QColor band;   // invalid: none
    double gap = 0;

    static AmountRow amount(QString label, QString value, bool bold = false, QColor color = {},
                            QColor band = {});
    static AmountRow rule();
    static AmountRow space(double height);
};
// A column of rows `width` wide standing at the trailing end of the body (the full width for a
// cash drawer inside a section).
void amountRows(Flow& flow, double width, const std::vector<AmountRow>& rows);

// A notes box: a section in slate titled `title` holding the text in 10 pt, wrapped; long notes run
// on to the next page line by line.
void notesBlock(Flow& flow, const QString& title, const QString& text);
// Wrapped text inside a section's body, one piece per line.
void paragraph(Flow& flow, const QString& text, const TextStyle& style);

// A rounded band across the width filled with `fill`: the label at the leading side, the value at
// the trailing side, both bold white.
void band(Flow& flow, const QString& label, const QString& value, const QColor& fill);

// A pill filled with `fill` holding the text in bold 9 pt white: a document's status.
Box statusBadge(const LayoutContext& context, const QString& text, const QColor& fill);
// A small box on the colour's tint holding the text upper-cased in bold 8 pt in its strong colour:
// a payment method or a cash movement type.
Box tag(const LayoutContext& context, const QString& text, const PdfColor& color);

}  // namespace kv::pdf
