#include "core/cache/list_walk.h"

#include <simdjson.h>

#include <algorithm>

#include "core/json/json.h"

namespace kv {
namespace {

const char* pastSpace(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    return p;
}

// One past the bracket that closes the object opening at `p` (brackets inside strings left out);
// nothing when the text ends first. What the object holds is checked when it is parsed.
const char* pastObject(const char* p, const char* end) {
    std::size_t depth = 0;
    for (; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            for (++p; p < end && *p != '"'; ++p) {
                if (*p == '\\') ++p;  // the escaped character
            }
            if (p >= end) return nullptr;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && --depth == 0) {
            return p + 1;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<RecordId> recordIdOf(const Json& record) {
    if (!record.is_object()) return std::nullopt;
    const auto it = record.find("id");
    return it == record.end() ? std::nullopt : RecordId::fromJson(*it);
}

std::vector<ListChange> listChanges(const QByteArray& text) {
    std::vector<ListChange> changes;
    for (const QByteArray& line : text.split('\n')) {
        Json change =
            parseJsonOrDiscarded(std::string_view(line.constData(), static_cast<std::size_t>(line.size())));
        if (!change.is_object()) continue;
        if (const auto put = change.find("put"); put != change.end()) {
            changes.push_back({ListChange::Kind::put, *put, recordIdOf(*put)});
        } else if (const auto added = change.find("append"); added != change.end()) {
            changes.push_back({ListChange::Kind::append, *added, recordIdOf(*added)});
        } else if (const auto removed = change.find("remove"); removed != change.end()) {
            changes.push_back({ListChange::Kind::remove, Json(), RecordId::fromJson(*removed)});
        }
    }
    return changes;
}

bool walkRecords(
    const json::MappedFile& file,
    const std::function<bool(std::string_view record, const std::optional<RecordId>& id)>& each) {
    namespace od = simdjson::ondemand;
    static_assert(json::MappedFile::kRoomAfter >= simdjson::SIMDJSON_PADDING);
    const QByteArray bytes = file.bytes();
    const char* const end = bytes.constData() + bytes.size();
    const char* p = pastSpace(bytes.constData(), end);
    if (p == end || *p != '[') return false;
    p = pastSpace(p + 1, end);
    od::parser parser;
    bool going = true;
    if (p < end && *p == ']') {
        ++p;
    } else {
        for (;;) {
            if (p == end || *p != '{') return false;  // each record an object
            const char* const after = pastObject(p, end);
            if (!after) return false;
            const auto length = static_cast<std::size_t>(after - p);
            if (parser.capacity() < length && parser.allocate(std::max<std::size_t>(length * 2, 64 * 1024)))
                return false;
            od::document doc;
            od::object record;
            if (parser.iterate(p, length, static_cast<std::size_t>(end - p) + json::MappedFile::kRoomAfter)
                    .get(doc) ||
                doc.get_object().get(record))
                return false;
            od::value value;
            const simdjson::error_code missing = record.find_field_unordered("id").get(value);
            if (missing && missing != simdjson::NO_SUCH_FIELD) return false;
            const std::optional<RecordId> id =
                missing ? std::nullopt : RecordId::fromJson(parseJsonOrDiscarded(value.raw_json_token()));
            if (going) going = each(std::string_view(p, length), id);
            p = pastSpace(after, end);
            if (p == end) return false;
            if (*p == ']') {
                ++p;
                break;
            }
            if (*p != ',') return false;
            p = pastSpace(p + 1, end);
        }
    }
    return pastSpace(p, end) == end;  // nothing after the list
}

}  // namespace kv
