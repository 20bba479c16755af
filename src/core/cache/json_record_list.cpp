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
    for (auto& record : list) {
        if (!record.is_object()) continue;
        for (const auto& key : secretKeys_) record.erase(key);
    }
    try {
        LocalJsonCache::write(name_, list);
    } catch (const FileWriteError& e) {
        qCWarning(lcRecordList).noquote() << "the list copy" << name_ << "was not updated:" << e.what();
    }
}

void JsonRecordList::append(const Json& record) const {
    Json list = read().value_or(Json::array());
    list.push_back(record);
    write(std::move(list));
}

void JsonRecordList::put(const Json& record) const {
    const std::optional<RecordId> id =
        record.is_object() && record.contains("id") ? RecordId::fromJson(record["id"]) : std::nullopt;
    Json list = read().value_or(Json::array());
    for (auto& kept : list) {
        if (id && hasId(kept, *id)) {
            kept = record;
            write(std::move(list));
            return;
        }
    }
    list.push_back(record);
    write(std::move(list));
}

void JsonRecordList::patch(const RecordId& id, const Json& patch) const {
    Json list = read().value_or(Json::array());
    if (!std::all_of(list.begin(), list.end(), [](const Json& record) { return record.is_object(); })) {
        list = Json::array();
    }
    for (auto& record : list) {
        if (!hasId(record, id)) continue;
        const Json keptId = record["id"];
        if (patch.is_object()) {
            for (const auto& [key, value] : patch.items()) record[key] = value;
        }
        record["id"] = keptId;
        break;
    }
    write(std::move(list));
}

void JsonRecordList::remove(const RecordId& id) const {
    Json list = read().value_or(Json::array());
    Json kept = Json::array();
    for (auto& record : list) {
        if (!hasId(record, id)) kept.push_back(std::move(record));
    }
    write(std::move(kept));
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
