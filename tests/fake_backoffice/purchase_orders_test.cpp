// Purchase orders in the fake back office, as purchasing speaks (camel case, text ids, no
// envelope): the table of requests of an order's life, receipts that refuse over-receiving and fill
// the stock, payments, cancelling and the cancel the terminal's queue replays as an update.
#include "backoffice_steps.h"
#include "route_kit.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

using PurchaseOrdersTest = BackOfficeTest;

// A line as a client sends it. The ids are text, and `variant` is a Json so that a test can pass
// either nullptr or an id such as "7".
Json purchaseItem(const char* product, Json variant, double quantity, double cost, double tax) {
    return Json{{"productId", product},
                {"variantId", std::move(variant)},
                {"quantity", quantity},
                {"unitCost", cost},
                {"taxRate", tax},
                {"unitType", "single"},
                {"conversionFactor", nullptr},
                {"parentProductId", nullptr},
                {"notes", nullptr}};
}

// The product must exist, as the result of find is dereferenced; a product without a stock figure
// counts as 0.
double stockHeld(DemoShop& shop, long long product) {
    return shop.find("products", product)->value("stock_quantity", 0.0);
}

}  // namespace

TEST_F(PurchaseOrdersTest, AnOrdersLife) {
    DemoShop& shop = server.shop();
    const Json supplier = shop.collection("suppliers")[0]["id"];
    // 10 × 4 without tax and 5 × 30 with 10 %, shipping 20: 190 + 15 + 20.
    const Json order{{"supplierId", supplier},
                     {"orderDate", "2026-03-01T08:00:00.000"},
                     {"expectedDeliveryDate", nullptr},
                     {"status", "pending"},
                     {"shippingCost", 20.0},
                     {"notes", nullptr},
                     {"terms", nullptr},
                     {"items", Json::array({purchaseItem("101", nullptr, 10, 4, 0),
                                            purchaseItem("601", "7", 5, 30, 10)})}};
    // The rows run in order against one server, each building on what the earlier ones left, so
    // their order matters. The text that ends some rows is the request id: two rows with the same
    // one are a request and its replay.
    run({
        {"list", "GET", "/api/v1/purchase-orders", nullptr, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_FALSE(r.contains("success"));
             std::set<std::string> statuses;
             for (const auto& o : dataOf(r)) statuses.insert(o["status"].get<std::string>());
             // The seed holds seven orders, one in each of these statuses.
             EXPECT_EQ(statuses, (std::set<std::string>{"draft", "pending", "ordered", "approved", "partial",
                                                        "received", "cancelled"}));
         }},
        {"create", "POST", "/api/v1/purchase-orders", order, 200,
         [&](const Json& r, DemoShop&) {
             const Json& o = dataOf(r);
             // The id is text, unlike the integer ids of the catalogue's products.
             EXPECT_TRUE(isTextId(QString::fromStdString(o["id"].get<std::string>())));
             // The eighth number, after the seven seeded orders. The replay below must leave the
             // collection at 8 as well.
             EXPECT_EQ(o["orderNumber"], "PO-000008");
             // The request names the supplier by id alone; the server fills in the name.
             EXPECT_EQ(o["supplierName"], shop.collection("suppliers")[0]["name"]);
             EXPECT_EQ(o["subtotal"], 190.0);
             EXPECT_EQ(o["taxAmount"], 15.0);
             EXPECT_EQ(o["total"], 225.0);
             EXPECT_EQ(o["dueAmount"], 225.0);
             EXPECT_EQ(o["paymentStatus"], "unpaid");
             // This line names product 601 with its variant "7", so the SKU is taken from the
             // variant and not from the product.
             EXPECT_EQ(o["items"][1]["sku"], "GR-OLIVEOIL-050") << "the variant's";
         },
         "po-create"},
        {"replayed", "POST", "/api/v1/purchase-orders", order, 200,
         [](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("purchase_orders").size(), 8u); },
         "po-create"},
        {"partial update", "PUT", "/api/v1/purchase-orders/{id}", Json{{"notes", "Back door"}}, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["notes"], "Back door");
             // The update sent nothing but notes, so the lines and the total must come through
             // untouched.
             EXPECT_EQ(dataOf(r)["items"].size(), 2u);
             EXPECT_EQ(dataOf(r)["total"], 225.0);
         }},
        {"refused fields", "POST", "/api/v1/purchase-orders",
         Json{{"orderDate", "yesterday"},
              {"status", "received"},
              {"items",
               Json::array({purchaseItem("999", nullptr, 1, 1, 0), purchaseItem("101", "7", 0, -1, 0)})}},
         422,
         [](const Json& r, DemoShop&) {
             // All the bad fields are reported in one answer, the lines' by their index. The
             // supplier is missing, an order cannot be created as received, "999" is no product,
             // and "7" is no variant of product 101. The tax rate of 0 is fine and stays out of
             // the set.
             EXPECT_EQ(errorFieldsOf(r),
                       (std::set<std::string>{"supplierId", "orderDate", "status", "items.0.productId",
                                              "items.1.variantId", "items.1.quantity", "items.1.unitCost"}));
         }},
        {"receiving before approval", "POST", "/api/v1/purchase-orders/{id}/receive",
         Json{{"items", Json::array()}, {"receivedDate", nullptr}, {"notes", nullptr}}, 422},
        {"approve", "POST", "/api/v1/purchase-orders/{id}/approve", nullptr, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["status"], "approved");
             // The next row repeats the approval under the same request id and gets 200; the one
             // after it sends no request id and is refused, since the order is no longer waiting
             // for approval.
             EXPECT_TRUE(dataOf(r)["approvedAt"].is_string());
         },
         "po-approve"},
        {"the approval replayed",
         "POST",
         "/api/v1/purchase-orders/{id}/approve",
         nullptr,
         200,
         {},
         "po-approve"},
        {"approved twice", "POST", "/api/v1/purchase-orders/{id}/approve", nullptr, 422},
        {"an integer id names no order", "POST", "/api/v1/purchase-orders/8/approve", nullptr, 404},
        {"unknown id", "PUT", "/api/v1/purchase-orders/00000000-0000-4000-8000-000000000000",
         Json{{"notes", "x"}}, 404},
    });

    // A copy, not a reference, because the requests below change the order in the shop. The
    // receipts need the line ids, which the server gave out.
    const Json lines = (*shop.find("purchase_orders", lastId))["items"];
    const Json tomatoes = lines[0]["id"], oil = lines[1]["id"];
    // Stock before any receipt; the checks below compare against these figures, so they don't
    // depend on the seed's amounts.
    const double tomatoStock = stockHeld(shop, 101), oilStock = stockHeld(shop, 601);
    const auto received = [](Json id, double quantity) {
        return Json{{"itemId", std::move(id)}, {"receivedQuantity", quantity}};
    };
    const auto receipt = [](Json items) {
        return Json{
            {"items", std::move(items)}, {"receivedDate", "2026-03-05T10:00:00.000"}, {"notes", nullptr}};
    };
    // Sent twice under one request id, as a client sends a payment again after a lost reply.
    const Json chequePayment{{"amount", 100},
                             {"paymentDate", "2026-03-06"},
                             {"paymentMethod", "cheque"},
                             {"reference", "CH-1"},
                             {"notes", nullptr}};
    // Goes on with the same order, of which 10 of the first line and 5 of the second were ordered.
    // The first line receives 4 and then 6, the second 5 at once. The updates tried in between are
    // refused: a line for another product, a return to pending, and a quantity of 3 when 4 have
    // already come.
    run({
        {"more than was ordered", "POST", "/api/v1/purchase-orders/{id}/receive",
         receipt(Json::array({received(tomatoes, 6), received(tomatoes, 5)})), 422,
         [&](const Json& r, DemoShop& shop) {
             // Either quantity fits alone, but 6 + 5 = 11 is more than the 10 ordered, so the
             // error falls on the second entry.
             EXPECT_EQ(errorFieldsOf(r), std::set<std::string>{"items.1.receivedQuantity"});
             // A refused receipt is refused whole: the 6 that would have fitted are not put into
             // stock either.
             EXPECT_EQ(stockHeld(shop, 101), tomatoStock);
         }},
        {"part of it", "POST", "/api/v1/purchase-orders/{id}/receive",
         receipt(Json::array({received(tomatoes, 4)})), 200,
         [&](const Json& r, DemoShop& shop) {
             // 4 of 10 have come and nothing of the other line, so the order is only partly
             // received.
             EXPECT_EQ(dataOf(r)["status"], "partial");
             EXPECT_EQ(dataOf(r)["items"][0]["receivedQuantity"], 4.0);
             EXPECT_EQ(stockHeld(shop, 101), tomatoStock + 4);
         },
         "po-receive-1"},
        {"the receipt replayed adds nothing", "POST", "/api/v1/purchase-orders/{id}/receive",
         receipt(Json::array({received(tomatoes, 4)})), 200,
         [&](const Json&, DemoShop& shop) { EXPECT_EQ(stockHeld(shop, 101), tomatoStock + 4); },
         "po-receive-1"},
        {"a line of another order", "POST", "/api/v1/purchase-orders/{id}/receive",
         receipt(Json::array({received("00000000-0000-4000-8000-000000000000", 1)})), 422},
        {"the lines of an order that received goods stay", "PUT", "/api/v1/purchase-orders/{id}",
         Json{{"items", Json::array({purchaseItem("102", nullptr, 10, 4, 0)})}}, 422},
        {"nor does it go back to pending", "PUT", "/api/v1/purchase-orders/{id}", Json{{"status", "pending"}},
         422},
        {"but its quantities may change, not below what came", "PUT", "/api/v1/purchase-orders/{id}",
         Json{{"items",
               Json::array({purchaseItem("101", nullptr, 3, 4, 0), purchaseItem("601", "7", 5, 30, 10)})}},
         422},
        {"the rest", "POST", "/api/v1/purchase-orders/{id}/receive",
         receipt(Json::array({received(tomatoes, 6), received(oil, 5)})), 200,
         [&](const Json& r, DemoShop& shop) {
             // Both lines are now full, 4 + 6 = 10 and 5 of 5, which is what turns the status to
             // received.
             EXPECT_EQ(dataOf(r)["status"], "received");
             EXPECT_EQ(dataOf(r)["receivedDate"], "2026-03-05T10:00:00.000");
             EXPECT_EQ(stockHeld(shop, 101), tomatoStock + 10);
             EXPECT_EQ(stockHeld(shop, 601), oilStock + 5) << "the product holds what its variants hold";
         }},
        {"more than is due", "POST", "/api/v1/purchase-orders/{id}/payments",
         Json{{"amount", 300}, {"paymentDate", "2026-03-06"}, {"paymentMethod", "cash"}}, 422},
        {"a payment", "POST", "/api/v1/purchase-orders/{id}/payments", chequePayment, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["paymentStatus"], "partial");
             // 225 less 100. The payment of 300 in the row above was refused as more than the 225
             // due, and left nothing behind.
             EXPECT_EQ(dataOf(r)["dueAmount"], 125.0);
             EXPECT_EQ(dataOf(r)["payments"][0]["purchaseOrderId"], dataOf(r)["id"]);
         },
         "po-pay"},
        {"the payment replayed", "POST", "/api/v1/purchase-orders/{id}/payments", chequePayment, 200,
         [&](const Json&, DemoShop& shop) {
             // A second 100 would still fit in the 125 due, so only the request id keeps the
             // replay from being recorded as another payment.
             EXPECT_EQ((*shop.find("purchase_orders", lastId))["payments"].size(), 1u);
         },
         "po-pay"},
        {"a payment method the server does not know", "POST", "/api/v1/purchase-orders/{id}/payments",
         Json{{"amount", 1}, {"paymentDate", "2026-03-06"}, {"paymentMethod", "barter"}}, 422},
        {"a received order is not cancelled", "POST", "/api/v1/purchase-orders/{id}/cancel",
         Json{{"reason", nullptr}}, 422},
        {"nor deleted", "DELETE", "/api/v1/purchase-orders/{id}", nullptr, 422},
    });
}

