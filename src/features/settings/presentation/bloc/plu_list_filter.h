#pragma once

#include <QString>

#include <vector>

#include "features/device/hardware/scale_records.h"

namespace kv {

// What the PLU list viewer shows of the records read back from a scale: a search over names and
// numbers and a sort by one column.
class PluListFilter {
public:
    enum class SortKey { plu, name, price };

    explicit PluListFilter(std::vector<ScalePluEntry> entries);

    // The records as read, until the search or the sort first changes (then sorted).
    const std::vector<ScalePluEntry>& shown() const { return shown_; }
    const std::vector<ScalePluEntry>& all() const { return entries_; }
    SortKey sortKey() const { return key_; }
    bool ascending() const { return ascending_; }
    const QString& query() const { return query_; }

    // Keeps the records whose name holds the text (any case) or whose number's digits hold it,
    // then sorts them.
    void setQuery(const QString& text);
    // The same key again turns the direction round; another key sorts ascending by it. The search
    // is not run again.
    void setSort(SortKey key);

private:
    void sort();

    std::vector<ScalePluEntry> entries_;
    std::vector<ScalePluEntry> shown_;
    QString query_;
    SortKey key_ = SortKey::plu;
    bool ascending_ = true;
};

}  // namespace kv
