#pragma once

#include <QString>

#include "core/errors/error.h"

namespace kv {

// An error that crosses from a repository to the screens. It carries a message for the user; its
// text form is only the name of its kind, so logs never show a message meant for the screen.
// Two failures are equal when they are of the same kind with equal messages. The kind lives in the
// base, so a failure copied into a plain `Failure` keeps it. There are four: Server, Cache,
// Network and OfflineQueued.
class Failure : public Error {
public:
    using Kind = ErrorKind;

    Failure(Kind kind, QString message);

    const QString& message() const noexcept { return message_; }
    std::optional<QString> ownMessage() const override { return message_; }

    // "ServerFailure", "CacheFailure", "NetworkFailure" or "OfflineQueuedFailure".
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

// A write was put on the offline queue instead of reaching the server.
class OfflineQueuedFailure : public Failure {
public:
    static const QString& savedOfflineMessage();  // "Saved offline — will sync automatically when connected."
    explicit OfflineQueuedFailure(QString message = savedOfflineMessage())
        : Failure(Kind::OfflineQueued, std::move(message)) {}
};

}  // namespace kv
