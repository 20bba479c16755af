/*
 * Builds the store's bulk and checking operations from the single-key virtual calls, so a backend
 * need not override them; check() relies on containsKey() throwing for a bad store.
 */
#include "platform/secure_store.h"

namespace kv {

std::map<QString, QString> SecureStore::readMany(const QStringList& keys) {
    std::map<QString, QString> out;
    for (const auto& key : keys) {
        if (auto value = read(key)) out.emplace(key, *value);
    }
    return out;
}

void SecureStore::writeMany(const std::map<QString, QString>& values) {
    for (const auto& [key, value] : values) write(key, value);
}

void SecureStore::check() {
    containsKey(QString());
}

QStringList SecureStore::setAsideDamaged() {
    check();
    return {};
}

}  // namespace kv
