#pragma once

#include <QString>

#include <optional>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/json/json.h"
#include "core/network/http_client.h"
#include "core/network/http_exception.h"
#include "core/network/multipart_payload.h"
#include "core/network/request_options.h"
#include "core/network/server_envelope.h"
#include "features/pos/data/datasources/remote/field_validation_exception.h"
#include "features/pos/data/datasources/remote/pos_api_paths.h"

// Small pieces shared by the catalogue and staff sources.
namespace kv::remote_support {

// The path of one record of a collection: the collection's path, "/" and the id in decimal.
inline QString withId(const char* collection, qint64 id) {
    return QString::fromLatin1(collection) + QLatin1Char('/') + QString::number(id);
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

// An update: PUT with the JSON payload, or, with a picture, the multipart form POSTed with "_method"
// = "PUT".
inline QCoro::Task<HttpResponse> sendUpdate(HttpClient& client, const QString& path, const Json& payload,
                                            const std::optional<QString>& imagePath) {
    if (hasPicture(imagePath))
        return client.post(path, writeBody(payload, imagePath, MultipartPayload::Write::Update));
    return client.put(path, payload);
}

// Waits for a create or update and gives the reply's `data` object. A refusal with status 422 throws
// `Refusal`, made from the reply's "errors"; any other HTTP error passes unchanged, so that the caller
// can tell a network failure by its kind; a reply that does not report success throws with `failed`.
template <typename Refusal>
QCoro::Task<Json> writeReply(QCoro::Task<HttpResponse> request, QString failed) {
    HttpResponse response;
    try {
        response = co_await std::move(request);
    } catch (const HttpException& e) {
        if (FieldValidationException::isValidationReply(e))
            throw Refusal(FieldValidationException::errorsOf(e));
        throw;
    }
    co_return ServerEnvelope::asObject(ServerEnvelope::data(response.data, failed));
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
