/*
 * Creates files and folders for their owner alone and replaces a file's content in a single
 * rename. PrivateFileWriter fills a temporary file beside the target: the constructor makes it,
 * add extends it, and commit flushes it and renames it over the target; without a commit the
 * destructor deletes it. PrivateFile::write runs these steps in one go, while append extends the
 * file in place and tries to cut it back when a write or flush fails. Failures of these are thrown
 * as FileWriteError; setAside, which moves a file to a free name, logs its own and returns an
 * empty string.
 */
#include "platform/private_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPrivateFile, "kortiva.files")

namespace kv {
namespace {

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

QString systemMessage(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail(const QString& path, int error, const QString& what) {
    throw FileWriteError(path, error, QStringLiteral("%1 %2: %3").arg(what, path, systemMessage(error)));
}

// Closes a descriptor once; the error of the first close is kept for the caller to check.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    int close() {
        const int rc = ::close(fd);
        // Forgotten even when close reports an error: Linux has released the number by then, and a
        // second close could hit a descriptor opened elsewhere in the meantime.
        fd = -1;
        return rc;
    }
};

// Repeats the call because write may take fewer bytes than asked, and starts again when a signal
// interrupts it.
void writeAll(int fd, const QByteArray& data, const QString& path) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(path, errno, QStringLiteral("Could not write"));
        }
        // No progress and no error code: reported as EIO, since trying again could loop for ever.
        if (n == 0) fail(path, EIO, QStringLiteral("Could not write"));
        p += n;
        left -= n;
    }
}

// A rename is recorded in the folder, so the folder needs a flush of its own. A failure is only
// logged, because the new content is already in place.
void syncFolder(const QString& folder) {
    Descriptor dir{::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd < 0 || ::fsync(dir.fd) != 0) {
        // The rename is done; only its durability across a power cut is less certain.
        qCWarning(lcPrivateFile).noquote()
            << "could not flush the folder" << folder << ":" << systemMessage(errno);
    }
}

}  // namespace

FileWriteError::FileWriteError(QString path, int errorCode, const QString& message)
    : std::runtime_error(message.toStdString()), path_(std::move(path)), errorCode_(errorCode) {}

// A full disk, a used-up quota and a file over the size limit count alike.
bool FileWriteError::isOutOfSpace() const {
    return errorCode_ == ENOSPC || errorCode_ == EDQUOT || errorCode_ == EFBIG;
}

// Makes missing parents first by calling itself: for a/b/c with only a present, it makes b, then
// c. Folders that already exist keep their mode.
void PrivateFile::ensureFolder(const QString& path) {
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir()) return;
    const QString parent = QFileInfo(absolute).absolutePath();
    // The root is its own parent; without this test the recursion would not end there.
    if (parent != absolute) ensureFolder(parent);
    const QByteArray name = native(absolute);
    if (::mkdir(name.constData(), 0700) != 0) {
        if (errno == EEXIST && QFileInfo(absolute).isDir()) return;  // made meanwhile by another
        fail(absolute, errno, QStringLiteral("Could not create the folder"));
    }
    // mkdir's mode passes through the umask: a umask that takes the owner's rights away would
    // leave a folder the terminal cannot use.
    ::chmod(name.constData(), 0700);
}

// A missing file counts as success, as there is nothing to restrict. Other failures give false and
// are not thrown.
bool PrivateFile::restrict(const QString& path) {
    struct stat st {};
    const QByteArray name = native(path);
    if (::stat(name.constData(), &st) != 0) return errno == ENOENT;
    // A folder also needs the execute bit, without which its owner could not enter it.
    const mode_t wanted = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if ((st.st_mode & 07777) == wanted) return true;
    return ::chmod(name.constData(), wanted) == 0;
}

// If add or commit throws, the writer's destructor removes the temporary file.
void PrivateFile::write(const QString& path, const QByteArray& data) {
    PrivateFileWriter file(path);
    file.add(data);
    file.commit();
}

PrivateFileWriter::PrivateFileWriter(const QString& path) : path_(path) {
    const QFileInfo info(path);
    PrivateFile::ensureFolder(info.absolutePath());
    // In the target's own folder, since rename cannot move a file to another file system. mkostemp
    // replaces the X's in this buffer, so `temporary_` then holds the real name.
    temporary_ = native(info.absoluteFilePath() + QStringLiteral(".tmp-XXXXXX"));
    fd_ = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (fd_ < 0) {
        temporary_.clear();
        fail(path, errno, QStringLiteral("Could not create a file beside"));
    }
    if (::fchmod(fd_, 0600) != 0) {
        // Saved first, because close and unlink may change errno. The cleanup is done by hand
        // here: a constructor that throws does not get its destructor run.
        const int error = errno;
        ::close(fd_);
        ::unlink(temporary_.constData());
        fail(path, error, QStringLiteral("Could not make private"));
    }
}

