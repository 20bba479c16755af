/*
 * Exercises the fake back office from outside, over real connections, and compares what the client
 * got with what the server recorded and what its shop holds. Every test has its own server with an
 * empty shop on a free port. Client and server share one thread, so waiting means running the
 * event loop until a condition holds; a plain blocking wait would keep the server from answering.
 */
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include "fake_back_office.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

// A status of 0 means that no HTTP status arrived at all. The error is also set for answers such
// as 404 or 500, so it alone does not show a broken connection.
struct Result {
    int status = 0;
    QByteArray body;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

class FakeBackOfficeTest : public ::testing::Test {
protected:
    FakeBackOffice server{DemoShop::empty()};
    QNetworkAccessManager nam;

    // A fatal failure here skips the test body, so no test runs against a server that is not
    // listening.
    void SetUp() override { ASSERT_NE(server.start(), 0); }

    // Sends one request and returns when it has finished, whether with an answer or an error. The
    // path starts with a slash and may carry a query.
    Result send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                const QList<QPair<QByteArray, QByteArray>>& headers = {}) {
        // baseUrl() already ends in a slash, so the one leading the path is dropped.
        QNetworkRequest request(QUrl(server.baseUrl() + path.mid(1)));
        for (const auto& [k, v] : headers) request.setRawHeader(k, v);
        // A reply that never comes ends as an error after three seconds, so the wait below does
        // not depend on the server answering.
        request.setTransferTimeout(3000);
        QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
        test::spinUntil([&] { return reply->isFinished(); });
        Result r{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll(),
                 reply->error()};
        reply->deleteLater();
        return r;
    }
};

TEST_F(FakeBackOfficeTest, ListensOnLoopbackOnly) {
    // first() needs a non-empty list, so this check has to stop the test.
    ASSERT_FALSE(server.servers().isEmpty());
    EXPECT_EQ(server.servers().first()->serverAddress(), QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(server.baseUrl().startsWith("http://127.0.0.1:"));
}

TEST_F(FakeBackOfficeTest, RecordsEveryRequestWithHeadersQueryAndBody) {
    // The status is not looked at, because a request is recorded before anything decides on its
    // answer.
    send("POST", "/api/v1/things?since=2026-01-01T00:00:00.000Z&x=1", R"({"a":1})",
         {{"Authorization", "Bearer tok"}, {"X-Tenant-ID", "t-1"}, {"Content-Type", "application/json"}});
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& r = server.requests().front();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/v1/things");
    EXPECT_EQ(r.query.queryItemValue("since"), "2026-01-01T00:00:00.000Z");
    // Asked for in lower case though sent as "Authorization", which covers the matching without
    // regard to case.
    EXPECT_EQ(r.header("authorization"), "Bearer tok");
    EXPECT_EQ(r.header("X-Tenant-ID"), "t-1");
    EXPECT_EQ(r.json()["a"], 1);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/things").size(), 1u);
}

TEST_F(FakeBackOfficeTest, ScriptsWinOverRoutesAndOneShotsComeFirst) {
    server.route("GET", "/api/v1/examples/<arg>/summary",
                 [](const RecordedRequest&, const FakeBackOffice::Args& args) {
                     return FakeReply::ok(Json{{"shift", args[0].toStdString()}});
                 });
    // Compared as text, so this also fixes the order of the keys: success before data.
    EXPECT_EQ(send("GET", "/api/v1/examples/42/summary").body, R"({"success":true,"data":{"shift":"42"}})");

    server.script("GET", "/api/v1/examples/42/summary", FakeReply::error(500, "down"));
    // Added after the standing script and still used first, so the order of registration does not
    // decide.
    server.scriptOnce("GET", "/api/v1/examples/42/summary", FakeReply::json(Json{{"first", true}}, 201));
    auto first = send("GET", "/api/v1/examples/42/summary");
    EXPECT_EQ(first.status, 201);
    // Asked twice, since a standing script must not be used up by its first answer.
    EXPECT_EQ(send("GET", "/api/v1/examples/42/summary").status, 500);
    EXPECT_EQ(send("GET", "/api/v1/examples/42/summary").status, 500);
    // Without scripts the route answers again; they covered it and did not replace it.
    server.clearScripts();
    EXPECT_EQ(send("GET", "/api/v1/examples/42/summary").status, 200);
}

TEST_F(FakeBackOfficeTest, UnknownPathIs404AndWrongMethodIs405) {
    server.route("GET", "/api/v1/units", [](const RecordedRequest&, const FakeBackOffice::Args&) {
        return FakeReply::ok(Json::array());
    });
    EXPECT_EQ(send("GET", "/api/v1/nothing").status, 404);
    // The path is known from the GET route, so the method is what gets refused.
    EXPECT_EQ(send("DELETE", "/api/v1/units").status, 405);
}

TEST_F(FakeBackOfficeTest, DelayedDroppedAndHungReplies) {
    server.script("GET", "/slow", [] {
        auto r = FakeReply::ok(Json::array());
        r.delayMs = 150;
        return r;
    }());
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(send("GET", "/slow").status, 200);
    // The bound is 10 ms below the scripted delay, which leaves room for timer rounding.
    EXPECT_GE(t.elapsed(), 140);

    server.script("GET", "/drop", FakeReply::dropped());
    auto dropped = send("GET", "/drop");
    EXPECT_NE(dropped.error, QNetworkReply::NoError);
    // The connection was closed before a status line, unlike a refusal, which would have a status.
    EXPECT_EQ(dropped.status, 0);

    server.script("GET", "/hang", FakeReply::hung());
    // Built by hand because send() would wait its full three seconds; here the client gives up
    // after 200 ms.
    QNetworkRequest request(QUrl(server.baseUrl() + "hang"));
    request.setTransferTimeout(200);
    QNetworkReply* reply = nam.get(request);
    ASSERT_TRUE(test::spinUntil([&] { return reply->isFinished(); }, 3000));
    EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError) << "the client gave up; no answer came";
    reply->deleteLater();
}

