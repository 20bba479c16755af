/*
 * Draws the icons, text and animated controls of the sign-in screens with QPainter.
 * paintSignInIcon() maps a 24 x 24 grid onto the target box and hands over to one helper per icon,
 * so the helpers work in grid units and rely on its save and restore to undo their pen and brush.
 * The text functions take the reading direction from the text itself, and paintIconCaption() joins
 * an icon with such a line. Glide turns a QVariantAnimation into a number that paint code reads;
 * HoverButton feeds it from pointer events. ProgressRing runs its own endless animation, started
 * and stopped by its show and hide events.
 */
#include "features/auth/presentation/widgets/sign_in_painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QTextLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kv {
namespace {

// Round caps and joins let strokes drawn by separate calls meet without notches, such as the
// monitor's stand and foot at (12, 20).
QPen linePen(const QColor& color, qreal width) {
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

// Turns a line into the area its stroke would cover. Only as an area can it be united with other
// shapes or cut out of them, which the People and Backspace icons need.
QPainterPath strokeOf(const QPainterPath& path, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(path);
}

// A filled triangle at `tip`, pointing along `direction` (a unit vector in screen coordinates).
QPainterPath arrowHead(QPointF tip, QPointF direction, qreal size) {
    // The direction turned by a quarter gives the line on which the two base corners lie. With
    // size 3.2 the point sits 1.92 ahead of `tip`, the base 1.92 behind it, and each base corner
    // 3.2 to the side.
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip + direction * size * 0.6);
    head.lineTo(tip - direction * size * 0.6 + normal * size);
    head.lineTo(tip - direction * size * 0.6 - normal * size);
    head.closeSubpath();
    return head;
}

void paintSync(QPainter& p, const QColor& c) {
    const QPointF centre(12, 12);
    const qreal r = 7.5;
    p.setPen(linePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    const QRectF circle(centre.x() - r, centre.y() - r, 2 * r, 2 * r);
    // Two arcs, counter-clockwise, each ending in an arrow head along its direction of travel.
    for (const qreal start : {25.0, 205.0}) {
        // The arcs run from 25 to 150 and from 205 to 330 degrees, which leaves two gaps of 55
        // degrees for the arrow heads.
        const qreal span = 125.0;
        // drawArc() counts in sixteenths of a degree, so 25 degrees is passed as 400 and the span
        // of 125 as 2000.
        p.drawArc(circle, static_cast<int>(start * 16), static_cast<int>(span * 16));
        const qreal end = (start + span) * std::numbers::pi / 180.0;
        // Qt's angles grow counter-clockwise while screen y grows downwards, hence the minus
        // before the sine here and the matching signs in `direction`, the tangent at the arc's
        // end.
        const QPointF tip(centre.x() + r * std::cos(end), centre.y() - r * std::sin(end));
        const QPointF direction(-std::sin(end), -std::cos(end));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(arrowHead(tip, direction, 3.2));
        // The arrow head was filled without a pen, so the line pen and the empty brush have to
        // come back before the second arc is drawn.
        p.setPen(linePen(c, 2.0));
        p.setBrush(Qt::NoBrush);
    }
}

void paintMonitor(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.9));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 4, 18, 12), 2, 2);
    p.drawLine(QPointF(12, 16), QPointF(12, 20));
    p.drawLine(QPointF(8, 20), QPointF(16, 20));
}

void paintStore(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    QPainterPath roof;
    roof.moveTo(3.5, 9);
    roof.lineTo(5, 4);
    roof.lineTo(19, 4);
    roof.lineTo(20.5, 9);
    roof.closeSubpath();
    p.drawPath(roof);
    // The body is left open at the top because the closed roof already draws the edge at y = 9.
    QPainterPath body;
    body.moveTo(5, 9);
    body.lineTo(5, 20);
    body.lineTo(19, 20);
    body.lineTo(19, 9);
    p.drawPath(body);
    p.drawRect(QRectF(10, 14, 4, 6));
}

void paintLock(QPainter& p, const QColor& c, bool filled) {
    QPainterPath shackle;
    shackle.moveTo(8, 10.5);
    shackle.lineTo(8, 8);
    // The arc starts at 180 degrees, the point (8, 8) the left leg has just reached, and the
    // negative sweep takes it clockwise over the top to (16, 8), where the right leg begins.
    shackle.arcTo(QRectF(8, 4, 8, 8), 180, -180);
    shackle.lineTo(16, 10.5);
    p.setPen(linePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shackle);
    const QRectF body(5, 10.5, 14, 10.5);
    if (filled) {
        QPainterPath shape;
        shape.addRoundedRect(body, 2.2, 2.2);
        QPainterPath keyhole;
        keyhole.addEllipse(QPointF(12, 15.7), 1.6, 1.6);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The keyhole is cut out of the body, not painted over it, so whatever lies behind the
        // icon shows through and no background colour is needed.
        p.drawPath(shape.subtracted(keyhole));
    } else {
        // Half a unit of inset offsets part of the 2.0 wide pen: the outline's outer edge falls
        // half a unit outside `body` instead of a whole one.
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(12, 15.7), 1.4, 1.4);
    }
}

