#pragma once

#include <QString>

#include <optional>

namespace kv {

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
