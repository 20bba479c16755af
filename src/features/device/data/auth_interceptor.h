#pragma once

#include <memory>

#include "core/network/request_interceptor.h"
#include "features/device/domain/device_repository.h"

namespace kv {

// The request decorator, and the one place that builds the terminal's credentials into request
// headers.
//
// It stamps every request with the credentials of the stored record, read afresh each time:
// "Authorization: Bearer <token>" when the record has a token that is not empty, and then
// "X-Tenant-ID" when its tenant id is not empty. Without a record or token the request leaves
// unchanged. It never stops or fails a request.
class AuthInterceptor final : public RequestInterceptor {
public:
    explicit AuthInterceptor(std::shared_ptr<DeviceRepository> devices);
    void onRequest(RequestOptions& options) override;

    // "Authorization" = "Bearer " and the token, and "X-Tenant-ID" = the tenant id, as they are
    // (the user sync, the catalogue pull and the order push also set them on the request itself).
    static Headers credentialHeaders(const Terminal& terminal);

private:
    std::shared_ptr<DeviceRepository> devices_;
};

}  // namespace kv
