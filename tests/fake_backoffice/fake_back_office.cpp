/*
 * Serves a back office over real HTTP on loopback from a shop held in memory. A request is
 * recorded first, then answered by a script matching its method and path, else by a stored
 * picture, the credentials check, a kept reply or a route, in that order. Each stage hands back a
 * FakeReply, a plain value, and a single function turns it into traffic on the socket, deliberate
 * failures included. Changes to the shop are saved between the two, so that a failed save can
 * still turn the answer into a 500.
 */
#include "fake_back_office.h"

#include <QDir>
#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcFake, "kortiva.fakebackoffice")

namespace kv::fake {
namespace {

// The names are upper case, as are the methods stored by route() and script(), so later
// comparisons need no case folding.
QString methodName(QHttpServerRequest::Method m) {
    switch (m) {
        case QHttpServerRequest::Method::Get:
            return "GET";
        case QHttpServerRequest::Method::Put:
            return "PUT";
        case QHttpServerRequest::Method::Delete:
            return "DELETE";
        case QHttpServerRequest::Method::Post:
            return "POST";
        case QHttpServerRequest::Method::Head:
            return "HEAD";
        case QHttpServerRequest::Method::Options:
            return "OPTIONS";
        case QHttpServerRequest::Method::Patch:
            return "PATCH";
        default:
            return "UNKNOWN";
    }
}

// Empty parts are skipped, so "/api/v1/units" and "/api/v1/units/" reach the same route. Scripts
// compare the whole path instead and do tell the two apart.
QStringList segmentsOf(const QString& path) {
    return path.split('/', Qt::SkipEmptyParts);
}

}  // namespace

// The first match wins when a header was sent more than once. An absent header and one sent empty
// look alike here; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray& name) const {
    for (const auto& [k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0) return v;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// The prefix records how the body was read, so that bodies of different kinds never compare equal
// and sameBody() knows when to parse.
std::string RecordedRequest::bodyFingerprint() const {
    if (header("Content-Type").startsWith("multipart/form-data")) {
        Json parts = Json::array();
        for (const Part& part : multipartParts()) {
            // The data goes in as base64 because dump() throws on a string that is not valid
            // UTF-8, which picture bytes need not be.
            parts.push_back({part.name.toStdString(), part.fileName.toStdString(),
                             part.contentType.toStdString(), part.data.toBase64().toStdString()});
        }
        return "multipart:" + parts.dump();
    }
    if (const Json value = json(); !value.is_discarded()) return "json:" + value.dump();
    return "bytes:" + body.toBase64().toStdString();
}

bool RecordedRequest::sameBody(const std::string& a, const std::string& b) {
    // substr(5) drops the "json:" prefix. {"a":1,"b":7} and {"b":7.0,"a":1} are different strings
    // but the same value, so the plain comparison at the end would tell them apart.
    if (a.starts_with("json:") && b.starts_with("json:")) {
        // Compared as values: an unordered document sorts its keys, and 7 equals 7.0.
        const nlohmann::json x = nlohmann::json::parse(a.substr(5), nullptr, false);
        const nlohmann::json y = nlohmann::json::parse(b.substr(5), nullptr, false);
        return !x.is_discarded() && x == y;
    }
    return a == b;
}

Json RecordedRequest::json() const {
    return parseJsonOrDiscarded(body.toStdString());
}

std::vector<RecordedRequest::Part> RecordedRequest::multipartParts() const {
    std::vector<Part> parts;
    const QByteArray type = header("Content-Type");
    const auto match = QRegularExpression(R"re(boundary="?([^";]+)"?)re").match(QString::fromLatin1(type));
    if (!type.startsWith("multipart/form-data") || !match.hasMatch()) return parts;
    const QByteArray delimiter = "--" + match.captured(1).toLatin1();
    // pos stands at the start of a delimiter whenever the loop condition is tested. For a body
    // that begins "--XyZ\r\n" it goes 0, 5, 7, where the headers of the part start.
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") break;
        pos += 2;  // CRLF after the delimiter
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        // The line break before a delimiter belongs to the delimiter and not to the data, so the
        // search includes it.
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd);
        // A body cut short ends the walk; the parts completed before that are still returned.
        if (headerEnd < 0 || next < 0) break;
        Part part;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray l = line.trimmed();
            if (l.toLower().startsWith("content-disposition:")) {
                const QString text = QString::fromUtf8(l);
                // The \b keeps this from matching inside filename=, which would otherwise pass for
                // the field's name when it comes first.
                auto name = QRegularExpression(R"re(\bname="([^"]*)")re").match(text);
                auto file = QRegularExpression(R"re(filename="([^"]*)")re").match(text);
                if (name.hasMatch()) part.name = name.captured(1);
                if (file.hasMatch()) part.fileName = file.captured(1);
            } else if (l.toLower().startsWith("content-type:")) {
                part.contentType = l.mid(13).trimmed();
            }
        }
        // The blank line after the headers takes four bytes: with headerEnd at 60 and next at 67,
        // the data is the three bytes from 64 to 66.
        part.data = body.mid(headerEnd + 4, next - headerEnd - 4);
        parts.push_back(std::move(part));
        pos = next + 2;
    }
    return parts;
}

FakeReply FakeReply::json(const Json& body, int status) {
    FakeReply r;
    r.status = status;
    r.body = QByteArray::fromStdString(body.dump());
    return r;
}

// The keys go out in the order they are added, so a message stands between success and data.
FakeReply FakeReply::ok(const Json& data, const QString& message) {
    Json body{{"success", true}};
    if (!message.isEmpty()) body["message"] = message.toStdString();
    body["data"] = data;
    return json(body);
}

FakeReply FakeReply::error(int status, const QString& message) {
    return json(Json{{"success", false}, {"message", message.toStdString()}}, status);
}

FakeReply FakeReply::dropped() {
    FakeReply r;
    r.drop = true;
    return r;
}

// dispatch() reads applyFirst and answer() reads drop, so the two flags act one after the other on
// the same reply.
FakeReply FakeReply::appliedThenDropped() {
    FakeReply r = dropped();
    r.applyFirst = true;
    return r;
}

FakeReply FakeReply::appliedThen500() {
    FakeReply r = error(500, "Server Error");
    r.applyFirst = true;
    return r;
}

// The status stays 200, so a client has to look at the content type or the body to notice.
FakeReply FakeReply::appliedThenProxyPage() {
    FakeReply r;
    r.body = "<!DOCTYPE html><html><head><title>Welcome</title></head><body><h1>It works!</h1></body></html>";
    r.contentType = "text/html";
    r.applyFirst = true;
    return r;
}

// Zero counts as set: the head goes out without any of the body. A number past the end sends the
// whole body.
FakeReply FakeReply::brokenOff(FakeReply reply, qsizetype bytes) {
    reply.breakAfter = bytes;
    return reply;
}

FakeReply FakeReply::hung() {
    FakeReply r;
    r.hang = true;
    return r;
}

FakeReply FakeReply::redirect(int status, const QString& location) {
    FakeReply r;
    r.status = status;
    r.contentType = "text/plain";
    r.headers.append({"Location", location.toUtf8()});
    return r;
}

FakeReply FakeReply::trickled(FakeReply reply, int everyMs) {
    reply.trickleEveryMs = everyMs;
    return reply;
}

// Blocks until openssl is done, at most 30 seconds. The address is given as an alternative name
// because a client that connects by IP checks that entry. -nodes leaves the key without a
// passphrase, so that it can be read back below.
LoopbackCertificate LoopbackCertificate::make(const QString& folder) {
    const QString certFile = QDir(folder).filePath("loopback-cert.pem");
    const QString keyFile = QDir(folder).filePath("loopback-key.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", keyFile, "-out", certFile});
    // waitForFinished() is also false when the program could not be started. The exit code means
    // something only after a normal exit, hence the order of the tests.
    if (!openssl.waitForFinished(30'000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        throw std::runtime_error("openssl could not make a certificate: " +
                                 openssl.readAllStandardError().toStdString());
    }
    LoopbackCertificate tls;
    const auto certs = QSslCertificate::fromPath(certFile);
    if (certs.isEmpty()) throw std::runtime_error("the certificate made by openssl cannot be read");
    tls.certificate = certs.front();
    QFile key(keyFile);
    if (!key.open(QIODevice::ReadOnly)) throw std::runtime_error("the key made by openssl cannot be read");
    tls.key = QSslKey(key.readAll(), QSsl::Rsa);
    if (tls.key.isNull()) throw std::runtime_error("the key made by openssl cannot be read");
    return tls;
}

// The certificate is self-signed and so its own authority. Extending a copy of the default
// configuration keeps the authorities already in it.
void LoopbackCertificate::trustInThisProcess() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(certificate);
    QSslConfiguration::setDefaultConfiguration(config);
}

FakeBackOffice::FakeBackOffice(DemoShop shop, QObject* parent)
    : QAbstractHttpServer(parent), shop_(std::move(shop)) {
    installRoutes(*this);
}

FakeBackOffice::~FakeBackOffice() = default;

quint16 FakeBackOffice::start(quint16 port) {
    port_ = listen(QHostAddress::LocalHost, port);
    return port_;
}

quint16 FakeBackOffice::startTls(const LoopbackCertificate& tls, quint16 port) {
    // sslSetup() acts on the next listen(), so it has to come before start().
    sslSetup(tls.certificate, tls.key);
    tls_ = true;
    return start(port);
}

// Usable only after a successful start, as the port is 0 before. It ends in a slash, so a path is
// appended without its leading one.
QString FakeBackOffice::baseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? "https" : "http").arg(port_);
}

// Routes are tried in the order they were added and the first match answers, so a later route with
// the same method and pattern is not reached.
void FakeBackOffice::route(const QString& method, const QString& pattern, Handler handler) {
    routes_.push_back({method.toUpper(), segmentsOf(pattern), std::move(handler)});
}

// The path is matched literally and without the query; an "<arg>" in it is no placeholder. A
// second script for the same method and path replaces the first.
void FakeBackOffice::script(const QString& method, const QString& path, FakeReply reply) {
    standing_[{method.toUpper(), path}] = std::move(reply);
}

// Replies for the same method and path queue up and are used in the order they were added.
void FakeBackOffice::scriptOnce(const QString& method, const QString& path, FakeReply reply) {
    once_[{method.toUpper(), path}].push_back(std::move(reply));
}

void FakeBackOffice::clearScripts() {
    standing_.clear();
    once_.clear();
}

// An empty token turns the check off, whatever the tenant.
void FakeBackOffice::requireCredentials(const QString& token, const QString& tenantId) {
    requiredToken_ = token;
    requiredTenant_ = tenantId;
}

std::vector<RecordedRequest> FakeBackOffice::requestsTo(const QString& method, const QString& path) const {
    std::vector<RecordedRequest> out;
    for (const auto& r : requests_) {
        if (r.method == method.toUpper() && r.path == path) out.push_back(r);
    }
    return out;
}

FakeReply FakeBackOffice::dispatch(const RecordedRequest& request) {
    const std::pair key{request.method, request.path};
    std::optional<FakeReply> scripted;
    // A used-up queue stays in the map, so finding an entry does not yet mean that a reply is
    // left.
    if (auto it = once_.find(key); it != once_.end() && !it->second.empty()) {
        scripted = std::move(it->second.front());
        it->second.pop_front();
    } else if (auto standing = standing_.find(key); standing != standing_.end()) {
        scripted = standing->second;
    }
    if (!scripted) return serve(request);
    // The reply of serve() is discarded but its effects stay: a successful write under a request
    // id also has its reply kept for the next attempt. The credentials check holds here too, while
    // a script without applyFirst answers ahead of it.
    if (scripted->applyFirst) serve(request);
    return *scripted;
}

// What the server itself answers: stored pictures, the credentials check, kept replies, the routes.
FakeReply FakeBackOffice::serve(const RecordedRequest& request) {
    // Stored pictures are public, as the server's web space serves them: no credentials. A file the
    // shop does not hold is left to the routes.
    if (request.method == "GET" && request.path.startsWith(QLatin1String("/storage/"))) {
        // 9 is the length of "/storage/", so "/storage/products/101.png" looks up
        // "products/101.png".
        const auto it = shop_.files.find(request.path.mid(9).toStdString());
        if (it != shop_.files.end()) {
            FakeReply reply;
            reply.body = it->second.bytes;
            reply.contentType = it->second.contentType;
            return reply;
        }
    }

    if (!requiredToken_.isEmpty() &&
        (request.header("Authorization") != "Bearer " + requiredToken_.toUtf8() ||
         request.header("X-Tenant-ID") != requiredTenant_.toUtf8())) {
        return FakeReply::error(401, "Unauthenticated.");
    }

    const std::string idempotencyKey = request.header("Idempotency-Key").trimmed().toStdString();
    if (request.method == "GET" || idempotencyKey.empty()) return route(request);

    const std::string method = request.method.toStdString();
    const std::string path = request.path.toStdString();
    if (const auto kept = shop_.keptReplies.find(idempotencyKey); kept != shop_.keptReplies.end()) {
        if (kept->second.method != method || kept->second.path != path) {
            return FakeReply::error(422, "This Idempotency-Key was already used for another request.");
        }
        // An entry kept without a fingerprint is replayed without comparing bodies.
        if (!kept->second.request.empty() &&
            !RecordedRequest::sameBody(kept->second.request, request.bodyFingerprint())) {
            return FakeReply::error(422, "This Idempotency-Key was already used with another body.");
        }
        FakeReply again;
        again.status = kept->second.status;
        again.contentType = kept->second.contentType;
        again.body = kept->second.body;
        return again;
    }
    FakeReply reply = route(request);
    // The reply tested here is the route's own, not a script's. That is why a write answered with
    // appliedThenDropped() is still kept, and its repetition gets the success the client missed.
    if (reply.status >= 200 && reply.status < 300 && !reply.drop && !reply.hang) {
        shop_.keepReply(idempotencyKey, {method, path, reply.status, reply.contentType, reply.body,
                                         request.bodyFingerprint()});
    }
    return reply;
}

FakeReply FakeBackOffice::route(const RecordedRequest& request) {
    const QStringList segments = segmentsOf(request.path);
    bool pathKnown = false;
    for (const auto& route : routes_) {
        if (route.segments.size() != segments.size()) continue;
        Args args;
        bool match = true;
        for (int i = 0; i < segments.size() && match; ++i) {
            // A placeholder takes exactly one segment: "/api/v1/shifts/<arg>/close" against
            // "/api/v1/shifts/7/close" gives args holding just "7".
            if (route.segments[i] == "<arg>") {
                args << segments[i];
            } else {
                match = route.segments[i] == segments[i];
            }
        }
        if (!match) continue;
        // The search goes on after a wrong method, since a later route may have the same path with
        // the right one. Only when none does is the answer 405 instead of 404.
        pathKnown = true;
        if (route.method != request.method) continue;
        // An exception from a handler becomes a 500 here and does not unwind into Qt's event
        // handling.
        try {
            return route.handler(request, args);
        } catch (const std::exception& e) {
            qCWarning(lcFake) << request.method << request.path << "failed:" << e.what();
            return FakeReply::error(500, "Server Error");
        }
    }
    return pathKnown ? FakeReply::error(405, "Method not allowed.") : FakeReply::error(404, "Not Found");
}

bool FakeBackOffice::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    RecordedRequest recorded;
    recorded.method = methodName(request.method());
    recorded.path = request.url().path();
    recorded.query = request.query();
    recorded.headers = request.headers();
    recorded.body = request.body();
    // Recorded before dispatch, so a request that is then dropped, left hanging or refused still
    // shows in requests().
    requests_.push_back(recorded);
    FakeReply reply = dispatch(recorded);
    // The shop is asked, not the reply, so changes made behind an applyFirst script are saved too.
    // A failed save overrides even a scripted drop or hang.
    if (save_ && !shop_.changes().empty()) {
        try {
            save_(shop_);
        } catch (const std::exception& e) {
            qCWarning(lcFake) << recorded.method << recorded.path << "could not be kept:" << e.what();
            reply = FakeReply::error(500, "Server Error");
        }
    }
    answer(request, socket, std::move(reply));
    return true;
}