// A reply with a header of its own (a redirect's Location) answers its request once and for all:
// the next request on the same connection is taken as the next one, not the answered one again.
TEST_F(FakeBackOfficeTest, ARedirectAnswersItsRequestOnceAndTheConnectionGoesOn) {
    server.script("POST", "/old/push", FakeReply::redirect(307, "/new/push"));
    server.script("GET", "/next", FakeReply::ok(Json{{"next", true}}));
    // A raw socket gives control over what goes out on the one connection and shows the answers as
    // bytes, with the redirect not followed.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, server.port());
    ASSERT_TRUE(test::spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }));
    // Both at once, as a client that reuses its connection may send them.
    socket.write(
        "POST /old/push HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Content-Length: 7\r\n\r\n{\"n\":1}"
        "GET /next HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray answers;
    // A closed connection ends the wait as well, so a failure shows at once in the checks below.
    test::spinUntil([&] {
        answers += socket.readAll();
        return answers.contains("\"next\":true") || socket.state() != QAbstractSocket::ConnectedState;
    });
    answers += socket.readAll();
    std::vector<QString> taken;
    for (const auto& r : server.requests()) taken.push_back(r.method + " " + r.path);
    // The whole list is compared: had the answered POST been handed over again, it would appear
    // twice.
    EXPECT_EQ(taken, (std::vector<QString>{"POST /old/push", "GET /next"}));
    EXPECT_TRUE(answers.startsWith("HTTP/1.1 307")) << answers.toStdString();
    EXPECT_TRUE(answers.contains("Location: /new/push")) << answers.toStdString();
    EXPECT_TRUE(answers.contains("\"next\":true")) << answers.toStdString();
}

TEST_F(FakeBackOfficeTest, CredentialsAreCheckedWhenRequired) {
    server.route("GET", "/api/terminal/users", [](const RecordedRequest&, const FakeBackOffice::Args&) {
        return FakeReply::ok(Json::array());
    });
    server.requireCredentials("tok", "tenant-1");
    // Sent with neither header. The route exists, so the 401 shows that the check comes before the
    // routes.
    EXPECT_EQ(send("GET", "/api/terminal/users").status, 401);
    EXPECT_EQ(
        send("GET", "/api/terminal/users", {}, {{"Authorization", "Bearer tok"}, {"X-Tenant-ID", "tenant-1"}})
            .status,
        200);
}

TEST_F(FakeBackOfficeTest, StoredPicturesAreServedToAnyone) {
    server.shop().files["products/101.png"] = {"\x89PNG picture", "image/png"};
    // Asked before credentials are required: a picture the shop does not hold falls through to the
    // routes, and with the check on it would get 401 instead of 404.
    EXPECT_EQ(send("GET", "/storage/products/102.png").status, 404);
    server.requireCredentials("tok", "tenant-1");
    const Result picture = send("GET", "/storage/products/101.png");
    EXPECT_EQ(picture.status, 200);
    EXPECT_EQ(picture.body, "\x89PNG picture");
    EXPECT_EQ(send("GET", "/api/terminal/users").status, 401) << "only the storage is public";
}

TEST_F(FakeBackOfficeTest, MultipartBodiesAreSplitIntoParts) {
    // The first part is a plain field without file name or content type, the second a file with
    // both. Its data starts with a byte that is not text, and the line break before each delimiter
    // must not end up in the data.
    const QByteArray body =
        "--XyZ\r\nContent-Disposition: form-data; name=\"name[en]\"\r\n\r\nTea\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"image\"; filename=\"tea.png\"\r\n"
        "Content-Type: image/png\r\n\r\n\x89PNG\r\n--XyZ--\r\n";
    send("POST", "/upload", body, {{"Content-Type", "multipart/form-data; boundary=XyZ"}});
    const auto parts = server.requests().back().multipartParts();
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].name, "name[en]");
    EXPECT_EQ(parts[0].data, "Tea");
    EXPECT_EQ(parts[1].fileName, "tea.png");
    EXPECT_EQ(parts[1].contentType, "image/png");
    EXPECT_EQ(parts[1].data, "\x89PNG");
}

