// The demo back office remembers: its shop kept in an SQLite file survives a restart whole, and a
// restarted demo never gives a second sale the reference of the first.
#include <QDir>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "backoffice_steps.h"
#include "shop_file.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

Json order(const std::string& uuid) {
    return Json{{"orders", Json::array({Json{{"reference", nullptr},
                                             {"uuid", uuid},
                                             {"total_amount", 12.0},
                                             {"tax_amount", 2.0},
                                             {"total_subtotal", 10.0},
                                             {"status", 0},
                                             {"created_at", "2026-03-01T10:00:00.000"},
                                             {"items", Json::array()},
                                             {"payment_method", "credit"},
                                             {"payment_details", {{"paid", 0.0}, {"due", 12.0}}},
                                             {"customer_id", 2}}})}};
}

// A folder with a file seeded with the demo shop; made before the server that serves the shop.
struct SeededFile {
    QTemporaryDir dir;
    std::unique_ptr<ShopFile> file = std::make_unique<ShopFile>(path());

    QString path() const { return QDir(dir.path()).filePath("backoffice.sqlite"); }
    DemoShop seeded() {
        DemoShop shop = DemoShop::demo();
        file->saveAll(shop);
        return shop;
    }
};

class ShopFileTest : protected SeededFile, public BackOfficeTest {
protected:
    ShopFileTest() : BackOfficeTest(seeded()) {}

    void SetUp() override {
        BackOfficeTest::SetUp();
        server.afterChanges([this](DemoShop& shop) { file->save(shop); });
    }
};

// Every kind of write, then the file read again: the same shop, the kept replies and the ids given
// out included, so that a replay after a restart still gets its first reply and no id comes back.
TEST_F(ShopFileTest, EveryWriteIsInTheFile) {
    const Json supplier = server.shop().collection("suppliers")[0]["id"];
    const QByteArray picture =
        "--B\r\nContent-Disposition: form-data; name=\"_method\"\r\n\r\nPUT\r\n"
        "--B\r\nContent-Disposition: form-data; name=\"image\"; filename=\"t.png\"\r\n"
        "Content-Type: image/png\r\n\r\n\x89PNG-t\r\n--B--\r\n";
    ASSERT_EQ(
        sendRaw("POST", "/api/v1/catalog/products/101", picture, "multipart/form-data; boundary=B").status,
        200);
    run({
        {"unit", "POST", "/api/v1/catalog/units", Json{{"name", "Crate"}, {"code", "cr"}}, 200, {}, "unit-1"},
        {"unit renamed", "PUT", "/api/v1/catalog/units/2", Json{{"name", {{"en", "Kilo"}}}}, 200},
        {"last unit deleted", "DELETE", "/api/v1/catalog/units/{id}", nullptr, 200},
        {"category deleted", "DELETE", "/api/v1/catalog/categories/8", nullptr, 200},
        {"stock", "POST", "/api/v1/catalog/stock/adjust",
         Json{{"product_id", 502}, {"variant_id", 4}, {"quantity", 2}, {"type", "add"}}, 200},
        {"user", "POST", "/api/v1/users",
         Json{{"name", "Sam"}, {"email", "s@x.example"}, {"role", "waiter"}, {"password", "123456"}}, 200},
        {"quote", "PUT", "/api/v1/quotes/1", Json{{"status", "accepted"}}, 200},
        {"converted", "POST", "/api/v1/quotes/1/convert-to-invoice", nullptr, 200},
        {"invoice paid", "POST", "/api/v1/invoices/1/payment",
         Json{{"amount", 5}, {"payment_method", "card"}}, 200},
        {"supplier", "POST", "/api/v1/suppliers", Json{{"name", "Sahara"}}, 200},
        {"purchase order", "POST", "/api/v1/purchase-orders",
         Json{{"supplierId", supplier},
              {"orderDate", "2026-03-01"},
              {"status", "pending"},
              {"items", Json::array({Json{{"productId", "101"}, {"quantity", 2}, {"unitCost", 3}}})}},
         200},
        {"approved", "POST", "/api/v1/purchase-orders/{id}/approve", nullptr, 200},
        {"order", "POST", "/api/v1/sync/orders/push", order("u-1"), 200},
        {"shift", "POST", "/api/v1/shifts/open", Json{{"user_id", 4}, {"opening_amount", 50}}, 200},
        {"drop", "POST", "/api/v1/shifts/1/cash-transactions", Json{{"type", "drop"}, {"amount", 5}}, 200},
        {"closed", "POST", "/api/v1/shifts/1/close", Json{{"actual_closing_amount", 45}}, 200},
    });

    std::optional<DemoShop> again = ShopFile(path()).load();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->data, server.shop().data);
    EXPECT_EQ(again->issuedIds, server.shop().issuedIds);
    ASSERT_EQ(again->files.count("products/t.png"), 1u);
    EXPECT_EQ(again->files["products/t.png"].bytes, "\x89PNG-t");

    // A server on the shop read back: the replay gets its first reply; the deleted unit's id (7)
    // is not given again.
    FakeBackOffice restarted(std::move(*again));
    ASSERT_NE(restarted.start(), 0);
    const auto post = [&](const Json& body, QByteArray key) {
        QNetworkRequest request(QUrl(restarted.baseUrl() + "api/v1/catalog/units"));
        request.setRawHeader("Content-Type", "application/json");
        if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
        QNetworkReply* reply = nam.post(request, QByteArray::fromStdString(body.dump()));
        kv::test::spinUntil([&] { return reply->isFinished(); });
        reply->deleteLater();
        return parseJsonOrDiscarded(reply->readAll().toStdString());
    };
    EXPECT_EQ(dataOf(post(Json{{"name", "Crate"}, {"code", "cr"}}, "unit-1"))["id"], 7);
    EXPECT_FALSE(post(Json{{"name", "Crate XL"}, {"code", "cr"}}, "unit-1").value("success", true))
        << "the body the id was first sent with is read back too";
    EXPECT_EQ(dataOf(post(Json{{"name", "Bag"}, {"code", "bag"}}, {}))["id"], 8);
}

