/*
 * Shows a sample receipt on a strip of torn paper, in a dialog with a format badge above it and a
 * close button below. The paper has one layout function with two uses: without a painter it
 * measures the height in the constructor, and with one it draws during each paint. Both passes
 * walk the same lines with the same steps, so the fixed height fits what is drawn. A change to the
 * spacing of one kind of line therefore belongs outside the painter checks.
 */
#include "features/settings/presentation/receipt_preview_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

#include "core/i18n/app_translations.h"
#include "core/ui/badge.h"
#include "core/ui/button.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/theme.h"
#include "features/settings/presentation/settings_pieces.h"

namespace kv {
namespace {

using namespace settings_ui;
using Kind = ReceiptPreviewLine::Kind;

constexpr QRgb kSurround = roles::surfaceDim;
constexpr QRgb kPaperInk = roles::paperInk;
constexpr QRgb kMutedInk = ui::tokens::neutral::n500;
constexpr int kTornHeight = 12;

// 18 flat-tipped teeth of the surrounding colour hanging from the strip's top (or standing on its
// bottom when flipped), so the paper's end looks torn.
void paintTornEdge(QPainter& p, const QRectF& strip, bool flip) {
    // Each tooth takes an eighteenth of the width. On a strip 288 wide that is 16, so the first
    // tooth runs from x 0 down to 6.4, along its flat tip to 9.6 and back up to 16.
    const qreal w = strip.width() / 18;
    const qreal h = strip.height();
    QPainterPath path;
    path.moveTo(0, 0);
    for (int i = 0; i < 18; ++i) {
        path.lineTo(i * w + 0.4 * w, h);
        path.lineTo(i * w + 0.6 * w, h);
        path.lineTo(i * w + w, 0);
    }
    path.lineTo(strip.width(), 0);
    path.closeSubpath();
    p.save();
    p.translate(strip.topLeft());
    // Moves the origin to the strip's lower edge and mirrors the y axis, so the same path grows
    // upwards from the bottom.
    if (flip) {
        p.translate(0, h);
        p.scale(1, -1);
    }
    p.fillPath(path, QColor(kSurround));
    p.restore();
}

}  // namespace

// The logo is read once here and not on each paint. A file that cannot be read leaves a null
// image, which layout skips while still keeping its space.
ReceiptPaper::ReceiptPaper(ReceiptPreview preview, QWidget* parent)
    : QWidget(parent), preview_(std::move(preview)) {
    if (preview_.logoPath) {
        QImageReader reader(*preview_.logoPath);
        // Applies the orientation stored in the picture's metadata, so a rotated photo appears
        // upright.
        reader.setAutoTransform(true);
        logo_ = reader.read();
    }
    setFixedWidth(preview_.paperWidth);
    // Needs preview_ to be set, since it measures the lines. Rounding up keeps the last fraction
    // of a pixel inside the widget.
    setFixedHeight(static_cast<int>(std::ceil(layout(nullptr))));
    setLayoutDirection(Qt::LeftToRight);  // the paper reads as printed, in every language
}

void ReceiptPaper::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The paper reads as it prints, left to right, in every language.
    p.setLayoutDirection(Qt::LeftToRight);
    // The order matters: shadow, white sheet, teeth over the white, and the lines last, so nothing
    // covers the text.
    ui::paintSoftShadow(p, QRectF(rect()).adjusted(2, 2, -2, -2), 4, color(roles::cardShadow), 8,
                        QPointF(0, 2));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()), 4, 4);
    paintTornEdge(p, QRectF(0, 0, width(), kTornHeight), false);
    paintTornEdge(p, QRectF(0, height() - kTornHeight, width(), kTornHeight), true);
    layout(&p);
}

