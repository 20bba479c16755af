#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

namespace kv::ui {

// An indeterminate progress ring: an arc that turns and breathes for as long as it is shown.
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int diameter, QColor color = {}, qreal strokeWidth = 3, QWidget* parent = nullptr);

    // No colour: the palette's highlight.
    void setColor(const QColor& color);
    QSize sizeHint() const override { return {diameter_, diameter_}; }

    // Paints a ring of this kind in `box` at the point `phase` (0 to 1) of its cycle.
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

}  // namespace kv::ui
