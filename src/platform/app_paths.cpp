#include "platform/app_paths.h"

#include <QDir>
#include <QLoggingCategory>
#include <QStandardPaths>

#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcAppPaths, "kortiva.paths")

namespace kv {
namespace {

QString& testRoot() {
    static QString root;
    return root;
}

QString root() {
    if (!testRoot().isEmpty()) return testRoot();
    return qEnvironmentVariable("KORTIVA_HOME");
}

QString under(const QString& sub, QStandardPaths::StandardLocation location) {
    const QString r = root();
    if (!r.isEmpty()) return QDir(r).filePath(sub);
    return QStandardPaths::writableLocation(location);
}

}  // namespace

QString AppPaths::ensure(const QString& path, bool own) {
    try {
        PrivateFile::ensureFolder(path);
        // The terminal's own folders hold the database, the store and its key: an older version
        // made them readable by others.
        if (own && !PrivateFile::restrict(path)) {
            qCWarning(lcAppPaths).noquote() << "could not make the folder" << path << "private";
        }
    } catch (const FileWriteError& e) {
        // Whatever is written there next fails with its own error.
        qCWarning(lcAppPaths).noquote() << e.what();
    }
    return path;
}

QString AppPaths::appSupportDir() {
    return ensure(under("data", QStandardPaths::AppDataLocation), true);
}
QString AppPaths::configDir() {
    return ensure(under("config", QStandardPaths::AppConfigLocation), true);
}
QString AppPaths::documentsDir() {
    return ensure(under("Documents", QStandardPaths::DocumentsLocation));
}
QString AppPaths::downloadsDir() {
    return ensure(under("Downloads", QStandardPaths::DownloadLocation));
}
QString AppPaths::tempDir() {
    return ensure(under("tmp", QStandardPaths::TempLocation));
}

QString AppPaths::settingsFile() {
    const QString file = QDir(configDir()).filePath("settings.ini");
    // It decides where the token goes: an older version left it writable by others.
    PrivateFile::restrict(file);
    return file;
}

void AppPaths::setRootForTesting(const QString& r) {
    testRoot() = r;
}

}  // namespace kv
