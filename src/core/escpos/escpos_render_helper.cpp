#include "core/escpos/escpos_render_helper.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/fonts/print_fonts.h"

namespace kv::escpos {

namespace {

constexpr int kFontPixels = 24;
constexpr qreal kMargin = 4;

// A text laid out in lines no wider than a maximum, each line placed by the block's alignment
// within the width of the longest line.
struct Block {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0;   // the longest line
    qreal height = 0;  // all lines
    int lines = 0;
};

enum class BlockAlign { left, center, right };

Block layOut(const QString& text, const QFont& font, bool rightToLeft, BlockAlign align, qreal maxWidth) {
    Block block;
    block.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    block.layout->setTextOption(option);
    block.layout->setCacheEnabled(true);

    block.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = block.layout->createLine(); line.isValid(); line = block.layout->createLine()) {
        line.setLineWidth(std::max<qreal>(1, maxWidth));
        line.setPosition(QPointF(0, y));
        y += line.height();
        block.width = std::max(block.width, line.naturalTextWidth());
        ++block.lines;
    }
    block.layout->endLayout();
    block.height = y;

    // Place each line inside the block: a wrapped block keeps its lines against the same side.
    for (int i = 0; i < block.layout->lineCount(); ++i) {
        QTextLine line = block.layout->lineAt(i);
        const qreal free = block.width - line.naturalTextWidth();
        const qreal x = align == BlockAlign::right ? free : align == BlockAlign::center ? free / 2 : 0;
        line.setPosition(QPointF(x, line.position().y()));
    }
    return block;
}

// The band: 36 dots, or as tall as the tallest wrapped block so that nothing is cut off.
int bandHeight(std::initializer_list<const Block*> blocks) {
    int band = kLineBandHeight;
    for (const Block* b : blocks) {
        if (b->lines > 1) band = std::max(band, static_cast<int>(std::ceil(b->height)));
    }
    return band;
}

QImage blankBand(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

qreal centredY(const Block& block, int band) {
    return std::round(std::clamp<qreal>((band - block.height) / 2, 0, band));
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

    const int band = bandHeight({&block});
    QImage image = blankBand(width, band);
    // Whole dots, so a text prints the same dots wherever it stands.
    qreal x = kMargin;
    if (center) {
        x = std::round(std::clamp<qreal>((width - block.width) / 2, 0, width));
    } else if (rtl) {
        x = std::round(std::clamp<qreal>(width - block.width - kMargin, 0, width));
    }
    QPainter painter(&image);
    painter.setPen(Qt::black);
    block.layout->draw(&painter, QPointF(x, centredY(block, band)));
    return image;
}

QImage renderRowLine(const QString& label, const QString& value, bool bold, int width) {
    const bool labelRtl = containsArabic(label);
    const bool valueRtl = containsArabic(value);
    const Block valueBlock = layOut(value, fonts::printFont(kFontPixels, bold), valueRtl,
                                    valueRtl ? BlockAlign::right : BlockAlign::left, width / 2.0);
    const Block labelBlock = layOut(label, fonts::printFont(kFontPixels, bold), labelRtl,
                                    labelRtl ? BlockAlign::right : BlockAlign::left, 0.55 * width);

    const int band = bandHeight({&valueBlock, &labelBlock});
    QImage image = blankBand(width, band);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    valueBlock.layout->draw(&painter, QPointF(kMargin, centredY(valueBlock, band)));
    const qreal labelX = std::round(std::clamp<qreal>(width - labelBlock.width - kMargin, 0, width));
    labelBlock.layout->draw(&painter, QPointF(labelX, centredY(labelBlock, band)));
    return image;
}

}  // namespace kv::escpos
