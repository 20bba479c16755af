/*
 * Takes a PIN through a grid of keys and shows its progress as a row of dots. Clicks and typed
 * keys both end in the keypad's signals, and neither widget keeps the digits: whoever listens
 * holds the entry and tells the dots its length through setState(). Changes of look run through
 * Glide values that the paint events read and mix into colours, so a state change only sets
 * targets.
 */
#include "core/ui/pin_keypad.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <iterator>

#include "core/i18n/app_translations.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {

constexpr qreal kDisabledOpacity = 0.38;

// One key of the pad. A null `iconName` makes it a digit key that draws its caption; otherwise it
// draws the icon and takes the last key's colours.
class KeypadKey : public QAbstractButton {
public:
    KeypadKey(const QString& caption, const char* iconName, const PinKeypad::Style& style, QWidget* parent)
        : QAbstractButton(parent), icon_(iconName), style_(style), press_(new Glide(this, 80)) {
        setText(caption);
        // A click must not take the keyboard focus away from the widget that feeds key events to
        // handleKey().
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(style.keyHeight);
        if (style.keyWidth > 0) {
            setFixedWidth(style.keyWidth);
        } else {
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        }
        connect(this, &QAbstractButton::pressed, this, [this] { press_->setTarget(1); });
        // Qt also emits released when the pointer is dragged off a held key, so the pressed look
        // fades then too, though no click follows.
        connect(this, &QAbstractButton::released, this, [this] { press_->setTarget(0); });
    }

    void flash() {
        press_->setTarget(1);
        QTimer::singleShot(110, this, [this] {
            // A key that the mouse is holding by now keeps its pressed look; its own release ends
            // it.
            if (!isDown()) press_->setTarget(0);
        });
    }

    QSize sizeHint() const override { return {style_.keyWidth > 0 ? style_.keyWidth : 96, style_.keyHeight}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A disabled keypad (a PIN wait) is seen to be so: its digits faded (the last key has its own
        // disabled ink).
        if (!isEnabled() && icon_ == nullptr) p.setOpacity(kDisabledOpacity);
        // A key disabled in mid-press shows its resting look at once, whatever the glide's value.
        const qreal t = isEnabled() ? press_->value() : 0;
        // Half a pixel in on each side, so the 1-pixel outline lies wholly inside the widget
        // instead of being cut at its edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool digit = icon_ == nullptr;
        // A digit key blends between two faces, while the last key's face and border fade in from
        // nothing: at rest (t = 0) only its icon shows.
        const QColor face =
            digit ? mixColors(style_.face, style_.pressedFace, t) : withOpacity(style_.lastKeyPressedFace, t);
        const QColor border = digit ? mixColors(style_.border, style_.pressedBorder, t)
                                    : withOpacity(style_.lastKeyPressedBorder, t);
        p.setPen(border.alpha() ? QPen(border, 1) : Qt::NoPen);
        p.setBrush(face);
        p.drawRoundedRect(box, style_.radius, style_.radius);
        if (digit) {
            p.setPen(mixColors(style_.ink, style_.pressedInk, t));
            p.setFont(tokens::font(font(), style_.digitStyle));
            p.drawText(rect(), Qt::AlignCenter, text());
        } else {
            const QColor ink = !isEnabled() ? style_.lastKeyDisabledInk
                                            : mixColors(style_.lastKeyInk, style_.lastKeyPressedInk, t);
            const qreal s = style_.lastKeyIconSize;
            icon::paint(p, icon_, QRectF(width() / 2.0 - s / 2, height() / 2.0 - s / 2, s, s), ink);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the key, as a string literal does.
    const char* icon_;
    PinKeypad::Style style_;
    Glide* press_;
};

}  // namespace

PinKeypad::PinKeypad(LastKey lastKey, const Style& style, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pinKeypad"));
    // Keypads read 1 2 3 from the left in every language.
    setLayoutDirection(Qt::LeftToRight);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(style.spacing);
    for (int d = 0; d <= 9; ++d) {
        auto* key = new KeypadKey(QString::number(d), nullptr, style, this);
        key->setObjectName(QStringLiteral("digit_%1").arg(d));
        digits_[static_cast<std::size_t>(d)] = key;
        connect(key, &QAbstractButton::clicked, this, [this, d] { Q_EMIT digitPressed(d); });
        if (d == 0) {
            grid->addWidget(key, 3, 1);
        } else {
            // Digits 1 to 9 fill rows 0 to 2: 6 gives row 5 / 3 = 1 and column 5 % 3 = 2.
            grid->addWidget(key, (d - 1) / 3, (d - 1) % 3);
        }
    }
    // Both kinds of last key share the icon and the signal; only the object name and the
    // accessible name differ, so the listener must know which action it asked for.
    auto* last = new KeypadKey({}, "backspace", style, this);
    last->setObjectName(lastKey == LastKey::Backspace ? QStringLiteral("backspaceKey")
                                                      : QStringLiteral("clearKey"));
    last->setAccessibleName(lastKey == LastKey::Backspace ? kv::tr("delete") : kv::tr("clear"));
    last_ = last;
    connect(last, &QAbstractButton::clicked, this, [this] { Q_EMIT lastKeyPressed(); });
    grid->addWidget(last, 3, 2);
}

// `digit` must be 0 to 9, as it indexes the key array. The cast holds because the constructor puts
// nothing but KeypadKey objects there.
void PinKeypad::flash(int digit) {
    static_cast<KeypadKey*>(digitKey(digit))->flash();
}

bool PinKeypad::handleKey(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            Q_EMIT lastKeyPressed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Q_EMIT submitRequested();
            return true;
        default:
            break;
    }
    const auto digit = typedDigit(event);
    if (!digit) return false;
    // While the keypad is disabled a typed digit is swallowed: no signal goes out, yet the result
    // is still true, so the caller sees the key as handled.
    if (isEnabled()) {
        flash(*digit);
        Q_EMIT digitPressed(*digit);
    }
    return true;
}

std::optional<int> PinKeypad::typedDigit(const QKeyEvent& event) {
    const QString text = event.text();
    // Keys that type no text, such as the arrows, stop at the size check, before front() is
    // called.
    if (text.size() != 1 || !text.front().isDigit()) return std::nullopt;
    const int value = text.front().digitValue();
    if (value < 0 || value > 9) return std::nullopt;
    return value;
}

// --- Dots ----------------------------------------------------------------------------------------

PinDots::PinDots(int count, const Style& style, QWidget* parent)
    : QWidget(parent),
      count_(count),
      style_(style),
      red_(new Glide(this, 150)),
      shake_(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("pinDots"));
    for (int i = 0; i < count; ++i) fill_.push_back(new Glide(this, 150));
    // The 14 extra pixels leave 7 above and 7 below the largest dot.
    setFixedHeight(static_cast<int>(std::max(style.filledSize, style.emptySize)) + 14);
    shake_->setDuration(400);
    shake_->setStartValue(0.0);
    shake_->setEndValue(1.0);
    shake_->setEasingCurve(easeInOutCurve());
    connect(shake_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shift_ = shakeShift(v.toDouble());
        update();
    });
}

