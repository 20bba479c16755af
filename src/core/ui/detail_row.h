#pragma once

#include <QColor>
#include <QWidget>

namespace kv::ui {

class StartLabel;

// One line of a detail view: the label at the start (grey) and the value at the end (semi-bold).
// With a label width the label keeps a column of that width and the value fills the rest from the
// start side (a record's detail dialog).
class DetailRow : public QWidget {
    Q_OBJECT
public:
    struct Style {
        int labelWidth = 0;  // 0: label at the start, value at the end
        qreal labelSize = 13, valueSize = 13;
        QFont::Weight labelWeight = QFont::Normal, valueWeight = QFont::DemiBold;
        QColor labelColor;  // invalid: the muted ink
        QColor valueColor;  // invalid: the strong ink
        int verticalPadding = 4;
    };

    DetailRow(const QString& label, const QString& value, QWidget* parent = nullptr);
    DetailRow(const QString& label, const QString& value, const Style& style, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setValue(const QString& value);
    void setValueColor(const QColor& color);
    QString label() const;
    QString value() const;

private:
    StartLabel* label_;
    StartLabel* value_;
};

// A line of the product editor's margin analysis: the label (grey, 13) at the start and the value
// (13, bold) in its colour at the end: green for a sound value, red otherwise.
class MarginRow : public DetailRow {
    Q_OBJECT
public:
    MarginRow(const QString& label, const QString& value, const QColor& color, QWidget* parent = nullptr);
};

}  // namespace kv::ui
