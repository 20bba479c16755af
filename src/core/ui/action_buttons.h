#pragma once

#include <QColor>
#include <QString>

#include <string_view>

#include "core/ui/button.h"

namespace kv::ui {

// The back office's small buttons, all kit Buttons (hover and press layers, right to left).

// A row action: the icon (16) in its colour inside a small tappable square, with a tooltip. Tinted
// adds a faint ground and border of the colour (the settings' small square buttons).
Button* actionIcon(std::string_view icon, const QString& tooltip, const QColor& color, QWidget* parent,
                   bool tinted = false);
// Sets the tooltip of an icon-only button, which is also its accessible name.
void setTip(QWidget* button, const QString& tooltip);

// A header action: a 38 × 38 rounded light button with the icon in grey and a tooltip (refresh).
Button* headerAction(std::string_view icon, const QString& tooltip, QWidget* parent);

// A toolbar action: a filled rounded button in the colour with the icon (16) before the label (12,
// semi-bold).
Button* primaryAction(std::string_view icon, const QString& label, const QColor& color, QWidget* parent);

// A button of a form or a dialog: filled in the colour (white ink), or outlined in it.
Button* toneButton(const QColor& color, std::string_view icon, const QString& text, bool outlined,
                   QWidget* parent);

}  // namespace kv::ui
