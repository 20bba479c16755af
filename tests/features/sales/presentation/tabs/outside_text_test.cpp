// Texts the back office sends, shown on screen: a refused payment's messages in the refused write's
// dialog and the table's tooltip, and an invoice's customer in its popup. They show as typed (markup
// drawn as its characters, no picture read from this terminal's disk) and bounded (a message of a
// megabyte opens its dialog at once, cut, while the queue keeps it whole).
#include <QAbstractButton>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include "core/offline/queue_replayer.h"
#include "core/ui/dialog.h"
#include "core/ui/labels.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_table_view.h"
#include "drawn_texts.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "sales_tabs_fixture.h"
#include "widget_images.h"
#include "widget_steps.h"

using namespace kv;
using namespace kv::fake;

namespace {

// The colour of the picture the markup points at: nothing else on screen is this colour.
constexpr QRgb kPictureInk = qRgb(255, 0, 255);

class OutsideTextTest : public test::SalesTabsTest {
protected:
    QTemporaryDir folder;
    QString picture;  // a picture on this terminal's disk
    std::shared_ptr<QueueReplayer> replayer;

    void SetUp() override {
        SalesTabsTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(folder.isValid());
        picture = folder.filePath(QStringLiteral("picture.png"));
        QImage image(48, 48, QImage::Format_RGB32);
        image.fill(kPictureInk);
        ASSERT_TRUE(image.save(picture));
        replayer = std::make_shared<QueueReplayer>(queue, client, clock);
    }

    // Markup that, read as rich text, is bold and draws the picture from the disk.
    QString markup() const {
        return QStringLiteral("<b>Refused</b><img src=file://%1 width=48 height=48> <a href=x>here</a>")
            .arg(picture);
    }

    // The invoices tab once a payment of invoice 2 made offline was refused with `reply` on its replay.
    InvoicesTab* refusedPayment(const FakeReply& reply) {
        InvoicesTab* tab = invoicesTab(
            {.openQuoteEditor = {}, .printInvoice = {}, .refusedWrites = RefusedWrites::of(replayer)});
        goOffline();
        test::await(invoices->recordPayment(2, 40, "cash"));
        comeBack();
        server.scriptOnce("POST", "/api/v1/invoices/2/payment", reply);
        replay();
        invoiceBloc->add(LoadInvoices{});
        EXPECT_TRUE(test::spinUntil([&] {
            const std::optional<Invoice> v = invoiceTwo(*tab);
            return v && v->queued && v->queued->isRefused();
        }));
        return tab;
    }
    static std::optional<Invoice> invoiceTwo(InvoicesTab& tab) {
        for (int row = 0; row < tab.model().rowCount(); ++row)
            if (tab.model().record(row).id == 2) return tab.model().record(row);
        return std::nullopt;
    }

    // The refused write's dialog of invoice 2, opened as its row action opens it.
    ui::Dialog* openRefusal(InvoicesTab& tab) {
        const std::optional<Invoice> v = invoiceTwo(tab);
        if (!v || !v->queued) return nullptr;
        ui::openRefusedWrite(&tab, *v->queued, RefusedWrites::of(replayer), {});
        return open<ui::Dialog>();
    }

    // What a label shows: its text without the invisible chances to wrap a long word.
    static QString shown(const QLabel* label) { return QString(label->text()).remove(QChar(0x200B)); }
};

// The labels under `root` left to guess whether their text is markup (Qt::AutoText): a text from
// outside whose first line holds a tag would be read as markup.
QStringList guessingLabels(QWidget* root) {
    QStringList found;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::AutoText)
            found << label->objectName() + QStringLiteral(": ") + label->text();
    }
    return found;
}

int pixelsOf(const QImage& image, QRgb ink) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == ink) ++count;
    return count;
}

// What a tooltip's text reads as on screen (QToolTip takes a text that looks like markup for markup).
QString tooltipReads(const QString& tip) {
    if (!Qt::mightBeRichText(tip)) return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText().remove(QChar(0x200B));
}

struct RefusalCase {
    const char* name;
    // The reply's "message" and "errors" (null for none), with "%1" standing for the markup.
    const char* message;
    const char* errors;
    // What the dialog shows, with "%1" for the markup.
    const char* shows;
};

