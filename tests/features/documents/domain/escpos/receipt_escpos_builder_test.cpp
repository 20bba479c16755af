/*
 * These tests build sale receipts as ESC/POS jobs and check the bytes, the texts and the pictures
 * in them. Latin-script receipts are sent as text, and a letter that cannot be encoded makes the
 * build throw. Arabic receipts are painted into raster bands, with only the rules left as text.
 * Most tests pass the job from the local build helper through scan, which splits it into items,
 * and then take the texts or images from those items. The logo tests write a picture to a
 * temporary directory first, because the settings refer to it by path.
 */
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "../sale_examples.h"
#include "core/escpos/escpos_error.h"
#include "escpos_job.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"
#include "test_env.h"

using namespace kv;
using test::EscPosItem;
using test::hexBytes;
using test::hexText;
using test::imagesOf;
using test::Job;
using test::kJobEnd;
using test::saleLine;
using test::scan;
using test::smallSale;
using test::textsOf;

namespace {

// The settings are taken by value so that the format can be written into the copy. The format
// argument wins over whatever format the caller's settings hold, so a test that needs another
// paper size has to pass it here and not set it in the settings.
QByteArray build(const Order& order, ReceiptFormat format = ReceiptFormat::mm80,
                 const QString& language = "en", ReceiptSettings settings = {}) {
    settings.format = format;
    return buildSaleReceiptEscPos(DocumentContext(settings, language), order);
}

// The whole job is compared, so the order of commands matters as much as the texts. A whole
// quantity prints without decimals ("2 x 14.00") and a fractional one with three ("0.500 x
// 24.00"). The prices include tax: the lines add up to 28.00 + 12.00 = 40.00, which is also the
// total, and 33.33 + 6.67 splits that same amount into subtotal and tax.
TEST(ReceiptEscPos, SmallSaleOn80mm) {
    Job expected;
    expected.cmd("1B 24 00 00 1B 61 31 1B 45 01 1C 2E")
        .text("Kortiva Shop")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 45 00 1C 2E")
        .text("123 Main St, Casablanca")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("+212 600 000 000")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Order: #17")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Date: 2026-03-07 09:05")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Bread")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("2 x 14.00")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("28.00")
        .cmd("0A")  // 570 - 5 * 12 = 510
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("Cheese")
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("0.500 x 24.00")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("12.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("SUBTOTAL")
        .cmd("1B 24 FE 01 1B 61 32 1C 2E")
        .text("33.33")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .text("TAX")
        .cmd("1B 24 0A 02 1B 61 32 1C 2E")
        .text("6.67")
        .cmd("0A")  // 570 - 4 * 12 = 522
        .cmd("1B 24 00 00 1B 61 30 1B 45 01 1C 2E")
        .text("TOTAL")
        .cmd("1B 24 FE 01 1B 61 32 1B 45 00 1C 2E")
        .text("40.00")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 30 1C 2E")
        .rule(48)
        .cmd("0A")
        .cmd("1B 24 00 00 1C 2E")
        .text("Payment: CASH")
        .cmd("0A")
        .cmd("1B 24 00 00 1B 61 31 1C 2E")
        .text("Thank You!")
        .cmd("0A")
        .cmd("1B 64 02 0A 0A 0A 0A 0A 1D 56 30");
    EXPECT_EQ(hexText(build(smallSale())), expected.hex());
}

// The texts are the same as on 80 mm apart from the shorter rules, so the check on positions below
// is what tells the two widths apart.
TEST(ReceiptEscPos, SmallSaleOn58mmPutsValuesAgainstItsNarrowerEdge) {
    const auto items = scan(build(smallSale(), ReceiptFormat::mm58));
    EXPECT_EQ(textsOf(items), QStringList({"Kortiva Shop",
                                           "123 Main St, Casablanca",
                                           "+212 600 000 000",
                                           QString(32, u'-'),
                                           "Order: #17",
                                           "Date: 2026-03-07 09:05",
                                           QString(32, u'-'),
                                           "Bread",
                                           "2 x 14.00",
                                           "28.00",
                                           "Cheese",
                                           "0.500 x 24.00",
                                           "12.00",
                                           QString(32, u'-'),
                                           "SUBTOTAL",
                                           "33.33",
                                           "TAX",
                                           "6.67",
                                           "TOTAL",
                                           "40.00",
                                           QString(32, u'-'),
                                           "Payment: CASH",
                                           "Thank You!"}));
    // Every value stands at 378 less 12 dots a character: the position before each right-aligned text.
    for (size_t i = 0; i + 3 < items.size(); ++i) {
        // A value is recognised by a position followed directly by a switch to right alignment
        // (2). Labels and centred lines do not match this pattern and are skipped.
        if (items[i].kind == EscPosItem::position && items[i + 1].kind == EscPosItem::align &&
            items[i + 1].value == 2) {
            // The text normally comes three items after the position. The TOTAL amount also
            // switches bold off on the way, which adds one item and moves its text to the fourth
            // place.
            const auto& text = items[i + 3].kind == EscPosItem::text ? items[i + 3] : items[i + 4];
            // For "28.00" this gives 378 - 12 * 5 = 318 dots.
            EXPECT_EQ(items[i].value, 378 - 12 * text.bytes.size()) << text.bytes.toStdString();
        }
    }
}

// The loops cover four formats, three languages and settings with and without the test's logo
// path, 24 jobs in all. The page formats A4 and A5 are included because a job must come out
// complete for them too.
TEST(ReceiptEscPos, EveryJobEndsWithFeedAndCutAndNeverResetsThePrinter) {
    // The directory is deleted when this object goes out of scope, so it has to outlive every
    // build that reads the logo.
    QTemporaryDir dir;
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QString logoPath = QDir(dir.path()).filePath("logo.png");
    ASSERT_TRUE(logo.save(logoPath));
    ReceiptSettings withLogo;
    withLogo.logoPath = logoPath;
    for (const auto format :
         {ReceiptFormat::mm80, ReceiptFormat::mm58, ReceiptFormat::a4, ReceiptFormat::a5}) {
        for (const QString language : {"en", "fr", "ar"}) {
            for (const auto& settings : {ReceiptSettings{}, withLogo}) {
                const QByteArray job = build(smallSale(), format, language, settings);
                EXPECT_TRUE(job.endsWith(kJobEnd))
                    << toString(format).toStdString() << language.toStdString();
                // 1B 40 is the ESC/POS command that initialises the printer and drops the settings
                // in force. The jobs have to set what they need themselves, without it.
                EXPECT_FALSE(job.contains(hexBytes("1B 40")));
                EXPECT_FALSE(scan(job).empty());
            }
        }
    }
}

TEST(ReceiptEscPos, TextsAreLatin1AndOtherLettersFailTheBuild) {
    Order order = smallSale();
    order.items = {saleLine(1, QString::fromUtf8("Café crème"), 1, 12.00)};
    const QByteArray job = build(order);
    // E9 and E8 are the single Latin-1 bytes of é and è. In UTF-8 each letter would take two bytes
    // and print as two wrong characters.
    EXPECT_TRUE(job.contains(hexBytes("43 61 66 E9 20 63 72 E8 6D 65")));

    // The euro sign has no Latin-1 byte: the job cannot be built, and the text receipt of the same
    // sale is what the caller prints instead.
    order.items = {saleLine(1, QString::fromUtf8("Gift card 10 €"), 1, 10.00)};
    // A try block is used instead of EXPECT_THROW because the exception's content matters too: it
    // has to name the character that could not be encoded. The explicit failure after the build
    // catches the case where nothing is thrown.
    try {
        build(order);
        ADD_FAILURE() << "the build did not fail";
    } catch (const escpos::EncodeError& e) {
        EXPECT_EQ(e.codePoint(), U'€');
    }
    EXPECT_TRUE(buildSaleReceiptText(DocumentContext(ReceiptSettings{}, "en"), order)
                    .contains(QString::fromUtf8("Gift card 10 €")));

    ReceiptSettings s;
    s.merchantAddress =
        QString::fromUtf8("Rue d’Agadir — Casablanca");  // the dash fails, the quote would not
    // A fresh sale is used here because the order above still holds the euro sign and would throw
    // on its own, whatever the address contained.
    EXPECT_THROW(build(smallSale(), ReceiptFormat::mm80, "en", s), escpos::EncodeError);
    // With the dash gone the same address builds, and the typographic apostrophe comes out as a
    // plain ASCII one. Some characters outside Latin-1 are thus replaced and do not fail.
    s.merchantAddress = QString::fromUtf8("Rue d’Agadir");
    EXPECT_TRUE(build(smallSale(), ReceiptFormat::mm80, "en", s).contains("Rue d'Agadir"));
}

TEST(ReceiptEscPos, InArabicEveryLineButTheRulesIsAPaintedBand) {
    struct Case {
        ReceiptFormat format;
        const char* header;
        int rowBytes;
    };
    // The raster header carries the width in bytes and the height in rows, low byte first. 48 00
    // is 72 bytes, or 576 dots, for 80 mm; 30 00 is 48 bytes, or 384 dots, for 58 mm; and 24 00 is
    // 36 rows for a one-line band.
    for (const Case c : {Case{ReceiptFormat::mm80, "1D 76 30 00 48 00 24 00", 72},
                         Case{ReceiptFormat::mm58, "1D 76 30 00 30 00 24 00", 48}}) {
        const QByteArray job = build(smallSale(), c.format, "ar");
        const auto items = scan(job);
        const auto images = imagesOf(items);
        // name, address, phone; number and date; two lines per item; three totals; payment; thanks
        ASSERT_EQ(images.size(), 3u + 2u + 2u * 2u + 3u + 1u + 1u);
        // Each band spans the full paper width even for a short text, so its data size depends on
        // the format alone: 72 * 36 = 2592 bytes on 80 mm and 48 * 36 = 1728 on 58 mm.
        for (const auto& image : images) {
            EXPECT_EQ(hexText(image.bytes), QString::fromLatin1(c.header));
            EXPECT_EQ(image.dots.size(), c.rowBytes * 36);
            EXPECT_TRUE(image.dots.contains('\xFF') || image.dots.count('\0') < image.dots.size())
                << "every band holds some ink";
        }
        // The rules stay text: four of them, each after an image, back at the left.
        const QString rule = QString(c.rowBytes * 8 / 12, u'-');
        // The rule's length follows from the band width: 72 * 8 / 12 = 48 characters, or 48 * 8 /
        // 12 = 32. An exact list comparison also proves that no other line slipped through as
        // text.
        EXPECT_EQ(textsOf(items), QStringList({rule, rule, rule, rule}));
        // The rule has to set position and left alignment again after a painted line, or it would
        // inherit the alignment that line left behind.
        const QByteArray ruleAfterImage = hexBytes("1B 24 00 00 1B 61 30 1C 2E") + rule.toLatin1() + "\n";
        EXPECT_EQ(job.count(ruleAfterImage), 4);
    }
}

// The address holds a dash and a euro sign, the characters that make a Latin-script build throw.
// Painted text never goes through the Latin-1 encoder, so the same characters are harmless here.
TEST(ReceiptEscPos, InArabicTheLettersNeedNoCodePage) {
    Order order = smallSale();
    order.items = {saleLine(1, QString::fromUtf8("خبز بلدي"), 2, 14.00)};
    ReceiptSettings s;
    s.merchantName = QString::fromUtf8("بقالة الأطلس");
    s.merchantAddress = QString::fromUtf8("Boulevard d’Anfa — 20000 €");  // nothing is encoded
    EXPECT_NO_THROW(build(order, ReceiptFormat::mm80, "ar", s));
}

TEST(ReceiptEscPos, AWrappedArabicNamePrintsWhole) {
    Order order = smallSale();
    QString name;
    // Ten copies of the phrase give a name too long for one line of the band.
    for (int i = 0; i < 10; ++i) name += QString::fromUtf8("جبنة بيضاء طازجة ");
    order.items = {saleLine(1, name, 1, 14.00)};
    const auto images = imagesOf(scan(build(order, ReceiptFormat::mm80, "ar")));
    ASSERT_EQ(images.size(), 3u + 2u + 2u + 3u + 1u + 1u);
    // Index 5 is the item's name: 0 to 2 are the shop's name, address and phone, and 3 and 4 are
    // the order number and date. Index 6 is the quantity line, which keeps the height of a single
    // line.
    EXPECT_GT(images[5].height, 36) << "the name's band grows with its lines";
    // Only the height may grow. Each row still takes 72 bytes, so the data must match the height
    // in the header, or the printer would read picture bytes as commands or the reverse.
    EXPECT_EQ(images[5].dots.size(), 72 * images[5].height);
    EXPECT_EQ(images[6].height, 36);
}

TEST(ReceiptEscPos, TheLogoPrintsOnlyWhenSwitchedOnAndFound) {
    QTemporaryDir dir;
    QImage logo(1000, 500, QImage::Format_RGB32);
    logo.fill(Qt::white);
    // The painter is a temporary that is destroyed at the end of this statement, so painting is
    // finished before the picture is saved.
    QPainter(&logo).fillRect(0, 0, 1000, 100, Qt::black);
    const QString logoPath = QDir(dir.path()).filePath("logo.png");
    ASSERT_TRUE(logo.save(logoPath));

    ReceiptSettings s;
    s.logoPath = logoPath;
    // The 1000 x 500 picture is scaled to the paper width with its proportions kept: 384 dots wide
    // and 500 * 384 / 1000 = 192 high. In the header this is 30 00 for 48 bytes and C0 00 for 192
    // rows.
    const QByteArray job = build(smallSale(), ReceiptFormat::mm58, "en", s);
    // Centred, then the picture at 384 x 192 dots, before the merchant's name.
    EXPECT_TRUE(job.startsWith(hexBytes("1B 61 31 1C 2E 1D 76 30 00 30 00 C0 00")));
    const auto images = imagesOf(scan(job));
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].dots.size(), 48 * 192);
    // A set bit is a black dot. The first 48 bytes are the top row, inside the black band, and the
    // last 48 are the bottom row, which is white. Together they show that the picture is neither
    // inverted nor upside down.
    EXPECT_EQ(images[0].dots.left(48), QByteArray(48, '\xFF')) << "the black band at the top";
    EXPECT_EQ(images[0].dots.right(48), QByteArray(48, '\0'));