// The reply to a write is lost after the server did it: sent again with the same request id, the
// write gets the first reply and happens once.
TEST_F(FakeBackOfficeTest, AWriteSentAgainWithItsRequestIdHappensOnce) {
    const QByteArray box = R"({"name":"Box","code":"bx"})";
    const QList<QPair<QByteArray, QByteArray>> plain{{"Content-Type", "application/json"}};
    const QList<QPair<QByteArray, QByteArray>> once{{"Content-Type", "application/json"},
                                                    {"Idempotency-Key", "k-1"}};
    // Counts afresh at each call, so the expected totals below follow the writes one by one.
    const auto units = [this] { return server.shop().collection("units").size(); };

    // Every answer lost: the client gives up, though the server did the work, once.
    server.script("POST", "/api/v1/catalog/units", FakeReply::appliedThenDropped());
    const Result lost = send("POST", "/api/v1/catalog/units", box, once);
    EXPECT_NE(lost.error, QNetworkReply::NoError);
    EXPECT_EQ(lost.status, 0);
    EXPECT_GE(server.requestsTo("POST", "/api/v1/catalog/units").size(), 2u)
        << "the client sent it again itself";
    // Two or more requests arrived but only the first reached the route; the others found its kept
    // reply.
    EXPECT_EQ(units(), 1u);
    server.clearScripts();

    const Result again = send("POST", "/api/v1/catalog/units", box, once);
    EXPECT_EQ(again.status, 200);
    // The replayed reply holds the unit as the shop has it, so the client learns the result of the
    // write it had lost.
    EXPECT_EQ(Json::parse(again.body.toStdString())["data"], server.shop().collection("units")[0]);
    EXPECT_EQ(units(), 1u);

    // One answer lost: the HTTP client sends the request again at once by itself. With the request id
    // that is harmless; without, it is a second unit.
    server.scriptOnce("POST", "/api/v1/catalog/units", FakeReply::appliedThenDropped());
    // The first attempt uses up the one-shot script and adds the unit. The client's own second
    // attempt finds the kept reply, hence 200 and two units.
    EXPECT_EQ(send("POST", "/api/v1/catalog/units", R"({"name":"Bag","code":"bg"})",
                   {{"Content-Type", "application/json"}, {"Idempotency-Key", "k-3"}})
                  .status,
              200);
    EXPECT_EQ(units(), 2u);
    server.scriptOnce("POST", "/api/v1/catalog/units", FakeReply::appliedThenDropped());
    // Without a request id both attempts reach the route and both add a unit, so the count goes
    // from two to four.
    EXPECT_EQ(send("POST", "/api/v1/catalog/units", box, plain).status, 200);
    EXPECT_EQ(units(), 4u);

    // A request id given to another request is refused, and changes nothing.
    EXPECT_EQ(send("PUT", "/api/v1/catalog/units/1", R"({"code":"b"})", once).status, 422);
    EXPECT_EQ(server.shop().find("units", 1)->value("code", ""), "bx");
    // A refused write is not kept: corrected, it goes through under the same id.
    const QList<QPair<QByteArray, QByteArray>> second{{"Content-Type", "application/json"},
                                                      {"Idempotency-Key", "k-2"}};
    // This body has no code and the route refuses it. A 422 is outside the 2xx range that is kept,
    // so k-2 stays free for the next line.
    EXPECT_EQ(send("POST", "/api/v1/catalog/units", R"({"name":"Tray"})", second).status, 422);
    EXPECT_EQ(send("POST", "/api/v1/catalog/units", R"({"name":"Tray","code":"tr"})", second).status, 200);
    EXPECT_EQ(units(), 5u);

    // The same body written another way is the same request; another body under a kept id is
    // refused and changes nothing, so a changed form is never answered with the first one's reply.
    const Result reordered =
        send("POST", "/api/v1/catalog/units", R"({ "code": "tr", "name": "Tray" })", second);
    EXPECT_EQ(reordered.status, 200);
    const Result changed = send("POST", "/api/v1/catalog/units", R"({"name":"Tray XL","code":"tr"})", second);
    EXPECT_EQ(changed.status, 422);
    EXPECT_TRUE(changed.body.contains("another body")) << changed.body.toStdString();
    EXPECT_EQ(units(), 5u);
    // Index 4 is the fifth unit, the one added under k-2; the refused "Tray XL" did not rename it.
    EXPECT_EQ(server.shop().collection("units")[4].value("name", ""), "Tray");
}

}  // namespace
