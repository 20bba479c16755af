/*
 * Builds a row or column layout on a widget, both through one template that sets margins and
 * spacing.
 */
#include "core/ui/box_layouts.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::ui {
namespace {

template <class Box>
Box* laidOn(QWidget* widget, const QMargins& margins, int spacing) {
    // Given the widget, the constructor installs the layout on it, and the widget then owns it.
    auto* box = new Box(widget);
    box->setContentsMargins(margins);
    if (spacing >= 0) box->setSpacing(spacing);
    return box;
}

}  // namespace

QHBoxLayout* rowOn(QWidget* widget, const QMargins& margins, int spacing) {
    return laidOn<QHBoxLayout>(widget, margins, spacing);
}

QVBoxLayout* columnOn(QWidget* widget, const QMargins& margins, int spacing) {
    return laidOn<QVBoxLayout>(widget, margins, spacing);
}

}  // namespace kv::ui
