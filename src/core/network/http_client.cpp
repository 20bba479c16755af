#include "core/network/http_client.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QSettings>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

#include "core/network/api_config.h"
#include "core/util/list_work.h"
#include "platform/app_paths.h"

Q_LOGGING_CATEGORY(lcHttp, "kortiva.http")

namespace kv {
namespace {

QString displayUrl(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
}

// Watches one reply and aborts it when it stalls: first the connect time-out until the connection
// is made (for https: until the handshake is done), then the transfer time-out, restarted by every
// sign of progress. The phase it was in when it fired names the time-out. Whatever the progress, the
// request's deadline ends it (a server that trickles a byte now and then never stalls). Each
// redirect is followed only when `checkRedirect` finds nothing against it.
class ReplyWatch : public QObject {
public:
    enum class Phase { Connecting, Sending, Receiving };
    // Why a redirect from the first address to the second is refused; empty text to follow it.
    using RedirectCheck = std::function<QString(const QUrl&, const QUrl&)>;
    struct RefusedRedirect {
        QUrl target;
        QString why;
    };

    ReplyWatch(QNetworkReply* reply, bool hasBody, int connectMs, int transferMs, int deadlineMs,
               qint64 maxBytes, RedirectCheck checkRedirect)
        : QObject(reply),
          reply_(reply),
          at_(reply->url()),
          uploadPending_(hasBody),
          transferMs_(transferMs),
          checkRedirect_(std::move(checkRedirect)) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            timedOutIn_ = phase_;
            reply_->abort();
        });
        deadline_.setSingleShot(true);
        QObject::connect(&deadline_, &QTimer::timeout, this, [this] {
            timedOutIn_ = phase_;
            deadlineReached_ = true;
            reply_->abort();
        });
        QObject::connect(reply, &QNetworkReply::requestSent, this, [this] { connected(); });
        QObject::connect(reply, &QNetworkReply::encrypted, this, [this] { connected(); });
        QObject::connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (sent <= 0) return;  // also emitted with 0/0 when the reply is aborted
            connected();
            if (total >= 0 && sent >= total) uploadPending_ = false;
            if (phase_ == Phase::Sending && !uploadPending_) phase_ = Phase::Receiving;
            restart();
        });
        // A body larger than the limit is refused as soon as it is announced, else as soon as it
        // grows past it, so that no more of it is held.
        QObject::connect(reply, &QNetworkReply::metaDataChanged, this, [this, maxBytes] {
            receiving();
            const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
            if (length.isValid() && length.toLongLong() > maxBytes) tooLarge();
        });
        QObject::connect(reply, &QNetworkReply::downloadProgress, this,
                         [this, maxBytes](qint64 received, qint64) {
                             if (received > 0) receiving();
                             if (received > maxBytes) tooLarge();
                         });
        QObject::connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
            // The reply already names the target here: the address it comes from is kept apart.
            const QUrl to = at_.resolved(target);
            if (const QString why = checkRedirect_(at_, to); !why.isEmpty()) {
                refusedRedirect_ = RefusedRedirect{to, why};
                reply_->abort();
                return;
            }
            at_ = to;
            restart();
            Q_EMIT reply_->redirectAllowed();
        });
        QObject::connect(reply, &QNetworkReply::finished, this, [this] {
            timer_.stop();
            deadline_.stop();
        });
        connectMs_ = connectMs;
        timer_.start(connectMs);
        deadline_.start(deadlineMs);
    }

    const std::optional<Phase>& timedOutIn() const { return timedOutIn_; }
    // Whether the whole request went out (the reply is what is awaited).
    bool requestSent() const { return phase_ == Phase::Receiving; }
    bool deadlineReached() const { return deadlineReached_; }
    bool replyTooLarge() const { return tooLarge_; }
    const std::optional<RefusedRedirect>& refusedRedirect() const { return refusedRedirect_; }

