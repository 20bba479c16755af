/*
 * Lays out the blocks of a document body and hands them to a Flow. Blocks are measured before they
 * are painted: contents become Boxes of known size, the tallest sets the height, and the Flow
 * receives that height with a painter. Painters hold copies or shared ownership of what they draw,
 * so they do not depend on the locals of the function that made them. Table cells are functions,
 * because their width is known only once table() has divided the columns. section() puts a title
 * strip over a framed body, and notesBlock() fills such a body through paragraph().
 */
#include "features/documents/domain/pdf/pdf_blocks.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <utility>

namespace kv::pdf {
namespace {

constexpr double kRadius = 6;
constexpr double kCellPadX = 6;
constexpr double kCellPadY = 5;
constexpr double kTitlePadX = 10;
constexpr double kTitlePadY = 5;

// Offset of a box from the left of the space it stands in. With 100 available and a box of 40 it
// is 0 for leading, 30 for centre and 60 for trailing. A box wider than the space would get a
// negative offset when centred or trailing, so table() limits the width first.
double placeX(double available, double boxWidth, Align align) {
    if (align == Align::Center) return (available - boxWidth) / 2;
    if (align == Align::Trailing) return available - boxWidth;
    return 0;
}

}  // namespace

TextStyle labelStyle(double size) {
    return {.size = size, .bold = true, .color = palette::slate.strong, .spaced = true};
}

TextStyle plainStyle(double size, const QColor& color, bool bold) {
    return {.size = size, .bold = bold, .color = color};
}

void infoBar(Flow& flow, const std::vector<Chip>& chips) {
    // An empty list adds nothing, which also keeps the division by the number of chips below from
    // dividing by zero.
    if (chips.empty()) return;
    const LayoutContext& context = flow.context();
    constexpr double padX = 8;
    constexpr double padY = 9;
    constexpr double dividerHeight = 24;
    const double width = flow.width();
    // Four chips on a width of 480 get 120 each, of which 104 is left for text after the padding
    // on both sides.
    const double chipWidth = width / static_cast<double>(chips.size());
    std::vector<Box> contents;
    // Starting from the divider's height keeps the bar from being lower than its dividers: with
    // short contents it is 24 + 2 * 9 = 42 high.
    double inner = dividerHeight;
    for (const Chip& chip : chips) {
        const double w = chipWidth - 2 * padX;
        contents.push_back(
            stack({textBox(context, chip.label, labelStyle(7), w, Align::Center),
                   textBox(context, chip.value, plainStyle(10, chip.color, true), w, Align::Center)},
                  w, Align::Center, 2));
        inner = std::max(inner, contents.back().height);
    }
    const double height = inner + 2 * padY;
    flow.piece(height,
               [contents, chipWidth, inner, padX, padY, width, height](Canvas& canvas, const QRectF& r) {
                   canvas.box(QRectF(r.x(), r.y(), width, height), Canvas::Corners::all(kRadius),
                              palette::barBackground, palette::border);
                   for (std::size_t i = 0; i < contents.size(); ++i) {
                       const double x = r.x() + chipWidth * static_cast<double>(i);
                       const Box& content = contents[i];
                       // Contents lower than the tallest chip are centred: with inner at 30 and a
                       // content of 24, it starts 3 below the padding.
                       content.paint(canvas, QPointF(x + padX, r.y() + padY + (inner - content.height) / 2));
                       // Each divider stands on the left edge of its chip, so the first chip has
                       // none.
                       if (i > 0) {
                           const double top = r.y() + (height - dividerHeight) / 2;
                           canvas.line(QPointF(x, top), QPointF(x, top + dividerHeight), palette::rule);
                       }
                   }
               });
}

void summaryCards(Flow& flow, const std::vector<Card>& cards) {
    // Besides adding nothing, this keeps cards.size() - 1 below from wrapping round, since the
    // size is unsigned.
    if (cards.empty()) return;
    const LayoutContext& context = flow.context();
    constexpr double gap = 8;
    constexpr double padX = 10;
    constexpr double padY = 8;
    // There is one gap fewer than there are cards. On a width of 500, four cards have three gaps
    // of 8, which leaves (500 - 24) / 4 = 119 for each.
    const double cardWidth =
        (flow.width() - gap * static_cast<double>(cards.size() - 1)) / static_cast<double>(cards.size());
    std::vector<Box> contents;
    double inner = 0;
    for (const Card& card : cards) {
        const double w = cardWidth - 2 * padX;
        std::vector<Box> lines{textBox(context, card.label, labelStyle(7), w),
                               textBox(context, card.value, plainStyle(12, card.color.strong, true), w)};
        // An empty note adds no line, but the card still takes the height of the tallest one in
        // the row.
        if (!card.note.isEmpty()) {
            lines.push_back(textBox(context, card.note, plainStyle(8, palette::slate.strong), w));
        }
        contents.push_back(stack(std::move(lines), w, Align::Leading, 2));
        inner = std::max(inner, contents.back().height);
    }
    std::vector<PdfColor> colors;
    // The texts are already laid out, so the painter needs only the colours of the cards for their
    // boxes and borders.
    for (const Card& card : cards) colors.push_back(card.color);
    const double height = inner + 2 * padY;
    flow.piece(height, [contents, colors, cardWidth, height](Canvas& canvas, const QRectF& r) {
        for (std::size_t i = 0; i < contents.size(); ++i) {
            const double x = r.x() + (cardWidth + gap) * static_cast<double>(i);
            // A copy, because the alpha is changed: the border is the card's strong colour at 30
            // percent opacity.
            QColor border = colors[i].strong;
            border.setAlphaF(0.3f);
            canvas.box(QRectF(x, r.y(), cardWidth, height), Canvas::Corners::all(kRadius), colors[i].tint,
                       border);
            contents[i].paint(canvas, QPointF(x + padX, r.y() + padY));
        }
    });
}

void section(Flow& flow, const QString& title, const QColor& color, const std::function<void(Flow&)>& body,
             double insetX, double padY) {
    const double width = flow.width();
    TextStyle titleStyle = labelStyle(9);
    titleStyle.color = Qt::white;
    // A title too long for the strip wraps inside the padding, and the strip grows with it.
    const Box text = textBox(flow.context(), title, titleStyle, width - 2 * kTitlePadX);
    const double height = text.height + 2 * kTitlePadY;
    // The final true is the same flag table() sets for its head row, which stays with the first
    // record; here it keeps the strip with the body that follows. The strip must be added before
    // framed() for the title to stand on top.
    flow.piece(
        height,
        [text, color, width, height](Canvas& canvas, const QRectF& r) {
            canvas.box(QRectF(r.x(), r.y(), width, height), Canvas::Corners::top(kRadius), color);
            text.paint(canvas, QPointF(r.x() + kTitlePadX, r.y() + kTitlePadY));
        },
        true);
    flow.framed(body, insetX, padY, palette::border, kRadius);
}

void table(Flow& flow, const std::vector<Column>& columns, const std::vector<std::vector<Cell>>& rows) {
    // No columns means no table, and no division by a flex total of zero. Columns that are given
    // need a flex total above zero.
    if (columns.empty()) return;
    const LayoutContext& context = flow.context();
    const double width = flow.width();
    const double flexTotal = std::accumulate(columns.begin(), columns.end(), 0.0,
                                             [](double sum, const Column& c) { return sum + c.flex; });
    std::vector<double> lefts;
    std::vector<double> widths;
    double x = 0;
    for (const Column& column : columns) {
        // Flexes of 1 and 3 on a width of 400 give columns of 100 and 300, starting at 0 and 100.
        const double w = width * column.flex / flexTotal;
        lefts.push_back(x);
        widths.push_back(w);
        x += w;
    }

    // One piece per row: the cells laid out at their columns' inner widths.
    auto addRow = [&](const std::vector<Cell>& cells, bool head, bool divider) {
        std::vector<Box> boxes;
        double inner = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double w = widths[c] - 2 * kCellPadX;
            // A row may have fewer cells than there are columns, or an empty Cell; either leaves a
            // blank of no height, as calling an empty std::function would throw. Cells beyond the
            // last column are ignored.
            Box box = c < cells.size() && cells[c] ? cells[c](context, w, columns[c].align) : spacer(0);
            // A cell made by boxCell() ignores the width it is offered, so it is limited here to
            // keep the offset from placeX() from going negative. Only the recorded width changes;
            // the content is not laid out again.
            box.width = std::min(box.width, w);
            inner = std::max(inner, box.height);
            boxes.push_back(std::move(box));
        }
        const double height = inner + 2 * kCellPadY;
        // Copied out because columns belongs to the caller, while the painter keeps what it
        // captures.
        std::vector<Align> aligns;
        for (const Column& column : columns) aligns.push_back(column.align);
        flow.piece(
            height,
            [boxes, aligns, lefts, widths, head, divider](Canvas& canvas, const QRectF& r) {
                if (head) canvas.box(r, {}, palette::slate.tint);
                if (divider) canvas.line(r.topLeft(), r.topRight(), palette::border);
                for (std::size_t c = 0; c < boxes.size(); ++c) {
                    const double w = widths[c] - 2 * kCellPadX;
                    const Box& box = boxes[c];
                    // A box as wide as the column's inner width gets an offset of 0 for any
                    // alignment; only narrower ones, such as tags, are moved.
                    box.paint(canvas, QPointF(r.x() + lefts[c] + kCellPadX + placeX(w, box.width, aligns[c]),
                                              r.y() + kCellPadY));
                }
            },
            head);
    };

