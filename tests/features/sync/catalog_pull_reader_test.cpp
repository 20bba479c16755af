// The pull reply read in one pass must give exactly what the reply read as a whole document gives:
// the same rows in the five catalogue tables, or the same error with nothing written.
#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "features/database/catalog_staging.h"
#include "features/database/pos_database.h"
#include "features/sync/data/catalog_payload.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "test_env.h"

using namespace kv;

namespace {

// Every row of the catalogue tables as text, local ids included (both paths insert in reply order).
std::string tables(PosDatabase& db) {
    std::string out;
    for (const char* table : {"settings", "customers", "categories", "products", "product_variants"}) {
        out += std::string(table) + ":\n";
        for (const auto& row :
             db.customSelect(std::string("SELECT * FROM \"") + table + "\" ORDER BY rowid")) {
            for (int i = 0; i < row.columnCount(); ++i) {
                const auto& v = row.value(i);
                if (std::holds_alternative<std::nullptr_t>(v)) {
                    out += "NULL";
                } else if (auto p = std::get_if<std::int64_t>(&v)) {
                    out += "i" + std::to_string(*p);
                } else if (auto d = std::get_if<double>(&v)) {
                    out += "r" + Json(*d).dump();
                } else {
                    out += "'" + std::get<std::string>(v) + "'";
                }
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

// What a reply gives: the tables after it, or the error's text.
struct Outcome {
    std::string tables;
    std::string error;
};

std::string errorText(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Failure& f) {
        return "Failure: " + f.message().toStdString();
    } catch (const Exception& e) {
        return "Exception: " + e.message().toStdString();
    } catch (const std::exception& e) {
        return e.what();
    }
}

// The reply read as a whole document, the way the pull read it before: envelope, payload, import.
Outcome asDocument(PosDatabase& db, const std::string& body, bool replace) {
    try {
        const Json reply = Json::parse(body, nullptr, false);
        if (reply.is_discarded() || !reply.is_object()) throw ServerFailure("Invalid response format");
        const auto success = reply.find("success");
        if (success == reply.end() || !success->is_boolean() || !success->get<bool>()) {
            const auto message = reply.find("message");
            throw ServerFailure(message != reply.end() && message->is_string()
                                    ? message->get<QString>()
                                    : QStringLiteral("Sync failed"));
        }
        const auto data = reply.find("data");
        const auto payload = CatalogPayload::fromJson(data == reply.end() ? Json() : *data);
        if (replace) {
            db.replaceCatalog(payload.importCategories(), payload.customers, payload.importProducts(),
                              payload.settings);
        } else {
            db.insertCatalog(payload.importCategories(), payload.customers, payload.importProducts(),
                             payload.settings);
        }
    } catch (...) {
        return {tables(db), errorText(std::current_exception())};
    }
    return {tables(db), {}};
}

Outcome streamed(PosDatabase& db, const std::string& body, bool replace) {
    try {
        auto connection = db.openWorkerConnection();
        CatalogPullReader::import(
            std::string_view(body), *connection,
            replace ? db::CatalogWriter::Mode::Replace : db::CatalogWriter::Mode::Merge);
    } catch (...) {
        return {tables(db), errorText(std::current_exception())};
    }
    return {tables(db), {}};
}

class CatalogPullReaderTest : public ::testing::Test {
protected:
    test::TempHome home;
    PosDatabase whole{QDir(home.path()).filePath("whole.sqlite")};
    PosDatabase stream{QDir(home.path()).filePath("stream.sqlite")};

    // Both databases start from the same catalogue.
    void SetUp() override {
        const std::string seed =
            envelope(R"({"categories":[{"id":1,"name":"Old"}],"products":[{"id":1,"sku":"OLD",
            "variants":[{"id":1,"sku":"OLD-1"}]},{"id":2,"sku":"KEEP"}],"customers":[{"id":1,"name":"C","balance":1}],
            "settings":{"currency":"EUR","keep":1}})");
        ASSERT_EQ(asDocument(whole, seed, true).error, "");
        ASSERT_EQ(streamed(stream, seed, true).error, "");
    }

    static std::string envelope(const std::string& data) { return R"({"success":true,"data":)" + data + "}"; }

    // The reply's data fails the streamed pull with `error`, full or delta, and leaves every table as
    // it was.
    void expectRefused(const std::string& data, const std::string& error) {
        const std::string before = tables(stream);
        for (bool replace : {true, false}) {
            SCOPED_TRACE(replace ? "full" : "delta");
            const Outcome got = streamed(stream, envelope(data), replace);
            EXPECT_EQ(got.error, error);
            EXPECT_EQ(got.tables, before);
        }
    }

    void expectSame(const std::string& body) {
        for (bool replace : {true, false}) {
            SCOPED_TRACE(replace ? "full" : "delta");
            const Outcome expected = asDocument(whole, body, replace);
            const Outcome got = streamed(stream, body, replace);
            EXPECT_EQ(got.error, expected.error) << body;
            EXPECT_EQ(got.tables, expected.tables) << body;
        }
    }
};

// Records of every shape the rules accept, with keys in any order, odd texts and numbers.
TEST_F(CatalogPullReaderTest, EveryAcceptedShapeIsStoredAsTheDocumentReaderStoresIt) {
    const std::vector<std::string> data = {
        // The usual form, as the back office writes it.
        R"({"categories":[{"id":3,"parent_id":null,"name":{"en":"Drinks","fr":"Boissons","ar":"مشروبات"},"image":"c/3.png"}],
            "products":[{"id":7,"name":{"en":"Tea","fr":"Thé"},"sku":"TEA","barcode":"6111","description":{"en":"Green"},
            "category_id":3,"image":null,"price":12.5,"min_price":10,"wholesale_price":null,"tax_rate":20,"is_weighed":false,
            "stock_quantity":4,"variants":[{"id":70,"product_id":999,"sku":"TEA-S","barcode":"6112","price":13,"min_price":0.0,
            "wholesale_price":9.75,"stock_quantity":2.5,"attributes":{"size":"S"}}]}],
            "customers":[{"id":9,"name":"Amal","phone":"0600","email":null,"balance":12}],
            "settings":{"currency":"DH","tax":{"rate":20,"inclusive":true},"list":[1,"a",null],"none":null}})",
        // Keys in another order (the id last), blanks and escapes, names that are not maps.
        R"( { "settings" : { } , "products" : [ { "variants" : [ { "sku" : "V\"1" , "id" : 2 } ] ,
            "name" : "Plain \u00e9 \"quoted\"" , "sku" : "S\\1" , "id" : 5 } , {"name":12.5,"sku":"N","id":6},
            {"name":true,"sku":"B","id":8,"description":"text is dropped","is_weighed":"1"},
            {"name":[1],"sku":"A","id":9,"is_weighed":1,"tax_rate":null,"attributes":{"x":1}},
            {"name":{ "en" : "Spaced" , "en" : "Twice" },"sku":"D","id":10,"is_weighed":"true","price":1e2},
            {"name":{"en":"Tab\tin"},"sku":"T","id":11,"is_weighed":0.0,"price":0.5,"variants":null},
            {"id":12,"sku":"U","name":{"en":"x","n":null,"o":{"p":[1,2]}},"wholesale_price":1.0E-2,
             "variants":[{"id":13,"sku":"W","attributes":[1],"price":7}]} ],
            "categories" : [ {"name":null,"id":4} , {"id":5,"name":{"fr":"Épices"},"parent_id":4} ] ,
            "customers" : null } )",
        // Without customers at all, the same key twice, big numbers and a negative zero.
        R"({"categories":[],"products":[{"id":9223372036854775807,"sku":"MAX","price":123456789012345678901234567890,
            "min_price":-0.0,"tax_rate":7.125},{"id":14,"sku":"first","sku":"second"}],"settings":{"k":1,"k":2}})",
        // The back office's own settings of a product, of every kind, kept or left out alike.
        R"({"categories":[],"products":[{"brand":"Atlas \u00e9","id":20,"sku":"D1","is_active":0,"cost_ht":4,
            "min_stock":2.5,"type":"service","plu_code":null,"max_stock":"12","is_for_sale":"true","sale_unit":7,
            "reorder_qty":1e1,"barcode_format":{"x":1},"purchase_unit":["kg"],"is_sold_on_web":"yes",
            "reorder_point":-1,"price_mode":"ht","is_invoiceable":true,"is_stockable":null,"brand":"Atlas"},
            {"id":21,"sku":"D2","plu_code":null,"is_raw_material":[true]},{"id":22,"sku":"D3","is_sold_in_pos":1}],
            "settings":{}})",
        // Empty lists replace everything with nothing on a full pull.
        R"({"categories":[],"products":[],"customers":[],"settings":{}})",
    };
    for (const auto& d : data) expectSame(envelope(d));
    // The envelope may come in any order, with other keys.
    expectSame(
        R"({"data":{"categories":[],"products":[{"id":1,"sku":"Z"}],"settings":{}},"message":"ok","success":true})");
}

