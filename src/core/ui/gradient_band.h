#pragma once

#include <QColor>
#include <QWidget>

namespace kv::ui {

namespace roles {
// Bands that shade from one colour at the left to another at the right.
struct BandGradient {
    QRgb from, to;
};
namespace bands {
// The purchase order's header; its right end is the purchase orders' accent.
inline constexpr BandGradient purchasing{0xFFFF8C00, 0xFFFF6B00};
}  // namespace bands
}  // namespace roles

// A rounded band painted with a gradient from its left edge to its right edge, whatever the reading
// direction; it holds whatever its layout puts on it (a dialog's header).
class GradientBand : public QWidget {
    Q_OBJECT
public:
    GradientBand(roles::BandGradient gradient, qreal radius, QWidget* parent = nullptr);
    roles::BandGradient gradient() const { return gradient_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    roles::BandGradient gradient_;
    qreal radius_;
};

}  // namespace kv::ui
