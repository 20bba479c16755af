#include "platform/instance_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace kv {
namespace {

bool isNoRoom(int error) {
    return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// "<pid>\n<program>\n<host>\n", as Qt's lock files hold it.
void readHolder(int fd, InstanceLock::Attempt& attempt) {
    char text[512] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return;
    const QStringList lines = QString::fromUtf8(text, n).split(QLatin1Char('\n'));
    attempt.holderPid = lines.value(0).trimmed().toLongLong();
    attempt.holderHost = lines.value(2).trimmed();
}

bool isAlive(qint64 pid) {
    return pid > 0 && pid != QCoreApplication::applicationPid() &&
           (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// Whether `fd` is still the file at `path` (a holder that lets go removes it; a new one may be there).
bool stillAt(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

}  // namespace

InstanceLock::Attempt InstanceLock::acquire(const QString& path) {
    const QByteArray file = QFile::encodeName(path);
    Attempt attempt;
    for (int tries = 0; tries < 5; ++tries) {
        const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            attempt.outcome = isNoRoom(errno) ? Outcome::noRoom : Outcome::failed;
            attempt.error = systemError(errno);
            return attempt;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            readHolder(fd, attempt);
            if (error == EWOULDBLOCK) {
                ::close(fd);
                attempt.outcome = Outcome::heldByOther;
                return attempt;
            }
            // No such locks here: the process the file names decides.
            if (isAlive(attempt.holderPid)) {
                ::close(fd);
                attempt.outcome = Outcome::heldByOther;
                return attempt;
            }
            attempt.holderPid = 0;
            attempt.holderHost.clear();
        }
        if (!stillAt(fd, file)) {
            ::close(fd);
            continue;
        }
        const QByteArray holder = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                                  QCoreApplication::applicationName().toUtf8() + '\n' +
                                  QSysInfo::machineHostName().toUtf8() + '\n';
        qsizetype written = 0;
        int error = 0;
        while (written < holder.size() && error == 0) {
            const ssize_t n = ::pwrite(fd, holder.constData() + written,
                                       static_cast<size_t>(holder.size() - written), written);
            if (n > 0) {
                written += n;
            } else if (n < 0 && errno != EINTR) {
                error = errno;
            } else if (n == 0) {
                error = EIO;
            }
        }
        if (error == 0 && ::ftruncate(fd, holder.size()) != 0) error = errno;
        if (error != 0) {
            ::close(fd);
            attempt.outcome = isNoRoom(error) ? Outcome::noRoom : Outcome::failed;
            attempt.error = systemError(error);
            return attempt;
        }
        attempt.outcome = Outcome::held;
        attempt.lock.reset(new InstanceLock(path, fd));
        return attempt;
    }
    attempt.outcome = Outcome::failed;
    attempt.error = QStringLiteral("the lock file keeps changing");
    return attempt;
}

InstanceLock::~InstanceLock() {
    // Removed while still held, so that no one locks a file about to go.
    ::unlink(QFile::encodeName(path_).constData());
    ::close(fd_);
}

}  // namespace kv
