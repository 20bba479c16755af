// The purchase-order list read in one pass agrees with the orders' own reader: the same orders
// when that reader takes them, nothing when it refuses them.
#include <gtest/gtest.h>

#include <functional>

#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "features/purchases/data/purchase_order_list.h"

using namespace kv;

namespace {

// Builds a valid order that the cases below change one piece at a time. It mixes the forms a
// reader has to take: a null date, a date without a time, a time with milliseconds and an offset,
// whole and fractional numbers, and under "extra" a nested value that must not make a reader
// refuse the order. The line carries no tax rate or total, so the readers also have to take an
// order without them.
Json fullOrder() {
    return Json{
        {"id", "po-1"},
        {"orderNumber", "PO-000001"},
        {"supplierId", "s-1"},
        {"supplierName", "Souss Trading"},
        {"orderDate", "2025-03-01T08:00:00Z"},
        {"expectedDeliveryDate", "2025-03-10"},
        {"receivedDate", nullptr},
        {"status", "approved"},
        {"paymentStatus", "partial"},
        {"subtotal", 100},
        {"taxAmount", 20.5},
        {"shippingCost", 15},
        {"total", 135.5},
        {"notes", "Back door"},
        {"items",
         {{{"id", "l-1"},
           {"purchaseOrderId", "po-1"},
           {"productId", "101"},
           {"variantId", nullptr},
           {"productName", "Mint tea"},
           {"sku", "TEA"},
           {"orderedQuantity", 3},
           {"receivedQuantity", 1.5},
           {"unitCost", 4.5},
           {"unitType", "pack"},
           {"conversionFactor", 12}}}},
        {"payments",
         {{{"id", "p-1"},
           {"purchaseOrderId", "po-1"},
           {"paymentDate", "2025-03-02T10:00:00.250+01:00"},
           {"amount", 50},
           {"reference", "CHQ 12"}}}},
        {"createdAt", "2025-03-01T08:00:00.000Z"},
        {"extra", {{"nested", {1, 2, 3}}}},
    };
}

}  // namespace

// Runs each altered order through both readers. PurchaseOrderDto::fromJson sets the standard, so
// the accepted rows need no hand-written values, and a refused row passes when that reader throws
// and the one-pass reader returns nothing.
TEST(PurchaseOrderListTest, OnePassReadsWhatTheOrdersReaderReadsAndRefusesTheRest) {
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        // True when both readers must take the altered order, false when both must refuse it.
        bool reads;
    };
    const Case cases[] = {
        {"as sent", [](Json&) {}, true},
        {"defaults for null", [](Json& o) { o["status"] = nullptr, o["subtotal"] = nullptr; }, true},
        {"defaults for absent keys",
         [](Json& o) {
             // Erasing the keys is a separate case from setting them to null: in a single pass an
             // absent key is not met at all, so its default has to be there without a value to
             // trigger it.
             for (const char* key : {"status", "paymentStatus", "total", "items", "payments"}) o.erase(key);
         },
         true},
        {"a line's defaults", [](Json& o) { o["items"][0].erase("unitType"); }, true},
        {"null lists", [](Json& o) { o["items"] = nullptr, o["payments"] = nullptr; }, true},
        {"a numeric id", [](Json& o) { o["id"] = 7; }, false},
        {"no supplier", [](Json& o) { o.erase("supplierId"); }, false},
        {"a null order date", [](Json& o) { o["orderDate"] = nullptr; }, false},
        {"a date that is not ISO", [](Json& o) { o["expectedDeliveryDate"] = "10/03/2025"; }, false},
        {"an amount as text", [](Json& o) { o["total"] = "135.5"; }, false},
        {"an amount beyond the range of cents", [](Json& o) { o["total"] = 1e300; }, false},
        {"a line's total beyond the range of cents", [](Json& o) { o["items"][0]["total"] = 1e300; }, false},
        {"a line without its order's id", [](Json& o) { o["items"][0].erase("purchaseOrderId"); }, false},
        {"amounts in fractions of a cent",
         [](Json& o) { o["total"] = 135.555, o["items"][0]["total"] = 0.125; }, true},
        {"a line without sku", [](Json& o) { o["items"][0].erase("sku"); }, false},
        {"a line's product id as a number", [](Json& o) { o["items"][0]["productId"] = 101; }, false},
        {"a payment without date", [](Json& o) { o["payments"][0].erase("paymentDate"); }, false},
        {"a line that is no object", [](Json& o) { o["items"][0] = "l-1"; }, false},
        {"items that are no list", [](Json& o) { o["items"] = Json::object(); }, false},
        {"notes too long", [](Json& o) { o["notes"] = std::string(json::kLongTextLimit + 1, 'x'); }, false},
    };
    for (const Case& c : cases) {
        Json o = fullOrder();
        c.change(o);
        // The same order goes in as a bare array, the form of the list file, and wrapped under
        // "data", the form of a reply. The second argument of readPurchaseOrderList says which of
        // the two to expect.
        const QByteArray file = QByteArray::fromStdString(Json::array({o}).dump());
        const QByteArray reply = QByteArray::fromStdString(Json{{"data", {o}}}.dump());
        const auto fromFile = readPurchaseOrderList(file, false);
        const auto fromReply = readPurchaseOrderList(reply, true);
        if (c.reads) {
            const PurchaseOrderDto expected = PurchaseOrderDto::fromJson(o);
            ASSERT_TRUE(fromFile && fromReply) << c.what;
            ASSERT_EQ(fromFile->size(), 1u) << c.what;
            EXPECT_EQ(fromFile->at(0), expected) << c.what;
            EXPECT_EQ(*fromReply, *fromFile) << c.what;
            // What is kept reads back the same.
            EXPECT_EQ(PurchaseOrderDto::fromJson(expected.toJson()), expected) << c.what;

        } else {
            EXPECT_THROW(PurchaseOrderDto::fromJson(o), Exception) << c.what;
            EXPECT_FALSE(fromFile) << c.what;
            EXPECT_FALSE(fromReply) << c.what;
        }
    }
    // A reply is {"data": [...]} whatever its "success" says; anything else is left to the
    // document reader.
    EXPECT_TRUE(readPurchaseOrderList(R"({"success":false,"data":[]})", true));
    // A bare array is fine as a list file but not as a reply. The last text starts with a complete
    // reply and is still refused for the second value after it, so the reader has to look past the
    // closing brace.
    for (const char* reply : {R"({"data":{}})", R"({"message":"x"})", "[]", "not json", R"({"data":[]} [])"})
        EXPECT_FALSE(readPurchaseOrderList(reply, true)) << reply;
}

