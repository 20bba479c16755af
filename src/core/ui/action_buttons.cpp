/*
 * Builds kit buttons in a few fixed looks, so that callers choose only icon, text and colour. Each
 * builder creates a Button under the given parent, sets its colours and sizes, and returns it for
 * the caller to connect. The parent deletes it; with a null parent that falls to the caller.
 * Icon-only builders pass through setTip(), since they have no label.
 */
#include "core/ui/action_buttons.h"

#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"

namespace kv::ui {

void setTip(QWidget* button, const QString& tooltip) {
    setPlainToolTip(button, tooltip);
    // An icon alone gives a screen reader nothing to say, so the tooltip's text is its name too.
    button->setAccessibleName(tooltip);
}

Button* actionIcon(std::string_view icon, const QString& tooltip, const QColor& c, QWidget* parent,
                   bool tinted) {
    auto* b = new Button(Button::Variant::Icon, {}, icon, parent);
    if (tinted) {
        // The ground is c at 18/255, about 7%, and the border at 60/255, about 24%, so the
        // full-strength icon stands out.
        b->setColors({.ground = withOpacity(c, 18.0 / 255), .ink = c, .border = withOpacity(c, 60.0 / 255)});
        b->setControlHeight(32);
        b->setIconPixelSize(18);
    } else {
        b->setColors({.ground = Qt::transparent, .ink = c, .border = Qt::transparent});
        b->setControlHeight(30);
        b->setIconPixelSize(16);
    }
    b->setRadius(8);
    setTip(b, tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

Button* headerAction(std::string_view icon, const QString& tooltip, QWidget* parent) {
    auto* b = new Button(Button::Variant::Icon, {}, icon, parent);
    // The role colours are looked up here, when the button is made.
    b->setColors({.ground = color(roles::surfaceSunken),
                  .ink = color(roles::onSurfaceMuted),
                  .border = color(roles::outline)});
    b->setControlHeight(38);
    b->setIconPixelSize(20);
    b->setRadius(10);
    setTip(b, tooltip);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

Button* primaryAction(std::string_view icon, const QString& label, const QColor& c, QWidget* parent) {
    auto* b = new Button(Button::Variant::Filled, label, icon, parent);
    // The ink is white whatever c is, so c has to be dark enough to read against.
    b->setColors({.ground = c, .ink = Qt::white, .border = Qt::transparent});
    b->setIconPixelSize(16);
    b->setTextStyle({12, QFont::DemiBold});
    b->setControlHeight(38);
    b->setRadius(10);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Sets neither height nor cursor, unlike the builders above: both stay as Button has them unless
// the caller changes them.
Button* toneButton(const QColor& c, std::string_view icon, const QString& text, bool outlined,
                   QWidget* parent) {
    auto* b = new Button(outlined ? Button::Variant::Outlined : Button::Variant::Filled, text, icon, parent);
    if (outlined) {
        b->setColors({.ground = Qt::transparent, .ink = c, .border = withOpacity(c, 120.0 / 255)});
    } else {
        b->setColors({.ground = c, .ink = Qt::white, .border = Qt::transparent});
    }
    b->setIconPixelSize(18);
    b->setTextStyle({14, QFont::DemiBold});
    b->setRadius(10);
    return b;
}

}  // namespace kv::ui
