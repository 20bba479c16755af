#pragma once

#include <QString>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "core/network/request_options.h"
#include "core/offline/offline_collection.h"

namespace kv {

class HttpClient;

// The calls of one back-office collection (categories, products, staff), written once for
// every source of the catalogue and the staff: the collection's path and a record's (the
// collection's, "/" and its id), the envelope of each reply (ServerEnvelope), the 422 refusal, the
// picture form. Each source is a thin front that gives its collection and its words.
//
// A source sends one request per call and never retries, caches or queues: the repository decides
// about offline work from the error's kind, which passes unchanged.
class CollectionSource {
public:
    // Throws the source's own validation error, made from a 422 reply's "errors".
    using Refusal = void (*)(Json errors);

    struct Collection {
        const char* path;  // "/api/v1/users"
        QString record;    // "user": the words of its failures ("Failed to create user")
        QString records;   // "users" ("Failed to fetch users")
        Refusal refuse = nullptr;
        // The failures' texts in the shop's language.
        CollectionFailureKeys failures = {};
    };

    // How a delete's failures read.
    enum class DeleteErrors {
        // Every HTTP error passes unchanged.
        AsTheyCame,
        // An HTTP error becomes a plain error with the server's own words (its reply's "message",
        // else the client's message), keeping its kind.
        InTheServersWords,
    };

    CollectionSource(std::shared_ptr<HttpClient> client, Collection collection);

    // GET the collection: `data`, a list of objects. With `requireSuccess` false the reply's
    // "success" is not read.
    QCoro::Task<Json> fetch(bool requireSuccess = true) const;
    // POST to the collection: the payload as JSON, or its multipart form with the picture. Gives
    // `data`, an object.
    QCoro::Task<Json> create(Json payload, std::optional<QString> picture = std::nullopt,
                             Headers headers = {}) const;
    // PUT to the record with the JSON payload; with a picture the form is POSTed with
    // "_method" = "PUT". Gives `data`, an object.
    QCoro::Task<Json> update(std::int64_t id, Json payload, std::optional<QString> picture = std::nullopt,
                             Headers headers = {}) const;
    // DELETE the record; a reply that does not report success throws.
    QCoro::Task<void> remove(std::int64_t id, DeleteErrors errors) const;

    QString recordPath(std::int64_t id) const;
    const std::shared_ptr<HttpClient>& client() const { return client_; }

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<const Collection> collection_;
};

}  // namespace kv