TEST_F(ShopFileTest, ANewFileHoldsNoShop) {
    EXPECT_FALSE(ShopFile(QDir(dir.path()).filePath("new.sqlite")).load());
}

// The demo executable, stopped and started again over the same folder: the second sale gets its own
// reference, and both are listed, by the route and by the command.
TEST(DemoBackOfficeTest, ARestartedDemoRemembersItsOrders) {
    QTemporaryDir data;
    const Json terminal = DemoShop::demo().terminal;
    QNetworkAccessManager nam;

    const auto start = [&](QProcess& demo) {
        demo.start(KV_DEMO_BACKOFFICE, {"--port", "0", "--data", data.path()});
        QString port;
        kv::test::spinUntil(
            [&] {
                const auto match = QRegularExpression("listening on http://127\\.0\\.0\\.1:(\\d+)/")
                                       .match(QString::fromUtf8(demo.peek(4096)));
                port = match.captured(1);
                return !port.isEmpty() || demo.state() == QProcess::NotRunning;
            },
            60'000);  // the sanitised demo on a loaded machine has taken more than 20 s to start
        return port;
    };
    const auto send = [&](const QString& port, const QByteArray& method, const char* path, const Json& body) {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port, path)));
        request.setRawHeader("Authorization",
                             "Bearer " + QByteArray::fromStdString(terminal["api_token"].get<std::string>()));
        request.setRawHeader("X-Tenant-ID",
                             QByteArray::fromStdString(terminal["tenant_id"].get<std::string>()));
        request.setRawHeader("Content-Type", "application/json");
        QNetworkReply* reply = nam.sendCustomRequest(
            request, method, body.is_null() ? QByteArray() : QByteArray::fromStdString(body.dump()));
        kv::test::spinUntil([&] { return reply->isFinished(); }, 30'000);
        reply->deleteLater();
        return parseJsonOrDiscarded(reply->readAll().toStdString());
    };
    const auto referenceOf = [](const Json& reply) { return dataOf(reply)["synced_orders"][0]["reference"]; };

    Json first, second;
    {
        QProcess demo;
        const QString port = start(demo);
        ASSERT_FALSE(port.isEmpty()) << demo.readAll().toStdString();
        first = referenceOf(send(port, "POST", "/api/v1/sync/orders/push", order("first-sale")));
        demo.terminate();
        ASSERT_TRUE(demo.waitForFinished(10000));
    }
    QProcess demo;
    const QString port = start(demo);
    ASSERT_FALSE(port.isEmpty()) << demo.readAll().toStdString();
    second = referenceOf(send(port, "POST", "/api/v1/sync/orders/push", order("second-sale")));
    const Json listed = dataOf(send(port, "GET", "/demo/orders", nullptr));

    EXPECT_EQ(first, "ORD-000001");
    EXPECT_EQ(second, "ORD-000002");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["uuid"], "first-sale");
    EXPECT_EQ(listed[1]["uuid"], "second-sale");
    // The account of the customer was charged once per sale, across the restart.
    const Json customers = dataOf(send(port, "GET", "/api/v1/sync/catalog/pull", nullptr))["customers"];
    EXPECT_EQ(customers[1]["balance"], DemoShop::demo().find("customers", 2)->value("balance", 0.0) + 24);

    QProcess list;
    list.start(KV_DEMO_BACKOFFICE, {"--list-orders", "--data", data.path()});
    ASSERT_TRUE(list.waitForFinished(20000));
    const QString printed = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("ORD-000001") && printed.contains("ORD-000002")) << printed.toStdString();
    demo.terminate();
    demo.waitForFinished(10000);
}

}  // namespace
