#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <stdexcept>

namespace kv {

// The store could not be read or written (unreadable, tampered with, or its key is gone). Callers
// decide what that means for them; the store never replaces a file it cannot read.
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The encrypted key-value store private to the user: text values by key.
// Every operation completes before it returns, so operations never overlap.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    virtual std::optional<QString> read(const QString& key) = 0;
    virtual void write(const QString& key, const QString& value) = 0;
    virtual void remove(const QString& key) = 0;
    virtual bool containsKey(const QString& key) = 0;

    // The values of several keys in one read; a key without a value is left out of the map. A
    // record kept under several keys is read this way, so it is read as one consistent whole.
    virtual std::map<QString, QString> readMany(const QStringList& keys);
    // Writes several values as one change. The base form writes them one by one, in key order;
    // a backend that can should write them all or none.
    virtual void writeMany(const std::map<QString, QString>& values);
};

}  // namespace kv