// The server's words show as it wrote them, wherever they came in its reply: in "message", or in a
// field's message that is not text (shown in its JSON form).
TEST_F(OutsideTextTest, ARefusalHoldingMarkupShowsItAsTypedAndReadsNoFile) {
    const RefusalCase cases[] = {
        {"in the message", "%1", nullptr, "%1"},
        {"in a nested errors value", "The given data was invalid.", R"({"amount": {"why": "%1"}})",
         R"(amount: {"why":"%1"})"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString mark = markup();
        auto withMarkup = [&](const char* text) { return QString::fromUtf8(text).replace("%1", mark); };
        Json body{{"success", false}, {"message", withMarkup(c.message).toStdString()}};
        if (c.errors) body["errors"] = Json::parse(withMarkup(c.errors).toStdString());
        const QString expected = withMarkup(c.shows);
        InvoicesTab* tab = refusedPayment(FakeReply::json(body, 422));
        ASSERT_FALSE(HasFatalFailure());

        ui::Dialog* dialog = openRefusal(*tab);
        ASSERT_NE(dialog, nullptr);
        auto* words = dialog->findChild<QLabel*>("refusalText");
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(shown(words), expected);
        EXPECT_EQ(words->textFormat(), Qt::PlainText);
        EXPECT_EQ(guessingLabels(dialog), QStringList());
        const QImage card = test::render(*dialog->card());
        ASSERT_FALSE(card.isNull());
        EXPECT_EQ(pixelsOf(card, kPictureInk), 0) << "the picture on the disk is drawn";

        // The reference cell's tooltip says the same, as typed.
        ui::RecordTableView* table = tab->table();
        QModelIndex cell;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            if (table->model()->index(row, 0).data().toString() == invoiceTwo(*tab)->invoiceNumber)
                cell = table->model()->index(row, 0);
        ASSERT_TRUE(cell.isValid());
        QStyleOptionViewItem option;
        option.rect = table->visualRect(cell);
        QHelpEvent hover(QEvent::ToolTip, option.rect.center(),
                         table->viewport()->mapToGlobal(option.rect.center()));
        ASSERT_TRUE(table->itemDelegate()->helpEvent(&hover, table, option, cell));
        EXPECT_EQ(tooltipReads(QToolTip::text()), "Refused by the back office: " + expected);
        QToolTip::hideText();

        dialog->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        queue->discard(invoiceTwo(*tab)->queued->refusedOp);
        delete tab;
    }
}

// A refusal of a megabyte: the dialog shows its first few thousand characters, ending in "…", wrapped
// inside the dialog even where it has no blank; the queue keeps every character for a later look.
TEST_F(OutsideTextTest, AMegabyteRefusalIsShownBoundedWhileTheQueueKeepsItWhole) {
    QString message = QStringLiteral("The amount is refused: ");
    message += QString(400, QLatin1Char('x'));  // no blank in sight
    while (message.size() < (1 << 20)) message += QStringLiteral("and the reason goes on ");
    InvoicesTab* tab = refusedPayment(FakeReply::error(422, message));
    ASSERT_FALSE(HasFatalFailure());

    ui::Dialog* dialog = openRefusal(*tab);
    ASSERT_NE(dialog, nullptr);
    auto* words = dialog->findChild<QLabel*>("refusalText");
    ASSERT_NE(words, nullptr);
    const QString text = shown(words);
    EXPECT_LE(text.size(), ui::kShownTextLimit);
    EXPECT_GE(text.size(), ui::kShownTextLimit / 2);
    EXPECT_TRUE(text.endsWith(QChar(0x2026)));
    EXPECT_TRUE(message.startsWith(text.chopped(1)));
    QCoreApplication::processEvents();
    EXPECT_LE(dialog->width(), window.width()) << "the run without a blank wraps inside the dialog";
    EXPECT_LE(words->width(), dialog->width());

    const std::vector<QueuedOp> parked = queue->parked();
    ASSERT_EQ(parked.size(), 1u);
    EXPECT_EQ(parked.front().refusalText(), message);
}

// An invoice whose customer's name holds markup: the popup shows the name as typed.
TEST_F(OutsideTextTest, TheInvoicePopupShowsACustomerNameHoldingMarkupAsTyped) {
    const QString name = markup();
    (*server.shop().edit("invoices", 2))["customer_name"] = name.toStdString();
    InvoicesTab* tab = invoicesTab();
    const std::optional<Invoice> invoice = invoiceTwo(*tab);
    ASSERT_TRUE(invoice);
    ASSERT_EQ(invoice->customerName, name);
    tab->showDetail(*invoice);
    auto* popup = open<InvoiceDetailPopup>();
    ASSERT_NE(popup, nullptr);
    QStringList texts;
    for (const QLabel* label : popup->findChildren<QLabel*>()) texts << shown(label);
    EXPECT_TRUE(texts.contains(name)) << texts.join(" | ").toStdString();
    EXPECT_EQ(guessingLabels(popup), QStringList());
    const QImage card = test::render(*popup->card());
    ASSERT_FALSE(card.isNull());
    EXPECT_EQ(pixelsOf(card, kPictureInk), 0) << "the picture on the disk is drawn";

    // The long name wraps inside its box: every character is drawn, none past the box's edge.
    QCoreApplication::processEvents();
    QLabel* customer = nullptr;
    for (QLabel* label : popup->findChildren<QLabel*>())
        if (shown(label) == name) customer = label;
    ASSERT_NE(customer, nullptr);
    ASSERT_GE(customer->fontMetrics().horizontalAdvance(name), customer->width() * 2) << "fits on one line";
    QString drawn;
    for (const test::DrawnText& run : test::DrawnTexts::of(*customer)) {
        drawn += run.text;
        EXPECT_TRUE(QRectF(customer->rect()).adjusted(-1, -1, 1, 1).contains(run.box))
            << run.text.toStdString() << " drawn past its box";
    }
    const auto withoutBlanks = [](QString text) {
        return text.remove(QChar(0x200B)).remove(QRegularExpression(QStringLiteral("\\s")));
    };
    EXPECT_EQ(withoutBlanks(drawn), withoutBlanks(name));
}

}  // namespace