void paintPeople(QPainter& p, const QColor& c) {
    QPainterPath clip;
    // The shoulders are ellipses that reach below the grid, to 25.2 and 26.1; cutting them at y =
    // 19.5 gives them a flat lower edge.
    clip.addRect(QRectF(0, 0, 24, 19.5));
    p.setPen(Qt::NoPen);

    QPainterPath back;
    back.addEllipse(QPointF(16.5, 8.2), 2.8, 2.8);
    QPainterPath backBody;
    backBody.addEllipse(QRectF(11.5, 13.2, 11, 12));
    back = back.united(backBody.intersected(clip));

    QPainterPath front;
    front.addEllipse(QPointF(9, 7.8), 3.4, 3.4);
    QPainterPath frontBody;
    frontBody.addEllipse(QRectF(2, 12.6, 14, 13.5));
    front = front.united(frontBody.intersected(clip));

    p.setBrush(withOpacity(c, 0.55));
    // The back figure is translucent, so the front one is cut out of it first. The stroke 2.4 wide
    // reaches 1.2 units outside the front figure and leaves a clear gap; uniting it with `front`
    // is needed because the stroke covers only a band along the outline, not the inside.
    p.drawPath(back.subtracted(strokeOf(front, 2.4).united(front)));
    p.setBrush(c);
    p.drawPath(front);
}

void paintBackArrow(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(19.5, 12), QPointF(5, 12));
    const QPointF head[] = {{11, 6}, {5, 12}, {11, 18}};
    p.drawPolyline(head, 3);
}

// The corners on the right are rounded by quadratic curves with their control point on the square
// corner; the left side runs to a point at (2, 12).
QPainterPath backspaceShape() {
    QPainterPath key;
    key.moveTo(8, 5);
    key.lineTo(19, 5);
    key.quadTo(21, 5, 21, 7);
    key.lineTo(21, 17);
    key.quadTo(21, 19, 19, 19);
    key.lineTo(8, 19);
    key.lineTo(2, 12);
    key.closeSubpath();
    return key;
}

QPainterPath backspaceCross() {
    QPainterPath cross;
    cross.moveTo(11.5, 9);
    cross.lineTo(17, 15);
    cross.moveTo(17, 9);
    cross.lineTo(11.5, 15);
    return cross;
}

void paintBackspace(QPainter& p, const QColor& c, bool filled) {
    if (filled) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // The cross is widened to strokes of 1.9 and removed from the key, so it appears as a hole
        // in the filled shape.
        p.drawPath(backspaceShape().subtracted(strokeOf(backspaceCross(), 1.9)));
        return;
    }
    p.setPen(linePen(c, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(backspaceShape());
    p.drawPath(backspaceCross());
}

void paintLogin(QPainter& p, const QColor& c) {
    p.setPen(linePen(c, 2.0));
    p.setBrush(Qt::NoBrush);
    // The frame stays open on the left, where the arrow enters and ends at x = 14.5, inside the
    // frame.
    QPainterPath door;
    door.moveTo(13, 4);
    door.lineTo(18, 4);
    door.quadTo(20, 4, 20, 6);
    door.lineTo(20, 18);
    door.quadTo(20, 20, 18, 20);
    door.lineTo(13, 20);
    p.drawPath(door);
    p.drawLine(QPointF(3.5, 12), QPointF(14.5, 12));
    const QPointF head[] = {{10.5, 8}, {14.5, 12}, {10.5, 16}};
    p.drawPolyline(head, 3);
}

void paintError(QPainter& p, const QColor& c) {
    QPainterPath circle;
    circle.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath mark;
    // The bar ends at y = 14.2 and the dot starts at 15.85, so the two remain separate holes in
    // the disc.
    mark.addRoundedRect(QRectF(10.9, 6, 2.2, 8.2), 1.1, 1.1);
    mark.addEllipse(QPointF(12, 17.2), 1.35, 1.35);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(circle.subtracted(mark));
}

}  // namespace

