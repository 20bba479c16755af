/*
 * Keeps what features contribute to the panel: tabs by key, and machine providers in the order
 * they were added, which is the order the panel runs them.
 */
#include "features/backoffice/presentation/panel_tabs.h"

namespace kv {

void PanelTabRegistry::addTab(PanelTabEntry entry) {
    const QString key = entry.key;
    // A second entry under the same key replaces the first.
    tabs_[key] = std::move(entry);
}

void PanelTabRegistry::addMachines(std::function<void(ui::ProviderScope&)> provide) {
    machines_.push_back(std::move(provide));
}

const PanelTabEntry* PanelTabRegistry::find(const QString& key) const {
    const auto it = tabs_.find(key);
    return it == tabs_.end() ? nullptr : &it->second;
}

TabLoading PanelTabRegistry::loadingOf(const QString& key) const {
    const PanelTabEntry* entry = find(key);
    return entry ? entry->loading : TabLoading::byItself;
}

}  // namespace kv
