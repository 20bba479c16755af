/*
 * Turns one seed colour into the interface's set of colours and holds the scheme in force. The
 * tinted roles keep the seed's hue and differ in saturation and lightness, while a blend mixes two
 * finished schemes role by role. Qt gets a scheme as a palette and a style sheet, both built
 * afresh from its fields on each call. Storing a new scheme therefore recolours no widget by
 * itself: the two have to be built and applied again.
 */
#include "core/ui/theme.h"

#include <algorithm>

#include "core/settings/app_settings_state.h"

namespace kv::ui {
namespace {

QColor tone(const QColor& seed, double saturationFactor, double lightness) {
    const double h = std::max(0.0, static_cast<double>(seed.hslHueF()));
    const double s = std::clamp(static_cast<double>(seed.hslSaturationF()) * saturationFactor, 0.0, 1.0);
    return QColor::fromHslF(static_cast<float>(h), static_cast<float>(s), static_cast<float>(lightness));
}

QColor mix(const QColor& a, const QColor& b, double t) {
    auto lerp = [t](float x, float y) { return x + static_cast<float>(t) * (y - x); };
    return QColor::fromRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()),
                            lerp(a.blueF(), b.blueF()), lerp(a.alphaF(), b.alphaF()));
}

ColorScheme& current() {
    static ColorScheme scheme = ColorScheme::fromSeed(QColor(0xFF2563EB));
    return scheme;
}

}  // namespace

namespace tokens {

QColor accent(int index) {
    const auto& palette = AppSettingsState::accentPalette;
    // The index goes through clampAccent before the cast, as a negative one cast directly would
    // become a huge offset.
    return QColor::fromRgba(palette[static_cast<std::size_t>(AppSettingsState::clampAccent(index))].argb);
}

QFont font(const QFont& base, const TextStyle& style) {
    QFont f = base;
    f.setPixelSize(qRound(style.pixelSize));
    f.setWeight(style.weight);
    return f;
}

}  // namespace tokens

// The primary and secondary containers pair a pale ground with a dark ink of the same hue
// (lightness 0.92 against 0.16 for the primary), so change the two together. Error, success and
// warning are the same for every seed.
ColorScheme ColorScheme::fromSeed(const QColor& seed) {
    ColorScheme c;
    c.primary = seed;
    c.onPrimary = Qt::white;
    c.primaryContainer = tone(seed, 1.0, 0.92);
    c.onPrimaryContainer = tone(seed, 1.0, 0.16);
    c.secondary = tone(seed, 0.30, 0.40);
    c.onSecondary = Qt::white;
    c.secondaryContainer = tone(seed, 0.35, 0.90);
    c.onSecondaryContainer = tone(seed, 0.35, 0.14);
    c.surface = tone(seed, 0.25, 0.985);
    c.onSurface = tone(seed, 0.12, 0.11);
    c.surfaceVariant = tone(seed, 0.20, 0.92);
    c.onSurfaceVariant = tone(seed, 0.12, 0.32);
    c.surfaceContainer = tone(seed, 0.22, 0.955);
    c.outline = tone(seed, 0.10, 0.52);
    c.outlineVariant = tone(seed, 0.12, 0.82);
    c.error = QColor(0xBA1A1A);
    c.onError = Qt::white;
    c.errorContainer = QColor(0xFFDAD6);
    c.success = QColor(0x16A34A);
    c.warning = QColor(0xEA580C);
    return c;
}

// Each colour of the struct has to be in this list: one left out would stay an invalid QColor in
// the blend. The result holds RGB colours while tone makes HSL ones, and QColor's == compares that
// too, so a blend at t = 1 looks like `b` without comparing equal to it.
ColorScheme ColorScheme::blend(const ColorScheme& a, const ColorScheme& b, double t) {
    ColorScheme c;
    QColor ColorScheme::*fields[] = {
        &ColorScheme::primary,
        &ColorScheme::onPrimary,
        &ColorScheme::primaryContainer,
        &ColorScheme::onPrimaryContainer,
        &ColorScheme::secondary,
        &ColorScheme::onSecondary,
        &ColorScheme::secondaryContainer,
        &ColorScheme::onSecondaryContainer,
        &ColorScheme::surface,
        &ColorScheme::onSurface,
        &ColorScheme::surfaceVariant,
        &ColorScheme::onSurfaceVariant,
        &ColorScheme::surfaceContainer,
        &ColorScheme::outline,
        &ColorScheme::outlineVariant,
        &ColorScheme::error,
        &ColorScheme::onError,
        &ColorScheme::errorContainer,
        &ColorScheme::success,
        &ColorScheme::warning,
    };
    for (auto field : fields) c.*field = mix(a.*field, b.*field, t);
    return c;
}

QPalette ColorScheme::palette() const {
    QPalette p;
    p.setColor(QPalette::Window, surface);
    p.setColor(QPalette::WindowText, onSurface);
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, surfaceContainer);
    p.setColor(QPalette::Text, onSurface);
    p.setColor(QPalette::PlaceholderText, onSurfaceVariant);
    p.setColor(QPalette::Button, surfaceContainer);
    p.setColor(QPalette::ButtonText, onSurface);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, onPrimary);
    p.setColor(QPalette::ToolTipBase, onSurface);
    p.setColor(QPalette::ToolTipText, surface);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::Mid, outlineVariant);
    p.setColor(QPalette::Dark, outline);
    // The calls above set a role for all colour groups, so these have to come after them or be
    // overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, outline);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, outline);
    p.setColor(QPalette::Disabled, QPalette::WindowText, outline);
    return p;
}

// The arguments fill %1 to %7 in order. The primary look hangs on a dynamic property, matched when
// Qt polishes the widget: set it before that, or repolish.
QString ColorScheme::styleSheet() const {
    return QStringLiteral(
               "QPushButton { border-radius: 10px; padding: 8px 16px; background: %1; color: %2; "
               "border: 1px solid %3; }"
               "QPushButton:hover { background: %4; }"
               "QPushButton:disabled { color: %3; }"
               "QPushButton[role=\"primary\"] { background: %5; color: %6; border: none; }"
               "QPushButton[role=\"primary\"]:hover { background: %7; }"
               "QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox, QDateEdit { border-radius: 8px; "
               "padding: 6px 10px; border: 1px solid %3; background: white; }"
               "QLineEdit:focus, QComboBox:focus { border: 2px solid %5; }")
        .arg(surfaceContainer.name(), onSurface.name(), outlineVariant.name(), surfaceVariant.name(),
             primary.name(), onPrimary.name(), primary.darker(112).name());
}

// The reference follows later calls of setCurrentScheme, which overwrites the scheme in place;
// copy it first to blend from the old colours.
const ColorScheme& currentScheme() {
    return current();
}
void setCurrentScheme(const ColorScheme& scheme) {
    current() = scheme;
}

}  // namespace kv::ui
