// Equality, hashing and the text form of records, all from one field list.
#include <gtest/gtest.h>

#include <QSet>
#include <QTimeZone>

#include <functional>
#include <optional>
#include <vector>

#include "core/money/money.h"
#include "core/util/record_fields.h"

namespace kv::fields_test {

enum class Tone { plain, loud };
QString toString(Tone tone) {
    return tone == Tone::loud ? QStringLiteral("Tone.loud") : QStringLiteral("Tone.plain");
}
enum class Size { small, large };  // no text of its own: shown by its value

struct Line {
    std::int64_t id = 0;
    QString name;
    double quantity = 0;
    Money price;

    KV_RECORD(Line, id, name, quantity, price)
};

// One record with many kinds of field: enums with and without a text, optionals, date-times, JSON
// and a list of records.
struct Ticket {
    std::int64_t id = 0;
    QString title;
    std::optional<QString> note;
    Tone tone = Tone::plain;
    // Prints as a number, so Size::large shows as size: 1.
    Size size = Size::small;
    QDateTime openedAt;
    std::optional<QDateTime> closedAt;
    Json extra = Json::object();
    std::vector<Line> lines;
    double total = 0;
    // Figures attached for display: shown, not compared.
    std::vector<std::pair<QString, double>> breakdown;

    // The order here is the order in the text form. KV_TEXT_ONLY prints breakdown but keeps it out
    // of equality and the hash.
    KV_RECORD(Ticket, id, title, note, tone, size, openedAt, closedAt, extra, lines, total,
              KV_TEXT_ONLY(breakdown))
};

// Two records with the same fields and different names.
struct Kilo {
    double value = 0;
    KV_RECORD(Kilo, value)
};
struct Litre {
    double value = 0;
    KV_RECORD(Litre, value)
};

// A record whose date-times keep whether they were given with a zone.
struct Dated {
    QString name;
    QDateTime at;
    std::optional<QDateTime> until;
    KV_RECORD_KEEPING_ZONES(Dated, name, at, until)
};

// A record whose text form is its name alone, and one shown under another name.
struct Supplier {
    QString id;
    QString name;
    // The parentheses around the rules are needed: the preprocessor splits macro arguments at
    // commas inside braces, but not inside parentheses.
    KV_RECORD_WITH(Supplier,
                   (record::Rules{.equality = record::Equality::KeepingZones,
                                  .text = record::Text::NameOnly}),
                   id, name)
};
struct AddLine {
    // Takes the place of the type's name in the text form.
    static constexpr std::string_view textName = "TicketEvent.addLine";
    Line line;
    double quantity = 1;
    KV_RECORD(AddLine, line, quantity)
};

}  // namespace kv::fields_test

using namespace kv;
using namespace kv::fields_test;

namespace {

// In UTC, so the expected text ends in Z whatever the machine's zone.
const QDateTime kNoon = QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);

// Builds a new, equal record on each call. The total is given, not computed, but fits the lines: 2
// x 12.50 + 0.25 x 8.99 = 27.2475, rounded to 27.25.
Ticket ticket() {
    return Ticket{
        .id = 7,
        .title = "Table 4",
        .note = std::nullopt,
        .tone = Tone::loud,
        .size = Size::large,
        .openedAt = kNoon,
        .closedAt = std::nullopt,
        .extra = Json{{"seats", 4}, {"tags", Json::array({"window"})}},
        .lines = {Line{.id = 1, .name = "Tea", .quantity = 2, .price = Money::fromCents(1250)},
                  Line{.id = 2, .name = "Olives", .quantity = 0.25, .price = Money::fromCents(899)}},
        .total = 27.25,
        .breakdown = {{"cash", 27.25}},
    };
}

}  // namespace

TEST(RecordFieldsTest, EveryListedFieldDecidesEqualityAndTheHashFollows) {
    const Ticket base = ticket();
    EXPECT_EQ(ticket(), base);
    EXPECT_EQ(qHash(ticket()), qHash(base));

    const struct {
        const char* what;
        std::function<void(Ticket&)> change;
    } changes[] = {
        {"id", [](Ticket& t) { t.id = 8; }},
        {"title", [](Ticket& t) { t.title = "Table 5"; }},
        {"note set", [](Ticket& t) { t.note = ""; }},
        {"tone", [](Ticket& t) { t.tone = Tone::plain; }},
        {"size", [](Ticket& t) { t.size = Size::small; }},
        {"opened", [](Ticket& t) { t.openedAt = t.openedAt.addSecs(1); }},
        {"closed set", [](Ticket& t) { t.closedAt = kNoon; }},
        {"json value", [](Ticket& t) { t.extra["seats"] = 5; }},
        {"json key order",
         [](Ticket& t) {
             // The same keys and values in another order make the JSON differ.
             t.extra = Json{{"tags", Json::array({"window"})}, {"seats", 4}};
         }},
        {"a line's price", [](Ticket& t) { t.lines[1].price = Money::fromCents(900); }},
        {"a line less", [](Ticket& t) { t.lines.pop_back(); }},
        {"total", [](Ticket& t) { t.total = 27.26; }},
    };
    for (const auto& c : changes) {
        Ticket changed = base;
        c.change(changed);
        EXPECT_NE(changed, base) << c.what;
        // Unequal records may share a hash in principle; with these fixed values a match would
        // point to a field left out of the hash.
        EXPECT_NE(qHash(changed), qHash(base)) << c.what;
    }
}

