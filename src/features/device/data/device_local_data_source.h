#pragma once

#include <optional>

#include "core/config/terminal_identity_source.h"
#include "features/device/data/terminal_dto.h"

namespace kv {

// Reads the stored terminal record. Its ids are what the server settings (AppSettings) read of it.
class DeviceLocalDataSource : public TerminalIdentitySource {
public:
    // The record, or nothing when none is stored. Throws when the store cannot be read
    // (SecureStoreError) or the record is unreadable (kv::Exception).
    virtual std::optional<TerminalDto> getTerminal() = 0;

    std::optional<TerminalIdentity> terminalIdentity() override {
        const std::optional<TerminalDto> terminal = getTerminal();
        if (!terminal) return std::nullopt;
        return TerminalIdentity{terminal->id, terminal->branchId};
    }
};

}  // namespace kv
