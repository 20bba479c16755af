/*
 * Takes the lock file beside a database for this process, or turns the failed attempt into a
 * message for the user. The folder is made first, then the lock is tried once, and its outcome
 * alone decides between an owning object and a null pointer with the reason.
 */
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
    const QString lockPath = lockPathOf(databasePath);
    InstanceLock::Attempt attempt = InstanceLock::acquire(lockPath);
    if (attempt.outcome == InstanceLock::Outcome::held) {
        // Only after the lock is held, so a file that another process holds is left untouched.
        PrivateFile::restrict(lockPath);
        // The constructor is private, which std::make_unique could not call.
        return std::unique_ptr<DatabaseLock>(new DatabaseLock(std::move(attempt.lock)));
    }
    // A caller that passes no `refusal` learns only that the lock was not obtained.
    if (!refusal) return nullptr;
    const QString shownPath = QDir::toNativeSeparators(lockPath);
    switch (attempt.outcome) {
        case InstanceLock::Outcome::heldByOther:
            *refusal = attempt.holderPid > 0
                           ? QStringLiteral(
                                 "Kortiva POS is already running on this terminal's data (process %1 on "
                                 "%2). Only one can use it at a time; close the other one first.")
                                 .arg(attempt.holderPid)
                                 .arg(attempt.holderHost)
                           : QStringLiteral(
                                 "Kortiva POS is already running on this terminal's data. Only one can "
                                 "use it at a time; close the other one first.");
            break;
        // Both values go into one arg() call, so a path containing "%2" is shown as it is; chained
        // calls would put the error text inside it.
        case InstanceLock::Outcome::noRoom:
            *refusal = QStringLiteral(
                           "Kortiva POS cannot start: the disk is full (%1: %2). Free some space, then "
                           "start it again.")
                           .arg(shownPath, attempt.error);
            break;
        default:
            *refusal = QStringLiteral("The terminal's data cannot be locked for this program (%1: %2).")
                           .arg(shownPath, attempt.error);
            break;
    }
    return nullptr;
}

// Destroys the sole owner of the InstanceLock, so the caller keeps the object for as long as it
// uses the database.
DatabaseLock::~DatabaseLock() = default;

}  // namespace kv::db