void FakeBackOffice::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) {
    answer(request, socket, FakeReply::error(404, "Not Found"));
}

// The branches stand in order of precedence: drop, break-off, own header, trickle, then hang and
// delay. delayMs therefore has no effect on a reply that leaves through an earlier branch.
void FakeBackOffice::answer(const QHttpServerRequest& request, QTcpSocket* socket, FakeReply reply) {
    if (reply.drop) {
        socket->abort();
        return;
    }
    if (reply.breakAfter) {
        // The full length is announced whatever is sent: a body of 100 bytes with breakAfter 10
        // promises 100 and delivers 10.
        const QByteArray head =
            "HTTP/1.1 " + QByteArray::number(reply.status) + " OK\r\nContent-Type: " + reply.contentType +
            "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
        socket->write(head + reply.body.left(*reply.breakAfter));
        socket->disconnectFromHost();  // after what was written has gone out
        return;
    }
    if (!reply.headers.isEmpty() && !reply.trickleEveryMs) {
        // Through the responder, as every other answer: the server takes a request it answered
        // otherwise for one still unanswered, and hands it to handleRequest again when more comes
        // on its connection. Its list of headers has a length fixed where it is written.
        if (reply.headers.size() != 1) qFatal("the fake back office answers one header of a reply's own");
        makeResponder(request, socket)
            .write(reply.body, {{"Content-Type", reply.contentType}, reply.headers.front()},
                   static_cast<QHttpServerResponder::StatusCode>(reply.status));
        return;
    }
    if (reply.trickleEveryMs) {
        // Written by hand, so that the body can follow byte by byte; the connection closes after it.
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(reply.status) + " Fake\r\nContent-Type: " + reply.contentType +
            "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n";
        for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
        head += "\r\n";
        socket->write(head);
        // As a child of the socket the timer is destroyed with it, so its lambda cannot run on a
        // deleted socket.
        auto* timer = new QTimer(socket);
        // Captures are const inside the lambda, so the count is held through a pointer. The body
        // is captured by value because reply is gone by the first tick.
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body = reply.body] {
            if (socket->state() != QAbstractSocket::ConnectedState) {
                timer->stop();
                return;
            }
            if (*sent < body.size()) socket->write(body.mid((*sent)++, 1));
            // Tested after the write, so the tick that sends the last byte also closes: three
            // bytes take three ticks. An empty body closes on the first.
            if (*sent >= body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(*reply.trickleEveryMs);
        return;
    }
    // A responder can be moved but not copied; sharing it lets parked_ or a delayed lambda keep it
    // beyond this call.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    if (reply.hang) {
        parked_.push_back(responder);
        return;
    }
    // The client may hang up during the delay. The QPointer turns null once the socket is deleted,
    // and the state check covers one that is closed but still there.
    auto send = [responder, reply, guard = QPointer<QTcpSocket>(socket)] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState) return;
        responder->write(reply.body, reply.contentType,
                         static_cast<QHttpServerResponder::StatusCode>(reply.status));
    };
    if (reply.delayMs > 0) {
        // With this as context, a pending answer is cancelled when the server is destroyed first.
        QTimer::singleShot(reply.delayMs, this, send);
    } else {
        send();
    }
}

}  // namespace kv::fake
