// The collections of test_collections.h.
#include "test_collections.h"

namespace kv::fake {
namespace {

using Args = FakeBackOffice::Args;

// The first reply given to each client request id, as status and body.
Json& answered(FakeBackOffice& server) {
    // The replies live in the shop's data under one key for notes, tickets and payments alike, so
    // a client request id has to be unique across all of these writes, not just within one route.
    Json& seen = server.shop().data["test_idempotency"];
    // The first access finds null here, which becomes an object so that contains() and the lookup
    // by key work on it.
    if (!seen.is_object()) seen = Json::object();
    return seen;
}

// Runs a write once per client request id: a repeated id gets the first reply again.
FakeReply once(FakeBackOffice& server, const RecordedRequest& request,
               const std::function<FakeReply()>& write) {
    // A request without the header has an empty key: its write runs every time and its reply is
    // not kept.
    const std::string key = request.header("Idempotency-Key").toStdString();
    if (!key.empty() && answered(server).contains(key)) {
        const Json& first = answered(server)[key];
        // Only status and body are replayed. A delay set on the first reply is not stored, so the
        // repeat of a "slow" note is answered without it.
        FakeReply again;
        again.status = first["status"].get<int>();
        again.body = QByteArray::fromStdString(first["body"].get<std::string>());
        return again;
    }
    // The reply is stored whatever its status, so a 422 or 404 is also given again for the same
    // id, without running the write.
    FakeReply reply = write();
    if (!key.empty())
        answered(server)[key] = Json{{"status", reply.status}, {"body", reply.body.toStdString()}};
    return reply;
}

// Tickets have text ids, hence this search. An item without an "id" compares as null and matches
// no text. The pointer leads into the list, so use it before the list is changed.
Json* findText(Json& list, const QString& id) {
    for (auto& item : list) {
        if (item.value("id", Json()) == Json(id.toStdString())) return &item;
    }
    return nullptr;
}

// Returns right after the erase, which invalidates the iterator. When no record matches, the list
// stays as it is and the caller is not told, so callers look the record up first.
void eraseWhere(Json& list, const Json& id) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->value("id", Json()) == id) {
            list.erase(it);
            return;
        }
    }
}

// Lays the sent fields over the record: keys not sent keep their value, and a body that is not an
// object changes nothing. "id" is skipped because the routes find records by it.
void mergeFields(Json& record, const Json& fields) {
    if (!fields.is_object()) return;
    for (const auto& [key, value] : fields.items()) {
        if (key != "id" && key != "pin") record[key] = value;  // a PIN is kept by no list
    }
}

void installNotes(FakeBackOffice& server) {
    const QString path = QStringLiteral("/api/v1/test/notes");
    server.route("GET", path, [&server](const RecordedRequest&, const Args&) {
        return FakeReply::ok(server.shop().collection("test_notes"));
    });
    server.route("POST", path, [&server](const RecordedRequest& r, const Args&) {
        return once(server, r, [&] {
            const Json fields = r.json();
            // The order of the tests matters: the title may be read only once the body is known to
            // be an object that contains it.
            if (!fields.is_object() || !fields.contains("title") || fields["title"] == "") {
                return FakeReply::json(Json{{"message", "The given data was invalid."},
                                            {"errors", {{"title", {"The title field is required."}}}}},
                                       422);
            }
            // The id is set before the merge, which skips "id", so a body of {"id": 99, "title":
            // "a"} still gets the shop's next id.
            Json note{{"id", server.shop().nextId("test_notes")}};
            mergeFields(note, fields);
            server.shop().collection("test_notes").push_back(note);
            FakeReply reply = FakeReply::ok(note);
            // The note is already stored when the delay is set, so a client that gives up waiting
            // and repeats the request with the same id gets this note back instead of making a
            // second one.
            if (fields["title"] == "slow") reply.delayMs = 2000;
            return reply;
        });
    });
    server.route("PUT", path + "/<arg>", [&server](const RecordedRequest& r, const Args& args) {
        // toLongLong() gives 0 for text that is not a number, so such a path is looked up as id 0.
        Json* note = server.shop().find("test_notes", args.value(0).toLongLong());
        if (!note) return FakeReply::error(404, "Note not found.");
        mergeFields(*note, r.json());
        return FakeReply::ok(*note);
    });
    server.route("DELETE", path + "/<arg>", [&server](const RecordedRequest&, const Args& args) {
        const long long id = args.value(0).toLongLong();
        if (!server.shop().find("test_notes", id)) return FakeReply::error(404, "Note not found.");
        eraseWhere(server.shop().collection("test_notes"), Json(id));
        return FakeReply::ok(nullptr, "Note deleted.");
    });
}

void installTickets(FakeBackOffice& server) {
    const QString path = QStringLiteral("/api/v1/test/tickets");
    server.route("GET", path, [&server](const RecordedRequest&, const Args&) {
        return FakeReply::json(server.shop().collection("test_tickets"));
    });
    server.route("POST", path, [&server](const RecordedRequest& r, const Args&) {
        return once(server, r, [&] {
            Json ticket{{"id", QStringLiteral("T-%1")
                                   .arg(server.shop().collection("test_tickets").size() + 1)
                                   .toStdString()},
                        {"paid", 0.0}};
            // "paid" starts as 0.0 because the payments route adds to it. The merge comes after,
            // so the body can set "paid" but not the id.
            mergeFields(ticket, r.json());
            server.shop().collection("test_tickets").push_back(ticket);
            return FakeReply::json(ticket, 201);
        });
    });
    server.route("PUT", path + "/<arg>", [&server](const RecordedRequest& r, const Args& args) {
        Json* ticket = findText(server.shop().collection("test_tickets"), args.value(0));
        if (!ticket) return FakeReply::json(Json{{"message", "Ticket not found."}}, 404);
        mergeFields(*ticket, r.json());
        return FakeReply::json(*ticket);
    });
    server.route("DELETE", path + "/<arg>", [&server](const RecordedRequest&, const Args& args) {
        if (!findText(server.shop().collection("test_tickets"), args.value(0)))
            return FakeReply::json(Json{{"message", "Ticket not found."}}, 404);
        eraseWhere(server.shop().collection("test_tickets"), Json(args.value(0).toStdString()));
        FakeReply gone;
        gone.status = 204;
        return gone;
    });
    server.route("POST", path + "/<arg>/payments", [&server](const RecordedRequest& r, const Args& args) {
        // Adding an amount is not repeatable by itself, hence the wrapper: 10.0 sent twice under
        // one request id leaves "paid" at 10.0, under two ids at 20.0. A body object without an
        // "amount" adds 0.
        return once(server, r, [&] {
            Json* ticket = findText(server.shop().collection("test_tickets"), args.value(0));
            if (!ticket) return FakeReply::json(Json{{"message", "Ticket not found."}}, 404);
            (*ticket)["paid"] = (*ticket)["paid"].get<double>() + r.json().value("amount", 0.0);
            return FakeReply::json(*ticket);
        });
    });
}

}  // namespace

void installTestCollections(FakeBackOffice& server) {
    installNotes(server);
    installTickets(server);
}

}  // namespace kv::fake
