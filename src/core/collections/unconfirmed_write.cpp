/*
 * Picks the declared words for a failed write whose outcome is unknown. The exception_ptr form
 * rethrows to reach the std::exception form, which makes the choice.
 */
#include "core/collections/unconfirmed_write.h"

#include "core/errors/error.h"
#include "core/network/http_exception.h"

namespace kv {

std::optional<QString> unconfirmedMessage(const std::exception& error, const UnconfirmedTexts& texts) {
    if (texts.isEmpty() || !outcomeUnknown(error)) return std::nullopt;
    const auto* http = dynamic_cast<const HttpException*>(&error);
    const std::optional<int> status = http ? http->statusCode() : std::nullopt;
    // A 503 puts 503 in place of "%1"; with `withStatus` empty it falls through to `untold`.
    if (status && *status >= 500 && !texts.withStatus.isEmpty()) return texts.withStatus.arg(*status);
    if (texts.untold.isEmpty()) return std::nullopt;
    return texts.untold;
}

std::optional<QString> unconfirmedMessage(std::exception_ptr error, const UnconfirmedTexts& texts) {
    // A null pointer has to return here, since rethrowing one is undefined.
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return unconfirmedMessage(e, texts);
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace kv
