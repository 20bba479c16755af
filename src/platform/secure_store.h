#pragma once

#include <QString>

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
};

}  // namespace kv
