#pragma once

#include <QColor>
#include <QScrollArea>

namespace kv::ui {

// A column that scrolls vertically on whatever ground is behind it: no frame, no horizontal bar, a
// slim rounded handle. The scroll area takes the content.
QScrollArea* scrollColumn(QWidget* content, QWidget* parent);

// Lets the ground behind a scroll area and its content show through.
void clearScrollGround(QScrollArea* area);

// Gives a scrolling view (a list, a grid) a transparent ground and a slim rounded vertical handle in `handle`
// (`width` wide, the handle 2 px narrower).
void slimScrollBars(QAbstractScrollArea* area, const QColor& handle, int width = 8);

// The style sheet rules of that look for both bars of a scrolling view: a slim rounded handle in
// `handle` on a transparent ground, no arrows. Cheap to paint: no ground is filled, only the handle.
QString slimScrollBarRules(const QColor& handle, int width = 8);

}  // namespace kv::ui
