/*
 * Draws a selectable row by hand and groups such rows into a list where one choice is checked at a
 * time. A click does not alter a row's check state by itself; the list's click handler sets the
 * state of every row, then emits the key. Painting derives its colours, font weight and mark from
 * that state, and mirrors the layout for right-to-left.
 */
#include "core/ui/radio_row.h"

#include <QPainter>

#include "core/ui/badge.h"
#include "core/ui/color_roles.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {

Badge::Style badgeStyle(const QColor& ink) {
    Badge::Style s;
    s.color = ink;
    s.groundOpacity = 0.12;
    s.borderOpacity = 0.3;
    s.textOpacity = 1;
    s.pixelSize = 11;
    s.capitals = false;
    s.letterSpacing = 0;
    return s;
}

}  // namespace

RadioRow::RadioRow(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(44);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RadioRow::setBadge(const QString& text, const QColor& ink) {
    badge_ = text;
    badgeInk_ = ink;
    update();
}

void RadioRow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor blue = color(roles::highlight);
    p.setPen(QPen(on ? blue : color(roles::outline), 1));
    p.setBrush(on ? withOpacity(blue, 0.08) : color(roles::surfaceMuted));
    // The half-pixel inset keeps the 1-pixel outline, which is centred on its path, inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool rtl = rightToLeft(this);
    const qreal markX = rtl ? width() - 12 - 20 : 12;
    icon::paint(p, on ? "radio_button_checked" : "radio_button_unchecked",
                QRectF(markX, (height() - 20) / 2.0, 20, 20), on ? blue : color(roles::onSurfaceFaint));
    p.setFont(sizedFont(font(), 14, on ? QFont::DemiBold : QFont::Normal));
    p.setPen(on ? blue : color(roles::onSurface));
    // Measured before the text so the text can give up room for it: at width 300 with a 50-wide
    // badge, left-to-right text spans 44 to 230 and the badge starts at 238, leaving the 8-pixel
    // gap.
    const QSizeF badge = badge_.isEmpty() ? QSizeF() : Badge::measure(badge_, badgeStyle(badgeInk_), font());
    const qreal badgeWidth = badge_.isEmpty() ? 0 : badge.width() + 8;
    const QRectF textBox = rtl ? QRectF(12 + badgeWidth, 0, width() - 44 - 12 - badgeWidth, height())
                               : QRectF(44, 0, width() - 44 - 12 - badgeWidth, height());
    // The side is already picked from the direction, so AlignAbsolute stops Qt mirroring it again.
    drawTextLine(p, textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute,
                 text());
    if (badge_.isEmpty()) return;
    const qreal x = rtl ? 12 : width() - 12 - badge.width();
    Badge::paint(p, QRectF(x, (height() - badge.height()) / 2, badge.width(), badge.height()), badge_,
                 badgeStyle(badgeInk_), font(), layoutDirection());
}

RadioList::RadioList(QWidget* parent) : RowList(parent) {}

void RadioList::setChoices(const std::vector<Choice>& choices, const std::optional<QString>& chosen,
                           std::string_view emptyIcon, const QString& emptyText) {
    setRowsOf(
        choices,
        [this, &chosen](const Choice& choice) {
            auto* row = new RadioRow(choice.text);
            row->setBadge(choice.badge, choice.badgeInk);
            // Without a chosen key the comparison is false for every row, so none starts checked.
            row->setChecked(chosen == choice.key);
            connect(row, &QAbstractButton::clicked, this, [this, row, key = choice.key] {
                // Tapping the checked row leaves it checked and still emits its key.
                for (QAbstractButton* r : buttons()) r->setChecked(r == row);
                // The parameter `chosen` hides the signal of that name, hence `this->`.
                Q_EMIT this->chosen(key);
            });
            return row;
        },
        emptyIcon, emptyText);
}

std::vector<QAbstractButton*> RadioList::buttons() const {
    std::vector<QAbstractButton*> out;
    // The unchecked cast relies on every row being a button, as those built in setChoices are.
    for (QWidget* row : rows()) out.push_back(static_cast<QAbstractButton*>(row));
    return out;
}

}  // namespace kv::ui
