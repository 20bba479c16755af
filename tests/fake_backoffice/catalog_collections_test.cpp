// The catalogue and staff collections of the fake back office, each as one table of requests: list,
// create, a replayed create, a partial update, refused fields (422), unknown ids (404), delete.
#include "backoffice_steps.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

using CatalogCollectionsTest = BackOfficeTest;

// Builds a step check that compares the whole set of refused fields, so one field too many fails
// just as one missing does. The set is captured by value because the check runs long after this
// call returns. The default of true makes a reply without a "success" key fail, which is why
// replies without that envelope need a check of their own.
auto refusedFields(std::set<std::string> expected) {
    return [expected](const Json& reply, DemoShop&) {
        EXPECT_EQ(errorFieldsOf(reply), expected) << reply.dump();
        EXPECT_EQ(reply.value("success", true), false);
    };
}

}  // namespace

// The steps form one story and cannot be reordered freely. "{id}" is the crate (7) until the
// pallet (8) is created, and from then on it is the pallet, so the closing deletes remove unit 8
// and leave the crate in place. Refused creates do not move it.
TEST_F(CatalogCollectionsTest, Units) {
    // Counted before any request, so that after the create and its replay exactly one more unit
    // must exist, whatever number the demo shop starts with.
    const std::size_t seeded = server.shop().collection("units").size();
    const Json crate{{"name", {{"en", "Crate"}, {"fr", "Caisse"}}},
                     {"code", "crate"},
                     {"base_unit_id", 1},
                     {"operator", "*"},
                     {"operator_value", 24},
                     {"is_active", true}};
    run({
        {"list", "GET", "/api/v1/catalog/units", nullptr, 200,
         [&](const Json& r, DemoShop& shop) { EXPECT_EQ(dataOf(r), shop.collection("units")); }},
        {"create", "POST", "/api/v1/catalog/units", crate, 200,
         [&](const Json& r, DemoShop& shop) {
             // Later steps write 7 and 8 as plain numbers in their paths and bodies. If the demo
             // shop gains or loses units, this line fails first and those numbers must change with
             // it.
             EXPECT_EQ(dataOf(r)["id"], 7);
             EXPECT_EQ(dataOf(r)["code"], "crate");
             // The request carries only base_unit_id; the name beside it has to be looked up from
             // unit 1, and is compared with the stored name rather than a fixed text.
             EXPECT_EQ(dataOf(r)["base_unit_name"], (*shop.find("units", 1))["name"])
                 << "named by the server";
         },
         "unit-create"},
        {"the same create again", "POST", "/api/v1/catalog/units", crate, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("units").size(), seeded + 1); },
         "unit-create"},
        {"partial update", "PUT", "/api/v1/catalog/units/{id}", Json{{"operator_value", 20}}, 200,
         [&](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["operator_value"], 20);
             // Only operator_value was sent, so code and name must still be those of the create:
             // an update merges keys and does not replace the record.
             EXPECT_EQ(dataOf(r)["code"], "crate");
             EXPECT_EQ(dataOf(r)["name"], crate["name"]);
         }},
        {"a base unit renamed renames it in the units based on it", "PUT", "/api/v1/catalog/units/1",
         Json{{"name", {{"en", "Unit"}}}}, 200,
         [&](const Json&, DemoShop& shop) {
             // The request went to unit 1, but the record read here is the crate (lastId is still
             // 7). It holds its base's name under base_unit_name, and that must follow the rename,
             // otherwise the two records would disagree.
             EXPECT_EQ((*shop.find("units", lastId))["base_unit_name"], (Json{{"en", "Unit"}}));
         }},
        {"refused fields", "PUT", "/api/v1/catalog/units/{id}",
         Json{{"operator", "+"}, {"base_unit_id", 999}, {"operator_value", 0}, {"code", ""}}, 422,
         refusedFields({"operator", "base_unit_id", "operator_value", "code"})},
        {"its own base", "PUT", "/api/v1/catalog/units/{id}", Json{{"base_unit_id", 7}}, 422,
         refusedFields({"base_unit_id"})},
        // The crate (7) is based on unit 1: unit 1 cannot take the crate as its base.
        {"a base that leads back to the unit", "PUT", "/api/v1/catalog/units/1", Json{{"base_unit_id", 7}},
         422, refusedFields({"base_unit_id"})},
        {"a pallet based on the crate", "POST", "/api/v1/catalog/units",
         Json{{"name", "Pallet"}, {"code", "pallet"}, {"base_unit_id", 7}}, 200,
         [&](const Json& r, DemoShop&) { EXPECT_EQ(dataOf(r)["id"], 8); }},
        {"a base three steps round", "PUT", "/api/v1/catalog/units/1", Json{{"base_unit_id", 8}}, 422,
         [&](const Json& reply, DemoShop& shop) {
             // At this point the pallet (8) is based on the crate (7), which is based on unit 1.
             // Giving unit 1 the base 8 would close the loop 1, 8, 7, 1, so a check that looked
             // only at the direct base would miss it.
             EXPECT_EQ(errorFieldsOf(reply), std::set<std::string>{"base_unit_id"}) << reply.dump();
             // Reads the shop and not the reply, since a refusal must also leave the record as it
             // was. The null default covers a unit that has no base_unit_id key.
             EXPECT_NE(shop.find("units", 1)->value("base_unit_id", Json()), Json(8)) << "nothing kept";
         }},
        {"a base beside the chain is taken", "PUT", "/api/v1/catalog/units/7", Json{{"base_unit_id", 2}},
         200},
        {"a create without code", "POST", "/api/v1/catalog/units", Json{{"name", "Tray"}}, 422,
         refusedFields({"code"})},
        {"unknown id", "PUT", "/api/v1/catalog/units/999", Json{{"code", "x"}}, 404},
        {"delete", "DELETE", "/api/v1/catalog/units/{id}", nullptr, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(shop.find("units", lastId), nullptr); }},
        {"delete again", "DELETE", "/api/v1/catalog/units/{id}", nullptr, 404},
    });
}

