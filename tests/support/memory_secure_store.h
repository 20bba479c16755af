#pragma once

#include <QSet>
#include <QString>

#include <map>

#include "platform/secure_store.h"

namespace kv::test {

// The encrypted store's stand-in for tests: a plain map, with failures that a test can switch on
// per key and per operation, and a log of writes.
class MemorySecureStore final : public SecureStore {
public:
    std::optional<QString> read(const QString& key) override;
    void write(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    bool containsKey(const QString& key) override;
    // All or nothing, as the sealed file: when any key would fail, nothing is written.
    void writeMany(const std::map<QString, QString>& values) override;

    std::map<QString, QString> entries;
    // (key, value) in order; removes log value "<removed>"; a writeMany logs its values in key order
    std::vector<std::pair<QString, QString>> writes;
    QSet<QString> failReads, failWrites, failRemoves;
    bool failAll = false;
};

}  // namespace kv::test
