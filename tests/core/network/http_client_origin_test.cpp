// The terminal's credentials go only to the server it is configured for: the same scheme, host and
// port. A redirect anywhere else is refused as an error before anything is sent there, and a redirect
// from https to plain http is refused whatever the request.
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "core/errors/error_helpers.h"
#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "request_failure.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

using test::failureOf;

// Gives every request it is called for a fixed token and tenant. The tests look for these headers
// at the fake servers, and for part of the token in the log.
class Credentials : public RequestInterceptor {
public:
    void onRequest(RequestOptions& options) override {
        options.setHeader("Authorization", "Bearer TOKEN-origin-5d1");
        options.setHeader("X-Tenant-ID", "7");
    }
};

// Either header is enough, so false means that neither arrived.
bool carriesCredentials(const RecordedRequest& r) {
    return r.hasHeader("Authorization") || r.hasHeader("X-Tenant-ID");
}

// The path holds a complete address, which lets the request leave the configured server. The
// method keeps its default, which the callers need to be GET.
RequestOptions plainGet(const QString& address) {
    RequestOptions request;
    request.path = address;
    request.plain = true;
    return request;
}

// Every log line of the kortiva categories while it lives.
class LogLines {
public:
    // Qt takes plain function pointers for the filter and the message handler, so these lambdas
    // cannot capture the object; that is why the lines and the previous filter live in static
    // storage. Only one LogLines may exist at a time: a second would save this same filter as its
    // own predecessor, and the filter would then call itself without end.
    LogLines() {
        lines().clear();
        previous() = QLoggingCategory::installFilter([](QLoggingCategory* category) {
            // installFilter() runs the new filter over the categories already registered before it
            // returns, thus before previous() is assigned, so the null check is needed. The
            // earlier filter goes first so that the debug setting below has the last word.
            if (previous()) previous()(category);
            if (QByteArray(category->categoryName()).startsWith("kortiva"))
                category->setEnabled(QtDebugMsg, true);
        });
        oldHandler_ = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& message) { lines() << message; });
    }
    // Puts back both process-wide hooks, so that later tests log as before.
    ~LogLines() {
        qInstallMessageHandler(oldHandler_);
        QLoggingCategory::installFilter(previous());
    }
    // The list outlives the object and is emptied by the next constructor, so lines of one test do
    // not count in another.
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    // Both texts must stand in the same line; finding them in two separate lines is not a match.
    bool any(const QString& a, const QString& b) const {
        for (const QString& line : lines()) {
            if (line.contains(a) && line.contains(b)) return true;
        }
        return false;
    }

private:
    static QLoggingCategory::CategoryFilter& previous() {
        static QLoggingCategory::CategoryFilter f = nullptr;
        return f;
    }
    QtMessageHandler oldHandler_;
};

class HttpClientOriginTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server;     // the configured back office
    FakeBackOffice elsewhere;  // another origin on this machine, which must see no credential
    std::shared_ptr<HttpClient> client;

    // The servers start first because the client's options take the address of a running server. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_NE(server.start(), 0);
        ASSERT_NE(elsewhere.start(), 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        client->addInterceptor(std::make_shared<Credentials>());
    }
};

}  // namespace

