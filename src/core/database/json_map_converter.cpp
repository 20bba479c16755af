#include "core/database/json_map_converter.h"

#include "core/database/database_error.h"

namespace kv::db {

std::string JsonMapConverter::toSql(const Json& map) {
    if (!withinJsonDepth(map)) {
        throw InvalidDataError("a JSON value nested deeper than " + std::to_string(kMaxJsonDepth) +
                               " levels cannot be stored");
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than failing the write.
    return map.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonMapConverter::fromSql(std::string_view text) {
    Json parsed = parseJsonOrDiscarded(text);
    if (parsed.is_discarded() || !parsed.is_object()) return Json::object();
    return parsed;
}

}  // namespace kv::db
