#pragma once

#include <memory>

#include "core/network/request_interceptor.h"
#include "features/device/domain/device_repository.h"

namespace kv {

// Stamps every request with the terminal's credentials, read afresh from the stored record each
// time: "Authorization: Bearer <token>" when the record has a token that is not empty, and then
// "X-Tenant-ID" when its tenant id is not empty. Without a record or token the request leaves
// unchanged. It never stops or fails a request.
class AuthInterceptor final : public RequestInterceptor {
public:
    explicit AuthInterceptor(std::shared_ptr<DeviceRepository> devices);
    void onRequest(RequestOptions& options) override;

private:
    std::shared_ptr<DeviceRepository> devices_;
};

}  // namespace kv
