#pragma once

#include <QColor>
#include <QWidget>

namespace kv::ui {

// A surface: rounded ground, optional hairline border and soft shadow (drawn inside the widget's
// margins, so lay children out within contentsRect()).
class Card : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor ground;  // invalid: the scheme's surface
        QColor border;  // invalid: none
        qreal radius = 16;
        QColor shadow;  // invalid: none
        qreal shadowBlur = 8, shadowOffsetY = 4;
        int shadowRoom = 0;  // room kept around the card for its shadow
    };

    explicit Card(const Style& style, QWidget* parent = nullptr);
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Style style_;
};

}  // namespace kv::ui
