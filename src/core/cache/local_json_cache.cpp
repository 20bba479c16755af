#include "core/cache/local_json_cache.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include "platform/app_paths.h"

Q_LOGGING_CATEGORY(lcJsonCache, "kortiva.jsoncache")

namespace kv {

QString LocalJsonCache::file(const QString& name) {
    const QString folder = QDir(AppPaths::appSupportDir()).filePath(QStringLiteral("json_cache"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(name + QStringLiteral(".json"));
}

std::optional<Json> LocalJsonCache::readJson(const QString& name) {
    QFile f(file(name));
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    Json json = parseJsonOrDiscarded(f.readAll().toStdString());
    if (json.is_discarded()) {
        qCWarning(lcJsonCache) << "the list" << name << "is not valid JSON; reading it as absent";
        return std::nullopt;
    }
    return json;
}

bool LocalJsonCache::write(const QString& name, const Json& list) {
    try {
        const QByteArray text = QByteArray::fromStdString(list.dump());
        QSaveFile f(file(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
            qCWarning(lcJsonCache) << "cannot write the list" << name << ":" << f.errorString();
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        qCWarning(lcJsonCache) << "cannot encode the list" << name << ":" << e.what();
        return false;
    }
}

}  // namespace kv
