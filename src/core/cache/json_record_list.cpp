#include "core/cache/json_record_list.h"

#include <QLoggingCategory>
#include <QPromise>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

#include "core/cache/list_walk.h"
#include "core/cache/local_json_cache.h"
#include "core/errors/exceptions.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcRecordList, "kortiva.recordlist")

namespace kv {

JsonRecordList::JsonRecordList(QString name, std::vector<std::string> secretKeys)
    : name_(std::move(name)), secretKeys_(std::move(secretKeys)) {}

bool JsonRecordList::hasId(const Json& record, const RecordId& id) {
    if (!record.is_object()) return false;
    const auto it = record.find("id");
    if (it == record.end()) return false;
    return RecordId::fromJson(*it) == id;
}

std::vector<Json> JsonRecordList::recordsOf(const Json& list) {
    if (!list.is_array())
        throw Exception(QStringLiteral("The server's list is not a list"), ErrorKind::UnexpectedReply);
    std::vector<Json> records;
    records.reserve(list.size());
    for (const auto& record : list) {
        if (!record.is_object()) {
            throw Exception(QStringLiteral("The server's list holds an item that is not an object"),
                            ErrorKind::UnexpectedReply);
        }
        records.push_back(record);
    }
    return records;
}

std::optional<Json> JsonRecordList::read() const {
    std::optional<Json> list = LocalJsonCache::readJson(name_);
    if (!list || !list->is_array()) return std::nullopt;
    return list;
}

std::optional<std::vector<Json>> JsonRecordList::records() const {
    const std::optional<Json> list = read();
    if (!list) return std::nullopt;
    try {
        return recordsOf(*list);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

void JsonRecordList::write(Json list) const {
    for (auto& record : list) record = withoutSecrets(std::move(record));
    try {
        LocalJsonCache::write(name_, list);
    } catch (const FileWriteError& e) {
        qCWarning(lcRecordList).noquote() << "the list copy" << name_ << "was not updated:" << e.what();
    }
}

namespace {

using ListFile = LocalJsonCache::ListFile;

// A change of the copy: a failed one is logged, and the copy reads as it did.
template <class Change>
void keep(const QString& name, Change change) {
    try {
        change();
    } catch (const FileWriteError& e) {
        qCWarning(lcRecordList).noquote() << "the list copy" << name << "was not updated:" << e.what();
    }
}

Json withoutKeys(Json record, const std::vector<std::string>& keys) {
    if (record.is_object()) {
        for (const auto& key : keys) record.erase(key);
    }
    return record;
}

Json parsedText(std::string_view text) {
    return parseJsonOrDiscarded(text);
}

// The records of that id in the file, in order, found by walking the list one record at a time
// (walkRecords), the records of that id made into documents. Nothing when the bytes are not a plain
// list of objects.
std::optional<std::vector<Json>> walkForId(const json::MappedFile& file, const RecordId& id) {
    std::vector<Json> found;
    bool whole = true;
    const bool walked = walkRecords(file, [&](std::string_view record, const std::optional<RecordId>& its) {
        if (its != id) return true;
        Json parsed = parsedText(record);
        if (!parsed.is_object()) {
            whole = false;
            return false;
        }
        found.push_back(std::move(parsed));
        return true;
    });
    if (!walked || !whole) return std::nullopt;
    return found;
}

// The records of that id as a read of the whole list would give them, in order: those of the file,
// then the changes kept beside it, as LocalJsonCache applies them. Nothing when the file cannot be
// walked (see walkForId).
std::optional<std::vector<Json>> recordsWithId(const ListFile::Kept& kept, const RecordId& id) {
    std::optional<std::vector<Json>> found;
    if (kept.list)
        found = walkForId(*kept.list, id);
    else if (!kept.exists)
        found.emplace();  // no file: an empty list, with the changes over it
    if (!found) return std::nullopt;
    // Only the changes of that id: those of other records never touch the records of this one.
    std::vector<ListChange> changes = listChanges(kept.changes);
    std::erase_if(changes, [&id](const ListChange& change) { return change.id != id; });
    applyListChanges(
        *found, changes, [](const Json& record) { return recordIdOf(record); },
        [](Json& record, const Json& put) { record = put; }, [](const Json& record) { return record; });
    return found;
}

// The first record of that id in a list read whole.
std::optional<Json> firstOf(const std::optional<Json>& list, const RecordId& id) {
    if (!list || !list->is_array()) return std::nullopt;
    for (const auto& record : *list) {
        if (JsonRecordList::hasId(record, id)) return record;
    }
    return std::nullopt;
}

std::optional<Json> findIn(const ListFile& file, const RecordId& id) {
    if (const std::optional<std::vector<Json>> found = recordsWithId(file.kept(), id))
        return found->empty() ? std::nullopt : std::optional(found->front());
    return firstOf(file.readJson(), id);
}

// The patch of a record on the writer thread: the record as patched, or nothing.
std::optional<Json> patchIn(const ListFile& file, const RecordId& id, const Json& patch,
                            const std::vector<std::string>& secretKeys) {
    std::optional<Json> kept;
    if (const std::optional<std::vector<Json>> found = recordsWithId(file.kept(), id)) {
        if (found->empty()) return std::nullopt;
        kept = found->front();
    } else {
        const std::optional<Json> list = file.readJson();
        if (!list || !list->is_array()) return std::nullopt;
        if (!std::all_of(list->begin(), list->end(), [](const Json& record) { return record.is_object(); })) {
            keep(file.name(), [&] { file.write(Json::array()); });
            return std::nullopt;
        }
        kept = firstOf(list, id);
        if (!kept) return std::nullopt;
    }
    Json record = std::move(*kept);
    const Json keptId = record["id"];
    if (patch.is_object()) {
        for (const auto& [key, value] : patch.items()) record[key] = value;
    }
    record["id"] = keptId;
    record = withoutKeys(std::move(record), secretKeys);
    keep(file.name(), [&] { file.putRecord(record); });
    return record;
}

// A job on the writer thread whose outcome a future gives.
QFuture<std::optional<Json>> later(const QString& name,
                                   std::function<std::optional<Json>(const ListFile&)> job) {
    auto promise = std::make_shared<QPromise<std::optional<Json>>>();
    QFuture<std::optional<Json>> future = promise->future();
    promise->start();
    // A promise is finished whatever happens, even when the writer throws the job away.
    struct Finish {
        std::shared_ptr<QPromise<std::optional<Json>>> promise;
        std::optional<Json> result;
        ~Finish() {
            promise->addResult(std::move(result));
            promise->finish();
        }
    };
    LocalJsonCache::changeLater(name, [promise, job = std::move(job)](const ListFile& file) {
        Finish done{promise, std::nullopt};
        done.result = job(file);
    });
    return future;
}

}  // namespace

Json JsonRecordList::withoutSecrets(Json record) const {
    return withoutKeys(std::move(record), secretKeys_);
}

void JsonRecordList::append(const Json& record) const {
    LocalJsonCache::changeLater(name_, [record = withoutSecrets(record)](const ListFile& file) {
        keep(file.name(), [&] { file.appendRecord(record); });
    });
}

void JsonRecordList::put(const Json& record) const {
    LocalJsonCache::changeLater(name_, [record = withoutSecrets(record)](const ListFile& file) {
        keep(file.name(), [&] { file.putRecord(record); });
    });
}

void JsonRecordList::patch(const RecordId& id, const Json& patch) const {
    (void)patched(id, patch);
}

QFuture<std::optional<Json>> JsonRecordList::patched(const RecordId& id, const Json& patch) const {
    return later(name_, [id, patch, keys = secretKeys_](const ListFile& file) {
        return patchIn(file, id, patch, keys);
    });
}

QFuture<std::optional<Json>> JsonRecordList::change(const RecordId& id, Change change) const {
    return later(name_, [id, change = std::move(change), keys = secretKeys_](const ListFile& file) {
        std::optional<Json> record = findIn(file, id);
        if (!record || !change) return record;
        std::optional<Json> changed;
        try {
            changed = change(*record);
        } catch (const std::exception& e) {
            qCWarning(lcRecordList).noquote()
                << "a record of the list copy" << file.name() << "was left as it was:" << e.what();
        }
        if (!changed) return record;
        Json kept = withoutKeys(std::move(*changed), keys);
        keep(file.name(), [&] { file.putRecord(kept); });
        return std::optional(std::move(kept));
    });
}

void JsonRecordList::remove(const RecordId& id) const {
    LocalJsonCache::changeLater(name_, [id = id.toJson(false)](const ListFile& file) {
        keep(file.name(), [&] { file.removeRecord(id); });
    });
}

std::optional<Json> JsonRecordList::find(const RecordId& id) const {
    if (const std::optional<std::vector<Json>> found = recordsWithId(LocalJsonCache::kept(name_), id))
        return found->empty() ? std::nullopt : std::optional(found->front());
    return firstOf(read(), id);
}

std::int64_t JsonRecordList::temporaryId(std::int64_t from) const {
    static std::mutex lock;
    static auto* lowest = new std::map<QString, std::int64_t>;  // by file, as long as the process
    const std::lock_guard held(lock);
    const auto [given, isNew] = lowest->try_emplace(LocalJsonCache::file(name_), from);
    if (!isNew) given->second = from < given->second ? from : given->second - 1;
    return given->second;
}

std::pair<Json, Json> JsonRecordList::splitSecrets(const Json& payload) const {
    Json plain = payload.is_object() ? payload : Json::object();
    Json secrets = nullptr;
    for (const auto& key : secretKeys_) {
        const auto it = plain.find(key);
        if (it == plain.end()) continue;
        if (secrets.is_null()) secrets = Json::object();
        secrets[key] = *it;
        plain.erase(it);
    }
    return {std::move(plain), std::move(secrets)};
}

}  // namespace kv