// Every way a reply can be wrong fails with the same words, and leaves the tables as they were.
TEST_F(CatalogPullReaderTest, EveryRefusedReplyFailsWithTheSameErrorAndWritesNothing) {
    const std::string good =
        R"({"categories":[{"id":1,"name":"A"}],"products":[{"id":1,"sku":"A"}],"settings":{}})";
    const std::vector<std::string> bodies = {
        "",
        "[]",
        "not json",
        R"({"success":false})",
        R"({"success":false,"message":"Tenant suspended","data":)" + good + "}",
        R"({"success":"true","data":)" + good + "}",
        R"({"success":true})",
        R"({"success":true,"data":[]})",
        envelope(R"({"products":[],"settings":{}})"),
        envelope(R"({"categories":[],"settings":{}})"),
        envelope(R"({"categories":{},"products":[],"settings":{}})"),
        envelope(R"({"categories":[],"products":[],"settings":[]})"),
        envelope(R"({"categories":[],"products":[],"settings":{},"customers":{}})"),
        envelope(R"({"categories":[],"products":[]})"),
        envelope(R"({"categories":[5],"products":[],"settings":{}})"),
        envelope(R"({"categories":[{"name":"A"}],"products":[],"settings":{}})"),
        envelope(R"({"categories":[{"id":1,"parent_id":"2"}],"products":[],"settings":{}})"),
        envelope(R"({"categories":[{"id":1,"image":5}],"products":[],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"sku":"A"}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1.0,"sku":"A"}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"sku":"A","price":"1","id":3}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":null}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","barcode":611}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","category_id":"2"}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","tax_rate":"20"}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","tax_rate":[20]}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","min_price":true}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","variants":{}}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","variants":[1]}],"settings":{}})"),
        envelope(
            R"({"categories":[],"products":[{"id":1,"sku":"A","price":"x","variants":[{"sku":"B"}]}],"settings":{}})"),
        envelope(
            R"({"categories":[],"products":[{"id":1,"sku":"A","variants":[{"id":2,"sku":"B","stock_quantity":"3"}]}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","variants":[{"id":2}]}],"settings":{}})"),
        envelope(R"({"categories":[],"products":[],"settings":{},"customers":[5]})"),
        envelope(
            R"({"categories":[],"products":[],"settings":{},"customers":[{"id":-1,"name":"A","balance":0}]})"),
        envelope(
            R"({"categories":[],"products":[],"settings":{},"customers":[{"id":1,"name":"A","balance":null}]})"),
        envelope(
            R"({"categories":[],"products":[],"settings":{},"customers":[{"id":1,"name":"A","phone":5,"balance":0}]})"),
        envelope(R"({"categories":[],"products":[],"settings":{},"customers":[{"name":"A","balance":0}]})"),
        envelope(R"({"categories":[],"products":[],"settings":{},"customers":[{"id":1,"balance":0}]})"),
        envelope(good) + " trailing",
        envelope(R"({"categories":[],"products":[{"id":1,"sku":"A","name":{"en":tru}}],"settings":{}})"),
    };
    for (const auto& body : bodies) expectSame(body);
}

