// The one filter of the texts that go to a printer.
#include <gtest/gtest.h>

#include "core/util/printer_text.h"

using namespace kv;

namespace {

TEST(PrinterText, EveryControlCharacterBecomesASpaceAndLineBreaksStayWhereAsked) {
    struct Case {
        const char* what;
        QString text;
        LineBreaks breaks;
        QString printed;
    };
    // One control character gives one space, so the length stays the same: ESC, BEL and NUL give
    // three, and \r\n gives two where breaks become spaces. With kept, \n survives, but \r and the
    // tab do not. U+00A0 lies just past the C1 range and stays.
    const Case cases[] = {
        {"ESC, BEL and NUL", QStringLiteral("a\x1b[2J\x07") + QChar(0) + QStringLiteral("b"),
         LineBreaks::kept, "a [2J  b"},
        {"DEL and the C1 controls",
         QStringLiteral("a") + QChar(0x7F) + QChar(0x80) + QChar(0x9B) + QChar(0x9F) + QChar(0xA0) +
             QStringLiteral("é"),
         LineBreaks::kept, QStringLiteral("a    ") + QChar(0xA0) + QStringLiteral("é")},
        {"a document keeps its lines", "one\r\ntwo\tthree\n", LineBreaks::kept, "one \ntwo three\n"},
        {"one line has none", "one\r\ntwo\n", LineBreaks::spaces, "one  two "},
        {"letters of any script", QStringLiteral("فاتورة ١٢ — €"), LineBreaks::spaces,
         QStringLiteral("فاتورة ١٢ — €")},
    };
    for (const Case& c : cases) EXPECT_EQ(printableText(c.text, c.breaks), c.printed) << c.what;

    const QString clean = QStringLiteral("Total 12.50 DH\n");
    // Text with nothing to replace comes back sharing the same buffer; constData does not detach
    // it.
    EXPECT_EQ(printableText(clean, LineBreaks::kept).constData(), clean.constData()) << "not copied";
}

}  // namespace
