#pragma once

#include <QString>

#include <optional>

#include "core/json/json.h"

namespace kv {

// Where the server's settings for this till are kept once pulled (the selling feature's sync).
class ServerSettingsSource {
public:
    virtual ~ServerSettingsSource() = default;

    // The server's settings as last pulled: a JSON object from setting key to value (null for a
    // stored value without one), in the order they are stored.
    virtual Json getSettings() = 0;
};

// The ids of this till and its branch, as the stored terminal record gives them (text, as stored).
struct TerminalIdentity {
    std::optional<QString> terminalId;
    std::optional<QString> branchId;
};

// Where the terminal record is kept (the device feature).
class TerminalIdentitySource {
public:
    virtual ~TerminalIdentitySource() = default;

    // The ids of the stored record, or nothing when none is stored. Throws when the record cannot be
    // read.
    virtual std::optional<TerminalIdentity> terminalIdentity() = 0;
};

}  // namespace kv
