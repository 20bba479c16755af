#pragma once

#include <exception>
#include <optional>

namespace kv {

// A write the back office answered with a server error (a 5xx) may have been made before the error:
// its outcome is not known. The user is told so, and trying the same form again sends the same
// client request id ("Idempotency-Key"), which the back office answers with its first result, so the
// write is never made twice. The reply's status; nothing for any other error (a refusal, a network
// failure, a reply that does not read).
std::optional<int> unconfirmedStatus(const std::exception& error);
std::optional<int> unconfirmedStatus(std::exception_ptr error);

}  // namespace kv
