/*
 * Collects steps in the order they are added, then runs them against a locator by ascending
 * position, leaving the table itself unchanged.
 */
#include "core/di/registry_table.h"

#include <algorithm>

namespace kv {

void RegistryTable::add(int position, Step step) {
    entries_.push_back({position, std::move(step)});
}

void RegistryTable::registerAll(ServiceLocator& locator) const {
    // Sorting pointers avoids copying the std::function steps and lets this method stay const.
    std::vector<const Entry*> ordered;
    ordered.reserve(entries_.size());
    for (const auto& entry : entries_) ordered.push_back(&entry);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Entry* a, const Entry* b) { return a->position < b->position; });
    for (const Entry* entry : ordered) entry->step(locator);
}

}  // namespace kv
