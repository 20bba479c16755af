/*
 * A push button painted wholly by hand from its variant, the current colour scheme and any colours
 * set over it. Setters store a value and ask for a repaint, and for a new layout where the size
 * may change. look() settles the colours on each paint, and paintEvent() then lays down ground,
 * state layer, focus ring and content in that order. Two glides supply the hover and press
 * strengths, and a looping animation turns the busy ring.
 */
#include "core/ui/button.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"
#include "core/ui/spinner.h"

namespace kv::ui {
namespace {

constexpr int kPaddingX = 20;
constexpr int kIconGap = 8;

// An invalid QColor means "not set"; a transparent one is valid and so counts as a choice.
QColor orElse(const QColor& chosen, const QColor& fallback) {
    return chosen.isValid() ? chosen : fallback;
}

}  // namespace

Button::Button(Variant variant, const QString& text, std::string_view iconName, QWidget* parent)
    : QAbstractButton(parent),
      variant_(variant),
      icon_(iconName),
      hover_(new Glide(this, 120)),
      press_(new Glide(this, 80)),
      spin_(new QVariantAnimation(this)) {
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the button, but a click leaves the focus where it was, so clicking does not
    // bring up the focus ring.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(variant == Variant::Icon ? QSizePolicy::Fixed : QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(height_);
    if (variant == Variant::Icon) setFixedWidth(height_);
    connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
    connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    spin_->setStartValue(0.0);
    spin_->setEndValue(1.0);
    spin_->setDuration(1400);
    // Loops until stopped. Only setBusy() starts it, so an idle button causes no repaints from
    // here.
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Button::setIconName(std::string_view name) {
    icon_ = name;
    updateGeometry();
    update();
}

void Button::setColors(const Colors& colors) {
    colors_ = colors;
    update();
}

void Button::setRadius(qreal radius) {
    radius_ = radius;
    update();
}

void Button::setIconPixelSize(int size) {
    iconSize_ = size;
    updateGeometry();
    update();
}

void Button::setTextStyle(const tokens::TextStyle& style) {
    textStyle_ = style;
    updateGeometry();
    update();
}

void Button::setControlHeight(int height) {
    height_ = height;
    // The constructor fixed the old height, so a new one has to be fixed again; an icon button's
    // width follows to keep it square.
    setFixedHeight(height);
    if (variant_ == Variant::Icon) setFixedWidth(height);
    updateGeometry();
}

// Changes only what is painted: the size hint ignores the busy state, so the layout does not jump,
// and the button stays enabled unless the caller disables it.
void Button::setBusy(bool busy) {
    if (busy == busy_) return;
    busy_ = busy;
    if (busy) {
        spin_->start();
    } else {
        spin_->stop();
    }
    update();
}

// With a 20 px icon and a text 60 wide, a filled button takes 2 * 20 + (20 + 8) + 60 = 128 and a
// text button, with half the padding, 108. The sum is rounded up so the text is not squeezed by a
// fraction of a pixel.
QSize Button::sizeHint() const {
    if (variant_ == Variant::Icon) return {height_, height_};
    const qreal textWidth = QFontMetricsF(tokens::font(font(), textStyle_)).horizontalAdvance(text());
    const qreal iconWidth = icon_.empty() ? 0 : iconSize_ + (text().isEmpty() ? 0 : kIconGap);
    const int padding = variant_ == Variant::Text ? kPaddingX / 2 : kPaddingX;
    return {static_cast<int>(std::ceil(2 * padding + iconWidth + textWidth)), height_};
}

// Starts from the variant's scheme colours and lets each valid colour from setColors() replace its
// own part. The scheme is read afresh on each call, so new scheme colours show at the next
// repaint.
Button::Look Button::look() const {
    const ColorScheme& s = currentScheme();
    Look l;
    switch (variant_) {
        case Variant::Filled:
            l = {s.primary, s.onPrimary, Qt::transparent};
            break;
        case Variant::Tonal:
            l = {s.secondaryContainer, s.onSecondaryContainer, Qt::transparent};
            break;
        case Variant::Outlined:
            l = {Qt::transparent, s.primary, s.outlineVariant};
            break;
        case Variant::Text:
            l = {Qt::transparent, s.primary, Qt::transparent};
            break;
        case Variant::Icon:
            l = {Qt::transparent, s.onSurfaceVariant, Qt::transparent};
            break;
    }
    // A disabled button takes only the disabled overrides. The ordinary ground, ink and border set
    // by the caller are passed over, so it greys even when custom coloured.
    if (!isEnabled()) {
        const bool grounded = variant_ == Variant::Filled || variant_ == Variant::Tonal;
        return {orElse(colors_.disabledGround,
                       grounded ? withOpacity(s.onSurface, 0.12) : QColor(Qt::transparent)),
                orElse(colors_.disabledInk, withOpacity(s.onSurface, 0.38)),
                orElse(colors_.disabledBorder, variant_ == Variant::Outlined ? withOpacity(s.onSurface, 0.12)
                                                                             : QColor(Qt::transparent))};
    }
    return {orElse(colors_.ground, l.ground), orElse(colors_.ink, l.ink), orElse(colors_.border, l.border)};
}

void Button::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Look l = look();
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = std::min(radius_, box.height() / 2);

    // A border with zero alpha means none: the pen is left out altogether.
    p.setPen(l.border.alpha() ? QPen(l.border, 1) : Qt::NoPen);
    // Needs both ends, and an enabled button; a disabled one falls back to its flat ground and so
    // looks greyed.
    if (isEnabled() && colors_.gradientFrom.isValid() && colors_.gradientTo.isValid()) {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, colors_.gradientFrom);
        gradient.setColorAt(1, colors_.gradientTo);
        p.setBrush(gradient);
    } else {
        p.setBrush(l.ground);
    }
    p.drawRoundedRect(box, r, r);
    // The state layer: the ink over the ground, stronger when pressed.
    const qreal state = isEnabled() ? std::max(0.08 * hover_->value(), 0.14 * press_->value()) : 0;
    // The stronger layer wins and the two are not added: fully hovered and pressed gives 0.14, not
    // 0.22.
    if (state > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(l.ink, state));
        p.drawRoundedRect(box, r, r);
    }
    if (hasFocus() && focusPolicy() != Qt::NoFocus) {
        p.setPen(QPen(withOpacity(l.ink, 0.5), 1.5));
        p.setBrush(Qt::NoBrush);
        // The radius shrinks by the same 1.5 as the box, so the ring's corners run parallel to the
        // button's.
        p.drawRoundedRect(box.adjusted(1.5, 1.5, -1.5, -1.5), r - 1.5, r - 1.5);
    }

    if (busy_) {
        // At most 20 across, and less on low buttons: a height of 28 gives 16, leaving 6 above and
        // below.
        const qreal d = std::min<qreal>(20, height() - 12);
        Spinner::paintRing(p, QRectF(width() / 2.0 - d / 2, height() / 2.0 - d / 2, d, d), l.ink, 2.5,
                           spin_->currentValue().toDouble());
        return;
    }
    const QFont f = tokens::font(font(), textStyle_);
    // An icon button may still carry a text, but it is not painted and takes no room.
    const QString caption = variant_ == Variant::Icon ? QString() : text();
    const qreal textWidth = caption.isEmpty() ? 0 : QFontMetricsF(f).horizontalAdvance(caption);
    const qreal iconWidth = icon_.empty() ? 0 : iconSize_;
    const qreal gap = icon_.empty() || caption.isEmpty() ? 0 : kIconGap;
    // Icon, gap and text are centred as one group: in a width of 128 with 20 + 8 + 60, it starts
    // at 20. iconLeadingRow() then orders the parts for the direction.
    const qreal left = (width() - iconWidth - gap - textWidth) / 2;
    const IconTextRow row = iconLeadingRow(left, iconWidth, gap, textWidth, rightToLeft(this));
    if (!icon_.empty())
        icon::paint(p, icon_, QRectF(row.iconX, (height() - iconSize_) / 2.0, iconSize_, iconSize_), l.ink,
                    layoutDirection());
    if (!caption.isEmpty()) {
        p.setPen(l.ink);
        p.setFont(f);
        // One pixel wider than measured, against rounding; the alignment is absolute because the
        // row already allows for right-to-left.
        drawTextLine(p, QRectF(row.textX, 0, textWidth + 1, height()),
                     Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute, caption);
    }
}

void Button::enterEvent(QEnterEvent* event) {
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void Button::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

void Button::changeEvent(QEvent* event) {
    // The hand cursor would promise a click that a disabled button does not take.
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QAbstractButton::changeEvent(event);
}

}  // namespace kv::ui
