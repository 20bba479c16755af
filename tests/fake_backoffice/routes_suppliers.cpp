// The suppliers: "/api/v1/suppliers" (list, create) and "/api/v1/suppliers/<id>" (update, delete),
// served from the DemoShop's "suppliers" as purchasing speaks: camel case keys, text ids (UUIDs),
// the record under "data" without the envelope. A supplier that purchase orders name cannot be
// deleted.
#include "route_kit.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;
// Passed to every reply built here, refusals included, so that success and failure come back in
// the same form.
constexpr Shape kSupplierShape = Shape::plain;

// `supplier` is null for a create and the stored record for an update; only that difference is
// used, to make the name mandatory on create. An empty result means the fields may be written.
Json checkSupplier(const Json& fields, const Json* supplier) {
    Rules rules(fields);
    if (!supplier) rules.required("name");
    rules.text("name", Null::refused);
    // An update may leave the name out, but a name that is sent has to pass the same rule as on
    // create. The failed() test keeps a name already refused from being checked again.
    if (rules.given("name") && !rules.failed("name")) rules.required("name");
    for (const char* key : {"code", "email", "phone", "address", "taxNumber", "contactPerson", "notes"})
        rules.text(key);
    rules.number("balance", Null::refused)
        .number("creditLimit", Null::refused, 0)
        .integer("paymentTermDays", Null::refused);
    rules.oneOf("status", {"active", "inactive"});
    // get<std::string>() throws on a value of another type, so the text rule must have run first.
    // The test only looks for an "@": "a@b" passes, "ab" does not.
    if (rules.given("email") && !rules.failed("email")) {
        rules.check("email", fields["email"].get<std::string>().find('@') != std::string::npos,
                    "The email must be a valid email address.");
    }
    if (rules.given("paymentTermDays") && !rules.failed("paymentTermDays")) {
        rules.check("paymentTermDays", fields["paymentTermDays"].get<long long>() >= 0,
                    "The payment term days must be at least 0.");
    }
    return rules.errors();
}

// An id that is not in text id form gives null without a lookup, so callers answer a malformed id
// and an unknown one with the same "not found".
const Json* supplierOf(DemoShop& shop, const Args& args) {
    return isTextId(args.value(0)) ? shop.find("suppliers", Json(args.value(0).toStdString())) : nullptr;
}

// Copies the listed keys only, so an "id" or "createdAt" in the body is ignored. A key that is
// absent keeps its stored value. The fields must have passed checkSupplier, as nothing is checked
// here.
void writeSupplier(Json& supplier, const Json& fields) {
    for (const char* key : {"name", "code", "email", "phone", "address", "taxNumber", "contactPerson",
                            "balance", "creditLimit", "paymentTermDays", "status", "notes"}) {
        if (fields.contains(key)) supplier[key] = fields[key];
    }
    supplier["updatedAt"] = nowIso();
}

FakeReply createSupplier(DemoShop& shop, const RecordedRequest& request) {
    const Json fields = bodyOf(request);
    if (Json errors = checkSupplier(fields, nullptr); !errors.empty()) return invalid(errors, kSupplierShape);
    // Gives every key a default, so a body with just a name still yields a full record;
    // writeSupplier then lays the sent fields over it and replaces the null "updatedAt".
    Json supplier{
        {"id", DemoShop::newTextId()},
        {"name", ""},
        {"code", nullptr},
        {"email", nullptr},
        {"phone", nullptr},
        {"address", nullptr},
        {"taxNumber", nullptr},
        {"contactPerson", nullptr},
        {"balance", 0.0},
        {"creditLimit", 0.0},
        {"paymentTermDays", 0},
        {"status", "active"},
        {"notes", nullptr},
        {"createdAt", nowIso()},
        {"updatedAt", nullptr},
    };
    writeSupplier(supplier, fields);
    return okReply(kSupplierShape, shop.insert("suppliers", std::move(supplier)));
}

FakeReply updateSupplier(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* supplier = supplierOf(shop, args);
    if (!supplier) return notFound("Supplier", kSupplierShape);
    const Json fields = bodyOf(request);
    if (Json errors = checkSupplier(fields, supplier); !errors.empty()) return invalid(errors, kSupplierShape);
    // supplierOf gives a read-only record, so the writable one is fetched by the same id, and only
    // once the checks have passed: a refused body changes nothing.
    Json* changed = shop.edit("suppliers", (*supplier)["id"]);
    writeSupplier(*changed, fields);
    return okReply(kSupplierShape, *changed);
}

FakeReply removeSupplier(DemoShop& shop, const Args& args) {
    const Json* supplier = supplierOf(shop, args);
    if (!supplier) return notFound("Supplier", kSupplierShape);
    // An order without a "supplierId" compares as null, which matches no text id. The pass comes
    // before the removal, so a refusal leaves the supplier in place.
    for (const auto& order : shop.collection("purchase_orders")) {
        if (order.value("supplierId", Json()) == (*supplier)["id"]) {
            return refused(422, "A supplier that purchase orders name cannot be deleted.", kSupplierShape);
        }
    }
    shop.remove("suppliers", (*supplier)["id"]);
    return okReply(kSupplierShape, nullptr);
}

}  // namespace

void installSupplierRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    server.route("GET", "/api/v1/suppliers", [&shop](const RecordedRequest&, const Args&) {
        return okReply(kSupplierShape, shop.collection("suppliers"));
    });
    server.route("POST", "/api/v1/suppliers",
                 [&shop](const RecordedRequest& r, const Args&) { return createSupplier(shop, r); });
    server.route("PUT", "/api/v1/suppliers/<arg>",
                 [&shop](const RecordedRequest& r, const Args& a) { return updateSupplier(shop, r, a); });
    server.route("DELETE", "/api/v1/suppliers/<arg>",
                 [&shop](const RecordedRequest&, const Args& a) { return removeSupplier(shop, a); });
}

}  // namespace kv::fake
