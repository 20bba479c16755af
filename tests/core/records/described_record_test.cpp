// A record described once: its strict reading (messages and kinds), its writing as a document and
// as bytes, its one-pass reading, equality, hash and text, the conversion between two forms of it
// and its default columns, all from one table.
#include <gtest/gtest.h>

#include <functional>

#include "core/collections/record_columns.h"
#include "core/errors/exceptions.h"
#include "core/records/one_pass_records.h"
#include "core/records/optional_text.h"
#include "core/records/record.h"

namespace kv {
namespace {

// A day written "yyyy-MM-dd": kept as the text sent in one form, parsed in the other.
std::optional<QDateTime> parseDay(std::string_view text) {
    // The view carries its own length and need not end in a zero, so the size is passed along,
    // cast to the signed type Qt takes.
    const QDate day = QDate::fromString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                                        QStringLiteral("yyyy-MM-dd"));
    // An empty result is how a refusal is told: ParsedDay::from turns it into a named error, and
    // the one-pass reader into a refused list. "01/03/2026" ends here, since it does not fit the
    // pattern.
    if (!day.isValid()) return std::nullopt;
    // With no zone given, Qt takes this as midnight in local time. The equality test relies on
    // that when it moves the same moment to UTC and expects a difference.
    return QDateTime(day, QTime(0, 0));
}

// The kind of field behind the parsed day. It has two ways in, from a text already read (convert)
// and straight from the bytes (readList), and both go through parseDay, so that the two cannot
// disagree on what a day is.
struct ParsedDay {
    using Type = QDateTime;
    // The caller supplies `fail`, which adds the record and the key: a bad day in document 7 comes
    // out as `Unreadable document 7: "day" is not a day`.
    template <class Fail>
    static QDateTime from(const QString& text, const Fail& fail) {
        const std::optional<QDateTime> at = parseDay(text.toStdString());
        // `fail` must not return: the next line dereferences the optional, which is empty in this
        // case.
        if (!at) fail("is not a day");
        return *at;
    }
    template <class Value, class Texts>
    static QDateTime readOnePass(Value v, Texts& texts) {
        // The parser is handed over instead of being run on a copied string. When it gives
        // nothing, the list being read is refused as a whole, as the conversion test checks with
        // "01/03/2026".
        return texts.date(v, &parseDay);
    }
};

// clang-format off
#define TEST_LINE_FIELDS(X)                                                  \
    X(id,    records::WholeId,    "id",    required, {})                     \
    X(name,  records::SharedText, "name",  required, "col_name")             \
    X(price, records::Price,      "price", required, {})                     \
    X(total, records::Amount,     "total", required, "col_total")

// `Date` is not a type of this table: it is looked up in the struct that expands the table, which
// is how one table gives two forms. The order of the rows is the order of the written keys, of the
// text form and of the columns. The last entry is a column's title key, and {} means the field has
// no default column.
#define TEST_DOCUMENT_FIELDS(X)                                                   \
    X(id,       records::WholeId,        "id",       required,           {})      \
    X(number,   records::Text,           "number",   required,           "col_reference") \
    X(day,      Date,                    "day",      required,           {})      \
    X(customer, records::SharedText,     "customer", optional,           {})      \
    X(status,   records::Word,           "status",   orDefault("draft"), "col_status") \
    X(days,     records::WholeCount,     "days",     orEmpty,            {})      \
    X(total,    records::Amount,         "total",    orEmpty,            "col_total") \
    X(note,     records::LongText,       "note",     leftOutWhenAbsent,  {})      \
    X(lines,    records::ListOf<Line>,   "lines",    required,           {})
// clang-format on

struct Line {
    // This record's reading names no id key, so its errors stay "Unreadable line: ..." even after
    // its id has been read.
    KV_DESCRIBED_RECORD(Line, TEST_LINE_FIELDS)
    static constexpr records::Reading reading{"Unreadable line"};
};

// As sent: the day is its text.
struct SentDocument {
    using Date = records::Text;
    // The alias has to stand before this expansion, which uses it for the day. The "id" in the
    // reading below makes errors carry the id once it is known: "Unreadable document 7: ...".
    KV_DESCRIBED_RECORD(SentDocument, TEST_DOCUMENT_FIELDS)
    static constexpr records::Reading reading{"Unreadable document", "id"};
};

// As used: the day parsed; its date-times compare with their zones.
struct Document {
    using Date = ParsedDay;
    // Under this rule the same moment in another zone makes two documents unequal, which the
    // equality test checks with toUTC().
    KV_DESCRIBED_RECORD_WITH(Document, (records::Rules{records::Equality::KeepingZones}),
                             TEST_DOCUMENT_FIELDS)
    static constexpr records::Reading reading{"Unreadable document", "id"};
};

// A record whose text form is its name alone, with a stamp the server may leave out.
// clang-format off
#define TEST_STAMPED_FIELDS(X)                                          \
    X(id,      records::Text,  "id",      required, {})                 \
    X(created, records::Stamp, "created", optional, {})
// clang-format on
struct Stamped {
    // The rule affects the text form alone: the id is still held and read, but toString() gives
    // just "Stamped".
    KV_DESCRIBED_RECORD_WITH(Stamped, (records::Rules{.text = records::Text::NameOnly}), TEST_STAMPED_FIELDS)
    static constexpr records::Reading reading{"Unreadable stamped"};
};
// Shares its table with Stamped, so a conversion between the two has nothing to parse and shows
// just what becomes of an absent stamp.
struct SentStamped {
    KV_DESCRIBED_RECORD(SentStamped, TEST_STAMPED_FIELDS)
    static constexpr records::Reading reading{"Unreadable stamped"};
};

// The price has three decimals and the total two, so a test can tell an exact amount (8.325 kept
// whole) from money held in cents (2498).
Json line(std::int64_t id) {
    return Json{{"id", id}, {"name", "Mint tea"}, {"price", 8.325}, {"total", 24.98}};
}

// Built afresh on each call, so a test may change its copy freely. Some values are picked to show
// a conversion: 30.9 days reads as 30, and the integer 945 is written back as 945.0.
Json document() {
    return Json{{"id", 7},
                {"number", "D-7"},
                {"day", "2026-03-01"},
                {"customer", "Amina"},
                {"status", "sent"},
                {"days", 30.9},
                {"total", 945},
                {"note", "Back door"},
                {"lines", Json::array({line(1), line(2)})}};
}

// Sends one document through the one-pass reader as text, either as a bare list or inside a reply
// with "success" and "data". The result is empty when the reader refuses the list.
std::optional<std::vector<SentDocument>> onePass(const Json& doc, bool envelope) {
    const Json text = envelope ? Json{{"success", true}, {"data", Json::array({doc})}} : Json::array({doc});
    // The shape must match the text built above; both follow from the same flag.
    return records::readList<SentDocument>(
        QByteArray::fromStdString(text.dump()),
        envelope ? json::one_pass::ListShape::Envelope : json::one_pass::ListShape::Bare);
}

// Runs each case through three readings: strict, one-pass over a bare list and one-pass over an
// envelope. They must accept the same documents with equal values and refuse the same ones, though
// the strict reading alone gives a message.
TEST(DescribedRecord, ReadsStrictlyNamingTheRecordAndTheKeyAndOnePassAgrees) {
    struct Case {
        const char* what;
        // Edits a fresh document in place, so no case sees the change of another.
        std::function<void(Json&)> change;
        const char* error;  // nullptr: reads
    };
    // The messages also pin the order of reading. A fault in the id itself gives "Unreadable
    // document: ...", as there is no id to name yet, while a fault in a later key gives
    // "Unreadable document 7: ...". A fault inside a line is told in the line's own words, without
    // the document's id.
    const Case cases[] = {
        {"as sent", [](Json&) {}, nullptr},
        {"an id as the real 7.0", [](Json& d) { d["id"] = 7.0; }, nullptr},
        {"optional and defaulted keys null",
         [](Json& d) { d["customer"] = d["status"] = d["total"] = nullptr; }, nullptr},
        {"optional and defaulted keys absent",
         [](Json& d) {
             // These five are the rows of the table not marked required; id, number, day and lines
             // remain.
             for (const char* key : {"customer", "status", "days", "total", "note"}) d.erase(key);
         },
         nullptr},
        {"a day that is no day still reads as text", [](Json& d) { d["day"] = "yesterday"; }, nullptr},
        {"an id as text", [](Json& d) { d["id"] = "7"; }, "Unreadable document: \"id\" must be a number"},
        {"an id of 0", [](Json& d) { d["id"] = 0; }, "Unreadable document: \"id\" is out of range"},
        {"a missing key, named once the id is read", [](Json& d) { d.erase("number"); },
         "Unreadable document 7: \"number\" is missing"},
        {"a required key null", [](Json& d) { d["day"] = nullptr; },
         "Unreadable document 7: \"day\" is missing"},
        {"an amount as text", [](Json& d) { d["total"] = "945"; },
         "Unreadable document 7: \"total\" must be a number"},
        {"an amount beyond cents", [](Json& d) { d["total"] = 1e300; },
         "Unreadable document 7: \"total\" is out of range"},
        {"a number where text belongs", [](Json& d) { d["status"] = 3; },
         "Unreadable document 7: \"status\" must be text or null"},
        {"text too long", [](Json& d) { d["number"] = std::string(json::kTextLimit + 1, 'x'); },
         "Unreadable document 7: \"number\" is too long"},
        {"long text within its own limit",
         [](Json& d) { d["note"] = std::string(json::kTextLimit + 1, 'x'); }, nullptr},
        {"no lines", [](Json& d) { d.erase("lines"); }, "Unreadable document 7: \"lines\" is missing"},
        {"lines that are no list", [](Json& d) { d["lines"] = Json::object(); },
         "Unreadable document 7: \"lines\" must be a list"},
        {"a line that is no object", [](Json& d) { d["lines"][1] = 3; },
         "Unreadable line: not a JSON object"},
        {"a line's price as text", [](Json& d) { d["lines"][0]["price"] = "8"; },
         "Unreadable line: \"price\" must be a number"},
    };
    for (const Case& c : cases) {
        Json d = document();
        c.change(d);
        // Both one-pass readings are made before the branch, because accepted and refused cases
        // alike are checked against them.
        const auto fromFile = onePass(d, false);
        const auto fromReply = onePass(d, true);
        if (!c.error) {
            const SentDocument read = SentDocument::fromJson(d);
            // An assertion that stops the test, since the next lines look inside both results.
            ASSERT_TRUE(fromFile && fromReply) << c.what;
            EXPECT_EQ(fromFile->at(0), read) << c.what;
            EXPECT_EQ(*fromReply, *fromFile) << c.what;
            continue;
        }
        // A refused one-pass reading is just an empty result, so the wording is checked on the
        // strict reading below.
        EXPECT_FALSE(fromFile) << c.what;
        EXPECT_FALSE(fromReply) << c.what;
        try {
            // The kind is passed in so that the check on it below shows it travels with the error,
            // also out of a nested line.
            SentDocument::fromJson(d, ErrorKind::Cache);
            // Reached when the reading wrongly succeeds. It records the failure without ending the
            // test, so the remaining cases still run.
            ADD_FAILURE() << c.what;
        } catch (const Exception& e) {
            EXPECT_EQ(e.message().toStdString(), c.error) << c.what;
            EXPECT_EQ(e.kind(), ErrorKind::Cache) << c.what << ": the kind given, nested lines too";
        }
    }

    // Reading without an error is not enough: the values standing in for absent keys are checked
    // too. An optional key gives none, status its default "draft", and days and total a zero.
    Json d = document();
    for (const char* key : {"customer", "status", "days", "total", "note"}) d.erase(key);
    const SentDocument bare = SentDocument::fromJson(d);
    EXPECT_FALSE(bare.customer);
    EXPECT_EQ(bare.status, "draft");
    EXPECT_EQ(bare.days, 0);
    EXPECT_EQ(bare.total, Money());
    EXPECT_FALSE(bare.note);

    // The numbers traced: 30.9 days becomes 30, 945 becomes 94500 cents, and 24.98 becomes 2498
    // cents, while the price keeps its third decimal.
    const SentDocument full = SentDocument::fromJson(document());
    EXPECT_EQ(full.days, 30) << "a count's fraction is dropped";
    EXPECT_EQ(full.total, Money::fromCents(94500));
    EXPECT_EQ(full.lines.at(1).price, ExactAmount::of(8.325));
    EXPECT_EQ(full.lines.at(1).total, Money::fromCents(2498));
}

// Compares the two writers, toJson() and writeList(), with a hand-written text and with each
// other, then reads both results back.
TEST(DescribedRecord, WritesEveryKeyInOrderAsDocumentAndAsTheSameBytes) {
    Json d = document();
    // The real 7.0 is accepted as an id and must come out as the integer 7.
    d["id"] = 7.0;
    d["customer"] = nullptr;
    d.erase("note");
    // A key outside the table is passed over by the reading, so it must not reappear in what is
    // written.
    d["unknown"] = "left";
    d["lines"][0]["price"] = 10;
    // A quote, a line break, a backslash, a control character and letters beyond ASCII: the
    // characters on which two writers of JSON text could part ways.
    d["lines"][1]["name"] = "Th\u00e9 \"vert\"\n\\ \u0001 مرحبا";
    const SentDocument read = SentDocument::fromJson(d);

    // A raw literal, so the escapes in it are JSON's and are undone by Json::parse. Both sides are
    // then compared as dumped text, where the order of the keys and 945.0 against 945 make a
    // difference.
    const std::string expected =
        R"({"id":7,"number":"D-7","day":"2026-03-01","customer":null,"status":"sent","days":30,"total":945.0,)"
        R"("lines":[{"id":1,"name":"Mint tea","price":10.0,"total":24.98},)"
        R"({"id":2,"name":"Th\u00e9 \"vert\"\n\\ \u0001 \u0645\u0631\u062d\u0628\u0627","price":8.325,"total":24.98}]})";
    EXPECT_EQ(read.toJson().dump(), Json::parse(expected).dump())
        << "keys in order, null for an absent optional value, nothing for one left out, amounts as doubles";
    EXPECT_EQ(read.toJson().dump().find("unknown"), std::string::npos);

    const SentDocument other = SentDocument::fromJson(document());
    const std::vector<SentDocument> list = {read, other};
    // The list writer must give byte for byte what dumping the documents one by one into an array
    // gives, so either may be used for the same data.
    EXPECT_EQ(records::writeList(list).toStdString(), Json::array({read.toJson(), other.toJson()}).dump());
    // The round trip holds for absent values too: the customer written as null and the note not
    // written at all both read back as none.
    EXPECT_EQ(SentDocument::fromJson(read.toJson()), read);
    EXPECT_EQ(records::readList<SentDocument>(records::writeList(list), json::one_pass::ListShape::Bare),
              list);

    // Amounts written are the doubles today's readers gave: 21.6 stays 21.6, 0.1 + 0.2 is 0.3.
    Json amounts = document();
    // Read as money, 21.6 is 2160 cents and writes back as 21.6, while 0.30000000000000004 is
    // taken to 30 cents and loses its stray digits.
    amounts["total"] = 21.6;
    amounts["lines"][0]["total"] = 0.30000000000000004;
    const Json written = SentDocument::fromJson(amounts).toJson();
    EXPECT_EQ(written["total"].dump(), "21.6");
    EXPECT_EQ(written["lines"][0]["total"].dump(), "0.3");
}

