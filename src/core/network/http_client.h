#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/network/http_exception.h"
#include "core/network/request_interceptor.h"
#include "core/network/request_options.h"
#include "core/state/broadcast.h"
#include "core/state/keep_alive.h"

class QNetworkAccessManager;

namespace kv {

// A successful reply of the terminal's server.
struct ServerAnswer {
    QString method;
    QString path;
};

// How the shared client is set up; read once, when the client is built.
struct HttpClientOptions {
    static constexpr int kDefaultConnectTimeoutMs = 10'000;
    static constexpr int kDefaultTransferTimeoutMs = 30'000;
    static constexpr int kDefaultRequestDeadlineMs = 120'000;
    static constexpr int kDefaultBulkRequestDeadlineMs = 900'000;
    // Room for the catalogue pull of 1,000,000 products: the demo shop's pull takes about 430 bytes
    // a product (26 KB for its 60), the benchmark's catalogue, with two variants a product, about
    // 690: some 430 to 690 MB in all. The limit leaves half as much again for longer names and more
    // variants.
    static constexpr qint64 kDefaultMaxReplyBytes = 1024LL * 1024 * 1024;

    QString baseUrl;  // empty when the terminal has no server address yet
    // No connection within this time ends the request with a connection time-out.
    int connectTimeoutMs = kDefaultConnectTimeoutMs;
    // A request body or a reply that makes no progress for this long ends the request with a send
    // or receive time-out.
    int transferTimeoutMs = kDefaultTransferTimeoutMs;
    // However steadily a reply trickles in, a request ends with the time-out of the phase it is in
    // once it has lasted this long ("network/request_deadline_ms" sets it for every request).
    int requestDeadlineMs = kDefaultRequestDeadlineMs;
    // The same for a bulk request (RequestOptions::bulk): the catalogue pull of 100,000 products is
    // about 69 MB, some 9 minutes at 1 Mbit/s.
    int bulkRequestDeadlineMs = kDefaultBulkRequestDeadlineMs;
    // The largest reply body taken: one that announces more, or grows past it, is aborted
    // (UnexpectedReply) before more of it is held ("network/max_reply_mb" sets it).
    qint64 maxReplyBytes = kDefaultMaxReplyBytes;

    // The base address, time-outs and deadline from the application's settings file; a value that
    // is missing, not a number or not positive keeps its default.
    static HttpClientOptions fromSettings();
};

// The one HTTP client every remote data source uses. Paths are resolved against the base address;
// every request carries "Accept: application/json" and, unless it sends a multipart form,
// "Content-Type: application/json", then passes through the interceptors; a plain request
// (RequestOptions::plain, for pictures) has neither. A reply with a status in 200..299 is the
// result; anything else throws an HttpException. This is the one HTTP stack of the application.
//
// Requests go only to https addresses, or to plain http on this machine (127.0.0.0/8, ::1,
// localhost): any other address, including a redirect to one, fails with kind Other before the
// request (and the token in its headers) leaves. A request that is not plain carries the terminal's
// headers, so it goes only to the configured server's origin (scheme, host and port): another
// address, or a redirect away from that origin, fails with kind Other and nothing is sent there. A
// redirect from https to plain http is refused for every request. Certificates are always checked.
// The log names the address a request ended at (after its redirects); header values are never
// logged.
//
// The client lives in a std::shared_ptr: a request under way keeps it (and its connections) alive
// until the request ends, so whoever owned the client may let go meanwhile (see keep_alive.h).
class HttpClient : public KeepAlive<HttpClient> {
public:
    explicit HttpClient(HttpClientOptions options);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    const HttpClientOptions& options() const { return options_; }

    void addInterceptor(std::shared_ptr<RequestInterceptor> interceptor);
    const std::vector<std::shared_ptr<RequestInterceptor>>& interceptors() const { return interceptors_; }

    QCoro::Task<HttpResponse> get(const QString& path, const QueryParams& query = {},
                                  const Headers& headers = {});
    QCoro::Task<HttpResponse> post(const QString& path, RequestBody body = {}, const Headers& headers = {},
                                   const QueryParams& query = {});
    QCoro::Task<HttpResponse> put(const QString& path, RequestBody body = {}, const Headers& headers = {},
                                  const QueryParams& query = {});
    QCoro::Task<HttpResponse> patch(const QString& path, RequestBody body = {}, const Headers& headers = {},
                                    const QueryParams& query = {});
    QCoro::Task<HttpResponse> del(const QString& path, RequestBody body = {}, const Headers& headers = {},
                                  const QueryParams& query = {});
    QCoro::Task<HttpResponse> request(RequestOptions options);

    // The address a path goes to: an absolute URL as given, anything else appended to the base
    // address; the query parameters are percent-encoded ("+" included).
    QUrl resolve(const QString& path, const QueryParams& query = {}) const;

    // Told, with the request's method and path, every time the terminal's server answers a request
    // with success (2xx; plain requests, which go elsewhere, are not told): the server is there.
    Broadcast<ServerAnswer>& answers() { return answers_; }

private:
    HttpClientOptions options_;
    std::unique_ptr<QNetworkAccessManager> nam_;
    std::vector<std::shared_ptr<RequestInterceptor>> interceptors_;
    Broadcast<ServerAnswer> answers_;
};

}  // namespace kv