TEST_F(HttpClientOriginTest, ARedirectToAnotherOriginIsRefusedAndNothingReachesIt) {
    struct Case {
        QString method;
        QString path;
        int status;
        QString target;
    };
    // Reaches the very same server under another name. An origin is compared by the host as
    // written, so this must be refused although the port and the machine are the same.
    const QString sameHostOtherName = QString("http://localhost:%1/").arg(server.port());
    // Covers the redirect codes 301, 302, 303, 307 and 308 for reads and writes. The example.com
    // target needs no network, as the refusal comes before any connection to it.
    const std::vector<Case> cases = {
        {"GET", "/api/terminal/users", 302, elsewhere.baseUrl() + "api/terminal/users"},
        {"GET", "/api/v1/sync/catalog/pull", 301, elsewhere.baseUrl() + "pull"},
        {"POST", "/api/v1/sync/orders/push", 307, elsewhere.baseUrl() + "api/v1/sync/orders/push"},
        {"PUT", "/api/v1/catalog/products/7", 308, elsewhere.baseUrl() + "products/7"},
        {"POST", "/api/v1/shifts/open", 303, elsewhere.baseUrl() + "shifts"},
        {"GET", "/api/v1/users", 302, sameHostOtherName + "api/v1/users"},
        {"GET", "/api/v1/catalog/units", 302, "https://backoffice.example.com/api/v1/catalog/units"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.method + " " + c.path + " -> " + c.target).toStdString());
        server.scriptOnce(c.method, c.path, FakeReply::redirect(c.status, c.target));
        RequestOptions request{c.method, c.path, {}, {}, {}};
        if (c.method != "GET") request.body = Json{{"orders", Json::array({Json{{"uuid", "u-1"}}})}};
        auto e = failureOf(client->request(request));
        ASSERT_TRUE(e) << "the redirect was followed";
        EXPECT_EQ(e->kind(), ErrorKind::Other);
        // A refused redirect must stay apart from a lost connection, which callers may answer by
        // going offline.
        EXPECT_FALSE(isNetworkException(*e)) << "not a reason to work offline and queue the write";
        EXPECT_TRUE(e->message()->contains("redirect")) << e->message()->toStdString();
        EXPECT_TRUE(e->message()->contains(QUrl(c.target).host())) << e->message()->toStdString();
    }
    EXPECT_TRUE(elsewhere.requests().empty()) << "no request, so no credential, reached the other origin";
    // One request per case shows that nothing was retried. It is also the check that catches the
    // localhost case, since following that redirect would reach this server again and leave the
    // other one empty.
    ASSERT_EQ(server.requests().size(), cases.size());
    for (const auto& r : server.requests()) EXPECT_TRUE(carriesCredentials(r));
}

TEST_F(HttpClientOriginTest, ARedirectWithinTheServerIsFollowedWithTheCredentialsAndLoggedWhereItEnded) {
    // One target is a full address and the other only a path, so relative targets must be resolved
    // against the server.
    server.script("GET", "/old/place", FakeReply::redirect(302, server.baseUrl() + "new/place"));
    server.script("POST", "/old/push", FakeReply::redirect(307, "/new/push"));
    server.script("GET", "/new/place", FakeReply::ok(Json{{"here", true}}));
    server.script("POST", "/new/push", FakeReply::ok(Json{{"taken", true}}));
    // Created before the requests, as it sees only what is logged while it lives.
    LogLines log;

    // The fake server's ok reply puts its payload under "data", hence the second lookup inside the
    // parsed body.
    EXPECT_EQ(test::await(client->get("/old/place")).data["data"]["here"], true);
    EXPECT_EQ(test::await(client->post("/old/push", Json{{"n", 1}})).data["data"]["taken"], true);

    const auto moved = server.requestsTo("GET", "/new/place");
    // ASSERT and not EXPECT, because the next check reads the first element.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].header("Authorization"), "Bearer TOKEN-origin-5d1");
    const auto pushed = server.requestsTo("POST", "/new/push");
    ASSERT_EQ(pushed.size(), 1u);
    EXPECT_EQ(pushed[0].json(), (Json{{"n", 1}})) << "a 307 sends the same body again";
    EXPECT_TRUE(log.any("GET", server.baseUrl() + "new/place")) << "the log names the address reached";
    EXPECT_TRUE(log.any("POST", server.baseUrl() + "new/push"));
}

// A refusal has to be traceable in the log: one line must hold both the path asked for and the
// target that was refused. All captured lines are then searched for the token, so logging the
// request headers anywhere would fail the test.
TEST_F(HttpClientOriginTest, TheLogNamesTheRefusedTargetAndNoCredential) {
    server.script("GET", "/away", FakeReply::redirect(302, elsewhere.baseUrl() + "steal"));
    LogLines log;
    ASSERT_TRUE(failureOf(client->get("/away")));
    EXPECT_TRUE(log.any("/away", elsewhere.baseUrl() + "steal"))
        << LogLines::lines().join('\n').toStdString();
    for (const QString& line : LogLines::lines())
        EXPECT_FALSE(line.contains("TOKEN-origin")) << line.toStdString();
}

