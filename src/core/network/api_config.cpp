#include "core/network/api_config.h"

#include <QHostAddress>
#include <QMap>
#include <QSettings>
#include <QVariant>

#include "core/errors/exceptions.h"
#include "platform/app_paths.h"
#include "platform/private_file.h"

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

const QString& ApiConfig::requestDeadlineKey() {
    static const QString k = QStringLiteral("network/request_deadline_ms");
    return k;
}

const QString& ApiConfig::maxReplyKey() {
    static const QString k = QStringLiteral("network/max_reply_mb");
    return k;
}

QString ApiConfig::baseUrl() {
    QSettings settings(AppPaths::settingsFile(), QSettings::IniFormat);
    QString url = settings.value(baseUrlKey()).toString().trimmed();
    // Paths and picture locations are appended to it, also when the file was edited by hand.
    if (!url.isEmpty() && !url.endsWith(QLatin1Char('/'))) url += QLatin1Char('/');
    return url;
}

namespace {

// A value as the settings file's reader takes it back: in double quotes (so that commas and
// semicolons are kept), with backslashes, quotes and control characters escaped, and a leading "@"
// doubled (the reader keeps "@" for typed values).
QByteArray iniValue(const QString& value) {
    QString out = QStringLiteral("\"");
    if (value.startsWith(QLatin1Char('@'))) out += QLatin1Char('@');
    for (const QChar ch : value) {
        switch (ch.unicode()) {
            case '\\':
                out += QLatin1String("\\\\");
                break;
            case '"':
                out += QLatin1String("\\\"");
                break;
            case '\n':
                out += QLatin1String("\\n");
                break;
            case '\r':
                out += QLatin1String("\\r");
                break;
            case '\t':
                out += QLatin1String("\\t");
                break;
            default:
                out += ch;
        }
    }
    out += QLatin1Char('"');
    return out.toUtf8();
}

// A section or key name as the reader takes it back: letters, digits, "_", "-" and "." as they are,
// "/" inside a key as "\", anything else as "%XX" or "%UXXXX".
QByteArray iniName(const QString& name) {
    QByteArray out;
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
            c == '-' || c == '.') {
            out += char(c);
        } else if (c == '/') {
            out += '\\';
        } else if (c < 256) {
            out += '%' + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
        } else {
            out += "%U" + QByteArray::number(c, 16).toUpper().rightJustified(4, '0');
        }
    }
    return out;
}

// The settings file's text for these values ("section/key" names; a name without a section goes
// under [General]), in the file's own INI form.
QByteArray iniText(const QMap<QString, QVariant>& values) {
    QMap<QByteArray, QList<std::pair<QByteArray, QVariant>>> sections;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const qsizetype slash = it.key().indexOf(QLatin1Char('/'));
        const QByteArray section = slash < 0 ? QByteArray("General") : iniName(it.key().left(slash));
        sections[section].append({iniName(slash < 0 ? it.key() : it.key().mid(slash + 1)), it.value()});
    }
    QByteArray text;
    for (auto it = sections.begin(); it != sections.end(); ++it) {
        if (!text.isEmpty()) text += '\n';
        text += '[' + it.key() + "]\n";
        for (const auto& [name, value] : it.value()) {
            QByteArray line = name + '=';
            if (value.typeId() == QMetaType::QStringList) {
                const QStringList items = value.toStringList();
                for (qsizetype i = 0; i < items.size(); ++i) line += (i ? ", " : "") + iniValue(items[i]);
            } else {
                line += iniValue(value.toString());
            }
            text += line + '\n';
        }
    }
    return text;
}

// Sets one value of the settings file, keeping the others. The whole file is written anew beside
// the old one and takes its place only once complete (mode 0600), so a full disk leaves the old
// file as it was.
void writeSetting(const QString& key, const QString& value) {
    const QString file = AppPaths::settingsFile();
    QMap<QString, QVariant> values;
    {
        QSettings current(file, QSettings::IniFormat);
        if (current.status() != QSettings::NoError) {
            throw Exception(
                QStringLiteral("The settings file %1 cannot be read; it was left as it is").arg(file));
        }
        for (const QString& k : current.allKeys()) values.insert(k, current.value(k));
    }
    values.insert(key, value);
    try {
        PrivateFile::write(file, iniText(values));
    } catch (const FileWriteError& e) {
        throw Exception(
            QStringLiteral("Cannot write the settings file: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace

void ApiConfig::setBaseUrl(const QString& url) {
    writeSetting(baseUrlKey(), url);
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

namespace {

int defaultPort(const QString& scheme) {
    if (scheme == QLatin1String("https")) return 443;
    if (scheme == QLatin1String("http")) return 80;
    return -1;
}

}  // namespace

bool ApiConfig::isSameOrigin(const QUrl& a, const QUrl& b) {
    if (!a.isValid() || !b.isValid() || a.host().isEmpty() || b.host().isEmpty()) return false;
    const QString scheme = a.scheme().toLower();
    if (scheme != b.scheme().toLower()) return false;
    // QUrl keeps host names in lower case and IPv6 addresses in one form.
    if (a.host() != b.host()) return false;
    return a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

QString ApiConfig::checkRedirect(const QUrl& from, const QUrl& to, const QUrl& server,
                                 bool carriesCredentials) {
    if (!isAllowedRequestAddress(to)) return checkServerAddress(to);
    if (from.scheme().toLower() == QLatin1String("https") &&
        to.scheme().toLower() != QLatin1String("https")) {
        return QStringLiteral("a reply over https is never followed to plain http");
    }
    if (carriesCredentials && !isSameOrigin(to, server)) {
        return QStringLiteral("the terminal's credentials go only to its server %1")
            .arg(server
                     .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                               QUrl::RemoveUserInfo)
                     .toString());
    }
    return {};
}

QString ApiConfig::normalizedBaseUrl(const QUrl& url) {
    QUrl u = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    if (!u.path().endsWith(QLatin1Char('/'))) u.setPath(u.path() + QLatin1Char('/'));
    return u.toString(QUrl::FullyEncoded);
}

}  // namespace kv
