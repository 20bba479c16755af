#include "features/device/data/auth_interceptor.h"

namespace kv {

AuthInterceptor::AuthInterceptor(std::shared_ptr<DeviceRepository> devices) : devices_(std::move(devices)) {}

void AuthInterceptor::onRequest(RequestOptions& options) {
    try {
        const std::optional<Terminal> terminal = devices_->getLocalTerminal();
        if (!terminal || !terminal->hasApiToken()) return;
        options.setHeader("Authorization", "Bearer " + terminal->apiToken->toUtf8());
        if (!terminal->tenantId.isEmpty()) options.setHeader("X-Tenant-ID", terminal->tenantId.toUtf8());
    } catch (...) {
        // The request goes out as it is.
    }
}

}  // namespace kv