    s.showLogo = false;
    EXPECT_TRUE(imagesOf(scan(build(smallSale(), ReceiptFormat::mm58, "en", s))).empty());
    s.showLogo = true;
    // A path with no file behind it leaves the logo out, and the receipt is still built.
    s.logoPath = QDir(dir.path()).filePath("gone.png");
    EXPECT_TRUE(imagesOf(scan(build(smallSale(), ReceiptFormat::mm58, "en", s))).empty());
}

TEST(ReceiptEscPos, TheFooterNoteClosesTheReceipt) {
    ReceiptSettings s;
    // The line break in the note starts a new printed line, so the note comes back as two texts.
    s.footerNote = "Merci de votre visite\nA bientot";
    QStringList texts = textsOf(scan(build(smallSale(), ReceiptFormat::mm80, "fr", s)));
    EXPECT_EQ(texts.mid(texts.size() - 3),
              QStringList({"Paiement: CASH", "Merci de votre visite", "A bientot"}));

    // A note of the merchant's own is printed as written in any language, while the default note
    // follows the receipt's language and becomes "Merci !" in French.
    s.footerNote = ReceiptSettings::defaultFooterNote();
    EXPECT_EQ(textsOf(scan(build(smallSale(), ReceiptFormat::mm80, "fr", s))).last(), "Merci !");
    s.footerNote = "";
    EXPECT_EQ(textsOf(scan(build(smallSale(), ReceiptFormat::mm80, "en", s))).last(), "Payment: CASH");
}

