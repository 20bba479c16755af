/*
 * Draws chips that never choose themselves, and groups them so that the owner decides which one is
 * chosen. A click on a chip in a group goes out as `chosen` with its index; the owner answers with
 * setChosen, which checks that chip and unchecks the others. Checking a chip reaches
 * checkStateSet, which starts the glide that paintEvent reads to blend ground, border and ink.
 * Sizes are worked out in both sizeHint and paintEvent, so their icon, gap and caption numbers
 * have to stay in step.
 */
#include "core/ui/choice_chip.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

#include "core/ui/color_roles.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/painting.h"

namespace kv::ui {
namespace {

// The least size a name too long for its chip is made, on its lines.
constexpr int kSmallestWrappedPixels = 8;

}  // namespace

ChoiceChip::ChoiceChip(const QString& text, const Style& style, QWidget* parent)
    : QAbstractButton(parent), style_(style), chosen_(new Glide(this, 150)) {
    // Settled once here, so paintEvent can use the colour without testing it.
    if (!style_.color.isValid()) style_.color = color(roles::highlight);
    setText(text);
    setCheckable(true);
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ChoiceChip::setLeading(const QString& text) {
    leading_ = text;
    // The leading text widens sizeHint, so the layout has to ask for it again; update() alone
    // would only repaint at the old size.
    updateGeometry();
    update();
}

void ChoiceChip::setIcon(std::string_view icon) {
    icon_ = std::string(icon);
    updateGeometry();
    update();
}

void ChoiceChip::setCaption(const QString& caption) {
    caption_ = caption;
    updateGeometry();
    update();
}

// QAbstractButton calls this from setChecked, so the glide follows the state whoever sets it.
void ChoiceChip::checkStateSet() {
    chosen_->setTarget(isChecked() ? 1 : 0);
}

// QAbstractButton calls this on a click before it emits clicked, and its own version would toggle.
// With nothing done here, a clicked handler still sees the old state.
void ChoiceChip::nextCheckState() {
    // A chip is chosen by its owner (one of many); a tap only asks.
}

QSize ChoiceChip::sizeHint() const {
    const QFont f = sizedFont(font(), style_.textSize, style_.weight);
    qreal w = QFontMetricsF(f).horizontalAdvance(text());
    if (!caption_.isEmpty())
        w = std::max(w, QFontMetricsF(sizedFont(font(), 11)).horizontalAdvance(caption_));
    if (!leading_.isEmpty()) w += QFontMetricsF(f).horizontalAdvance(leading_) + 8;
    if (!icon_.empty()) w += 18 + 8;
    // The check's room is asked for even while the chip is not chosen, so choosing it does not
    // change the hint: a text 60 wide gives 60 + 22 + 28 = 110.
    if (style_.showCheck) w += 16 + 6;
    return {static_cast<int>(std::ceil(w)) + 2 * 14, style_.height};
}

void ChoiceChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = chosen_->value();
    const QColor c = style_.color;
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    const QColor restGround = color(roles::surfaceMuted), restBorder = color(roles::outlineStrong);
    const QColor chosenGround = style_.filled ? c : withOpacity(c, 0.08);
    const QColor ink = mixColors(color(roles::onSurfaceBody), style_.filled ? QColor(Qt::white) : c, t);
    // Grows from 1 at rest to the style's width: with a border of 2, halfway through the glide it
    // is 1.5. The rectangle is inset by half of it, so the outer edge stays still.
    const qreal borderWidth = 1 + (style_.border - 1) * t;
    p.setPen(QPen(mixColors(restBorder, c, t), borderWidth));
    p.setBrush(mixColors(restGround, chosenGround, t));
    p.drawRoundedRect(box.adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2), 12,
                      12);
    // Set after the ground is drawn, so only the content of a disabled chip fades.
    if (!isEnabled()) p.setOpacity(0.5);

