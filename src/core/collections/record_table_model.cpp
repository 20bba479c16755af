/*
 * Answers header queries from the column descriptions and decides which source rows the proxy lets
 * through. The proxy keeps a search text and named filters, and changing either runs the row
 * filter again, which tests source rows with passes. countMatching uses the same test, so its
 * counts agree with what the table would show.
 */
#include "core/collections/record_table_model.h"

#include "core/i18n/app_translations.h"

namespace kv {

int RecordTableModelBase::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordTableModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const ColumnInfo& c = columnInfo(section);
    switch (role) {
        case Qt::DisplayRole:
            return c.titleKey.isEmpty() ? QString() : kv::tr(c.titleKey.toStdString());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(
                Qt::Alignment((c.numeric ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter));
        case cellRole::kind:
            return static_cast<int>(c.kind);
        default:
            return {};
    }
}

void RecordTableModelBase::retranslate() {
    // With no columns the last section would be -1, an invalid range to signal.
    if (!columns_.empty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

RecordFilterProxy::RecordFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {
    setSortRole(cellRole::sort);
    setSortLocaleAware(false);
    setDynamicSortFilter(true);
}

void RecordFilterProxy::setSourceModel(QAbstractItemModel* model) {
    // Set before the base call, since filtering reads it; a model of another type leaves it null,
    // and the search is then ignored.
    records_ = dynamic_cast<const RecordTableModelBase*>(model);
    QSortFilterProxyModel::setSourceModel(model);
}

void RecordFilterProxy::setSearchText(const QString& text) {
    // The search keys are lower-cased too, so a plain case-sensitive contains is enough.
    const QString lowered = text.toLower();
    if (lowered == search_) return;
    search_ = lowered;
    invalidateRowsFilter();
}

void RecordFilterProxy::setFilter(const QString& name, RowPredicate predicate) {
    if (predicate) {
        // Predicates cannot be compared, so setting one filters again even if it is the same.
        filters_[name] = std::move(predicate);
    } else if (filters_.erase(name) == 0) {
        return;
    }
    invalidateRowsFilter();
}

int RecordFilterProxy::countMatching(const RowPredicate& extra, const QString& ignoring) const {
    if (!sourceModel()) return 0;
    int count = 0;
    const int rows = sourceModel()->rowCount();
    // Walks the source rows, not the shown ones, so rows hidden only by the ignored filter still
    // count.
    for (int row = 0; row < rows; ++row) {
        if (passes(row, ignoring) && (!extra || extra(row))) ++count;
    }
    return count;
}

int RecordFilterProxy::sourceRow(int row) const {
    return mapToSource(index(row, 0)).row();
}

bool RecordFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (sourceParent.isValid()) return false;
    return passes(sourceRow, {});
}

bool RecordFilterProxy::passes(int sourceRow, const QString& ignoring) const {
    // A row without a search key yields an empty text, so any search hides it.
    if (!search_.isEmpty() && records_ && !records_->searchKey(sourceRow).contains(search_)) return false;
    for (const auto& [name, predicate] : filters_) {
        if (name != ignoring && !predicate(sourceRow)) return false;
    }
    return true;
}

}  // namespace kv
