/*
 * Builds a coloured chip from an icon and two labels in a row, and paints its tint and border
 * behind them. The labels themselves hold the value and the caption, so the setters write to them
 * and the getters read back from them.
 */
#include "core/ui/stat_card.h"

#include <QHBoxLayout>
#include <QPainter>

#include "core/ui/labels.h"
#include "core/ui/painting.h"

namespace kv::ui {

StatCard::StatCard(std::string_view icon, const QString& value, const QString& label, const QColor& c,
                   QWidget* parent)
    : QWidget(parent), color_(c) {
    setObjectName(QStringLiteral("statCard"));
    // The size hint comes from the row layout, so longer text makes the card ask for more room.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(13, 8, 13, 8);
    row->setSpacing(8);
    row->addWidget(iconLabel(icon, 18, c, this), 0, Qt::AlignVCenter);
    value_ = textLabel(value, 15, QFont::Bold, c, this);
    value_->setObjectName(QStringLiteral("statValue"));
    row->addWidget(value_, 0, Qt::AlignVCenter);
    label_ = textLabel(label, 12, QFont::Medium, withOpacity(c, 0.8), this);
    label_->setObjectName(QStringLiteral("statLabel"));
    row->addWidget(label_, 0, Qt::AlignVCenter);
}

void StatCard::setValue(const QString& value) {
    value_->setText(value);
}

void StatCard::setLabel(const QString& label) {
    label_->setText(label);
}

QString StatCard::value() const {
    return value_->text();
}

QString StatCard::label() const {
    return label_->text();
}

void StatCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(withOpacity(color_, 0.25), 1));
    p.setBrush(withOpacity(color_, 0.08));
    // Half a pixel in on each side puts the one-pixel border on pixel centres, which keeps it
    // sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
}

}  // namespace kv::ui
