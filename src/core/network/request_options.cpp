/*
 * Looks up and edits a request's header list, where names match in any case and the first match is
 * the one returned.
 */
#include "core/network/request_options.h"

namespace kv {

std::optional<QByteArray> RequestOptions::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

void RequestOptions::setHeader(const QByteArray& name, const QByteArray& value) {
    // Removes every earlier match, so the appended value is the only one left.
    removeHeader(name);
    headers.append({name, value});
}

void RequestOptions::removeHeader(const QByteArray& name) {
    headers.removeIf([&](const auto& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

}  // namespace kv