TEST(DescribedRecord, EachFieldCountsForEqualityHashAndText) {
    // Made by conversion, so its day is a parsed date-time and not a text.
    const Document base = records::convert<Document>(SentDocument::fromJson(document()));
    // Each entry changes one thing, often by the least that must still count: one second, the zone
    // of the same moment, the case of "sent", or 8.32 for 8.325. A field added to the table needs
    // an entry here to be covered.
    const std::pair<const char*, std::function<void(Document&)>> changes[] = {
        {"id", [](Document& d) { d.id = 8; }},
        {"number", [](Document& d) { d.number = "D-8"; }},
        {"day", [](Document& d) { d.day = d.day.addSecs(1); }},
        {"the day's zone", [](Document& d) { d.day = d.day.toUTC(); }},
        {"customer", [](Document& d) { d.customer.reset(); }},
        {"status", [](Document& d) { d.status = "Sent"; }},
        {"days", [](Document& d) { d.days = 0; }},
        {"total", [](Document& d) { d.total = Money::fromCents(1); }},
        {"note", [](Document& d) { d.note = ""; }},
        {"a line's price", [](Document& d) { d.lines[0].price = ExactAmount::of(8.32); }},
        {"a line fewer", [](Document& d) { d.lines.pop_back(); }},
    };
    for (const auto& [what, change] : changes) {
        Document changed = base;
        change(changed);
        EXPECT_FALSE(changed == base) << what;
        // The text must show the difference as well, including a zone changed at the same moment.
        EXPECT_NE(changed.toString(), base.toString()) << what;
    }
    // The reverse check: equal values reached another way, such as 945.0 from a double instead of
    // 945 from JSON, must compare equal and therefore hash equal, or a hash table would lose them.
    Document same = base;
    same.lines[0].price = ExactAmount::of(8.3250);
    same.total = Money::fromDouble(945.0);
    EXPECT_EQ(same, base);
    EXPECT_EQ(qHash(same), qHash(base));
    EXPECT_EQ(qHash(base, 1), qHash(base, 1));

    EXPECT_EQ(base.lines[0].toString(), "Line(id: 1, name: Mint tea, price: 8.325, total: 24.98)");
    EXPECT_TRUE(base.toString().startsWith("Document(id: 7, number: D-7, day: "))
        << base.toString().toStdString();
    EXPECT_TRUE(base.toString().contains("days: 30, total: 945.0, note: Back door, lines: [Line(id: 1,"))
        << "amounts shown as the double they are written as";
    // The id is set to show that it stays out of the text.
    const Stamped stamped{.id = "s-1", .created = std::nullopt};
    EXPECT_EQ(stamped.toString(), "Stamped");
}