TEST_F(CatalogCollectionsTest, Categories) {
    // The replayed create has no check of its own: its request id was already used, so run()
    // itself compares the reply with the first one. The deletion at the end still hits the
    // category made here, because the create refused for its missing name gives no new id.
    run({
        {"create", "POST", "/api/v1/catalog/categories",
         Json{{"name", {{"en", "Teas"}}}, {"parent_id", 5}, {"is_active", true}}, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["parent_id"], 5);
             // No image was sent, yet the reply must show the key with a null value.
             EXPECT_EQ(dataOf(r)["image"], nullptr);
         },
         "category-create"},
        {"replayed",
         "POST",
         "/api/v1/catalog/categories",
         Json{{"name", {{"en", "Teas"}}}, {"parent_id", 5}, {"is_active", true}},
         200,
         {},
         "category-create"},
        {"partial update", "PUT", "/api/v1/catalog/categories/{id}", Json{{"name", {{"en", "Green teas"}}}},
         200,
         [](const Json& r, DemoShop&) {
             // The name is sent and compared as a whole object of languages, while parent_id,
             // absent from the request, must survive.
             EXPECT_EQ(dataOf(r)["name"], (Json{{"en", "Green teas"}}));
             EXPECT_EQ(dataOf(r)["parent_id"], 5) << "a key not sent keeps its value";
         }},
        {"refused fields", "PUT", "/api/v1/catalog/categories/{id}",
         Json{{"parent_id", 999}, {"name", 7}, {"is_active", "yes"}}, 422,
         refusedFields({"parent_id", "name", "is_active"})},
        {"a create without name", "POST", "/api/v1/catalog/categories", Json{{"parent_id", nullptr}}, 422,
         refusedFields({"name"})},
        {"unknown id", "DELETE", "/api/v1/catalog/categories/404", nullptr, 404},
        {"delete", "DELETE", "/api/v1/catalog/categories/{id}", nullptr, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(shop.find("categories", lastId), nullptr); }},
    });
}

