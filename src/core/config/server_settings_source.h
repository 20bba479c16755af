#pragma once

#include "core/json/json.h"

namespace kv {

// Where the server's settings for this till are kept once pulled (the sync feature's pull).
class ServerSettingsSource {
public:
    virtual ~ServerSettingsSource() = default;

    // The server's settings as last pulled: a JSON object from setting key to value (null for a
    // stored value without one), in the order they are stored.
    virtual Json getSettings() = 0;
};

}  // namespace kv