private:
    void connected() {
        if (phase_ != Phase::Connecting) return;
        phase_ = uploadPending_ ? Phase::Sending : Phase::Receiving;
        restart();
    }
    void receiving() {
        phase_ = Phase::Receiving;
        restart();
    }
    void restart() {
        if (!reply_->isFinished()) timer_.start(phase_ == Phase::Connecting ? connectMs_ : transferMs_);
    }
    void tooLarge() {
        if (tooLarge_) return;
        tooLarge_ = true;
        timer_.stop();
        deadline_.stop();
        if (!reply_->isFinished()) reply_->abort();
    }

    QNetworkReply* reply_;
    QUrl at_;  // where the request goes now, after the redirects it followed
    QTimer timer_;
    QTimer deadline_;
    Phase phase_ = Phase::Connecting;
    bool uploadPending_;
    int connectMs_ = 0;
    int transferMs_;
    RedirectCheck checkRedirect_;
    std::optional<Phase> timedOutIn_;
    bool deadlineReached_ = false;
    bool tooLarge_ = false;
    std::optional<RefusedRedirect> refusedRedirect_;
};

constexpr qint64 kRawReadAhead = 1 << 20;
// What a reply kept as bytes may hold before the window's thread takes it: each piece it takes is
// small, and comes from memory the allocator already holds (below its bar for a mapping of its own).
constexpr qint64 kKeptReadAhead = 64 * 1024;

// A reply's bytes in the pieces the network thread handed over. Read at each arrival, the reply
// holds one piece, which is taken as it stands (no copy): a long reply never keeps the window's
// thread copying (and touching fresh memory) as it comes. The pieces become one text at the end,
// off the window's thread when they are many.
class ReceivedBody {
public:
    void take(QNetworkReply& reply) {
        for (qint64 available = reply.bytesAvailable(); available > 0; available = reply.bytesAvailable()) {
            QByteArray piece = reply.read(available);
            if (piece.isEmpty()) break;
            size_ += piece.size();
            pieces_.push_back(std::move(piece));
        }
    }
    qsizetype size() const { return size_; }

    // The pieces as one text with at least `room` bytes after its end.
    QByteArray joined(qsizetype room) && {
        if (pieces_.size() == 1 && pieces_.front().capacity() - size_ >= room)
            return std::move(pieces_.front());
        QByteArray out;
        out.reserve(size_ + room);
        for (QByteArray& piece : pieces_) {
            out.append(piece);
            piece = QByteArray();
        }
        pieces_.clear();
        return out;
    }

private:
    std::vector<QByteArray> pieces_;
    qsizetype size_ = 0;
};

// A body this long is made one text on a worker.
constexpr qsizetype kJoinedAsideFrom = 256 * 1024;

QCoro::Task<QByteArray> joinedBody(ReceivedBody body, qsizetype room) {
    if (body.size() < kJoinedAsideFrom) co_return std::move(body).joined(room);
    QPromise<QByteArray> promise;
    QFuture<QByteArray> joined = promise.future();
    promise.start();
    startListWork([promise = std::make_shared<QPromise<QByteArray>>(std::move(promise)),
                   body = std::make_shared<ReceivedBody>(std::move(body)), room]() mutable {
        promise->addResult(std::move(*body).joined(room));
        body.reset();  // the pieces are let go here, not on the window's thread
        promise->finish();
    });
    co_return co_await joined;
}

struct DeleteLater {
    void operator()(QObject* o) const {
        if (o) o->deleteLater();
    }
};

QString duration(int ms) {
    return ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000) : QStringLiteral("%1 ms").arg(ms);
}

ErrorKind timeoutKind(ReplyWatch::Phase phase) {
    switch (phase) {
        case ReplyWatch::Phase::Connecting:
            return ErrorKind::ConnectionTimeout;
        case ReplyWatch::Phase::Sending:
            return ErrorKind::SendTimeout;
        case ReplyWatch::Phase::Receiving:
            return ErrorKind::ReceiveTimeout;
    }
    return ErrorKind::ReceiveTimeout;
}