// A server id that does not fit a signed 64-bit integer, or is not above 0 (the range of records
// made at the till), fails the pull like any other malformed field: it is never wrapped into -1.
TEST_F(CatalogPullReaderTest, IdsOutOfRangeFailThePullAndWriteNothing) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"categories":[],"products":[{"id":18446744073709551615,"sku":"A"}],"settings":{}})",
         R"(Exception: Invalid catalogue product: "id" is out of range)"},
        {R"({"categories":[],"products":[{"id":9223372036854775808,"sku":"A"}],"settings":{}})",
         R"(Exception: Invalid catalogue product: "id" is out of range)"},
        {R"({"categories":[],"products":[{"id":0,"sku":"A"}],"settings":{}})",
         R"(Exception: Invalid catalogue product: "id" is out of range)"},
        {R"({"categories":[{"id":-4,"name":"A"}],"products":[],"settings":{}})",
         R"(Exception: Invalid catalogue category: "id" is out of range)"},
        {R"({"categories":[],"products":[{"id":1,"sku":"A","variants":[{"id":18446744073709551615,"sku":"B"}]}],"settings":{}})",
         R"(Exception: Invalid catalogue variant of product 1: "id" is out of range)"},
        {R"({"categories":[],"products":[],"settings":{},"customers":[{"id":18446744073709551615,"name":"A","balance":0}]})",
         R"(customer 0 of the import: "id" is out of range)"},
        {R"({"categories":[],"products":[],"settings":{},"customers":[{"id":0,"name":"A","balance":0}]})",
         R"(customer 0 of the import: "id" is out of range)"},
    };
    const std::string before = tables(stream);
    for (const auto& [data, error] : cases) {
        SCOPED_TRACE(data);
        const Outcome got = streamed(stream, envelope(data), true);
        EXPECT_EQ(got.error, error);
        EXPECT_EQ(got.tables, before);
        expectSame(envelope(data));
    }
}

