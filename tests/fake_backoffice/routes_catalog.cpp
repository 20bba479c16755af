// The back office's catalogue endpoints: categories and products (JSON, or multipart forms with a
// picture), and stock adjustments, served from the DemoShop's "categories" and "products" with the
// reply envelope. What is written is what the next catalogue pull carries, so every key the pull
// reads is checked for its kind, the product's own settings (cost, brand, scale code, units, stock
// levels) included.
#include "collection_routes.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

// False only for an integer that names no category. An absent, null or wrongly typed value counts
// as existing, so that the integer rule alone speaks about its kind.
bool categoryExists(DemoShop& shop, const Json& fields, const char* key) {
    return !fields.contains(key) || !fields[key].is_number_integer() ||
           shop.find("categories", fields[key].get<long long>()) != nullptr;
}

// Without a `record` the name is required; with one, absent fields pass, so a change may send just
// some of them, and the parent is compared with the record's own id.
Json checkCategory(DemoShop& shop, const Json& fields, const Json* record) {
    Rules rules(fields);
    if (!record) rules.required("name");
    rules.textOrTexts("name", Null::refused)
        .integer("parent_id")
        .boolean("is_active", Null::refused)
        .text("image");
    if (!rules.failed("parent_id")) {
        rules.exists("parent_id", categoryExists(shop, fields, "parent_id"));
        // A record not yet made has no id to compare, and an absent parent changes nothing, so
        // both pass.
        rules.check("parent_id",
                    !record || !fields.contains("parent_id") || fields["parent_id"] != (*record)["id"],
                    "A category cannot be its own parent.");
        // A parent that is unknown or the category itself has failed by now. With 2 under 1 and 3
        // under 2, naming 3 as the parent of 1 would close a ring.
        if (record && !rules.failed("parent_id") && fields.contains("parent_id"))
            rules.check("parent_id",
                        !linksBackTo(shop, "categories", "parent_id", fields["parent_id"], (*record)["id"]),
                        "A category cannot take one of its own subcategories as parent.");
    }
    return rules.errors();
}

Json checkProduct(DemoShop& shop, const Json& fields, const Json* record) {
    Rules rules(fields);
    if (!record) rules.required("name");
    rules.textOrTexts("name", Null::refused)
        .text("sku", Null::refused)
        .text("barcode")
        .textOrTexts("description")
        .integer("category_id")
        .text("image")
        .oneOf("type", {"standard", "variable", "service", "bundle"})
        .oneOf("price_mode", {"ttc", "ht"})
        .oneOf("barcode_format", {"ean13", "code128"});
    for (const char* key : {"brand", "plu_code", "sale_unit", "purchase_unit"}) rules.text(key);
    // These may be left out but not sent as null, while the amounts in the next loop may be null
    // to mean no value. Neither group may go below 0.
    for (const char* key : {"price", "min_price", "tax_rate"}) rules.number(key, Null::refused, 0);
    for (const char* key : {"wholesale_price", "price_ht", "price_ttc", "cost_ht", "cost_ttc", "min_stock",
                            "max_stock", "reorder_point", "reorder_qty"})
        rules.number(key, Null::allowed, 0);
    for (const auto& [key, value] : fields.items()) {
        // Goes by the key's beginning, so each flag sent as "is_..." must be true or false without
        // being listed here.
        if (key.rfind("is_", 0) == 0) rules.boolean(key, Null::refused);
    }
    if (!rules.failed("category_id"))
        rules.exists("category_id", categoryExists(shop, fields, "category_id"));
    return rules.errors();
}