QString timeoutMessage(ReplyWatch::Phase phase, const HttpClientOptions& o) {
    switch (phase) {
        case ReplyWatch::Phase::Connecting:
            return QStringLiteral("Connecting to the server took longer than %1 and was aborted.")
                .arg(duration(o.connectTimeoutMs));
        case ReplyWatch::Phase::Sending:
            return QStringLiteral("Sending the request stalled for longer than %1 and was aborted.")
                .arg(duration(o.transferTimeoutMs));
        case ReplyWatch::Phase::Receiving:
            return QStringLiteral("The server's reply stalled for longer than %1 and was aborted.")
                .arg(duration(o.transferTimeoutMs));
    }
    return {};
}

QString deadlineMessage(int deadlineMs) {
    return QStringLiteral("The request did not end within %1 and was aborted.").arg(duration(deadlineMs));
}

// Errors that mean the server could not be reached or the connection broke.
bool isConnectionFailure(QNetworkReply::NetworkError e) {
    switch (e) {
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::RemoteHostClosedError:
        case QNetworkReply::HostNotFoundError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
            return true;
        default:
            return false;
    }
}

Json decodeBody(const QByteArray& bytes) {
    if (bytes.isEmpty()) return nullptr;
    Json decoded = parseJsonOrDiscarded(bytes.toStdString());
    if (decoded.is_discarded()) return Json(QString::fromUtf8(bytes).toStdString());
    return decoded;
}

// Quotes a value of a Content-Disposition parameter; quotes and line breaks cannot end the header.
QByteArray dispositionValue(const QString& s) {
    QByteArray v = s.toUtf8();
    v.replace('"', "%22").replace('\r', "").replace('\n', "");
    return '"' + v + '"';
}

std::unique_ptr<QHttpMultiPart> buildMultipart(const FormData& form) {
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& [name, value] : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=") + dispositionValue(name));
        part.setBody(value.toUtf8());
        multipart->append(part);
    }
    static const QMimeDatabase mimes;
    for (const auto& file : form.files) {
        auto* device = new QFile(file.path, multipart.get());
        if (!device->open(QIODevice::ReadOnly)) {
            throw HttpException(
                ErrorKind::Other,
                QStringLiteral("Cannot read the file %1: %2").arg(file.path, device->errorString()));
        }
        const QString fileName = file.fileName.isEmpty() ? QFileInfo(file.path).fileName() : file.fileName;
        const QByteArray type =
            file.contentType.isEmpty()
                ? mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name().toLatin1()
                : file.contentType;
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QByteArray("form-data; name=") + dispositionValue(file.field) +
                           "; filename=" + dispositionValue(fileName));
        part.setHeader(QNetworkRequest::ContentTypeHeader, type);
        part.setBodyDevice(device);
        multipart->append(part);
    }
    return multipart;
}

}  // namespace

HttpClientOptions HttpClientOptions::fromSettings() {
    HttpClientOptions o;
    o.baseUrl = ApiConfig::baseUrl();
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    auto positive = [&](const QString& key, int fallback) {
        bool ok = false;
        const int v = settings.value(key).toInt(&ok);
        return ok && v > 0 ? v : fallback;
    };
    o.connectTimeoutMs = positive(ApiConfig::connectTimeoutKey(), kDefaultConnectTimeoutMs);
    o.transferTimeoutMs = positive(ApiConfig::transferTimeoutKey(), kDefaultTransferTimeoutMs);
    // One deadline for every request when it is set; otherwise each kind of request has its own.
    if (const int deadline = positive(ApiConfig::requestDeadlineKey(), 0); deadline > 0) {
        o.requestDeadlineMs = deadline;
        o.bulkRequestDeadlineMs = deadline;
    }
    if (const int megabytes = positive(ApiConfig::maxReplyKey(), 0); megabytes > 0)
        o.maxReplyBytes = qint64(megabytes) * 1024 * 1024;
    return o;
}