// A null name is no name, as a missing one is: both readers store the two alike.
TEST_F(CatalogPullReaderTest, ANullNameIsStoredAsAMissingOne) {
    const std::string body = envelope(
        R"({"categories":[{"id":4,"name":null},{"id":5}],"products":[{"id":6,"sku":"A","name":null},{"id":7,"sku":"B"}],"settings":{}})");
    expectSame(body);
    for (const char* table : {"categories", "products"}) {
        SCOPED_TRACE(table);
        const auto rows =
            stream.customSelect(std::string("SELECT name FROM \"") + table + "\" ORDER BY remote_id");
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]["name"], rows[1]["name"]);
    }
}

// A reply cut anywhere is refused as a whole, wherever the cut falls.
TEST_F(CatalogPullReaderTest, AReplyCutAnywhereWritesNothing) {
    std::string data = R"({"categories":[{"id":1,"name":{"en":"A"}}],"products":[)";
    for (int i = 0; i < 20; ++i) {
        if (i) data += ',';
        data += R"({"id":)" + std::to_string(100 + i) + R"(,"sku":"S)" + std::to_string(i) +
                R"(","name":{"en":"N"},"variants":[{"id":)" + std::to_string(1000 + i) + R"(,"sku":"V"}]})";
    }
    data += R"(],"customers":[{"id":4,"name":"C","balance":0}],"settings":{"a":"b"}})";
    const std::string body = envelope(data);
    const std::string before = tables(stream);
    for (std::size_t cut = 0; cut < body.size(); cut += 7) {
        const Outcome got = streamed(stream, body.substr(0, cut), true);
        EXPECT_EQ(got.error, "Failure: Invalid response format") << cut;
        EXPECT_EQ(got.tables, before) << cut;
    }
    EXPECT_EQ(streamed(stream, body, true).error, "");
    EXPECT_NE(tables(stream), before);
}

}  // namespace

