#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

#include "core/ui/painting.h"

class QPainter;
class QVariantAnimation;

namespace kv {

// The small line icons of the sign-in screens, drawn on a 24 x 24 grid scaled to the box. No picture
// files: each is a few painter paths.
enum class SignInIcon {
    Sync,              // two arrows chasing each other round a circle
    Monitor,           // a screen on a stand (the terminal)
    Store,             // a shop front (the branch)
    Lock,              // a closed padlock, filled
    LockOutline,       // the same, outlined
    People,            // two heads and shoulders
    BackArrow,         // an arrow pointing back (to the left; mirror it for right to left)
    Backspace,         // the delete key, filled, with a cross
    BackspaceOutline,  // the delete key, outlined, with a cross
    Login,             // an arrow going through a door
    Error,             // a round sign with an exclamation mark
};

// Draws `icon` filling `box` in `color`. `mirrored` flips it left to right (arrows in right-to-left
// layouts).
void paintSignInIcon(QPainter& painter, SignInIcon icon, const QRectF& box, const QColor& color,
                     bool mirrored = false);

// `color` with its alpha multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);

// White at `opacity`: the inks, grounds and hairlines of the dark sign-in screens.
inline QColor whiteAt(qreal opacity) {
    return withOpacity(QColor(Qt::white), opacity);
}

// Whether `widget` lays itself out right to left.
inline bool rightToLeft(const QWidget* widget) {
    return widget->layoutDirection() == Qt::RightToLeft;
}

// The colour part way from `a` to `b` (0 gives a, 1 gives b), alpha included.
QColor mixColors(const QColor& a, const QColor& b, qreal t);

// A font of the widget's family at a pixel size and weight.
QFont sizedFont(const QFont& base, qreal pixelSize, QFont::Weight weight = QFont::Normal,
                qreal letterSpacing = 0);

// Draws one line of text with its own reading direction, whatever the widget's: an English text stays
// left to right under Arabic (its full stop stays at its end) and an Arabic one right to left. Give
// Qt::AlignAbsolute with a side alignment.
void drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text);

// The reading direction of a text, from its first letter with a direction; left to right without one.
Qt::LayoutDirection directionOf(const QString& text);

// Letter spacing that leaves joined scripts alone: `spacing` for a left-to-right text, none for a
// right-to-left one (spaced Arabic letters would come apart).
qreal letterSpacingFor(const QString& text, qreal spacing);

// Draws `text` in `rect`, wrapped to at most `maxLines` lines with an ellipsis on the last one when
// it does not fit, each line centred. The direction follows the text itself. Gives the height used.
qreal drawWrappedCentred(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                         int maxLines);

// The height drawWrappedCentred() would use.
qreal wrappedHeight(const QString& text, const QFont& font, qreal width, int maxLines);

// Draws `icon` and one line of `text` side by side, centred in `box`, both in `ink`. The icon leads:
// on the left, or on the right in a right-to-left layout, where `mirrorIcon` also flips it.
void paintIconCaption(QPainter& painter, const QRectF& box, SignInIcon icon, qreal iconSize, qreal gap,
                      const QString& text, const QFont& font, const QColor& ink, bool rightToLeft,
                      bool mirrorIcon = false);

// A number that glides to each new target over a fixed time, repainting its widget as it goes.
class Glide : public QObject {
public:
    Glide(QWidget* owner, int durationMs, qreal initial = 0, QEasingCurve curve = QEasingCurve::Linear);

    // Runs `repaint` on every step instead of repainting the owner.
    void setRepaint(std::function<void()> repaint) { repaint_ = std::move(repaint); }

    qreal value() const { return value_; }
    qreal target() const { return target_; }
    // Starts gliding from the current value; a target equal to the current one changes nothing.
    void setTarget(qreal target);
    // Jumps to `value` without gliding.
    void jumpTo(qreal value);

private:
    QWidget* owner_;
    std::function<void()> repaint_;
    QVariantAnimation* animation_;
    qreal value_, target_;
};

// A button whose hover look comes and goes over `hoverMs` as the pointer enters and leaves it;
// hover() runs from 0 (away) to 1 (over it) and the button repaints as it changes. The pointer over
// it is a hand.
class HoverButton : public QAbstractButton {
public:
    HoverButton(int hoverMs, QWidget* parent);

protected:
    qreal hover() const { return hover_->value(); }
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glide* hover_;
};

// An indeterminate progress ring: an arc that turns and breathes for as long as it is visible.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(int diameter, QColor color, qreal strokeWidth, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

    // Paints a ring of this kind in `box` at the animation's point `phase` (0 to 1, one turn).
    static void paintRing(QPainter& painter, const QRectF& box, const QColor& color, qreal strokeWidth,
                          qreal phase);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    int diameter_;
    QColor color_;
    qreal stroke_;
    QVariantAnimation* spin_;
};

}  // namespace kv
