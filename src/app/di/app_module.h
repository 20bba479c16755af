#pragma once

#include <memory>

#include "core/network/http_client.h"
#include "platform/connectivity_monitor.h"
#include "platform/secure_store.h"

namespace kv {

// The platform-facing services the registry builds from: one encrypted store object shared by
// everything that uses the store, a new connectivity monitor per request, and the HTTP client.
class AppModule {
public:
    std::shared_ptr<SecureStore> secureStore();
    std::shared_ptr<ConnectivityMonitor> connectivityMonitor();
    std::shared_ptr<HttpClient> httpClient();

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
