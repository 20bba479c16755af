#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <optional>
#include <vector>

#include "features/orders/domain/order_history_rows.h"

namespace kv {

// The order history's list as its cards read it: the shown rows (the loaded or found orders the
// filter and the search keep), newest first, and which of them is open in the detail panel. A page
// read on demand is added after the rows already shown, without a reset (the list keeps its place);
// opening another order repaints its card and the one open before, nothing else.
class OrderHistoryListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        NumberRole = Qt::DisplayRole,  // "#" and the reference, or the local id
        OrderIdRole = Qt::UserRole + 1,
        StatusRole,         // int: the order's status
        PaymentMethodRole,  // as stored
        CreatedAtRole,      // QDateTime
        CustomerNameRole,   // QString, or an invalid value without a customer
        LinesTextRole,      // the first lines' names ("Tea · Milk · Bread  +2 more")
        TotalRole,          // double
        LineCountRole,      // int
        RefundOrderRole,    // bool: the order gives money back for another
        RefundedRole,       // bool: a completed refund of it is stored
        SelectedRole,       // bool: open in the detail panel
    };

    using QAbstractListModel::QAbstractListModel;

    // Shows `rows`: nothing changes when they are the rows shown, rows after the shown ones are
    // inserted at the end, anything else resets the list.
    void setRows(std::vector<HistoryRow> rows);
    const std::vector<HistoryRow>& rows() const { return rows_; }
    const HistoryRow& row(int at) const { return rows_.at(static_cast<std::size_t>(at)); }
    // The row of order `orderId`, or -1.
    int rowOf(std::int64_t orderId) const;

    // The order open in the detail panel (none: no card is marked).
    void setSelected(std::optional<std::int64_t> orderId);
    std::optional<std::int64_t> selected() const { return selected_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void changed(std::optional<std::int64_t> orderId);

    std::vector<HistoryRow> rows_;
    std::optional<std::int64_t> selected_;
};

}  // namespace kv
