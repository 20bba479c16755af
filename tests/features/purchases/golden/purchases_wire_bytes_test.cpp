// The bytes of what this terminal sends and keeps of purchase orders and suppliers, exactly: each
// write's request body, the list file "purchase_orders_list", and the message of each reply that
// does not read.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "../purchases_fixture.h"
#include "core/cache/local_json_cache.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "features/purchases/data/purchase_order_paths.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Orders as a server may send them: amounts as integers and reals, optional keys null and absent,
// keys this terminal does not keep, date-times in local time, UTC and with an offset.
Json serverOrders() {
    // Tests reach into this list by position: index 0 is po-1 with a line and a payment, index 1
    // is po-2 with only an id, a number, a supplier and an order date. The second one therefore
    // shows what absent keys turn into. Each call parses anew, so a caller may change its copy
    // freely.
    return Json::parse(R"([
{"id":"po-1","orderNumber":"PO-000001","supplierId":"s-1","supplierName":"Souss \"Trading\"",
 "orderDate":"2025-03-01T08:00:00Z","expectedDeliveryDate":"2025-03-10","receivedDate":null,
 "status":"approved","paymentStatus":"partial","subtotal":100,"taxAmount":20.5,"shippingCost":15,
 "total":135.5,"paidAmount":50,"dueAmount":85.5,"notes":"Back door\nمرحبا","createdBy":"Salma",
 "items":[{"id":"l-1","purchaseOrderId":"po-1","productId":"101","variantId":null,"productName":"Mint tea",
           "sku":"TEA","orderedQuantity":3,"receivedQuantity":1.5,"unitCost":4.5,"taxRate":20,"taxAmount":2.7,
           "total":16.2,"unitType":"pack","conversionFactor":12,"extra":[1]}],
 "payments":[{"id":"p-1","purchaseOrderId":"po-1","paymentDate":"2025-03-02T10:00:00.250+01:00","amount":50,
              "reference":"CHQ 12","createdAt":"2025-03-02T09:00:00Z"}],
 "createdAt":"2025-03-01T08:00:00.000Z","updatedAt":"2025-03-02T09:00:00Z","extra":{"nested":true}},
{"id":"po-2","orderNumber":"PO-000002","supplierId":"s-2","orderDate":"2025-03-05T14:30:00"}
])");
}

// Runs the fixture's repositories against the fake server, then looks at what was left behind: the
// recorded requests, the list file or the queue. Texts are compared whole where possible, so a
// reordered key or a number written as 10 instead of 10.0 fails a test.
class PurchasesWireBytesTest : public test::PurchasesFixture {
protected:
    // A file that cannot be read gives an empty text, so the comparison fails showing the expected
    // bytes.
    static std::string fileBytes() {
        return LocalJsonCache::readBytes(QStringLiteral("purchase_orders_list"), 0)
            .value_or(QByteArray())
            .toStdString();
    }
    // Gives the body of the latest request to that path, so earlier ones do not matter. A request
    // that was not sent is recorded as a failure here, because the empty text returned would
    // otherwise pass for a write that rightly has no body, such as an approval.
    std::string lastBody(const char* method, const QString& path) const {
        const auto requests = server.requestsTo(QString::fromLatin1(method), path);
        if (requests.empty()) {
            ADD_FAILURE() << method << " " << path.toStdString() << " was not sent";
            return {};
        }
        return requests.back().body.toStdString();
    }
    // Runs the task to its end and gives the message of the Exception it throws. A task that
    // succeeds is recorded as a failure, and an exception of an unrelated type is not caught here.
    template <class T>
    static std::string errorOf(QCoro::Task<T>&& task) {
        try {
            test::await(std::move(task));
        } catch (const Exception& e) {
            return e.message().toStdString();
        }
        ADD_FAILURE() << "nothing thrown";
        return {};
    }
    // An order as a user might draft it, without id, number or totals. The supplier id is taken
    // from the fake shop's own data, so it names a supplier that exists there. One date is local
    // and one is UTC, so both written forms appear in the bodies: without a suffix and with "Z".
    PurchaseOrder order() {
        PurchaseOrder o;
        o.supplierId =
            QString::fromStdString(server.shop().collection("suppliers")[0]["id"].get<std::string>());
        o.orderDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        o.expectedDeliveryDate = QDateTime(QDate(2026, 3, 10), QTime(8, 0), Qt::UTC);
        o.status = "pending";
        o.shippingCost = Money::fromDouble(20);
        o.notes = "Call \"first\"";
        // Leaves tax rate, unit type and factor unset, so the bodies show their defaults: 0.0,
        // "single" and null.
        PurchaseOrderItem tea;
        tea.id = "new-1";
        tea.productId = "101";
        tea.productName = "Tea";
        tea.orderedQuantity = 10;
        tea.unitCost = ExactAmount::of(4);
        // Sets those same fields and a note, so the other form of each key is covered too.
        PurchaseOrderItem mint;
        mint.id = "new-2";
        mint.productId = "106";
        mint.productName = "Mint";
        mint.orderedQuantity = 2.5;
        mint.unitCost = ExactAmount::of(30.25);
        mint.taxRate = 10;
        mint.unitType = "box";
        mint.conversionFactor = 12;
        mint.notes = "Fresh";
        o.items = {tea, mint};
        return o;
    }
};

}  // namespace