PrivateFileWriter::~PrivateFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.isEmpty()) ::unlink(temporary_.constData());
    temporary_.clear();
}

void PrivateFileWriter::add(const QByteArray& part) {
    if (fd_ < 0) fail(path_, EBADF, QStringLiteral("Could not write"));
    writeAll(fd_, part, path_);
}

void PrivateFileWriter::commit() {
    if (fd_ < 0) fail(path_, EBADF, QStringLiteral("Could not write"));
    // The descriptor moves to a local owner, so it is closed on every way out, and a later add or
    // commit fails with EBADF.
    Descriptor out{fd_};
    fd_ = -1;
    if (::fsync(out.fd) != 0) fail(path_, errno, QStringLiteral("Could not flush"));
    if (out.close() != 0) fail(path_, errno, QStringLiteral("Could not close"));
    // The whole content is on the disk: only now may it take the old file's place.
    if (::rename(temporary_.constData(), native(path_).constData()) != 0)
        fail(path_, errno, QStringLiteral("Could not replace"));
    // The name is gone after the rename; clearing it leaves the destructor nothing to delete.
    // After a failed step above it is still set, and the temporary file is removed.
    temporary_.clear();
    syncFolder(QFileInfo(path_).absolutePath());
}

void PrivateFile::append(const QString& path, const QByteArray& data) {
    const QFileInfo info(path);
    ensureFolder(info.absolutePath());
    // The mode given here applies only to a new file, and then through the umask; the fchmod below
    // covers a file that was already there.
    Descriptor out{::open(native(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600)};
    if (out.fd < 0) fail(path, errno, QStringLiteral("Could not open"));
    struct stat st {};
    // The size before the addition is the length the file is cut back to on failure.
    if (::fstat(out.fd, &st) != 0) fail(path, errno, QStringLiteral("Could not read the size of"));
    try {
        if ((st.st_mode & 07777) != 0600 && ::fchmod(out.fd, 0600) != 0)
            fail(path, errno, QStringLiteral("Could not make private"));
        writeAll(out.fd, data, path);
        if (::fdatasync(out.fd) != 0) fail(path, errno, QStringLiteral("Could not flush"));
        if (out.close() != 0) fail(path, errno, QStringLiteral("Could not close"));
    } catch (...) {
        // No half of the addition stays behind.
        if (out.fd >= 0 && ::ftruncate(out.fd, st.st_size) != 0) {
            qCWarning(lcPrivateFile).noquote() << "could not cut" << path << "back:" << systemMessage(errno);
        }
        throw;
    }
}

// Gives the new path, or an empty string when there was no file or it could not be moved.
// Companions are the same path with a suffix added.
QString PrivateFile::setAside(const QString& path, const QString& reason, const QStringList& companions) {
    if (!QFileInfo::exists(path)) return {};
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = QStringLiteral("%1.%2-%3").arg(path, reason, stamp);
    QString target = base;
    // The stamp is exact only to the second, so a name may be taken: the tries are base, base-2,
    // base-3 and so on. RENAME_NOREPLACE makes the check and the move one step, leaving no gap for
    // another process to create the target.
    for (int n = 2;; ++n) {
        // Never over a file kept aside earlier.
        if (::renameat2(AT_FDCWD, native(path).constData(), AT_FDCWD, native(target).constData(),
                        RENAME_NOREPLACE) == 0) {
            break;
        }
        if (errno != EEXIST) {
            qCWarning(lcPrivateFile).noquote()
                << "could not set" << path << "aside as" << target << ":" << systemMessage(errno);
            return {};
        }
        target = QStringLiteral("%1-%2").arg(base).arg(n);
    }
    restrict(target);
    // Companions get the suffix on the final target, number included, so the set still matches by
    // name. One that cannot be moved is logged and left, and the main file stays aside.
    for (const QString& suffix : companions) {
        const QString from = path + suffix;
        if (!QFileInfo::exists(from)) continue;
        const QString to = target + suffix;
        if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(),
                        RENAME_NOREPLACE) != 0) {
            qCWarning(lcPrivateFile).noquote()
                << "could not set" << from << "aside as" << to << ":" << systemMessage(errno);
            continue;
        }
        restrict(to);
    }
    return target;
}

}  // namespace kv
