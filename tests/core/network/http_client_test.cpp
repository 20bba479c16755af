/*
 * Drives a real HttpClient over loopback sockets and checks both sides of each exchange: the
 * response or error the caller gets, and the request the server recorded. The fixture gives each
 * test a temporary home and a running fake back office. A test sets up a canned reply or route
 * first, then builds a client for that address and awaits the call, since a reply must be in place
 * before the request arrives. Failures that need exact bytes or a misbehaving peer use a raw
 * server on its own port. Time-out tests choose limits far enough apart that just one of them can
 * end the request.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTcpServer>

#include <gtest/gtest.h>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/network/api_config.h"
#include "core/network/http_client.h"
#include "fake_back_office.h"
#include "platform/app_paths.h"
#include "raw_server.h"
#include "request_failure.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

using test::failureOf;

// googletest builds a new fixture for each test, so recorded requests, scripts and settings never
// carry over from one test to the next.
class HttpClientTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server;

    // A port of 0 means the server did not start. A fatal failure in SetUp makes googletest skip
    // the test body, so no test runs against an address nobody listens on.
    void SetUp() override { ASSERT_NE(server.start(), 0); }

    // Hands out a shared_ptr because the client refuses to start a request when no shared pointer
    // owns it. The two limits are the connect time-out, then the transfer time-out; a test about
    // neither leaves both at the patient default.
    std::shared_ptr<HttpClient> clientFor(const QString& base, int connectMs = test::kPatientTimeoutMs,
                                          int transferMs = test::kPatientTimeoutMs) {
        return std::make_shared<HttpClient>(HttpClientOptions{base, connectMs, transferMs});
    }
};

// How a request that nobody awaits ended.
struct Outcome {
    // At most one of response and error is set. Both stay empty while the request is still
    // running, so check done first.
    std::optional<HttpResponse> response;
    std::optional<HttpException> error;
    bool done = false;
};
// Both parameters are taken by value: they live in the coroutine frame, so the request and the
// outcome remain valid after the caller's scope has gone. The caller reads the result through its
// own copy of the shared pointer.
QCoro::Task<> collect(QCoro::Task<HttpResponse> request, std::shared_ptr<Outcome> outcome) {
    try {
        outcome->response = co_await std::move(request);
    } catch (const HttpException& e) {
        outcome->error = e;
    }
    // Reached after a response or an HttpException. Another kind of exception skips this line and
    // leaves done false, so a test waiting on it fails instead of reading an empty outcome.
    outcome->done = true;
}

// Interceptor that sets one fixed header on each request it sees. It stands in for the code that
// adds a token, and shows whether a request went through the interceptors at all.
class SetHeader : public RequestInterceptor {
public:
    SetHeader(QByteArray name, QByteArray value) : name_(std::move(name)), value_(std::move(value)) {}
    void onRequest(RequestOptions& options) override { options.setHeader(name_, value_); }

private:
    QByteArray name_, value_;
};

}  // namespace

TEST_F(HttpClientTest, SendsJsonToPathsUnderTheBaseAddressAndDecodesTheReply) {
    // The reply wraps the body the server parsed, so comparing the decoded response checks
    // encoding on the way out and decoding on the way back.
    server.route("POST", "/pos/api/v1/things", [](const RecordedRequest& r, const FakeBackOffice::Args&) {
        return FakeReply::json(Json{{"echo", r.json()}}, 201);
    });
    // The path given to the client starts with "/", which under ordinary URL resolution would
    // replace "pos". The expected result keeps it: "pos" and "/api/v1/things" become
    // "/pos/api/v1/things".
    auto client = clientFor(server.baseUrl() + "pos");  // a base address with a path, without the "/"

    // For post the query is the fourth argument, while get takes its headers third; mixing them up
    // would send query items as headers or the reverse.
    const HttpResponse response =
        test::await(client->post("/api/v1/things", Json{{"name", "Thé"}, {"qty", 2.0}}, {},
                                 {{"since", "2026-01-01T10:00:00+01:00"}, {"q", "a b&c"}}));

    EXPECT_EQ(response.statusCode, 201);
    EXPECT_EQ(response.data, (Json{{"echo", {{"name", "Thé"}, {"qty", 2.0}}}}));
    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest& r = server.requests().front();
    EXPECT_EQ(r.path, "/pos/api/v1/things");
    EXPECT_EQ(r.header("Accept"), "application/json");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.body, R"({"name":"Thé","qty":2.0})");
    EXPECT_EQ(r.query.queryItemValue("since", QUrl::FullyDecoded), "2026-01-01T10:00:00+01:00");
    EXPECT_EQ(r.query.queryItemValue("q", QUrl::FullyDecoded), "a b&c");
    // A "+" sent bare would reach most servers as a space.
    EXPECT_TRUE(r.query.toString(QUrl::FullyEncoded).contains("%2B01"));
}

TEST_F(HttpClientTest, EveryMethodGoesOutAndTheRequestsOwnHeadersReplaceTheDefaults) {
    server.script("GET", "/a", FakeReply::json(Json::array({1, 2})));
    for (const char* method : {"PUT", "PATCH", "DELETE", "POST"})
        server.script(method, "/a", FakeReply::json(nullptr, 204));
    auto client = clientFor(server.baseUrl());

    // The header is given in lower case on purpose: it has to replace the default "Accept",
    // whatever the case of its letters.
    EXPECT_EQ(test::await(client->get("/a", {}, {{"accept", "text/plain"}})).data, Json::array({1, 2}));
    EXPECT_EQ(test::await(client->put("/a", Json{{"x", 1}})).statusCode, 204);
    test::await(client->patch("/a", Json::object()));
    test::await(client->del("/a"));
    test::await(client->post("/a"));  // no body at all

    // Each call is awaited before the next starts, so the recorded order is the call order and the
    // indexes below can be relied on.
    ASSERT_EQ(server.requests().size(), 5u);
    EXPECT_EQ(server.requests()[0].header("Accept"), "text/plain");
    // Looking up one value would not reveal a second Accept line beside it, so the entries are
    // counted, ignoring case.
    EXPECT_EQ(std::count_if(server.requests()[0].headers.begin(), server.requests()[0].headers.end(),
                            [](const auto& h) { return h.first.toLower() == "accept"; }),
              1);
    EXPECT_EQ(server.requests()[1].method, "PUT");
    EXPECT_EQ(server.requests()[1].json(), (Json{{"x", 1}}));
    EXPECT_EQ(server.requests()[2].method, "PATCH");
    EXPECT_EQ(server.requests()[3].method, "DELETE");
    EXPECT_EQ(server.requests()[4].method, "POST");
    // Index 4 is the post without a body. Index 2 sent an empty JSON object, which is a body of
    // its own and not the same case.
    EXPECT_TRUE(server.requests()[4].body.isEmpty());
    EXPECT_EQ(server.requests()[4].header("Content-Type"), "") << "no body, no type of body";
    EXPECT_EQ(server.requests()[1].header("Content-Type"), "application/json");
}

TEST_F(HttpClientTest, MultipartFormsCarryFieldsAndFilesWithTheirOwnContentType) {
    const QString picture = home.path() + "/photo.png";
    QFile f(picture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The text has 14 bytes, so a length of 15 takes in the literal's closing NUL. Code that
    // handled the file as a C string would lose that last byte, and the comparison of the received
    // part would fail.
    f.write(QByteArray("\x89PNG\r\n\x1a\n-bytes", 15));
    // Closing flushes the buffered bytes to disk before the client opens the same file.
    f.close();
    server.script("POST", "/api/v1/catalog/products/9", FakeReply::ok(Json{{"id", 9}}));
    auto client = clientFor(server.baseUrl());

    test::await(client->post("/api/v1/catalog/products/9", FormData()
                                                               .add("_method", "PUT")
                                                               .add("name", "Pain au chocolat")
                                                               .addFile("image", picture, "image.jpg")));

    ASSERT_EQ(server.requests().size(), 1u);
    const RecordedRequest& r = server.requests().front();
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
    const auto parts = r.multipartParts();
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].name, "_method");
    EXPECT_EQ(parts[0].data, "PUT");
    EXPECT_EQ(parts[1].data, "Pain au chocolat");
    EXPECT_EQ(parts[2].name, "image");
    EXPECT_EQ(parts[2].fileName, "image.jpg");
    // The file on disk is named photo.png and begins with a PNG signature, yet the part is
    // image/jpeg: the type agrees with the name given for the upload, image.jpg, not with the path
    // or the content.
    EXPECT_EQ(parts[2].contentType, "image/jpeg");
    EXPECT_EQ(parts[2].data, QByteArray("\x89PNG\r\n\x1a\n-bytes", 15));

    // A file that cannot be opened fails the call before anything is sent, so the server's count
    // stays at the one request made above.
    auto missing = failureOf(client->post("/x", FormData().addFile("image", home.path() + "/nope.jpg")));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind(), ErrorKind::Other);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpClientTest, RepliesOutsideTwoHundredsAreBadResponsesWithStatusAndDecodedBody) {
    // The message is null on purpose: extractHttpErrorMessage then has to fall back to the first
    // field error, "taken", while the exception's own message is built from the status alone.
    server.script("POST", "/json",
                  FakeReply::json(Json{{"message", nullptr}, {"errors", {{"name", {"taken"}}}}}, 422));
    FakeReply html;
    html.status = 502;
    html.body = "<html>Bad Gateway</html>";
    html.contentType = "text/html";
    server.script("GET", "/html", html);
    auto client = clientFor(server.baseUrl());

    auto e = failureOf(client->post("/json", Json::object()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Validation);
    EXPECT_EQ(e->statusCode(), 422);
    EXPECT_EQ(e->body()["errors"]["name"][0], "taken");
    EXPECT_EQ(e->message(), "The server replied with status 422.");
    EXPECT_EQ(extractHttpErrorMessage(*e), "taken");

    e = failureOf(client->get("/html"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->statusCode(), 502);
    // A body that is not JSON is kept as a JSON string holding the text, so body() can still be
    // read after a proxy's HTML page.
    EXPECT_EQ(e->body(), Json("<html>Bad Gateway</html>"));
    // A 502 is still an answer from a server, so it does not count as being offline.
    EXPECT_FALSE(isNetworkException(*e));

    // Nothing is scripted for this path, and the fake server answers it with a 404.
    e = failureOf(client->get("/not-routed"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Server);
    EXPECT_EQ(e->statusCode(), 404);
}

TEST_F(HttpClientTest, RefusedConnectionIsAConnectionErrorReportedAtOnce) {
    // Listening on port 0 lets the system pick a free port. Once the listener is closed nothing
    // accepts there, so a connection to that number is refused instead of timing out.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    auto client = clientFor(QString("http://127.0.0.1:%1/").arg(port), 20'000, 20'000);

    QElapsedTimer timer;
    timer.start();
    auto e = failureOf(client->get("/api/terminal/users"));
    ASSERT_TRUE(e);
    EXPECT_LT(timer.elapsed(), 5000);  // nowhere near the 20 s connect time-out
    EXPECT_EQ(e->kind(), ErrorKind::ConnectionError);
    // No reply arrived, so there is no status or body to read. replyLost is false as well, because
    // the connection never opened and the server cannot have acted.
    EXPECT_FALSE(e->hasResponse());
    EXPECT_FALSE(e->replyLost()) << "nothing was sent";
    EXPECT_TRUE(e->message()->startsWith("The connection errored: ")) << e->message()->toStdString();
    EXPECT_TRUE(isNetworkException(*e));
    // A data source that replaces the client's error by a plain one keeps its kind, and with it
    // what the error means; the words of the message alone mean nothing.
    EXPECT_TRUE(isNetworkException(Exception(*e->message(), e->kind())));
    EXPECT_EQ(friendlyErrorMessage(Exception(*e->message(), e->kind())),
              "Unable to reach server. Working offline.");
    EXPECT_FALSE(isNetworkException(Exception(*e->message())));
}

// A connection the server closes once the request is out is a connection error whose reply was
// lost: the server may have done what was asked (a write then counts as maybe made).
TEST_F(HttpClientTest, ADroppedConnectionIsAConnectionErrorWhoseReplyWasLost) {
    server.script("GET", "/drop", FakeReply::dropped());
    // The same drop is scripted for a GET and a POST, as the error has to say that the reply was
    // lost whichever method was used.
    server.script("POST", "/drop", FakeReply::dropped());
    auto client = clientFor(server.baseUrl());
    auto e = failureOf(client->get("/drop"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::ConnectionError);
    EXPECT_TRUE(e->replyLost());
    e = failureOf(client->post("/drop", Json{{"amount", 10}}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::ConnectionError);
    EXPECT_TRUE(e->replyLost());
}

// What an error says of the outcome of its request is set where it arises: a server error, a
// connection closed once the request was out and a reply that stalled leave it unknown (the server may
// have done what was asked); a refusal, and a request that never reached the server, do not.
TEST_F(HttpClientTest, AnErrorSaysWhetherTheServerMayHaveDoneWhatWasAsked) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString nowhere = QString("http://127.0.0.1:%1/").arg(closed.serverPort());
    closed.close();
    // The back office's name does not resolve: the terminal's network is down.
    const QString noNetwork = QStringLiteral("https://kortiva-back-office.invalid/");
    // One row per way a payment can fail. Rows with their own base never reach the fake server, so
    // their reply stays at its default and is not used. The ".invalid" domain is reserved and
    // never resolves.
    const struct {
        const char* name;
        FakeReply reply;
        QString base;  // empty: the fake back office
        bool outcomeUnknown;
    } cases[] = {
        {"a 500", FakeReply::error(500, "Server Error"), {}, true},
        {"a 503", FakeReply::error(503, "Service Unavailable"), {}, true},
        {"a 422", FakeReply::error(422, "The amount is too large."), {}, false},
        {"a 404", FakeReply::error(404, "Not found."), {}, false},
        {"closed once sent", FakeReply::dropped(), {}, true},
        {"stalled", FakeReply::hung(), {}, true},
        {"the connection refused (the back office down)", {}, nowhere, false},
        {"the host not found (the network down)", {}, noNetwork, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script("POST", "/api/v1/invoices/1/payment", c.reply);
        // The 300 ms transfer limit is what ends the stalled row; the 5000 ms connect limit is
        // kept long so that it does not decide any row.
        auto client = clientFor(c.base.isEmpty() ? server.baseUrl() : c.base, 5000, 300);
        const auto e = failureOf(client->post("/api/v1/invoices/1/payment", Json{{"amount", 10}}));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->outcomeUnknown(), c.outcomeUnknown) << e->toString().toStdString();
        // The free function takes an exception_ptr, as a caller holding an unknown exception
        // would, and has to give the same answer as the member.
        EXPECT_EQ(outcomeUnknown(std::make_exception_ptr(*e)), c.outcomeUnknown);
        // The two rows that never reach a server must count as network errors, besides having a
        // known outcome.
        if (!c.base.isEmpty()) {
            EXPECT_TRUE(isNetworkException(*e)) << "kept offline, not refused";
        }
        // The rows share one method and path, and some leave their scripted reply unserved, so it
        // is removed before the next row adds its own.
        server.clearScripts();
    }
}

TEST_F(HttpClientTest, AHungRouteEndsInAReceiveTimeoutWithinTheLimitAlsoOnAReusedConnection) {
    server.script("GET", "/fine", FakeReply::ok(Json::array()));
    server.script("GET", "/api/v1/sync/catalog/pull", FakeReply::hung());
    server.script("POST", "/api/v1/shifts/open", FakeReply::hung());
    auto client = clientFor(server.baseUrl(), 300, 300);

    test::await(client->get("/fine"));  // the next requests reuse this connection
    QElapsedTimer timer;
    timer.start();
    auto e = failureOf(client->get("/api/v1/sync/catalog/pull"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::ReceiveTimeout);
    // The lower bound shows that the client really waited. It sits 50 ms under the 300 ms limit to
    // leave room for coarse timers; the upper bound is loose for slow machines.
    EXPECT_GE(timer.elapsed(), 250);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(e->message(), "The server's reply stalled for longer than 300 ms and was aborted.");
    EXPECT_TRUE(isNetworkException(*e));

    // A second hung call on the same client checks that an aborted request leaves it usable, and
    // that a POST is timed like a GET.
    e = failureOf(client->post("/api/v1/shifts/open", Json{{"opening_cash", 100.0}}));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::ReceiveTimeout);
}

TEST_F(HttpClientTest, ASlowReplyThatKeepsWithinTheTransferTimeOutIsNotCutShort) {
    FakeReply slow = FakeReply::ok(Json{{"late", true}});
    slow.delayMs = 800;  // longer than the connect time-out, well within the transfer time-out
    server.script("GET", "/slow", slow);
    // The reply's 800 ms delay is longer than the 500 ms connect limit, so the test fails if that
    // limit keeps counting once the connection is up.
    auto client = clientFor(server.baseUrl(), 500, 5000);
    EXPECT_EQ(test::await(client->get("/slow")).data["data"]["late"], true);
}

// A server that sends one byte now and then never stalls long enough for the transfer time-out:
// the request's overall deadline ends it, and a bulk request (the catalogue pull) has a longer one.
TEST_F(HttpClientTest, ATricklingReplyEndsAtTheRequestsDeadline) {
    // Sixty padding characters at 100 ms a byte take at least 6 s, far beyond the 700 ms deadline,
    // while each gap stays well under the 5000 ms transfer limit. Only the deadline can end this
    // request.
    const FakeReply trickling = FakeReply::trickled(FakeReply::ok(Json{{"pad", std::string(60, 'x')}}), 100);
    server.script("GET", "/trickle", trickling);
    HttpClientOptions options{server.baseUrl(), 5000, 5000};
    options.requestDeadlineMs = 700;
    options.bulkRequestDeadlineMs = 60'000;
    auto client = std::make_shared<HttpClient>(options);

    QElapsedTimer timer;
    timer.start();
    auto e = failureOf(client->get("/trickle"));
    ASSERT_TRUE(e) << "the whole reply takes about 9 s";
    EXPECT_GE(timer.elapsed(), 650);
    EXPECT_LT(timer.elapsed(), 3000);
    // The kind is the same as for a stalled reply; the message is what tells the two apart, naming
    // the deadline of 700 ms.
    EXPECT_EQ(e->kind(), ErrorKind::ReceiveTimeout);
    EXPECT_EQ(e->message(), "The request did not end within 700 ms and was aborted.");
    EXPECT_TRUE(isNetworkException(*e));

    // The same reply, shorter, within the bulk deadline but not the ordinary one.
    server.script("GET", "/short", FakeReply::trickled(FakeReply::ok(Json{{"n", 1}}), 60));
    // Even the shortest form, {"data":{"n":1}}, is 16 bytes, so at 60 ms a byte it needs some 900
    // ms: more than the 700 ms deadline, far less than the 60 s allowed to bulk requests.
    EXPECT_EQ(failureOf(client->get("/short"))->kind(), ErrorKind::ReceiveTimeout);
    // The bulk flag belongs to RequestOptions, so the request is built by hand and passed to
    // request() instead of get().
    RequestOptions bulk{QStringLiteral("GET"), QStringLiteral("/short"), {}, {}, {}};
    bulk.bulk = true;
    EXPECT_EQ(test::await(client->request(bulk)).data["data"]["n"], 1);
}

TEST_F(HttpClientTest, TheDeadlineAlsoEndsARequestStillConnecting) {
    test::RawServer silent(test::RawServer::Mode::Silent);
    // The address is https and the peer never speaks, so the TLS handshake stays open. With both
    // other limits at 20 s, the 400 ms deadline set below is the one that fires.
    HttpClientOptions options{QString("https://127.0.0.1:%1/").arg(silent.port()), 20'000, 20'000};
    options.requestDeadlineMs = 400;
    auto client = std::make_shared<HttpClient>(options);
    QElapsedTimer timer;
    timer.start();
    auto e = failureOf(client->get("/api/terminal/users"));
    ASSERT_TRUE(e);
    EXPECT_LT(timer.elapsed(), 4000);
    // The deadline reports the phase it interrupted: ConnectionTimeout here, ReceiveTimeout when a
    // reply had already begun.
    EXPECT_EQ(e->kind(), ErrorKind::ConnectionTimeout);
}

TEST_F(HttpClientTest, AHandshakeThatNeverCompletesIsAConnectionTimeout) {
    test::RawServer silent(test::RawServer::Mode::Silent);
    // The connect limit covers the TLS handshake, not just the TCP connection. The transfer limit
    // of 5000 ms lies above the 4000 ms bound checked below, so it cannot be what ended the
    // request.
    auto client = clientFor(QString("https://127.0.0.1:%1/").arg(silent.port()), 300, 5000);
    QElapsedTimer timer;
    timer.start();
    auto e = failureOf(client->get("/api/terminal/users"));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::ConnectionTimeout);
    EXPECT_LT(timer.elapsed(), 4000);
    EXPECT_TRUE(isNetworkException(*e));
}

TEST_F(HttpClientTest, ABodyTheServerStopsReadingIsASendTimeout) {
    test::RawServer stuck(test::RawServer::Mode::NoReading);
    auto client = clientFor(QString("http://127.0.0.1:%1/").arg(stuck.port()), 5000, 500);
    const Json big = std::string(48 * 1024 * 1024, 'x');  // more than the socket buffers hold
    auto e = failureOf(client->post("/api/v1/sync/orders/push", big));
    ASSERT_TRUE(e);
    // The transfer limit ran out while the body was still going out, so the kind is SendTimeout
    // and not the ReceiveTimeout of a stalled reply.
    EXPECT_EQ(e->kind(), ErrorKind::SendTimeout);
    EXPECT_TRUE(isNetworkException(*e));
}

TEST_F(HttpClientTest, RequestsUnderWayOutliveTheLastOwnerOfTheirClient) {
    FakeReply slow = FakeReply::ok(Json{{"late", true}});
    // 300 ms is under the client's 400 ms transfer limit, so this request is answered, while the
    // hung one runs into that limit. One client thus sees both endings.
    slow.delayMs = 300;
    server.script("GET", "/slow", slow);
    server.script("GET", "/hung", FakeReply::hung());
    auto client = clientFor(server.baseUrl(), 5000, 400);
    // A weak pointer observes the client without keeping it alive, so expired() tells whether the
    // requests still hold it.
    const std::weak_ptr<HttpClient> weak = client;
    auto answered = std::make_shared<Outcome>();
    auto stalled = std::make_shared<Outcome>();
    {
        // Whoever asked goes away too: nobody awaits the requests any more.
        auto first = collect(client->get("/slow"), answered);
        auto second = collect(client->get("/hung"), stalled);
    }
    // Drops the test's own reference while both requests are under way. From here the client lives
    // only as long as they do.
    client.reset();
    EXPECT_FALSE(weak.expired()) << "the requests keep their client";

    // Nobody awaits these requests, so the event loop has to be run by hand until both are done.
    ASSERT_TRUE(test::spinUntil([&] { return answered->done && stalled->done; }));
    ASSERT_TRUE(answered->response);
    EXPECT_EQ(answered->response->data["data"]["late"], true);
    ASSERT_TRUE(stalled->error);
    EXPECT_EQ(stalled->error->kind(), ErrorKind::ReceiveTimeout);
    EXPECT_EQ(stalled->error->message(),
              "The server's reply stalled for longer than 400 ms and was aborted.");
    // If a finished request kept its reference, the client would never be freed; both have ended,
    // so the last reference has to be gone.
    EXPECT_TRUE(weak.expired()) << "and let it go when they end";
}

TEST_F(HttpClientTest, AClientNoSharedPointerOwnsRefusesToStartARequest) {
    // Lives on the stack, so a running request would have no reference to hold and could outlive
    // the client. The call has to fail before anything is sent.
    HttpClient loose(HttpClientOptions{server.baseUrl(), 5000, 5000});
    // The expected type is std::logic_error, not the HttpException of a failed exchange, since
    // this is a misuse of the class and not a network condition.
    try {
        test::await(loose.get("/x"));
        FAIL() << "a request was sent";
    } catch (const std::logic_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("kv::HttpClient")) << e.what();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, TheTokenNeverTravelsInClearToAnotherMachine) {
    struct Case {
        QString base;
        QString path;
    };
    // Each row is refused for its own reason. The second host only begins like the loopback
    // address and is an ordinary domain name, so comparing prefixes would let it through. The
    // third is loopback, but its scheme is not HTTP. The fourth has a good base that an absolute
    // path overrides.
    const std::vector<Case> refused = {
        {"http://backoffice.example.com/", "/api/terminal/users"},
        {"http://127.0.0.1.example.com/", "/api/terminal/users"},
        {"ftp://127.0.0.1/", "/api/terminal/users"},
        {server.baseUrl(), "http://backoffice.example.com/api/terminal/users"},  // absolute path elsewhere
        {"", "/api/terminal/users"},                                             // not provisioned
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.base.toStdString() + " " + c.path.toStdString());
        auto client = clientFor(c.base);
        client->addInterceptor(std::make_shared<SetHeader>("Authorization", "Bearer secret"));
        auto e = failureOf(client->get(c.path));
        ASSERT_TRUE(e);
        // The kind has to be Other: as a network error, a wrong address would look like working
        // offline, and nobody would correct the setting.
        EXPECT_EQ(e->kind(), ErrorKind::Other);
        EXPECT_FALSE(isNetworkException(*e));
    }
    EXPECT_EQ(failureOf(clientFor("")->get("/x"))->message(), "No server address is set for this terminal.");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWithinTheConfiguredServer) {
    // The target exists and would answer, so an empty request list at the end proves that the
    // redirect was not followed, not merely that it led nowhere.
    server.script("GET", "/moved-here", FakeReply::ok(Json{{"here", true}}));
    // The base address ends in "/", so "moved-here" is appended directly. The zero Content-Length
    // ends the reply there, and the client need not wait for a body.
    const QByteArray toLoopback =
        QString("HTTP/1.1 302 Found\r\nLocation: %1moved-here\r\nContent-Length: 0\r\n\r\n")
            .arg(server.baseUrl())
            .toLatin1();
    test::RawServer toOtherPort(test::RawServer::Mode::Answer, toLoopback);
    test::RawServer toElsewhere(
        test::RawServer::Mode::Answer,
        "HTTP/1.1 302 Found\r\nLocation: http://backoffice.example.com/steal\r\nContent-Length: 0\r\n\r\n");

    // Another port of this machine is another server: the token does not follow.
    for (const quint16 port : {toOtherPort.port(), toElsewhere.port()}) {
        auto client = clientFor(QString("http://127.0.0.1:%1/").arg(port));
        auto e = failureOf(client->get("/start"));
        ASSERT_TRUE(e);
        EXPECT_EQ(e->kind(), ErrorKind::Other);
        EXPECT_TRUE(e->message()->contains("redirect")) << e->message()->toStdString();
    }
    EXPECT_TRUE(server.requests().empty());
}

// A reply body beyond the client's limit is refused, whether it announces its length or just keeps
// coming, and whether it is decoded or kept as bytes; one within the limit is taken whole.
TEST_F(HttpClientTest, AReplyLargerThanTheLimitIsRefused) {
    const QByteArray body(3 * 1024 * 1024, 'x');
    // Promises 5,000,000,000 bytes but sends 1000, so the refusal has to come from the header;
    // waiting for the body to grow would never reach the limit. The number also does not fit in 32
    // bits.
    const QByteArray announced = "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\n" + body.left(1000);
    // Without a length, the body ends when the connection closes. The client can notice the excess
    // only by counting what arrives, here 3 MiB against a limit of 1 MiB.
    const QByteArray unannounced = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body;
    const QByteArray withinLimit = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + body.left(1000);
    struct Case {
        const char* name;
        QByteArray answer;
        bool decode;
        bool refused;
    };
    const Case cases[] = {
        {"announced, decoded", announced, true, true},  {"announced, as bytes", announced, false, true},
        {"growing, decoded", unannounced, true, true},  {"growing, as bytes", unannounced, false, true},
        {"within the limit", withinLimit, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RawServer raw(test::RawServer::Mode::Answer, c.answer);
        HttpClientOptions options{QString("http://127.0.0.1:%1/").arg(raw.port()), 5000, 5000};
        options.maxReplyBytes = 1024 * 1024;
        auto client = std::make_shared<HttpClient>(options);
        RequestOptions request;
        request.path = "/catalog";
        request.decodeJson = c.decode;
        try {
            const HttpResponse response = test::await(client->request(request));
            // Getting a response is right just for the row within the limit, and the handler below
            // checks the reverse. Each row thus passes through exactly one of the two branches.
            EXPECT_FALSE(c.refused) << "taken: " << response.rawBody.size() << " bytes";
            EXPECT_EQ(response.rawBody.size(), 1000);
        } catch (const HttpException& e) {
            EXPECT_TRUE(c.refused) << e.toString().toStdString();
            EXPECT_EQ(e.kind(), ErrorKind::UnexpectedReply);
            EXPECT_EQ(e.message().value_or(""), "The server's reply is larger than 1 MB and was refused.");
        }
    }
}

// A reply kept as bytes is handed over whole and in order, however many pieces it came in and
// whether or not it announced its length, with room after its end for a reader that reads ahead.
TEST_F(HttpClientTest, AReplyKeptAsBytesComesWholeInOrderWithRoomAfterIt) {
    struct Case {
        const char* name;
        qsizetype size;
        bool announced;
    };
    const Case cases[] = {
        {"empty", 0, true},
        {"small", 1000, true},
        {"a few pieces", 300 * 1024, true},
        {"many pieces", 5'000'000, true},
        {"many pieces, unannounced", 5'000'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body(c.size, Qt::Uninitialized);
        // Letters step by 7 modulo 26, and the pattern shifts by one more every 4099 bytes. Byte 0
        // is 'a', byte 1 is 'h', and byte 4099 is 'q' where the plain step would give 'p'. As 4099
        // is no power of two, swapped or repeated blocks of common buffer sizes show up as
        // differences.
        for (qsizetype i = 0; i < body.size(); ++i)
            body[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
        const QByteArray head =
            c.announced ? "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n"
                        : QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        test::RawServer raw(test::RawServer::Mode::Answer, head + body);
        auto client = clientFor(QString("http://127.0.0.1:%1/").arg(raw.port()));
        RequestOptions request;
        request.path = "/quotes";
        request.decodeJson = false;
        const HttpResponse response = test::await(client->request(request));
        EXPECT_EQ(response.rawBody.size(), body.size());
        // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both bodies, up to
        // 5,000,000 bytes each.
        EXPECT_TRUE(response.rawBody == body);
        // Spare capacity is memory already allocated past the last byte. A reader may touch
        // kRawBodyPadding bytes there without leaving the buffer, though their content means
        // nothing.
        EXPECT_GE(response.rawBody.capacity() - response.rawBody.size(), RequestOptions::kRawBodyPadding);
    }
}

// A reply nesting 200,000 lists is no JSON the client decodes (it keeps the text, as for any reply
// that is not JSON), and nothing walks it recursively.
TEST_F(HttpClientTest, AReplyNestedTooDeepIsNotDecoded) {
    // The brackets are balanced, so the text is well-formed JSON of 400,009 bytes. Depth alone is
    // the reason it is not decoded.
    const QByteArray body = "{\"data\":" + QByteArray(200'000, '[') + QByteArray(200'000, ']') + "}";
    test::RawServer raw(test::RawServer::Mode::Answer,
                        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                            QByteArray::number(body.size()) + "\r\n\r\n" + body);
    auto client = clientFor(QString("http://127.0.0.1:%1/").arg(raw.port()));
    const HttpResponse response = test::await(client->get("/products"));
    EXPECT_TRUE(response.data.is_string());
    EXPECT_EQ(response.rawBody, body);
}

TEST_F(HttpClientTest, InterceptorsRunInOrderAfterTheRequestsOwnHeaders) {
    server.script("GET", "/x", FakeReply::ok(nullptr));
    auto client = clientFor(server.baseUrl());
    // The request's own header goes in first, then each interceptor in the order it was added.
    // Every step replaces the value whatever the letter case: "own", then "first", then "second",
    // with a single entry left.
    client->addInterceptor(std::make_shared<SetHeader>("X-One", "first"));
    client->addInterceptor(std::make_shared<SetHeader>("x-one", "second"));
    test::await(client->get("/x", {}, {{"X-One", "own"}}));
    const auto& headers = server.requests().front().headers;
    EXPECT_EQ(server.requests().front().header("X-One"), "second");
    EXPECT_EQ(std::count_if(headers.begin(), headers.end(),
                            [](const auto& h) { return h.first.toLower() == "x-one"; }),
              1);
}

// A plain request (a picture) goes through the same client but past its decorators: no credentials,
// no JSON headers, the bytes as they came; an address the token could not go to is refused alike.
TEST_F(HttpClientTest, APlainRequestPassesNoDecoratorAndKeepsTheBytes) {
    FakeReply picture;
    picture.body = QByteArray("\x89PNG-bytes", 10);
    picture.contentType = "image/png";
    server.script("GET", "/storage/a.png", picture);
    auto client = clientFor(server.baseUrl());
    client->addInterceptor(std::make_shared<SetHeader>("Authorization", "Bearer secret"));

    RequestOptions request;
    // An absolute address is accepted here because it points at the configured server; the one
    // used further down does not.
    request.path = server.baseUrl() + "storage/a.png";
    request.plain = true;
    const HttpResponse response = test::await(client->request(request));
    EXPECT_EQ(response.rawBody, picture.body);
    EXPECT_TRUE(response.data.is_null()) << "not decoded";
    const auto& sent = server.requests().front();
    EXPECT_FALSE(sent.hasHeader("Authorization"));
    // Checks just that the JSON default is absent, so the network library remains free to send an
    // Accept header of its own.
    EXPECT_NE(sent.header("Accept"), "application/json");

    // Refused although a plain request carries no token: the address check comes before that
    // distinction. The server's count stays at 1.
    request.path = "http://pictures.example/a.png";
    auto e = failureOf(client->request(request));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->kind(), ErrorKind::Other);
    EXPECT_EQ(server.requests().size(), 1u);
}

// A reply handed to a sink as it arrives: the successful body comes whole, in order, and is not
// kept; an error status keeps its body for its message; a sink that refuses a piece ends the request.
TEST_F(HttpClientTest, ASinkTakesTheBodyOfASuccessfulReplyAndCanEndIt) {
    // 3,145,745 bytes: large enough to arrive in several pieces, and not a multiple of a round
    // buffer size, so a lost final piece would change the total.
    const QByteArray big(3 * 1024 * 1024 + 17, 'x');
    server.route("GET", "/big", [&](const RecordedRequest&, const FakeBackOffice::Args&) {
        FakeReply reply;
        reply.body = big;
        return reply;
    });
    server.route("GET", "/refused", [](const RecordedRequest&, const FakeBackOffice::Args&) {
        return FakeReply::error(422, "Not today");
    });
    auto client = clientFor(server.baseUrl());

    QByteArray taken;
    int pieces = 0;
    qint64 lastReceived = 0, announced = 0;
    RequestOptions options{QStringLiteral("GET"), QStringLiteral("/big")};
    // The view does not own its bytes, so the sink copies them at once. Returning true asks for
    // more; false ends the request.
    options.bodySink = [&](QByteArrayView piece) {
        taken.append(piece);
        ++pieces;
        return true;
    };
    options.onProgress = [&](qint64 received, qint64 total) {
        lastReceived = received;
        announced = total;
    };
    const HttpResponse response = test::await(client->request(options));
    EXPECT_EQ(taken, big);
    EXPECT_GT(pieces, 1);
    // The bytes went to the sink, so the response holds no second copy. Code that sets a sink
    // cannot read rawBody afterwards.
    EXPECT_TRUE(response.rawBody.isEmpty());
    EXPECT_EQ(lastReceived, big.size());
    EXPECT_EQ(announced, big.size());

    taken.clear();
    // The same options are sent again, so the sink is still set. It must not be called for a 422:
    // the body goes into the exception, and taken stays empty.
    options.path = QStringLiteral("/refused");
    try {
        test::await(client->request(options));
        ADD_FAILURE() << "an error status must throw";
    } catch (const HttpException& e) {
        EXPECT_EQ(e.statusCode(), 422);
        EXPECT_EQ(e.body().value("message", std::string()), "Not today");
    }
    EXPECT_TRUE(taken.isEmpty());

    options.path = QStringLiteral("/big");
    // Refuses the very first piece, which has to end the request with an error and not with a
    // shortened success.
    options.bodySink = [](QByteArrayView) { return false; };
    try {
        test::await(client->request(options));
        ADD_FAILURE() << "a refused piece must end the request";
    } catch (const HttpException& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Other);
        EXPECT_EQ(e.message(), QStringLiteral("The server's reply could not be taken in."));
    }
}

TEST_F(HttpClientTest, NoLogLineCarriesHeaderValues) {
    // The filter and the message handler are plain function pointers, so their lambdas cannot
    // capture anything; what they share has to be static. Clearing the list matters when the test
    // is repeated within one process.
    static QStringList lines;
    lines.clear();
    static QLoggingCategory::CategoryFilter previous = nullptr;
    // installFilter runs existing categories through the new filter before it returns, when
    // previous is still null on a first run, hence the check. Calling the earlier filter first
    // keeps its choices for other categories; debug output is then forced on for "kortiva".
    previous = QLoggingCategory::installFilter([](QLoggingCategory* category) {
        if (previous) previous(category);
        if (QByteArray(category->categoryName()).startsWith("kortiva"))
            category->setEnabled(QtDebugMsg, true);
    });
    const auto oldHandler = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { lines << message; });

    server.script("GET", "/ok", FakeReply::ok(nullptr));
    server.script("GET", "/bad", FakeReply::error(500, "boom"));
    auto client = clientFor(server.baseUrl());
    client->addInterceptor(std::make_shared<SetHeader>("Authorization", "Bearer TOKEN-5f2e9c"));
    test::await(client->get("/ok"));
    // The error itself does not matter here, only what is logged on the way. Together the calls
    // cover a success, a server error and a refused address.
    failureOf(client->get("/bad"));
    auto refused = clientFor("http://backoffice.example.com/");
    refused->addInterceptor(std::make_shared<SetHeader>("Authorization", "Bearer TOKEN-5f2e9c"));
    failureOf(refused->get("/x"));

    // Both hooks are restored before the first assertion, because a failing ASSERT returns at once
    // and would leave them installed for later tests.
    qInstallMessageHandler(oldHandler);
    QLoggingCategory::installFilter(previous);
    // Without this lower bound the loop below would pass on an empty list, for instance if logging
    // had been switched off.
    ASSERT_GE(lines.size(), 3);  // the requests were logged
    for (const QString& line : lines) EXPECT_FALSE(line.contains("TOKEN-5f2e9c")) << line.toStdString();
}

TEST_F(HttpClientTest, OptionsComeFromTheSettingsFileWithDefaultsForMissingOrBadTimeOuts) {
    // No settings have been written in the temporary home yet, so these are the built-in defaults.
    EXPECT_EQ(HttpClientOptions::fromSettings().baseUrl, "");
    EXPECT_EQ(HttpClientOptions::fromSettings().connectTimeoutMs, 10'000);
    EXPECT_EQ(HttpClientOptions::fromSettings().transferTimeoutMs, 30'000);
    EXPECT_EQ(HttpClientOptions::fromSettings().requestDeadlineMs, 120'000);
    EXPECT_EQ(HttpClientOptions::fromSettings().bulkRequestDeadlineMs, 900'000);
    {
        // The inner scope matters: QSettings writes its changes out when destroyed, so the file is
        // complete before fromSettings reads it.
        QSettings s(AppPaths::settingsFile(), QSettings::IniFormat);
        s.setValue("server/base_url", "https://bo.example.com/");
        s.setValue("network/connect_timeout_ms", 250);
        // Neither text nor a negative number is a usable limit. Each bad value falls back to its
        // own default, while the valid 250 next to them is kept.
        s.setValue("network/transfer_timeout_ms", "soon");
        s.setValue("network/request_deadline_ms", -5);
    }
    const auto o = HttpClientOptions::fromSettings();
    EXPECT_EQ(o.baseUrl, "https://bo.example.com/");
    EXPECT_EQ(o.connectTimeoutMs, 250);
    EXPECT_EQ(o.transferTimeoutMs, 30'000);
    EXPECT_EQ(o.requestDeadlineMs, 120'000);
    {
        QSettings s(AppPaths::settingsFile(), QSettings::IniFormat);
        // Zero counts as a bad value too: the result is the default of 10,000, neither "no limit"
        // nor the 250 stored before.
        s.setValue("network/connect_timeout_ms", 0);
        s.setValue("network/request_deadline_ms", 300000);
    }
    EXPECT_EQ(HttpClientOptions::fromSettings().connectTimeoutMs, 10'000);
    // The setting is the deadline of every request, the catalogue pull's included.
    EXPECT_EQ(HttpClientOptions::fromSettings().requestDeadlineMs, 300'000);
    // One setting replaces both deadlines, so the bulk one goes down from 900,000 to 300,000.
    EXPECT_EQ(HttpClientOptions::fromSettings().bulkRequestDeadlineMs, 300'000);

    // The largest reply: room for a pull of 1,000,000 products, unless the settings say otherwise.
    EXPECT_EQ(HttpClientOptions::fromSettings().maxReplyBytes, HttpClientOptions::kDefaultMaxReplyBytes);
    // Reckons 700 bytes a product: 1,000,000 of them need 700,000,000 bytes, which the default
    // limit has to allow.
    EXPECT_GE(HttpClientOptions::kDefaultMaxReplyBytes, 1'000'000LL * 700);
    // The temporary QSettings is destroyed at the end of this statement, which writes the value
    // before the next line reads it.
    QSettings(AppPaths::settingsFile(), QSettings::IniFormat).setValue("network/max_reply_mb", 2048);
    // 2048 MB is 2,147,483,648 bytes, one more than a signed 32-bit integer holds, so the limit
    // has to be computed and stored in 64 bits.
    EXPECT_EQ(HttpClientOptions::fromSettings().maxReplyBytes, 2048LL * 1024 * 1024);
}
