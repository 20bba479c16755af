#include "platform/app_paths.h"

#include <QDir>
#include <QStandardPaths>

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

QString AppPaths::ensure(const QString& path) {
    QDir().mkpath(path);
    return path;
}

QString AppPaths::appSupportDir() {
    return ensure(under("data", QStandardPaths::AppDataLocation));
}
QString AppPaths::configDir() {
    return ensure(under("config", QStandardPaths::AppConfigLocation));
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
    return QDir(configDir()).filePath("settings.ini");
}

void AppPaths::setRootForTesting(const QString& r) {
    testRoot() = r;
}

}  // namespace kv
