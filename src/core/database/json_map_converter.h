#pragma once

#include <string>
#include <string_view>

#include "core/json/json.h"

namespace kv::db {

// Stores a JSON object (text keys, any JSON values) in a TEXT column. Reading is forgiving: text that
// is not JSON, or JSON whose top level is not an object, reads as an empty object, never an error.
struct JsonMapConverter {
    static std::string toSql(const Json& map);
    static Json fromSql(std::string_view text);
};

}  // namespace kv::db
