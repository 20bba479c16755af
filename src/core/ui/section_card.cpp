/*
 * Lays out a titled card and paints its rounded ground. The constructor stacks a heading row, an
 * optional divider and an empty body column; callers fill the body and may add a widget at the
 * heading's end. The colours come from the colour roles, apart from the icon's, which the caller
 * gives.
 */
#include "core/ui/section_card.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "core/ui/color_roles.h"
#include "core/ui/labels.h"

namespace kv::ui {

SectionCard::SectionCard(std::string_view icon, const QString& title, const QColor& c, QWidget* parent)
    : SectionCard(icon, title, c, Style{}, parent) {}

// The colour parameter is called `c` here because one named `color` would hide the color()
// function used in the body.
SectionCard::SectionCard(std::string_view icon, const QString& title, const QColor& c, const Style& style,
                         QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("sectionCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 14, 18, 18);
    column->setSpacing(12);
    titleRow_ = new QHBoxLayout;
    titleRow_->setSpacing(10);
    titleRow_->addWidget(iconLabel(icon, style.iconSize, c, this));
    title_ = textLabel(title, style.titleSize, QFont::Bold, color(roles::onSurface), this);
    title_->setObjectName(QStringLiteral("sectionTitle"));
    titleRow_->addWidget(title_);
    // Keeps the icon and title at the start and pushes what setTrailing() appends later to the
    // end.
    titleRow_->addStretch(1);
    column->addLayout(titleRow_);
    if (style.divider) {
        auto* divider = new QWidget(this);
        divider->setFixedHeight(1);
        // A plain widget fills itself with the palette's Window colour only when this is on.
        divider->setAutoFillBackground(true);
        QPalette palette = divider->palette();
        palette.setColor(QPalette::Window, color(roles::outline));
        divider->setPalette(palette);
        column->addWidget(divider);
    }
    body_ = new QVBoxLayout;
    body_->setSpacing(12);
    column->addLayout(body_);
}

void SectionCard::setTitle(const QString& title) {
    title_->setText(title);
}

QString SectionCard::title() const {
    return title_->text();
}

// The card becomes the parent. A second call adds another widget after the first instead of
// replacing it.
void SectionCard::setTrailing(QWidget* trailing) {
    trailing->setParent(this);
    titleRow_->addWidget(trailing);
}

void SectionCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color(roles::outline), 1));
    p.setBrush(color(roles::surface));
    // The 1 px pen is centred on the path, so half a pixel of inset makes it cover whole pixels:
    // on a card 100 wide the path runs from 0.5 to 99.5 and the line stays within 0 to 100.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
}

}  // namespace kv::ui