TEST_F(PurchasesWireBytesTest, TheListFileKeepsEveryKeyInOrder) {
    // Scripted for a single request; the read at the end of this test cannot be answered by it
    // again.
    server.scriptOnce("GET", PurchaseOrderPaths::collection(),
                      FakeReply::json(Json{{"data", serverOrders()}}));
    ASSERT_EQ(test::await(orders->getPurchaseOrders()).size(), 2u);
    // The file holds the order as this terminal understood it, not the reply's text. Integers
    // become reals (100 to 100.0), a bare date becomes midnight without a zone, and
    // 10:00:00.250+01:00 becomes 09:00:00.250Z. The "extra" keys are dropped. Absent keys are
    // written out: status "draft", payment status "unpaid", payment method "cash", amounts 0.0,
    // lists empty and the rest null.
    EXPECT_EQ(
        fileBytes(),
        R"([{"id":"po-1","orderNumber":"PO-000001","supplierId":"s-1","supplierName":"Souss \"Trading\"",)"
        R"("orderDate":"2025-03-01T08:00:00.000Z","expectedDeliveryDate":"2025-03-10T00:00:00.000",)"
        R"("receivedDate":null,"status":"approved","paymentStatus":"partial","subtotal":100.0,)"
        R"("taxAmount":20.5,"discountAmount":0.0,"shippingCost":15.0,"total":135.5,"paidAmount":50.0,)"
        R"("dueAmount":85.5,"notes":"Back door\nمرحبا","terms":null,)"
        R"("items":[{"id":"l-1","purchaseOrderId":"po-1","productId":"101","variantId":null,)"
        R"("productName":"Mint tea","sku":"TEA","orderedQuantity":3.0,"receivedQuantity":1.5,"unitCost":4.5,)"
        R"("taxRate":20.0,"taxAmount":2.7,"total":16.2,"unitType":"pack","conversionFactor":12.0,)"
        R"("parentProductId":null,"notes":null}],)"
        R"("payments":[{"id":"p-1","purchaseOrderId":"po-1","paymentDate":"2025-03-02T09:00:00.250Z",)"
        R"("amount":50.0,"paymentMethod":"cash","reference":"CHQ 12","notes":null,)"
        R"("createdAt":"2025-03-02T09:00:00.000Z","createdBy":null}],)"
        R"("approvedAt":null,"approvedBy":null,"createdAt":"2025-03-01T08:00:00.000Z",)"
        R"("updatedAt":"2025-03-02T09:00:00.000Z","createdBy":"Salma"},)"
        R"({"id":"po-2","orderNumber":"PO-000002","supplierId":"s-2","supplierName":null,)"
        R"("orderDate":"2025-03-05T14:30:00.000","expectedDeliveryDate":null,"receivedDate":null,)"
        R"("status":"draft","paymentStatus":"unpaid","subtotal":0.0,"taxAmount":0.0,"discountAmount":0.0,)"
        R"("shippingCost":0.0,"total":0.0,"paidAmount":0.0,"dueAmount":0.0,"notes":null,"terms":null,)"
        R"("items":[],"payments":[],"approvedAt":null,"approvedBy":null,"createdAt":null,"updatedAt":null,)"
        R"("createdBy":null}])");
    // With no connection the list can only come from what was kept, which proves the bytes above
    // can be read as well as written.
    goOffline();
    EXPECT_EQ(test::await(orders->getPurchaseOrders()).size(), 2u) << "the file reads back";
}

