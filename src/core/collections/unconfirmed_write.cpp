#include "core/collections/unconfirmed_write.h"

#include "core/network/http_exception.h"

namespace kv {

std::optional<int> unconfirmedStatus(const std::exception& error) {
    const auto* http = dynamic_cast<const HttpException*>(&error);
    if (!http) return std::nullopt;
    const std::optional<int>& status = http->statusCode();
    if (!status || *status < 500 || *status > 599) return std::nullopt;
    return status;
}

std::optional<int> unconfirmedStatus(std::exception_ptr error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return unconfirmedStatus(e);
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace kv
