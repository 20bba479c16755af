#pragma once

#include <memory>

#include "platform/connectivity_monitor.h"
#include "platform/secure_store.h"

namespace kv {

// The platform-facing services the registry builds from: one encrypted store object shared by
// everything that uses the store, and a new connectivity monitor per request.
class AppModule {
public:
    std::shared_ptr<SecureStore> secureStore();
    std::shared_ptr<ConnectivityMonitor> connectivityMonitor();

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
