#pragma once

#include <QAbstractTableModel>

#include "core/ui/dialog.h"
#include "features/device/hardware/scale_profile.h"
#include "features/settings/presentation/bloc/plu_list_filter.h"

class QLabel;

namespace kv::ui {
class Badge;
}
class QLineEdit;
class QTableView;

namespace kv {

// The records of the PLU list viewer as a table: number, name (with the unit under it), price.
class PluEntryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit PluEntryModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    void setEntries(std::vector<ScalePluEntry> entries);
    const std::vector<ScalePluEntry>& entries() const { return entries_; }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<ScalePluEntry> entries_;
};

// The PLU records read back from a network scale: searchable by number or name, sortable by
// number, name or price, read-only. Changes nothing and gives nothing back.
class PluListDialog : public ui::Dialog {
    Q_OBJECT
public:
    PluListDialog(QWidget* host, const ScaleProfile& profile, std::vector<ScalePluEntry> entries);

    QLineEdit* searchField() const { return search_; }
    QAbstractButton* sortHeader(PluListFilter::SortKey key) const;
    const PluListFilter& filter() const { return filter_; }
    QString countText() const;
    QString emptyText() const;
    QString subtitleText() const;

private:
    void refresh();

    PluListFilter filter_;
    PluEntryModel* model_;
    QLineEdit* search_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* empty_ = nullptr;
    ui::Badge* count_ = nullptr;
    QLabel* subtitle_ = nullptr;
    std::array<QAbstractButton*, 3> headers_{};
};

}  // namespace kv