// A cancel made offline reaches the server as an update of the status alone; replayed again, it
// changes nothing. Only a draft is deleted.
TEST_F(PurchaseOrdersTest, CancelsAndDeletes) {
    // Gives the id of the first order in that status, or an empty string if there is none; the
    // seed has one for each status used here.
    const auto idOf = [this](const char* status) {
        for (const auto& order : server.shop().collection("purchase_orders")) {
            if (order["status"] == status) return QString::fromStdString(order["id"].get<std::string>());
        }
        return QString();
    };
    // All the ids are looked up before the first request, because the requests change the statuses
    // that idOf searches by.
    const QString pending = idOf("pending"), partial = idOf("partial"), draft = idOf("draft"),
                  received = idOf("received");
    // Holds the status and the reason but no lines, so the server must treat it as a cancel and
    // not as an order emptied of its lines.
    const Json queuedCancel{{"status", "cancelled"}, {"cancel_reason", nullptr}};

    const Reply cancelled = send("PUT", "/api/v1/purchase-orders/" + pending, queuedCancel);
    EXPECT_EQ(cancelled.status, 200);
    EXPECT_EQ(dataOf(cancelled.body)["status"], "cancelled");
    EXPECT_EQ(dataOf(cancelled.body)["items"].size(), 2u) << "the lines stay";
    const Reply again = send("PUT", "/api/v1/purchase-orders/" + pending, queuedCancel);
    EXPECT_EQ(again.status, 200);
    // The whole body is compared, so a second cancel that altered any field of the order would
    // show.
    EXPECT_EQ(again.body, cancelled.body);
    // A cancelled order takes the same cancel again but no other change, not even to its notes.
    EXPECT_EQ(send("PUT", "/api/v1/purchase-orders/" + pending, Json{{"notes", "x"}}).status, 422);
    EXPECT_EQ(send("POST", "/api/v1/purchase-orders/" + pending + "/payments",
                   Json{{"amount", 1}, {"paymentDate", "2026-03-06"}})
                  .status,
              422);

    // Goods received in part do not prevent a cancel; an order received in full does, as the next
    // check shows.
    EXPECT_EQ(
        send("POST", "/api/v1/purchase-orders/" + partial + "/cancel", Json{{"reason", nullptr}}).status,
        200);
    // The cancel sent as an update is held to the same rule as the cancel route, which refuses a
    // received order too.
    EXPECT_EQ(send("PUT", "/api/v1/purchase-orders/" + received, queuedCancel).status, 422);
    EXPECT_EQ(send("DELETE", "/api/v1/purchase-orders/" + draft).status, 200);
    // Orders are found by their text id, hence the Json string; null means that the order is gone
    // from the collection and not just marked.
    EXPECT_EQ(server.shop().find("purchase_orders", Json(draft.toStdString())), nullptr);
    // Sent without a request id, so it counts as a new request, and the order no longer exists.
    EXPECT_EQ(send("DELETE", "/api/v1/purchase-orders/" + draft).status, 404);
}