TEST(RecordFieldsTest, EqualValuesHashAlikeHoweverTheyAreHeld) {
    const struct {
        const char* what;
        std::function<void(Ticket&)> change;
    } sameValue[] = {
        {"a text-only figure",
         [](Ticket& t) {
             t.breakdown = {{"card", 27.25}};
         }},
        {"7 as 7.0 in JSON", [](Ticket& t) { t.extra["seats"] = 4.0; }},
        {"-0.0 for 0", [](Ticket& t) { t.lines[0].quantity = 2.0, t.total = 27.25; }},
        {"the same instant in another zone",
         [](Ticket& t) { t.openedAt = kNoon.toTimeZone(QTimeZone(3600)); }},
    };
    for (const auto& c : sameValue) {
        Ticket changed = ticket();
        c.change(changed);
        EXPECT_EQ(changed, ticket()) << c.what;
        EXPECT_EQ(qHash(changed), qHash(ticket())) << c.what;
    }
    EXPECT_EQ(Kilo{-0.0}, Kilo{0.0});
    // -0.0 equals 0.0 but has a different sign bit, so hashing the raw bytes would break the rule.
    EXPECT_EQ(qHash(Kilo{-0.0}), qHash(Kilo{0.0}));

    const QSet<Ticket> set{ticket()};
    // Lookup goes by hash and then by equality, so a separately built ticket is found only if both
    // agree.
    EXPECT_TRUE(set.contains(ticket()));
}

TEST(RecordFieldsTest, TheKindOfRecordIsPartOfTheHash) {
    // Both hold one double of the same value, so only the type can make the hashes differ.
    EXPECT_NE(qHash(Kilo{2.5}), qHash(Litre{2.5}));
    EXPECT_NE(qHash(Kilo{2.5}, 1), qHash(Kilo{2.5}, 2)) << "the seed is used";
}

TEST(RecordFieldsTest, TheTextFormNamesEveryFieldInItsOrder) {
    // Doubles show at least one decimal, Money two, an unset optional null, and texts go without
    // quotes. The pairs of breakdown print like a map.
    EXPECT_EQ(ticket().toString().toStdString(),
              "Ticket(id: 7, title: Table 4, note: null, tone: Tone.loud, size: 1, "
              "openedAt: 2025-03-01T12:00:00.000Z, closedAt: null, extra: {seats: 4, tags: [window]}, "
              "lines: [Line(id: 1, name: Tea, quantity: 2.0, price: 12.50), "
              "Line(id: 2, name: Olives, quantity: 0.25, price: 8.99)], total: 27.25, "
              "breakdown: {cash: 27.25})");
    EXPECT_EQ(Kilo{}.toString(), "Kilo(value: 0.0)");
    EXPECT_EQ((Supplier{"S-1", "Atlas"}).toString(), "Supplier");
    // The text form shows neither field, yet equality still compares the name.
    EXPECT_NE((Supplier{"S-1", "Atlas"}), (Supplier{"S-1", "Atlas Foods"}));
    EXPECT_EQ((AddLine{.line = {.id = 3, .name = "Tea"}, .quantity = 2}).toString(),
              "TicketEvent.addLine(line: Line(id: 3, name: Tea, quantity: 0.0, price: 0.00), quantity: 2.0)");
}

TEST(RecordFieldsTest, RecordsKeepingZonesAlsoCompareWhetherATimeCarriesOne) {
    // The same instant in local time, so that only the kind of time differs; QDateTime's own ==
    // would call the two equal.
    const QDateTime local = kNoon.toLocalTime();
    const Dated utc{.name = "a", .at = kNoon, .until = kNoon};
    // 13:00 at plus one hour and 10:00 at minus two are both noon UTC, though one is held by a
    // time zone and one by an offset.
    const Dated offset{
        .name = "a", .at = kNoon.toTimeZone(QTimeZone(3600)), .until = kNoon.toOffsetFromUtc(-7200)};

    EXPECT_EQ(offset, utc) << "both carry a zone and name the same instant";
    EXPECT_EQ(qHash(offset), qHash(utc));
    EXPECT_NE((Dated{.name = "a", .at = local, .until = kNoon}), utc) << "a local time is not a zoned one";
    EXPECT_NE((Dated{.name = "a", .at = kNoon, .until = std::nullopt}), utc);
    EXPECT_NE((Dated{.name = "a", .at = kNoon, .until = local}), utc) << "optional date-times too";
}