TEST(DescribedRecord, ConvertsBetweenFormsByNameParsingWhatDiffersAndNamingTheRecordOnFailure) {
    const SentDocument sent = SentDocument::fromJson(document());
    // Fields are matched by name. The day goes through ParsedDay::from because its kinds differ in
    // the two forms, while number and lines arrive unchanged.
    const Document parsed = records::convert<Document>(sent);
    EXPECT_EQ(parsed.day, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(parsed.number, sent.number);
    EXPECT_EQ(parsed.lines, sent.lines);

    Json bad = document();
    bad["day"] = "01/03/2026";
    // The wire form holds the day as plain text, so this reading accepts anything written there;
    // the fault first shows when the day is parsed in the conversion.
    const SentDocument unparsed = SentDocument::fromJson(bad);  // reads
    try {
        // `now` can stay empty because Document has no field that takes the conversion's time.
        records::convert<Document>(unparsed, records::Conversion{.kind = ErrorKind::Cache, .now = {}});
        FAIL();
    } catch (const Exception& e) {
        // No JSON is at hand any more, so the 7 in the message comes from the id held by the
        // record being converted.
        EXPECT_EQ(e.message(), "Unreadable document 7: \"day\" is not a day");
        EXPECT_EQ(e.kind(), ErrorKind::Cache);
    }

    // The one-pass reading of the parsed form agrees with the conversion, and refuses what it refuses.
    const auto records =
        records::readList<Document>(QByteArray::fromStdString(Json::array({document(), document()}).dump()),
                                    json::one_pass::ListShape::Bare);
    ASSERT_TRUE(records);
    EXPECT_EQ(records->at(1), parsed);
    // Here the day is parsed while reading, so the same bad day refuses the list at once.
    EXPECT_FALSE(records::readList<Document>(QByteArray::fromStdString(Json::array({bad}).dump()),
                                             json::one_pass::ListShape::Bare));

    // A stamp the server left out takes the conversion's time.
    const QDateTime now(QDate(2026, 1, 2), QTime(10, 30));
    EXPECT_EQ(
        records::convert<Stamped>(SentStamped{.id = "s", .created = std::nullopt}, {.kind = {}, .now = now})
            .created,
        now);
}

// A list's records read and written one at a time: the same text as the whole list read and written.
TEST(DescribedRecord, AListRewrittenGivesTheTextOfItsRecords) {
    // Ids and days differ per record, so records swapped, repeated or dropped in the rewriting
    // would change the text. The day is built with a fixed "0", which holds up to n = 9.
    Json list = Json::array();
    for (int n = 1; n <= 3; ++n) {
        Json d = document();
        d["id"] = n;
        d["day"] = "2026-03-0" + std::to_string(n);
        list.push_back(std::move(d));
    }
    const QByteArray bytes = QByteArray::fromStdString(list.dump());
    const auto sent = records::readList<SentDocument>(bytes, json::one_pass::ListShape::Bare);
    ASSERT_TRUE(sent);
    // The third argument is given here and left out below; the resulting text must be the same.
    EXPECT_EQ(records::rewriteList<SentDocument>(bytes, json::one_pass::ListShape::Bare, 64),
              records::writeList(*sent));
    const QByteArray envelope = QByteArray::fromStdString(Json{{"success", true}, {"data", list}}.dump());
    // The envelope is read but not written back: the result is the bare list, the same bytes as
    // for the bare input.
    EXPECT_EQ(records::rewriteList<SentDocument>(envelope, json::one_pass::ListShape::Envelope),
              records::writeList(*sent));
    // An empty list is a valid result, "[]", and not the empty optional that stands for a refusal.
    EXPECT_EQ(records::rewriteList<SentDocument>("[]", json::one_pass::ListShape::Bare), "[]");

    // A list the records' reading refuses gives nothing.
    Json refused = list;
    // Only the second of three records is at fault, yet nothing is returned, not even the first
    // record already found readable.
    refused[1]["lines"] = nullptr;
    EXPECT_FALSE(records::rewriteList<SentDocument>(QByteArray::fromStdString(refused.dump()),
                                                    json::one_pass::ListShape::Bare));
}

// Plain texts of a long list: those that come back across it (a code on many rows) are one text
// kept once, for the lists read after it too; those that nearly all differ (ids) are each their own;
// the values are the same either way, wherever in the list a text first comes back.
// clang-format off
#define TEST_CODED_FIELDS(X)                                \
    X(id,    records::Text, "id",    required, {})          \
    X(code,  records::Text, "code",  required, {})          \
    X(later, records::Text, "later", optional, {})
// clang-format on
struct Coded {
    // The three fields are of the same kind of text, so whether a text is shared depends on the
    // values met in the list and not on the table.
    KV_DESCRIBED_RECORD(Coded, TEST_CODED_FIELDS)
    static constexpr records::Reading reading{"Unreadable coded"};
};

TEST(DescribedRecord, AListKeepsATextThatComesBackOnceAndEachIdItsOwn) {
    Json list = Json::array();
    // The codes have 30 values over 1200 rows, so each comes back every 30 rows, while no id comes
    // back at all. `later` looks like an id for its first 400 rows and like a code afterwards, so
    // a choice made on the first rows alone must not spoil its values.
    for (int n = 0; n < 1200; ++n) {
        // `later` differs on each of the first 400 rows, then takes two values.
        list.push_back(Json{{"id", "row-" + std::to_string(n)},
                            {"code", "C" + std::to_string(n % 30)},
                            {"later", n < 400 ? "L" + std::to_string(n) : (n % 2 ? "odd" : "even")}});
    }
    const auto read =
        records::readList<Coded>(QByteArray::fromStdString(list.dump()), json::one_pass::ListShape::Bare);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), list.size());
    // Sharing must not alter a value, so each row is compared with the strict reading of the same
    // row.
    for (std::size_t i = 0; i < list.size(); ++i) EXPECT_EQ(read->at(i), Coded::fromJson(list[i])) << i;
    // Equal texts may still be two copies, so the check is on shared storage. Rows 1199 and 29
    // both hold "C29", as 1199 = 39 * 30 + 29; rows 5 and 35 both hold "C5".
    EXPECT_TRUE(read->at(1199).code.isSharedWith(read->at(29).code));
    EXPECT_TRUE(read->at(5).code.isSharedWith(read->at(35).code)) << "among the first rows too";
    EXPECT_FALSE(read->at(1).id.isSharedWith(read->at(2).id));
    EXPECT_EQ(read->at(1001).later, "odd");
    EXPECT_EQ(read->at(1100).later, "even");

    // The next list (the next page) shares the texts that came back with this one, not its ids.
    const auto next =
        records::readList<Coded>(QByteArray::fromStdString(list.dump()), json::one_pass::ListShape::Bare);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, *read);
    // The same bytes were read a second time, so the values are equal anyway; what counts is that
    // the code is the very text the first list holds.
    EXPECT_TRUE(next->at(5).code.isSharedWith(read->at(5).code));
    EXPECT_TRUE(next->at(1199).code.isSharedWith(read->at(1199).code));
    // Both texts are "row-1", yet they are separate: a text that did not come back within its list
    // is not kept for the next one.
    EXPECT_FALSE(next->at(1).id.isSharedWith(read->at(1).id));
}

