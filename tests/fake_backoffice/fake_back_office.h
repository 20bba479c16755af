#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "demo_shop.h"

namespace kv::fake {

// One request as the fake back office received it.
struct RecordedRequest {
    QString method;  // "GET", "POST", ...
    QString path;    // without the query
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;  // as sent, in order
    QByteArray body;

    // The value of a header, matched without regard to case; empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
    // The body decoded as JSON (a discarded value when it is not JSON).
    Json json() const;

    struct Part {
        QString name;
        QString fileName;  // empty for a text field
        QByteArray contentType;
        QByteArray data;
    };
    // The parts of a multipart/form-data body, in order (empty for other bodies).
    std::vector<Part> multipartParts() const;
    // What the body says, for telling two sends of one request id apart: a JSON body as its value
    // (key order, spacing and 7 against 7.0 aside), a multipart form as its parts (the boundary
    // aside), any other body as its bytes.
    std::string bodyFingerprint() const;
    // Whether two fingerprints say the same.
    static bool sameBody(const std::string& a, const std::string& b);
};

// A reply of the fake back office. A route handler or a script returns one.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;    // wait this long before answering
    bool drop = false;  // close the connection without answering
    bool hang = false;  // never answer (the client has to time out)
    // For a script: the request is first handled by the routes as if no script were there (the
    // write is applied), then this reply goes out instead of theirs (e.g. dropped: the server did
    // the work, the client never hears of it).
    bool applyFirst = false;
    // A header of the reply besides Content-Type and Content-Length (e.g. "Location"); one at most.
    QList<QPair<QByteArray, QByteArray>> headers;
    // When set, the headers go out at once and the body one byte every this many milliseconds (a
    // trickling server); the connection is closed after the last byte.
    std::optional<int> trickleEveryMs;
    // When set: the headers announce the whole body, but only this many bytes of it are sent before
    // the connection is closed (a reply that breaks off part-way).
    std::optional<qsizetype> breakAfter;

    static FakeReply json(const Json& body, int status = 200);
    // The server's envelope: {"success": true, "data": data} (with "message" when given).
    static FakeReply ok(const Json& data, const QString& message = {});
    static FakeReply error(int status, const QString& message);
    static FakeReply dropped();
    static FakeReply hung();
    // The request is applied, then the connection is closed without an answer.
    static FakeReply appliedThenDropped();
    // The request is applied, then answered with a server error (500, the envelope's refusal).
    static FakeReply appliedThen500();
    // The request is applied, then answered 200 with an HTML page, as a misconfigured proxy in
    // front of the back office answers.
    static FakeReply appliedThenProxyPage();
    // A redirect (301, 302, 303, 307 or 308) to `location`.
    static FakeReply redirect(int status, const QString& location);
    // `reply` with its body sent one byte every `everyMs` milliseconds.
    static FakeReply trickled(FakeReply reply, int everyMs);
    // `reply` broken off after `bytes` bytes of its body.
    static FakeReply brokenOff(FakeReply reply, qsizetype bytes);
};

// A certificate for 127.0.0.1 made for one test run (by the openssl command), so that the fake back
// office can serve https on loopback. The test process trusts it once trustInThisProcess() is called
// (the HTTP client always checks certificates).
struct LoopbackCertificate {
    QSslCertificate certificate;
    QSslKey key;

    // Made in `folder`; throws std::runtime_error when openssl fails.
    static LoopbackCertificate make(const QString& folder);
    void trustInThisProcess() const;
};

// The back office the terminal talks to, as a real HTTP server on loopback.
//
// Tests start it in-process on an ephemeral port, script replies per method and path, and read back
// every request. The demo executable serves the same routes from a seeded demo shop. Scripts win
// over routes: a one-shot script is used once, then the standing script, then the route.
//
// A write (any method but GET) that carries a client request id in "Idempotency-Key" is answered
// once by the routes; the same key again gets that first reply and changes nothing (a key sent
// with another method, path or body is refused with 422, as a back office that checks its keys
// does). Only successful replies are kept: a refused write changed nothing and may be sent again.
class FakeBackOffice : public QAbstractHttpServer {
public:
    using Args = QStringList;  // the values of the "<arg>" placeholders of a route, in order
    using Handler = std::function<FakeReply(const RecordedRequest&, const Args&)>;

    explicit FakeBackOffice(DemoShop shop = DemoShop::empty(), QObject* parent = nullptr);
    ~FakeBackOffice() override;

    // Listens on 127.0.0.1 only; port 0 picks a free one. Gives the port (0 on failure).
    quint16 start(quint16 port = 0);
    // The same over https with that certificate.
    quint16 startTls(const LoopbackCertificate& tls, quint16 port = 0);
    quint16 port() const { return port_; }
    // "http://127.0.0.1:<port>/" ("https://..." once started with TLS)
    QString baseUrl() const;

    // Adds a route; a path pattern may hold "<arg>" segments, e.g. "/api/v1/shifts/<arg>/close".
    void route(const QString& method, const QString& pattern, Handler handler);

    void script(const QString& method, const QString& path, FakeReply reply);      // every time
    void scriptOnce(const QString& method, const QString& path, FakeReply reply);  // next time only
    void clearScripts();

    // When set, a request without "Authorization: Bearer <token>" and "X-Tenant-ID: <tenant>" gets 401.
    void requireCredentials(const QString& token, const QString& tenantId);

    const std::vector<RecordedRequest>& requests() const { return requests_; }
    std::vector<RecordedRequest> requestsTo(const QString& method, const QString& path) const;
    void clearRequests() { requests_.clear(); }

    DemoShop& shop() { return shop_; }

    // Called after every request that changed the shop, before the reply goes out (the demo keeps
    // its shop in a file this way). When it throws, the client gets 500.
    void afterChanges(std::function<void(DemoShop&)> save) { save_ = std::move(save); }

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    struct Route {
        QString method;
        QStringList segments;
        Handler handler;
    };
    FakeReply dispatch(const RecordedRequest& request);
    FakeReply serve(const RecordedRequest& request);
    FakeReply route(const RecordedRequest& request);
    void answer(const QHttpServerRequest& request, QTcpSocket* socket, FakeReply reply);

    DemoShop shop_;
    quint16 port_ = 0;
    bool tls_ = false;
    std::vector<Route> routes_;
    std::map<std::pair<QString, QString>, FakeReply> standing_;
    std::map<std::pair<QString, QString>, std::deque<FakeReply>> once_;
    std::vector<RecordedRequest> requests_;
    QString requiredToken_, requiredTenant_;
    std::vector<std::shared_ptr<void>> parked_;  // replies that never come
    std::function<void(DemoShop&)> save_;
};

// Adds every route of the back office to a server; each area of the back office has its own
// install function (routes_*.cpp).
void installRoutes(FakeBackOffice& server);

}  // namespace kv::fake
