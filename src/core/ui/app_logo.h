#pragma once

#include <QImage>
#include <QWidget>

class QPainter;

namespace kv::ui {

// The full product logo: an indigo badge with a white ring and disc and a small cyan "KV" tag, then
// the word "Kortiva" over "POS" and a "v1" badge. No picture file: everything is drawn from the one
// size s, the side of the badge.
//
// The logo is painted in fixed left-to-right coordinates and is not mirrored in right-to-left
// languages: it is a brand mark, and its Latin words read left to right in Arabic as well.
//
// The widget's box holds the badge's soft shadow as well (0.3 s left of the badge, 0.4 s above and
// below), so the shadow is never cut off; the badge's top left corner sits at (0.3 s, 0.4 s).
class AppLogo : public QWidget {
    Q_OBJECT
public:
    explicit AppLogo(qreal size, QWidget* parent = nullptr);

    qreal logoSize() const { return size_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws the logo in this widget's coordinates; paintEvent() uses it, and so can anything that
    // wants the logo on another surface.
    void paint(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& shadowImage(qreal devicePixelRatio) const;

    qreal size_;
    mutable QImage shadow_;  // the blurred shadow, kept for the last pixel ratio painted at
};

}  // namespace kv::ui