namespace {

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

// Values nested without end or texts without end anywhere the reading takes from (a record's field,
// a language map, a variant's attributes, a setting, a customer) fail the record cleanly: the reply
// is refused and the old catalogue stays, whatever the depth. Keys the rules never read are skipped
// unread. Depths and lengths within the limits are stored as before.
TEST_F(CatalogPullReaderTest, DeepNestingAndOverlongFieldsAreRefusedAndTheCatalogueStays) {
    const std::string deep = nested(200'000);
    const std::string tooDeep = nested(CatalogPullReader::kMaxDepth + 1);
    const std::string longText = '"' + std::string(CatalogPullReader::kMaxFieldBytes + 1, 'x') + '"';
    const std::vector<std::pair<std::string, std::string>> refused = {
        {R"({"categories":[],"products":[{"id":5,"sku":"A","description":)" + deep + "}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "description" is nested too deeply)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","description":{"en":)" + deep +
             "}}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "description" is nested too deeply)"},
        {R"({"categories":[],"products":[{"description":{"en":)" + tooDeep +
             R"(},"sku":"A","id":5}],"settings":{}})",
         R"(Exception: Invalid catalogue product 5: "description" is nested too deeply)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","name":)" + deep + "}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "name" is nested too deeply)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","is_weighed":)" + deep + "}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "is_weighed" is nested too deeply)"},
        {R"({"categories":[{"id":3,"name":{"en":)" + deep + "}}],\"products\":[],\"settings\":{}}",
         R"(Exception: Invalid catalogue category 3: "name" is nested too deeply)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","variants":[{"id":6,"sku":"B","attributes":{"size":)" +
             deep + "}}]}],\"settings\":{}}",
         R"(Exception: Invalid catalogue variant 6 of product 5: "attributes" is nested too deeply)"},
        {R"({"categories":[],"products":[],"settings":{"receipt":)" + deep + "}}",
         R"(Exception: Invalid catalogue setting: "receipt" is nested too deeply)"},
        {R"({"categories":[],"products":[],"settings":{},"customers":[{"id":4,"name":"C","balance":0,"city":)" +
             deep + "}]}",
         R"(customer 0 of the import: "city" is nested too deeply)"},
        {R"({"categories":[],"products":[{"id":5,"sku":)" + longText + "}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "sku" is too long)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","name":)" + longText + "}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "name" is too long)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","name":{"en":)" + longText +
             "}}],\"settings\":{}}",
         R"(Exception: Invalid catalogue product 5: "name" is too long)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","variants":[{"id":6,"sku":"B","barcode":)" +
             longText + "}]}],\"settings\":{}}",
         R"(Exception: Invalid catalogue variant 6 of product 5: "barcode" is too long)"},
        {R"({"categories":[],"products":[],"settings":{"note":)" + longText + "}}",
         R"(Exception: Invalid catalogue setting: "note" is too long)"},
        {R"({"categories":[],"products":[],"settings":{},"customers":[{"id":4,"name":)" + longText +
             R"(,"balance":0}]})",
         R"(customer 0 of the import: "name" is too long)"},
    };
    const std::string before = tables(stream);
    for (const auto& [data, error] : refused) {
        SCOPED_TRACE(error);
        expectRefused(data, error);
    }
    const Outcome envelopeTooDeep =
        streamed(stream, R"({"success":)" + deep + R"(,"message":)" + deep + "}", true);
    EXPECT_EQ(envelopeTooDeep.error, "Failure: Sync failed");
    EXPECT_EQ(envelopeTooDeep.tables, before);

    // A key the rules do not read may hold anything; values at the limits are kept as they came.
    const std::string atTheLimit = nested(CatalogPullReader::kMaxDepth);
    const std::string longest(CatalogPullReader::kMaxFieldBytes - 2, 'y');
    const std::string accepted =
        envelope(R"({"categories":[],"products":[{"id":5,"sku":"A","unread":)" + deep +
                 R"(,"description":{"en":)" + atTheLimit.substr(1, atTheLimit.size() - 2) + R"(},"name":")" +
                 longest + R"("}],"settings":{"deep":)" + atTheLimit + "}}");
    const Outcome kept = streamed(stream, accepted, false);
    ASSERT_EQ(kept.error, "");
    const auto rows = stream.customSelect("SELECT name, description FROM products WHERE remote_id = 5");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(rows[0]["name"]), R"({"en":")" + longest + R"("})");
    EXPECT_EQ(std::get<std::string>(rows[0]["description"]),
              R"({"en":)" + atTheLimit.substr(1, atTheLimit.size() - 2) + "}");
}

