// The JSON-map column: a value nested too deep from outside is refused cleanly on the way in and
// read as empty on the way out, never a crash.
#include <gtest/gtest.h>

#include <string>

#include "core/database/column.h"
#include "core/database/database_error.h"
#include "core/database/json_map_converter.h"

using namespace kv;
using kv::db::JsonMapConverter;

namespace {

Json nestedLists(int levels) {
    Json value = "x";
    for (int i = 0; i < levels; ++i) {
        Json outer = Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

TEST(JsonMapConverterTest, AValueNestedTooDeepIsRefusedOnTheWayInAndReadAsEmptyOnTheWayOut) {
    // 200,000 nested lists under one name, as a hostile reply could hold them.
    const Json hostile{{"en", nestedLists(200'000)}};
    EXPECT_THROW(JsonMapConverter::toSql(hostile), db::InvalidDataError);
    const std::string text = R"({"en":)" + std::string(200'000, '[') + "1" + std::string(200'000, ']') + "}";
    EXPECT_EQ(JsonMapConverter::fromSql(text), Json::object());
    // A record holding one shows in a debug text without walking all of it.
    EXPECT_NE(db::debugText(hostile).find("..."), std::string::npos);

    // Up to the limit a value is stored and read back as it was: the object is one level.
    const Json deepest{{"en", nestedLists(kMaxJsonDepth - 1)}};
    EXPECT_EQ(JsonMapConverter::fromSql(JsonMapConverter::toSql(deepest)), deepest);
    EXPECT_THROW(JsonMapConverter::toSql(Json{{"en", nestedLists(kMaxJsonDepth)}}), db::InvalidDataError);
    EXPECT_EQ(JsonMapConverter::toSql(Json{{"b", 1}, {"a", 7.0}}), R"({"b":1,"a":7.0})");
}

}  // namespace