// A record carrying a mark this terminal keeps on it: never read nor written, but compared and shown.
// clang-format off
#define TEST_MARKED_FIELDS(X)                                  \
    X(id,     records::WholeId,       "id", required, {})      \
    X(marked, records::Kept<QString>, "",   keptHere, {})
// clang-format on
struct Marked {
    KV_DESCRIBED_RECORD(Marked, TEST_MARKED_FIELDS)
    static constexpr records::Reading reading{"Unreadable marked"};
};

TEST(DescribedRecord, AMemberKeptHereIsNeitherReadNorWrittenButCounts) {
    // A value is sent both under the key the table gives and under the member's own name; neither
    // may end up in the member.
    const Json sent = Json{{"id", 4}, {"", "sent"}, {"marked", "sent"}};
    EXPECT_FALSE(Marked::fromJson(sent).marked);
    const auto list = records::readList<Marked>(QByteArray::fromStdString(Json::array({sent}).dump()),
                                                json::one_pass::ListShape::Bare);
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->at(0).marked);

    const Marked marked{.id = 4, .marked = QStringLiteral("waiting")};
    EXPECT_EQ(marked.toJson().dump(), R"({"id":4})");
    // The direct writer is a second path beside toJson(), so it is checked on its own to leave the
    // mark out.
    json::JsonWriter w;
    records::write(w, marked);
    EXPECT_EQ(w.take(), R"({"id":4})");
    // Two records that write the same JSON can therefore be unequal: the mark counts although it
    // is never sent.
    EXPECT_FALSE(marked == Marked{.id = 4});
    EXPECT_NE(qHash(marked), qHash(Marked{.id = 4}));
    EXPECT_EQ(marked.toString(), "Marked(id: 4, marked: waiting)");
}

