#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include <string_view>

class QPainter;

namespace kv::ui {

// Icons come from one icon font, Material Icons, built into the program (no file is read at run
// time). An icon is named by its glyph name ("sync", "lock", "cloud_off", ...); its name-to-glyph
// table is taken from the font package when the program is built. An unknown name draws nothing.
//
// Icons that mean a direction ("arrow_back", "login", "backspace", ...) are mirrored in a
// right-to-left layout; every other icon is drawn as it is.
namespace icon {

// The glyph of `name`, or 0 when the font has no icon of that name.
char32_t codepoint(std::string_view name);
bool exists(std::string_view name);
// Whether the icon points one way and turns round in a right-to-left layout.
bool mirrorsInRightToLeft(std::string_view name);

// The icon font at a pixel size.
QFont font(qreal pixelSize);

// Draws the icon filling `box` (a square is best) in `color`. `direction` decides the mirroring of
// directional icons.
void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color,
           Qt::LayoutDirection direction = Qt::LeftToRight);

// The icon as a pixmap of `size` logical pixels at `devicePixelRatio`, or as a QIcon for Qt's own
// buttons and views.
QPixmap pixmap(std::string_view name, int size, const QColor& color, qreal devicePixelRatio = 1.0,
               Qt::LayoutDirection direction = Qt::LeftToRight);
QIcon qicon(std::string_view name, const QColor& color, Qt::LayoutDirection direction = Qt::LeftToRight);

}  // namespace icon
}  // namespace kv::ui
