#pragma once

#include <QColor>
#include <QWidget>

namespace kv {

// Dims a whole window beneath a modal dialog: a child of the window that covers it and keeps covering
// it as the window is resized. Clicks on it do nothing.
class ModalBarrier : public QWidget {
    Q_OBJECT
public:
    static constexpr QRgb kDefaultColor = 0x8A000000;  // black at 54 %

    explicit ModalBarrier(QWidget* window, QColor color = QColor::fromRgba(kDefaultColor));

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor color_;
};

}  // namespace kv