// A category never gets itself or one of its subcategories, however deep, as parent: the tree
// would loop and the pull could never place it.
TEST_F(CatalogCollectionsTest, ACategoryTakesNoneOfItsDescendantsAsParent) {
    // Kept with its trailing slash so that an id can be appended; chopped(1) removes the slash to
    // give the collection path used for creates.
    const QString categories = QStringLiteral("/api/v1/catalog/categories/");
    // The creates run in tables of their own because a table's paths and bodies are built before
    // its first step is sent. The ids must be known by then, and lastId is copied each time
    // because the next create overwrites it.
    run({{"Teas under 5", "POST", categories.chopped(1), Json{{"name", "Teas"}, {"parent_id", 5}}}});
    const Json teas = lastId;
    run({{"Green teas under Teas", "POST", categories.chopped(1),
          Json{{"name", "Green"}, {"parent_id", teas}}}});
    const Json green = lastId;
    const auto at = [&](const Json& id) { return categories + QString::fromStdString(id.dump()); };
    // Makes a check that reads the stored parent instead of the reply, so the same check serves
    // accepted and refused updates. Both values are captured by copy, as the check is called after
    // this lambda has returned.
    const auto parentOf = [](const Json& id, const Json& expected) {
        return [id, expected](const Json&, DemoShop& shop) {
            EXPECT_EQ(shop.find("categories", id)->value("parent_id", Json()), expected) << "nothing kept";
        };
    };
    // The tree starts as 5, Teas below it, Green below Teas. Putting Teas under Green, or 5 under
    // Green, would make a loop of two or three, so both are refused. Once Green has moved directly
    // under 5 it is no longer below Teas, and the very request refused earlier is accepted. The
    // move must therefore stay between those two steps; the result is 5, Green, Teas.
    run({
        {"itself", "PUT", at(teas), Json{{"parent_id", teas}}, 422, refusedFields({"parent_id"})},
        {"its child", "PUT", at(teas), Json{{"parent_id", green}}, 422, parentOf(teas, 5)},
        {"its grandchild", "PUT", at(5), Json{{"parent_id", green}}, 422, parentOf(5, nullptr)},
        {"a name change beside a kept parent", "PUT", at(teas), Json{{"name", "Tea"}}, 200,
         parentOf(teas, 5)},
        {"a category beside the chain", "PUT", at(green), Json{{"parent_id", 5}}, 200, parentOf(green, 5)},
        {"the former child, once moved out", "PUT", at(teas), Json{{"parent_id", green}}, 200,
         parentOf(teas, green)},
        {"no parent", "PUT", at(5), Json{{"parent_id", nullptr}}, 200, parentOf(5, nullptr)},
    });
}

