#pragma once

#include <string>
#include <string_view>

#include "core/json/json.h"

namespace kv::db {

// Stores a JSON object (text keys, any JSON values) in a TEXT column. Reading is forgiving: text that
// is not JSON, JSON whose top level is not an object, or JSON nested deeper than kMaxJsonDepth reads
// as an empty object, never an error. Writing refuses a value nested deeper than kMaxJsonDepth with an
// InvalidDataError (before anything reaches the database, and without recursing into it).
struct JsonMapConverter {
    static std::string toSql(const Json& map);
    static Json fromSql(std::string_view text);
};

}  // namespace kv::db