TEST(ReceiptEscPos, NumbersMethodsAndQuantities) {
    // The preview order is changed step by step below, so each block builds on the values left by
    // the one before it.
    Order order = buildPreviewOrder();
    QStringList texts = textsOf(scan(build(order)));
    EXPECT_TRUE(texts.contains("Order: #PREVIEW-001"));
    for (const char* expected : {"Bread", "Eggs", "Chips", "1 x 14.00", "1 x 15.00", "1 x 24.00", "45.33",
                                 "7.67", "53.00", "Payment: CASH"}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(expected))) << expected;
    }

    // A reference holding the word NULL counts as no reference, and the number falls back to the
    // id. The payment method is put into capitals.
    order.reference = "NULL";
    order.id = 5;
    order.paymentMethod = "card";
    texts = textsOf(scan(build(order)));
    EXPECT_TRUE(texts.contains("Order: #5"));
    EXPECT_TRUE(texts.contains("Payment: CARD"));

    // With neither reference nor id the number falls back to "preview", and a payment method of
    // blanks alone counts as missing and prints as N/A.
    order.reference = std::nullopt;
    order.id = std::nullopt;
    order.paymentMethod = " ";
    texts = textsOf(scan(build(order)));
    EXPECT_TRUE(texts.contains("Order: #preview"));
    EXPECT_TRUE(texts.contains("Payment: N/A"));

    // A negative quantity keeps its sign in the quantity and in the amounts, as for a return.
    order.items = {saleLine(1, "Water", -1, 14.00)};
    order.total = -14;
    texts = textsOf(scan(build(order)));
    EXPECT_TRUE(texts.contains("-1 x 14.00"));
    EXPECT_TRUE(texts.contains("-14.00"));
}