TEST_F(CatalogCollectionsTest, ProductsAndWhatThePullCarriesOfThem) {
    // The stock of 500 is sent on purpose: a create must accept the request but not take the
    // quantity from it, so the reply shows 0.
    const Json tea{{"name", {{"en", "Mint tea"}, {"fr", "Thé à la menthe"}}},
                   {"sku", "TEA-1"},
                   {"barcode", nullptr},
                   {"category_id", 5},
                   {"price", 12.5},
                   {"min_price", 10.0},
                   {"tax_rate", 20},
                   {"is_weighed", false},
                   {"stock_quantity", 500}};
    run({
        {"create", "POST", "/api/v1/catalog/products", tea, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["sku"], "TEA-1");
             EXPECT_EQ(dataOf(r)["stock_quantity"], 0.0) << "stock moves only by adjustments";
             EXPECT_EQ(dataOf(r)["variants"], Json::array());
         },
         "product-create"},
        {"replayed", "POST", "/api/v1/catalog/products", tea, 200,
         [](const Json&, DemoShop& shop) {
             int teas = 0;
             // Each comparison adds 1 or 0, so this counts the products with that SKU. A replay
             // that stored a second product would give 2, even if its reply looked right.
             for (const auto& p : shop.collection("products")) teas += p["sku"] == "TEA-1";
             EXPECT_EQ(teas, 1);
         },
         "product-create"},
        {"partial update", "PUT", "/api/v1/catalog/products/{id}", Json{{"price", 14.0}}, 200,
         [&](const Json& r, DemoShop&) {
             // The price becomes 14.0 here and later steps rely on it: the settings update must
             // not touch it and the pull must deliver it.
             EXPECT_EQ(dataOf(r)["price"], 14.0);
             EXPECT_EQ(dataOf(r)["name"], tea["name"]);
             EXPECT_EQ(dataOf(r)["category_id"], 5);
         }},
        {"the product's own settings", "PUT", "/api/v1/catalog/products/{id}",
         Json{{"cost_ht", 8.5},
              {"brand", "Atlas"},
              {"min_stock", 4},
              {"barcode_format", "code128"},
              {"plu_code", nullptr},
              {"is_active", false}},
         200,
         [&](const Json& r, DemoShop&) {
             // This second partial update also switches the product off. The pull further down
             // still has to list it, so inactive products are not left out there.
             EXPECT_EQ(dataOf(r)["brand"], "Atlas");
             EXPECT_EQ(dataOf(r)["is_active"], false);
             EXPECT_EQ(dataOf(r)["price"], 14.0);
         }},
        {"refused settings", "PUT", "/api/v1/catalog/products/{id}",
         Json{{"brand", 5}, {"min_stock", "low"}, {"barcode_format", "qr"}, {"cost_ht", -1}}, 422,
         refusedFields({"brand", "min_stock", "barcode_format", "cost_ht"})},
        {"the pull carries what was written", "GET", "/api/v1/sync/catalog/pull", nullptr, 200,
         [&](const Json& r, DemoShop&) {
             const Json& products = dataOf(r)["products"];
             // The product is searched by id because its place in the list is not part of what is
             // tested. The values expected below come from three different writes: the SKU from
             // the create, the price from the first update, and cost_ht, min_stock and
             // barcode_format from the second.
             const auto it = std::find_if(products.begin(), products.end(),
                                          [&](const Json& p) { return p["id"] == lastId; });
             // Stops this check before the end iterator is dereferenced; it leaves only the
             // lambda, so the remaining steps still run.
             ASSERT_NE(it, products.end());
             EXPECT_EQ((*it)["price"], 14.0);
             EXPECT_EQ((*it)["sku"], "TEA-1");
             EXPECT_EQ((*it)["cost_ht"], 8.5);
             EXPECT_EQ((*it)["min_stock"], 4);
             EXPECT_EQ((*it)["barcode_format"], "code128");
         }},
        {"refused fields: what the pull could not read is never stored", "PUT",
         "/api/v1/catalog/products/{id}",
         Json{
             {"sku", nullptr}, {"price", "cheap"}, {"category_id", 999}, {"is_weighed", 1}, {"tax_rate", -5}},
         422, refusedFields({"sku", "price", "category_id", "is_weighed", "tax_rate"})},
        {"a create without name", "POST", "/api/v1/catalog/products", Json{{"sku", "X"}}, 422,
         refusedFields({"name"})},
        {"an id not written in decimal", "PUT", "/api/v1/catalog/products/0101", Json{{"price", 1}}, 404},
        {"delete", "DELETE", "/api/v1/catalog/products/{id}", nullptr, 200},
        {"unknown id", "DELETE", "/api/v1/catalog/products/{id}", nullptr, 404},
    });
}