// A text the wire may leave out, held as a std::optional<QString> in one form and in a QString's room
// (records::OptionalText) in the other: both must read, write, compare and hash alike.
// clang-format off
#define TEST_NOTED_FIELDS(X)                  \
    X(id,   records::WholeId, "id",   required, {}) \
    X(note, Note,             "note", optional, {})
// clang-format on
struct NotedAsOptional {
    using Note = records::Text;
    KV_DESCRIBED_RECORD(NotedAsOptional, TEST_NOTED_FIELDS)
    static constexpr records::Reading reading{"Unreadable noted"};
};
struct Noted {
    using Note = records::OptionalTextOf<records::Text>;
    KV_DESCRIBED_RECORD(Noted, TEST_NOTED_FIELDS)
    static constexpr records::Reading reading{"Unreadable noted"};
};
// The wrapper may add no room of its own, so the state "none" has to fit in what a QString already
// takes.
static_assert(sizeof(records::OptionalText) == sizeof(QString));

// Uses the std::optional form as the yardstick: it is first checked against the expected note,
// then the compact form must agree with it in value, in dumped text and in written bytes.
TEST(DescribedRecord, ATextHeldInAQStringsRoomReadsAndWritesAsAnOptionalText) {
    struct Case {
        const char* name;
        Json sent;
        std::optional<QString> note;
    };
    // Absent and null both read as none, but "" is a given note. The last two columns are what is
    // sent and what must be held.
    const Case cases[] = {
        {"absent", Json{{"id", 1}}, std::nullopt},
        {"null", Json{{"id", 1}, {"note", nullptr}}, std::nullopt},
        {"empty", Json{{"id", 1}, {"note", ""}}, QString()},  // given, though empty
        {"text", Json{{"id", 1}, {"note", "back door"}}, QStringLiteral("back door")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Noted noted = Noted::fromJson(c.sent);
        const NotedAsOptional optional = NotedAsOptional::fromJson(c.sent);
        ASSERT_EQ(optional.note, c.note);
        EXPECT_EQ(noted.note.has_value(), c.note.has_value());
        EXPECT_EQ(std::optional<QString>(noted.note), c.note);
        const auto list = records::readList<Noted>(QByteArray::fromStdString(Json::array({c.sent}).dump()),
                                                   json::one_pass::ListShape::Bare);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->at(0), noted);

        EXPECT_EQ(noted.toJson().dump(), optional.toJson().dump());
        json::JsonWriter w;
        records::write(w, noted);
        EXPECT_EQ(w.take().toStdString(), optional.toJson().dump());
        // Building the record from a std::optional must give the same hash as reading it from
        // JSON.
        EXPECT_EQ(qHash(Noted{.id = 1, .note = c.note}), qHash(noted));
    }
    // None and an empty text differ, as two std::optional<QString> do.
    const Noted none{.id = 1, .note = std::nullopt};
    // A default QString is null in Qt's sense, yet it was given here, so it has to count as
    // present and be written as "" and not as null.
    const Noted empty{.id = 1, .note = QString()};
    EXPECT_TRUE(empty.note);
    EXPECT_FALSE(none == empty);
    EXPECT_NE(qHash(none), qHash(empty));
    EXPECT_EQ(empty.toJson().dump(), R"({"id":1,"note":""})");
    EXPECT_EQ(none.toJson().dump(), R"({"id":1,"note":null})");
}

