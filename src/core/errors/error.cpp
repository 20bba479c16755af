#include "core/errors/error.h"

namespace kv {

const Json& Error::reply() const noexcept {
    static const Json none;
    return none;
}

ErrorKind errorKind(const std::exception& error) noexcept {
    if (const auto* e = dynamic_cast<const Error*>(&error)) return e->kind();
    return ErrorKind::Other;
}

}  // namespace kv
