#include "core/errors/error.h"

#include "core/errors/failure.h"
#include "platform/private_file.h"
#include "platform/secure_store.h"

namespace kv {

const Json& Error::reply() const noexcept {
    static const Json none;
    return none;
}

ErrorKind errorKind(const std::exception& error) noexcept {
    if (const auto* e = dynamic_cast<const Error*>(&error)) return e->kind();
    // The platform's errors know no kinds: those that say a write of this terminal's own failed are
    // told as what they are, never as the server's or the network's.
    if (dynamic_cast<const FileWriteError*>(&error)) return ErrorKind::Storage;
    if (const auto* store = dynamic_cast<const SecureStoreError*>(&error);
        store && store->problem() == SecureStoreError::Problem::writeFailed)
        return ErrorKind::Storage;
    return ErrorKind::Other;
}

bool outcomeUnknown(const std::exception& error) noexcept {
    const auto* e = dynamic_cast<const Error*>(&error);
    return e && e->outcomeUnknown();
}

bool outcomeUnknown(std::exception_ptr error) noexcept {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return outcomeUnknown(e);
    } catch (...) {
    }
    return false;
}

bool isOutOfSpace(const std::exception& error) noexcept {
    if (const auto* file = dynamic_cast<const FileWriteError*>(&error)) return file->isOutOfSpace();
    if (const auto* store = dynamic_cast<const SecureStoreError*>(&error)) return store->isOutOfSpace();
    if (const auto* failure = dynamic_cast<const StorageFailure*>(&error)) return failure->outOfSpace();
    return false;
}

}  // namespace kv
