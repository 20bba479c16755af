/*
 * Builds the HTTP requests that replay queued writes. addCrudRoutes registers three handlers with
 * the queue, which run later with a write and its target id. Each makes its request through
 * queueRequest, and creates and updates go by way of pictureWrite when the collection has
 * pictures.
 */
#include "core/offline/queue_routes.h"

#include <QFileInfo>

#include "core/network/multipart_payload.h"

namespace kv {
namespace {

// A create or update with a picture that is still on disk goes as the live call's multipart form;
// otherwise the payload goes as JSON.
QueueRoute pictureWrite(const QueuedOp& op, const QString& collection, const std::optional<QString>& id) {
    const bool update = id.has_value();
    const QString path = update ? collection + QLatin1Char('/') + *id : collection;
    // The disk is checked each time the request is built, so a picture deleted while the write
    // waited makes it go as JSON.
    if (op.imagePath && !op.imagePath->isEmpty() && QFileInfo(*op.imagePath).isFile()) {
        const auto write = update ? MultipartPayload::Write::Update : MultipartPayload::Write::Create;
        // An update is a POST here too; only the Update kind given to the form and the id in the
        // path set it apart from a create.
        return {queueRequest("POST", path, MultipartPayload::form(op.payload, *op.imagePath, write))};
    }
    return {queueRequest(update ? "PUT" : "POST", path, op.payload)};
}

}  // namespace

RequestOptions queueRequest(const char* method, QString path, RequestBody body) {
    RequestOptions r;
    r.method = QString::fromLatin1(method);
    r.path = std::move(path);
    r.body = std::move(body);
    return r;
}

void addCrudRoutes(OfflineQueueService& queue, const QString& entity, const CrudRoutes& routes) {
    // The handlers outlive this call, so they capture these copies by value.
    const QString collection = routes.collection;
    const bool pictures = routes.pictures;
    const bool envelope = routes.envelope;
    queue.addRoute(entity, QStringLiteral("create"), [=](const QueuedOp& op, const std::optional<QString>&) {
        QueueRoute r = pictures ? pictureWrite(op, collection, std::nullopt)
                                : QueueRoute{queueRequest("POST", collection, op.payload)};
        r.envelope = envelope;
        return r;
    });
    queue.addRoute(
        entity, QStringLiteral("update"), [=](const QueuedOp& op, const std::optional<QString>& id) {
            // Dereferencing id relies on the queue giving a target for each operation but a
            // create.
            QueueRoute r =
                pictures ? pictureWrite(op, collection, id)
                         : QueueRoute{queueRequest("PUT", collection + QLatin1Char('/') + *id, op.payload)};
            r.envelope = envelope;
            return r;
        });
    queue.addRoute(entity, QStringLiteral("delete"), [=](const QueuedOp&, const std::optional<QString>& id) {
        QueueRoute r{queueRequest("DELETE", collection + QLatin1Char('/') + *id)};
        r.envelope = envelope;
        r.goneIsDone = true;
        return r;
    });
}

}  // namespace kv