// Two forms of a record where the wire carries more than the record holds: the wire form keeps the
// line's order id and may leave out its creation time; the record holds no order id (its order has
// it) and always a creation time.
// An ISO-8601 date-time that takes the conversion's time when the other form has none.
struct TestStamp : records::IsoDateTime {
    // Called by a conversion whose source has no time; reading has no such moment to offer and
    // leaves the field without one.
    static QDateTime whenAbsent(const records::Conversion& c) { return c.now; }
    template <class Value, class Texts>
    static QDateTime readOnePass(Value v, Texts& texts) {
        return texts.date(v, [](std::string_view text) -> std::optional<QDateTime> {
            QDateTime at = QDateTime::fromString(QString::fromUtf8(text.data(), qsizetype(text.size())),
                                                 Qt::ISODateWithMs);
            // Giving nothing refuses the value, and an invalid date-time must not pass as a value,
            // since that is how Held shows a time that was left out.
            if (!at.isValid()) return std::nullopt;
            return at;
        });
    }
};

// clang-format off
#define TEST_HELD_FIELDS(X)                                         \
    X(id,      records::Text, "id",      required, {})              \
    X(orderId, OrderId,       "orderId", required, {})              \
    X(created, Created,       "created", optional, {})              \
    X(note,    records::Text, "note",    optional, {})
