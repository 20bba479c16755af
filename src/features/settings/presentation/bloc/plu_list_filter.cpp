/*
 * Keeps two lists: the full records, which stay as constructed, and the shown copy, which a search
 * rebuilds from the full one and a sort reorders in place. Both paths end in the same sort, so the
 * chosen column and direction outlast a new search.
 */
#include "features/settings/presentation/bloc/plu_list_filter.h"

#include <algorithm>
#include <utility>

namespace kv {

PluListFilter::PluListFilter(std::vector<ScalePluEntry> entries)
    : entries_(std::move(entries)), shown_(entries_) {}

void PluListFilter::setQuery(const QString& text) {
    query_ = text;
    const QString needle = text.toLower();
    shown_.clear();
    for (const ScalePluEntry& entry : entries_) {
        // An empty text keeps every record. Digits match anywhere in the number, so "12" finds 12,
        // 112 and 3120.
        if (needle.isEmpty() || entry.name.toLower().contains(needle) ||
            QString::number(entry.plu).contains(needle)) {
            shown_.push_back(entry);
        }
    }
    sort();
}

void PluListFilter::setSort(SortKey key) {
    if (key == key_) {
        ascending_ = !ascending_;
    } else {
        key_ = key;
        ascending_ = true;
    }
    sort();
}

void PluListFilter::sort() {
    auto less = [this](const ScalePluEntry& a, const ScalePluEntry& b) {
        switch (key_) {
            case SortKey::name:
                return a.name < b.name;  // by character codes: capitals first
            case SortKey::price:
                return a.price < b.price;
            case SortKey::plu:
                break;
        }
        return a.plu < b.plu;
    };
    if (ascending_) {
        std::stable_sort(shown_.begin(), shown_.end(), less);
    } else {
        // Swapping the arguments, instead of reversing an ascending result, leaves records with
        // equal keys in their earlier order.
        std::stable_sort(shown_.begin(), shown_.end(),
                         [&](const auto& a, const auto& b) { return less(b, a); });
    }
}

}  // namespace kv
