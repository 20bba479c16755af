// Texts from outside shown by the kit: as typed (markup is its characters, no picture is read from
// the disk), bounded, and wrapping inside their box even without a blank.
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "core/ui/button.h"
#include "core/ui/detail_row.h"
#include "core/ui/dialog.h"
#include "core/ui/item_row.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/painting.h"
#include "core/ui/stat_card.h"
#include "core/ui/status_views.h"
#include "core/ui/surface.h"

using namespace kv;

namespace {

constexpr QChar kBreak(0x200B);
constexpr QRgb kPictureInk = qRgb(255, 0, 255);

// The longest run of characters between two chances to wrap (a blank or a zero-width space).
qsizetype longestRun(const QString& text) {
    qsizetype longest = 0, run = 0;
    for (const QChar c : text) {
        run = c.isSpace() || c == kBreak ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

// The labels under a widget: the texts of those left guessing whether their text is markup, and
// every label's text as drawn (without the zero-width spaces that let it wrap).
struct LabelTexts {
    QStringList guessing, shown;
};
LabelTexts labelTextsUnder(const QWidget& parent) {
    LabelTexts texts;
    for (const QLabel* label : parent.findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::AutoText) texts.guessing << label->text();
        texts.shown << QString(label->text()).remove(kBreak);
    }
    return texts;
}

TEST(ShownText, ALongTextIsCutToItsBoundAndEndsInAnEllipsis) {
    struct Case {
        const char* name;
        QString text;
        qsizetype limit;
        QString bounded;
    };
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
    const Case cases[] = {
        {"within the bound", QStringLiteral("Refused"), 7, QStringLiteral("Refused")},
        {"over it", QStringLiteral("Refused by the server"), 8, QStringLiteral("Refused") + QChar(0x2026)},
        {"a character of two units at the cut", QStringLiteral("abc") + smile + QStringLiteral("def"), 5,
         QStringLiteral("abc") + QChar(0x2026)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::boundedText(c.text, c.limit), c.bounded);
        EXPECT_LE(ui::boundedText(c.text, c.limit).size(), c.limit);
    }
    const QString megabyte(1 << 20, QLatin1Char('x'));
    EXPECT_EQ(ui::boundedText(megabyte).size(), ui::kShownTextLimit);
}

// A wrappable text reads as the bounded one (only zero-width spaces are added), has no run longer
// than a line of a narrow box, and never parts a character from its accent or its second half.
TEST(ShownText, AWrappableTextReadsTheSameAndHasNoLongRun) {
    const QString accented =
        QString(40, QLatin1Char('e')).replace(QLatin1String("e"), QStringLiteral("e\u0301"));
    const QString smiles = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(40);
    const QString texts[] = {
        QStringLiteral("The amount may not be greater than the balance due."),
        QString(3000, QLatin1Char('x')),
        QStringLiteral("see https://backoffice.example.com/api/v1/invoices/2/payment?attempt=3 then"),
        accented,
        smiles,
        QStringLiteral("<b>x</b><img src=file:///home/cashier/.local/share/kortiva/pictures/a.png>"),
    };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.left(40).toStdString());
        const QString wrappable = ui::wrappableText(text);
        EXPECT_EQ(QString(wrappable).remove(kBreak), ui::boundedText(text));
        EXPECT_LE(longestRun(wrappable), 24);
        for (qsizetype i = 0; i + 1 < wrappable.size(); ++i) {
            if (wrappable[i] != kBreak) continue;
            EXPECT_FALSE(wrappable[i + 1].isMark() || wrappable[i + 1].isLowSurrogate()) << "at " << i;
        }
    }
    const QString words = QStringLiteral("A refusal in words of every day.");
    EXPECT_EQ(ui::wrappableText(words), words) << "a text without a long run is left as it is";
}

// A notice has two lines: a longer text shows its start in them, cut with "…" (never a slice from its
// middle, as a centred text clipped to two lines showed), in either direction.
TEST(ShownText, ATextLongerThanItsLinesShowsItsStartCutWithAnEllipsis) {
    QFont font;
    font.setPixelSize(14);
    const QFontMetricsF metrics(font);
    const qreal width = 300;
    const QString words = QStringLiteral("A change saved offline was refused by the back office. ");
    const QString arabic = QStringLiteral("رفض المكتب الخلفي تغييرا حُفظ دون اتصال. ");
    for (const QString& text : {words.repeated(6), arabic.repeated(6), QString(600, QLatin1Char('x'))}) {
        SCOPED_TRACE(text.left(30).toStdString());
        const QStringList lines = ui::linesThatFit(text, font, width, 2).split(QChar::LineSeparator);
        ASSERT_EQ(lines.size(), 2);
        EXPECT_TRUE(text.startsWith(lines[0])) << "the text's start shows";
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), width + 1);
    }
    EXPECT_EQ(ui::linesThatFit(QStringLiteral("Payment recorded"), font, width, 2), "Payment recorded")
        << "a text that fits is shown as it is";
}

class PlainTextTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString markup;  // bold, a link, and a picture on this disk when read as rich text

    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        const QString picture = folder.filePath(QStringLiteral("picture.png"));
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(kPictureInk);
        ASSERT_TRUE(image.save(picture));
        markup = QStringLiteral("<b>Name</b><img src=file://%1 width=32 height=32> <a href=x>here</a>")
                     .arg(picture);
    }

    static int pixelsOf(const QImage& image, QRgb ink) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == ink;
        return count;
    }
};

// The kit's text parts given a text with markup, as a list's problem, a placeholder, a row or a
// card shows what the server sent: no label is left guessing, the markup shows as its characters,
// and the picture is not drawn.
TEST_F(PlainTextTest, TheKitsTextPartsShowMarkupAsTyped) {
    QWidget window;
    window.resize(900, 1400);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(ui::textLabel(markup, 13, QFont::Normal, Qt::black, &window));
    column->addWidget(new ui::StartLabel(markup, &window));
    auto* pill = new ui::PillLabel(Qt::white, Qt::black, 6, &window);
    pill->setText(markup);
    column->addWidget(pill);
    auto* area = new ui::LoadArea(new QWidget, &window);
    area->showMessage(markup);
    column->addWidget(area);
    auto* empty = new ui::EmptyPlaceholder("inbox", markup, &window);
    column->addWidget(empty);
    auto* state = new ui::EmptyState("inbox", {}, &window);
    state->setTexts(markup, markup);
    column->addWidget(state);
    auto* row = new ui::ItemRow(nullptr, markup, &window);
    row->addDetail(markup);
    column->addWidget(row);
    column->addWidget(new ui::DetailRow(markup, markup, &window));
    column->addWidget(new ui::StatCard("inbox", markup, markup, Qt::blue, &window));
    window.show();
    QCoreApplication::processEvents();

    const LabelTexts texts = labelTextsUnder(window);
    EXPECT_EQ(texts.guessing, QStringList());
    EXPECT_GE(texts.shown.count(markup), 9) << texts.shown.join(" | ").toStdString();
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    EXPECT_EQ(pixelsOf(image, kPictureInk), 0) << "the picture on the disk is drawn";
}

// A dialog's title and a question's words (a delete names the record) show as typed too.
TEST_F(PlainTextTest, ADialogsTitleAndQuestionShowMarkupAsTyped) {
    QWidget window;
    window.resize(900, 700);
    window.show();
    ui::Dialog* dialog =
        ui::confirm(&window, markup, markup, QStringLiteral("Yes"), QStringLiteral("No"), true, [](bool) {});
    QCoreApplication::processEvents();
    const LabelTexts texts = labelTextsUnder(*dialog);
    EXPECT_EQ(texts.guessing, QStringList());
    EXPECT_EQ(texts.shown.count(markup), 2) << texts.shown.join(" | ").toStdString();
    QImage image(window.size(), QImage::Format_RGB32);
    window.render(&image);
    EXPECT_EQ(pixelsOf(image, kPictureInk), 0) << "the picture on the disk is drawn";
}

// A tooltip shows as typed too (QToolTip takes a text that looks like markup for markup), and bounded;
// the widget's tooltip stays the text it was given.
TEST_F(PlainTextTest, ATooltipShowsMarkupAsTypedAndBounded) {
    QWidget window;
    window.resize(300, 200);
    auto* button = new ui::Button(ui::Button::Variant::Filled, QStringLiteral("x"), {}, &window);
    window.show();
    QCoreApplication::processEvents();
    const QString huge = markup + QString(1 << 20, QLatin1Char('y'));
    for (const QString& tip : {markup, huge}) {
        ui::setPlainToolTip(button, tip);
        EXPECT_EQ(button->toolTip(), tip);
        QHelpEvent hover(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(button, &hover);
        ASSERT_TRUE(QToolTip::isVisible());
        QTextDocument reads;
        reads.setHtml(QToolTip::text());
        EXPECT_EQ(reads.toPlainText().remove(kBreak), ui::boundedText(tip));
        QToolTip::hideText();
    }
}

}  // namespace