TEST(ReceiptEscPos, AQuantityAndPriceLongerThanTheColumnContinuesBelow) {
    Order order = smallSale();
    order.items = {saleLine(1, "Saffron", 12.5, 1000.00)};  // "12.500 x 1000.00": 16 characters
    // On 58 mm the left column holds 15 characters, so the last zero is cut off the first row. On
    // 80 mm the column is wide enough and the text stays whole.
    EXPECT_TRUE(textsOf(scan(build(order, ReceiptFormat::mm58))).contains("12.500 x 1000.0"));
    EXPECT_TRUE(textsOf(scan(build(order, ReceiptFormat::mm80))).contains("12.500 x 1000.00"));
    const QStringList texts = textsOf(scan(build(order, ReceiptFormat::mm58)));
    const auto at = texts.indexOf("12.500 x 1000.0");
    // The index has to be checked before it is used: a missing text gives -1, and the comparison
    // below would then show an unrelated part of the list.
    ASSERT_GE(at, 0);
    // The amount, 12.5 x 1000.00 = 12500.00, stands between the two pieces because the first row
    // is completed on both sides before the rest of the label continues below.
    EXPECT_EQ(texts.mid(at, 3), QStringList({"12.500 x 1000.0", "12500.00", "0"}));
}

}  // namespace
