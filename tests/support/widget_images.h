#pragma once

// Image helpers for widget tests (header-only: only widget tests include it).
#include <QImage>
#include <QRect>
#include <QWidget>

namespace kv::test {

// The widget as it shows itself, on a transparent image of its size.
inline QImage render(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The smallest rectangle holding every pixel of at least `minAlpha`.
inline QRect inkBounds(const QImage& image, int minAlpha = 1) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) >= minAlpha) bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace kv::test
