/*
 * Checks the exact bytes the writer collects for text, rows, rules, images, feeds and cuts. The
 * writer remembers the alignment and emphasis it last sent, so the bytes of one call depend on the
 * calls before it, and each test starts from a fresh writer. Rows are laid out on a grid of twelve
 * units, with positions counted in dots and characters 12 dots wide. Expected and actual bytes are
 * both turned into spaced hex, so a mismatch can be read in the test output.
 */
#include <gtest/gtest.h>

#include "core/escpos/escpos_error.h"
#include "core/escpos/escpos_writer.h"
#include "escpos_test_bytes.h"
#include "test_env.h"

using namespace kv::escpos;
using kv::test::hexBytes;
using kv::test::hexText;

namespace {

QString hex(const char* spaced) {
    return hexText(hexBytes(spaced));
}

// Takes ASCII or text already in Latin-1, since the bytes are used as they stand and nothing is
// encoded here.
QString hexOfText(const char* latin1) {
    return hexText(QByteArray(latin1));
}

// Joins hex pieces with single spaces.
QString join(std::initializer_list<QString> parts) {
    QStringList list;
    for (const auto& p : parts) {
        // An empty piece would leave two spaces in a row and break the comparison.
        if (!p.isEmpty()) list << p;
    }
    return list.join(u' ');
}

TEST(EscPosWriter, SendsStyleBytesOnlyWhenTheyChange) {
    // The four lines differ by one style at a time. "Street" changes just the emphasis, so no 1B
    // 61 is sent; "Phone" changes nothing; "Order" changes just the alignment. The position (1B
    // 24) and 1C 2E are repeated for each piece of text regardless.
    EscPosWriter w(Paper::mm80);
    w.text("Shop", Align::center, true);
    w.text("Street", Align::center, false);
    w.text("Phone", Align::center, false);
    w.text("Order", Align::left, false);
    EXPECT_EQ(hexText(w.bytes()), join({hex("1B 24 00 00 1B 61 31 1B 45 01 1C 2E"), hexOfText("Shop"),
                                        hex("0A"), hex("1B 24 00 00 1B 45 00 1C 2E"), hexOfText("Street"),
                                        hex("0A"), hex("1B 24 00 00 1C 2E"), hexOfText("Phone"), hex("0A"),
                                        hex("1B 24 00 00 1B 61 30 1C 2E"), hexOfText("Order"), hex("0A")}));
}

TEST(EscPosWriter, ColumnsFollowTheTwelveUnitGrid) {
    struct Case {
        Paper paper;
        int first, units, start, end, capacity;
    };
    // The numbers fit units of 48 dots on mm80 and 32 on mm58: a column starts one dot before its
    // unit boundary (0 for the first) and ends 6 dots before the next one. For 3+3 on mm80 that is
    // 3 * 48 - 1 = 143 to 6 * 48 - 6 = 282. Capacity is the width in whole characters: (282 - 143)
    // / 12 = 11.58, cut to 11.
    for (const Case c : {Case{Paper::mm80, 0, 6, 0, 282, 23}, Case{Paper::mm80, 6, 6, 287, 570, 23},
                         Case{Paper::mm58, 0, 6, 0, 186, 15}, Case{Paper::mm58, 6, 6, 191, 378, 15},
                         Case{Paper::mm80, 0, 12, 0, 570, 47}, Case{Paper::mm80, 3, 3, 143, 282, 11}}) {
        EscPosWriter w(c.paper);
        const auto span = w.columnSpan(c.first, c.units);
        EXPECT_EQ(span.start, c.start) << c.first << "+" << c.units;
        EXPECT_EQ(span.end, c.end) << c.first << "+" << c.units;
        EXPECT_EQ(span.capacity, c.capacity) << c.first << "+" << c.units;
    }
}

// Two halves of the paper, the value on the right. The value is never bold, so a bold label forces
// an emphasis change in the middle of the row.
std::vector<EscPosWriter::Column> labelValue(const QString& label, const QString& value, bool bold = false) {
    return {{.text = label, .units = 6, .alignRight = false, .bold = bold},
            {.text = value, .units = 6, .alignRight = true, .bold = false}};
}

TEST(EscPosWriter, RowPutsTheValueAgainstTheRightEdgeOfItsColumn) {
    EscPosWriter w(Paper::mm80);
    // The position is sent low byte first, so 0x01FE appears as FE 01.
    w.row(labelValue("TOTAL", "53.00", true));
    // 570 - 5 * 12 = 510 = 0x01FE
    EXPECT_EQ(hexText(w.bytes()),
              join({hex("1B 24 00 00 1B 45 01 1C 2E"), hexOfText("TOTAL"),
                    hex("1B 24 FE 01 1B 61 32 1B 45 00 1C 2E"), hexOfText("53.00"), hex("0A")}));
}

TEST(EscPosWriter, LongColumnsContinueOnRowsBelow) {
    {
        EscPosWriter w(Paper::mm80);
        const QString value = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123");  // 30 characters
        // The empty label on the second row still sends its position and the change back to left
        // alignment, which is why 1B 61 32 has to be sent again before the last 7 characters.
        w.row(labelValue("L", value));
        // 23 characters at 570 - 276 = 294 (0x0126), then 7 at 570 - 84 = 486 (0x01E6) beside an
        // empty label column.
        EXPECT_EQ(hexText(w.bytes()),
                  join({hex("1B 24 00 00 1C 2E"), hexOfText("L"), hex("1B 24 26 01 1B 61 32 1C 2E"),
                        hexOfText("ABCDEFGHIJKLMNOPQRSTUVW"), hex("0A"), hex("1B 24 00 00 1B 61 30 1C 2E"),
                        hex("1B 24 E6 01 1B 61 32 1C 2E"), hexOfText("XYZ0123"), hex("0A")}));
    }
    {
        EscPosWriter w(Paper::mm58);
        // Emphasis was turned off for the value, so the rest of the label must turn it on again or
        // "67890" would print lighter than the part above it.
        w.row(labelValue("12345678901234567890", "9.99", true));
        // The label prints 15 and then 5; the value column is empty on the second row (378 = 0x017A).
        EXPECT_EQ(hexText(w.bytes()),
                  join({hex("1B 24 00 00 1B 45 01 1C 2E"), hexOfText("123456789012345"),
                        hex("1B 24 4A 01 1B 61 32 1B 45 00 1C 2E"), hexOfText("9.99"), hex("0A"),
                        hex("1B 24 00 00 1B 61 30 1B 45 01 1C 2E"), hexOfText("67890"),
                        hex("1B 24 7A 01 1B 61 32 1B 45 00 1C 2E"), hex("0A")}));
    }
}

TEST(EscPosWriter, RulesImagesFeedAndCut) {
    EscPosWriter w(Paper::mm58);
    // Nine dots round up to 2 bytes a row, so 2 rows need 4 bytes of dots.
    RasterImage image{.width = 9, .height = 2, .dots = hexBytes("80 80 FF 00")};
    w.image(image);
    // The rule is 32 characters, 32 * 12 = 384 dots, which is more than the 31 whole characters
    // that fit up to a text column's end at 378.
    w.rule('=');
    w.feed(2);
    w.cut();
    EXPECT_EQ(hexText(w.bytes()), join({// centred, no emphasis; 2 bytes a row, 2 rows; no line feed after
                                        hex("1B 61 31 1C 2E 1D 76 30 00 02 00 02 00 80 80 FF 00"),
                                        // a rule after an image goes back to the left
                                        hex("1B 24 00 00 1B 61 30 1C 2E"), hexText(QByteArray(32, '=')),
                                        hex("0A 1B 64 02 0A 0A 0A 0A 0A 1D 56 30")}));
}

TEST(EscPosWriter, ATextItCannotEncodeFailsWithoutWritingIt) {
    EscPosWriter w(Paper::mm80);
    w.text("ok");
    const QByteArray before = w.bytes();
    EXPECT_THROW(w.text(QString::fromUtf16(u"5 €")), EncodeError);
    // "Total" can be encoded and comes before the value that cannot. The buffer stays unchanged
    // only if every column is encoded before the first byte of the row is added.
    EXPECT_THROW(w.row(labelValue("Total", QString::fromUtf16(u"5 €"))), EncodeError);
    EXPECT_EQ(w.bytes(), before);
}

}  // namespace
