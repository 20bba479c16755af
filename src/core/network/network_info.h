#pragma once

namespace kv {

// A registered service without operations: connectivity itself is served by ConnectivityService.
// It is kept so that code asking the locator for it finds it.
class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;
};

class NetworkInfoImpl final : public NetworkInfo {};

}  // namespace kv
