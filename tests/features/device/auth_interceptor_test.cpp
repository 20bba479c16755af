/*
 * Checks which identifying headers reach the server for different states of the stored terminal
 * record. A test writes the record into an in-memory store, sends requests through a real client
 * with the decorator attached, and examines what the fake server recorded. The decorator reads
 * through the repository and local data source from that same store, so changing an entry between
 * two requests is enough to change the headers. A record that cannot be used leaves both headers
 * out, and the request is still sent.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "features/device/data/auth_interceptor.h"
#include "features/device/data/device_local_data_source_impl.h"
#include "features/device/data/device_repository_impl.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Token and tenant are taken as Json, not text, so that a case can pass null or a number and build
// a malformed record.
Json terminalRecord(Json token, Json tenant) {
    return Json{{"id", "3"},
                {"device_name", "Till 1"},
                {"tenant_id", std::move(tenant)},
                {"branch_id", "12"},
                {"api_token", std::move(token)}};
}

// The shared client with the decorator attached, as start-up wires it, over a fake back office that
// answers every request of the test.
class AuthInterceptorTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<HttpClient> client;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // server.
        ASSERT_NE(server.start(), 0);
        // Scripts all 25 pairs of method and path, so a test may combine them freely without
        // preparing its own replies.
        for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
            for (const char* path : {"/api/terminal/users", "/api/v1/catalog/products", "/api/v1/shifts/open",
                                     "/api/v1/sync/orders/push", "/api/v1/purchase-orders/po-1/approve"}) {
                server.script(method, path, FakeReply::ok(Json::array()));
            }
        }
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        // The data source shares the store object the fixture keeps, which is how a later `put`
        // becomes visible to the decorator.
        auto local = std::make_shared<DeviceLocalDataSourceImpl>(store);
        client->addInterceptor(
            std::make_shared<AuthInterceptor>(std::make_shared<DeviceRepositoryImpl>(local)));
    }

    // Takes raw text so that a test can also store something that is not JSON; the overload below
    // serialises a record and passes it on here.
    void put(const QString& text) { store->entries["cached_terminal"] = text; }
    void put(const Json& json) { put(QString::fromStdString(json.dump())); }

    // Waits for the task to finish before looking at the record, so the last entry belongs to this
    // request. The entry is returned as a copy.
    RecordedRequest lastAfter(QCoro::Task<HttpResponse>&& task) {
        test::await(std::move(task));
        return server.requests().back();
    }
};

}  // namespace

TEST_F(AuthInterceptorTest, HeadersFollowTheStoredRecord) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        QByteArray authorization;  // empty: absent
        QByteArray tenant;         // empty: absent
    };
    // An empty tenant drops only the tenant header, while an empty or null token drops both, even
    // with tenant 7 present. A tenant stored as the number 7 makes the whole record unusable,
    // token included.
    const std::vector<Case> cases = {
        {"token and tenant", [&] { put(terminalRecord("T-123", "7")); }, "Bearer T-123", "7"},
        {"empty tenant", [&] { put(terminalRecord("T-123", "")); }, "Bearer T-123", ""},
        {"empty token", [&] { put(terminalRecord("", "7")); }, "", ""},
        {"null token", [&] { put(terminalRecord(nullptr, "7")); }, "", ""},
        {"no record", [&] { store->entries.clear(); }, "", ""},
        {"unreadable record", [&] { put(terminalRecord("T-123", 7)); }, "", ""},
        {"record not JSON", [&] { put(QString("Bearer T-123")); }, "", ""},
        {"store cannot be read",
         [&] {
             // A good record is stored first, so the missing headers can only come from the
             // failing read.
             put(terminalRecord("T-123", "7"));
             store->failReads.insert("cached_terminal");
         },
         "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is shared by all cases, so a read failure set by one would otherwise carry
        // over into the next.
        store->failReads.clear();
        c.setUp();
        const RecordedRequest r = lastAfter(client->get("/api/terminal/users"));
        // An absent header and one sent with an empty value both read as empty, so presence is
        // checked separately from the value.
        EXPECT_EQ(r.hasHeader("Authorization"), !c.authorization.isEmpty());
        EXPECT_EQ(r.header("Authorization"), c.authorization);
        EXPECT_EQ(r.hasHeader("X-Tenant-ID"), !c.tenant.isEmpty());
        EXPECT_EQ(r.header("X-Tenant-ID"), c.tenant);
    }
}

TEST_F(AuthInterceptorTest, EveryMethodPathAndBodyKindIsDecorated) {
    put(terminalRecord("T-123", "7"));
    // The form request below uploads this file, so it must exist on disk before the request is
    // built.
    const QString picture = home.path() + "/p.jpg";
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("jpeg");
    f.close();

    // The seven requests cover a query string, a form with a file, JSON objects, a JSON array and
    // calls without a body.
    test::await(client->get("/api/terminal/users", {{"page", "2"}}));
    test::await(
        client->post("/api/v1/catalog/products", FormData().add("name", "Tea").addFile("image", picture)));
    test::await(client->post("/api/v1/shifts/open", Json{{"opening_cash", 100.0}}));
    test::await(client->put("/api/v1/catalog/products", Json::object()));
    test::await(client->patch("/api/v1/purchase-orders/po-1/approve"));
    test::await(client->del("/api/v1/catalog/products"));
    test::await(client->post("/api/v1/sync/orders/push", Json::array()));

    // Checked before the loop, because a loop over too few recorded requests would pass without
    // testing the rest.
    ASSERT_EQ(server.requests().size(), 7u);
    for (const RecordedRequest& r : server.requests()) {
        SCOPED_TRACE((r.method + " " + r.path).toStdString());
        EXPECT_EQ(r.header("Authorization"), "Bearer T-123");
        EXPECT_EQ(r.header("X-Tenant-ID"), "7");
    }
}

TEST_F(AuthInterceptorTest, TheDecoratorsValueReplacesOneTheRequestSetItself) {
    put(terminalRecord("T-123", "7"));
    const RecordedRequest r = lastAfter(
        client->get("/api/terminal/users", {}, {{"authorization", "Bearer stale"}, {"x-tenant-id", "99"}}));
    // Names are compared in lower case because header names ignore case and the request set its
    // own in lower case. A count of one shows that the stale value was replaced, not joined by a
    // second header.
    int authorizations = 0;
    for (const auto& h : r.headers) authorizations += h.first.toLower() == "authorization";
    EXPECT_EQ(authorizations, 1);
    EXPECT_EQ(r.header("Authorization"), "Bearer T-123");
    EXPECT_EQ(r.header("X-Tenant-ID"), "7");
}

TEST_F(AuthInterceptorTest, ARecordProvidedWhileRunningAppliesFromTheNextRequest) {
    // Nothing is stored yet, so this request goes out undecorated. The same client picks up the
    // token on its next request, which shows the record is not read just once when the client is
    // set up.
    EXPECT_FALSE(lastAfter(client->get("/api/terminal/users")).hasHeader("Authorization"));
    put(terminalRecord("T-new", "8"));
    EXPECT_EQ(lastAfter(client->get("/api/terminal/users")).header("Authorization"), "Bearer T-new");
}
