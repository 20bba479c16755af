#pragma once

// Small pieces the selling screen's widgets share: labels in one call, icon glyphs as labels, thin
// rules, and a layout that centres its items in wrapping rows.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <string_view>

#include "core/ui/labels.h"

class QLineEdit;
class QWidget;

namespace kv::pos_ui {

// A label whose text starts at the start edge of the screen (left, or right in Arabic) whatever the
// direction of the text itself: a Latin name under an Arabic title lines up with the title. A label
// given a centred alignment keeps it.
class StartLabel : public ui::PlainLabel {
public:
    explicit StartLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void alignToStart();
};

// A label (a StartLabel) in `color` at a pixel size and weight.
QLabel* textLabel(const QString& text, qreal pixelSize, QFont::Weight weight, const QColor& color,
                  QWidget* parent);
// Sets a label's colour (a style sheet, so the application palette does not override it).
void setLabelColor(QLabel* label, const QColor& color);
// An icon of the icon font as a fixed-size label.
QLabel* iconLabel(std::string_view icon, int size, const QColor& color, QWidget* parent);
// The alignment of an amount field in a box with the currency at its start: the number at the box's
// end (right, or left in Arabic); the field itself always reads left to right.
void alignAmountToEnd(QLineEdit* field);

// `text` kept as one left-to-right run inside a sentence of either direction ("84.98 DH" after an
// Arabic label stays "84.98 DH").
QString leftToRight(const QString& text);

// A one-pixel rule across its layout.
QWidget* hairline(QWidget* parent, const QColor& color);

}  // namespace kv::pos_ui
