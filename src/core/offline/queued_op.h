#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

#include "core/json/json.h"

namespace kv {

// One back-office write waiting in the offline queue. Its JSON form (the queue file) uses the
// field names as keys: "id", "entity", "operation", "remoteId", "remoteStringId", "payload",
// "imagePath", "createdAt", "retryCount", and, only on the entries that have them, "requestId",
// "mayBeTaken" (true), "parkedReason", "parkedDetails", "shown" and "before".
struct QueuedOp {
    // Milliseconds since the epoch at enqueue time, "_", and the queue's length before this entry.
    QString id;
    // The kind of record, as the feature that queued the write names it ("product", "unit",
    // "purchase_order", ...).
    QString entity;
    // "create", "update", "delete", or an operation of the entity's own ("approve", ...).
    QString operation;
    // The server id of the target on the integer-id endpoints (negative for an item that was made
    // offline and has no server id yet).
    std::optional<qint64> remoteId;
    // The server id of the target on the endpoints that name records by a text id (purchase orders).
    std::optional<QString> remoteStringId;
    // The request body as the caller built it; an empty object when there is none.
    Json payload = Json::object();
    // A local picture file chosen for a product or category.
    std::optional<QString> imagePath;
    // When it was queued, local time; written as ISO-8601 text without an offset.
    QDateTime createdAt;
    // Failed replays so far.
    int retryCount = 0;
    // The client request id of a create or a payment: the live call sent it, and every replay sends
    // the same one (header "Idempotency-Key"), so a server that already took the write answers with
    // its first result instead of taking it twice.
    std::optional<QString> requestId;
    // The server may hold its request id with this payload already: a try of it ended with its
    // outcome unknown (Error::outcomeUnknown: a server error, a reply that never came, a success
    // whose body does not read). A server that checks its request ids refuses the same id with
    // another payload, so this one is never changed again (amend).
    bool mayBeTaken = false;
    // Set when the server refused the write for good (a 4xx reply other than those that may pass:
    // 401, 408, 429): the server's words. A parked write is not sent again; it stays in the queue,
    // shown, until it is amended (which sends it again) or cancelled.
    std::optional<QString> parkedReason;
    // With a refusal: the server's messages about the fields it refused ("The amount may not be
    // greater than the balance due (0.00)."), in its order; empty when it gave none.
    std::vector<QString> parkedDetails;
    // The record as its list shows it while the write waits (a create's draft with the names and
    // totals the payload lacks): never sent; null when the caller gave none.
    Json shown = nullptr;
    // On an update made offline: the values it changes as this terminal's copy held them before it
    // (a key the copy did not hold as null), what the copy goes back to when the write is discarded;
    // never sent. Null when the caller gave none.
    Json before = nullptr;

    bool isParked() const { return parkedReason.has_value(); }
    // What the server said when it refused the write, for the user: its messages about the fields
    // when it gave some, else its words; empty for a write that is not parked.
    QString refusalText() const;
    // "Idempotency-Key": the header that carries requestId.
    static const QByteArray& requestIdHeader();
    // A new request id for one write, sent on every try of it (a form keeps its own while retried).
    static QString newRequestId();

    Json toJson() const;
    // Reads one element of the queue file. Throws kv::Exception naming what is wrong when "id",
    // "entity", "operation" or "createdAt" is not text, "createdAt" is not an ISO-8601 time,
    // "payload" is not an object, "remoteId" is neither an integer nor null, "remoteStringId",
    // "imagePath", "requestId" or "parkedReason" is neither text nor null (nor missing),
    // "parkedDetails" is neither a list of texts nor missing, "shown" or "before" is neither an object
    // nor null (nor missing), "mayBeTaken" is neither a boolean nor missing, or "retryCount" is
    // neither an integer nor missing.
    static QueuedOp fromJson(const Json& json);

    bool operator==(const QueuedOp&) const = default;
};

}  // namespace kv
