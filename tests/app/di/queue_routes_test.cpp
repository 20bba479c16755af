// The offline queue as the registry builds it, with the routes every feature gives it: each queued
// write goes to the path of its live call, in the form of its live call, and counts as done as its
// live call's reply says.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "app/di/injection.h"
#include "core/di/service_locator.h"
#include "core/network/api_config.h"
#include "core/offline/offline_queue_service.h"
#include "fake_back_office.h"
#include "locator_test.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Runs the queue, its routes and the HTTP client of the real registry against a demo back office.
// A test fills the queue with add, runs it with replay, then compares what the server recorded
// with what is still queued.
class QueueRoutesTest : public test::LocatorTest {
protected:
    test::TempHome home;
    FakeBackOffice server{DemoShop::demo()};
    std::shared_ptr<OfflineQueueService> queue;

    void SetUp() override {
        LocatorTest::SetUp();
        // The base URL is taken from the server only once it runs; start gives 0 when it cannot. A
        // failure here skips the test body, but TearDown still runs with a null queue, which reset
        // accepts.
        ASSERT_NE(server.start(), 0);
        ApiConfig::setBaseUrl(server.baseUrl());
        configureDependencies();
        queue = sl().get<OfflineQueueService>();
    }
    void TearDown() override {
        // The fixture's own reference goes first, so it cannot keep the queue alive past the base
        // class's teardown.
        queue.reset();
        LocatorTest::TearDown();
    }

    QueuedOp add(const QString& entity, const QString& operation, QueuedOpTarget target = {}) {
        return queue->enqueue(entity, operation, std::move(target));
    }

    // Waits for the whole pass and gives the number of writes done, not the number tried: 2 in the
    // first test, where four are queued.
    int replay() { return test::await(queue->processQueue()); }

    std::vector<QString> sent() const {
        std::vector<QString> lines;
        for (const auto& r : server.requests()) lines.push_back(r.method + " " + r.path);
        return lines;
    }

    // One count for each write still queued, in queue order. A write that is done has left the
    // queue and has no entry here.
    std::vector<int> retries() const {
        std::vector<int> counts;
        for (const auto& op : queue->queue()) counts.push_back(op.retryCount);
        return counts;
    }

    // The open is checked with EXPECT because a fatal ASSERT needs a function returning void. The
    // file closes as f goes out of scope, so its bytes are written before a caller queues the
    // path.
    QString picture(const QString& name) {
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG-bytes");
        return path;
    }
};

using Lines = std::vector<QString>;

}  // namespace

