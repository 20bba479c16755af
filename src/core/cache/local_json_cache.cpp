#include "core/cache/local_json_cache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QThreadPool>

#if defined(Q_OS_LINUX)
#include <unistd.h>
#endif

#include <algorithm>
#include <condition_variable>
#include <limits>
#include <map>
#include <mutex>
#include <set>

#include "core/cache/list_walk.h"
#include "core/json/mapped_file.h"
#include "core/offline/record_id.h"
#include "core/util/list_work.h"
#include "platform/app_paths.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcJsonCache, "kortiva.jsoncache")

namespace kv {
namespace {

// Set on the writer thread while it runs a job: the writes given before it are done, and those
// given after it wait for it, so a read or write made there waits for nothing.
thread_local bool writing = false;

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
        if (writing) return;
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

// A job for the writer thread, in its turn.
void startWriting(std::function<void()> job) {
    writer().start([job = std::move(job)] {
        // A little below the window's thread, as the list threads run: on a busy machine, walking
        // or writing a long list never takes a processor the window's thread wants.
        lowerThisThread();
        struct Writing {
            Writing() { writing = true; }
            ~Writing() { writing = false; }
        } now;
        job();
    });
}

// The changes kept beside a list. Held while changes are added, read or written into the list, so
// that none is lost between the reading of the changes and the removal of their file.
std::mutex& changesLock() {
    static auto* lock = new std::mutex;
    return *lock;
}

QString changesOf(const QString& path) {
    return path + QStringLiteral(".changes");
}

// Written into the list once they come to a quarter of its size, and this much.
constexpr qint64 kFoldAtLeast = 256 * 1024;

// The changes kept in that file (none when it cannot be read).
std::vector<ListChange> changesIn(const QString& changes) {
    QFile f(changes);
    return f.open(QIODevice::ReadOnly) ? listChanges(f.readAll()) : std::vector<ListChange>{};
}

// The list after the changes of that file.
void applyChanges(Json& list, const std::vector<ListChange>& changes) {
    if (!list.is_array()) list = Json::array();
    applyListChanges(
        list, changes, [](const Json& record) { return recordIdOf(record); },
        [](Json& kept, const Json& record) { kept = record; }, [](const Json& record) { return record; });
}

std::optional<Json> readList(const QString& path) {
    QFile f(path);
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    Json json = parseJsonOrDiscarded(f.readAll().toStdString());
    if (json.is_discarded()) return std::nullopt;
    return json;
}

// The list's text with the changes applied as applyChanges applies them, made without reading the
// whole list into documents: the records no change names are copied as they stand in the file;
// those a change names (and the records the changes add) are read, changed in order, and written
// again. Nothing when the file is no plain list of objects (the caller reads it whole).
std::optional<QByteArray> splicedList(const QString& path, const std::vector<ListChange>& changes) {
    struct Entry {
        std::optional<std::size_t> at;  // its place among the file's records; none: added
        Json record;
    };
    // The ids the changes name.
    std::set<RecordId> named;
    for (const ListChange& change : changes)
        if (change.kind != ListChange::Kind::append && change.id) named.insert(*change.id);

    // The file's records: where each stands, and those the changes name read into entries.
    const std::unique_ptr<json::MappedFile> file = json::MappedFile::open(path);
    if (!file && QFileInfo::exists(path)) return std::nullopt;  // an empty file: read whole
    std::vector<std::string_view> records;
    std::vector<bool> touched;  // by place: a change names its id
    std::vector<Entry> entries;
    if (file) {
        bool read = true;
        const bool walked =
            walkRecords(*file, [&](std::string_view record, const std::optional<RecordId>& id) {
                if (id && named.contains(*id)) {
                    Json parsed = parseJsonOrDiscarded(record);
                    if (!parsed.is_object()) {
                        read = false;
                        return false;
                    }
                    entries.push_back(Entry{records.size(), std::move(parsed)});
                }
                touched.push_back(id && named.contains(*id));
                records.push_back(record);
                return true;
            });
        if (!walked || !read) return std::nullopt;
    }

    // The changes over the entries, as over the whole list: the records no change names never match one.
    applyListChanges(
        entries, changes, [](const Entry& e) { return recordIdOf(e.record); },
        [](Entry& e, const Json& record) { e.record = record; },
        [](const Json& record) {
            return Entry{std::nullopt, record};
        });

    // The file's records in their places, changed or left out, then the ones added.
    QByteArray text;
    text.reserve(file ? file->bytes().size() : 2);
    text += '[';
    bool first = true;
    const auto add = [&](std::string_view record) {
        if (!first) text += ',';
        first = false;
        text.append(record.data(), static_cast<qsizetype>(record.size()));
    };
    auto entry = entries.begin();
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (!touched[i]) {
            add(records[i]);
        } else if (entry != entries.end() && entry->at == i) {
            add(entry->record.dump());
            ++entry;
        }  // else the changes took it out
    }
    for (; entry != entries.end(); ++entry) add(entry->record.dump());
    text += ']';
    return text;
}

// Writes the changes beside the list into it and drops them. Called with changesLock held.
void fold(const QString& path) {
    const QString kept = changesOf(path);
    if (!QFileInfo::exists(kept)) return;
    const std::vector<ListChange> changes = changesIn(kept);
    std::optional<QByteArray> text = splicedList(path, changes);
    if (!text) {
        Json list = readList(path).value_or(Json::array());
        applyChanges(list, changes);
        text = QByteArray::fromStdString(list.dump());
    }
    PrivateFile::write(path, *text);
    QFile::remove(kept);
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
    const QString path = file(name);
    listWrites().settle(path);
    return ListFile(name, path).readJson();
}

std::optional<Json> LocalJsonCache::ListFile::readJson() const {
    const std::lock_guard lock(changesLock());
    const QFile f(path_);
    std::optional<Json> json = readList(path_);
    if (!json && f.exists()) {
        qCWarning(lcJsonCache) << "the list" << name_ << "is not valid JSON; reading it as absent";
    }
    if (QFileInfo::exists(changesOf(path_))) {
        if (!json) json = Json::array();
        applyChanges(*json, changesIn(changesOf(path_)));
    }
    return json;
}

LocalJsonCache::ListFile::Kept LocalJsonCache::ListFile::kept() const {
    const std::lock_guard lock(changesLock());
    Kept k;
    k.exists = QFileInfo::exists(path_);
    k.list = json::MappedFile::open(path_);
    QFile changes(changesOf(path_));
    if (changes.open(QIODevice::ReadOnly)) k.changes = changes.readAll();
    return k;
}

LocalJsonCache::ListFile::Kept LocalJsonCache::kept(const QString& name) {
    const QString path = file(name);
    listWrites().settle(path);
    return ListFile(name, path).kept();
}

void LocalJsonCache::changeLater(const QString& name, std::function<void(const ListFile&)> change) {
    // The file is named now: the folder may be another by the time the change runs.
    const QString path = file(name);
    listWrites().start(path);
    startWriting([list = ListFile(name, path), change = std::move(change)] {
        try {
            change(list);
        } catch (const std::exception& e) {
            qCWarning(lcJsonCache).noquote()
                << "a change of the list" << list.name() << "failed:" << e.what();
        }
        listWrites().done(list.path_, std::nullopt);
    });
}

void LocalJsonCache::write(const QString& name, const Json& list) {
    const QString path = file(name);
    listWrites().settle(path);
    ListFile(name, path).write(list);
}

void LocalJsonCache::ListFile::write(const Json& list) const {
    if (!withinJsonDepth(list)) {
        throw FileWriteError(path_, 0,
                             QStringLiteral("Could not encode the list %1: it nests deeper than %2 levels")
                                 .arg(name_)
                                 .arg(kMaxJsonDepth));
    }
    QByteArray text;
    try {
        text = QByteArray::fromStdString(list.dump());
    } catch (const std::exception& e) {
        // Text that is not UTF-8 cannot be written as JSON: the file keeps what it held.
        throw FileWriteError(path_, 0,
                             QStringLiteral("Could not encode the list %1: %2").arg(name_, e.what()));
    }
    const std::lock_guard lock(changesLock());
    try {
        PrivateFile::write(path_, text);
    } catch (const FileWriteError& e) {
        qCWarning(lcJsonCache).noquote() << "the list" << name_ << "was not written:" << e.what();
        throw;
    }
    QFile::remove(changesOf(path_));  // the whole list supersedes them
}

namespace {

void keepChange(const QString& name, const QString& path, const char* kind, const Json& value) {
    QByteArray line;
    try {
        line = QByteArray::fromStdString(Json{{kind, value}}.dump());
    } catch (const std::exception& e) {
        throw FileWriteError(
            path, 0, QStringLiteral("Could not encode a change of the list %1: %2").arg(name, e.what()));
    }
    line += '\n';
    const std::lock_guard lock(changesLock());
    const QString changes = changesOf(path);
    // After a change cut short (a crash part-way), the next starts a line of its own.
    QFile last(changes);
    if (last.size() > 0 && last.open(QIODevice::ReadOnly) && last.seek(last.size() - 1) &&
        last.read(1) != "\n")
        line.prepend('\n');
    PrivateFile::append(changes, line);
    const qint64 kept = QFileInfo(changes).size();
    if (kept < kFoldAtLeast || kept < QFileInfo(path).size() / 4) return;
    // Enough of them: written into the list off this thread (readers and writers wait for it).
    listWrites().start(path);
    startWriting([path, name] {
        try {
            const std::lock_guard held(changesLock());
            fold(path);
        } catch (const std::exception& e) {
            qCWarning(lcJsonCache).noquote()
                << "the changes of the list" << name << "were not written into it:" << e.what();
        }
        listWrites().done(path, std::nullopt);
    });
}

void keepChange(const QString& name, const char* kind, const Json& value) {
    const QString path = LocalJsonCache::file(name);
    listWrites().settle(path);
    keepChange(name, path, kind, value);
}

}  // namespace

void LocalJsonCache::putRecord(const QString& name, const Json& record) {
    keepChange(name, "put", record);
}

void LocalJsonCache::appendRecord(const QString& name, const Json& record) {
    keepChange(name, "append", record);
}

void LocalJsonCache::removeRecord(const QString& name, const Json& id) {
    keepChange(name, "remove", id);
}

void LocalJsonCache::ListFile::putRecord(const Json& record) const {
    keepChange(name_, path_, "put", record);
}

void LocalJsonCache::ListFile::appendRecord(const Json& record) const {
    keepChange(name_, path_, "append", record);
}

void LocalJsonCache::ListFile::removeRecord(const Json& id) const {
    keepChange(name_, path_, "remove", id);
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
    startWriting([path, name, turn, text = std::move(text)] {
        std::optional<std::uint64_t> wrote;
        try {
            if (listWrites().wanted(path, turn)) {
                const QByteArray bytes = text();
                const std::lock_guard lock(changesLock());
                PrivateFile::write(path, bytes);
                QFile::remove(changesOf(path));  // the whole list supersedes them
                wrote = turn;
            }
        } catch (const std::exception& e) {
            // A copy for offline reading: the list itself was good.
            qCWarning(lcJsonCache).noquote() << "the list" << name << "was not written:" << e.what();
        }
        listWrites().done(path, wrote);
    });
}

// Touched only on the writer thread, one job at a time.
struct LocalJsonCache::PageSpool::State {
    QString name;
    QString path;
    std::uint64_t turn = 0;
    std::unique_ptr<PrivateFileWriter> file;  // made at the first page
    bool listed = false;                      // a record is in the file (the next one after a comma)
    bool dropped = false;                     // a page without a text, or a write that failed
};

LocalJsonCache::PageSpool::PageSpool(const QString& name, std::uint64_t turn)
    : state_(std::make_shared<State>()) {
    state_->name = name;
    state_->path = file(name);  // named now: the folder may be another by the time pages come
    state_->turn = turn;
}

bool LocalJsonCache::finishWrites(int msecs) {
    return writer().waitForDone(msecs);
}

LocalJsonCache::PageSpool::~PageSpool() {
    if (finished_) return;
    listWrites().start(state_->path);
    startWriting([state = state_] {
        state->dropped = true;
        state->file.reset();  // its new file is removed
        listWrites().done(state->path, std::nullopt);
    });
}

void LocalJsonCache::PageSpool::add(std::function<QByteArray()> text) {
    listWrites().start(state_->path);
    startWriting([state = state_, text = std::move(text)]() mutable {
        try {
            if (!text) state->dropped = true;
            if (!state->dropped && listWrites().wanted(state->path, state->turn)) {
                QByteArray list = text();
                text = nullptr;  // what it held (the page's reply) goes now
                list = list.trimmed();
                const QByteArray inner =
                    list.size() < 2 ? QByteArray() : list.mid(1, list.size() - 2).trimmed();
                if (!state->file) {
                    state->file = std::make_unique<PrivateFileWriter>(state->path);
                    state->file->add("[");
                }
                if (!inner.isEmpty()) {
                    if (state->listed) state->file->add(",");
                    state->file->add(inner);
                    state->listed = true;
                }
            }
        } catch (const std::exception& e) {
            qCWarning(lcJsonCache).noquote() << "the list" << state->name << "was not written:" << e.what();
            state->dropped = true;
            state->file.reset();
        }
        listWrites().done(state->path, std::nullopt);
    });
}

void LocalJsonCache::PageSpool::restart() {
    startWriting([state = state_] {
        state->file.reset();
        state->listed = false;
        state->dropped = false;
    });
}

void LocalJsonCache::PageSpool::finish() {
    finished_ = true;
    listWrites().start(state_->path);
    startWriting([state = state_] {
        std::optional<std::uint64_t> wrote;
        try {
            if (!state->dropped && listWrites().wanted(state->path, state->turn)) {
                if (!state->file) {
                    state->file = std::make_unique<PrivateFileWriter>(state->path);
                    state->file->add("[");
                }
                state->file->add("]");
                const std::lock_guard lock(changesLock());
                state->file->commit();
                QFile::remove(changesOf(state->path));  // the whole list supersedes them
                wrote = state->turn;
            }
        } catch (const std::exception& e) {
            qCWarning(lcJsonCache).noquote() << "the list" << state->name << "was not written:" << e.what();
        }
        state->file.reset();
        listWrites().done(state->path, wrote);
    });
}

void LocalJsonCache::settle(const QString& name) {
    const QString path = file(name);
    listWrites().settle(path);
    const std::lock_guard lock(changesLock());
    try {
        fold(path);
    } catch (const std::exception& e) {
        qCWarning(lcJsonCache).noquote()
            << "the changes of the list" << name << "were not written into it:" << e.what();
    }
}

}  // namespace kv
