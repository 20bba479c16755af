#include "core/ui/status_badge.h"

#include <QPainter>

#include <cmath>

namespace kv::ui {

roles::ToneColors statusColors(StatusTone tone) {
    switch (tone) {
        case StatusTone::positive:
            return roles::tones::success;
        case StatusTone::inProgress:
            return roles::tones::warning;
        case StatusTone::negative:
            return roles::tones::danger;
        case StatusTone::converted:
            return roles::tones::info;
        case StatusTone::neutral:
            break;
    }
    return roles::tones::neutral;
}

StatusBadge::StatusBadge(const QString& text, const QColor& ink, const QColor& ground, QWidget* parent)
    : QWidget(parent), text_(text), ink_(ink), ground_(ground) {
    setObjectName(QStringLiteral("statusBadge"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(shownText());
}

StatusBadge* StatusBadge::fromStatus(const QString& status, QWidget* parent) {
    const roles::ToneColors c = statusColors(statusToneOf(status));
    return new StatusBadge(status, color(c.ink), color(c.container), parent);
}

Badge::Style StatusBadge::style(const QColor& ink, const QColor& ground) {
    Badge::Style s;
    s.color = ground;
    s.groundOpacity = 1;
    s.borderOpacity = 0;
    s.textOpacity = 1;
    s.textColor = ink;
    s.pixelSize = 11;
    s.capitals = false;
    s.letterSpacing = 0;
    s.radius = 6;
    s.paddingX = 8;
    s.paddingY = 3;
    return s;
}

QSize StatusBadge::sizeHint() const {
    const QString shown = shownText();
    if (shown.isEmpty())
        return {16, static_cast<int>(std::ceil(
                        Badge::measure(QStringLiteral("A"), style(ink_, ground_), font()).height()))};
    const QSizeF s = Badge::measure(shown, style(ink_, ground_), font());
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void StatusBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Badge::paint(p, QRectF(rect()), shownText(), style(ink_, ground_), font(), layoutDirection());
}

}  // namespace kv::ui