QSize PinDots::sizeHint() const {
    // Four dots in the default style need 4 * 18 + 3 * 18 + 24 = 150 pixels. The 24 leaves 12 on
    // each side, more than the shake's widest shift of 10.
    const qreal slot = std::max(style_.filledSize, style_.emptySize);
    return {static_cast<int>(count_ * slot + (count_ - 1) * style_.gap) + 24, height()};
}

void PinDots::setState(int filled, bool error) {
    filled_ = filled;
    error_ = error;
    // Dots whose index is below `filled` glide to full and the others to empty, so a count above
    // `count_` simply fills the row.
    for (int i = 0; i < count_; ++i) fill_[static_cast<std::size_t>(i)]->setTarget(i < filled ? 1 : 0);
    red_->setTarget(error ? 1 : 0);
}

void PinDots::shake() {
    // Starting a running animation does nothing in Qt, so without the stop a second refusal in
    // mid-shake would not begin a new shake.
    shake_->stop();
    shake_->start();
}

bool PinDots::isShaking() const {
    return shake_->state() == QAbstractAnimation::Running;
}

qreal PinDots::shakeShift(qreal t) {
    struct Knot {
        qreal at, shift;
    };
    static constexpr Knot knots[] = {{0, 0},        {1.0 / 8, -10}, {3.0 / 8, 10},
                                     {5.0 / 8, -8}, {7.0 / 8, 6},   {1, 0}};
    // Keeps t within the knots, whose last one is at 1 with shift 0, so a finished shake leaves
    // the dots centred.
    t = std::clamp(t, 0.0, 1.0);
    for (std::size_t i = 1; i < std::size(knots); ++i) {
        if (t <= knots[i].at) {
            const auto& a = knots[i - 1];
            const auto& b = knots[i];
            // Straight line between two knots: t = 0.5 lies halfway from 3/8 to 5/8, which gives
            // 10 + (-18) * 0.5 = 1.
            return a.shift + (b.shift - a.shift) * (t - a.at) / (b.at - a.at);
        }
    }
    return 0;
}

void PinDots::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Each dot has a slot of the larger size, so a dot that grows or shrinks does not move its
    // neighbours.
    const qreal slot = std::max(style_.filledSize, style_.emptySize);
    const qreal left = (width() - count_ * slot - (count_ - 1) * style_.gap) / 2 + shift_;
    const qreal red = red_->value();
    for (int i = 0; i < count_; ++i) {
        const qreal f = fill_[static_cast<std::size_t>(i)]->value();
        const qreal size = style_.emptySize + (style_.filledSize - style_.emptySize) * f;
        const QPointF centre(left + i * (slot + style_.gap) + slot / 2, height() / 2.0);
        const QRectF dot(centre.x() - size / 2, centre.y() - size / 2, size, size);
        // The error colour is mixed in last, so at red = 1 full and empty dots alike take it
        // entirely.
        const QColor fill = mixColors(mixColors(style_.empty, style_.filled, f), style_.error, red);
        const QColor border =
            mixColors(mixColors(style_.emptyBorder, style_.filledBorder, f), style_.error, red);
        // The glow grows with the filling, up to half opacity, and dies away as the error colour
        // comes in. It is drawn before the dot so that it lies beneath.
        const qreal glow = style_.glow ? 0.5 * f * (1 - red) : 0;
        if (glow > 0) paintSoftShadow(p, dot, size / 2, withOpacity(style_.filled, glow), 8);
        // The pen is centred on the ellipse's edge; moving in by half its width (0.75 for 1.5)
        // keeps the outer rim at `size`.
        const qreal inset = style_.borderWidth / 2;
        p.setPen(QPen(border, style_.borderWidth));
        p.setBrush(fill);
        p.drawEllipse(dot.adjusted(inset, inset, -inset, -inset));
    }
}

}  // namespace kv::ui
