#pragma once

#include <QColor>
#include <QWidget>

class QAbstractScrollArea;

namespace kv::ui {

// A plain rounded box: a ground, an optional hairline border (transparent for none) and a radius,
// painted under whatever it holds. The pale rows, chips and panels that screens put widgets on.
class Surface : public QWidget {
    Q_OBJECT
public:
    Surface(const QColor& ground, const QColor& border, qreal radius, QWidget* parent = nullptr);
    void setColors(const QColor& ground, const QColor& border);
    void setBorderWidth(qreal width);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ground_, border_;
    qreal radius_;
    qreal borderWidth_ = 1;
};

// Gives a text view (a QTextEdit, a QPlainTextEdit) its ground, ink, hairline border and rounding.
void setTextBoxLook(QAbstractScrollArea* box, const QColor& ground, const QColor& ink, const QColor& border,
                    qreal radius);

// Sets the colour of a label's (or any widget's) text through its palette.
void setInk(QWidget* widget, const QColor& color);

}  // namespace kv::ui