TEST_F(HttpClientOriginTest, ARequestWithCredentialsIsNeverSentToAnotherOrigin) {
    // The other server would answer this request successfully, so a failure can only come from the
    // client refusing to send it.
    elsewhere.script("GET", "/api/terminal/users", FakeReply::ok(Json::array()));
    auto e = failureOf(client->get(elsewhere.baseUrl() + "api/terminal/users"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Other);
    EXPECT_TRUE(elsewhere.requests().empty());

    // A plain request (a picture) carries no credential and may go there.
    FakeReply picture;
    picture.body = "png";
    picture.contentType = "image/png";
    elsewhere.script("GET", "/a.png", picture);
    EXPECT_EQ(test::await(client->request(plainGet(elsewhere.baseUrl() + "a.png"))).rawBody, "png");
    // Exactly one request, the picture; the refused one above must not have added to the count.
    ASSERT_EQ(elsewhere.requests().size(), 1u);
    EXPECT_FALSE(carriesCredentials(elsewhere.requests().front()));
}

TEST(ApiConfigOriginTest, AnOriginIsTheSchemeTheHostAndThePort) {
    const std::vector<std::tuple<QString, QString, bool>> cases = {
        {"https://bo.example.com/", "https://bo.example.com/api/x?y=1", true},
        {"https://bo.example.com/", "https://BO.example.com:443/api", true},
        {"http://127.0.0.1:8787/", "http://127.0.0.1:8787/x", true},
        {"http://127.0.0.1/", "http://127.0.0.1:80/x", true},
        {"https://bo.example.com/", "http://bo.example.com/", false},
        {"https://bo.example.com/", "https://bo.example.com:8443/", false},
        {"https://bo.example.com/", "https://cdn.bo.example.com/", false},
        {"http://127.0.0.1:8787/", "http://localhost:8787/", false},
        {"http://127.0.0.1:8787/", "http://127.0.0.1:8788/", false},
        {"", "https://bo.example.com/", false},
    };
    for (const auto& [a, b, same] : cases) {
        SCOPED_TRACE((a + " vs " + b).toStdString());
        EXPECT_EQ(ApiConfig::isSameOrigin(QUrl(a), QUrl(b)), same);
    }
}

// checkRedirect() returns an empty text when the redirect may be followed. With credentials the
// target must have the server's origin. Without them another host is fine, but a step from https
// to http is refused, as is a scheme such as ftp.
TEST(ApiConfigOriginTest, WhichRedirectsAreFollowed) {
    const QUrl server("https://bo.example.com/");
    struct Case {
        QString from, to;
        bool credentials;
        bool followed;
    };
    const std::vector<Case> cases = {
        {"https://bo.example.com/a", "https://bo.example.com/b", true, true},
        {"https://bo.example.com/a", "https://other.example.com/b", true, false},
        {"https://bo.example.com/a", "http://bo.example.com/b", true, false},
        {"https://bo.example.com/a", "https://other.example.com/b", false, true},  // a picture
        {"https://bo.example.com/a", "http://127.0.0.1/b", false, false},          // never down to http
        {"https://cdn.example.com/a", "http://localhost/b", false, false},
        {"http://127.0.0.1/a", "https://cdn.example.com/b", false, true},
        {"http://127.0.0.1/a", "http://127.0.0.2/b", false, true},
        {"https://bo.example.com/a", "http://cdn.example.com/b", false, false},
        {"https://bo.example.com/a", "ftp://bo.example.com/b", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.from + " -> " + c.to + (c.credentials ? " with" : " without")).toStdString());
        EXPECT_EQ(ApiConfig::checkRedirect(QUrl(c.from), QUrl(c.to), server, c.credentials).isEmpty(),
                  c.followed);
    }
}

// --- Over https --------------------------------------------------------------------------------

namespace {

class HttpsOriginTest : public ::testing::Test {
protected:
    // The certificate is made once for the whole suite and trusted in this process, so the client
    // can verify the fake https servers. The folder comes first because the certificate is made in
    // it.
    static void SetUpTestSuite() {
        folder_ = new QTemporaryDir();
        tls_ = new LoopbackCertificate(LoopbackCertificate::make(folder_->path()));
        tls_->trustInThisProcess();
    }
    // Reverse order of creation: the certificate goes before the folder it was made in.
    static void TearDownTestSuite() {
        delete tls_;
        delete folder_;
    }

