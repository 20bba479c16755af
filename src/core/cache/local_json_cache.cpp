#include "core/cache/local_json_cache.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QThreadPool>

#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>

#include "platform/app_paths.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcJsonCache, "kortiva.jsoncache")

namespace kv {
namespace {

// The lists' turns and the writes under way, by file.
class ListWrites {
public:
    std::uint64_t take(const QString& path) {
        const std::lock_guard lock(mutex_);
        return ++files_[path].taken;
    }

    void start(const QString& path) {
        const std::lock_guard lock(mutex_);
        ++files_[path].pending;
    }

    // Whether a write of this turn is still wanted (no later turn has written).
    bool wanted(const QString& path, std::uint64_t turn) {
        const std::lock_guard lock(mutex_);
        return turn >= files_[path].written;
    }

    void done(const QString& path, std::optional<std::uint64_t> wroteTurn) {
        {
            const std::lock_guard lock(mutex_);
            File& f = files_[path];
            if (wroteTurn) f.written = std::max(f.written, *wroteTurn);
            --f.pending;
        }
        settled_.notify_all();
    }

    void settle(const QString& path) {
        std::unique_lock lock(mutex_);
        settled_.wait(lock, [&] {
            const auto it = files_.find(path);
            return it == files_.end() || it->second.pending == 0;
        });
    }

private:
    struct File {
        std::uint64_t taken = 0;
        std::uint64_t written = 0;
        int pending = 0;
    };
    std::mutex mutex_;
    std::condition_variable settled_;
    std::map<QString, File> files_;
};

ListWrites& listWrites() {
    static auto* writes = new ListWrites;  // as long as the process, like the writer below
    return *writes;
}

// One thread writes the lists, one at a time, in the order they were given.
QThreadPool& writer() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;  // lives as long as the process: writes may still be going at exit
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

}  // namespace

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
    settle(name);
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
    settle(name);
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

std::optional<QByteArray> LocalJsonCache::readBytes(const QString& name, qsizetype padding) {
    settle(name);
    QFile f(file(name));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const qint64 size = f.size();
    if (size <= 0 || size > std::numeric_limits<qsizetype>::max() - padding) return f.readAll();
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(size) + padding);
    bytes.resize(static_cast<qsizetype>(size));
    const qint64 read = f.read(bytes.data(), size);
    bytes.resize(static_cast<qsizetype>(std::max<qint64>(read, 0)));
    if (read == size && !f.atEnd()) bytes += f.readAll();  // the file grew meanwhile
    return bytes;
}

std::uint64_t LocalJsonCache::takeTurn(const QString& name) {
    return listWrites().take(file(name));
}

void LocalJsonCache::writeLater(const QString& name, std::uint64_t turn, std::function<QByteArray()> text) {
    // The file is named now: the folder may be another by the time the write runs.
    const QString path = file(name);
    listWrites().start(path);
    writer().start([path, name, turn, text = std::move(text)] {
        std::optional<std::uint64_t> wrote;
        try {
            if (listWrites().wanted(path, turn)) {
                PrivateFile::write(path, text());
                wrote = turn;
            }
        } catch (const std::exception& e) {
            // A copy for offline reading: the list itself was good.
            qCWarning(lcJsonCache).noquote() << "the list" << name << "was not written:" << e.what();
        }
        listWrites().done(path, wrote);
    });
}

void LocalJsonCache::settle(const QString& name) {
    listWrites().settle(file(name));
}

}  // namespace kv
