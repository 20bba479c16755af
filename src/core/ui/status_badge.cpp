/*
 * Turns a status word into a coloured badge. The raw word takes two separate paths: statusToneOf
 * and statusColors choose the colours, while statusText looks up the translated wording. The badge
 * stores the raw word and translates it whenever it is measured or painted, and both use the one
 * style() so that the size asked for fits what is drawn.
 */
#include "core/ui/status_badge.h"

#include <QPainter>

#include <cmath>
#include <string_view>
#include <utility>

#include "core/i18n/app_translations.h"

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
    // Neutral leaves the switch by its break, and a value outside the listed tones ends here too.
    return roles::tones::neutral;
}

QString statusText(const QString& status) {
    // The words must be lower-case, because the input is lower-cased before the comparison; an
    // entry with a capital would never match.
    static constexpr std::pair<std::string_view, const char*> kWords[] = {
        //% "Active"
        {"active", KV_TR_NOOP("badge_active")},
        //% "Open"
        {"open", KV_TR_NOOP("badge_open")},
        //% "Completed"
        {"completed", KV_TR_NOOP("badge_completed")},
        //% "Paid"
        {"paid", KV_TR_NOOP("badge_paid")},
        {"received", KV_TR_NOOP("status_received")},
        {"approved", KV_TR_NOOP("status_approved")},
        //% "Synced"
        {"synced", KV_TR_NOOP("badge_synced")},
        //% "Accepted"
        {"accepted", KV_TR_NOOP("badge_accepted")},
        {"pending", KV_TR_NOOP("status_pending")},
        {"draft", KV_TR_NOOP("status_draft")},
        {"partial", KV_TR_NOOP("status_partial")},
        //% "Sent"
        {"sent", KV_TR_NOOP("badge_sent")},
        //% "Inactive"
        {"inactive", KV_TR_NOOP("badge_inactive")},
        {"cancelled", KV_TR_NOOP("status_cancelled")},
        //% "Closed"
        {"closed", KV_TR_NOOP("badge_closed")},
        //% "Refunded"
        {"refunded", KV_TR_NOOP("badge_refunded")},
        //% "Overdue"
        {"overdue", KV_TR_NOOP("badge_overdue")},
        //% "Unpaid"
        {"unpaid", KV_TR_NOOP("badge_unpaid")},
        //% "Rejected"
        {"rejected", KV_TR_NOOP("badge_rejected")},
        //% "Expired"
        {"expired", KV_TR_NOOP("badge_expired")},
        //% "Converted"
        {"converted", KV_TR_NOOP("badge_converted")},
        {"ordered", KV_TR_NOOP("status_ordered")},
    };
    const QString lower = status.toLower();
    for (const auto& [word, key] : kWords) {
        if (lower != QLatin1StringView(word.data(), static_cast<qsizetype>(word.size()))) continue;
        const QString text = kv::tr(key);
        // The test for capitals runs on the word as given: "OVERDUE" differs from its lower-case
        // form and equals its upper-case one, so the translation is put in capitals, while
        // "Overdue" gets it as translated.
        return status != lower && status == status.toUpper() ? text.toUpper() : text;
    }
    return capitalizeFirst(status);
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
    // Full opacity for ground and text means the two colours passed in show exactly as given, and
    // an opacity of zero leaves no border.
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
    // An empty word still asks for a small badge, 16 wide and as tall as one with a letter in it,
    // so its height matches its neighbours.
    if (shown.isEmpty())
        return {16, static_cast<int>(std::ceil(
                        Badge::measure(QStringLiteral("A"), style(ink_, ground_), font()).height()))};
    const QSizeF s = Badge::measure(shown, style(ink_, ground_), font());
    // The measure can be fractional, and rounding down would leave the text short of room: a width
    // of 41.2 becomes 42.
    return {static_cast<int>(std::ceil(s.width())), static_cast<int>(std::ceil(s.height()))};
}

void StatusBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Badge::paint(p, QRectF(rect()), shownText(), style(ink_, ground_), font(), layoutDirection());
}

}  // namespace kv::ui