// clang-format on
struct WireHeld {
    using OrderId = records::Text;
    using Created = records::IsoDateTime;
    // With these aliases the record holds what was sent: the order id as text and the creation
    // time as an optional.
    KV_DESCRIBED_RECORD(WireHeld, TEST_HELD_FIELDS)
    static constexpr records::Reading reading{"Unreadable held"};
};
struct Held {
    using OrderId = records::WireOnly<records::Text>;
    using Created = records::AlwaysHeld<TestStamp>;
    // The same table gives another struct here: WireOnly leaves no orderId member at all, and
    // AlwaysHeld makes created a plain QDateTime although its row says optional.
    KV_DESCRIBED_RECORD(Held, TEST_HELD_FIELDS)
    static constexpr records::Reading reading{"Unreadable held"};
};
static_assert(std::is_same_v<decltype(Held::created), QDateTime>);
static_assert(std::is_same_v<decltype(WireHeld::created), std::optional<QDateTime>>);

TEST(DescribedRecord, AFieldOnTheWireOnlyIsCheckedButNotHeldAndOneAlwaysHeldIsNoOptional) {
    const QDateTime at(QDate(2026, 3, 1), QTime(8, 30), Qt::UTC);
    const Json sent{{"id", "l-1"}, {"orderId", "po-1"}, {"created", "2026-03-01T08:30:00.000Z"}};

    // The record refuses what the wire form refuses, naming the same key, strictly and in one pass.
    const std::pair<Json, const char*> refused[] = {
        {Json{{"id", "l-1"}}, "Unreadable held: \"orderId\" is missing"},
        {Json{{"id", "l-1"}, {"orderId", 7}}, "Unreadable held: \"orderId\" must be text"},
        {Json{{"id", "l-1"}, {"orderId", nullptr}}, "Unreadable held: \"orderId\" is missing"},
    };
    for (const auto& [json, message] : refused) {
        // The two readers are wrapped in std::function because each lambda has its own type and a
        // braced list needs a single one.
        for (const auto& read : {std::function<void()>([&] { (void)WireHeld::fromJson(json); }),
                                 std::function<void()>([&] { (void)Held::fromJson(json); })}) {
            try {
                read();
                ADD_FAILURE() << json.dump();
            } catch (const Exception& e) {
                EXPECT_EQ(e.message(), message) << json.dump();
            }
        }
        const QByteArray bytes = QByteArray::fromStdString(Json::array({json}).dump());
        EXPECT_FALSE(records::readList<Held>(bytes, json::one_pass::ListShape::Bare)) << json.dump();
    }

    const Held held = Held::fromJson(sent);
    EXPECT_EQ(held.created, at);
    const auto list = records::readList<Held>(QByteArray::fromStdString(Json::array({sent}).dump()),
                                              json::one_pass::ListShape::Bare);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->at(0), held);

    // Never written; an always-held field is written even when it holds nothing.
    EXPECT_EQ(held.toJson().dump(), R"({"id":"l-1","created":"2026-03-01T08:30:00.000Z","note":null})");
    // With no optional to hold none, an unset time is an invalid QDateTime, and it is written as
    // an empty text, unlike the absent note, which is written as null.
    EXPECT_EQ(Held{.id = "l-2"}.toJson().dump(), R"({"id":"l-2","created":"","note":null})");
    json::JsonWriter w;
    records::write(w, Held{.id = "l-2"});
    EXPECT_EQ(w.take(), R"({"id":"l-2","created":"","note":null})");
    // Strict reading does not fill in the time: the field stays an invalid date-time. Taking the
    // current time belongs to the conversion further down.
    EXPECT_EQ(Held::fromJson(Json{{"id", "l-3"}, {"orderId", "po-1"}}).created, QDateTime());

    // Equality, hash and text do not see it.
    Held other = Held::fromJson(Json{{"id", "l-1"}, {"orderId", "po-9"}, {"created", sent["created"]}});
    EXPECT_EQ(other, held);
    EXPECT_EQ(qHash(other), qHash(held));
    EXPECT_EQ(held.toString(), "Held(id: l-1, created: 2026-03-01T08:30:00.000Z, note: null)");

    // Converted into the wire form the order id keeps its initial value; out of it, it is dropped. A
    // creation time the wire left out is the conversion's time.
    const WireHeld back = records::convert<WireHeld>(held);
    // The order id is gone for good once a record has been converted to Held and back, so a wire
    // form made this way has an empty one.
    EXPECT_EQ(back.orderId, QString());
    EXPECT_EQ(back.created, std::optional<QDateTime>(at));
    const QDateTime now(QDate(2026, 1, 2), QTime(10, 30));
    EXPECT_EQ(records::convert<Held>(WireHeld{.id = "l-4", .orderId = "po-1", .created = std::nullopt},
                                     {.kind = {}, .now = now})
                  .created,
              now);
}