    std::vector<Cell> heads;
    for (const Column& column : columns) heads.push_back(textCell(column.head, labelStyle(8)));
    addRow(heads, true, false);
    // The divider is drawn along the top of a row, so the first record has none and meets the head
    // row directly.
    for (std::size_t i = 0; i < rows.size(); ++i) addRow(rows[i], false, i > 0);
}

// Keeps copies of the text and style until table() supplies the column's width and alignment.
Cell textCell(const QString& text, const TextStyle& style) {
    return [text, style](const LayoutContext& context, double width, Align align) {
        return textBox(context, text, style, width, align);
    };
}

// Each line is laid out by itself at the full column width, so a long one wraps without changing
// the style or place of the others except to push them down.
Cell linesCell(std::vector<CellLine> lines) {
    return [lines = std::move(lines)](const LayoutContext& context, double width, Align align) {
        std::vector<Box> boxes;
        for (const CellLine& line : lines)
            boxes.push_back(textBox(context, line.text, line.style, width, align));
        return stack(std::move(boxes), width, align, 1);
    };
}

// The offered width and alignment are dropped on purpose: the box keeps its own size, and table()
// places it in the column.
Cell boxCell(std::function<Box(const LayoutContext&)> make) {
    return [make = std::move(make)](const LayoutContext& context, double, Align) { return make(context); };
}

