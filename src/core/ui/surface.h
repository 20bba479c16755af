#pragma once

#include <QColor>
#include <QLabel>
#include <QMargins>
#include <QWidget>

#include "core/ui/labels.h"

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
    // Draws the border on these edges only (square corners), e.g. a panel's rule on one side.
    void setBorderEdges(Qt::Edges edges);
    QColor ground() const { return ground_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ground_, border_;
    qreal radius_;
    qreal borderWidth_ = 1;
    Qt::Edges edges_ = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
};

// Gives a text view (a QTextEdit, a QPlainTextEdit) its ground, ink, hairline border and rounding.
void setTextBoxLook(QAbstractScrollArea* box, const QColor& ground, const QColor& ink, const QColor& border,
                    qreal radius, const QMargins& padding = {});

// A label (text or picture) on a rounded ground: count pills, round badges, icon squares.
class PillLabel : public PlainLabel {
    Q_OBJECT
public:
    PillLabel(const QColor& ground, const QColor& ink, qreal radius, QWidget* parent = nullptr);
    void setGround(const QColor& ground);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor ground_;
    qreal radius_;
};

// Tooltips inside `widget` shown dark (white text on the inverse surface, rounded).
void darkTooltips(QWidget* widget);

// Fills a widget's whole rectangle with a ground (a screen's or a panel's background).
void setGround(QWidget* widget, const QColor& ground);

// Sets the colour of a label's (or any widget's) text through its palette.
void setInk(QWidget* widget, const QColor& color);

}  // namespace kv::ui
