/*
 * Checks the step that turns text into printer bytes, one byte for each character. Some marks are
 * replaced by plain ones, control characters become spaces, and a character with no Latin-1 byte
 * raises an EncodeError instead of being dropped or guessed.
 */
#include <gtest/gtest.h>

#include "core/escpos/latin1_encoder.h"
#include "escpos_test_bytes.h"
#include "test_env.h"

using namespace kv::escpos;
using kv::test::hexText;

namespace {

// The text is read up to its first zero unit, so a case cannot contain U+0000.
struct Encoded {
    const char16_t* text;
    const char* hex;
};

class Latin1EncoderTest : public ::testing::TestWithParam<Encoded> {};

TEST_P(Latin1EncoderTest, WritesOneByteACharacter) {
    EXPECT_EQ(hexText(encodeLatin1(QString::fromUtf16(GetParam().text))),
              QString::fromLatin1(GetParam().hex));
}

// Being within Latin-1 is not enough to stay unchanged: ´ and » have bytes of their own there and
// are still replaced. The literals are split after \x9B because a hex escape takes in every hex
// digit that follows, and "\x9B1m" would be read as one character 0x9B1.
INSTANTIATE_TEST_SUITE_P(Texts, Latin1EncoderTest,
                         ::testing::Values(Encoded{u"Café", "43 61 66 E9"},
                                           // typographic marks become plain ones
                                           Encoded{u"l’eau", "6C 27 65 61 75"}, Encoded{u"a´b", "61 27 62"},
                                           Encoded{u"»x", "22 78"}, Encoded{u"•", "2E"},
                                           // the rest of Latin-1 stays itself
                                           Encoded{u"«ÿ£", "AB FF A3"}, Encoded{u"", ""},
                                           // control characters never reach the printer as commands
                                           Encoded{u"A\x1B@B\x1D"
                                                   u"V0\n\x7F",
                                                   "41 20 40 42 20 56 30 20 20"},
                                           // nor the C1 ones (CSI, NEL) beside the letters of Latin-1
                                           Encoded{u"x\x9B"
                                                   u"1m\x85\xA0",
                                                   "78 20 31 6D 20 A0"}));

TEST(Latin1Encoder, CharactersBeyondLatin1FailNamingTheCharacter) {
    struct Case {
        const char16_t* text;
        char32_t codePoint;
    };
    // The Arabic word has three characters that cannot be encoded, and the first is the one
    // reported. The emoji is two UTF-16 units, so the error must carry the joined code point
    // 0x1F600, not half of the pair.
    for (const Case c : {Case{u"Prix 5 €", 0x20AC}, Case{u"Kortiva — Shop", 0x2014}, Case{u"خبز", 0x062E},
                         Case{u"Œuf", 0x0152}, Case{u"ok 😀", 0x1F600}}) {
        const QString text = QString::fromUtf16(c.text);
        try {
            encodeLatin1(text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const EncodeError& e) {
            EXPECT_EQ(e.codePoint(), c.codePoint) << text.toStdString();
            EXPECT_EQ(e.text(), text);
            EXPECT_TRUE(e.message().contains(text)) << e.message().toStdString();
        }
    }
}

}  // namespace
