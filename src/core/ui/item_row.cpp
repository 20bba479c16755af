/*
 * Lays out a row as mark, text column and trailing widgets. The constructor starts the column with
 * the title, and later calls add details and badges beneath it. Each text shown is also appended
 * to the list that text() joins.
 */
#include "core/ui/item_row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/ui/color_roles.h"
#include "core/ui/labels.h"
#include "core/ui/painting.h"
#include "core/ui/status_badge.h"

namespace kv::ui {

ItemRow::ItemRow(QWidget* mark, const QString& title, const Style& style, QWidget* parent)
    : Surface(style.framed ? color(roles::surfaceMuted) : QColor(Qt::transparent),
              style.framed ? color(roles::outline) : QColor(Qt::transparent), 12, parent) {
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(style.margins);
    row_->setSpacing(style.spacing);
    words_ << title;
    if (mark) row_->addWidget(mark);
    texts_ = new QVBoxLayout;
    texts_->setSpacing(style.lineSpacing);
    texts_->addWidget(textLabel(title, style.titleSize, style.titleWeight,
                                style.titleColor.isValid() ? style.titleColor : color(roles::onSurface),
                                this));
    // The stretch factor hands the spare width to the text column, which keeps trailing widgets at
    // the end of the row.
    row_->addLayout(texts_, 1);
}

void ItemRow::addDetail(const QString& text) {
    words_ << text;
    texts_->addWidget(textLabel(text, 11, QFont::Normal, color(roles::onSurfaceMuted), this));
}

void ItemRow::addBadge(const QString& text, const QColor& ink, const QColor& ground) {
    words_ << text;
    // The badge line takes its place in the column at the first badge, so details added later
    // stand below it.
    if (!badges_) {
        badges_ = new QHBoxLayout;
        badges_->setSpacing(6);
        badges_->addStretch(1);
        texts_->addLayout(badges_);
    }
    // The stretch stays last: with two badges count() is 3, and the third goes in at index 2.
    badges_->insertWidget(badges_->count() - 1, new StatusBadge(text, ink, ground, this));
}

void ItemRow::addTint(const QString& text, const QColor& colour) {
    addBadge(text, colour, withOpacity(colour, 0.1));
}

void ItemRow::addTrailing(QWidget* widget) {
    widget->setParent(this);
    row_->addWidget(widget);
}

}  // namespace kv::ui