    const QFont f = sizedFont(font(), style_.textSize, style_.weight);
    const QFont captionFont = sizedFont(font(), 11);
    const qreal leadingWidth = leading_.isEmpty() ? 0 : QFontMetricsF(f).horizontalAdvance(leading_) + 8;
    const qreal iconWidth = icon_.empty() ? 0 : 18 + 8;
    const qreal checkWidth = style_.showCheck && isChecked() ? 16 + 6 : 0;
    // A text longer than the chip's room goes on two lines rather than past its edges.
    const qreal room = std::max<qreal>(0, width() - 2 * 10 - leadingWidth - iconWidth - checkWidth);
    // Measured as the painter will draw it (Arabic shapes wider than the font's advances say).
    p.setFont(f);
    // The rectangle is far wider than any chip, so the text is measured at its natural width and
    // not at the chip's.
    const qreal naturalWidth = std::max(
        p.boundingRect(QRectF(0, 0, 1e5, height()), Qt::AlignLeft | Qt::AlignVCenter, text()).width(),
        caption_.isEmpty() ? 0 : QFontMetricsF(captionFont).horizontalAdvance(caption_));
    // Only a text without a caption may wrap. A plain chip 100 wide leaves 80 after 10 on each
    // side, so a text 90 wide wraps and one of 80 does not.
    const bool wrapped = caption_.isEmpty() && naturalWidth > room;
    const qreal textWidth = wrapped ? room : naturalWidth;
    const qreal total = leadingWidth + iconWidth + textWidth + checkWidth;
    const bool rtl = rightToLeft(this);
    // Laid out from the start side: leading, icon, text, check.
    qreal x = (width() - total) / 2;
    // Hands out the next slot from the start side and moves x on, so the order of the calls is the
    // order on screen. In a chip 200 wide, a slot of 30 at x = 40 starts at 40, or at 200 - 40 -
    // 30 = 130 from right to left.
    auto place = [&](qreal w) {
        const QRectF r(rtl ? width() - x - w : x, 0, w, height());
        x += w;
        return r;
    };
    p.setPen(ink);
    if (!leading_.isEmpty()) {
        p.setFont(f);
        const QRectF r = place(leadingWidth);
        // The slot includes the gap of 8, trimmed on the side that faces the text.
        p.drawText(r.adjusted(rtl ? 8 : 0, 0, rtl ? 0 : -8, 0), Qt::AlignCenter, leading_);
    }
    if (!icon_.empty()) {
        const QRectF r = place(iconWidth);
        icon::paint(p, icon_, QRectF(rtl ? r.right() - 18 : r.left(), (height() - 18) / 2.0, 18, 18), ink,
                    layoutDirection());
    }
    const QRectF textBox = place(textWidth);
    p.setFont(f);
    if (wrapped) {
        // Its lines made smaller while they would not fit inside the border (a word wider than the
        // room, more lines than the height holds, a taller picture font): never cut at an edge.
        const QRectF inside = textBox.adjusted(0, style_.border, 0, -style_.border);
        constexpr int flags = Qt::AlignCenter | Qt::TextWordWrap;
        // Measuring uses the painter's font, so each smaller size is set on it before the next
        // round. At the smallest size the loop ends without measuring again. It relies on a font
        // sized in pixels: one sized in points reports -1 and would skip the loop.
        for (QFont smaller = f; smaller.pixelSize() > kSmallestWrappedPixels;) {
            const QRectF lines = p.boundingRect(inside, flags, text());
            if (lines.height() <= inside.height() && lines.width() <= inside.width()) break;
            smaller.setPixelSize(smaller.pixelSize() - 1);
            p.setFont(smaller);
        }
        p.drawText(textBox, flags, text());
    } else if (caption_.isEmpty()) {
        drawTextLine(p, textBox, Qt::AlignCenter, text());
    } else {
        const qreal h1 = QFontMetricsF(f).height(), h2 = QFontMetricsF(captionFont).height();
        // Text and caption are centred as one block: heights of 17 and 13 in a chip of 44 start at
        // 7.
        const qreal top = (height() - h1 - h2) / 2;
        drawTextLine(p, QRectF(textBox.left(), top, textBox.width(), h1), Qt::AlignCenter, text());
        p.setFont(captionFont);
        p.setPen(withOpacity(ink, 0.75));
        drawTextLine(p, QRectF(textBox.left(), top + h1, textBox.width(), h2), Qt::AlignCenter, caption_);
    }
    if (checkWidth > 0) {
        const QRectF r = place(checkWidth);
        icon::paint(p, "check", QRectF(rtl ? r.left() : r.right() - 16, (height() - 16) / 2.0, 16, 16), ink);
    }
}

ChoiceChips::ChoiceChips(int columns, QWidget* parent) : QWidget(parent), columns_(columns) {
    // The sign of columns_ fixes the layout's type for good; add() makes the same test before its
    // static casts, so the two must agree.
    if (columns_ > 0) {
        layout_ = new QGridLayout(this);
    } else {
        layout_ = new QHBoxLayout(this);
    }
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(8);
}

ChoiceChip* ChoiceChips::add(const QString& text, const ChoiceChip::Style& style, std::string_view icon) {
    auto* chip = new ChoiceChip(text, style, this);
    if (!icon.empty()) chip->setIcon(icon);
    // Taken before the chip is appended, so it equals the chip's place in chips_. It stays right
    // because chips are only added at the end.
    const int index = static_cast<int>(chips_.size());
    connect(chip, &QAbstractButton::clicked, this, [this, index] { Q_EMIT chosen(index); });
    if (columns_ > 0) {
        // Fills row by row: with two columns, index 4 goes to row 2, column 0.
        static_cast<QGridLayout*>(layout_)->addWidget(chip, index / columns_, index % columns_);
    } else {
        static_cast<QHBoxLayout*>(layout_)->addWidget(chip, 1);
    }
    chips_.push_back(chip);
    return chip;
}

void ChoiceChips::setChosen(int index) {
    // An index that matches no chip, such as -1, leaves none chosen. setChecked does not emit
    // clicked, so `chosen` is not sent back to the owner.
    for (std::size_t i = 0; i < chips_.size(); ++i) chips_[i]->setChecked(static_cast<int>(i) == index);
}

}  // namespace kv::ui
