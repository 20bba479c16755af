#include "features/device/data/auth_interceptor.h"

namespace kv {
namespace {

constexpr const char* kAuthorization = "Authorization";
constexpr const char* kTenant = "X-Tenant-ID";

}  // namespace

AuthInterceptor::AuthInterceptor(std::shared_ptr<DeviceRepository> devices) : devices_(std::move(devices)) {}

Headers AuthInterceptor::credentialHeaders(const Terminal& terminal) {
    return {
        {kAuthorization, "Bearer " + terminal.apiToken.value_or(QString()).toUtf8()},
        {kTenant, terminal.tenantId.toUtf8()},
    };
}

void AuthInterceptor::onRequest(RequestOptions& options) {
    try {
        const std::optional<Terminal> terminal = devices_->getLocalTerminal();
        if (!terminal || !terminal->hasApiToken()) return;
        for (const auto& [name, value] : credentialHeaders(*terminal)) {
            // The tenant goes only with a token, and never empty.
            if (name == kTenant && value.isEmpty()) continue;
            options.setHeader(name, value);
        }
    } catch (...) {
        // The request goes out as it is.
    }
}

}  // namespace kv
