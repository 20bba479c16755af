#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

#include "core/ui/color_roles.h"

namespace kv::ui {

// The design tokens every screen takes its measures and colours from.
namespace tokens {

// The accent colours the user picks from (the settings' palette), in its order.
QColor accent(int index);

// Neutrals (a cool grey scale, 50 lightest to 900 darkest) and the colours of meaning.
namespace neutral {
inline constexpr QRgb n50 = 0xFFF9FAFB, n100 = 0xFFF3F4F6, n200 = 0xFFE5E7EB, n300 = 0xFFD1D5DB,
                      n400 = 0xFF9CA3AF, n500 = 0xFF6B7280, n600 = 0xFF4B5563, n700 = 0xFF374151,
                      n800 = 0xFF1F2937, n900 = 0xFF111827;
}
namespace tone {
inline constexpr QRgb success = 0xFF10B981, warning = 0xFFF59E0B, danger = 0xFFEF4444, info = 0xFF0284C7,
                      offline = 0xFFEA580C;
}

// Corner radii, spacing steps and control heights, in logical pixels.
namespace radius {
inline constexpr int sm = 8, md = 12, lg = 16, xl = 24, pill = 999;
}
namespace space {
inline constexpr int xs = 4, sm = 8, md = 12, lg = 16, xl = 24, xxl = 32;
}
namespace height {
inline constexpr int small = 32, medium = 40, large = 50;
}

// The type scale: pixel size and weight of each kind of text.
struct TextStyle {
    qreal pixelSize;
    QFont::Weight weight;
};
namespace type {
inline constexpr TextStyle caption{12, QFont::Normal}, label{13, QFont::Medium}, body{14, QFont::Normal},
    bodyStrong{14, QFont::DemiBold}, button{15, QFont::DemiBold}, titleSmall{16, QFont::DemiBold},
    title{20, QFont::Bold}, headline{28, QFont::Bold}, display{36, QFont::Bold};
}
// `base` (for its family) in a style of the scale.
QFont font(const QFont& base, const TextStyle& style);

// Soft shadows: colour, blur radius and downward offset.
struct Shadow {
    QRgb color;
    qreal blur;
    qreal offsetY;
};
namespace shadow {
inline constexpr Shadow low{0x4D000000, 8, 4}, medium{0x59000000, 20, 8}, high{0x8C000000, 24, 10};
}

}  // namespace tokens

// The colours of the application, all derived from one seed colour (the user's accent): a light
// scheme with the seed as primary colour and tinted neutrals.
struct ColorScheme {
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant, surfaceContainer;
    QColor outline, outlineVariant;
    QColor error, onError, errorContainer;
    QColor success, warning;

    static ColorScheme fromSeed(const QColor& seed);
    // A scheme part way between two others (for the animated change of accent).
    static ColorScheme blend(const ColorScheme& from, const ColorScheme& to, double t);

    QPalette palette() const;
    // The application-wide style sheet that rounds buttons and fields in the scheme's colours.
    QString styleSheet() const;

    bool operator==(const ColorScheme&) const = default;
};

// The scheme in force; screens read it when they paint or build.
const ColorScheme& currentScheme();
void setCurrentScheme(const ColorScheme& scheme);

}  // namespace kv::ui
