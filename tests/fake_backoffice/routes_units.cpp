// The units of measure: "/api/v1/catalog/units", served from the DemoShop's "units". A unit may
// convert to a base unit ("operator" "*" or "/" and "operator_value"); its "base_unit_name" is the
// base unit's name, kept by the server. No chain of bases comes back to where it started.
#include "collection_routes.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

Json checkUnit(DemoShop& shop, const Json& fields, const Json* record) {
    Rules rules(fields);
    if (!record) rules.required("name").required("code");
    rules.textOrTexts("name", Null::refused)
        .text("code", Null::refused)
        .integer("base_unit_id")
        .oneOf("operator", {"*", "/"})
        .number("operator_value", Null::allowed, 0, true)
        .boolean("is_active", Null::refused);
    if (rules.given("code") && !rules.failed("code")) rules.required("code");
    if (rules.given("base_unit_id") && !rules.failed("base_unit_id")) {
        const Json& base = fields["base_unit_id"];
        rules.exists("base_unit_id", shop.find("units", base) != nullptr);
        rules.check("base_unit_id", !record || base != (*record)["id"],
                    "A unit cannot be its own base unit.");
        if (record && base != (*record)["id"] && !rules.failed("base_unit_id"))
            rules.check("base_unit_id", !linksBackTo(shop, "units", "base_unit_id", base, (*record)["id"]),
                        "A unit cannot be based on a unit that is based on it.");
    }
    return rules.errors();
}

// Keeps "base_unit_name" of the unit and of the units based on it.
void nameBases(DemoShop& shop, Json& unit) {
    const Json* base = unit.value("base_unit_id", Json()).is_number_integer()
                           ? shop.find("units", unit["base_unit_id"])
                           : nullptr;
    unit["base_unit_name"] = base ? (*base)["name"] : Json(nullptr);
    for (auto& other : shop.collection("units")) {
        if (other.value("base_unit_id", Json()) == unit["id"] &&
            other.value("base_unit_name", Json()) != unit["name"]) {
            shop.edit("units", other["id"]);
            other["base_unit_name"] = unit["name"];
        }
    }
}

}  // namespace

void installUnitRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    installCollectionRoutes(server,
                            {.path = "/api/v1/catalog/units",
                             .collection = "units",
                             .label = "Unit",
                             .serverKeys = {"id", "created_at", "updated_at", "base_unit_name"},
                             .check = [&shop](const Json& f, const Json* r) { return checkUnit(shop, f, r); },
                             .complete = [&shop](Json& record, bool) { nameBases(shop, record); }});
}

}  // namespace kv::fake