    test::TempHome home;
    FakeBackOffice server;     // https, the configured back office
    FakeBackOffice cdn;        // https, another origin
    FakeBackOffice plainHttp;  // http on loopback: allowed as a server address, never after https

    // Both https servers use the same certificate and differ as origins, so a refusal between them
    // cannot be mistaken for a certificate failure.
    void SetUp() override {
        ASSERT_NE(server.startTls(*tls_), 0);
        ASSERT_NE(cdn.startTls(*tls_), 0);
        ASSERT_NE(plainHttp.start(), 0);
    }

    // Call it only after SetUp, since it takes the address of the started https server. Each call
    // builds a new client that sends credentials with its ordinary requests.
    std::shared_ptr<HttpClient> client() {
        auto c = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        c->addInterceptor(std::make_shared<Credentials>());
        return c;
    }

    static QTemporaryDir* folder_;
    static LoopbackCertificate* tls_;
};
QTemporaryDir* HttpsOriginTest::folder_ = nullptr;
LoopbackCertificate* HttpsOriginTest::tls_ = nullptr;

FakeReply pictureReply() {
    FakeReply picture;
    picture.body = "png-bytes";
    picture.contentType = "image/png";
    return picture;
}

}  // namespace

TEST_F(HttpsOriginTest, ADowngradeFromHttpsIsRefusedEvenToThisMachine) {
    server.script("GET", "/api/v1/users", FakeReply::ok(Json::array()));
    server.script("GET", "/api/terminal/users", FakeReply::redirect(302, plainHttp.baseUrl() + "users"));
    server.script("POST", "/api/v1/sync/orders/push",
                  FakeReply::redirect(307, plainHttp.baseUrl() + "api/v1/sync/orders/push"));
    // With a good answer waiting here, a client that followed the GET downgrade would succeed and
    // fail the test, instead of stopping on some other error.
    plainHttp.script("GET", "/users", FakeReply::ok(Json::array()));
    auto https = client();

    // A baseline: without it, a broken TLS setup could make the failures below look like refusals.
    EXPECT_EQ(test::await(https->get("/api/v1/users")).statusCode, 200) << "https itself works";
    // Runs the refusal for a read answered with 302 and for a write answered with 307, which would
    // repeat its body over plain http.
    for (auto* task : {"get", "post"}) {
        SCOPED_TRACE(task);
        auto e = QByteArray(task) == "get"
                     ? failureOf(https->get("/api/terminal/users"))
                     : failureOf(https->post("/api/v1/sync/orders/push", Json{{"n", 1}}));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), ErrorKind::Other);
        EXPECT_TRUE(e->message()->contains("redirect")) << e->message()->toStdString();
    }
    EXPECT_TRUE(plainHttp.requests().empty());
}

// The two pictures differ only in where they are sent: a.png moves to another https origin and
// loads without credentials, b.png points to http and must fail. Both targets have a picture
// ready, so the client's decision alone separates the results.
TEST_F(HttpsOriginTest, PicturesMayMoveToAnotherHttpsOriginButNeverDownToHttp) {
    server.script("GET", "/storage/a.png", FakeReply::redirect(302, cdn.baseUrl() + "a.png"));
    server.script("GET", "/storage/b.png", FakeReply::redirect(302, plainHttp.baseUrl() + "b.png"));
    cdn.script("GET", "/a.png", pictureReply());
    plainHttp.script("GET", "/b.png", pictureReply());
    auto https = client();

    EXPECT_EQ(test::await(https->request(plainGet(server.baseUrl() + "storage/a.png"))).rawBody, "png-bytes");
    ASSERT_EQ(cdn.requests().size(), 1u);
    EXPECT_FALSE(carriesCredentials(cdn.requests().front()));

    auto e = failureOf(https->request(plainGet(server.baseUrl() + "storage/b.png")));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Other);
    // The error alone is not enough; the http server must not have been contacted at all.
    EXPECT_TRUE(plainHttp.requests().empty());
}
