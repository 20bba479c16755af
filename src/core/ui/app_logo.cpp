#include "core/ui/app_logo.h"

#include "core/ui/fractional_text.h"
#include "core/ui/painting.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::ui {
namespace {

const QColor kBadgeLight(0xFF818CF8);
const QColor kIndigo(0xFF4F46E5);
const QColor kCyan(0xFF06B6D4);

// Room the badge's shadow needs around the badge, in badge sizes.
constexpr qreal kShadowLeft = 0.3;
constexpr qreal kShadowVertical = 0.4;

QFont weighted(QFont font, QFont::Weight weight) {
    font.setWeight(weight);
    return font;
}

// One line of text in a box whose height is the font size (a line height of 1.0): the font's ascent
// and descent are shrunk in proportion, which puts the baseline at size * ascent / (ascent + descent).
struct TextPiece {
    FractionalText text;
    QRectF box;

    TextPiece(const QFont& font, const QString& t, qreal px, qreal spacing) : text(font, t, px, spacing) {
        box = QRectF(0, 0, text.width(), px);
    }
    void moveTo(qreal x, qreal y) { box.moveTo(x, y); }
    void paint(QPainter& painter, const QColor& color) const {
        painter.setPen(color);
        const qreal baseline = box.height() * text.ascent() / (text.ascent() + text.descent());
        text.draw(painter, QPointF(box.left(), box.top() + baseline));
    }
};

// Where everything goes, with the badge's top left corner at (0, 0).
struct Layout {
    qreal s;
    QRectF badge, ring, disc, tag, versionGround, content;
    TextPiece initials, word, pos, version;

    Layout(qreal size, const QFont& base)
        : s(size),
          initials(weighted(base, QFont::Black), "KV", 0.11 * size, -0.5),
          word(weighted(base, QFont::ExtraBold), "Kortiva", 0.38 * size, -0.5),
          pos(weighted(base, QFont::DemiBold), "POS", 0.28 * size, 1.5),
          version(weighted(base, QFont::Bold), "v1", 0.2 * size, 0) {
        badge = QRectF(0, 0, s, s);
        const QPointF centre = badge.center();
        // The ring's border lies inside its 0.7 s circle.
        ring = QRectF(0, 0, 0.7 * s, 0.7 * s);
        ring.moveCenter(centre);
        disc = QRectF(0, 0, 0.28 * s, 0.28 * s);
        disc.moveCenter(centre);
        tag = QRectF(s - 0.38 * s, s - 0.38 * s, 0.3 * s, 0.3 * s);
        initials.moveTo(tag.center().x() - initials.box.width() / 2,
                        tag.center().y() - initials.box.height() / 2);

        // The words: a column 0.25 s right of the badge, centred on it vertically.
        const qreal groundWidth = version.box.width() + 2 * 0.08 * s;
        const qreal groundHeight = version.box.height() + 2 * 0.02 * s;
        const qreal rowWidth = pos.box.width() + 0.08 * s + groundWidth;
        const qreal rowHeight = std::max(pos.box.height(), groundHeight);
        const qreal columnWidth = std::max(word.box.width(), rowWidth);
        const qreal columnHeight = word.box.height() + rowHeight;
        const qreal x = s + 0.25 * s;
        const qreal top = (s - columnHeight) / 2;
        word.moveTo(x, top);
        const qreal rowTop = top + word.box.height();
        pos.moveTo(x, rowTop + (rowHeight - pos.box.height()) / 2);
        versionGround = QRectF(pos.box.right() + 0.08 * s, rowTop + (rowHeight - groundHeight) / 2,
                               groundWidth, groundHeight);
        version.moveTo(versionGround.left() + 0.08 * s, versionGround.top() + 0.02 * s);

        content = QRectF(0, std::min(0.0, top), x + columnWidth, std::max(s, columnHeight));
    }
};

// The shadow covers the badge moved 0.1 s down and widened by 0.3 s on every side.
QRectF shadowRect(qreal s) {
    return QRectF(-0.3 * s, -0.2 * s, 1.6 * s, 1.6 * s);
}

}  // namespace

AppLogo::AppLogo(qreal size, QWidget* parent) : QWidget(parent), size_(size) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize AppLogo::sizeHint() const {
    const Layout layout(size_, font());
    return QSize(static_cast<int>(std::ceil(kShadowLeft * size_ + layout.content.right())),
                 static_cast<int>(std::ceil(layout.content.height() + 2 * kShadowVertical * size_)));
}

const QImage& AppLogo::shadowImage(qreal dpr) const {
    if (!shadow_.isNull() && shadow_.devicePixelRatio() == dpr) return shadow_;
    const qreal s = size_;
    const QRectF area = shadowRect(s);
    const QSize pixels(static_cast<int>(std::ceil(area.width() * dpr)),
                       static_cast<int>(std::ceil(area.height() * dpr)));
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(dpr, dpr);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(0.3 * s, 0.3 * s, s, s), 0.22 * s, 0.22 * s);
    }
    // The blur radius b of the design turns into a Gaussian of sigma 0.57735 b + 0.5.
    const qreal sigma = (0.57735 * 0.3 * s + 0.5) * dpr;
    const std::vector<float> coverage = blurredCoverage(shape, sigma);
    QImage shadow(pixels, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(shadow.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int alpha = std::clamp(
                static_cast<int>(std::lround(coverage[y * pixels.width() + x] * 0.35f * 255)), 0, 255);
            line[x] = qPremultiply(qRgba(kIndigo.red(), kIndigo.green(), kIndigo.blue(), alpha));
        }
    }
    shadow.setDevicePixelRatio(dpr);
    shadow_ = shadow;
    return shadow_;
}

void AppLogo::paint(QPainter& painter) const {
    const qreal s = size_;
    const Layout layout(s, font());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Badge at (0.3 s, 0.4 s) in the size hint's box; a taller widget centres the logo vertically.
    const qreal hintHeight = layout.content.height() + 2 * kShadowVertical * s;
    painter.translate(kShadowLeft * s, kShadowVertical * s + std::max(0.0, (height() - hintHeight) / 2));

    painter.drawImage(shadowRect(s), shadowImage(painter.device()->devicePixelRatioF()));

    QLinearGradient gradient(layout.badge.topLeft(), layout.badge.bottomRight());
    gradient.setColorAt(0, kBadgeLight);
    gradient.setColorAt(1, kIndigo);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(layout.badge, 0.22 * s, 0.22 * s);

    // The ring's border is filled between two circles rather than drawn with a pen: Qt's pen thins
    // curved strokes by several percent away from the axes.
    QColor ringColor(Qt::white);
    ringColor.setAlphaF(0.4f);
    QPainterPath ring;
    ring.addEllipse(layout.ring);
    ring.addEllipse(layout.ring.adjusted(0.04 * s, 0.04 * s, -0.04 * s, -0.04 * s));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ringColor);
    painter.drawPath(ring);

    painter.setBrush(Qt::white);
    painter.drawEllipse(layout.disc);

    painter.setBrush(kCyan);
    painter.drawRoundedRect(layout.tag, 0.08 * s, 0.08 * s);
    layout.initials.paint(painter, Qt::white);

    layout.word.paint(painter, Qt::white);
    QColor posColor(Qt::white);
    posColor.setAlphaF(0.7f);
    layout.pos.paint(painter, posColor);

    QColor ground(kCyan);
    ground.setAlphaF(0.3f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ground);
    painter.drawRoundedRect(layout.versionGround, 0.06 * s, 0.06 * s);
    layout.version.paint(painter, kCyan);
    painter.restore();
}

void AppLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter);
}

}  // namespace kv::ui