// The cursor y moves down by the height of each line and is the one value carried from line to
// line. Everything that touches the painter is skipped when it is null, but y advances either way.
qreal ReceiptPaper::layout(QPainter* p) const {
    const bool thermal = preview_.thermal;
    QFont base = thermal ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : font();
    // A size of 0 selects the normal text size, 11 pixels on thermal paper and 12 on the others.
    auto style = [&](bool bold, qreal size = 0) {
        QFont f = base;
        f.setPixelSize(static_cast<int>(size > 0 ? size : (thermal ? 11 : 12)));
        f.setWeight(bold ? QFont::Bold : QFont::Normal);
        return f;
    };
    const qreal inset = thermal ? 14 : 24;
    // The inset is taken from both sides: thermal paper 300 wide leaves 272 for the text. The
    // first line starts at 28, below the 12 of the teeth and a margin of 16.
    const qreal left = inset, width = preview_.paperWidth - 2 * inset;
    qreal y = kTornHeight + 16;
    // AlignAbsolute keeps left and right as the physical sides, whatever the layout direction.
    auto text = [&](const QRectF& box, int flags, const QString& s, const QFont& f, QColor ink) {
        if (!p) return;
        p->setFont(f);
        p->setPen(ink);
        p->drawText(box, flags | Qt::AlignAbsolute, s);
    };
    // The box is far taller than a receipt text needs, so only the width decides where the text
    // wraps.
    auto textHeight = [&](const QFont& f, const QString& s, qreal w) {
        return QFontMetricsF(f).boundingRect(QRectF(0, 0, w, 10000), Qt::TextWordWrap, s).height();
    };

    // The space is kept whenever a path is set, even if no picture could be read. A logo of 400 by
    // 100 in a box of 272 by 60 shrinks to 240 by 60 and starts 16 from the left inset to be
    // centred.
    if (preview_.logoPath) {
        const qreal h = thermal ? 60 : 80;
        if (p && !logo_.isNull()) {
            QSizeF size = logo_.size();
            size.scale(QSizeF(width, h), Qt::KeepAspectRatio);
            p->drawImage(QRectF(left + (width - size.width()) / 2, y, size.width(), size.height()), logo_);
        }
        y += h + 10;
    }
    for (const ReceiptPreviewLine& line : preview_.lines) {
        switch (line.kind) {
            case Kind::title: {
                QFont f = style(true, thermal ? 13 : 16);
                f.setWeight(QFont::Black);
                // Set before measuring, because wider letter spacing can change where the title
                // wraps.
                if (thermal) f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
                const qreal h = textHeight(f, line.text, width);
                text(QRectF(left, y, width, h), Qt::AlignHCenter | Qt::TextWordWrap, line.text, f,
                     QColor(kPaperInk));
                y += h + 2;
                break;
            }
            case Kind::centred: {
                const QFont f = style(false);
                const qreal h = textHeight(f, line.text, width);
                text(QRectF(left, y + 1, width, h), Qt::AlignHCenter | Qt::TextWordWrap, line.text, f,
                     QColor(kMutedInk));
                y += h + 2;
                break;
            }
            case Kind::gap:
                y += line.space;
                break;
            case Kind::rule: {
                y += 8;
                // Thermal paper gets a row of dashes as tall as its font, the other formats a line
                // one pixel high.
                if (thermal) {
                    QFont f = base;
                    f.setPixelSize(10);
                    const qreal h = QFontMetricsF(f).height();
                    if (p) {
                        p->save();
                        // Cuts the dashes at the paper's edge, whatever the font's width. The
                        // restore below removes the clip again, or the following lines would be
                        // cut to this strip.
                        p->setClipRect(QRectF(0, y, preview_.paperWidth, h));
                        text(QRectF(left, y, preview_.paperWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("- ").repeated(24), f, color(roles::outlineStrong));
                        p->restore();
                    }
                    y += h;
                } else {
                    if (p) p->fillRect(QRectF(left, y, width, 1), color(roles::outline));
                    y += 1;
                }
                y += 8;
                break;
            }
            // Label and value share one rectangle, aligned to opposite sides. Neither wraps, so
            // the height is one line of the font.
            case Kind::row: {
                const QFont f = style(false);
                const QColor ink(line.muted ? kMutedInk : kPaperInk);
                const qreal h = QFontMetricsF(f).height();
                text(QRectF(left, y + 2, width, h), Qt::AlignLeft | Qt::AlignVCenter, line.text, f, ink);
                text(QRectF(left, y + 2, width, h), Qt::AlignRight | Qt::AlignVCenter, line.value, f, ink);
                y += h + 4;
                break;
            }
            case Kind::columnHeads:
            case Kind::item: {
                // Heads and items use the same grid of sixths, three for the name and one for each
                // number, so the columns line up. A width of 300 gives 150, 50, 50 and 50. The
                // rectangles have no height because just their x and width are read.
                const qreal unit = width / 6;
                const QRectF name(left, y, 3 * unit, 0), qty(left + 3 * unit, y, unit, 0),
                    price(left + 4 * unit, y, unit, 0), total(left + 5 * unit, y, unit, 0);
                const bool heads = line.kind == Kind::columnHeads;
                const QFont f = style(heads), bold = style(true);
                const QColor muted(kMutedInk), ink(kPaperInk);
                const QString texts[4] = {
                    heads ? kv::tr("doc_item") : line.text, heads ? kv::tr("doc_qty") : line.quantity,
                    heads ? kv::tr("col_price") : line.price, heads ? kv::tr("doc_total") : line.value};
                const qreal nameHeight = textHeight(f, texts[0], name.width() - 4);
                // The row grows with a wrapped name but is at least one line high, so the numbers
                // have room beside an empty name.
                const qreal h = std::max(nameHeight, QFontMetricsF(f).height());
                text(QRectF(name.left(), y, name.width() - 4, h),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texts[0], f, heads ? muted : ink);
                text(QRectF(qty.left(), y, qty.width(), h), Qt::AlignHCenter | Qt::AlignTop, texts[1], f,
                     muted);
                text(QRectF(price.left(), y, price.width(), h), Qt::AlignRight | Qt::AlignTop, texts[2], f,
                     muted);
                text(QRectF(total.left(), y, total.width(), h), Qt::AlignRight | Qt::AlignTop, texts[3],
                     heads ? f : bold, heads ? muted : ink);
                y += h + 4;
                break;
            }
            case Kind::total: {
                QFont f = style(true, thermal ? 12 : 14);
                f.setWeight(QFont::Black);
                const qreal h = QFontMetricsF(f).height() + 12;
                if (p) {
                    // The pen still holds the ink of the text drawn before, which would outline
                    // the box.
                    p->setPen(Qt::NoPen);
                    p->setBrush(color(roles::surfaceSunken));
                    p->drawRoundedRect(QRectF(left, y, width, h), 6, 6);
                }
                text(QRectF(left + 8, y, width - 16, h), Qt::AlignLeft | Qt::AlignVCenter, line.text, f,
                     QColor(kPaperInk));
                text(QRectF(left + 8, y, width - 16, h), Qt::AlignRight | Qt::AlignVCenter, line.value, f,
                     QColor(kPaperInk));
                y += h;
                break;
            }
            case Kind::footer: {
                QFont f = style(false, thermal ? 11 : 13);
                f.setItalic(true);
                const qreal h = textHeight(f, line.text, width);
                text(QRectF(left, y + 4, width, h), Qt::AlignHCenter | Qt::TextWordWrap, line.text, f,
                     QColor(kMutedInk));
                y += h + 8;
                break;
            }
            // A placeholder: a box with an icon and the line's text, with no code generated from
            // it. It takes 72 in height, the 56 of the box and 8 on each side.
            case Kind::barcode: {
                y += 8;
                const QRectF box(left + (width - 140) / 2, y, 140, 56);
                if (p) {
                    p->setPen(QPen(QColor(ui::tokens::neutral::n300), 1));
                    p->setBrush(QColor(ui::tokens::neutral::n100));
                    p->drawRoundedRect(box, 6, 6);
                    ui::icon::paint(*p, "qr_code", QRectF(box.center().x() - 12, box.top() + 6, 24, 24),
                                    QColor(kMutedInk));
                }
                text(QRectF(box.left(), box.top() + 32, box.width(), 18), Qt::AlignCenter, line.text,
                     style(false, 10), QColor(kMutedInk));
                y += 56 + 8;
                break;
            }
        }
    }
    // Repeats the top margin, so the lower teeth stay clear of the last line. A preview without
    // logo or lines measures 28 + 28 = 56.
    return y + 16 + kTornHeight;
}

namespace {

ui::Dialog::Options previewOptions(int paperWidth) {
    ui::Dialog::Options o;
    // Leaves 60 on each side of the paper up to a card of 640: paper 300 wide gives 420, and from
    // 520 on the limit applies.
    o.width = std::min(640, paperWidth + 2 * 60);
    o.padding = {};
    o.radius = 16;
    // Must stay the colour of the teeth, or they would show as shapes instead of gaps in the
    // paper.
    o.cardColor = QColor(kSurround);
    o.minimumMargin = 32;
    return o;
}

class PreviewFooter : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRect(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The rectangle starts 20 above the widget, more than its radius of 16, so the clip hides
        // the upper round corners and just the lower two show.
        p.drawRoundedRect(QRectF(rect()).adjusted(0, -20, 0, 0), 16, 16);
        p.fillRect(QRectF(0, 0, width(), 1), color(roles::outline));
    }
};

}  // namespace

