/*
 * Turns users into JSON text for the encrypted store and reads the list back, with the list and
 * the signed-in user under separate keys.
 */
#include "features/auth/data/auth_local_data_source_impl.h"

#include "core/errors/exceptions.h"

namespace kv {

AuthLocalDataSourceImpl::AuthLocalDataSourceImpl(std::shared_ptr<SecureStore> store)
    : store_(std::move(store)) {}

QList<UserDto> AuthLocalDataSourceImpl::getCachedUsers() {
    const std::optional<QString> text = store_->read(QString::fromLatin1(kCachedUsersKey));
    // Nothing stored is a normal first state and gives an empty list, unlike a stored value that
    // cannot be read, which throws.
    if (!text) return {};
    // The decoder's own message quotes the text around the fault, which may hold a PIN.
    const Json json = parseJsonOrDiscarded(text->toStdString());
    if (json.is_discarded())
        throw Exception(QStringLiteral("The cached user list is not valid JSON"), ErrorKind::Cache);
    if (!json.is_array())
        throw Exception(QStringLiteral("The cached user list is not a JSON array"), ErrorKind::Cache);
    QList<UserDto> users;
    users.reserve(static_cast<qsizetype>(json.size()));
    // One unreadable user throws out of the loop, so the caller gets the full list or an error,
    // never a shortened list.
    for (const Json& element : json) users.append(UserDto::fromJson(element));
    return users;
}

void AuthLocalDataSourceImpl::cacheUsers(const QList<UserDto>& users) {
    // Starting from an explicit array stores an empty list as [] rather than null, which
    // getCachedUsers would refuse.
    Json array = Json::array();
    for (const UserDto& user : users) array.push_back(user.toJson());
    store_->write(QString::fromLatin1(kCachedUsersKey), QString::fromStdString(array.dump()));
}

void AuthLocalDataSourceImpl::cacheCurrentUser(const UserDto& user) {
    store_->write(QString::fromLatin1(kCurrentUserKey), QString::fromStdString(user.toJson().dump()));
}

void AuthLocalDataSourceImpl::clearCurrentUser() {
    store_->remove(QString::fromLatin1(kCurrentUserKey));
}

}  // namespace kv
