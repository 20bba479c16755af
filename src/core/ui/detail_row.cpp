/*
 * Builds a row of two texts, a label and its value, and lets callers change both texts and the
 * value's colour later. The shorter constructor hands over to the one taking a Style, which picks
 * one of two layouts: a fixed label column beside a wrapping value, or the two texts at opposite
 * ends. MarginRow supplies only its own Style and object name.
 */
#include "core/ui/detail_row.h"

#include <QHBoxLayout>

#include "core/ui/color_roles.h"
#include "core/ui/labels.h"

namespace kv::ui {

DetailRow::DetailRow(const QString& label, const QString& value, QWidget* parent)
    : DetailRow(label, value, Style{}, parent) {}

DetailRow::DetailRow(const QString& label, const QString& value, const Style& style, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("detailRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, style.verticalPadding, 0, style.verticalPadding);
    row->setSpacing(12);
    // An invalid colour in the style counts as not given, so the role's colour is looked up
    // instead as the row is built.
    label_ = textLabel(label, style.labelSize, style.labelWeight,
                       style.labelColor.isValid() ? style.labelColor : color(roles::onSurfaceMuted), this);
    label_->setObjectName(QStringLiteral("detailLabel"));
    value_ = textLabel(value, style.valueSize, style.valueWeight,
                       style.valueColor.isValid() ? style.valueColor : color(roles::onSurface), this);
    value_->setObjectName(QStringLiteral("detailValue"));
    value_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (style.labelWidth > 0) {
        // Rows given the same width line up their values in a column. The label sits at the top so
        // that it stays level with the first line of a value that wraps.
        label_->setFixedWidth(style.labelWidth);
        value_->setWordWrap(true);
        row->addWidget(label_, 0, Qt::AlignTop);
        row->addWidget(value_, 1);
    } else {
        row->addWidget(label_);
        row->addStretch(1);
        row->addWidget(value_);  // at the end side: right in English, left in Arabic
    }
}

void DetailRow::setLabel(const QString& label) {
    label_->setText(label);
}

void DetailRow::setValue(const QString& value) {
    value_->setText(boundedText(value));
}

void DetailRow::setValueColor(const QColor& c) {
    value_->setInk(c);
}

QString DetailRow::label() const {
    return label_->text();
}

QString DetailRow::value() const {
    return value_->text();
}

MarginRow::MarginRow(const QString& label, const QString& value, const QColor& c, QWidget* parent)
    : DetailRow(label, value,
                Style{.labelWidth = 0,
                      .labelSize = 13,
                      .valueSize = 13,
                      .labelWeight = QFont::Normal,
                      .valueWeight = QFont::Bold,
                      .labelColor = color(roles::onSurfaceMuted),
                      .valueColor = c,
                      .verticalPadding = 3},
                parent) {
    // Replaces the name set by the base constructor, so a lookup for detailRow does not find this
    // row.
    setObjectName(QStringLiteral("marginRow"));
}

}  // namespace kv::ui