TEST_F(QueueRoutesTest, AWriteIsDoneOnlyWhenTheReplySaysSo) {
    add("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "box"}}});
    add("category", "delete", {.remoteId = 2});
    add("invoice", "create", {.payload = Json{{"customer_id", 1}}});
    add("purchase_order", "create", {.payload = Json{{"supplier_id", 4}}});
    server.script("POST", "/api/v1/catalog/units",
                  FakeReply::json(Json{{"success", false}, {"message", "The code box is already used."}}));
    server.script("DELETE", "/api/v1/catalog/categories/2", FakeReply::json(Json{{"success", false}}));
    server.script("POST", "/api/v1/invoices", FakeReply::ok(Json{{"id", 31}}));
    // Purchasing replies carry the record itself, without the envelope.
    server.script("POST", "/api/v1/purchase-orders", FakeReply::json(Json{{"id", "PO-9"}}, 201));

    // The invoice counts by its success envelope, the purchase order by its bare record. The
    // refused unit is first in the queue and does not hold up the three writes behind it.
    EXPECT_EQ(replay(), 2);

    ASSERT_EQ(queue->length(), 2u);
    EXPECT_EQ(queue->queue()[0].entity, "unit");
    EXPECT_EQ(queue->queue()[1].entity, "category");
    // One pass adds one to the count of each refused write, from 0 to 1, and keeps it queued in
    // its old place.
    EXPECT_EQ(retries(), (std::vector<int>{1, 1}));
}

// The table's order is the order of queueing and of the expected requests. A purchase order may be
// named by number or by string: payment with only 8 goes to /8/payments, while the delete that has
// both 8 and "PO-7" goes to /PO-7, so the string wins.
TEST_F(QueueRoutesTest, EachWriteGoesToThePathOfItsLiveCall) {
    // The request is the method and path joined by one space, split again below to script the
    // reply. A false withBody demands an empty body, not merely an unchecked one.
    const struct {
        const char* entity;
        const char* operation;
        QueuedOpTarget target;
        const char* request;
        bool withBody;
    } cases[] = {
        {"quote", "create", {.payload = Json{{"n", 1}}}, "POST /api/v1/quotes", true},
        {"quote", "update", {.remoteId = 3, .payload = Json{{"n", 2}}}, "PUT /api/v1/quotes/3", true},
        {"quote", "convert_to_invoice", {.remoteId = 3}, "POST /api/v1/quotes/3/convert-to-invoice", false},
        {"quote", "delete", {.remoteId = 3}, "DELETE /api/v1/quotes/3", false},
        {"invoice", "create", {.payload = Json{{"n", 3}}}, "POST /api/v1/invoices", true},
        {"invoice", "update", {.remoteId = 4, .payload = Json{{"n", 4}}}, "PUT /api/v1/invoices/4", true},
        {"invoice",
         "record_payment",
         {.remoteId = 4, .payload = Json{{"amount", 50.0}}},
         "POST /api/v1/invoices/4/payment",
         true},
        {"invoice", "delete", {.remoteId = 4}, "DELETE /api/v1/invoices/4", false},
        {"purchase_order", "create", {.payload = Json{{"n", 5}}}, "POST /api/v1/purchase-orders", true},
        {"purchase_order",
         "update",
         {.remoteStringId = "PO-7", .payload = Json{{"n", 6}}},
         "PUT /api/v1/purchase-orders/PO-7",
         true},
        {"purchase_order",
         "approve",
         {.remoteStringId = "PO-7"},
         "POST /api/v1/purchase-orders/PO-7/approve",
         false},
        {"purchase_order",
         "record_payment",
         {.remoteId = 8, .payload = Json{{"amount", 10.0}}},
         "POST /api/v1/purchase-orders/8/payments",
         true},
        {"purchase_order",
         "cancel",
         {.remoteStringId = "PO-7", .payload = Json{{"reason", nullptr}}},
         "POST /api/v1/purchase-orders/PO-7/cancel",
         true},
        {"purchase_order",
         "delete",
         {.remoteId = 8, .remoteStringId = "PO-7"},
         "DELETE /api/v1/purchase-orders/PO-7",
         false},
        {"unit",
         "create",
         {.payload = Json{{"name", "Box"}, {"code", "box"}}},
         "POST /api/v1/catalog/units",
         true},
        {"unit",
         "update",
         {.remoteId = 1, .payload = Json{{"code", "pc"}}},
         "PUT /api/v1/catalog/units/1",
         true},
        {"user",
         "update",
         {.remoteId = 2, .payload = Json{{"name", "Salma B."}}},
         "PUT /api/v1/users/2",
         true},
        {"user", "delete", {.remoteId = 6}, "DELETE /api/v1/users/6", false},
        {"category",
         "update",
         {.remoteId = 2, .payload = Json{{"name", {{"en", "Spices"}}}}},
         "PUT /api/v1/catalog/categories/2",
         true},
    };
    for (const auto& c : cases) {
        // The target is copied into the queue, so the table keeps its payload for the comparison
        // after the replay.
        add(c.entity, c.operation, c.target);
        const QStringList parts = QString(c.request).split(' ');
        // Replies must have the form each feature reads as done: a bare record for purchasing, the
        // envelope for quotes and invoices. Catalogue and user writes get no script and are
        // answered by the demo shop itself, so their ids must exist there.
        if (parts[1].startsWith("/api/v1/purchase-orders")) {
            server.script(parts[0], parts[1], FakeReply::json(Json{{"id", "PO-7"}}));
        } else if (!parts[1].startsWith("/api/v1/catalog") && !parts[1].startsWith("/api/v1/users")) {
            server.script(parts[0], parts[1], FakeReply::ok(Json{{"id", 1}}));
        }
    }

    EXPECT_EQ(replay(), static_cast<int>(std::size(cases)));

    // One request per case, with none repeated or left out; otherwise index i below would pair a
    // request with the wrong case.
    ASSERT_EQ(server.requests().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const RecordedRequest& r = server.requests()[i];
        EXPECT_EQ(r.method + " " + r.path, cases[i].request);
        if (cases[i].withBody) {
            // The body is the queued payload unchanged, including the null reason of the cancel
            // case.
            EXPECT_EQ(r.json(), cases[i].target.payload) << cases[i].request;
            EXPECT_EQ(r.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(r.body.isEmpty()) << cases[i].request;
        }
        EXPECT_FALSE(r.hasHeader("X-Actor-Role"));
    }
}

TEST_F(QueueRoutesTest, PictureWritesGoAsTheSameFormAsTheLiveCall) {
    // Where a backslash is an ordinary file name character, this makes one file with the whole
    // string as its name. The upload must still call it tea.png, so the name is cut at backslashes
    // as well as slashes.
    const QString tea = picture(R"(C:\pics\tea.png)");
    const QString bakery = picture("bakery.jpg");
    // One value of each kind the form has to turn into text: nested object, bool, null and
    // fraction.
    const Json payload{{"name", {{"en", "Tea"}, {"fr", "Thé"}}},
                       {"is_active", true},
                       {"parent_id", nullptr},
                       {"price", 12.5}};
    add("product", "update", {.remoteId = 101, .payload = payload, .imagePath = tea});
    add("category", "create",
        {.payload = Json{{"name", {{"en", "Bakery"}}}, {"is_active", false}}, .imagePath = bakery});
    // A picture that has gone since: the fields still go, as JSON.
    add("product", "update",
        {.remoteId = 102, .payload = Json{{"price", 5.5}}, .imagePath = "/gone/pic.png"});

    EXPECT_EQ(replay(), 3);

    // With a picture the update travels as POST, while the one whose picture is gone stays a PUT.
    // The check is fatal because the requests are indexed below.
    ASSERT_EQ(sent(), (Lines{"POST /api/v1/catalog/products/101", "POST /api/v1/catalog/categories",
                             "PUT /api/v1/catalog/products/102"}));
    // Flattens a multipart body to name and value pairs in sending order. A part with a file name
    // shows as "file:" and that name, so a file cannot pass for a text field.
    auto fields = [](const RecordedRequest& r) {
        std::vector<std::pair<QString, QString>> out;
        for (const auto& p : r.multipartParts())
            out.emplace_back(p.name, p.fileName.isEmpty() ? QString(p.data) : "file:" + p.fileName);
        return out;
    };
    using Fields = std::vector<std::pair<QString, QString>>;
    // Nested keys become name[en] and name[fr], true becomes "1", and the null parent_id is left
    // out. The _method field carries the PUT that the POST stands for, and the image comes last.
    EXPECT_EQ(fields(server.requests()[0]), (Fields{{"name[en]", "Tea"},
                                                    {"name[fr]", "Thé"},
                                                    {"is_active", "1"},
                                                    {"price", "12.5"},
                                                    {"_method", "PUT"},
                                                    {"image", "file:tea.png"}}));
    // A create is a POST anyway, so it has no _method field; false is sent as "0", not dropped
    // like a null.
    EXPECT_EQ(fields(server.requests()[1]),
              (Fields{{"name[en]", "Bakery"}, {"is_active", "0"}, {"image", "file:bakery.jpg"}}));
    EXPECT_EQ(server.requests()[2].json(), (Json{{"price", 5.5}}));
    // The demo shop applied the form too: product 101 now holds the uploaded picture under its
    // short name.
    EXPECT_EQ(server.shop().find("products", 101)->value("image", ""), "products/tea.png");
}