// One order goes through create, edit, approve, receive and pay in that order, and the steps
// depend on it: a pending order can be edited and approved, an approved one can be received but no
// longer edited. Cancelling and deleting use other orders of the shop.
TEST_F(PurchasesWireBytesTest, EveryWriteSendsTheseBytes) {
    const PurchaseOrder created = test::await(orders->createPurchaseOrder(order()));
    const std::string supplier = order().supplierId.toStdString();
    // The body leaves out what the draft holds only for display: the product names, the totals and
    // the temporary line ids "new-1" and "new-2". A line's orderedQuantity travels under the key
    // "quantity". Optional values that are not set are sent as null, not omitted.
    const std::string createBody =
        R"({"supplierId":")" + supplier +
        R"(","orderDate":"2026-03-01T09:00:00.000","expectedDeliveryDate":"2026-03-10T08:00:00.000Z",)"
        R"("status":"pending","shippingCost":20.0,"notes":"Call \"first\"","terms":null,)"
        R"("items":[{"productId":"101","variantId":null,"quantity":10.0,"unitCost":4.0,"taxRate":0.0,)"
        R"("unitType":"single","conversionFactor":null,"parentProductId":null,"notes":null},)"
        R"({"productId":"106","variantId":null,"quantity":2.5,"unitCost":30.25,"taxRate":10.0,)"
        R"("unitType":"box","conversionFactor":12.0,"parentProductId":null,"notes":"Fresh"}]})";
    EXPECT_EQ(lastBody("POST", PurchaseOrderPaths::collection()), createBody);

    // Starts from the order the server returned and not from the draft, because the update needs
    // the server's ids for the order and its lines.
    PurchaseOrder edit = created;
    edit.items[0].orderedQuantity = 12;
    test::await(orders->updatePurchaseOrder(edit));
    const std::string updateBody = lastBody("PUT", PurchaseOrderPaths::record(created.id));
    // Everything before the lines must be the same bytes as at creation, since only a quantity was
    // changed.
    EXPECT_EQ(updateBody.substr(0, updateBody.find("\"items\"")),
              createBody.substr(0, createBody.find("\"items\"")));
    // Unlike at creation, a line now carries its id, the one the server gave it. Parsing and
    // dumping again keeps the order of the keys, so this still checks the order in which they were
    // sent.
    EXPECT_EQ(Json::parse(updateBody)["items"][0].dump(),
              R"({"id":")" + created.items[0].id.toStdString() +
                  R"(","productId":"101","variantId":null,"quantity":12.0,"unitCost":4.0,"taxRate":0.0,)"
                  R"("unitType":"single","conversionFactor":null,"parentProductId":null,"notes":null})");

    test::await(orders->approvePurchaseOrder(created.id));
    EXPECT_EQ(lastBody("POST", PurchaseOrderPaths::approve(created.id)), "");  // no body

    // Receives 2 of the 2.5 ordered, naming the line by its id from the creation reply; that id
    // must still hold after the update.
    test::await(
        orders->receivePurchaseItems(created.id, {{.itemId = created.items[1].id, .receivedQuantity = 2}}));
    std::string receipt = lastBody("POST", PurchaseOrderPaths::receive(created.id));
    // The time of receipt comes from the clock, so its shape is checked first and its value then
    // replaced by a fixed mark, which lets the rest be compared exactly. The closing quote
    // straight after three digits of milliseconds means local time: a "Z" or an offset would not
    // match.
    const QRegularExpression at(QStringLiteral(R"("receivedDate":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}")"));
    EXPECT_TRUE(at.match(QString::fromStdString(receipt)).hasMatch()) << receipt;
    receipt = QString::fromStdString(receipt).replace(at, R"("receivedDate":"…")").toStdString();
    EXPECT_EQ(receipt, R"({"items":[{"itemId":")" + created.items[1].id.toStdString() +
                           R"(","receivedQuantity":2.0}],"receivedDate":"…","notes":null})");

    // The date is given in UTC and so goes out with "Z". The notes were not given and are sent as
    // null.
    test::await(orders->addPayment(created.id, Money::fromDouble(100.5),
                                   QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC), "cheque",
                                   QString("CHQ-1")));
    EXPECT_EQ(lastBody("POST", PurchaseOrderPaths::payments(created.id)),
              R"({"amount":100.5,"paymentDate":"2026-03-02T10:00:00.000Z","paymentMethod":"cheque",)"
              R"("reference":"CHQ-1","notes":null})");

    // Cancelling without a reason still sends the key, with null as its value.
    const QString ordered = idOf("ordered");
    test::await(orders->cancelPurchaseOrder(ordered));
    EXPECT_EQ(lastBody("POST", PurchaseOrderPaths::cancel(ordered)), R"({"reason":null})");

    // Has to be a draft: the shop refuses to delete an order in another state. As with approval,
    // the path says everything and the body is empty.
    const QString draft = idOf("draft");
    test::await(orders->deletePurchaseOrder(draft));
    EXPECT_EQ(lastBody("DELETE", PurchaseOrderPaths::record(draft)), "");
}