// A picture goes as a multipart form: "_method" = "PUT" makes it an update, the picture is stored
// and served, and the fields not sent stay.
TEST_F(CatalogCollectionsTest, AMultipartUpdateWithAPictureChangesOnlyWhatItSends) {
    // Every form value is text, so the server has to convert by field: "name[en]" becomes an
    // object with the key "en", "9.5" a number and "1" the value true, although a JSON 1 is
    // refused for is_weighed. The escape \x89 ends at the P because P is no hex digit; picture
    // bytes starting with a digit or a letter from A to F would be read as part of it.
    const QByteArray form =
        "--B\r\nContent-Disposition: form-data; name=\"name[en]\"\r\n\r\nCherry tomatoes\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"price\"\r\n\r\n9.5\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"is_weighed\"\r\n\r\n1\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"_method\"\r\n\r\nPUT\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"image\"; filename=\"cherry.png\"\r\n"
        "Content-Type: image/png\r\n\r\n\x89PNG-cherry\r\n--B--\r\n";
    // A copy, not a reference to the stored record: the update changes that record, and a
    // reference would compare the new values with themselves.
    const Json before = *server.shop().find("products", 101);

    const Reply reply =
        sendRaw("POST", "/api/v1/catalog/products/101", form, "multipart/form-data; boundary=B");

    ASSERT_EQ(reply.status, 200) << reply.body.dump();
    const Json& product = dataOf(reply.body);
    EXPECT_EQ(product["name"], (Json{{"en", "Cherry tomatoes"}}));
    EXPECT_EQ(product["price"], 9.5);
    EXPECT_EQ(product["is_weighed"], true);
    // The stored path is "products/" plus the file name sent in the form. The same path under
    // /storage/ must then deliver the picture.
    EXPECT_EQ(product["image"], "products/cherry.png");
    for (const char* kept : {"sku", "category_id", "tax_rate", "variants", "stock_quantity"}) {
        EXPECT_EQ(product[kept], before[kept]) << kept;
    }
    EXPECT_EQ(send("GET", "/storage/products/cherry.png").status, 200) << "the picture is served";

    // The price "nine" cannot be converted to a number, so the form is refused with 422 and the
    // price stays at the 9.5 set by the first form.
    const QByteArray bad =
        "--B\r\nContent-Disposition: form-data; name=\"price\"\r\n\r\nnine\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"_method\"\r\n\r\nPUT\r\n--B--\r\n";
    const Reply refused =
        sendRaw("POST", "/api/v1/catalog/products/101", bad, "multipart/form-data; boundary=B");
    EXPECT_EQ(refused.status, 422);
    EXPECT_EQ((*server.shop().find("products", 101))["price"], 9.5);
    // Without "_method" the request is a plain POST to a single record, which is not an allowed
    // method there, hence 405 and not 422.
    const QByteArray noMethod = "--B\r\nContent-Disposition: form-data; name=\"price\"\r\n\r\n1\r\n--B--\r\n";
    EXPECT_EQ(
        sendRaw("POST", "/api/v1/catalog/products/101", noMethod, "multipart/form-data; boundary=B").status,
        405);
}

TEST_F(CatalogCollectionsTest, StockAdjustments) {
    // Taken from the shop before the first request, so the expected amounts are relative to the
    // seed. From there the steps add up: plus 4.5, a replay that adds nothing, minus 0.5 for a
    // total of plus 4, then set to 0. Each step needs the one before it.
    const double tomatoes = server.shop().find("products", 101)->value("stock_quantity", 0.0);
    const auto stockOf = [](DemoShop& shop, long long product) {
        return shop.find("products", product)->value("stock_quantity", 0.0);
    };
    // Only the first two adjustments share a request id. Without it the second would count as a
    // new adjustment and the stock would rise by 9 instead of 4.5. The last steps separate two
    // failures: a product_id of the wrong type is a refused field (422), while a well-formed id
    // that matches no product gives 404.
    run({
        {"add", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 101}, {"quantity", 4.5}, {"type", "add"}}, 200,
         [&](const Json& r, DemoShop& shop) {
             EXPECT_EQ(dataOf(r)["quantity_before"], tomatoes);
             EXPECT_EQ(dataOf(r)["quantity_after"], tomatoes + 4.5);
             EXPECT_EQ(stockOf(shop, 101), tomatoes + 4.5);
         },
         "stock-add"},
        {"the same adjustment again changes nothing", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 101}, {"quantity", 4.5}, {"type", "add"}}, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(stockOf(shop, 101), tomatoes + 4.5); }, "stock-add"},
        {"remove", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 101}, {"quantity", 0.5}, {"type", "remove"}}, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(stockOf(shop, 101), tomatoes + 4); }},
        {"set", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 101}, {"quantity", 0}, {"type", "set"}}, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(stockOf(shop, 101), 0.0); }},
        {"a variant: the product holds what its variants hold", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 501}, {"variant_id", 1}, {"quantity", 4}, {"type", "add"}}, 200,
         [&](const Json& r, DemoShop& shop) {
             // The reply reports the variant, not the product: adding 4 gives 100, so it held 96
             // before. The product's own stock is the sum over its variants, 100 + 72 + 20 = 192,
             // and must be brought up to date by the same request.
             EXPECT_EQ(dataOf(r)["quantity_after"], 100.0);
             EXPECT_EQ(stockOf(shop, 501), 100.0 + 72 + 20);
         }},
        {"a variant of another product", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 101}, {"variant_id", 1}, {"quantity", 1}, {"type", "add"}}, 422,
         refusedFields({"variant_id"})},
        {"refused fields", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", "101"}, {"quantity", -1}, {"type", "double"}}, 422,
         refusedFields({"product_id", "quantity", "type"})},
        {"unknown product", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 9}, {"quantity", 1}, {"type", "add"}}, 404},
    });
}