TEST(DescribedRecord, GivesTheDefaultColumnsOfTheFieldsThatNameOne) {
    // Three rows of the document's table carry a title key, and the columns come in the order of
    // those rows. The total of a line, also titled "col_total", belongs to another record and adds
    // none.
    const std::vector<Column<SentDocument>> all = records::columns<SentDocument>();
    std::vector<QString> titles;
    for (const auto& c : all) titles.push_back(c.titleKey);
    EXPECT_EQ(titles, (std::vector<QString>{"col_reference", "col_status", "col_total"}));

    const SentDocument d = SentDocument::fromJson(document());
    // A column is picked by its member, so a renamed field fails to compile instead of giving an
    // empty column.
    const Column<SentDocument> total = records::column<&SentDocument::total>();
    EXPECT_EQ(total.kind, CellKind::money);
    EXPECT_TRUE(total.numeric);
    // The cell shows two decimals, while its value stays the number 945.0.
    EXPECT_EQ(total.text(d), "945.00");
    EXPECT_EQ(total.value(d).toDouble(), 945.0);
    const Column<Line> name = records::column<&Line::name>();
    EXPECT_EQ(name.titleKey, "col_name");
    EXPECT_EQ(name.kind, CellKind::text);
    EXPECT_EQ(name.text(d.lines[0]), "Mint tea");
}

}  // namespace
}  // namespace kv