HttpClient::HttpClient(HttpClientOptions options)
    : options_(std::move(options)), nam_(std::make_unique<QNetworkAccessManager>()) {
    if (options_.baseUrl.isEmpty()) {
        qCWarning(lcHttp) << "no server address is set; requests will fail until the terminal is provisioned";
    } else if (const QString problem = ApiConfig::checkServerAddress(QUrl(options_.baseUrl));
               !problem.isEmpty()) {
        qCWarning(lcHttp) << "refusing the server address" << displayUrl(QUrl(options_.baseUrl)) << ":"
                          << problem;
    }
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<RequestInterceptor> interceptor) {
    interceptors_.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::get(const QString& path, const QueryParams& query,
                                          const Headers& headers) {
    return request(RequestOptions{QStringLiteral("GET"), path, query, headers, {}});
}
QCoro::Task<HttpResponse> HttpClient::post(const QString& path, RequestBody body, const Headers& headers,
                                           const QueryParams& query) {
    return request(RequestOptions{QStringLiteral("POST"), path, query, headers, std::move(body)});
}
QCoro::Task<HttpResponse> HttpClient::put(const QString& path, RequestBody body, const Headers& headers,
                                          const QueryParams& query) {
    return request(RequestOptions{QStringLiteral("PUT"), path, query, headers, std::move(body)});
}
QCoro::Task<HttpResponse> HttpClient::patch(const QString& path, RequestBody body, const Headers& headers,
                                            const QueryParams& query) {
    return request(RequestOptions{QStringLiteral("PATCH"), path, query, headers, std::move(body)});
}
QCoro::Task<HttpResponse> HttpClient::del(const QString& path, RequestBody body, const Headers& headers,
                                          const QueryParams& query) {
    return request(RequestOptions{QStringLiteral("DELETE"), path, query, headers, std::move(body)});
}

QUrl HttpClient::resolve(const QString& path, const QueryParams& query) const {
    QUrl url(path);
    if (url.isRelative()) {
        if (options_.baseUrl.isEmpty()) return {};
        QString base = options_.baseUrl;
        if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
        QString rest = path;
        while (rest.startsWith(QLatin1Char('/'))) rest.remove(0, 1);
        url = QUrl(base + rest);
    }
    if (!query.empty()) {
        QByteArray encoded = url.query(QUrl::FullyEncoded).toLatin1();
        for (const auto& [name, value] : query) {
            if (!encoded.isEmpty()) encoded += '&';
            encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::request(RequestOptions options) {
    // The reply and the options read after the wait belong to this client.
    const auto self = keepAlive();
    options.method = options.method.toUpper();
    if (!options.plain) {
        // Defaults first, so the request's own headers and then the interceptors override them.
        Headers given = std::move(options.headers);
        options.headers.clear();
        options.setHeader("Accept", "application/json");
        const bool multipart = std::holds_alternative<FormData>(options.body);
        // A request without a body (an approval, a conversion) says no type of body.
        if (std::holds_alternative<Json>(options.body)) options.setHeader("Content-Type", "application/json");
        for (const auto& [name, value] : given) options.setHeader(name, value);
        if (multipart) options.removeHeader("Content-Type");  // the form sets its own, with the boundary

        for (const auto& interceptor : interceptors_) interceptor->onRequest(options);
    }

    const QUrl url = resolve(options.path, options.query);
    if (!ApiConfig::isAllowedRequestAddress(url)) {
        const QString why = options_.baseUrl.isEmpty() && QUrl(options.path).isRelative()
                                ? QStringLiteral("No server address is set for this terminal.")
                                : QStringLiteral("Refused to send a request to %1: %2")
                                      .arg(displayUrl(url), ApiConfig::checkServerAddress(url));
        qCWarning(lcHttp).noquote() << options.method << displayUrl(url) << "refused:" << why;
        throw HttpException(ErrorKind::Other, why);
    }
    // The terminal's headers (the decorators', the caller's own) go only to its server.
    const QUrl server(options_.baseUrl);
    if (!options.plain && !ApiConfig::isSameOrigin(url, server)) {
        const QString why =
            options_.baseUrl.isEmpty()
                ? QStringLiteral("No server address is set for this terminal.")
                : QStringLiteral(
                      "Refused to send a request to %1: the terminal's credentials go only to its "
                      "server %2")
                      .arg(displayUrl(url), displayUrl(server));
        qCWarning(lcHttp).noquote() << options.method << displayUrl(url) << "refused:" << why;
        throw HttpException(ErrorKind::Other, why);
    }

    QNetworkRequest req(url);
    for (const auto& [name, value] : options.headers) req.setRawHeader(name, value);
    // Redirects are followed only where ApiConfig::checkRedirect allows (checked in ReplyWatch).
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // One protocol for every request, so the signals that end the connect phase are the same.
    req.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    const QByteArray verb = options.method.toLatin1();
    QNetworkReply* raw = nullptr;
    bool hasBody = false;
    if (auto* form = std::get_if<FormData>(&options.body)) {
        auto parts = buildMultipart(*form);
        raw = nam_->sendCustomRequest(req, verb, parts.get());
        parts.release()->setParent(raw);
        hasBody = true;
    } else if (auto* json = std::get_if<Json>(&options.body)) {
        if (!withinJsonDepth(*json)) {
            throw HttpException(
                ErrorKind::Other,
                QStringLiteral("The request body nests deeper than %1 levels.").arg(kMaxJsonDepth));
        }
        const QByteArray data =
            QByteArray::fromStdString(json->dump(-1, ' ', false, Json::error_handler_t::replace));
        raw = nam_->sendCustomRequest(req, verb, data);
        hasBody = !data.isEmpty();
    } else if (verb == "GET") {
        raw = nam_->get(req);
    } else {
        raw = nam_->sendCustomRequest(req, verb, QByteArray());
    }
    std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);
    const int deadlineMs = options.bulk ? options_.bulkRequestDeadlineMs : options_.requestDeadlineMs;
    const bool carriesCredentials = !options.plain;
    auto* watch = new ReplyWatch(
        raw, hasBody, options_.connectTimeoutMs, options_.transferTimeoutMs, deadlineMs,
        options_.maxReplyBytes,
        [method = options.method, server, carriesCredentials](const QUrl& from, const QUrl& to) {
            QString why = ApiConfig::checkRedirect(from, to, server, carriesCredentials);
            if (why.isEmpty()) {
                qCInfo(lcHttp).noquote() << method << displayUrl(from) << "redirected to" << displayUrl(to);
            }
            return why;
        });
    // A reply kept as bytes is taken in as it arrives, in the pieces it came in.
    auto received = std::make_shared<ReceivedBody>();
    // A body handed to the caller's sink as it arrives (a successful reply only); false once the
    // sink refused a piece.
    auto sinkRefused = std::make_shared<bool>(false);
    const auto sinking = [raw, sink = options.bodySink] {
        if (!sink) return false;
        const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && status.toInt() >= 200 && status.toInt() <= 299;
    };
    // While the reply comes, one piece a turn of the event loop (what the reply holds then, at most
    // its read buffer): a fast sender never keeps the window's thread copying. Once it has ended,
    // what is left.
    const auto drainIntoSink = [raw, sink = options.bodySink, sinkRefused](bool all) {
        QByteArray piece;
        for (bool first = true; (first || all) && !*sinkRefused && raw->bytesAvailable() > 0; first = false) {
            piece.resize(std::min<qint64>(raw->bytesAvailable(), kRawReadAhead));
            const qint64 read = raw->read(piece.data(), piece.size());
            if (read <= 0) break;
            if (!sink(QByteArrayView(piece.constData(), read))) *sinkRefused = true;
        }
    };
    if (options.onProgress) {
        QObject::connect(raw, &QNetworkReply::downloadProgress, watch,
                         [progress = options.onProgress](qint64 got, qint64 total) { progress(got, total); });
    }
    if (options.bodySink) {
        raw->setReadBufferSize(kRawReadAhead);
        QObject::connect(raw, &QNetworkReply::readyRead, watch,
                         [raw, received, sinking, drainIntoSink, sinkRefused] {
                             if (!sinking()) {
                                 received->take(*raw);
                                 return;
                             }
                             drainIntoSink(false);
                             if (*sinkRefused && !raw->isFinished()) raw->abort();
                         });
    } else if (!options.decodeJson) {
        // At most this much waits in the reply: the network thread then waits for this one, so the
        // copying is spread in small steps between the window's other events.
        raw->setReadBufferSize(kKeptReadAhead);
        QObject::connect(raw, &QNetworkReply::readyRead, watch, [raw, received] { received->take(*raw); });
    }
    QElapsedTimer elapsed;
    elapsed.start();

    co_await raw;

    const QNetworkReply::NetworkError error = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A body that came whole before its size was noticed is refused all the same.
    const bool tooLarge =
        watch->replyTooLarge() || received->size() > options_.maxReplyBytes ||
        (raw->isOpen() && received->size() + raw->bytesAvailable() > options_.maxReplyBytes);
    if (raw->isOpen() && !tooLarge) {
        if (sinking()) {
            drainIntoSink(true);
        } else {
            received->take(*raw);
        }
    }
    // Bytes kept for a reader that reads ahead get room after their end.
    const qsizetype room = options.decodeJson ? 0 : RequestOptions::kRawBodyPadding;
    QByteArray bytes = co_await joinedBody(std::move(*received), room);
    // The address the request ended at, after the redirects it followed.
    const QUrl reached = raw->url();
    const QString where = reached == url ? displayUrl(url)
                                         : displayUrl(reached) + QStringLiteral(" (asked for ") +
                                               displayUrl(url) + QLatin1Char(')');
    auto fail = [&](HttpException e) -> HttpException {
        qCInfo(lcHttp).noquote() << options.method << where << "failed after" << elapsed.elapsed()
                                 << "ms:" << e.toString();
        return e;
    };

    if (tooLarge) {
        throw fail(HttpException(ErrorKind::UnexpectedReply,
                                 QStringLiteral("The server's reply is larger than %1 MB and was refused.")
                                     .arg(options_.maxReplyBytes / (1024 * 1024))));
    }
    if (*sinkRefused) {
        throw fail(
            HttpException(ErrorKind::Other, QStringLiteral("The server's reply could not be taken in.")));
    }
    if (watch->timedOutIn()) {
        const auto phase = *watch->timedOutIn();
        throw fail(HttpException(timeoutKind(phase), watch->deadlineReached()
                                                         ? deadlineMessage(deadlineMs)
                                                         : timeoutMessage(phase, options_)));
    }
    if (const auto& refused = watch->refusedRedirect()) {
        throw fail(HttpException(ErrorKind::Other, QStringLiteral("Refused to follow a redirect to %1: %2")
                                                       .arg(displayUrl(refused->target), refused->why)));
    }
    if (error == QNetworkReply::OperationCanceledError) {
        throw fail(HttpException(ErrorKind::Cancelled, QStringLiteral("The request was cancelled.")));
    }
    if (isConnectionFailure(error)) {
        HttpException broke(ErrorKind::ConnectionError,
                            QStringLiteral("The connection errored: ") + raw->errorString());
        // Closed by the server once the request was out: it may have done what was asked.
        if (error == QNetworkReply::RemoteHostClosedError && watch->requestSent()) broke.setReplyLost();
        throw fail(std::move(broke));
    }
    if (error == QNetworkReply::TimeoutError || error == QNetworkReply::ProxyTimeoutError) {
        throw fail(HttpException(ErrorKind::ReceiveTimeout, raw->errorString()));
    }
    if (status.isValid()) {
        const int code = status.toInt();
        if (code < 200 || code > 299) {
            throw fail(HttpException(HttpException::kindOfStatus(code),
                                     QStringLiteral("The server replied with status %1.").arg(code), code,
                                     decodeBody(bytes)));
        }
        if (error == QNetworkReply::NoError) {
            qCDebug(lcHttp).noquote()
                << options.method << where << "->" << code << "in" << elapsed.elapsed() << "ms";
            HttpResponse response;
            response.statusCode = code;
            response.rawBody = std::move(bytes);
            if (options.decodeJson && !options.plain) {
                response.data = decodeBody(response.rawBody);
            }
            response.headers = raw->rawHeaderPairs();
            if (!options.plain) answers_.emit(ServerAnswer{options.method, options.path});
            co_return response;
        }
    }
    throw fail(HttpException(ErrorKind::Other, raw->errorString()));
}

}  // namespace kv
