#include "core/ui/stat_row.h"

#include "core/ui/flow_layout.h"
#include "core/ui/stat_card.h"

namespace kv::ui {

StatRow::StatRow(const std::vector<Entry>& entries, QWidget* parent, bool fill) : QWidget(parent) {
    // Cards that do not fit go on to further lines, as even as they fit, each as tall as its line.
    auto* flow = new FlowLayout(this, {.spacing = 12, .fill = fill, .even = true, .fullHeight = true});
    for (const Entry& e : entries) {
        auto* card = new StatCard(e.icon, QStringLiteral("0"), {}, e.color, this);
        flow->addWidget(card);
        cards_.push_back(card);
    }
    QSizePolicy policy(fill ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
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