// A price below zero, on a product or a variant, and a product or variant named twice in one reply
// fail the reply: nothing of it is stored and the old catalogue stays.
TEST_F(CatalogPullReaderTest, NegativePricesAndRecordsGivenTwiceFailTheReply) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"categories":[],"products":[{"id":5,"sku":"A","price":-25.50}],"settings":{}})",
         R"(Exception: Invalid catalogue product 5: "price" must not be negative)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","min_price":-1}],"settings":{}})",
         R"(Exception: Invalid catalogue product 5: "min_price" must not be negative)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","wholesale_price":-0.01}],"settings":{}})",
         R"(Exception: Invalid catalogue product 5: "wholesale_price" must not be negative)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","variants":[{"id":6,"sku":"B","price":-3}]}],"settings":{}})",
         R"(Exception: Invalid catalogue variant 6 of product 5: "price" must not be negative)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","price":1},{"id":7,"sku":"C"},{"id":5,"sku":"B","price":2}],"settings":{}})",
         R"(Exception: Invalid catalogue product 5: "id" is given twice)"},
        {R"({"categories":[],"products":[{"id":5,"sku":"A","variants":[{"id":6,"sku":"B"}]},{"id":7,"sku":"C","variants":[{"id":6,"sku":"D"}]}],"settings":{}})",
         R"(Exception: Invalid catalogue variant 6 of product 7: "id" is given twice)"},
    };
    for (const auto& [data, error] : cases) {
        SCOPED_TRACE(data);
        expectRefused(data, error);
        expectSame(envelope(data));
    }
    // A price of zero is a price, and a delta pull may name a product the catalogue already has.
    expectSame(envelope(
        R"({"categories":[],"products":[{"id":1,"sku":"FREE","price":0,"min_price":0.0,"variants":[{"id":1,"sku":"F","price":0}]}],"settings":{}})"));
}

namespace {

// A reply of `count` products with two variants each, and customers and categories after them (a
// reply may list its parts in any order); `product(i)` gives the i-th product's extra fields.
std::string largeData(int count, const std::function<std::string(int)>& product = {}) {
    std::string out = R"({"products":[)";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) out += ',';
        out += R"({"id":)" + std::to_string(i) + R"(,"sku":"P)" + std::to_string(i) +
               R"(","name":{"en":"Product )" + std::to_string(i) + R"(","ar":"منتج"},"barcode":"")" +
               (product ? product(i) : "") + R"(,"variants":[{"id":)" + std::to_string(2 * i) +
               R"(,"sku":"V)" + std::to_string(2 * i) + R"(","attributes":{"size":"S"}},{"id":)" +
               std::to_string(2 * i + 1) + R"(,"sku":"","barcode":"4)" + std::to_string(i) + R"("}]})";
    }
    out += R"(],"customers":[{"id":3,"name":"Late","balance":0}],"categories":[{"id":9,"name":"Last"}],)";
    out += R"("settings":{"currency":"MAD"}})";
    return out;
}

}  // namespace

// Records are read on one thread and written on another, a few thousand at a time: thousands of
// them, texts empty or not, land exactly as the whole document puts them, in its order.
TEST_F(CatalogPullReaderTest, ALargeReplyIsWrittenAsTheWholeDocumentWritesIt) {
    expectSame(envelope(largeData(3000)));
    EXPECT_NE(tables(stream).find("'V6000'"), std::string::npos) << "the reply was taken";
}