// Staff writes with the acting role: a manager is held to cashiers and waiters and kept away from
// owners; nobody makes an owner; secrets are never sent back.
TEST_F(CatalogCollectionsTest, Users) {
    const std::size_t seeded = server.shop().collection("users").size();
    // The acting role travels in a header of each step. These two lists are shared so that the
    // same request can be tried in different roles; a step without a list sends no role at all.
    const QList<QPair<QByteArray, QByteArray>> manager{{"X-Actor-Role", "branch_manager"}};
    const QList<QPair<QByteArray, QByteArray>> owner{{"X-Actor-Role", "branch_owner"}};
    const Json sam{{"name", "Sam"},
                   {"email", "sam@shop.example"},
                   {"role", "cashier"},
                   {"password", "s3cret-pass"},
                   {"pin_code", "9876"}};
    // Tests that the keys are absent, not that they are empty, and includes password_hash, the
    // name under which the stored record keeps the password.
    const auto noSecrets = [](const Json& user) {
        EXPECT_FALSE(user.contains("password")) << user.dump();
        EXPECT_FALSE(user.contains("password_hash")) << user.dump();
        EXPECT_FALSE(user.contains("pin_code")) << user.dump();
    };
    // Sam stays the target of "{id}" throughout: the creates in between are refused with 403 and
    // so give no new id. That is why the last step, sent as a manager, is allowed: it deletes a
    // cashier.
    run({
        {"list", "GET", "/api/v1/users", nullptr, 200,
         [&](const Json& r, DemoShop&) {
             ASSERT_EQ(dataOf(r).size(), seeded);
             for (const auto& user : dataOf(r)) {
                 noSecrets(user);
                 // Clients learn only whether a PIN exists, since the PIN itself is left out of
                 // this list.
                 EXPECT_EQ(user["has_pin"], true);
             }
         }},
        {"a manager creates a cashier", "POST", "/api/v1/users", sam, 200,
         [&](const Json& r, DemoShop& shop) {
             noSecrets(dataOf(r));
             // Looks behind the reply at the stored record, which holds more than is sent back:
             // the hash and the PIN, but not the plain password.
             const Json& stored = *shop.find("users", dataOf(r)["id"]);
             EXPECT_FALSE(stored.contains("password"));
             // rfind with position 0 can match only at the very start, so a result of 0 means the
             // text begins with the Argon2id prefix. The rest of the hash is not compared.
             EXPECT_EQ(stored["password_hash"].get<std::string>().rfind("$argon2id$", 0), 0u);
             EXPECT_EQ(stored["pin_code"], "9876") << "the terminal's sign-in list needs it";
         },
         "user-create", manager},
        {"replayed", "POST", "/api/v1/users", sam, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("users").size(), seeded + 1); },
         "user-create", manager},
        {"the sign-in list has the PIN, not the password", "GET", "/api/terminal/users", nullptr, 200,
         [&](const Json& r, DemoShop&) {
             // The new user is expected at the end of the list, so no other create may succeed
             // between Sam's and this step. Unlike the management list, this one does carry the
             // PIN.
             const Json& user = dataOf(r).back();
             EXPECT_EQ(user["pin_code"], "9876");
             EXPECT_FALSE(user.contains("password_hash"));
         }},
        {"partial update",
         "PUT",
         "/api/v1/users/{id}",
         Json{{"name", "Samir"}},
         200,
         [&](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["name"], "Samir");
             EXPECT_EQ(dataOf(r)["email"], "sam@shop.example");
             // The update sent only a name, so the PIN must still be set; has_pin is the only way
             // to see that in the reply.
             EXPECT_EQ(dataOf(r)["has_pin"], true);
         },
         {},
         manager},
        {"a manager may not create an admin",
         "POST",
         "/api/v1/users",
         Json{{"name", "A"}, {"email", "a@shop.example"}, {"role", "branch_admin"}},
         403,
         {},
         {},
         manager},
        {"nor promote a cashier",
         "PUT",
         "/api/v1/users/{id}",
         Json{{"role", "branch_manager"}},
         403,
         {},
         {},
         manager},
        {"nor edit an owner",
         "PUT",
         "/api/v1/users/1",
         Json{{"name", "Youssef"}},
         403,
         [](const Json& r, DemoShop&) {
             // The exact wording is part of the test, so a changed message in the server has to be
             // changed here too.
             EXPECT_EQ(r["message"], "A branch manager cannot change a branch owner.");
         },
         {},
         manager},
        {"nor delete one", "DELETE", "/api/v1/users/1", nullptr, 403, {}, {}, manager},
        {"a cashier manages nobody",
         "PUT",
         "/api/v1/users/{id}",
         Json{{"name", "X"}},
         403,
         {},
         {},
         {{"X-Actor-Role", "cashier"}}},
        {"nobody makes an owner",
         "POST",
         "/api/v1/users",
         Json{{"name", "O"}, {"email", "o@shop.example"}, {"role", "branch_owner"}},
         403,
         {},
         {},
         owner},
        {"an owner edits an owner", "PUT", "/api/v1/users/1", Json{{"pin_code", "1112"}}, 200, {}, {}, owner},
        {"refused fields",
         "PUT",
         "/api/v1/users/{id}",
         Json{{"email", "no-at-sign"}, {"role", "boss"}, {"pin_code", "12ab"}, {"password", ""}},
         422,
         refusedFields({"email", "role", "pin_code", "password"}),
         {},
         owner},
        {"unknown id", "PUT", "/api/v1/users/999", Json{{"name", "X"}}, 404},
        {"delete", "DELETE", "/api/v1/users/{id}", nullptr, 200, {}, {}, manager},
    });
}

