#pragma once

#include <QString>
#include <QUrl>

namespace kv {

// Where the back office is. The server's base address is a setting of
// the terminal, kept in the application's settings file (written by `kortiva-pos provision`).
class ApiConfig {
public:
    // Keys of the settings file.
    static const QString& baseUrlKey();          // "server/base_url"
    static const QString& connectTimeoutKey();   // "network/connect_timeout_ms"
    static const QString& transferTimeoutKey();  // "network/transfer_timeout_ms"
    static const QString& requestDeadlineKey();  // "network/request_deadline_ms"
    static const QString& maxReplyKey();         // "network/max_reply_mb"

    // The stored base address (ends with "/"), or empty when none is set.
    static QString baseUrl();
    // Stores a base address checked by checkServerAddress; throws kv::Exception when the settings
    // file cannot be written.
    static void setBaseUrl(const QString& url);

    // Requests carry the terminal's API token, so they may only go over https, or over plain http
    // to this machine itself (the demo and the tests). Gives why an address is refused, or empty
    // text when it is acceptable as a server address.
    static QString checkServerAddress(const QUrl& url);
    // The same rule for any address a request is about to go to.
    static bool isAllowedRequestAddress(const QUrl& url);
    // Same origin: the same scheme, host and port (the scheme's own port when none is written).
    static bool isSameOrigin(const QUrl& a, const QUrl& b);
    // Why a redirect from `from` to `to` is not followed, or empty text when it may be. Never to an
    // address a request may not go to, never from https to anything else, and for a request that
    // carries the terminal's credentials never away from the origin of `server`.
    static QString checkRedirect(const QUrl& from, const QUrl& to, const QUrl& server,
                                 bool carriesCredentials);
    // 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopbackHost(const QString& host);
    // The address as stored: without query or fragment, its path ending with "/".
    static QString normalizedBaseUrl(const QUrl& url);
};

}  // namespace kv
