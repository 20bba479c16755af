#pragma once

#include <optional>

#include "features/device/data/terminal_dto.h"

namespace kv {

// Reads the stored terminal record.
class DeviceLocalDataSource {
public:
    virtual ~DeviceLocalDataSource() = default;
    // The record, or nothing when none is stored. Throws when the store cannot be read
    // (SecureStoreError) or the record is unreadable (kv::Exception).
    virtual std::optional<TerminalDto> getTerminal() = 0;
};

}  // namespace kv
