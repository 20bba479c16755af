#include "core/database/database_lock.h"

#include <QDir>
#include <QFileInfo>

#include "platform/private_file.h"

namespace kv::db {

std::unique_ptr<DatabaseLock> DatabaseLock::acquire(const QString& databasePath, QString* refusal) {
    try {
        PrivateFile::ensureFolder(QFileInfo(databasePath).absolutePath());
    } catch (const FileWriteError&) {
        // Without its folder the lock file cannot be made either: the refusal below says so.
    }
    std::unique_ptr<DatabaseLock> lock(new DatabaseLock(lockPathOf(databasePath)));
    // Stale only when its process is gone, however old (a till runs for weeks).
    lock->file_.setStaleLockTime(0);
    if (lock->file_.tryLock(0)) {
        PrivateFile::restrict(lockPathOf(databasePath));
        return lock;
    }
    if (refusal) {
        qint64 pid = 0;
        QString host, program;
        if (lock->file_.error() == QLockFile::LockFailedError &&
            lock->file_.getLockInfo(&pid, &host, &program)) {
            *refusal = QStringLiteral(
                           "Kortiva POS is already running on this terminal's data (process %1 on %2). "
                           "Only one can use it at a time; close the other one first.")
                           .arg(pid)
                           .arg(host);
        } else {
            *refusal = QStringLiteral("The terminal's data cannot be locked for this program (%1).")
                           .arg(QDir::toNativeSeparators(lockPathOf(databasePath)));
        }
    }
    return nullptr;
}

DatabaseLock::~DatabaseLock() = default;

}  // namespace kv::db
