#pragma once

#include <QString>

#include <optional>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/json/json.h"
#include "core/network/http_exception.h"
#include "core/network/multipart_payload.h"
#include "core/network/request_options.h"
#include "core/network/server_envelope.h"

// Small pieces shared by the catalogue and staff sources.
namespace kv::remote_support {

// The path, which ends in "/", followed by the id in decimal.
inline QString withId(const char* path, qint64 id) {
    return QString::fromLatin1(path) + QString::number(id);
}

// A picture path that names a file; an empty path counts as none.
inline bool hasPicture(const std::optional<QString>& imagePath) {
    return imagePath && !imagePath->isEmpty();
}

// The payload as JSON, or as the multipart form with the picture when there is one.
inline RequestBody writeBody(const Json& payload, const std::optional<QString>& imagePath,
                             MultipartPayload::Write write) {
    if (hasPicture(imagePath)) return MultipartPayload::form(payload, *imagePath, write);
    return payload;
}

// The staff and unit deletes show the server's own words: an error reply becomes a plain error
// with the reply's "message", else the client's message. A server that cannot be reached (refused
// connection, time-outs) keeps the client's error, so the caller still recognises it by its kind
// and can queue the delete.
[[noreturn]] inline void throwPlainDeleteError(const HttpException& e, const QString& fallback) {
    if (isNetworkException(e)) throw e;
    throw Exception(ServerEnvelope::messageOr(e.body(), e.message().value_or(fallback)));
}

}  // namespace kv::remote_support
