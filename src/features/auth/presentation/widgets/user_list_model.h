#pragma once

#include <QAbstractListModel>
#include <QList>

#include "features/auth/domain/entities/user.h"

namespace kv {

// The staff members shown on user selection, in list order; the screen hands it each list it reads.
class UserListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Replaces the list; an equal list changes nothing.
    void setUsers(const QList<User>& users);
    const QList<User>& users() const { return users_; }
    const User& user(int row) const { return users_.at(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<User> users_;
};

}  // namespace kv
