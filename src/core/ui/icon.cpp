/*
 * Draws icons as characters of an icon font, found by name in a sorted table. paint() looks up the
 * glyph, flips directional ones for right-to-left layouts and centres the character in its box.
 * pixmap() paints into a transparent image, and qicon() collects such images at several sizes. The
 * font is registered once, on first use, so a QGuiApplication must exist by then.
 */
#include "core/ui/icon.h"

#include <QFontDatabase>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace kv::ui::icon {
namespace {

struct Glyph {
    std::string_view name;
    char32_t codepoint;
};

// Sorted by name; generated from the font package's name-to-codepoint table.
constexpr Glyph kGlyphs[] = {
#include "material_icons_codepoints.inc"
};

// Searched from start to end, so unlike the glyph table it needs no order.
constexpr std::string_view kDirectional[] = {
    "arrow_back",
    "arrow_back_ios",
    "arrow_forward",
    "arrow_forward_ios",
    "arrow_left",
    "arrow_right",
    "backspace",
    "chevron_left",
    "chevron_right",
    "first_page",
    "keyboard_backspace",
    "last_page",
    "login",
    "logout",
    "navigate_before",
    "navigate_next",
    "redo",
    "reply",
    "send",
    "undo",
    "exit_to_app",
    "input",
    "trending_flat",
};

const QString& family() {
    static const QString name = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/kv_fonts/MaterialIcons-Regular.ttf"));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        // If the font cannot be loaded the list is empty, and the family is asked for by name
        // instead.
        return families.isEmpty() ? QStringLiteral("Material Icons") : families.first();
    }();
    return name;
}

}  // namespace

char32_t codepoint(std::string_view name) {
    const auto* end = std::end(kGlyphs);
    // The binary search needs names in string_view order. It stops at the first name not less than
    // the one sought, so equality is checked next; an unknown name gives 0.
    const auto* it = std::lower_bound(std::begin(kGlyphs), end, name,
                                      [](const Glyph& g, std::string_view n) { return g.name < n; });
    return it != end && it->name == name ? it->codepoint : 0;
}

bool exists(std::string_view name) {
    return codepoint(name) != 0;
}

bool mirrorsInRightToLeft(std::string_view name) {
    return std::find(std::begin(kDirectional), std::end(kDirectional), name) != std::end(kDirectional);
}

QFont font(qreal pixelSize) {
    QFont f(family());
    // Font sizes here are whole pixels and must be above zero: 14.4 becomes 14, and 0.3 becomes 1.
    f.setPixelSize(std::max(1, qRound(pixelSize)));
    f.setStyleStrategy(QFont::NoFontMerging);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void paint(QPainter& painter, std::string_view name, const QRectF& box, const QColor& color,
           Qt::LayoutDirection direction) {
    const char32_t glyph = codepoint(name);
    if (glyph == 0 || box.isEmpty()) return;
    const char32_t text[] = {glyph};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (direction == Qt::RightToLeft && mirrorsInRightToLeft(name)) {
        // Flips about the box's own centre: for a box from 10 to 30 the shift is 40, so x = 10
        // lands on 30 and the icon stays in place.
        painter.translate(box.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    // The shorter side sets the size, so the glyph's em square fits a box that is not square.
    painter.setFont(font(std::min(box.width(), box.height())));
    painter.setPen(color);
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(box, Qt::AlignCenter, QString::fromUcs4(text, 1));
    painter.restore();
}

QPixmap pixmap(std::string_view name, int size, const QColor& color, qreal dpr,
               Qt::LayoutDirection direction) {
    // A size of 24 at a ratio of 2 makes a 48-pixel image, while painting still uses coordinates
    // from 0 to 24.
    QPixmap out(QSize(size, size) * dpr);
    out.setDevicePixelRatio(dpr);
    out.fill(Qt::transparent);
    QPainter p(&out);
    paint(p, name, QRectF(0, 0, size, size), color, direction);
    return out;
}

QIcon qicon(std::string_view name, const QColor& color, Qt::LayoutDirection direction) {
    QIcon result;
    for (int size : {16, 20, 24, 32, 48}) result.addPixmap(pixmap(name, size, color, 1.0, direction));
    return result;
}

}  // namespace kv::ui::icon
