/*
 * Paints and drives the on/off controls: a sliding switch, a tick box, and a settings line built
 * around the switch. The checked state lives in QAbstractButton, and the switch only turns it into
 * a target of 0 or 1 for its glide, whose value places the thumb and tints the track. The line
 * keeps no copy of the state: it asks its switch, restyles on every change of it, and reports only
 * clicks to the outside.
 */
#include "core/ui/toggle.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/ui/color_roles.h"
#include "core/ui/glide.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"

namespace kv::ui {

ToggleSwitch::ToggleSwitch(const QColor& onColor, QWidget* parent, bool small)
    : QAbstractButton(parent), on_(onColor), small_(small), slide_(new Glide(this, 150)) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return small_ ? QSize(36, 20) : QSize(46, 26);
}

void ToggleSwitch::setOnColor(const QColor& c) {
    on_ = c;
    update();
}

// Covers changes made through setChecked. During a click QAbstractButton holds this call back,
// which is why nextCheckState sets the target as well; without that, a tap would change the state
// and leave the thumb where it was.
void ToggleSwitch::checkStateSet() {
    slide_->setTarget(isChecked() ? 1 : 0);
}

void ToggleSwitch::nextCheckState() {
    // Only taps are refused: setChecked still moves a locked switch. The base class emits clicked
    // even after a refused tap, with the state unchanged.
    if (locked_) return;
    QAbstractButton::nextCheckState();
    slide_->setTarget(isChecked() ? 1 : 0);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal t = slide_->value();
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(mixColors(color(roles::outlineStrong), on_, t));
    // Set before both shapes are drawn, so a disabled switch fades its track and thumb alike.
    if (!isEnabled()) p.setOpacity(0.5);
    p.drawRoundedRect(track, r, r);
    // The thumb keeps 2 pixels of track around it. In the small switch, 36 by 20, the track is 34
    // by 18 and the thumb 14 wide, so its left edge runs from 3 to 19 and stands at 11 halfway.
    const qreal d = track.height() - 4;
    // The thumb sits at the end side when on: the right, or the left in a right-to-left layout.
    qreal from = track.left() + 2, to = track.right() - 2 - d;
    if (rightToLeft(this)) std::swap(from, to);
    const qreal x = from + (to - from) * t;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

TickBox::TickBox(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setText(text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The tick 14 from the start side, its words 8 after it and 14 from the end side.
QSize TickBox::sizeHint() const {
    // Measured in the font paintEvent draws with; change both together or the words get cut. Words
    // 60 wide give 14 + 22 + 8 + 60 + 14 = 118, while words up to 52 wide fall under the floor of
    // 110.
    const qreal words = QFontMetricsF(sizedFont(font(), 14, QFont::DemiBold)).horizontalAdvance(text());
    return {std::max(110, static_cast<int>(std::ceil(14 + 22 + 8 + words + 14))), 48};
}

// Keeps a layout from squeezing the box below the width of its words.
QSize TickBox::minimumSizeHint() const {
    return sizeHint();
}

void TickBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QColor ink = color(on ? roles::successStrong : roles::onSurfaceMuted);
    p.setPen(QPen(color(on ? roles::tones::success.border : roles::outlineStrong), 1));
    p.setBrush(color(on ? roles::successPale : roles::surface));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal side = 22;
    const QRectF box(rtl ? width() - 14 - side : 14, (height() - side) / 2, side, side);
    icon::paint(p, on ? "check_box" : "check_box_outline_blank", box, ink);
    p.setPen(ink);
    p.setFont(sizedFont(font(), 14, QFont::DemiBold));
    // Both directions leave the words the same room: in a box 118 wide, they run from 14 to 74
    // right to left and from 44 to 104 left to right, 60 either way.
    const QRectF words = rtl ? QRectF(14, 0, box.left() - 8 - 14, height())
                             : QRectF(box.right() + 8, 0, width() - box.right() - 8 - 14, height());
    p.drawText(words, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

ToggleRow::ToggleRow(std::string_view icon, const QString& label, const QString& subtitle, bool value,
                     const QColor& c, QWidget* parent, bool tile)
    : QWidget(parent), icon_(icon), color_(c), tile_(tile) {
    setObjectName(QStringLiteral("toggleRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(tile ? 12 : 4, tile ? 10 : 6, tile ? 12 : 4, tile ? 10 : 6);
    row->setSpacing(12);
    iconLabel_ = new IconTile(tile ? 34 : 22, 8, this);
    row->addWidget(iconLabel_, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    label_ = textLabel(label, 14, QFont::DemiBold, color(roles::onSurface), this);
    label_->setObjectName(QStringLiteral("toggleLabel"));
    subtitle_ = textLabel(subtitle, 12, QFont::Normal, color(roles::onSurfaceMuted), this);
    subtitle_->setObjectName(QStringLiteral("toggleSubtitle"));
    subtitle_->setWordWrap(true);
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(label_);
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    switch_ = new ToggleSwitch(c, this, !tile);
    // Set before the connections below, so the starting value emits nothing; the restyle at the
    // end of the constructor shows it.
    switch_->setChecked(value);
    row->addWidget(switch_, 0, Qt::AlignVCenter);
    connect(switch_, &QAbstractButton::toggled, this, [this](bool) { restyle(); });
    // Clicked, not toggled: a setChecked from code restyles the line but does not come back to the
    // caller as a user's change.
    connect(switch_, &QAbstractButton::clicked, this, [this](bool on) { Q_EMIT toggled(on); });
    restyle();
}

void ToggleRow::setTexts(const QString& label, const QString& subtitle) {
    label_->setText(label);
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

void ToggleRow::setChecked(bool on) {
    switch_->setChecked(on);
}

bool ToggleRow::isChecked() const {
    return switch_->isChecked();
}

QString ToggleRow::label() const {
    return label_->text();
}

bool ToggleRow::showsSubtitle() const {
    // Asks isHidden, not isVisible, so the answer also holds while the line itself is not on
    // screen yet.
    return !subtitle_->isHidden() && !subtitle_->text().isEmpty();
}

QColor ToggleRow::labelColor() const {
    return label_->palette().color(QPalette::WindowText);
}

// The icon's colour is kept in a field for iconColor to report. A tile looks the same on or off
// here; only its switch tells the state.
void ToggleRow::restyle() {
    const bool on = switch_->isChecked();
    // A tile keeps its icon in the colour; a plain line greys icon and label when off.
    iconColor_ = on || tile_ ? color_ : color(roles::onSurfaceMuted);
    iconLabel_->set(icon_, tile_ ? 18 : 20, iconColor_,
                    tile_ ? withOpacity(color_, 0.14) : QColor(Qt::transparent));
    label_->setInk(on || tile_ ? color(roles::onSurface) : color(roles::onSurfaceMuted));
    update();
}

void ToggleRow::paintEvent(QPaintEvent*) {
    // A plain line draws no ground, so what lies behind it shows through.
    if (!tile_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color(roles::outline), 1));
    p.setBrush(color(roles::surfaceMuted));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

}  // namespace kv::ui
