/*
 * Makes the platform services for the registry: the store is opened at the first request and then
 * kept, the other two are made anew at each call.
 */
#include "app/di/app_module.h"

#include "platform/network_interface_monitor.h"
#include "platform/sodium_file_store.h"

namespace kv {

std::shared_ptr<SecureStore> AppModule::secureStore() {
    if (!store_) store_ = SodiumFileStore::openDefault();
    return store_;
}

std::shared_ptr<ConnectivityMonitor> AppModule::connectivityMonitor() {
    return std::make_shared<NetworkInterfaceMonitor>();
}

std::shared_ptr<HttpClient> AppModule::httpClient() {
    return std::make_shared<HttpClient>(HttpClientOptions::fromSettings());
}

}  // namespace kv
