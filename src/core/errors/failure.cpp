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
        default:
            return "Failure";
    }
}

const QString& NetworkFailure::noConnectionMessage() {
    static const QString m = QStringLiteral("No internet connection. Please check your network.");
    return m;
}

const QString& OfflineQueuedFailure::savedOfflineMessage() {
    return OfflineQueuedException::text();
}

}  // namespace kv
