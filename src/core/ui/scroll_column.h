#pragma once

#include <QScrollArea>

namespace kv::ui {

// A column that scrolls vertically on whatever ground is behind it: no frame, no horizontal bar, a
// slim rounded handle. The scroll area takes the content.
QScrollArea* scrollColumn(QWidget* content, QWidget* parent);

}  // namespace kv::ui
