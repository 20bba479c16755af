/*
 * Builds list, create, update and delete handlers for one collection out of a spec and registers
 * them on the fake server. A write goes through one shared path: the body or multipart form
 * becomes typed fields, protected keys are dropped, then the spec's allow, check and prepare hooks
 * run in that order. Uploaded pictures reach the shop only after those hooks pass, and the caller
 * merges the fields into a new or existing record. A separate helper walks parent links inside a
 * collection to find out whether one record leads to another.
 */
#include "collection_routes.h"

#include <memory>
#include <utility>
#include <variant>
#include <vector>

namespace kv::fake {
namespace {

// A form field's text as the server's validation casts it: numbers and ids as numbers, flags as
// booleans; a text that is not of its field's kind stays text, so the checks refuse it.
Json castField(const std::string& key, const QString& text) {
    static const std::set<std::string> decimals{
        "price",     "price_ht",        "price_ttc",  "cost_ht",        "cost_ttc",
        "min_price", "wholesale_price", "tax_rate",   "operator_value", "min_stock",
        "max_stock", "reorder_point",   "reorder_qty"};
    static const std::set<std::string> integers{"category_id", "parent_id", "base_unit_id"};
    // Flags are told by their prefix, before the number lists are looked at: "is_active" with "1"
    // becomes true, while "yes" stays text.
    if (key.rfind("is_", 0) == 0) {
        if (text == "1" || text == "true") return true;
        if (text == "0" || text == "false") return false;
        return text.toStdString();
    }
    bool ok = false;
    if (decimals.contains(key)) {
        const double value = text.toDouble(&ok);
        // "12.5" for "price" becomes 12.5; "abc" leaves `ok` false and drops through to the text
        // return at the end.
        if (ok) return value;
    }
    if (integers.contains(key)) {
        const auto id = integerIdOf(text);
        if (id) return *id;
    }
    return text.toStdString();
}

using Uploads = std::vector<std::pair<std::string, DemoShop::File>>;

// The request's fields: the JSON body, or the text fields of a multipart form ("name[en]" nested
// under "name") with an uploaded picture named by its location in the shop's storage,
// "<folder>/<file name>" (the file itself in `uploads`).
Json fieldsOf(const RecordedRequest& request, const char* folder, Uploads& uploads) {
    const auto parts = request.multipartParts();
    // Without form parts, or for a collection that takes no pictures, the body is read as JSON and
    // `uploads` stays empty.
    if (parts.empty() || !folder) return bodyOf(request);
    Json fields = Json::object();
    for (const auto& part : parts) {
        if (!part.fileName.isEmpty()) {
            const QString location = QStringLiteral("%1/%2").arg(QLatin1String(folder), part.fileName);
            // The bytes are only set aside here; storing them waits until the request has been
            // accepted.
            uploads.push_back({location.toStdString(), {part.data, part.contentType}});
            fields[part.name.toStdString()] = location.toStdString();
            continue;
        }
        const QString value = QString::fromUtf8(part.data);
        const qsizetype open = part.name.indexOf('[');
        if (open > 0 && part.name.endsWith(']')) {
            const std::string outer = part.name.left(open).toStdString();
            // For "name[en]" `open` is 4 and the size 8, so the inner key is 8 - 4 - 2 = 2
            // characters long: "en".
            const std::string inner = part.name.mid(open + 1, part.name.size() - open - 2).toStdString();
            // The first language creates the object and later ones add to it. Nested values skip
            // castField and stay text.
            if (!fields[outer].is_object()) fields[outer] = Json::object();
            fields[outer][inner] = value.toStdString();
        } else {
            fields[part.name.toStdString()] = castField(part.name.toStdString(), value);
        }
    }
    return fields;
}

// Applies written fields to a record and stamps its change time, so the next delta pull carries it.
void merge(Json& record, const Json& fields) {
    // Values are replaced whole: an update sending "name" with only "en" drops the other
    // languages, while keys not sent keep their value.
    for (const auto& [key, value] : fields.items()) record[key] = value;
    record["updated_at"] = nowIso();
}

}  // namespace

void installCollectionRoutes(FakeBackOffice& server, CollectionRoutes spec) {
    // The handlers outlive this call, so they share ownership of one read-only spec. The shop is
    // held by reference and must live as long as the routes.
    const auto c = std::make_shared<const CollectionRoutes>(std::move(spec));
    DemoShop& shop = server.shop();

    const auto present = [c](const Json& record) { return c->present ? c->present(record) : record; };
    // The fields a write may set, once checked; or the refusal.
    const auto accept = [c, &shop](const RecordedRequest& r,
                                   const Json* record) -> std::variant<Json, FakeReply> {
        Uploads uploads;
        Json fields = fieldsOf(r, c->pictureFolder, uploads);
        // "_method" only steers a form to the update; left in, it would be stored as a field of
        // the record.
        fields.erase("_method");
        for (const auto& key : c->serverKeys) fields.erase(key);
        if (c->allow) {
            // Asked before the field checks, so a request refused as a whole gets that answer and
            // not a list of field errors.
            if (auto refusal = c->allow(r, fields, record)) return *refusal;
        }
        if (c->check) {
            if (Json errors = c->check(fields, record); !errors.empty()) return invalid(errors);
        }
        if (c->prepare) c->prepare(fields);
        // Comes last so that a refused request leaves no file behind.
        for (auto& [location, file] : uploads) shop.storeFile(location, std::move(file));
        return fields;
    };

    server.route("GET", c->path, [c, &shop, present](const RecordedRequest&, const Args&) {
        Json list = Json::array();
        for (const auto& record : shop.collection(c->collection)) list.push_back(present(record));
        return FakeReply::ok(list);
    });

    server.route("POST", c->path, [c, &shop, present, accept](const RecordedRequest& r, const Args&) {
        auto fields = accept(r, nullptr);
        if (auto* refusal = std::get_if<FakeReply>(&fields)) return *refusal;
        Json record{{"id", shop.nextId(c->collection)}};
        merge(record, std::get<Json>(fields));
        // Runs after the merge, so derived keys are worked out from the values just written.
        if (c->complete) c->complete(record, true);
        return FakeReply::ok(present(shop.insert(c->collection, std::move(record))));
    });

    auto update = [c, &shop, present, accept](const RecordedRequest& r, const Args& args) {
        const auto id = integerIdOf(args.value(0));
        const Json* existing = id ? shop.find(c->collection, *id) : nullptr;
        if (!existing) return notFound(c->label);
        auto fields = accept(r, existing);
        if (auto* refusal = std::get_if<FakeReply>(&fields)) return *refusal;
        // The lookup above gives read-only access for the checks; the writable record is fetched
        // only once the fields are accepted, so a refusal changes nothing.
        Json* record = shop.edit(c->collection, *id);
        merge(*record, std::get<Json>(fields));
        if (c->complete) c->complete(*record, false);
        return FakeReply::ok(present(*record));
    };
    server.route("PUT", c->path + "/<arg>", update);
    server.route("POST", c->path + "/<arg>", [c, update](const RecordedRequest& r, const Args& args) {
        bool methodPut = false;
        // A form can reach the update only by carrying "_method" = "PUT", and only where the
        // collection takes pictures; any other POST to a record gets 405.
        for (const auto& part : r.multipartParts())
            methodPut = methodPut || (part.name == "_method" && part.data == "PUT");
        if (!c->pictureFolder || !methodPut) return FakeReply::error(405, "Method not allowed.");
        return update(r, args);
    });

    server.route("DELETE", c->path + "/<arg>", [c, &shop](const RecordedRequest& r, const Args& args) {
        const auto id = integerIdOf(args.value(0));
        const Json* record = id ? shop.find(c->collection, *id) : nullptr;
        if (!record) return notFound(c->label);
        if (c->allow) {
            // A delete writes no fields, so the hook gets an empty object along with the record
            // and can tell it from a create, where the record is null.
            if (auto refusal = c->allow(r, Json::object(), record)) return *refusal;
        }
        shop.remove(c->collection, *id);
        return FakeReply::ok(nullptr, QStringLiteral("%1 deleted.").arg(c->label));
    });
}

bool linksBackTo(DemoShop& shop, const std::string& collection, const char* link, const Json& start,
                 const Json& target) {
    // Ids already visited; a repeated one fails to insert and ends the walk, so a loop that misses
    // the target cannot run forever.
    std::set<Json> seen;
    for (const Json* step = shop.find(collection, start); step && seen.insert((*step)["id"]).second;) {
        if ((*step)["id"] == target) return true;
        const Json next = step->value(link, Json());
        // With the demo units, starting at 3 (gram) with target 2: 3 does not match, its
        // "base_unit_id" leads to 2, and the answer is true. A null link or an unknown id ends the
        // walk with false.
        step = next.is_number_integer() ? shop.find(collection, next) : nullptr;
    }
    return false;
}

}  // namespace kv::fake
