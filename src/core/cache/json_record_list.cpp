#include "core/cache/json_record_list.h"

#include <QLoggingCategory>

#include <algorithm>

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

// A change of the copy: a failed one is logged, and the copy reads as it did.
template <class Change>
void keep(const QString& name, Change change) {
    try {
        change();
    } catch (const FileWriteError& e) {
        qCWarning(lcRecordList).noquote() << "the list copy" << name << "was not updated:" << e.what();
    }
}

}  // namespace

Json JsonRecordList::withoutSecrets(Json record) const {
    if (record.is_object()) {
        for (const auto& key : secretKeys_) record.erase(key);
    }
    return record;
}

void JsonRecordList::append(const Json& record) const {
    keep(name_, [&] { LocalJsonCache::appendRecord(name_, withoutSecrets(record)); });
}

void JsonRecordList::put(const Json& record) const {
    keep(name_, [&] { LocalJsonCache::putRecord(name_, withoutSecrets(record)); });
}

void JsonRecordList::patch(const RecordId& id, const Json& patch) const {
    const std::optional<Json> list = read();
    if (list &&
        !std::all_of(list->begin(), list->end(), [](const Json& record) { return record.is_object(); })) {
        write(Json::array());
        return;
    }
    if (!list) return;
    for (const auto& kept : *list) {
        if (!hasId(kept, id)) continue;
        Json record = kept;
        const Json keptId = record["id"];
        if (patch.is_object()) {
            for (const auto& [key, value] : patch.items()) record[key] = value;
        }
        record["id"] = keptId;
        put(record);
        return;
    }
}

void JsonRecordList::remove(const RecordId& id) const {
    keep(name_, [&] { LocalJsonCache::removeRecord(name_, id.toJson(false)); });
}

std::optional<Json> JsonRecordList::find(const RecordId& id) const {
    const std::optional<Json> list = read();
    if (!list) return std::nullopt;
    for (const auto& record : *list) {
        if (hasId(record, id)) return record;
    }
    return std::nullopt;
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
