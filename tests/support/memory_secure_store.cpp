/*
 * Every operation looks at its failure switches before it touches the map, so a call that throws
 * leaves both the entries and the log as they were. The switches are read at each call, so a test
 * can flip them midway.
 */
#include "memory_secure_store.h"

namespace kv::test {

std::optional<QString> MemorySecureStore::read(const QString& key) {
    if (failAll || failReads.contains(key)) throw SecureStoreError("read failed: " + key.toStdString());
    if (auto it = entries.find(key); it != entries.end()) return it->second;
    return std::nullopt;
}

void MemorySecureStore::write(const QString& key, const QString& value) {
    if (failAll || failWrites.contains(key)) throw SecureStoreError("write failed: " + key.toStdString());
    entries[key] = value;
    writes.emplace_back(key, value);
}

void MemorySecureStore::writeMany(const std::map<QString, QString>& values) {
    // Checks the whole batch before storing any of it: with keys a and b, and b set to fail, a is
    // neither stored nor logged.
    for (const auto& [key, value] : values) {
        if (failAll || failWrites.contains(key)) throw SecureStoreError("write failed: " + key.toStdString());
    }
    for (const auto& [key, value] : values) {
        entries[key] = value;
        writes.emplace_back(key, value);
    }
}

void MemorySecureStore::remove(const QString& key) {
    if (failAll || failRemoves.contains(key)) throw SecureStoreError("delete failed: " + key.toStdString());
    entries.erase(key);
    // Logged even when the key held nothing.
    writes.emplace_back(key, QStringLiteral("<removed>"));
}

bool MemorySecureStore::containsKey(const QString& key) {
    if (failAll || failReads.contains(key)) throw SecureStoreError("read failed: " + key.toStdString());
    return entries.contains(key);
}

}  // namespace kv::test
