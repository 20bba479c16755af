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
