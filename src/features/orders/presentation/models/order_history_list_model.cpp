/*
 * Feeds the order cards from rows_ and turns each new set of rows into the smallest change the
 * view can take: nothing, an insertion at the end, or a reset. The open order is kept as an id
 * rather than a row number, so it survives a reset, and rowOf() turns it into a row when its card
 * has to be repainted.
 */
#include "features/orders/presentation/models/order_history_list_model.h"

#include <algorithm>
#include <iterator>

#include "features/orders/presentation/logic/order_history_view.h"

namespace kv {

void OrderHistoryListModel::setRows(std::vector<HistoryRow> rows) {
    if (rows == rows_) return;
    // Each row already shown has to be equal, not merely have the same id: one changed status
    // among the old rows leads to a reset.
    const bool extends = rows.size() > rows_.size() && std::equal(rows_.begin(), rows_.end(), rows.begin());
    if (!extends) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
        return;
    }
    const int first = rowCount();
    // The last row is inclusive: going from 50 rows to 100 announces 50 to 99.
    beginInsertRows({}, first, static_cast<int>(rows.size()) - 1);
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin() + first),
                 std::make_move_iterator(rows.end()));
    endInsertRows();
}

int OrderHistoryListModel::rowOf(std::int64_t orderId) const {
    const auto it =
        std::find_if(rows_.begin(), rows_.end(), [&](const HistoryRow& r) { return r.order.id == orderId; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

void OrderHistoryListModel::setSelected(std::optional<std::int64_t> orderId) {
    if (orderId == selected_) return;
    const std::optional<std::int64_t> before = selected_;
    // Set before the signals go out, because a view may call data() from within them and must find
    // the new selection.
    selected_ = orderId;
    changed(before);
    changed(selected_);
}

void OrderHistoryListModel::changed(std::optional<std::int64_t> orderId) {
    if (!orderId) return;
    // An order that is selected but filtered out has no row, so nothing is emitted.
    if (const int at = rowOf(*orderId); at >= 0) Q_EMIT dataChanged(index(at), index(at), {SelectedRole});
}

int OrderHistoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant OrderHistoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const HistoryRow& r = row(index.row());
    const OrderSummary& o = r.order;
    switch (role) {
        case NumberRole:
            return historyNumber(o);
        case OrderIdRole:
            return QVariant::fromValue<qint64>(o.id);
        case StatusRole:
            return o.status;
        case PaymentMethodRole:
            return o.paymentMethod;
        case CreatedAtRole:
            return o.createdAt;
        case CustomerNameRole:
            return o.customerName ? QVariant(*o.customerName) : QVariant();
        case LinesTextRole:
            return cardLinesText(r.firstNames, o.lineCount);
        case TotalRole:
            return o.total.toDouble();
        case LineCountRole:
            return o.lineCount;
        case RefundOrderRole:
            return isRefundOrder(o);
        case RefundedRole:
            return o.refunded;
        case SelectedRole:
            return selected_ == o.id;
        default:
            return {};
    }
}

}  // namespace kv
