#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

namespace kv::ui {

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