// The dot takes 10 from the column's width and the text wraps in the rest. The dot sits half a
// line down, not at half the box's height, so it stays beside the first line when the text wraps.
Cell dotCell(const QString& text, const TextStyle& style, const QColor& dotColor) {
    return [text, style, dotColor](const LayoutContext& context, double width, Align align) {
        constexpr double dotSpace = 10;
        const Box label = textBox(context, text, style, width - dotSpace, align);
        const double dotY = TextBox::lineHeight(style.size) / 2;
        return Box{width, label.height, [label, dotColor, dotY](Canvas& canvas, QPointF at) {
                       canvas.dot(at + QPointF(3, dotY), 3, dotColor);
                       label.paint(canvas, at + QPointF(dotSpace, 0));
                   }};
    };
}

AmountRow AmountRow::amount(QString label, QString value, bool bold, QColor color, QColor band) {
    return {.label = std::move(label),
            .value = std::move(value),
            .bold = bold,
            .color = std::move(color),
            .band = std::move(band)};
}

AmountRow AmountRow::rule() {
    return {.kind = Kind::Rule};
}

AmountRow AmountRow::space(double height) {
    return {.kind = Kind::Gap, .gap = height};
}

// Works in two passes: the first lays out each row and adds up the heights, the second paints them
// downwards inside one Box of that total height. Rule and Gap rows carry no text, only a height.
void amountRows(Flow& flow, double width, const std::vector<AmountRow>& rows) {
    const LayoutContext& context = flow.context();
    constexpr double padX = 6;
    constexpr double padY = 3;
    constexpr double ruleSpace = 6;
    struct Laid {
        AmountRow::Kind kind;
        Box label;
        Box value;
        QColor band;
        double height;
    };
    std::vector<Laid> laid;
    double height = 0;
    for (const AmountRow& row : rows) {
        Laid item{row.kind, {}, {}, row.band, 0};
        if (row.kind == AmountRow::Kind::Rule) {
            item.height = ruleSpace;
        } else if (row.kind == AmountRow::Kind::Gap) {
            item.height = row.gap;
        } else {
            const QColor valueColor = row.color.isValid() ? row.color : palette::darkText;
            const double inner = width - 2 * padX;
            // The value keeps its whole width; the label wraps in what is left.
            const TextStyle valueStyle = plainStyle(row.bold ? 12 : 10, valueColor, row.bold);
            // Laid out without fill or padding just to learn the natural width of the value; the
            // box that is painted is made below.
            const Box value = labelBox(context, row.value, valueStyle, QColor(), 0, 0, 0);
            const double valueWidth = std::min(value.width, inner);
            // The label gets what the value leaves, less 8 between them, but at least a third of
            // the row. At a width of 240, inner is 228: a value of 70 leaves 150 for the label,
            // while a value of 200 would leave 20, so the label gets 76 instead.
            item.label =
                textBox(context, row.label, plainStyle(row.bold ? 11 : 10, palette::darkText, row.bold),
                        std::max(inner - valueWidth - 8, inner / 3));
            item.value = textBox(context, row.value, valueStyle, valueWidth, Align::Trailing);
            item.height = std::max(item.label.height, item.value.height) + 2 * padY;
        }
        height += item.height;
        laid.push_back(std::move(item));
    }
    const Box block{
        width, height, [laid, width](Canvas& canvas, QPointF at) {
            double y = at.y();
            for (const Laid& item : laid) {
                if (item.kind == AmountRow::Kind::Rule) {
                    const double ly = y + item.height / 2;
                    canvas.line(QPointF(at.x(), ly), QPointF(at.x() + width, ly), palette::rule);
                } else if (item.kind == AmountRow::Kind::Amount) {
                    // The band goes first so that the label and value are painted over it.
                    if (item.band.isValid()) {
                        canvas.box(QRectF(at.x(), y, width, item.height), Canvas::Corners::all(4), item.band);
                    }
                    // The taller of label and value fills this height, and the other is centred
                    // against it.
                    const double inner = item.height - 2 * padY;
                    item.label.paint(canvas,
                                     QPointF(at.x() + padX, y + padY + (inner - item.label.height) / 2));
                    item.value.paint(canvas, QPointF(at.x() + width - padX - item.value.width,
                                                     y + padY + (inner - item.value.height) / 2));
                }
                y += item.height;
            }
        }};
    flow.box(block, Align::Trailing);
}