QColor withOpacity(QColor color, qreal opacity) {
    // The opacity multiplies the alpha the colour already has: 0.5 at opacity 0.5 becomes 0.25.
    // The clamp keeps a factor below 0 or above 1 from leaving the range setAlphaF() accepts.
    color.setAlphaF(static_cast<float>(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor mixColors(const QColor& a, const QColor& b, qreal t) {
    // Each channel moves in a straight line, so 0.2 to 0.6 at t = 0.25 gives 0.3. `t` is used as
    // given and has to lie in 0 to 1 for the result to stay between the two colours.
    auto lerp = [t](float x, float y) { return x + static_cast<float>(t) * (y - x); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

QFont sizedFont(const QFont& base, qreal pixelSize, QFont::Weight weight, qreal letterSpacing) {
    QFont font(base);
    // Pixel sizes are whole and must be above zero: 12.5 rounds to 13, and 0.3 rounds to 0 and is
    // raised to 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setWeight(weight);
    // With a spacing of 0 the font keeps the spacing of `base`; it is not reset.
    if (letterSpacing != 0) font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

void paintSignInIcon(QPainter& painter, SignInIcon icon, const QRectF& box, const QColor& color,
                     bool mirrored) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // Pen widths scale along with the shapes: a line of 2.0 is 4 pixels wide in a box of 48. A box
    // that is not square stretches the icon.
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    if (mirrored) {
        // Together the shift and the negative scale send x to 24 - x, so the back arrow's tip
        // moves from 5 to 19 and the icon stays within its box.
        painter.translate(24, 0);
        painter.scale(-1, 1);
    }
    switch (icon) {
        case SignInIcon::Sync:
            paintSync(painter, color);
            break;
        case SignInIcon::Monitor:
            paintMonitor(painter, color);
            break;
        case SignInIcon::Store:
            paintStore(painter, color);
            break;
        case SignInIcon::Lock:
            paintLock(painter, color, true);
            break;
        case SignInIcon::LockOutline:
            paintLock(painter, color, false);
            break;
        case SignInIcon::People:
            paintPeople(painter, color);
            break;
        case SignInIcon::BackArrow:
            paintBackArrow(painter, color);
            break;
        case SignInIcon::Backspace:
            paintBackspace(painter, color, true);
            break;
        case SignInIcon::BackspaceOutline:
            paintBackspace(painter, color, false);
            break;
        case SignInIcon::Login:
            paintLogin(painter, color);
            break;
        case SignInIcon::Error:
            paintError(painter, color);
            break;
    }
    painter.restore();
}

Qt::LayoutDirection directionOf(const QString& text) {
    return text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
}

qreal letterSpacingFor(const QString& text, qreal spacing) {
    return text.isRightToLeft() ? 0 : spacing;
}

void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    // The direction is put back afterwards, so other text drawn with the same painter is not
    // affected.
    const Qt::LayoutDirection before = painter.layoutDirection();
    painter.setLayoutDirection(directionOf(text));
    painter.drawText(rect, flags, text);
    painter.setLayoutDirection(before);
}

qreal wrappedHeight(const QString& text, const QFont& font, qreal width, int maxLines) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    qreal height = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width must be set before the height is read and before the next line is created: it
        // decides how much text this line takes and where the next one starts.
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// Lays the text out first and draws afterwards, because only after the last allowed line is it
// known whether that line needs an ellipsis. The ink is the painter's current pen. Nothing is
// clipped, and the height returned can exceed that of `rect`.
qreal drawWrappedCentred(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         int maxLines) {
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(directionOf(text));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    struct Placed {
        QTextLine line;
        qreal y;
    };
    std::vector<Placed> lines;
    qreal y = 0;
    for (int i = 0; i < maxLines; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(rect.width());
        line.setPosition(QPointF(0, y));
        lines.push_back({line, y});
        y += line.height();
    }
    // Asking for one line more shows whether text is left over after `maxLines`. This has to
    // happen before endLayout(), since lines can be created only while the layout is open.
    const bool truncated = layout.createLine().isValid();
    layout.endLayout();
    painter.save();
    painter.setFont(font);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& placed = lines[i];
        if (truncated && i + 1 == lines.size()) {
            // The last line takes all the text from its own start to the end, not just its wrapped
            // part, so that elidedText() has something to cut and fills the width up to the
            // ellipsis.
            const QString rest = text.mid(placed.line.textStart());
            const QString elided = QFontMetricsF(font).elidedText(rest, Qt::ElideRight, rect.width());
            drawTextLine(painter,
                         QRectF(rect.left(), rect.top() + placed.y, rect.width(), placed.line.height()),
                         Qt::AlignHCenter | Qt::AlignTop, elided);
        } else {
            // The line already carries its own y from setPosition(), so only the corner of `rect`
            // is added.
            placed.line.draw(&painter, rect.topLeft());
        }
    }
    painter.restore();
    return y;
}

void paintIconCaption(QPainter& painter, const QRectF& box, SignInIcon icon, qreal iconSize, qreal gap,
                      const QString& text, const QFont& font, const QColor& ink, bool rightToLeft,
                      bool mirrorIcon) {
    const qreal textWidth = QFontMetricsF(font).horizontalAdvance(text);
    // The icon, gap and text are centred as one block: in a box 200 wide, an icon of 16, a gap of
    // 8 and a text of 76 start 50 from the left. The text is not shortened, so a block wider than
    // the box sticks out equally on both sides.
    const qreal left = box.left() + (box.width() - iconSize - gap - textWidth) / 2;
    const ui::IconTextRow row = ui::iconLeadingRow(left, iconSize, gap, textWidth, rightToLeft);
    paintSignInIcon(painter, icon,
                    QRectF(row.iconX, box.top() + (box.height() - iconSize) / 2, iconSize, iconSize), ink,
                    rightToLeft && mirrorIcon);
    painter.setPen(ink);
    painter.setFont(font);
    // The extra pixel keeps rounding from making the rectangle narrower than its text. The
    // absolute alignment holds a right-to-left text at `textX` too, where plain AlignLeft would be
    // swapped to the right.
    drawTextLine(painter, QRectF(row.textX, box.top(), textWidth + 1, box.height()),
                 Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, text);
}

// --- Glide ---------------------------------------------------------------------------------------

Glide::Glide(QWidget* owner, int durationMs, qreal initial, QEasingCurve curve)
    : QObject(owner),
      owner_(owner),
      animation_(new QVariantAnimation(this)),
      value_(initial),
      target_(initial) {
    // The animation is a child of the Glide and the Glide a child of its owner, so Qt deletes all
    // three together.
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(curve);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // The value is stored before the repaint is asked for, so the paint code reads the new
        // one.
        value_ = v.toDouble();
        if (repaint_) {
            repaint_();
        } else {
            owner_->update();
        }
    });
}

void Glide::setTarget(qreal target) {
    // Repeating the target of a glide under way must not restart it, or the full duration would
    // begin again each time.
    if (target == target_) return;
    target_ = target;
    animation_->stop();
    // A glide that is interrupted goes on from where it stands: left at 0.4, a hover value returns
    // from 0.4 to 0, without a jump to 1, and takes the full duration for it.
    animation_->setStartValue(value_);
    animation_->setEndValue(target);
    animation_->start();
}

void Glide::jumpTo(qreal value) {
    // Without the stop, a running animation would overwrite the value at its next step. The target
    // is set as well, so a later setTarget() with the same number does nothing.
    animation_->stop();
    value_ = target_ = value;
    if (repaint_) {
        repaint_();
    } else {
        owner_->update();
    }
}

// --- Hover button --------------------------------------------------------------------------------

HoverButton::HoverButton(int hoverMs, QWidget* parent)
    : QAbstractButton(parent), hover_(new Glide(this, hoverMs)) {
    setCursor(Qt::PointingHandCursor);
}

void HoverButton::enterEvent(QEnterEvent* event) {
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

// --- Progress ring -----------------------------------------------------------------------------

ProgressRing::ProgressRing(int diameter, QColor color, qreal strokeWidth, QWidget* parent)
    : QWidget(parent), diameter_(diameter), color_(std::move(color)), stroke_(strokeWidth) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    // A loop count of -1 repeats until stop() is called. The animation is only set up here;
    // showEvent() starts it.
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void ProgressRing::setColor(const QColor& color) {
    color_ = color;
    update();
}

void ProgressRing::paintRing(QPainter& painter, const QRectF& box, const QColor& color, qreal strokeWidth,
                             qreal phase) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The pen straddles the circle, so moving in by half its width keeps the whole stroke inside
    // `box`.
    const qreal inset = strokeWidth / 2;
    const QRectF circle = box.adjusted(inset, inset, -inset, -inset);
    // The arc turns twice per cycle while its length swells and shrinks.
    const qreal swell = std::sin(phase * std::numbers::pi);
    // The arc is 40 degrees long at phase 0, 270 at 0.5 and 40 again at 1. Squaring the sine makes
    // the change of length ease in and out at both ends of the cycle.
    const qreal span = 40 + 230 * swell * swell;
    // Phase 0 starts at 205 degrees and phase 1 at -515, the same place two turns on, so the loop
    // has no visible seam. The negative span draws the arc clockwise, the way it turns.
    const qreal start = 90 - phase * 720 + (270 - span) / 2;
    painter.drawArc(circle, static_cast<int>(start * 16), static_cast<int>(-span * 16));
    painter.restore();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal side = std::min(width(), height());
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    paintRing(painter, box, color_, stroke_, spin_->currentValue().toDouble());
}

void ProgressRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    spin_->start();
}

void ProgressRing::hideEvent(QHideEvent* event) {
    // Stopping while hidden spares the timer and the update() calls; the next showEvent() starts
    // again from phase 0.
    spin_->stop();
    QWidget::hideEvent(event);
}

}  // namespace kv
