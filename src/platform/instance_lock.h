#pragma once

#include <QString>

#include <memory>

namespace kv {

// A lock file that one process at a time holds: an advisory lock (flock) on the open file, which the
// kernel lets go when its holder ends, however it ends (a crash, a power cut, a full disk). Whether
// the lock is free is decided by that lock alone, never by whether the file can be written; where
// the file system has no such locks, by whether the process the file names still lives. The file
// holds the holder's process id, program and host, the way Qt's lock files do, for the message of
// whoever is refused. The file goes when its holder lets go.
class InstanceLock {
public:
    enum class Outcome {
        held,         // this process holds the lock
        heldByOther,  // another live process holds it
        noRoom,       // the disk (or the user's quota) is full: the lock file cannot be written
        failed,       // the lock file cannot be opened or locked for another reason
    };
    struct Attempt {
        Outcome outcome = Outcome::failed;
        std::unique_ptr<InstanceLock> lock;  // when held
        qint64 holderPid = 0;                // when held by another: its process, 0 when unknown
        QString holderHost;
        QString error;  // the system's words, when it failed
    };

    static Attempt acquire(const QString& path);

    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

private:
    InstanceLock(QString path, int fd) : path_(std::move(path)), fd_(fd) {}

    QString path_;
    int fd_;
};

}  // namespace kv
