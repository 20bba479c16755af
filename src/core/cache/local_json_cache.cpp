#include "core/cache/local_json_cache.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include "platform/app_paths.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcJsonCache, "kortiva.jsoncache")

namespace kv {

QString LocalJsonCache::file(const QString& name) {
    const QString folder = QDir(AppPaths::appSupportDir()).filePath(QStringLiteral("json_cache"));
    try {
        PrivateFile::ensureFolder(folder);
    } catch (const FileWriteError& e) {
        // A read then finds nothing, and a write fails with its own error.
        qCWarning(lcJsonCache).noquote() << e.what();
    }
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

void LocalJsonCache::write(const QString& name, const Json& list) {
    if (!withinJsonDepth(list)) {
        throw FileWriteError(file(name), 0,
                             QStringLiteral("Could not encode the list %1: it nests deeper than %2 levels")
                                 .arg(name)
                                 .arg(kMaxJsonDepth));
    }
    QByteArray text;
    try {
        text = QByteArray::fromStdString(list.dump());
    } catch (const std::exception& e) {
        // Text that is not UTF-8 cannot be written as JSON: the file keeps what it held.
        const QString path = file(name);
        throw FileWriteError(path, 0, QStringLiteral("Could not encode the list %1: %2").arg(name, e.what()));
    }
    try {
        PrivateFile::write(file(name), text);
    } catch (const FileWriteError& e) {
        qCWarning(lcJsonCache).noquote() << "the list" << name << "was not written:" << e.what();
        throw;
    }
}

}  // namespace kv
