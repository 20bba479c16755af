#include "core/escpos/escpos_render_helper.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/fonts/print_fonts.h"
#include "core/util/printer_text.h"

namespace kv::escpos {

namespace {

constexpr int kFontPixels = 24;
constexpr qreal kMargin = 4;
// Where the baseline of a line of text sits in its 36-dot band. The letters of the print fonts
// (Latin capitals with accents, Arabic letters with hamza above or dots below) reach at most 24
// dots above it and 11 below, so a line of text fits its band; the fonts' own line boxes are far
// taller (51 pixels for the Arabic font) and would push the marks below the line out of the band.
constexpr qreal kBaseline = 24;

// A text laid out in lines no wider than a maximum, each line one band below the previous one and
// placed by the block's alignment within the width of the longest line.
struct Block {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;  // the longest line
    int lines = 0;
};

enum class BlockAlign { left, center, right };

Block layOut(const QString& text, const QFont& font, bool rightToLeft, BlockAlign align, qreal maxWidth) {
    Block block;
    // Painted, a control character carries no command, but it prints as the byte path prints it.
    block.layout = std::make_unique<QTextLayout>(printableText(text, LineBreaks::spaces), font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    block.layout->setTextOption(option);
    block.layout->setCacheEnabled(true);

    block.layout->beginLayout();
    for (QTextLine line = block.layout->createLine(); line.isValid(); line = block.layout->createLine()) {
        line.setLineWidth(std::max<qreal>(1, maxWidth));
        block.width = std::max(block.width, line.naturalTextWidth());
        ++block.lines;
    }
    block.layout->endLayout();

    for (int i = 0; i < block.layout->lineCount(); ++i) {
        QTextLine line = block.layout->lineAt(i);
        const qreal free = block.width - line.naturalTextWidth();
        const qreal x = align == BlockAlign::right ? free : align == BlockAlign::center ? free / 2 : 0;
        line.setPosition(QPointF(x, i * kLineBandHeight + kBaseline - line.ascent()));
    }
    return block;
}

// The box the glyphs of a block actually cover, from the block's origin.
QRectF inkOf(const Block& block) {
    QRectF ink;
    for (const QGlyphRun& run : block.layout->glyphRuns()) {
        const QRawFont font = run.rawFont();
        const auto glyphs = run.glyphIndexes();
        const auto positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const QRectF box = font.boundingRect(glyphs[i]);
            if (!box.isEmpty()) ink |= box.translated(positions[i]);
        }
    }
    return ink;
}

// A block to paint: its layout, where its origin goes, and its ink there.
struct Placed {
    const Block* block;
    QPointF origin;
};

// Paints the blocks on a white picture `width` dots wide and one band per line high. Should the
// glyphs reach above or below that (stacked marks), the picture grows so that nothing is cut off.
QImage paint(int width, int lines, std::initializer_list<Placed> placed) {
    QRectF ink;
    for (const Placed& p : placed) {
        const QRectF box = inkOf(*p.block);
        if (!box.isEmpty()) ink |= box.translated(p.origin);
    }
    const int shift = ink.isEmpty() || ink.top() >= 0 ? 0 : static_cast<int>(std::ceil(-ink.top()));
    int band = std::max(1, lines) * kLineBandHeight + shift;
    if (!ink.isEmpty()) band = std::max(band, static_cast<int>(std::ceil(ink.bottom())) + shift);

    QImage image(width, band, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    for (const Placed& p : placed) p.block->layout->draw(&painter, p.origin + QPointF(0, shift));
    return image;
}

}  // namespace

bool containsArabic(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    }
    return false;
}

QImage renderTextLine(const QString& text, bool bold, bool center, int width) {
    const QFont font = fonts::printFont(kFontPixels, bold);
    const bool rtl = containsArabic(text);
    const BlockAlign align = center ? BlockAlign::center : rtl ? BlockAlign::right : BlockAlign::left;
    const Block block = layOut(text, font, rtl, align, width - 2 * kMargin);

    // Whole dots, so a text prints the same dots wherever it stands.
    qreal x = kMargin;
    if (center) {
        x = std::round(std::clamp<qreal>((width - block.width) / 2, 0, width));
    } else if (rtl) {
        x = std::round(std::clamp<qreal>(width - block.width - kMargin, 0, width));
    }
    return paint(width, block.lines, {{&block, QPointF(x, 0)}});
}

QImage renderRowLine(const QString& label, const QString& value, bool bold, int width) {
    const QFont font = fonts::printFont(kFontPixels, bold);
    const bool labelRtl = containsArabic(label);
    const bool valueRtl = containsArabic(value);
    const Block valueBlock =
        layOut(value, font, valueRtl, valueRtl ? BlockAlign::right : BlockAlign::left, width / 2.0);
    const Block labelBlock =
        layOut(label, font, labelRtl, labelRtl ? BlockAlign::right : BlockAlign::left, 0.55 * width);

    // The shorter of the two texts stands in the middle of the taller one's lines.
    const int lines = std::max(valueBlock.lines, labelBlock.lines);
    auto middle = [lines](const Block& b) { return (lines - std::max(1, b.lines)) * kLineBandHeight / 2.0; };
    const qreal labelX = std::round(std::clamp<qreal>(width - labelBlock.width - kMargin, 0, width));
    return paint(width, lines,
                 {{&valueBlock, QPointF(kMargin, std::round(middle(valueBlock)))},
                  {&labelBlock, QPointF(labelX, std::round(middle(labelBlock)))}});
}

}  // namespace kv::escpos
