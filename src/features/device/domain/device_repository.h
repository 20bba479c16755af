#pragma once

#include <optional>

#include "features/device/domain/terminal.h"

namespace kv {

// Hands the stored terminal record to the rest of the system.
class DeviceRepository {
public:
    virtual ~DeviceRepository() = default;
    // The record, read afresh on every call; nothing when it is absent or cannot be read. Never throws.
    virtual std::optional<Terminal> getLocalTerminal() = 0;
};

}  // namespace kv
