/*
 * Builds a rounded box with a small label above an amount, both fixed at construction and read
 * back from the labels themselves.
 */
#include "core/ui/total_chip.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/ui/labels.h"

namespace kv::ui {

// The tone counts only for the main chip, whose amount is 18 pixels against 14; any other takes
// the neutral colours and ignores it.
TotalChip::TotalChip(const QString& label, const QString& amount, bool main, const roles::ToneColors& tone,
                     QWidget* parent)
    : Surface(color(main ? tone.container : roles::surfaceMuted), color(main ? tone.border : roles::outline),
              10, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 6, 14, 6);
    column->setSpacing(2);
    label_ = textLabel(label, 10, QFont::Bold, color(roles::onSurfaceMuted), this);
    amount_ = textLabel(amount, main ? 18 : 14, QFont::Bold,
                        color(main ? tone.onContainer : roles::onSurface), this);
    column->addWidget(label_);
    column->addWidget(amount_);
}

QString TotalChip::label() const {
    return label_->text();
}

QString TotalChip::amount() const {
    return amount_->text();
}

}  // namespace kv::ui
