/*
 * Offers the staff list to Qt views as a flat list whose data() gives names, while user() hands
 * painting code the whole record.
 */
#include "features/auth/presentation/widgets/user_list_model.h"

namespace kv {

void UserListModel::setUsers(const QList<User>& users) {
    if (users == users_) return;
    beginResetModel();
    users_ = users;
    endResetModel();
}

int UserListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows here have no children.
    return parent.isValid() ? 0 : static_cast<int>(users_.size());
}

QVariant UserListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= users_.size()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return users_.at(index.row()).name;
    return {};
}

}  // namespace kv
