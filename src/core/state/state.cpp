/*
 * Defines the state log category and the error keepAlive() raises when no shared_ptr owns the
 * object it runs in.
 */
#include "core/state/cubit.h"

#include <stdexcept>

#include "core/di/service_locator.h"

Q_LOGGING_CATEGORY(lcState, "kortiva.state")

namespace kv::detail {

void throwNotSharedOwner(const std::type_info& type) {
    throw std::logic_error(demangledTypeName(type) +
                           " must be owned by a std::shared_ptr: its work keeps it alive while it waits");
}

}  // namespace kv::detail
