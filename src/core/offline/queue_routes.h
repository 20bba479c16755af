#pragma once

#include <QString>

#include "core/network/request_options.h"
#include "core/offline/offline_queue_service.h"

namespace kv {

// Building blocks for the routes a feature gives the offline queue.

// A request with a method, a path and an optional body.
RequestOptions queueRequest(const char* method, QString path, RequestBody body = {});

// The create, update and delete routes of one collection of the back office.
struct CrudRoutes {
    // The collection's path ("/api/v1/catalog/units"); a record's path is the collection's, "/" and
    // its id.
    QString collection;
    // Creates and updates carry a picture chosen on the terminal: while the picture is still on
    // disk they go as the live call's multipart form (MultipartPayload; an update POSTed with
    // "_method" = "PUT"), without it as JSON.
    bool pictures = false;
    // Replies carry the server's envelope, and a write is done only when it reports success.
    // Without one, any 2xx reply is enough.
    bool envelope = true;
};

// create: POST to the collection with the payload; update: PUT to the record with the payload;
// delete: DELETE of the record, done too when the server answers 404 (already gone).
void addCrudRoutes(OfflineQueueService& queue, const QString& entity, const CrudRoutes& routes);

}  // namespace kv