void paragraph(Flow& flow, const QString& text, const TextStyle& style) {
    // The text is wrapped once and shared by the painters of its lines, so the layout lives as
    // long as the last of them.
    auto laid = std::make_shared<TextBox>(flow.context(), text, style, flow.width());
    const double step = TextBox::lineHeight(style.size);
    // A text with no lines still takes one line of height, so the body of a section is not left
    // without a piece.
    const int lines = std::max(1, laid->lineCount());
    for (int i = 0; i < lines; ++i) {
        flow.piece(step, [laid, i, step](Canvas& canvas, const QRectF& r) {
            laid->paintLine(canvas, i, QPointF(r.x(), r.y() - step * i));
        });
    }
}

void notesBlock(Flow& flow, const QString& title, const QString& text) {
    section(
        flow, title, palette::slate.strong,
        [&text](Flow& body) { paragraph(body, text, plainStyle(10, palette::darkText)); }, 10, 8);
}

void band(Flow& flow, const QString& label, const QString& value, const QColor& fill) {
    const LayoutContext& context = flow.context();
    constexpr double padX = 10;
    constexpr double padY = 6;
    const double width = flow.width();
    const TextStyle style = plainStyle(10, Qt::white, true);
    const Box valueBox = labelBox(context, value, style, QColor(), 0, 0, 0);
    const double inner = width - 2 * padX;
    // The width is shared as in amountRows(): the value keeps its natural width up to the inner
    // width, and the label has the rest but no less than a third. Unlike there, both start at the
    // top padding and are not centred against each other.
    const double valueWidth = std::min(valueBox.width, inner);
    const Box labelText = textBox(context, label, style, std::max(inner - valueWidth - 8, inner / 3));
    const Box valueText = textBox(context, value, style, valueWidth, Align::Trailing);
    const double height = std::max(labelText.height, valueText.height) + 2 * padY;
    flow.piece(height, [=](Canvas& canvas, const QRectF& r) {
        canvas.box(QRectF(r.x(), r.y(), width, height), Canvas::Corners::all(kRadius), fill);
        labelText.paint(canvas, QPointF(r.x() + padX, r.y() + padY));
        valueText.paint(canvas, QPointF(r.x() + width - padX - valueWidth, r.y() + padY));
    });
}

Box statusBadge(const LayoutContext& context, const QString& text, const QColor& fill) {
    return labelBox(context, text, plainStyle(9, Qt::white, true), fill, 9, 8, 2.5);
}

Box tag(const LayoutContext& context, const QString& text, const PdfColor& color) {
    return labelBox(context, text.toUpper(), plainStyle(8, color.strong, true), color.tint, 3, 5, 1.5);
}

}  // namespace kv::pdf
