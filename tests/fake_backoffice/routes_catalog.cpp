// The back office's catalogue, units, staff and stock endpoints, served from the DemoShop's
// "categories", "products", "units" and "users" collections with the reply envelope.
#include <QDateTime>

#include <set>
#include <string>
#include <vector>

#include "fake_back_office.h"

namespace kv::fake {
namespace {

using Args = FakeBackOffice::Args;

FakeReply invalid(const Json& errors) {
    return FakeReply::json(Json{{"message", "The given data was invalid."}, {"errors", errors}}, 422);
}

FakeReply notFound(const char* what) {
    return FakeReply::error(404, QStringLiteral("%1 not found.").arg(QLatin1String(what)));
}

std::optional<long long> idOf(const Args& args) {
    bool ok = false;
    const long long id = args.value(0).toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

// A form field value as the server's validation casts it.
Json castField(const std::string& key, const QString& text) {
    static const std::set<std::string> decimals{"price",           "price_ht", "price_ttc",
                                                "cost_ht",         "cost_ttc", "min_price",
                                                "wholesale_price", "tax_rate", "operator_value"};
    static const std::set<std::string> integers{"category_id", "parent_id", "base_unit_id"};
    if (key.rfind("is_", 0) == 0) return text == "1" || text == "true";
    if (decimals.contains(key)) return text.toDouble();
    if (integers.contains(key)) return text.toLongLong();
    return text.toStdString();
}

// The request's fields: the JSON body, or the text fields of a multipart form ("name[en]" nested
// under "name") with the uploaded picture stored as "<folder>/<file name>".
Json fieldsOf(const RecordedRequest& request, const char* folder) {
    const auto parts = request.multipartParts();
    if (parts.empty()) {
        Json json = request.json();
        return json.is_object() ? json : Json::object();
    }
    Json fields = Json::object();
    for (const auto& part : parts) {
        if (!part.fileName.isEmpty()) {
            fields[part.name.toStdString()] =
                QStringLiteral("%1/%2").arg(QLatin1String(folder), part.fileName);
            continue;
        }
        const QString value = QString::fromUtf8(part.data);
        const qsizetype open = part.name.indexOf('[');
        if (open > 0 && part.name.endsWith(']')) {
            const std::string outer = part.name.left(open).toStdString();
            const std::string inner = part.name.mid(open + 1, part.name.size() - open - 2).toStdString();
            if (!fields[outer].is_object()) fields[outer] = Json::object();
            fields[outer][inner] = value.toStdString();
        } else {
            fields[part.name.toStdString()] = castField(part.name.toStdString(), value);
        }
    }
    return fields;
}

bool isBlank(const Json& v) {
    return v.is_null() || (v.is_string() && v.get<std::string>().empty()) || (v.is_object() && v.empty());
}

// {"field": ["The field field is required."]} for each required field that is missing or blank.
Json missing(const Json& fields, const std::vector<std::string>& required) {
    Json errors = Json::object();
    for (const std::string& key : required) {
        if (!fields.contains(key) || isBlank(fields[key])) {
            errors[key] = Json::array({"The " + key + " field is required."});
        }
    }
    return errors;
}

// Applies written fields to a record and stamps its change time, so the next delta pull carries it.
void merge(Json& record, const Json& fields) {
    for (const auto& [key, value] : fields.items()) {
        if (key != "_method" && key != "password") record[key] = value;
    }
    record["updated_at"] = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

// Create, update (PUT, or a multipart POST with "_method" = "PUT"), delete and list for one
// collection.
void installCollection(FakeBackOffice& server, const QString& path, const std::string& collection,
                       const char* label, const char* pictureFolder, std::vector<std::string> required,
                       std::function<void(Json&)> complete = {}) {
    server.route("GET", path, [&server, collection](const RecordedRequest&, const Args&) {
        Json list = server.shop().collection(collection);
        for (auto& item : list) item.erase("password");
        return FakeReply::ok(list);
    });

    server.route(
        "POST", path,
        [&server, collection, pictureFolder, required, complete](const RecordedRequest& r, const Args&) {
            const Json fields = fieldsOf(r, pictureFolder);
            if (Json errors = missing(fields, required); !errors.empty()) return invalid(errors);
            Json record{{"id", server.shop().nextId(collection)}};
            merge(record, fields);
            if (complete) complete(record);
            server.shop().collection(collection).push_back(record);
            return FakeReply::ok(record);
        });

    auto update = [&server, collection, label, pictureFolder](const RecordedRequest& r, const Args& args) {
        const auto id = idOf(args);
        Json* record = id ? server.shop().find(collection, *id) : nullptr;
        if (!record) return notFound(label);
        merge(*record, fieldsOf(r, pictureFolder));
        return FakeReply::ok(*record);
    };
    server.route("PUT", path + "/<arg>", update);
    server.route("POST", path + "/<arg>",
                 [update, pictureFolder](const RecordedRequest& r, const Args& args) {
                     if (fieldsOf(r, pictureFolder).value("_method", "") != "PUT") {
                         return FakeReply::error(405, "Method not allowed.");
                     }
                     return update(r, args);
                 });

    server.route("DELETE", path + "/<arg>",
                 [&server, collection, label](const RecordedRequest&, const Args& args) {
                     const auto id = idOf(args);
                     if (!id || !server.shop().find(collection, *id)) return notFound(label);
                     Json& list = server.shop().collection(collection);
                     for (auto it = list.begin(); it != list.end(); ++it) {
                         if (it->value("id", 0LL) == *id) {
                             list.erase(it);
                             break;
                         }
                     }
                     return FakeReply::ok(nullptr, QStringLiteral("%1 deleted.").arg(QLatin1String(label)));
                 });
}

FakeReply adjustStock(FakeBackOffice& server, const RecordedRequest& request) {
    const Json body = request.json();
    if (!body.is_object()) return invalid(Json{{"product_id", {"The product id field is required."}}});
    Json errors = missing(body, {"product_id", "quantity", "type"});
    if (body.contains("quantity") && !body["quantity"].is_number()) {
        errors["quantity"] = Json::array({"The quantity must be a number."});
    }
    const std::string type =
        body.value("type", Json(nullptr)).is_string() ? body["type"].get<std::string>() : "";
    if (!errors.contains("type") && type != "add" && type != "remove" && type != "set") {
        errors["type"] = Json::array({"The selected type is invalid."});
    }
    if (!errors.empty()) return invalid(errors);

    Json* product = body["product_id"].is_number_integer()
                        ? server.shop().find("products", body["product_id"].get<long long>())
                        : nullptr;
    if (!product) return notFound("Product");
    const double before = product->value("stock_quantity", 0.0);
    const double quantity = body["quantity"].get<double>();
    const double after = type == "add" ? before + quantity : type == "remove" ? before - quantity : quantity;
    (*product)["stock_quantity"] = after;
    return FakeReply::ok(Json{
        {"product_id", (*product)["id"]},
        {"type", type},
        {"quantity", quantity},
        {"quantity_before", before},
        {"quantity_after", after},
    });
}

}  // namespace

void installCatalogRoutes(FakeBackOffice& server) {
    installCollection(server, "/api/v1/catalog/categories", "categories", "Category", "categories", {"name"},
                      [](Json& record) {
                          if (!record.contains("parent_id")) record["parent_id"] = nullptr;
                          if (!record.contains("image")) record["image"] = nullptr;
                      });
    installCollection(server, "/api/v1/catalog/products", "products", "Product", "products", {"name"},
                      [](Json& record) {
                          if (!record.contains("image")) record["image"] = nullptr;
                          if (!record.contains("stock_quantity")) record["stock_quantity"] = 0.0;
                          if (!record.contains("variants")) record["variants"] = Json::array();
                      });
    installCollection(server, "/api/v1/catalog/units", "units", "Unit", "units", {"name", "code"});
    installCollection(server, "/api/v1/users", "users", "User", "users", {"name", "email", "role"});
    server.route("POST", "/api/v1/catalog/stock/adjust",
                 [&server](const RecordedRequest& r, const Args&) { return adjustStock(server, r); });
}

}  // namespace kv::fake
