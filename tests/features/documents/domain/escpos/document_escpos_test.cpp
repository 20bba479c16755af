// What the ESC/POS jobs of invoices, quotes, purchase orders and shift reports share: the frame, the
// papers, the Latin-1 limit and the painted Arabic lines.

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../sale_examples.h"
#include "core/escpos/escpos_error.h"
#include "escpos_job.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "small_documents.h"

using namespace kv;
using test::EscPosItem;
using test::hexBytes;
using test::hexText;
using test::imagesOf;
using test::kJobEnd;
using test::scan;
using test::textsOf;

namespace {

// One kind of document: its job for the given settings and language, built from a record whose
// printed texts can be changed by `touch` (the name of a customer, supplier, product or cashier).
struct Kind {
    const char* name;
    std::function<QByteArray(const ReceiptSettings&, const QString& language, const QString& touch)> build;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"invoice",
         [](const ReceiptSettings& s, const QString& lang, const QString& touch) {
             Invoice v = test::smallInvoice();
             if (!touch.isEmpty()) v.customerName = touch;
             return buildInvoiceEscPos(DocumentContext(s, lang), v);
         }},
        {"quote",
         [](const ReceiptSettings& s, const QString& lang, const QString& touch) {
             Quote q = test::smallQuote();
             if (!touch.isEmpty()) q.items[0].productName = touch;
             return buildQuoteEscPos(DocumentContext(s, lang), q);
         }},
        {"purchase order",
         [](const ReceiptSettings& s, const QString& lang, const QString& touch) {
             PurchaseOrder o = test::smallOrder();
             if (!touch.isEmpty()) o.supplierName = touch;
             return buildPurchaseOrderEscPos(DocumentContext(s, lang), o);
         }},
        {"shift report",
         [](const ReceiptSettings& s, const QString& lang, const QString& touch) {
             Shift shift = test::smallShift();
             if (!touch.isEmpty()) shift.cashierName = touch;
             return buildShiftReportEscPos(DocumentContext(s, lang), shift);
         }},
    };
    return all;
}

QByteArray build(const Kind& kind, ReceiptFormat format, const QString& language, const QString& touch = {},
                 ReceiptSettings settings = {}) {
    settings.format = format;
    return kind.build(settings, language, touch);
}

int countOf(const std::vector<EscPosItem>& items, EscPosItem::Kind kind) {
    return static_cast<int>(std::count_if(items.begin(), items.end(),
                                          [kind](const EscPosItem& item) { return item.kind == kind; }));
}

bool isRule(const QString& text) {
    return !text.isEmpty() && (text == QString(text.size(), u'-') || text == QString(text.size(), u'='));
}

TEST(DocumentEscPos, EveryJobEndsWithFeedAndCutOnItsPaper) {
    QTemporaryDir dir;
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(Qt::black);
    const QString logoPath = QDir(dir.path()).filePath("logo.png");
    ASSERT_TRUE(logo.save(logoPath));

    struct Paper {
        ReceiptFormat format;
        int ruleLength;
        const char* logoHeader;  // centred, then the logo at the paper's width
    };
    for (const Kind& kind : kinds()) {
        for (const Paper paper : {Paper{ReceiptFormat::mm80, 48, "1B 61 31 1C 2E 1D 76 30 00 48 00 20 01"},
                                  Paper{ReceiptFormat::mm58, 32, "1B 61 31 1C 2E 1D 76 30 00 30 00 C0 00"},
                                  Paper{ReceiptFormat::a4, 48, "1B 61 31 1C 2E 1D 76 30 00 48 00 20 01"},
                                  Paper{ReceiptFormat::a5, 48, "1B 61 31 1C 2E 1D 76 30 00 48 00 20 01"}}) {
            for (const QString language : {"en", "fr", "ar"}) {
                const std::string where = std::string(kind.name) + " " +
                                          toString(paper.format).toStdString() + " " + language.toStdString();
                ReceiptSettings withLogo;
                withLogo.logoPath = logoPath;
                for (const ReceiptSettings& settings : {ReceiptSettings{}, withLogo}) {
                    const QByteArray job = build(kind, paper.format, language, {}, settings);
                    EXPECT_TRUE(job.endsWith(kJobEnd)) << where;
                    EXPECT_FALSE(job.contains(hexBytes("1B 40"))) << where;
                    const auto items = scan(job);
                    ASSERT_FALSE(items.empty()) << where;
                    for (const QString& text : textsOf(items)) {
                        if (isRule(text)) {
                            EXPECT_EQ(text.size(), paper.ruleLength) << where;
                        }
                    }
                    EXPECT_EQ(job.startsWith(hexBytes(paper.logoHeader)), settings.logoPath.has_value())
                        << where;
                }
                withLogo.showLogo = false;
                EXPECT_TRUE(imagesOf(scan(build(kind, paper.format, "en", {}, withLogo))).empty()) << where;
            }
        }
    }
}