// An order made offline waits in the queue as its request body and as the order it shows meanwhile
// (the wire form, the order id on each line): both kept in the database as these bytes.
TEST_F(PurchasesWireBytesTest, AnOrderMadeOfflineWaitsAsTheseBytes) {
    // The amounts are set by hand as a form would have worked them out. Tea: 10 × 8.325 = 83.25,
    // with a unit cost finer than a cent that must survive; rounded to 8.33 it would give 83.30.
    // Mint: 2.5 × 30.25 = 75.625, tax 7.5625, kept as 7.56, and total 83.1875, kept as 83.19.
    PurchaseOrder o = order();
    o.items[0].unitCost = ExactAmount::of(8.325);
    o.items[0].taxAmount = Money::fromDouble(0);
    o.items[0].total = Money::fromDouble(83.25);
    o.items[1].taxAmount = Money::fromDouble(7.56);
    o.items[1].total = Money::fromDouble(83.19);
    // 83.25 + 75.625 = 158.875, kept as 158.88. With tax of 7.56 and shipping of 20 the total is
    // 186.44, all of it due because nothing is paid yet.
    o.subtotal = Money::fromDouble(158.88);
    o.taxAmount = Money::fromDouble(7.56);
    o.total = Money::fromDouble(186.44);
    o.dueAmount = o.total;
    const std::string supplier = o.supplierId.toStdString();
    goOffline();
    // A write that was put in the queue reports this by throwing, so a caller has to tell this
    // failure apart from a real one: the order is not lost, it waits as the single entry checked
    // next.
    EXPECT_THROW(test::await(orders->createPurchaseOrder(o)), OfflineQueuedFailure);
    ASSERT_EQ(queue->queue().size(), 1u);
    const QueuedOp op = queue->queue().front();
    // The queued request has the same form as an order created online, without totals or temporary
    // line ids. The shown form below it keeps both, since the order must be displayed with its
    // amounts before the server has answered.
    EXPECT_EQ(
        op.payload.dump(),
        R"({"supplierId":")" + supplier +
            R"(","orderDate":"2026-03-01T09:00:00.000","expectedDeliveryDate":"2026-03-10T08:00:00.000Z",)"
            R"("status":"pending","shippingCost":20.0,"notes":"Call \"first\"","terms":null,)"
            R"("items":[{"productId":"101","variantId":null,"quantity":10.0,"unitCost":8.325,"taxRate":0.0,)"
            R"("unitType":"single","conversionFactor":null,"parentProductId":null,"notes":null},)"
            R"({"productId":"106","variantId":null,"quantity":2.5,"unitCost":30.25,"taxRate":10.0,)"
            R"("unitType":"box","conversionFactor":12.0,"parentProductId":null,"notes":"Fresh"}]})");
    // A drafted order has no ids, number nor creation time yet: its creation time is an empty text.
    EXPECT_EQ(
        op.shown.dump(),
        R"({"id":"","orderNumber":"","supplierId":")" + supplier +
            R"(","supplierName":null,"orderDate":"2026-03-01T09:00:00.000",)"
            R"("expectedDeliveryDate":"2026-03-10T08:00:00.000Z","receivedDate":null,"status":"pending",)"
            R"("paymentStatus":"unpaid","subtotal":158.88,"taxAmount":7.56,"discountAmount":0.0,)"
            R"("shippingCost":20.0,"total":186.44,"paidAmount":0.0,"dueAmount":186.44,)"
            R"("notes":"Call \"first\"","terms":null,)"
            R"("items":[{"id":"new-1","purchaseOrderId":"","productId":"101","variantId":null,)"
            R"("productName":"Tea","sku":"","orderedQuantity":10.0,"receivedQuantity":0.0,"unitCost":8.325,)"
            R"("taxRate":0.0,"taxAmount":0.0,"total":83.25,"unitType":"single","conversionFactor":null,)"
            R"("parentProductId":null,"notes":null},)"
            R"({"id":"new-2","purchaseOrderId":"","productId":"106","variantId":null,"productName":"Mint",)"
            R"("sku":"","orderedQuantity":2.5,"receivedQuantity":0.0,"unitCost":30.25,"taxRate":10.0,)"
            R"("taxAmount":7.56,"total":83.19,"unitType":"box","conversionFactor":12.0,)"
            R"("parentProductId":null,"notes":"Fresh"}],"payments":[],"approvedAt":null,"approvedBy":null,)"
            R"("createdAt":"","updatedAt":null,"createdBy":null})");
}

