#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace kv {

// The one-colour brand mark: a ring open on the right with three dots on it (bottom, left, top) and
// the initials "KV" in its middle, all in `color`, on a square canvas of `logoSize()` pixels.
//
// The mark is painted in fixed coordinates and is not mirrored in right-to-left languages: it is a
// brand mark, and its opening stays on the right in Arabic too.
//
// The dots stand out 0.025 of the size beyond the canvas on three sides; the widget's box is 1.05 times
// the size, with the canvas in its middle, so they are never cut off.
class KvLogo : public QWidget {
    Q_OBJECT
public:
    explicit KvLogo(qreal size, const QColor& color = Qt::white, QWidget* parent = nullptr);

    qreal logoSize() const { return size_; }
    // A new size changes the size hint, so the surrounding layout makes room for it.
    void setLogoSize(qreal size);

    QColor color() const { return color_; }
    // A new colour only repaints.
    void setColor(const QColor& color);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws the mark in this widget's coordinates (centred in its rectangle); paintEvent() uses it.
    void paint(QPainter& painter) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal size_;
    QColor color_;
};

}  // namespace kv
