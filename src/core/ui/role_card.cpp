/*
 * Draws a selectable card for one role and glides its look between resting, hovered and chosen.
 * Checked state and pointer events only set the targets of two Glide objects; painting reads their
 * current values and blends every colour from them. A click never changes the checked state here,
 * so the owner must call setChecked. The size hint and the painting share the same spacing
 * constants and fonts, and must change together.
 */
#include "core/ui/role_card.h"

#include <QPainter>

#include <cmath>

#include "core/ui/color_roles.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {
constexpr int kPadding = 12, kSquare = 36, kGap = 12, kCheck = 20;
}

RoleCard::RoleCard(Role role, QWidget* parent)
    : QAbstractButton(parent),
      role_(std::move(role)),
      chosen_(new Glide(this, 140)),
      hover_(new Glide(this, 140)) {
    // Reads role_, since the parameter has already been moved from.
    setObjectName(QStringLiteral("roleCard_") + role_.key);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(role_.label);
}

void RoleCard::setTexts(const QString& label, const QString& description) {
    role_.label = label;
    role_.description = description;
    setAccessibleName(label);
    // The size hint depends on both texts, so the layout has to ask for it again.
    updateGeometry();
    update();
}

bool RoleCard::showsCheck() const {
    return isChecked();
}

QSize RoleCard::sizeHint() const {
    const QFontMetricsF title(sizedFont(font(), 13, QFont::DemiBold));
    const QFontMetricsF caption(sizedFont(font(), 11));
    const qreal textWidth =
        std::max(title.horizontalAdvance(role_.label), caption.horizontalAdvance(role_.description));
    // Mirrors the widths used in painting: a text 100.2 wide gives 101 + 24 + 36 + 24 + 20 = 205,
    // which leaves exactly 101 for the text.
    return {static_cast<int>(std::ceil(textWidth)) + 2 * kPadding + kSquare + 2 * kGap + kCheck, 60};
}

void RoleCard::checkStateSet() {
    // QAbstractButton calls this from setChecked, so a choice made in code glides too.
    chosen_->setTarget(isChecked() ? 1 : 0);
}

// Left empty to stop the base class toggling the card on a click; clicked() is still emitted.
void RoleCard::nextCheckState() {
    // The staff editor chooses the role it was asked for.
}

void RoleCard::enterEvent(QEnterEvent* event) {
    hover_->setTarget(1);
    QAbstractButton::enterEvent(event);
}

void RoleCard::leaveEvent(QEvent* event) {
    hover_->setTarget(0);
    QAbstractButton::leaveEvent(event);
}

void RoleCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = chosen_->value();
    const QColor c = role_.color;
    // The inset is half the widest pen, 1.5 when fully chosen, so the border is not clipped at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const QColor restBorder = mixColors(color(roles::outline), color(roles::outlineStrong), hover_->value());
    p.setPen(QPen(mixColors(restBorder, c, t), 1 + 0.5 * t));
    p.setBrush(mixColors(color(roles::surface), withOpacity(c, 0.08), t));
    p.drawRoundedRect(box, 12, 12);

    const bool rtl = rightToLeft(this);
    const qreal squareX = rtl ? width() - kPadding - kSquare : kPadding;
    const QRectF square(squareX, (height() - kSquare) / 2.0, kSquare, kSquare);
    p.setPen(Qt::NoPen);
    p.setBrush(mixColors(color(roles::surfaceSunken), withOpacity(c, 0.16), t));
    p.drawRoundedRect(square, 10, 10);
    const QColor iconInk = mixColors(color(roles::onSurfaceFaint), c, t);
    icon::paint(p, role_.icon, square.adjusted(8, 8, -8, -8), iconInk, layoutDirection());

    const qreal textStart = kPadding + kSquare + kGap;
    const qreal textWidth = width() - textStart - kGap - kCheck - kPadding;
    // Right to left, a card 205 wide starts its text at 205 - 60 - 101 = 44, just past the check's
    // room.
    const QRectF textBox(rtl ? width() - textStart - textWidth : textStart, 0, textWidth, height());
    const QFont titleFont = sizedFont(font(), 13, QFont::DemiBold);
    const QFont captionFont = sizedFont(font(), 11);
    const qreal h1 = QFontMetricsF(titleFont).height(), h2 = QFontMetricsF(captionFont).height();
    const qreal top = (height() - h1 - h2 - 2) / 2;
    // AlignAbsolute keeps Qt from mirroring a side already picked for the direction.
    const int side = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    p.setFont(titleFont);
    p.setPen(mixColors(color(roles::onSurface), c, t));
    drawTextLine(p, QRectF(textBox.left(), top, textBox.width(), h1), side,
                 QFontMetricsF(titleFont).elidedText(role_.label, Qt::ElideRight, textBox.width()));
    p.setFont(captionFont);
    p.setPen(color(roles::onSurfaceMuted));
    drawTextLine(p, QRectF(textBox.left(), top + h1 + 2, textBox.width(), h2), side,
                 QFontMetricsF(captionFont).elidedText(role_.description, Qt::ElideRight, textBox.width()));

    // The mark fades in with t, but disappears at once on unchecking while the colours glide back.
    if (isChecked()) {
        const qreal checkX = rtl ? kPadding : width() - kPadding - kCheck;
        icon::paint(p, "check_circle", QRectF(checkX, (height() - kCheck) / 2.0, kCheck, kCheck),
                    withOpacity(c, t));
    }
}

}  // namespace kv::ui
