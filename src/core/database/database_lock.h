#pragma once

#include <QString>

#include <memory>

#include "platform/instance_lock.h"

namespace kv::db {

// One process at a time on a database file: a lock file beside it ("<file>.lock", holding the
// holder's process id, host and program name) kept while the process runs (an InstanceLock). A
// lock left by a process that has died is taken over, whatever the disk; one held by a live process
// refuses the second. A full disk is said to be one, never taken for another terminal. SQLite alone
// would let two programs share the file, each keeping its own idea of the catalogue, the orders not
// yet sent and the search: two terminals on one profile would send the same sales twice.
class DatabaseLock {
public:
    // The lock of the database at `databasePath`, or nothing with `refusal` saying why (another
    // process holds it, the disk is full, or the lock file cannot be made).
    static std::unique_ptr<DatabaseLock> acquire(const QString& databasePath, QString* refusal);

    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

    static QString lockPathOf(const QString& databasePath) { return databasePath + QStringLiteral(".lock"); }

private:
    explicit DatabaseLock(std::unique_ptr<InstanceLock> lock) : lock_(std::move(lock)) {}
    std::unique_ptr<InstanceLock> lock_;
};

}  // namespace kv::db
