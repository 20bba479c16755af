// The one-pass list reader: a list reads only when all of its text is JSON the document parser would
// take, the values nobody reads included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/json/one_pass_reader.h"

using namespace kv;
using namespace kv::json::one_pass;

namespace {

struct Row {
    std::int64_t id = 0;
    QString name;
};

// A list of rows ({"id", "name"}, both required; every other key is left unread).
std::optional<std::vector<Row>> rowsOf(const QByteArray& bytes, ListShape shape) {
    std::vector<Row> out;
    const bool read = readList(
        bytes, shape, [&](std::size_t n) { out.reserve(n); },
        [&](Object o) {
            Row row;
            Required required(0x3);
            o.eachField([&](std::string_view key, Value v) {
                if (key == "id") {
                    row.id = v.id(), required.saw(0x1);
                } else if (key == "name") {
                    row.name = v.text(), required.saw(0x2);
                }
            });
            required.check();
            out.push_back(row);
        });
    if (!read) return std::nullopt;
    return out;
}
std::optional<std::vector<Row>> rows(const std::string& text, ListShape shape) {
    return rowsOf(QByteArray::fromStdString(text), shape);
}

TEST(OnePassReader, RefusesMalformedTextUnderKeysNobodyReads) {
    // Each value stands under a key nobody reads: in a row, deeper in it, and beside the list.
    const char* malformed[] = {
        "tru",       "nul",        "fals",  "01",          "1.",        "-",        "1e",        "+1",
        ".5",        "0x10",       "NaN",   "\"\\q\"",     "\"\\u12\"", "[1 2]",    "[1,]",      "[,1]",
        "{\"a\" 1}", "{\"a\":1,}", "{1:2}", "{\"a\":tru}", "[[[nul]]]", "'single'", "undefined", "truex",
    };
    const char* wellFormed[] = {
        "true",
        "false",
        "null",
        "-0",
        "1e5",
        "-1.25E-3",
        "\"\\u00e9\\n\"",
        "[]",
        "{}",
        "[1,[2,{\"a\":[null]}]]",
        "{\"a\":{\"b\":\"c\"}}",
        "18446744073709551615",
    };
    const auto texts = [](const std::string& value) {
        return std::vector<std::pair<std::string, ListShape>>{
            {R"([{"id":1,"extra":)" + value + R"(,"name":"a"}])", ListShape::Bare},
            {R"([{"id":1,"name":"a","deep":{"x":[)" + value + R"(]}}])", ListShape::Bare},
            {R"({"success":true,"note":)" + value + R"(,"data":[{"id":1,"name":"a"}]})", ListShape::Envelope},
            {R"({"data":[{"id":1,"name":"a"}],"success":)" + value + R"(})", ListShape::DataWithoutFlag},
        };
    };
    for (const char* value : malformed) {
        for (const auto& [text, shape] : texts(value)) {
            EXPECT_TRUE(parseJsonOrDiscarded(text).is_discarded()) << text;
            EXPECT_FALSE(rows(text, shape)) << text;
        }
    }
    for (const char* value : wellFormed) {
        for (const auto& [text, shape] : texts(value)) {
            EXPECT_FALSE(parseJsonOrDiscarded(text).is_discarded()) << text;
            const auto read = rows(text, shape);
            ASSERT_TRUE(read) << text;
            ASSERT_EQ(read->size(), 1u) << text;
            EXPECT_EQ(read->at(0).id, 1) << text;
            EXPECT_EQ(read->at(0).name, "a") << text;
        }
    }
}

TEST(OnePassReader, ReadsKeysWrittenWithEscapesAsTheirText) {
    const auto read = rows(R"([{"\u0069d":7,"n\u0061me":"b","\"q\"":1}])", ListShape::Bare);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0).id, 7);
    EXPECT_EQ(read->at(0).name, "b");
    // A key read twice: the last one counts, as in a document; a malformed last one refuses it all.
    EXPECT_EQ(rows(R"([{"id":7,"name":"b","\u0069d":8}])", ListShape::Bare)->at(0).id, 8);
    EXPECT_FALSE(rows(R"([{"id":7,"name":"b","\u0069d":"8"}])", ListShape::Bare));
}

TEST(OnePassReader, ReadsBytesOverAnotherBufferWithoutReadingPastThem) {
    // No room after them is known: they are copied first (AddressSanitizer sees any read past).
    const std::string text = R"([{"id":3,"name":"c"}])";
    const auto out =
        rowsOf(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), ListShape::Bare);
    ASSERT_TRUE(out);
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ(out->at(0).id, 3);
}

}  // namespace
