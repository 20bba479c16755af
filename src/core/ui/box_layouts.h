#pragma once

#include <QMargins>

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace kv::ui {

// A row laid on `widget`, with these margins and, where given (0 or more), this spacing between its
// items (the style's otherwise): the padded rows of boxes, bands and chips.
QHBoxLayout* rowOn(QWidget* widget, const QMargins& margins, int spacing = -1);

// A column laid on `widget`, likewise.
QVBoxLayout* columnOn(QWidget* widget, const QMargins& margins, int spacing = -1);

}  // namespace kv::ui
