#pragma once

#include "core/network/request_options.h"

namespace kv {

// Called by the HTTP client before every request it sends, in the order the interceptors were
// added; an interceptor may change the request (headers above all). An interceptor that throws
// fails the request with its error, so interceptors that must never stop a request catch their own.
class RequestInterceptor {
public:
    virtual ~RequestInterceptor() = default;
    virtual void onRequest(RequestOptions& options) = 0;
};

}  // namespace kv
