/*
 * Pins down how products become records for a scale and how the bytes a scale sends back are
 * understood, by calling the functions directly, without a device or a connection. On the way out,
 * a product is selected and given a number and a name, which are written with its price in one of
 * three record formats. On the way back, a reply is cut from the received bytes, judged, and
 * matched to the record it answers. Stored lists, weights and banners have parsers of their own.
 * The tests share one product helper and no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <tuple>
#include <vector>

#include "core/errors/exceptions.h"
#include "features/device/hardware/plu_push.h"
#include "features/device/hardware/plu_read_back.h"
#include "features/device/hardware/scale_probe.h"
#include "test_env.h"

using namespace kv;

namespace {

// Builds a product with only an English name. By default it is weighed and has no category, so a
// scale of any profile accepts it, and it has no SKU, so its number depends on the id alone.
Product product(std::int64_t id, QString sku = {}, QString name = "Item", double price = 1,
                bool weighed = true, std::optional<std::int64_t> category = std::nullopt) {
    return Product{.id = id,
                   .name = Json{{"en", toStd(name)}},
                   .sku = sku,
                   .categoryId = category,
                   .price = price,
                   .isWeighed = weighed};
}

// ---- PLU numbers ----

TEST(PluNumberTest, FromIdElseSkuDigitsElseRemainder) {
    struct Case {
        std::int64_t id;
        const char* sku;
        std::int64_t plu;
    };
    // An id from 1 to 99999 is the number itself, even when the SKU has digits: 42 wins over
    // "X-7". Otherwise the digits of the SKU count if they lie in the same range, and the
    // remainder comes last. For -5, C++ gives a remainder of -5; adding 99999 and then 1 makes
    // 99995.
    const Case cases[] = {
        {42, "X-7", 42},
        {1, "", 1},
        {99999, "", 99999},
        {100000, "A-1234", 1234},
        {100000, "99999", 99999},
        {100000, "ABC", 2},                          // 100000 % 99999 + 1
        {100000, "100000", 2},                       // digits out of range
        {100000, "0", 2},                            // digits read as 0: out of range
        {0, "0000", 1},                              // 0 % 99999 + 1
        {-5, "", 99995},                             // the remainder is never negative
        {250000, "12-34-5", 12345},                  // every non-digit removed
        {250000, "99999999999999999999999", 50003},  // beyond 64 bits: 250000 % 99999 + 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractPlu(product(c.id, c.sku)), c.plu) << c.id << " " << c.sku;
    }
}

// Product 2 is not weighed, so it is left out each time. A profile without categories takes all
// weighed products. With category 3 chosen, product 3 drops out because it is in category 4, while
// product 4 stays because it has no category.
TEST(PluNumberTest, SelectionTakesWeighedProductsOfTheProfileCategoriesAndThoseWithoutCategory) {
    const std::vector<Product> products{product(1, {}, "A", 1, true, 3), product(2, {}, "B", 1, false, 3),
                                        product(3, {}, "C", 1, true, 4), product(4, {}, "D", 1, true)};
    ScaleProfile all;
    std::vector<std::int64_t> picked;
    for (const Product* p : selectForScale(all, products)) picked.push_back(p->id);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{1, 3, 4}));

    ScaleProfile onlyThree;
    onlyThree.productCategoryIds = {3};
    picked.clear();
    for (const Product* p : selectForScale(onlyThree, products)) picked.push_back(p->id);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{1, 4}));
}

TEST(PluNumberTest, RecordNameIsTheEnglishNameElseTheFirst) {
    Product p = product(1);
    p.name = Json{{"fr", "Pommes"}, {"en", "Apples"}};
    EXPECT_EQ(pluRecordName(p), "Apples");
    // First means first written: "fr" wins although "ar" sorts before it. The rule rests on Json
    // keeping its keys in the order of insertion.
    p.name = Json{{"fr", "Pommes"}, {"ar", "تفاح"}};
    EXPECT_EQ(pluRecordName(p), "Pommes");
    // A product without any name gives an empty string, not an error.
    p.name = Json::object();
    EXPECT_EQ(pluRecordName(p), "");
}

// ---- Record bytes ----

TEST(PluRecordTest, CasRecordOfTheExample) {
    // The price is sent in thousandths, so 12.5 becomes 12500, and the name fills 20 bytes. The 39
    // bytes are 9 up to the name, 20 for the name, 8 for ",12500,0" and 2 for the line end.
    const QByteArray record = casPluRecord(42, "Tomatoes", 12.5);
    EXPECT_EQ(record, QByteArray("W,PLU,42,Tomatoes            ,12500,0\r\n"));
    EXPECT_EQ(record.size(), 39);
}

TEST(PluRecordTest, RawLabelRecordOfTheExample) {
    // The 0 after "!" is fixed text and not padding of the number: PLU 5 gives "!05". The name
    // fills 24 bytes and the price has two decimals.
    const QByteArray record = rawLabelPluRecord(42, "Tomatoes", 12.5);
    EXPECT_EQ(record, QByteArray("\x1b!042\nTomatoes                \n12.50\n\f"));
    EXPECT_EQ(record.size(), 38);
}

TEST(PluRecordTest, XmlNameIsEscapedAfterPadding) {
    // The width of 28 counts the characters before escaping. "Fish & Chips" has 12 and gets 16
    // spaces; the escape then makes the field 32 bytes long. Escaping first would pad too little,
    // and cutting an escaped name could split an entity.
    EXPECT_EQ(xmlPluRecord(7, "Fish & Chips", 4.2),
              QByteArray("<PLU><Number>7</Number><Name>Fish &amp; Chips                </Name>"
                         "<Price>4.20</Price><Unit>kg</Unit></PLU>\r\n"));
    EXPECT_EQ(xmlPluRecord(7, "<b>", 1),
              QByteArray("<PLU><Number>7</Number><Name>&lt;b&gt;                         "
                         "</Name><Price>1.00</Price><Unit>kg</Unit></PLU>\r\n"));
}

TEST(PluRecordTest, NamesAreCutOrPaddedToTheFieldOfEachProtocol) {
    // With 25 letters the name is too long for two formats and too short for the third: CAS keeps
    // 20, up to T, the raw label keeps 24, up to X, and XML adds 3 spaces to reach 28.
    const QString name25 = "ABCDEFGHIJKLMNOPQRSTUVWXY";
    EXPECT_EQ(casPluRecord(1, name25, 1), QByteArray("W,PLU,1,ABCDEFGHIJKLMNOPQRST,1000,0\r\n"));
    EXPECT_TRUE(xmlPluRecord(1, name25, 1).contains("<Name>ABCDEFGHIJKLMNOPQRSTUVWXY   </Name>"));
    EXPECT_TRUE(rawLabelPluRecord(1, name25, 1).contains("\nABCDEFGHIJKLMNOPQRSTUVWX\n"));
}

TEST(PluRecordTest, NamesCannotSplitOrInjectRecords) {
    struct Case {
        QString name;
        QByteArray cas;  // the name field as sent
        QByteArray xml;
        QByteArray raw;
    };
    // Characters are dropped or replaced before the padding, so each field keeps its full width:
    // "Ham\r\nW,PLU,1" shrinks to 8 characters in CAS and gets 12 spaces. The pear takes two
    // UTF-16 units but must give one "?", so replacing has to work on whole characters.
    const Case cases[] = {
        // Line breaks, form feed and escape are dropped everywhere; the comma only where it separates.
        {"Ham\r\nW,PLU,1", "HamWPLU1            ", "HamW,PLU,1                  ",
         "HamW,PLU,1              "},
        {"A\fB\x1b!0C", "AB!0C               ", "AB!0C                       ", "AB!0C                   "},
        // Outside Latin-1 one "?" per character, before padding; Latin-1 stays one byte each.
        {"طماطم", "?????               ", "?????                       ", "?????                   "},
        {"Pear \U0001F350", "Pear ?              ", "Pear ?                      ",
         "Pear ?                  "},
        {"Crème", "Cr\xe8me               ", "Cr\xe8me                       ",
         "Cr\xe8me                   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Compares the whole record, so a comma or line break that slipped through from the name
        // would show up as a changed structure.
        EXPECT_EQ(casPluRecord(5, c.name, 1), "W,PLU,5," + c.cas + ",1000,0\r\n");
        EXPECT_EQ(xmlPluRecord(5, c.name, 1), "<PLU><Number>5</Number><Name>" + c.xml +
                                                  "</Name><Price>1.00</Price><Unit>kg</Unit></PLU>\r\n");
        EXPECT_EQ(rawLabelPluRecord(5, c.name, 1), "\x1b!05\n" + c.raw + "\n1.00\n\f");
    }
}

// No control character of either set reaches a scale from a name: not NUL, TAB, VT, ACK, NAK, the C1
// NEL and CSI, DEL, nor the GS of "GS V 0" (a paper cut on a label printer).
TEST(PluRecordTest, NamesCarryNoControlCharacters) {
    // Puts a "b" after each of the nine control characters. Losing a letter along with its
    // control, or keeping a control, both change the result.
    QString name = QStringLiteral("A");
    for (const char16_t control : {u'\0', u'\t', u'\v', u'\x06', u'\x15', u'\x7f', u'\x85', u'\x9b', u'\x1d'})
        name += QChar(control) + QStringLiteral("b");
    name += QStringLiteral("V0");
    const QByteArray kept = "Abbbbbbbbb";  // the letters between the controls
    const auto controlsIn = [](const QByteArray& field) {
        QByteArray found;
        for (const char c : field) {
            // Plain char may be signed, and then every byte from 0x80 up is negative and would
            // count as below 0x20. The cast keeps Latin-1 letters out of the result.
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20 || (u >= 0x7f && u <= 0x9f)) found += c;
        }
        return found;
    };
    const QByteArray cas = casPluRecord(5, name, 1);
    const QByteArray xml = xmlPluRecord(5, name, 1);
    const QByteArray raw = rawLabelPluRecord(5, name, 1);
    // The ten letters and "V0" make 12 characters, so 8 spaces fill the CAS field.
    EXPECT_EQ(cas, "W,PLU,5," + kept + "V0        ,1000,0\r\n");
    EXPECT_EQ(controlsIn(cas), "\r\n");
    EXPECT_EQ(controlsIn(xml), "\r\n");
    EXPECT_EQ(controlsIn(raw), QByteArray("\x1b\n\n\n\f")) << "the record's own framing only";
    EXPECT_TRUE(raw.contains("\n" + kept + "V0")) << raw.toStdString();
}

// CAS sends thousandths, the other two formats send two decimals. 0.0125 becomes 12.5 thousandths
// and rounds to 13. 2.125 is exact in binary and rounds up to 2.13, but 1.005 is stored slightly
// below its written value and gives 1.00.
TEST(PluRecordTest, Prices) {
    EXPECT_TRUE(casPluRecord(1, "A", 0.0125).endsWith(",13,0\r\n"));  // halves away from zero
    EXPECT_TRUE(casPluRecord(1, "A", -1.5).endsWith(",-1500,0\r\n"));
    EXPECT_TRUE(casPluRecord(1, "A", 0).endsWith(",0,0\r\n"));
    EXPECT_TRUE(xmlPluRecord(1, "A", 12.5).contains("<Price>12.50</Price>"));
    EXPECT_TRUE(xmlPluRecord(1, "A", 2.125).contains("<Price>2.13</Price>"));
    EXPECT_TRUE(rawLabelPluRecord(1, "A", 1.005).endsWith("\n1.00\n\f"));
    // A price that is not a finite number must stop the record from being built at all, in each
    // format, so that no meaningless price is sent.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(casPluRecord(1, "A", bad), Exception);
        EXPECT_THROW(xmlPluRecord(1, "A", bad), Exception);
        EXPECT_THROW(rawLabelPluRecord(1, "A", bad), Exception);
    }
    // Finite, but 1e20 is 1e23 thousandths, which does not fit into a 64-bit integer.
    EXPECT_THROW(casPluRecord(1, "A", 1e20), Exception);
}

// ---- Judging replies ----

// Each reply is judged whole by an exact rule: an acknowledgement is the reply, not a word in it.
TEST(PluReplyTest, CasReplies) {
    // After trimming white space, only the byte 0x06 or the word ACK, in either case, accepts.
    // Nothing but white space leaves the record unconfirmed. Everything else refuses, including
    // text with ACK inside it such as "NO ACK".
    const std::pair<QByteArray, PluReply> cases[] = {
        {"\x06", PluReply::accepted},        {"ACK\r\n", PluReply::accepted},
        {"ack", PluReply::accepted},         {"\x06\r\n", PluReply::accepted},
        {"", PluReply::unconfirmed},         {" \r\n", PluReply::unconfirmed},
        {"NAK\r\n", PluReply::refused},      {"nack\r\n", PluReply::refused},
        {"\x15", PluReply::refused},         {"ERR\r\n", PluReply::refused},
        {"W,PLU,42\r\n", PluReply::refused}, {"OK ACK 42\r\n", PluReply::refused},
        {"NO ACK\r\n", PluReply::refused},   {"\x06\x15\r\n", PluReply::refused},
    };
    for (const auto& [reply, verdict] : cases)
        EXPECT_EQ(judgeCasReply(reply), verdict) << reply.toStdString();
    // The second argument says whether the reply arrived complete. "AC" may be the start of "ACK",
    // so it is neither accepted nor refused.
    EXPECT_EQ(judgeCasReply("AC", false), PluReply::unconfirmed) << "half a reply confirms nothing";
}

TEST(PluReplyTest, XmlReplies) {
    // Accepted is the exact text "OK" or "ok", bare or as the content of a result; the mixed "Ok"
    // is refused. "Invalid token" and "Broken" both contain "ok", so a search for the word would
    // take these errors for success.
    const std::pair<QByteArray, PluReply> cases[] = {
        {"<Result>OK</Result>", PluReply::accepted},
        {"<Result> ok </Result>\r\n", PluReply::accepted},
        {"<Response><Status>OK</Status></Response>", PluReply::accepted},
        {"OK\r\n", PluReply::accepted},
        {"", PluReply::unconfirmed},
        {"\r\n", PluReply::unconfirmed},
        {"<Error>Invalid token</Error>", PluReply::refused},
        {"<Error>Broken</Error>", PluReply::refused},
        {"<Result>NOT OK</Result>", PluReply::refused},
        {"<Result>Ok</Result>", PluReply::refused},
        {"<Error/>", PluReply::refused},
        {"ok>", PluReply::refused},
    };
    for (const auto& [reply, verdict] : cases)
        EXPECT_EQ(judgeXmlReply(reply), verdict) << reply.toStdString();
    EXPECT_EQ(judgeXmlReply("<Result>OK</Res", false), PluReply::unconfirmed);
}

// Where one reply ends in what a scale sent: nothing beyond it is part of it.
TEST(PluReplyTest, ReplyEnds) {
    using ReplyEnd = qsizetype (*)(const QByteArray&);
    // Each function returns the number of bytes up to the end of the first reply, or 0 while none
    // is complete. The byte 0x06 is complete by itself, so its line end is left over and skipped
    // as leading blank space of the next reply: "\r\n\x15" gives 3. Words such as ACK or OK need
    // their line end, since more letters may follow, and an element needs its closing tag.
    const std::tuple<ReplyEnd, QByteArray, qsizetype> cases[] = {
        {casReplyEnd, "", 0},
        {casReplyEnd, "\r\n", 0},
        {casReplyEnd, "\x06\r\n\x06\r\n", 1},
        {casReplyEnd, "\r\n\x15", 3},
        {casReplyEnd, "AC", 0},
        {casReplyEnd, "ACK\r\nNAK\r\n", 5},
        {xmlReplyEnd, "<Result>", 0},
        {xmlReplyEnd, "<Result>OK</Result>", 19},
        {xmlReplyEnd, "<Result>OK</Result><Result>OK</Result>", 19},
        {xmlReplyEnd, "\r\n<Ok/>", 7},
        {xmlReplyEnd, "<Result code=\"1\">OK</Result>", 28},
        {xmlReplyEnd, "OK", 0},
        {xmlReplyEnd, "OK\r\n<Error/>", 4},
    };
    for (const auto& [end, received, length] : cases)
        EXPECT_EQ(end(received), length) << received.toStdString();
}

// Replies carry no PLU number: a reply answers the record it came after, and a record counts as
// loaded only when every reply that may be its own says so. A scale that spoke unasked may have
// put each later reply out of step by as many places as it spoke after it.
TEST(PluReplyTest, RepliesAreMatchedToTheRecordTheyAnswer) {
    constexpr auto A = PluReply::accepted, R = PluReply::refused, U = PluReply::unconfirmed;
    // A reply heard while the given record was waiting for its answer. Replies made with `unasked`
    // came when no record was waiting, so they carry no index.
    const auto to = [](PluReply verdict, std::size_t record) { return HeardPluReply{verdict, record}; };
    const auto unasked = [](PluReply verdict) { return HeardPluReply{verdict, std::nullopt}; };
    struct Case {
        const char* name;
        std::vector<HeardPluReply> heard;
        std::vector<PluReply> verdicts;
    };
    // In the fourth case one unasked reply follows, so each earlier reply may be one place late.
    // Record 0 sees A or A and is accepted. Record 1 sees its own A or the R after it; they
    // disagree, so it is unconfirmed. Record 2 sees R either way. In the third case the unasked
    // reply comes before those of records 1 and 2, so it puts neither in doubt.
    const Case cases[] = {
        {"one reply each, in step", {to(A, 0), to(R, 1), to(A, 2)}, {A, R, A}},
        {"a record without a reply", {to(A, 0), to(R, 2)}, {A, U, R}},
        {"a second ACK heard before the next record went out",
         {to(A, 0), unasked(A), to(R, 1), to(R, 2)},
         {A, R, R}},
        {"a second ACK taken for the next record, the refusals one place late",
         {to(A, 0), to(A, 1), to(R, 2), unasked(R)},
         {A, U, R}},
        {"the same, the second refusal heard between records",
         {to(A, 0), to(A, 1), unasked(R), to(R, 2)},
         {A, U, R}},
        {"a late ACK to a record that went unanswered", {to(A, 1), to(R, 2), unasked(R)}, {U, U, R}},
        {"the first record answered twice, differently", {to(A, 0), unasked(R), to(A, 1)}, {U, A}},
        {"extra answers that all agree change nothing",
         {to(A, 0), to(A, 1), to(A, 2), unasked(A)},
         {A, A, A}},
        {"half a reply heard unasked", {to(A, 0), to(A, 1), unasked(U)}, {A, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of records is passed separately because a record that got no reply still
        // needs a verdict: unconfirmed.
        EXPECT_EQ(matchPluReplies(c.heard, c.verdicts.size()), c.verdicts);
    }
}

// ---- Reading back ----

TEST(PluReadBackTest, CasReplies) {
    struct Case {
        QByteArray reply;
        bool miss;
        std::optional<ScalePluEntry> entry;
    };
    // `miss` means that the scale has nothing under the number: an empty reply, a NAK, or a text
    // reporting an error, even in the shape of a record. A line with no name or no price field is
    // not a miss, yet gives no entry. The price is read as thousandths, so 999 is 0.999.
    const Case cases[] = {
        {"R,PLU,1,Bananas,12500,kg\r\n", false, ScalePluEntry{1, "Bananas", 12.5, "kg"}},
        {"R,PLU,1, Bananas ,999\r\n", false, ScalePluEntry{1, "Bananas", 0.999, "kg"}},
        {"R,PLU,1,Bananas,1500,lb\r\n", false, ScalePluEntry{1, "Bananas", 1.5, "lb"}},
        {"R,PLU,x,Bananas,abc\r\n", false, ScalePluEntry{9, "Bananas", 0, "kg"}},
        {"R,PLU,1,Bananas\r\n", false, std::nullopt},
        {"R,PLU,1,,1500\r\n", false, std::nullopt},
        {"", true, std::nullopt},
        {"  \r\n", true, std::nullopt},
        {"\x15\r\n", true, std::nullopt},
        {"nak\r\n", true, std::nullopt},
        {"R,PLU,1,Error in record,100\r\n", true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // The 9 is the number that was asked for. It stands in when the reply's own number cannot
        // be read, as with "x". An unreadable price becomes 0 and a missing unit "kg".
        const CasPluReply parsed = parseCasPluReply(c.reply, 9);
        EXPECT_EQ(parsed.miss, c.miss);
        EXPECT_EQ(parsed.entry, c.entry);
    }
}

TEST(PluReadBackTest, XmlList) {
    // Tags are found with a capital or a small first letter. An element without a name or without
    // a number is dropped; one with an unreadable price stays with price 0. "seven" is passed over
    // for the next number element, 7. Entities stay as they were sent: "&amp;" is not turned back
    // into "&".
    const QByteArray reply =
        "<PLUList>\r\n"
        "<PLU><Number>1</Number><Name>Fish &amp; Chips</Name><Price>4.20</Price><Unit>kg</Unit></PLU>\r\n"
        "<PLU>\r\n <number>2</number>\r\n <name> Pears </name>\r\n <price>x</price>\r\n</PLU>\r\n"
        "<PLU><Number>3</Number><Price>1</Price></PLU>\r\n"
        "<PLU><Name>No number</Name></PLU>\r\n"
        "<PLU><Number>seven</Number><number>7</number><name>Figs</name><price>2.5</price><unit>pc</unit></"
        "PLU>\r\n"
        "</PLUList>\r\n";
    const std::vector<ScalePluEntry> expected{
        {1, "Fish &amp; Chips", 4.2, "kg"}, {2, "Pears", 0, "kg"}, {7, "Figs", 2.5, "pc"}};
    EXPECT_EQ(parseXmlPluList(reply), expected);
}

TEST(PluReadBackTest, RawLines) {
    // A line needs a readable number, a name and a third field. With no requested number to fall
    // back on, "x" drops the line, unlike in a CAS reply. The price is an ordinary decimal here,
    // not thousandths, and the unit is set to "kg" because the lines carry none. Lines may end in
    // CR LF or LF, and the last needs no line end.
    const QByteArray reply = "7,Cheese,4.20\r\n7,Cheese\r\nx,Ham,1\r\n8, Olives ,abc\n9,,1\n10,Dates,3.5";
    const std::vector<ScalePluEntry> expected{
        {7, "Cheese", 4.2, "kg"}, {8, "Olives", 0, "kg"}, {10, "Dates", 3.5, "kg"}};
    EXPECT_EQ(parseRawPluList(reply), expected);
}

TEST(ScaleRecordsTest, TextForms) {
    EXPECT_EQ((ScalePluEntry{7, "Cheese", 4.2, "kg"}).toString(), "PLU 7 \u2014 Cheese @ 4.2");
    // The time is measured in microseconds and printed in whole milliseconds: 812,499 gives 812.
    EXPECT_EQ((ScaleSyncResult{3, 1, 2, std::chrono::microseconds(812'499)}).toString(),
              "ScaleSyncResult(sent: 3, failed: 1, unconfirmed: 2, elapsed: 812ms)");
}

// ---- Weights and banners ----

TEST(ScaleProbeTest, WeightIsTheFirstSignedDecimal) {
    // A sign counts only when it touches the digits, so "- 5.0" is 5.0 while "-0.5" stays
    // negative. Digits are needed before the point but not after it. The last case holds
    // Arabic-Indic digits, which are not read as a number.
    const std::pair<QString, std::optional<double>> cases[] = {
        {"ST,GS,+0001.250kg", 1.25}, {"12", 12.0},
        {"-0.5 kg", -0.5},           {"- 5.0", 5.0},
        {"W: 3. kg", 3.0},           {"abc", std::nullopt},
        {"", std::nullopt},          {"\u0663\u0664", std::nullopt},
    };
    for (const auto& [reply, weight] : cases) EXPECT_EQ(parseWeight(reply), weight) << reply.toStdString();
}

TEST(ScaleProbeTest, TheUnitIsTheWordWrittenAfterTheNumber) {
    // Spaces may stand between the number and its unit, but a comma ends the search. Only the
    // first word counts, so the "N" after "g" is ignored, and the letters keep their case. A
    // missing unit gives an empty string and the weight is still returned.
    const std::pair<QString, QString> cases[] = {
        {"ST,GS,+0001.250kg", "kg"},
        {"1.25 lb", "lb"},
        {"500   g N", "g"},
        {"12", ""},
        {"3.5,kg", ""},
        {"0.75KG", "KG"},
    };
    for (const auto& [reply, unit] : cases) {
        const std::optional<ScaleWeight> reading = parseWeightReading(reply);
        ASSERT_TRUE(reading) << reply.toStdString();
        EXPECT_EQ(reading->unit, unit) << reply.toStdString();
    }
    EXPECT_EQ(parseWeightReading("no weight"), std::nullopt);
}

TEST(ScaleProbeTest, FoundScaleFromItsBanner) {
    // Without a banner the scale is still a usable profile: the label comes from address and port,
    // the protocol is casAscii, and no category limits its products.
    const ScaleProfile silent = foundScale("192.168.1.20", 8000, std::nullopt);
    EXPECT_EQ(silent.id, "disc_192_168_1_20_8000");
    EXPECT_EQ(silent.label, "Scale @ 192.168.1.20:8000");
    EXPECT_EQ(silent.connectionMode, ScaleConnectionMode::networkTcp);
    EXPECT_EQ(silent.address, "192.168.1.20");
    EXPECT_EQ(silent.port, 8000);
    EXPECT_EQ(silent.protocol, ScaleProtocol::casAscii);
    EXPECT_TRUE(silent.productCategoryIds.empty());
    EXPECT_EQ(silent.comPort, std::nullopt);

    const ScaleProfile xml = foundScale("10.0.0.9", 4001, QString("<Scale model=\"X\"/>"));
    EXPECT_EQ(xml.label, "<Scale model=\"X\"/> (10.0.0.9)");
    EXPECT_EQ(xml.protocol, ScaleProtocol::xmlGeneric);

    // Control characters are removed before the label is built, while the space after the 0x01
    // stays.
    EXPECT_EQ(foundScale("10.0.0.9", 23, QString("CAS\x01 ER")).label, "CAS ER (10.0.0.9)");
    // A banner of 40 characters is too long for a label and is replaced as a whole, not shortened;
    // 39 still fit. An empty banner counts as none.
    EXPECT_EQ(foundScale("10.0.0.9", 23, QString(40, 'A')).label, "Scale @ 10.0.0.9:23");
    EXPECT_EQ(foundScale("10.0.0.9", 23, QString(39, 'A')).label, QString(39, 'A') + " (10.0.0.9)");
    EXPECT_EQ(foundScale("10.0.0.9", 23, QString("")).label, "Scale @ 10.0.0.9:23");
}

}  // namespace
