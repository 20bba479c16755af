// The one-pass list reader: a list reads only when all of its text is JSON the document parser would
// take, the values nobody reads included.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "core/json/json.h"
#include "core/json/mapped_file.h"
#include "core/json/one_pass_reader.h"

using namespace kv;
using namespace kv::json::one_pass;
using kv::json::inMappedFile;
using kv::json::MappedFile;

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

TEST(OnePassReader, ReadsABareListOnlyWhenTheDocumentReaderWould) {
    // A list file is read one element at a time: what stands between the elements, and the elements
    // themselves, must still make the one JSON text the document reader takes.
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The list and its row hold the value: as deep as the document reader takes, one level more,
    // and deep enough to run any reader walking it level by level out of stack.
    const std::string deepest = nested(kMaxJsonDepth - 2);
    const std::string tooDeep = nested(kMaxJsonDepth - 1);
    const std::string farTooDeep = nested(1'000'000);
    const struct {
        std::string text;
        int rows;  // -1: refused
    } cases[] = {
        {"[]", 0},
        {" \n[ \t{\"id\":1,\"name\":\"a\"} ,\r\n{\"id\":2,\"name\":\"b\"} ]\n", 2},
        {R"([{"id":1,"name":"a"}{"id":2,"name":"b"}])", -1},
        {R"([{"id":1,"name":"a"},])", -1},
        {R"([,{"id":1,"name":"a"}])", -1},
        {R"([{"id":1,"name":"a"}] x)", -1},
        {R"([{"id":1,"name":"a"}]])", -1},
        {R"([{"id":1,"name":"a"})", -1},
        {R"([{"id":1,"name":"a","x":[}]])", -1},
        {R"([{"id":1,"name":"a","x":{]}])", -1},
        {R"([{"id":1,"name":"a","x":"}]"}])", 1},
        {R"([{"id":1,"name":"a","x":"\"}]"}])", 1},
        {R"([{"id":1,"name":"a","x":"\\"}])", 1},
        {R"([{"id":1,"name":"a","x":"\\"}"}])", -1},
        {"[{\"id\":1,\"name\":\"a\",\"x\":\"tab\there\"}]", -1},
        {"[{\"id\":1,\"name\":\"a\tb\"}]", -1},
        {"[{\"id\":1,\"name\":\"\xff\"}]", -1},
        {R"([{"id":1,"name":"a","x":)" + deepest + "}]", 1},
        {R"([{"id":1,"name":"a","x":)" + tooDeep + "}]", -1},
        {R"([{"id":1,"name":"a","x":)" + farTooDeep + "}]", -1},
    };
    const auto readAll = [&](const char* how) {
        for (const auto& c : cases) {
            const auto read = rows(c.text, ListShape::Bare);
            const Json document = parseJsonOrDiscarded(c.text);
            if (c.rows < 0) {
                EXPECT_TRUE(document.is_discarded()) << c.text;
                EXPECT_FALSE(read) << how << c.text;
                continue;
            }
            EXPECT_FALSE(document.is_discarded()) << c.text;
            ASSERT_TRUE(read) << how << c.text;
            EXPECT_EQ(read->size(), static_cast<std::size_t>(c.rows)) << how << c.text;
        }
    };
    readAll("element by element: ");
    // A reply's list holds its rows one level deeper.
    const auto reply = [](const std::string& value) {
        return R"({"success":true,"data":[{"id":1,"name":"a","x":)" + value + "}]}";
    };
    EXPECT_TRUE(rows(reply(nested(kMaxJsonDepth - 3)), ListShape::Envelope));
    EXPECT_FALSE(rows(reply(nested(kMaxJsonDepth - 2)), ListShape::Envelope));
    EXPECT_TRUE(parseJsonOrDiscarded(reply(nested(kMaxJsonDepth - 2))).is_discarded());
    EXPECT_FALSE(rows(R"({"success":true,"x":)" + farTooDeep + R"(,"data":[]})", ListShape::Envelope));

    // Once the reader's kept buffers hold room for a whole list (a process that has read a bigger
    // reply, as the one just above), a list is read in one document: by the same rules.
    EXPECT_TRUE(
        rows(R"({"success":true,"x":")" + std::string(farTooDeep.size() + 64, 'x') + R"(","data":[]})",
             ListShape::Envelope));
    readAll("in one document: ");
}

