#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace kv::test {

// A folder on a disk that is full, for real: a small tmpfs mounted over it for the test's lifetime and
// filled to its last byte, so that a write into it fails with ENOSPC, as on a terminal whose disk is
// full. Mounting takes root (the tests run as root in CI); where it cannot be mounted, `mounted()` is
// false and `why()` says why, for the test to skip. What the folder held before comes back once the
// tmpfs is unmounted (at the end, lazily: a file still open in it does not hold it up).
class FullDisk {
public:
    explicit FullDisk(const QString& folder, int kibibytes = 256) : folder_(QDir::cleanPath(folder)) {
        QDir().mkpath(folder_);
        const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(folder_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.c_str()) != 0) {
            why_ = QStringLiteral("a tmpfs cannot be mounted on %1: %2")
                       .arg(folder_, QString::fromLocal8Bit(std::strerror(errno)));
            return;
        }
        mounted_ = true;
    }
    ~FullDisk() {
        if (mounted_) ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return mounted_; }
    const QString& why() const { return why_; }
    const QString& folder() const { return folder_; }

    // Takes every byte left: from here on a write into the folder fails with ENOSPC. Gives whether
    // the disk is full.
    bool fill() {
        const QByteArray path = QFile::encodeName(QDir(folder_).filePath(QStringLiteral(".filler")));
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::vector<char> block(4096, 'f');
        int error = 0;
        for (;;) {
            const ssize_t n = ::write(fd, block.data(), block.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = errno;
                break;
            }
        }
        // The last few bytes of a page, taken one at a time.
        while (error == ENOSPC && ::write(fd, block.data(), 1) == 1) {
        }
        ::close(fd);
        return error == ENOSPC;
    }
    // Gives the room back: writes succeed again.
    void empty() { QFile::remove(QDir(folder_).filePath(QStringLiteral(".filler"))); }

private:
    QString folder_;
    QString why_;
    bool mounted_ = false;
};

}  // namespace kv::test