TEST_F(PurchasesWireBytesTest, RepliesThatDoNotReadAreRefusedWithTheseMessages) {
    // The change is applied to a readable list, so the expected message is due to that one change.
    struct Case {
        const char* what;
        std::function<void(Json& orders)> change;
        const char* message;
    };
    // A message names the order by its id once that id could be read; with a numeric id there is
    // none to name. Lines and payments are named by kind only. An absent key, a wrong type and an
    // unusable value are worded differently, and "or null" appears where null would have been
    // accepted. The long note has 64 × 1024 + 1 = 65,537 characters.
    const Case cases[] = {
        {"a numeric id", [](Json& o) { o[0]["id"] = 7; }, "Unreadable purchase order: \"id\" must be text"},
        {"no supplier", [](Json& o) { o[1].erase("supplierId"); },
         "Unreadable purchase order po-2: \"supplierId\" is missing"},
        {"an order date that is not ISO", [](Json& o) { o[1]["orderDate"] = "05/03/2025"; },
         "Unreadable purchase order po-2: \"orderDate\" is not an ISO-8601 date-time"},
        {"an order date that is no text", [](Json& o) { o[1]["orderDate"] = 5; },
         "Unreadable purchase order po-2: \"orderDate\" must be text or null"},
        {"a status that is no text", [](Json& o) { o[1]["status"] = 1; },
         "Unreadable purchase order po-2: \"status\" must be text or null"},
        {"an amount as text", [](Json& o) { o[0]["total"] = "135.5"; },
         "Unreadable purchase order po-1: \"total\" must be a number"},
        {"an amount beyond the range of cents", [](Json& o) { o[0]["dueAmount"] = 1e300; },
         "Unreadable purchase order po-1: \"dueAmount\" is out of range"},
        {"a payment beyond the range of cents", [](Json& o) { o[0]["payments"][0]["amount"] = -1e300; },
         "Unreadable purchase payment: \"amount\" is out of range"},
        {"items that are no list", [](Json& o) { o[0]["items"] = Json::object(); },
         "Unreadable purchase order po-1: \"items\" must be a list"},
        {"a line without sku", [](Json& o) { o[0]["items"][0].erase("sku"); },
         "Unreadable purchase order line: \"sku\" is missing"},
        {"a line's product id as a number", [](Json& o) { o[0]["items"][0]["productId"] = 101; },
         "Unreadable purchase order line: \"productId\" must be text"},
        {"a line's factor as text", [](Json& o) { o[0]["items"][0]["conversionFactor"] = "12"; },
         "Unreadable purchase order line: \"conversionFactor\" must be a number"},
        {"a payment without date", [](Json& o) { o[0]["payments"][0].erase("paymentDate"); },
         "Unreadable purchase payment: \"paymentDate\" is missing"},
        {"notes too long", [](Json& o) { o[0]["notes"] = std::string(64 * 1024 + 1, 'x'); },
         "Unreadable purchase order po-1: \"notes\" is too long"},
    };
    for (const Case& c : cases) {
        // A fresh list for every case, so that changes do not pile up.
        Json list = serverOrders();
        c.change(list);
        server.scriptOnce("GET", PurchaseOrderPaths::collection(), FakeReply::json(Json{{"data", list}}));
        // One unreadable order fails the whole read, although the other order in the list is
        // untouched: the caller gets the error, not a shortened list.
        EXPECT_EQ(errorOf(orders->getPurchaseOrders()), c.message) << c.what;
    }

    // Suppliers are refused in the same wording but without their id, even where it could be read,
    // as with "s-1" here. The numeric fields take no numbers written as text.
    const std::pair<Json, const char*> supplierCases[] = {
        {Json{{"id", "s-1"}}, "Unreadable supplier: \"name\" is missing"},
        {Json{{"id", 1}, {"name", "Souss"}}, "Unreadable supplier: \"id\" must be text"},
        {Json{{"id", "s-1"}, {"name", "Souss"}, {"balance", "0"}},
         "Unreadable supplier: \"balance\" must be a number"},
        {Json{{"id", "s-1"}, {"name", "Souss"}, {"paymentTermDays", "30"}},
         "Unreadable supplier: \"paymentTermDays\" must be a number"},
        {Json{{"id", "s-1"}, {"name", "Souss"}, {"createdAt", "yesterday"}},
         "Unreadable supplier: \"createdAt\" is not an ISO-8601 date-time"},
    };
    // Each supplier is sent as a list of one, and its own text labels a failing case.
    for (const auto& [supplier, message] : supplierCases) {
        server.scriptOnce("GET", "/api/v1/suppliers",
                          FakeReply::json(Json{{"data", Json::array({supplier})}}));
        EXPECT_EQ(errorOf(suppliers->getSuppliers()), message) << supplier.dump();
    }
}
