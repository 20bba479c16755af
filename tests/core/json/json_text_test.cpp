#include <gtest/gtest.h>

#include "core/json/json_text.h"

using namespace kv;

TEST(JsonTextForm, WritesEachKindOfValueAsMessagesAndFormFieldsShowIt) {
    const struct {
        Json value;
        const char* text;
    } cases[] = {
        {"Thé", "Thé"},
        {"", ""},
        {7, "7"},
        {-12, "-12"},
        {20.0, "20.0"},
        {12.5, "12.5"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.30000000000000004"},  // shortest text that reads back as the same double
        {1e20, "100000000000000000000.0"},
        {1e21, "1e+21"},
        {1e-7, "1e-7"},
        {true, "true"},
        {false, "false"},
        {nullptr, "null"},
        {Json::array({"a", 1, 2.5}), "[a, 1, 2.5]"},
        {Json::array(), "[]"},
        {Json{{"name", Json::array({"Required.", "Too short."})}, {"sku", "Taken."}},
         "{name: [Required., Too short.], sku: Taken.}"},
        {Json::object(), "{}"},
    };
    for (const auto& c : cases) EXPECT_EQ(jsonTextForm(c.value), QString::fromUtf8(c.text)) << c.value.dump();
}

namespace {

// `levels` arrays, each holding the next, around the number 1; built and freed without recursion.
kv::Json nestedLists(int levels) {
    kv::Json value = 1;
    for (int i = 0; i < levels; ++i) {
        kv::Json outer = kv::Json::array();
        outer.push_back(std::move(value));
        value = std::move(outer);
    }
    return value;
}

std::string nestedText(int levels) {
    return std::string(static_cast<std::size_t>(levels), '[') + "1" +
           std::string(static_cast<std::size_t>(levels), ']');
}

}  // namespace

// JSON from outside nests no deeper than the limit: the parser refuses a deeper value as it reaches
// the limit (200,000 levels would otherwise be built, then crash whatever walks them recursively).
TEST(JsonDepth, ParsingRefusesWhatNestsDeeperThanTheLimit) {
    EXPECT_EQ(parseJsonOrDiscarded(nestedText(kMaxJsonDepth)), nestedLists(kMaxJsonDepth));
    EXPECT_TRUE(parseJsonOrDiscarded(nestedText(kMaxJsonDepth + 1)).is_discarded());
    EXPECT_TRUE(parseJsonOrDiscarded(nestedText(200'000)).is_discarded());
    EXPECT_TRUE(parseJsonOrDiscarded(R"({"a":)" + nestedText(200'000) + "}").is_discarded());
    EXPECT_TRUE(parseJsonOrDiscarded(std::string(200'000, '[')).is_discarded()) << "never closed either";
    // Wide is not deep.
    std::string wide = "[";
    for (int i = 0; i < 100'000; ++i) wide += "[1],";
    wide += "[]]";
    EXPECT_EQ(parseJsonOrDiscarded(wide).size(), 100'001u);
    // Bad text is refused as before.
    EXPECT_TRUE(parseJsonOrDiscarded(std::string("{\"a\":")).is_discarded());
    EXPECT_EQ(parseJsonOrDiscarded(std::string(R"({"b":1,"a":7.0})")).dump(), R"({"b":1,"a":7.0})");
}

TEST(JsonDepth, DepthIsMeasuredWithoutRecursionAndTextFormsStopAtTheLimit) {
    Json deep = nestedLists(200'000);
    EXPECT_FALSE(withinJsonDepth(deep));
    EXPECT_TRUE(withinJsonDepth(nestedLists(kMaxJsonDepth)));
    EXPECT_FALSE(withinJsonDepth(nestedLists(kMaxJsonDepth + 1)));
    EXPECT_TRUE(withinJsonDepth(Json{{"a", nestedLists(kMaxJsonDepth - 1)}}));
    EXPECT_FALSE(withinJsonDepth(Json{{"a", nestedLists(kMaxJsonDepth)}}));
    EXPECT_TRUE(withinJsonDepth(Json(7)));
    // A message showing such a value shows its top and elides the rest (the value is moved in: a
    // copy would recurse through it).
    Json record = Json::object();
    record["name"] = std::move(deep);
    const QString shown = jsonTextForm(record);
    EXPECT_TRUE(shown.startsWith("{name: [[[")) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.contains("...")) << "elided";
}