// A write the database refuses part-way through a large reply fails the pull with the database's
// error, and nothing is kept, whatever the rest of the reply holds: sound, refused by the rules
// further on, or cut off.
TEST_F(CatalogPullReaderTest, AWriteRefusedPartWayFailsThePullWithTheDatabasesError) {
    auto connection = stream.openWorkerConnection();
    connection->executeScript(
        "CREATE TRIGGER \"refuse\" BEFORE INSERT ON \"products\" WHEN NEW.\"sku\" = 'P2000' "
        "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
    const std::string before = tables(stream);
    const std::string sound = envelope(largeData(3000));
    const std::string laterRuleBroken =
        envelope(largeData(3000, [](int i) { return i == 2500 ? std::string(R"(,"price":-1)") : ""; }));
    const std::string cut = sound.substr(0, sound.size() * 3 / 4);
    for (const auto* body : {&sound, &laterRuleBroken, &cut}) {
        for (bool replace : {true, false}) {
            SCOPED_TRACE(replace ? "full" : "delta");
            const Outcome got = streamed(stream, *body, replace);
            EXPECT_NE(got.error.find("refused by the test"), std::string::npos) << got.error;
            EXPECT_EQ(got.tables, before);
        }
    }
    connection->executeScript("DROP TRIGGER \"refuse\"");
    EXPECT_EQ(streamed(stream, sound, true).error, "") << "the same reply goes in once the database takes it";
}

namespace {

// A full pull as the sync makes it: into a staged copy, whose variants have a file (and a writing
// thread) of their own, then in place of the catalogue. `refuse`: the copy's table whose row P2000
// or V4000 (both far into the reply) its file refuses, or none.
Outcome stagedPull(PosDatabase& db, const std::string& body, const char* refuse) {
    try {
        auto connection = db.openWorkerConnection();
        db::CatalogStaging staging(*connection);
        if (refuse) {
            const bool variants = std::string_view(refuse) == "product_variants";
            (variants ? staging.variantsCopy() : staging.copy())
                .executeScript(std::string("CREATE TRIGGER \"refuse\" BEFORE INSERT ON \"") + refuse +
                               "\" WHEN NEW.\"sku\" IN ('P2000', 'V4000') "
                               "BEGIN SELECT RAISE(ABORT, 'refused by the test'); END");
        }
        std::string_view rest = body;
        const CatalogPullReader::Source source = [&rest](char* into, std::size_t room) {
            const std::size_t n = std::min(room, rest.size());
            std::memcpy(into, rest.data(), n);
            rest.remove_prefix(n);
            return n;
        };
        const auto result = CatalogPullReader::import(source, staging.copy(), db::CatalogWriter::Mode::Stage,
                                                      {}, staging.known(), &staging.variantsCopy());
        staging.replace(result.counts);
    } catch (...) {
        return {tables(db), errorText(std::current_exception())};
    }
    return {tables(db), {}};
}

}  // namespace

// Variants are written on a thread of their own, beside the other rows: a write refused on either
// side fails the pull with the database's error and leaves the catalogue as it was; refused by
// neither, the reply goes in whole.
TEST_F(CatalogPullReaderTest, AStagedPullFailsWithTheErrorOfEitherWritingThread) {
    const std::string before = tables(stream);
    const std::string sound = envelope(largeData(3000));
    for (const char* refuse : {"products", "product_variants"}) {
        SCOPED_TRACE(refuse);
        const Outcome got = stagedPull(stream, sound, refuse);
        EXPECT_NE(got.error.find("refused by the test"), std::string::npos) << got.error;
        EXPECT_EQ(got.tables, before);
    }
    const Outcome got = stagedPull(stream, sound, nullptr);
    EXPECT_EQ(got.error, "");
    EXPECT_NE(got.tables.find("'V6000'"), std::string::npos) << "the reply was taken";
    EXPECT_NE(got.tables.find("'P3000'"), std::string::npos);
    EXPECT_EQ(got.tables.find("'OLD'"), std::string::npos) << "the old catalogue was replaced";
}