// Suppliers differ from the other collections in two ways that shape this table: their replies
// have no "success" key, and their ids are texts. run() puts such an id into the path without
// quotes, and an integer in its place names no supplier.
TEST_F(CatalogCollectionsTest, Suppliers) {
    const std::size_t seeded = server.shop().collection("suppliers").size();
    const Json supplier{
        {"name", "Sahara Dates"}, {"email", "ventes@sahara.example"}, {"paymentTermDays", 30}};
    run({
        {"list, no envelope", "GET", "/api/v1/suppliers", nullptr, 200,
         [&](const Json& r, DemoShop&) {
             EXPECT_FALSE(r.contains("success"));
             EXPECT_EQ(dataOf(r).size(), seeded);
         }},
        {"create", "POST", "/api/v1/suppliers", supplier, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_TRUE(dataOf(r)["id"].is_string());
             // No status was sent; a new supplier starts as active.
             EXPECT_EQ(dataOf(r)["status"], "active");
             EXPECT_EQ(dataOf(r)["paymentTermDays"], 30);
         },
         "supplier-create"},
        {"replayed", "POST", "/api/v1/suppliers", supplier, 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("suppliers").size(), seeded + 1); },
         "supplier-create"},
        {"partial update", "PUT", "/api/v1/suppliers/{id}", Json{{"phone", "0600000000"}}, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["phone"], "0600000000");
             EXPECT_EQ(dataOf(r)["name"], "Sahara Dates");
         }},
        {"refused fields", "PUT", "/api/v1/suppliers/{id}",
         Json{{"name", ""}, {"paymentTermDays", -1}, {"status", "gone"}, {"balance", "x"}}, 422,
         [](const Json& r, DemoShop&) {
             // The shared refusedFields check cannot be used here, because it demands "success" to
             // be false and this reply must not have the key at all.
             EXPECT_FALSE(r.contains("success"));
             EXPECT_EQ(errorFieldsOf(r),
                       (std::set<std::string>{"name", "paymentTermDays", "status", "balance"}));
         }},
        {"an integer id is no supplier id", "PUT", "/api/v1/suppliers/1", Json{{"name", "X"}}, 404},
        {"unknown id", "DELETE", "/api/v1/suppliers/00000000-0000-4000-8000-000000000000", nullptr, 404},
        {"delete", "DELETE", "/api/v1/suppliers/{id}", nullptr, 200},
    });
    // A supplier that orders name stays.
    const std::string named = server.shop().collection("purchase_orders")[0]["supplierId"].get<std::string>();
    // The id comes from the first seeded purchase order, so the supplier is certain to be in use.
    // Deleting it must give 422, and the lookup that follows makes sure the record was not removed
    // despite the refusal.
    EXPECT_EQ(send("DELETE", "/api/v1/suppliers/" + QString::fromStdString(named)).status, 422);
    EXPECT_NE(server.shop().find("suppliers", Json(named)), nullptr);
}

