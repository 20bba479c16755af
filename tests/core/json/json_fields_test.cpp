/*
 * Checks how single fields are read from a JSON record, and the exact wording and kind of the
 * errors thrown when a field does not fit. The main test is a table: each row names a reader and a
 * key of one shared record, and a helper turns the value read or the error thrown into text, so
 * both are compared in the same way. The other tests cover what that table can't show: records
 * that are not objects, a record renamed after it was opened, the free functions for single
 * values, and the limits on text length.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"

using namespace kv;

namespace {

// The numbers stand at the edges the readers must tell apart. "max" is the largest signed 64-bit
// integer and "over" is one more; "big" is the largest unsigned one. "float" has a whole value but
// is written with a fraction, and "numtext" is a number inside a text.
const Json kRecord = Json::parse(R"({
    "text": "Thé", "empty": "", "null": null, "int": 7, "big": 18446744073709551615, "neg": -3,
    "float": 7.0, "fraction": 7.9, "huge": 1e300, "numtext": "7", "yes": true, "list": [1, 2],
    "object": {"a": 1}, "when": "2024-03-01T10:15:30.250Z", "bad_when": "yesterday", "zero": 0,
    "max": 9223372036854775807, "over": 9223372036854775808
})");

// What reading a key gives: its value as text, or the message of the error it throws.
using Read = std::function<QString(const json::Fields&, const char*)>;

// Runs one reader on a fresh view of the shared record. The "error: " prefix keeps a thrown
// message from being mistaken for a text that was read.
QString outcome(const Read& read, const char* key) {
    try {
        const json::Fields fields(kRecord, "The record", ErrorKind::Cache);
        return read(fields, key);
    } catch (const Exception& e) {
        // Every row that expects an error passes here too, so the table also checks that the kind
        // handed to the constructor reaches the exception. It differs from the default kind, which
        // another test covers.
        EXPECT_EQ(e.kind(), ErrorKind::Cache) << "the kind the reader was given";
        return "error: " + e.message();
    }
}

// Gives "none" for an absent value, so an optional reader fits the same table as the others. No
// text in the record reads "none", so the two can't be confused.
template <class T>
QString shown(const std::optional<T>& v) {
    if (!v) return "none";
    // Must be decided at compile time: the number conversion below does not accept a QString, so
    // an ordinary if would not compile for texts.
    if constexpr (std::is_same_v<T, QString>) {
        return *v;
    } else {
        return QString::number(*v);
    }
}

}  // namespace

// One rule for every record: missing and null read alike, each kind refuses the others, and every
// error names the record and the key but never the value.
TEST(JsonFieldsTest, EachReaderFollowsTheSameRules) {
    const Read text = [](auto& f, auto k) { return f.text(k); };
    const Read optionalText = [](auto& f, auto k) { return shown(f.optionalText(k)); };
    const Read integer = [](auto& f, auto k) { return QString::number(f.integer(k)); };
    const Read optionalInteger = [](auto& f, auto k) { return shown(f.optionalInteger(k)); };
    // The bounds 0 and 10 make 7 pass and -3 fail as out of range, although both are integers.
    const Read small = [](auto& f, auto k) { return shown(f.optionalInteger(k, 0, 10)); };
    const Read whole = [](auto& f, auto k) { return QString::number(f.wholeNumber(k)); };
    const Read id = [](auto& f, auto k) { return QString::number(f.id(k)); };
    const Read optionalId = [](auto& f, auto k) { return shown(f.optionalId(k)); };
    const Read number = [](auto& f, auto k) { return QString::number(f.number(k)); };
    // The default stands in for a null value, giving 1.5, but not for a value of the wrong kind: a
    // text is still an error.
    const Read withDefault = [](auto& f, auto k) { return QString::number(f.number(k, 1.5)); };
    const Read boolean = [](auto& f, auto k) {
        return f.boolean(k, false) ? QString("true") : QString("false");
    };
    const Read list = [](auto& f, auto k) { return QString::number(f.list(k).size()); };
    const Read when = [](auto& f, auto k) {
        const auto at = f.optionalDateTime(k);
        // Milliseconds since the epoch do not depend on the time zone of the machine: 10:15:30.250
        // UTC on 1 March 2024 is 1709288130250 everywhere.
        return at ? QString::number(at->toMSecsSinceEpoch()) : QString("none");
    };

    struct Case {
        const char* reader;
        // Refers to one of the readers declared above, which outlive the table. A bare lambda in a
        // row would bind to a temporary that is gone before the loop runs.
        const Read& read;
        const char* key;
        QString expected;
    };
    // Similar readers differ on purpose. For "big", the integer reader says it must be an integer,
    // while the id reader says it is out of range. For 7.0, both of these refuse, while the
    // whole-number reader takes it and also cuts 7.9 down to 7. A null list reads as empty, but an
    // object in its place is an error.
    const std::vector<Case> cases = {
        {"text", text, "text", "Thé"},
        {"text", text, "empty", ""},
        {"text", text, "missing", "error: The record: \"missing\" is missing"},
        {"text", text, "null", "error: The record: \"null\" is missing"},
        {"text", text, "int", "error: The record: \"int\" must be text"},
        {"optional text", optionalText, "null", "none"},
        {"optional text", optionalText, "missing", "none"},
        {"optional text", optionalText, "yes", "error: The record: \"yes\" must be text or null"},
        {"integer", integer, "int", "7"},
        {"integer", integer, "neg", "-3"},
        {"integer", integer, "float", "error: The record: \"float\" must be an integer"},
        {"integer", integer, "numtext", "error: The record: \"numtext\" must be an integer"},
        {"integer", integer, "yes", "error: The record: \"yes\" must be an integer"},
        {"integer", integer, "big", "error: The record: \"big\" must be an integer"},
        {"optional integer", optionalInteger, "null", "none"},
        {"optional integer", optionalInteger, "text",
         "error: The record: \"text\" must be an integer or null"},
        {"integer in range", small, "int", "7"},
        {"integer in range", small, "neg", "error: The record: \"neg\" is out of range"},
        {"id", id, "int", "7"},
        {"id", id, "max", "9223372036854775807"},
        {"id", id, "big", "error: The record: \"big\" is out of range"},
        {"id", id, "over", "error: The record: \"over\" is out of range"},
        {"id", id, "neg", "error: The record: \"neg\" is out of range"},
        {"id", id, "zero", "error: The record: \"zero\" is out of range"},
        {"id", id, "float", "error: The record: \"float\" must be an integer"},
        {"id", id, "numtext", "error: The record: \"numtext\" must be an integer"},
        {"id", id, "null", "error: The record: \"null\" is missing"},
        {"optional id", optionalId, "missing", "none"},
        {"optional id", optionalId, "big", "error: The record: \"big\" is out of range"},
        {"whole number", whole, "float", "7"},
        {"whole number", whole, "fraction", "7"},
        {"whole number", whole, "huge", "error: The record: \"huge\" is out of range"},
        {"whole number", whole, "numtext", "error: The record: \"numtext\" must be a number"},
        {"whole number", whole, "missing", "error: The record: \"missing\" is missing"},
        {"number", number, "fraction", "7.9"},
        {"number", number, "int", "7"},
        {"number", number, "numtext", "error: The record: \"numtext\" must be a number"},
        {"number", number, "null", "error: The record: \"null\" is missing"},
        {"number with default", withDefault, "null", "1.5"},
        {"number with default", withDefault, "text", "error: The record: \"text\" must be a number"},
        {"boolean", boolean, "yes", "true"},
        {"boolean", boolean, "missing", "false"},
        {"boolean", boolean, "int", "error: The record: \"int\" must be a boolean"},
        {"list", list, "list", "2"},
        {"list", list, "null", "0"},
        {"list", list, "object", "error: The record: \"object\" must be a list"},
        {"date-time", when, "when", "1709288130250"},
        {"date-time", when, "null", "none"},
        {"date-time", when, "bad_when", "error: The record: \"bad_when\" is not an ISO-8601 date-time"},
        {"date-time", when, "int", "error: The record: \"int\" must be text or null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.reader) + " of " + c.key);
        EXPECT_EQ(outcome(c.read, c.key), c.expected);
    }
}

TEST(JsonFieldsTest, ARecordThatIsNoObjectAndARenamedRecordSayWhichRecordItIs) {
    // Null, a list and a text each fail in the constructor, before any field is asked for.
    for (const Json& value : {Json(nullptr), Json::array({1}), Json("text")}) {
        try {
            json::Fields f(value, "Unreadable user record");
            ADD_FAILURE() << value.dump();
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), "Unreadable user record: not a JSON object");
            EXPECT_EQ(e.kind(), ErrorKind::UnexpectedReply)
                << "the default kind: a reply that cannot be read";
            EXPECT_STREQ(e.what(), "Exception: Unreadable user record: not a JSON object");
        }
    }
    const Json product{{"id", 7}, {"sku", 5}};
    json::Fields f(product, "Invalid catalogue product");
    // Errors raised from here on carry the new name, so a record can be named more precisely once
    // its id is known.
    f.identify("Invalid catalogue product 7");
    try {
        f.text("sku");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Invalid catalogue product 7: \"sku\" must be text");
    }
}

TEST(JsonFieldsTest, SingleValuesAndWritingOptionalValues) {
    EXPECT_EQ(json::asInteger(Json(7)), 7);
    // How the number is stored decides, not its value: 7.0 is a floating-point number and gives
    // nothing, although it equals 7.
    EXPECT_EQ(json::asInteger(Json(7.0)), std::nullopt);
    // The fraction is cut off towards zero; rounding down would give -8.
    EXPECT_EQ(json::asWholeNumber(Json(-7.9)), -7);
    EXPECT_EQ(json::asText(Json(7)), std::nullopt);
    // A key that holds null gives a null pointer, as does a lookup in something that is not an
    // object. The value may be dereferenced only when the key is known to hold one, as "int" does
    // below.
    EXPECT_EQ(json::valueAt(kRecord, "null"), nullptr);
    EXPECT_EQ(json::valueAt(Json::array(), "int"), nullptr);
    EXPECT_EQ(*json::valueAt(kRecord, "int"), Json(7));
    EXPECT_EQ(json::textOrNull(std::nullopt), Json(nullptr));
    EXPECT_EQ(json::textOrNull(QString("é")), Json("é"));
    EXPECT_EQ(json::valueOrNull(std::optional<int>(3)), Json(3));
}

// A text longer than its field's limit fails the record, naming the field, never the text: a 50 MB
// name is no name. A reader may give a field a longer limit.
TEST(JsonFieldsTest, ATextLongerThanItsLimitFailsTheRecord) {
    const std::string atLimit(json::kTextLimit, 'a');
    const std::string over = atLimit + "b";
    // A limit counts bytes: two-byte letters reach it at half the count.
    std::string arabic;
    // Half the limit plus one two-byte letters: with a limit of 100 this would be 51 letters but
    // 102 bytes, so counting characters would wrongly let it through.
    for (std::size_t i = 0; i < json::kTextLimit / 2 + 1; ++i) arabic += "\xd8\xa8";
    const Json record{
        {"ok", atLimit}, {"over", over}, {"arabic", arabic}, {"huge", std::string(50'000'000, 'x')}};
    const json::Fields f(record, "Invalid product 7", ErrorKind::UnexpectedReply);

    EXPECT_EQ(f.text("ok").size(), static_cast<qsizetype>(json::kTextLimit));
    EXPECT_EQ(f.utf8("ok"), atLimit);
    // Returns the message of the error a read throws, and checks its kind on the way.
    const auto refusal = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const Exception& e) {
            EXPECT_EQ(e.kind(), ErrorKind::UnexpectedReply);
            return e.message();
        }
        // Reached when nothing was thrown. It equals none of the expected messages, so a read that
        // should have failed shows up in the comparison.
        return QString("<read>");
    };
    EXPECT_EQ(refusal([&] { f.text("over"); }), "Invalid product 7: \"over\" is too long");
    EXPECT_EQ(refusal([&] { f.optionalText("arabic"); }), "Invalid product 7: \"arabic\" is too long");
    EXPECT_EQ(refusal([&] { f.utf8("huge"); }), "Invalid product 7: \"huge\" is too long");
    EXPECT_EQ(refusal([&] { f.optionalUtf8("huge"); }), "Invalid product 7: \"huge\" is too long");
    // The same text that fails under the default limit reads whole under the longer one, one
    // character past the default.
    EXPECT_EQ(f.text("over", json::kLongTextLimit).size(), static_cast<qsizetype>(json::kTextLimit + 1));
    // A longer limit is still a limit: 50 million bytes exceed it as well.
    EXPECT_EQ(refusal([&] { f.text("huge", json::kLongTextLimit); }),
              "Invalid product 7: \"huge\" is too long");
}
