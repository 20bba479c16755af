#include "core/network/api_config.h"

#include <QHostAddress>
#include <QSettings>

#include "core/errors/exceptions.h"
#include "platform/app_paths.h"

namespace kv {

const QString& ApiConfig::baseUrlKey() {
    static const QString k = QStringLiteral("server/base_url");
    return k;
}
const QString& ApiConfig::connectTimeoutKey() {
    static const QString k = QStringLiteral("network/connect_timeout_ms");
    return k;
}
const QString& ApiConfig::transferTimeoutKey() {
    static const QString k = QStringLiteral("network/transfer_timeout_ms");
    return k;
}

QString ApiConfig::baseUrl() {
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    QString url = settings.value(baseUrlKey()).toString().trimmed();
    // Paths and picture locations are appended to it, also when the file was edited by hand.
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url;
}

void ApiConfig::setBaseUrl(const QString& url) {
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    settings.setValue(baseUrlKey(), url);
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        throw Exception(QStringLiteral("Cannot write the settings file %1").arg(settings.fileName()));
    }
}

bool ApiConfig::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool ApiConfig::isAllowedRequestAddress(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) return true;
    return scheme == QLatin1String("http") && isLoopbackHost(url.host());
}

QString ApiConfig::checkServerAddress(const QUrl& url) {
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return QStringLiteral(
            "the server address must be an absolute address such as https://backoffice.example.com/");
    }
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) {
        return QStringLiteral("the server address must begin with https://");
    }
    if (!isAllowedRequestAddress(url)) {
        return QStringLiteral(
            "the server address must use https: the API token must not travel in clear (plain http is "
            "accepted only for this machine: 127.0.0.1, ::1 or localhost)");
    }
    if (!url.userInfo().isEmpty()) {
        return QStringLiteral("the server address must not carry a user name or password");
    }
    if (url.hasQuery() || url.hasFragment()) {
        return QStringLiteral("the server address must not carry a query or a fragment");
    }
    return {};
}

QString ApiConfig::normalizedBaseUrl(const QUrl& url) {
    QUrl u = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!u.path().endsWith(QLatin1Char('/'))) u.setPath(u.path() + QLatin1Char('/'));
    return u.toString(QUrl::FullyEncoded);
}

}  // namespace kv
