/*
 * Reads list files and the changes kept beside them without building a document of the whole list.
 * Both the walk and the parsed changes give ids as RecordId, so a caller can match a change to the
 * records it names.
 */
#include "core/cache/list_walk.h"

#include <simdjson.h>

#include <algorithm>

#include "core/json/json.h"
#include "core/json/one_pass_reader.h"

namespace kv {

std::optional<RecordId> recordIdOf(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find("id");
    return it == record.end() ? std::nullopt : RecordId::fromJson(*it);
}

std::vector<ListChange> listChanges(const QByteArray& text) {
    std::vector<ListChange> changes;
    // The newline ending the last change leaves an empty piece here, which does not parse to an
    // object and is skipped.
    for (const QByteArray& line : text.split('\n')) {
        Json change =
            parseJsonOrDiscarded(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        if (!change.is_object()) continue;
        if (const auto put = change.find("put"); put != change.end()) {
            // A put whose record has no id keeps none, so applyListChanges matches nothing and
            // adds it at the end.
            changes.push_back({ListChange::Kind::put, *put, recordIdOf(*put)});
        } else if (const auto added = change.find("append"); added != change.end()) {
            changes.push_back({ListChange::Kind::append, *added, recordIdOf(*added)});
        } else if (const auto removed = change.find("remove"); removed != change.end()) {
            changes.push_back({ListChange::Kind::remove, Json(), RecordId::fromJson(*removed)});
        }
    }
    return changes;
}

// False can come after `each` has already been given records, so a caller must then drop what it
// gathered.
bool walkRecords(
    const json::MappedFile& file,
    const std::function<bool(std::string_view record, const std::optional<RecordId>& id)>& each) {
    namespace od = simdjson::ondemand;
    static_assert(json::MappedFile::kRoomAfter >= simdjson::SIMDJSON_PADDING);
    const QByteArray bytes = file.bytes();
    std::vector<std::string_view> records;
    if (!json::one_pass::listObjects(bytes.constData(), static_cast<std::size_t>(bytes.size()), records))
        return false;
    const char* const end = bytes.constData() + bytes.size();
    od::parser parser;
    bool going = true;
    for (const std::string_view record : records) {
        const char* const p = record.data();
        const std::size_t length = record.size();
        // Grows to twice the record, at least 64 KiB, so slightly longer records later need no new
        // buffer: 100,000 bytes allocate 200,000, and 10,000 allocate 65,536.
        if (parser.capacity() < length && parser.allocate(std::max<std::size_t>(length * 2, 64 * 1024)))
            return false;
        od::document doc;
        od::object object;
        // The parser may read past the record's end: the records after it and the mapping's spare
        // room serve as padding, so nothing is copied.
        if (parser.iterate(p, length, static_cast<std::size_t>(end - p) + json::MappedFile::kRoomAfter)
                .get(doc) ||
            doc.get_object().get(object))
            return false;
        od::value value;
        const simdjson::error_code missing = object.find_field_unordered("id").get(value);
        if (missing && missing != simdjson::NO_SUCH_FIELD) return false;
        const std::optional<RecordId> id =
            missing ? std::nullopt : RecordId::fromJson(parseJsonOrDiscarded(value.raw_json_token()));
        // After `each` stops, the remaining records are still checked, so true means that every
        // record's id could be looked up.
        if (going) going = each(record, id);
    }
    return true;
}

}  // namespace kv
