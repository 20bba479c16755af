#pragma once

#include <QString>

#include "core/errors/error.h"

namespace kv {

// An error that crosses from a repository to the screens. It carries a message for the user; its
// text form is only the name of its kind, so logs never show a message meant for the screen.
// Two failures are equal when they are of the same kind with equal messages. The kind lives in the
// base, so a failure copied into a plain `Failure` keeps it. There are five: Server, Cache,
// Network, OfflineQueued and Storage.
class Failure : public Error {
public:
    using Kind = ErrorKind;

    Failure(Kind kind, QString message);

    const QString& message() const noexcept { return message_; }
    std::optional<QString> ownMessage() const override { return message_; }

    // "ServerFailure", "CacheFailure", "NetworkFailure", "OfflineQueuedFailure" or "StorageFailure".
    static const char* kindName(Kind kind) noexcept;
    QString toString() const { return QString::fromLatin1(kindName(kind())); }

    friend bool operator==(const Failure& a, const Failure& b) {
        return a.kind() == b.kind() && a.message_ == b.message_;
    }

private:
    QString message_;
};

// The server answered with an error, or a reply could not be used.
class ServerFailure : public Failure {
public:
    explicit ServerFailure(QString message) : Failure(Kind::Server, std::move(message)) {}
};

// A local check failed (a wrong PIN).
class CacheFailure : public Failure {
public:
    explicit CacheFailure(QString message) : Failure(Kind::Cache, std::move(message)) {}
};

// The server could not be reached and no local copy could serve instead.
class NetworkFailure : public Failure {
public:
    static const QString& noConnectionMessage();  // "No internet connection. Please check your network."
    explicit NetworkFailure(QString message = noConnectionMessage())
        : Failure(Kind::Network, std::move(message)) {}
};

// This terminal could not keep what it was saving on its own disk (ErrorKind::Storage): the disk is
// full, or a file or the database of its own could not be written. Its message says so in English
// (userMessage shows it in the shop's language); the system's words and the file's path stay in the
// log of whoever caught the error.
class StorageFailure : public Failure {
public:
    static const QString& diskFullMessage();  // "This terminal could not save it: its disk is full. ..."
    static const QString& notSavedMessage();  // "This terminal could not save it: its disk refused ..."
    explicit StorageFailure(bool outOfSpace)
        : Failure(Kind::Storage, outOfSpace ? diskFullMessage() : notSavedMessage()) {}
    // The failure that tells an error of kind Storage (whether its disk is full: isOutOfSpace).
    static StorageFailure of(const std::exception& error);

    bool outOfSpace() const { return message() == diskFullMessage(); }
};

// A write was put on the offline queue instead of reaching the server.
class OfflineQueuedFailure : public Failure {
public:
    static const QString& savedOfflineMessage();  // "Saved offline — will sync automatically when connected."
    explicit OfflineQueuedFailure(QString message = savedOfflineMessage())
        : Failure(Kind::OfflineQueued, std::move(message)) {}
};

}  // namespace kv