// A shop's list: a few suppliers and products on many orders, a time stamp now and then left out.
// Read in one pass it gives what the orders' reader gives, and the texts that come back on many
// orders are one text, kept once.
TEST(PurchaseOrderListTest, ALongListReadsAsItsWireFormsAndKeepsARepeatedTextOnce) {
    Json list = Json::array();
    // Counting starts at 1, so orders[i] is the order made with n = i + 1; the indexes checked at
    // the end rest on that shift.
    for (int n = 1; n <= 700; ++n) {
        Json o = fullOrder();
        o["id"] = "po-" + std::to_string(n);
        o["orderNumber"] = "PO-" + std::to_string(100000 + n);
        o["supplierId"] = "s-" + std::to_string(n % 7);
        o["createdBy"] = n % 5 ? Json("Salma") : Json(nullptr);
        if (n % 3 == 0) o.erase("createdAt");
        o["items"][0]["id"] = "l-" + std::to_string(n);
        o["items"][0]["purchaseOrderId"] = o["id"];
        o["items"][0]["productId"] = std::to_string(101 + n % 40);
        o["items"][0]["sku"] = "SKU-" + std::to_string(101 + n % 40);
        o["payments"][0]["purchaseOrderId"] = o["id"];
        list.push_back(std::move(o));
    }
    const QByteArray reply = QByteArray::fromStdString(Json{{"data", list}}.dump());
    // A fixed time is used instead of the clock, so the fallback for a missing createdAt can be
    // compared exactly.
    const QDateTime now(QDate(2025, 4, 1), QTime(9, 0));
    const auto dtos = readPurchaseOrderList(reply, true);
    ASSERT_TRUE(dtos);
    ASSERT_EQ(dtos->size(), 700u);
    std::vector<PurchaseOrder> orders;
    for (std::size_t i = 0; i < dtos->size(); ++i) {
        EXPECT_EQ(dtos->at(i), PurchaseOrderDto::fromJson(list[i])) << i;
        orders.push_back(dtos->at(i).toEntity(now));
    }
    EXPECT_EQ(readPurchaseOrderList(writePurchaseOrderList(*dtos), false), dtos)
        << "the list file reads back";
    // Index 2 is n = 3, and 3 % 3 == 0 erased its createdAt, so toEntity falls back to the time
    // passed in.
    EXPECT_EQ(orders[2].createdAt, now) << "a creation time left out";

    EXPECT_EQ(orders[699].supplierId, "s-0");
    // orders[699] is n = 700 and orders[6] is n = 7; both give n % 7 = 0 and so "s-0". Equal text
    // would not be enough here: isSharedWith holds just when both strings use the same buffer.
    EXPECT_TRUE(orders[699].supplierId.isSharedWith(orders[6].supplierId)) << "a supplier's id, once";
    // n = 681 and n = 601 both leave 1 when divided by 40, so both lines carry SKU-102.
    EXPECT_TRUE(orders[680].items[0].sku.isSharedWith(orders[600].items[0].sku)) << "a product's code, once";
    EXPECT_FALSE(orders[680].id.isSharedWith(orders[600].id));
    EXPECT_EQ(orders[680].id, "po-681");
}
