#include "core/ui/stat_row.h"

#include <QHBoxLayout>

#include "core/ui/stat_card.h"

namespace kv::ui {

StatRow::StatRow(const std::vector<Entry>& entries, QWidget* parent, bool fill) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const Entry& e : entries) {
        auto* card = new StatCard(e.icon, QStringLiteral("0"), {}, e.color, this);
        row->addWidget(card, fill ? 1 : 0);
        cards_.push_back(card);
    }
    if (!fill) row->addStretch(1);
}

void StatRow::set(int index, const QString& value, const QString& label) {
    StatCard* c = card(index);
    c->setValue(value);
    c->setLabel(label);
}

QString StatRow::value(int index) const {
    return card(index)->value();
}

}  // namespace kv::ui
