/*
 * Builds the failures that reach the screens and the fixed English texts they carry. The
 * constructor gives the base only the kind's name as text form, so the message stays out of it.
 * Each fixed text is a function static, built at first use and shared by reference afterwards.
 */
#include "core/errors/failure.h"

#include "core/errors/exceptions.h"

namespace kv {

Failure::Failure(Kind kind, QString message) : Error(kind), message_(std::move(message)) {
    setText(toString());
}

const char* Failure::kindName(Kind kind) noexcept {
    switch (kind) {
        case Kind::Server:
            return "ServerFailure";
        case Kind::Cache:
            return "CacheFailure";
        case Kind::Network:
            return "NetworkFailure";
        case Kind::OfflineQueued:
            return "OfflineQueuedFailure";
        case Kind::Storage:
            return "StorageFailure";
        default:
            return "Failure";
    }
}

const QString& NetworkFailure::noConnectionMessage() {
    static const QString m = QStringLiteral("No internet connection. Please check your network.");
    return m;
}

const QString& StorageFailure::diskFullMessage() {
    // StorageFailure::outOfSpace compares the message with this text, so the wording also serves
    // as the disk-full flag and must differ from notSavedMessage.
    static const QString m =
        QStringLiteral("This terminal could not save it: its disk is full. Free some space and try again.");
    return m;
}

const QString& StorageFailure::notSavedMessage() {
    static const QString m = QStringLiteral("This terminal could not save it: its disk refused the write.");
    return m;
}

StorageFailure StorageFailure::of(const std::exception& error) {
    return StorageFailure(isOutOfSpace(error));
}

const QString& OfflineQueuedFailure::savedOfflineMessage() {
    return OfflineQueuedException::text();
}

}  // namespace kv