TEST(DocumentEscPos, InArabicEveryLineButTheRulesIsAPaintedBand) {
    struct Case {
        ReceiptFormat format;
        const char* header;  // a band of one line: 36 dots high
        int rowBytes;
    };
    for (const Kind& kind : kinds()) {
        // The English job on 80 mm, where none of these lines runs over: every line that is not a
        // rule is one text line or row, and becomes one painted band in Arabic, on either paper.
        const auto english = scan(build(kind, ReceiptFormat::mm80, "en"));
        const QStringList englishTexts = textsOf(english);
        const QStringList rules = englishTexts.filter(QRegularExpression("^(-+|=+)$"));
        const int bands = countOf(english, EscPosItem::lineFeed) - 5 - static_cast<int>(rules.size());

        for (const Case c : {Case{ReceiptFormat::mm80, "1D 76 30 00 48 00 24 00", 72},
                             Case{ReceiptFormat::mm58, "1D 76 30 00 30 00 24 00", 48}}) {
            const std::string where = std::string(kind.name) + " " + toString(c.format).toStdString();
            const QByteArray job = build(kind, c.format, "ar");
            const auto items = scan(job);
            const auto images = imagesOf(items);
            EXPECT_EQ(static_cast<int>(images.size()), bands) << where;
            int oneLine = 0;
            for (const auto& image : images) {
                EXPECT_EQ(image.widthBytes, c.rowBytes) << where;
                EXPECT_EQ(image.height % 36, 0) << where << " a text that wraps takes whole bands";
                EXPECT_EQ(image.dots.size(), c.rowBytes * image.height) << where;
                if (hexText(image.bytes) == QString::fromLatin1(c.header)) ++oneLine;
            }
            if (c.format == ReceiptFormat::mm80) {
                EXPECT_EQ(oneLine, bands) << where;
            }
            // The rules stay text, the same ones as in English (at the paper's width); after a painted
            // band the alignment goes back to the left.
            QStringList paperRules;
            for (const QString& rule : rules) paperRules << QString(c.rowBytes * 8 / 12, rule[0]);
            EXPECT_EQ(textsOf(items), paperRules) << where;
            const QByteArray ruleAfterBand = hexBytes("1B 24 00 00 1B 61 30 1C 2E");
            EXPECT_TRUE(job.contains(ruleAfterBand + QByteArray(c.rowBytes * 8 / 12, '=') + "\n")) << where;
            EXPECT_TRUE(job.endsWith(kJobEnd)) << where;
        }
    }
}

TEST(DocumentEscPos, TextsBeyondLatin1FailTheBuildUnlessPainted) {
    for (const Kind& kind : kinds()) {
        for (const char* text :
             {"Caf\xC3\xA9 \xE2\x82\xAC", "Atlas \xE2\x80\x94 Nord", "\xD8\xA3\xD8\xB7\xD9\x84\xD8\xB3"}) {
            const QString touch = QString::fromUtf8(text);
            for (const QString language : {"en", "fr"}) {
                EXPECT_THROW(build(kind, ReceiptFormat::mm80, language, touch), escpos::EncodeError)
                    << kind.name << " " << text;
            }
            EXPECT_NO_THROW(build(kind, ReceiptFormat::mm80, "ar", touch)) << kind.name << " " << text;
        }
        // Latin-1 letters and typographic quotes print as their bytes.
        const QByteArray job =
            build(kind, ReceiptFormat::mm80, "en", QString::fromUtf8("Caf\xC3\xA9 d\xE2\x80\x99Or"));
        EXPECT_TRUE(job.contains(hexBytes("43 61 66 E9 20 64 27 4F 72"))) << kind.name;
    }
}

// No text slips a command into a job: in a name, ESC [ 2 J, BEL, NUL, a line break and a C1 command
// (CSI) each print as a space, on every document, the sale receipt too; painted in Arabic as well.
TEST(DocumentEscPos, ControlCharactersInTextsPrintAsSpaces) {
    const QString hostile = QStringLiteral("Evil") + QChar(0x1B) + QStringLiteral("[2J") + QChar(0x07) +
                            QChar(0) + QChar(0x9B) + QStringLiteral("1m\nX");
    std::vector<Kind> all = kinds();
    all.push_back({"sale receipt", [](const ReceiptSettings& s, const QString& lang, const QString& touch) {
                       Order sale = test::smallSale();
                       if (!touch.isEmpty()) sale.items[0].productName = touch;
                       return buildSaleReceiptEscPos(DocumentContext(s, lang), sale);
                   }});
    for (const Kind& kind : all) {
        for (const ReceiptFormat format : {ReceiptFormat::mm80, ReceiptFormat::mm58}) {
            const QByteArray job = build(kind, format, "en", hostile);
            const QStringList texts = textsOf(scan(job));
            if (format == ReceiptFormat::mm80) {
                EXPECT_TRUE(texts.join('|').contains("Evil [2J   1m X")) << kind.name;
            }
            EXPECT_FALSE(job.contains('\x9B')) << kind.name;
            EXPECT_FALSE(job.contains("\x1B[2J")) << kind.name;
            EXPECT_TRUE(job.endsWith(kJobEnd)) << kind.name;
        }
        EXPECT_NO_THROW(build(kind, ReceiptFormat::mm80, "ar", hostile)) << kind.name;
    }
}

}  // namespace