// Each endpoint takes its own id form only: integers in plain decimal, purchasing's UUIDs in their
// usual lower-case form. Any other form names no record.
TEST_F(CatalogCollectionsTest, IdsInPathsTakeOnlyTheirEndpointsForm) {
    // A real order id is used so that the same text can be tried on both endpoints: purchasing
    // finds it, while the catalogue, which takes integers only, must answer 404.
    const QString order =
        QString::fromStdString(server.shop().collection("purchase_orders")[0]["id"].get<std::string>());
    struct Case {
        QString path;
        int status;
    };
    // Several refused forms have a numeric value a lenient parser would accept: 0101, +101 and
    // 101.0 all equal 101, which exists. The twenty nines exceed a 64-bit integer and must end in
    // 404, not wrap round to some other id. The valid forms show that the 404s come from the id
    // and not from the endpoint.
    const std::vector<Case> cases{
        {"/api/v1/catalog/products/101", 200},
        {"/api/v1/catalog/products/0101", 404},
        {"/api/v1/catalog/products/+101", 404},
        {"/api/v1/catalog/products/101.0", 404},
        {"/api/v1/catalog/products/1e2", 404},
        {"/api/v1/catalog/products/-1", 404},
        {"/api/v1/catalog/products/99999999999999999999", 404},
        {"/api/v1/catalog/products/" + order, 404},
        {"/api/v1/purchase-orders/" + order, 200},
        {"/api/v1/purchase-orders/" + order.toUpper(), 404},
        {"/api/v1/purchase-orders/1", 404},
        {"/api/v1/quotes/1", 200},
        {"/api/v1/quotes/1x", 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // The body must be acceptable to each endpoint, otherwise a valid id would give 422
        // instead of 200: purchase orders get a text for the notes, the others a null.
        const Json body =
            c.path.contains("purchase-orders") ? Json{{"notes", "seen"}} : Json{{"notes", nullptr}};
        // A failed expectation does not stop the loop, so one run reports every wrong path, each
        // named by the trace above.
        EXPECT_EQ(send("PUT", c.path, body).status, c.status);
    }
}
