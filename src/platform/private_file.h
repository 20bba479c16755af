#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kv {

// A file could not be written in full (the disk is full, the file grew past what the system
// allows, the folder cannot be written...). The file it was meant to replace is left as it was.
class FileWriteError : public std::runtime_error {
public:
    FileWriteError(QString path, int errorCode, const QString& message);

    const QString& path() const { return path_; }
    // The system's error number (errno), 0 when there is none.
    int errorCode() const { return errorCode_; }
    // The disk (or the user's share of it) is full, or the file would be larger than allowed.
    bool isOutOfSpace() const;

private:
    QString path_;
    int errorCode_;
};

// Files and folders private to the user running the terminal. Every file made here has mode 0600
// and every folder 0700, whatever the process's umask.
class PrivateFile {
public:
    // Replaces the file's content with `data` in one step: the bytes go to a new file beside it,
    // every write checked, flushed to the disk and closed without error, and only then renamed over
    // the old file (the folder is flushed too). On any failure the new file is removed, the old one
    // is left byte for byte, and FileWriteError is thrown. Missing folders are made (0700).
    static void write(const QString& path, const QByteArray& data);

    // Adds `data` at the end of the file (made, mode 0600, when missing), flushed to the disk before
    // it returns. On any failure the file is cut back to what it held and FileWriteError is thrown.
    static void append(const QString& path, const QByteArray& data);

    // Makes the folder and any missing parent, each new one with mode 0700. Throws FileWriteError
    // when a folder cannot be made.
    static void ensureFolder(const QString& path);

    // Brings an existing file of the terminal's own to mode 0600 (a folder to 0700); nothing happens
    // to a path that does not exist. Gives whether the path is now private (or absent).
    static bool restrict(const QString& path);

    // Moves a file out of the way, never deleting it and never over another file:
    // "<path>.<reason>-<yyyyMMdd-HHmmss>" (with "-2", "-3"... when that name is taken). Files that
    // belong with it ("<path><suffix>" for each of `companions`, such as a database's "-wal") go
    // with it, to "<new path><suffix>". Gives the new path, or empty text when the file does not
    // exist or cannot be renamed.
    static QString setAside(const QString& path, const QString& reason, const QStringList& companions = {});
};

// A file's new content written in parts as they come (a long list page by page), never held whole:
// the parts go to a new file beside it (mode 0600, every write checked), and only `commit` (flushed
// to the disk and closed without error, then renamed over the old file, the folder flushed) puts it
// in the old one's place. A writer dropped without a commit, or whose write failed, removes its new
// file: the old one is left byte for byte. Failures throw FileWriteError. Missing folders are made.
class PrivateFileWriter {
public:
    explicit PrivateFileWriter(const QString& path);
    ~PrivateFileWriter();
    PrivateFileWriter(const PrivateFileWriter&) = delete;
    PrivateFileWriter& operator=(const PrivateFileWriter&) = delete;

    void add(const QByteArray& part);
    void commit();

private:
    QString path_;
    QByteArray temporary_;  // the new file's name, until it is committed
    int fd_ = -1;
};

}  // namespace kv
