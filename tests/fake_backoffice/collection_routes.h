#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>

#include "route_kit.h"

namespace kv::fake {

// One collection of the back office with integer ids, answered in the envelope: GET lists it, POST
// creates, PUT updates (and a multipart POST to the record with "_method" = "PUT"), DELETE removes.
// An update changes only the keys it sends. Invalid fields get 422 with their messages, an id that
// names no record 404.
struct CollectionRoutes {
    QString path;            // e.g. "/api/v1/catalog/units"
    std::string collection;  // e.g. "units"
    QString label;           // "Unit": "Unit not found.", "Unit deleted."
    // Multipart forms are taken, their picture stored under this folder; none: JSON only.
    const char* pictureFolder = nullptr;
    // Keys the server keeps for itself: a write never sets them.
    std::set<std::string> serverKeys;
    // The field errors of a create (`record` null) or of an update of `record`.
    std::function<Json(const Json& fields, const Json* record)> check;
    // A refusal of the request as a whole (who asks, what it would do), or nothing.
    std::function<std::optional<FakeReply>(const RecordedRequest&, const Json& fields, const Json* record)>
        allow;
    // Turns checked fields into what is kept (a password into its hash, say).
    std::function<void(Json& fields)> prepare;
    // After a write: the keys derived from others, and for a new record its defaults.
    std::function<void(Json& record, bool created)> complete;
    // The record as replies show it; the stored record itself when not given.
    std::function<Json(const Json& record)> present;
};

void installCollectionRoutes(FakeBackOffice& server, CollectionRoutes spec);

// Whether following `link` (a unit's base, a category's parent) from the record `start` of
// `collection` comes to `target`: the record itself, or one linked to it however many steps away. A
// chain already looping elsewhere ends the walk.
bool linksBackTo(DemoShop& shop, const std::string& collection, const char* link, const Json& start,
                 const Json& target);

}  // namespace kv::fake