ReceiptPreviewDialog::ReceiptPreviewDialog(QWidget* host, ReceiptPreview preview)
    : ui::Dialog(host, previewOptions(preview.paperWidth)) {
    setObjectName(QStringLiteral("ReceiptPreviewDialog"));
    bodyLayout()->setSpacing(0);
    const QColor labelColor = preview.labelColor;
    const QString formatLabel = preview.formatLabel;
    const bool thermal = preview.thermal;

    auto* header = new HeaderBand(color(roles::navigation), "receipt_long", kv::tr("receipt_preview"), this);
    ui::Badge::Style badge;
    badge.color = labelColor;
    badge.groundOpacity = 50.0 / 255;
    badge.borderOpacity = 120.0 / 255;
    badge.textOpacity = 1;
    badge.textColor = labelColor.lighter(170);
    badge.pixelSize = 12;
    badge.capitals = false;
    badge.letterSpacing = 0;
    badge.radius = 8;
    auto* format = new ui::Badge(formatLabel, badge, header);
    format->setObjectName(QStringLiteral("formatBadge"));
    format->setIconName(thermal ? "receipt" : "description");
    header->addTrailing(format);
    bodyLayout()->addWidget(header);

    auto* body = new QWidget(this);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(20, 24, 20, 24);
    // The preview is moved into the paper here, so whatever the header needs has to be read before
    // this.
    paper_ = new ReceiptPaper(std::move(preview), body);
    bodyColumn->addWidget(paper_, 0, Qt::AlignHCenter);
    bodyLayout()->addWidget(body);

    auto* footer = new PreviewFooter(this);
    footer->setFixedHeight(56);
    auto* footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(12, 0, 12, 0);
    footerRow->addStretch(1);
    auto* close = new ui::Button(ui::Button::Variant::Text, kv::tr("close"), "close", footer);
    close->setObjectName(QStringLiteral("closePreview"));
    close->setColors(
        {.ground = Qt::transparent, .ink = color(roles::onSurfaceMuted), .border = Qt::transparent});
    connect(close, &QAbstractButton::clicked, this, &ui::Dialog::reject);
    close_ = close;
    footerRow->addWidget(close);
    bodyLayout()->addWidget(footer);
}

}  // namespace kv