// Checks the request, picks the product or one of its variants as `target`, changes that stock and
// reports the figures before and after. Each refusal returns before anything is written.
FakeReply adjustStock(DemoShop& shop, const RecordedRequest& request) {
    const Json body = bodyOf(request);
    Rules rules(body);
    rules.required("product_id").required("quantity").required("type");
    // The bound of 0 is inclusive, so "set" with 0 can empty the stock.
    rules.integer("product_id").integer("variant_id").number("quantity", Null::refused, 0);
    rules.oneOf("type", {"add", "remove", "set"}).text("reason").text("note");
    // The reads below convert without testing types; they rely on this return for a product_id
    // that is an integer, a quantity that is a number and a known type.
    if (!rules.passed()) return invalid(rules.errors());

    const long long productId = body["product_id"].get<long long>();
    Json* product = shop.find("products", productId);
    if (!product) return notFound("Product");
    Json* target = product;
    // A null variant_id counts as not given, and the adjustment then goes to the product itself.
    if (rules.given("variant_id")) {
        // Cleared so that an id matching no variant, or a product without a variant list, shows up
        // as null after the search.
        target = nullptr;
        const auto variants = product->find("variants");
        if (variants != product->end() && variants->is_array()) {
            for (auto& variant : *variants) {
                if (variant.is_object() && variant.value("id", Json()) == body["variant_id"])
                    target = &variant;
            }
        }
        // errors() returns a reference into the temporary Rules, which lives until this whole
        // expression ends and so outlasts the call to invalid().
        if (!target) return invalid(Rules(body).exists("variant_id", false).errors());
    }
    // `product` and `target` were taken before this call and are written after it, so it must
    // leave the record where it is in memory.
    shop.edit("products", productId);

    const std::string type = body["type"].get<std::string>();
    const double quantity = body["quantity"].get<double>();
    const double before = target->value("stock_quantity", 0.0);
    // From 10 with a quantity of 4, "add" gives 14, "remove" 6 and "set" 4. The last branch can
    // only be "set", as oneOf let no other word through.
    const double after = type == "add" ? before + quantity : type == "remove" ? before - quantity : quantity;
    (*target)["stock_quantity"] = after;
    if (target != product) {
        // A product with variants holds what its variants hold.
        double total = 0;
        // Summed afresh over the variants, the new figure included: with 3 and 5 in stock, setting
        // the first to 10 makes the product 15.
        for (const auto& variant : product->at("variants")) total += variant.value("stock_quantity", 0.0);
        (*product)["stock_quantity"] = total;
    }
    (*product)["updated_at"] = nowIso();

    Json result{{"product_id", productId}};
    if (target != product) result["variant_id"] = body["variant_id"];
    result["type"] = type;
    result["quantity"] = quantity;
    // Both figures belong to `target`; for a variant they are its own stock, not the product's
    // total.
    result["quantity_before"] = before;
    result["quantity_after"] = after;
    return FakeReply::ok(result);
}

}  // namespace

// Categories and products share the collection routes and differ in their checks, server keys and
// defaults; stock has a route of its own. The handlers hold a reference to the server's shop,
// which must outlive them.
void installCatalogRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    installCollectionRoutes(
        server, {.path = "/api/v1/catalog/categories",
                 .collection = "categories",
                 .label = "Category",
                 .pictureFolder = "categories",
                 .serverKeys = {"id", "created_at", "updated_at"},
                 .check = [&shop](const Json& f, const Json* r) { return checkCategory(shop, f, r); },
                 .complete =
                     [](Json& record, bool created) {
                         // Defaults are for new records only; on a change, filling them in could
                         // add keys nobody sent.
                         if (!created) return;
                         if (!record.contains("parent_id")) record["parent_id"] = nullptr;
                         if (!record.contains("image")) record["image"] = nullptr;
                     }});
    installCollectionRoutes(
        server, {.path = "/api/v1/catalog/products",
                 .collection = "products",
                 .label = "Product",
                 .pictureFolder = "products",
                 // Stock changes through adjustments; variants are not written here.
                 .serverKeys = {"id", "created_at", "updated_at", "stock_quantity", "variants"},
                 .check = [&shop](const Json& f, const Json* r) { return checkProduct(shop, f, r); },
                 .complete =
                     [](Json& record, bool created) {
                         if (!created) return;
                         if (!record.contains("sku")) record["sku"] = "";
                         if (!record.contains("image")) record["image"] = nullptr;
                         // Set without a contains() test, unlike sku and image: a new product
                         // starts with no stock and no variants whatever the record holds, and
                         // adjustStock counts on from there.
                         record["stock_quantity"] = 0.0;
                         record["variants"] = Json::array();
                     }});
    server.route("POST", "/api/v1/catalog/stock/adjust",
                 [&shop](const RecordedRequest& r, const Args&) { return adjustStock(shop, r); });
}

}  // namespace kv::fake