TEST(OnePassReader, ReadsTextsWithAndWithoutEscapes) {
    const auto read =
        rows(R"([{"id":1,"name":"plain"},{"id":2,"name":"q\"b\\s\u00e9\n}"},{"id":3,"name":""}])",
             ListShape::Bare);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    EXPECT_EQ(read->at(0).name, "plain");
    EXPECT_EQ(read->at(1).name, QStringLiteral("q\"b\\s\u00e9\n}"));
    EXPECT_EQ(read->at(2).name, "");
    // The limit counts the text's own bytes: an escape written long is one character.
    const std::string atLimit(json::kTextLimit, 'x');
    EXPECT_TRUE(rows(R"([{"id":1,"name":")" + atLimit + R"("}])", ListShape::Bare));
    EXPECT_FALSE(rows(R"([{"id":1,"name":")" + atLimit + R"(x"}])", ListShape::Bare));
    EXPECT_TRUE(rows(R"([{"id":1,"name":")" + atLimit.substr(1) + R"(\u0078"}])", ListShape::Bare));
}

TEST(MappedFile, ReadsAFileWhereItStandsWithRoomAfterItsEnd) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return dir.filePath(name);
    };
    // A list that ends exactly at a page's end: the reader reads past it into the room after.
    QByteArray list = R"([{"id":1,"name":")";
    const QByteArray tail = R"("}])";
    list += QByteArray(4096 - list.size() - tail.size(), 'n') + tail;
    ASSERT_EQ(list.size(), 4096);
    const auto mapped = MappedFile::open(write(QStringLiteral("page.json"), list));
    ASSERT_TRUE(mapped);
    EXPECT_TRUE(inMappedFile(mapped->bytes().constData(), 4096, MappedFile::kRoomAfter));
    EXPECT_FALSE(inMappedFile(mapped->bytes().constData(), 4096 + MappedFile::kRoomAfter, 4096));
    const auto read = rowsOf(mapped->bytes(), ListShape::Bare);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(0).name.size(), 4096 - 20);

    EXPECT_FALSE(MappedFile::open(dir.filePath(QStringLiteral("missing.json"))));
    EXPECT_FALSE(MappedFile::open(write(QStringLiteral("empty.json"), {})));
    EXPECT_FALSE(MappedFile::open(dir.path()));
}

}  // namespace

TEST(ListPages, APageSaysWhereItStandsAndAWholeListSaysNothing) {
    struct Case {
        const char* what;
        const char* reply;
        std::optional<ListPage> page;
    };
    const Case cases[] = {
        {"a page in the envelope",
         R"({"success":true,"data":[{"id":1}],"meta":{"current_page":2,"per_page":1,"last_page":3,"total":3}})",
         ListPage{2, 3, 3}},
        {"meta before the list, without the flag",
         R"({"meta":{"total":0,"last_page":1,"current_page":1},"data":[]})", ListPage{1, 1, 0}},
        {"the whole list", R"({"success":true,"data":[{"id":1,"meta":{"current_page":1}}]})", std::nullopt},
        {"a bare list", R"([{"meta":{"current_page":1,"last_page":1,"total":1}}])", std::nullopt},
        {"no last page", R"({"data":[],"meta":{"current_page":1,"total":0}})", std::nullopt},
        {"a page 0", R"({"data":[],"meta":{"current_page":0,"last_page":1,"total":0}})", std::nullopt},
        {"a text for a number", R"({"data":[],"meta":{"current_page":"1","last_page":1,"total":0}})",
         std::nullopt},
        {"a negative total", R"({"data":[],"meta":{"current_page":1,"last_page":1,"total":-1}})",
         std::nullopt},
        {"meta that is no object", R"({"data":[],"meta":[1,1,0]})", std::nullopt},
        {"texts with brackets, quotes and the word meta before it",
         R"({"data":[{"note":"}]\"meta\":{\"current_page\":9","tags":["{","]"]}], "more" : "x,}",)"
         R"( "n" : -1.5e3 , "meta" : {"current_page":4,"last_page":5,"total":41} })",
         ListPage{4, 5, 41}},
        {"the first of two metas",
         R"({"meta":{"current_page":1,"last_page":2,"total":3},"meta":{"current_page":2,"last_page":2,"total":3}})",
         ListPage{1, 2, 3}},
        {"text after the reply", R"({"meta":{"current_page":1,"last_page":1,"total":0}} [])", std::nullopt},
        {"a reply that ends in a text",
         R"({"data":[],"meta":{"current_page":1,"last_page":1,"total":0},"x":"})", std::nullopt},
        {"not JSON", R"({"data":[],"meta":{"current_page":1,)", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<ListPage> page = pageOf(QByteArray(c.reply));
        ASSERT_EQ(page.has_value(), c.page.has_value());
        if (!page) continue;
        EXPECT_EQ(page->current, c.page->current);
        EXPECT_EQ(page->last, c.page->last);
        EXPECT_EQ(page->total, c.page->total);
    }
}
