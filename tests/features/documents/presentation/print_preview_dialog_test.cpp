// The print preview dialog under the offscreen platform, over a printer service that records what
// it is asked to print.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPointer>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include "core/di/service_locator.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/button.h"
#include "fake_hardware_service.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "locator_test.h"
#include "memory_secure_store.h"
#include "platform/secure_store.h"
#include "preview_support.h"
#include "test_env.h"

using namespace kv;
using Preview = PrintPreviewDialog::Preview;

namespace {

// The locator is empty for every test; the one test that opens the dialog from a document fills it.
class PrintPreviewDialogTest : public test::LocatorTest {
protected:
    // Parent of the dialogs. Notices are read from this window, so they can still be checked after
    // a dialog has gone.
    QWidget window;
    // Shared with the dialog. The test keeps its own reference and can read the recorded prints
    // after the dialog is deleted.
    std::shared_ptr<test::FakeHardwareService> hardware = std::make_shared<test::FakeHardwareService>();
    // Shared with every build that waits on it, so a build that outlives its dialog still finds
    // its gate.
    std::shared_ptr<test::PdfGate> gate = std::make_shared<test::PdfGate>();
    // Becomes null by itself when the dialog is destroyed, which is how closed() sees the end of a
    // dialog.
    QPointer<PrintPreviewDialog> dialog;

    // The window has to be shown, since a child of a hidden window never counts as visible and the
    // tests check visibility. Its height of 800 also sets the dialog's height, and the two
    // printers give the count "2 printer(s)".
    void SetUp() override {
        LocatorTest::SetUp();
        window.resize(1100, 800);
        window.show();
        hardware->printers = {{.id = "Office", .name = "Office"}, {.id = "Receipt", .name = "Receipt"}};
    }
    void TearDown() override {
        // The dialog goes first, while the locator and the locale hook it may use are still in
        // place. Deleting a null pointer does nothing, so a dialog that already closed itself is
        // fine here. The hook is global and is cleared so that one test's language does not reach
        // the next.
        delete dialog;
        localeHook() = nullptr;
        LocatorTest::TearDown();
    }

    PrintPreviewDialog* open(PrintPreviewContent content) {
        // Only the pointer is replaced. A test that opens a second dialog first waits for the
        // earlier one to close, or deletes it.
        dialog = PrintPreviewDialog::present(&window, std::move(content), hardware);
        return dialog;
    }
    PrintPreviewDialog* openInvoice() { return open(test::withGate(test::invoiceContent(), gate)); }
    // Sends real mouse events, which a disabled button ignores. The test of a running print
    // depends on that.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Opens the gate and runs the event loop until the dialog has taken in the result, whether
    // pages or a failure. The gate stays open, so a later build of the same format no longer
    // waits. A failed ASSERT leaves only this helper, not the calling test.
    void release(ReceiptFormat format) {
        gate->open[format] = true;
        ASSERT_TRUE(test::spinUntil([&] { return !dialog->isBuildingPdf(format); }));
    }
    // A dialog that closes is deleted through a deferred event, which ordinary event processing
    // may leave queued. Sending those events here carries out a pending deletion first, so a false
    // result also means that none was waiting.
    bool closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    QStringList notices() { return test::noticesOf(&window); }
};

TEST_F(PrintPreviewDialogTest, ATextAloneIsAnEightyMillimetreRollPrintedWithoutAPrinterId) {
    const QString text = QStringLiteral("SHIFT REPORT\nOpening cash      200.00 DH\n");
    // The callback would supply the thermal job. This test never clicks Thermal, so an empty task
    // is enough.
    open(
        PrintPreviewContent::forText("Shift Report — Amina", text, [] { return QCoro::Task<QByteArray>(); }));

    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::mm80);
    EXPECT_FALSE(dialog->hasFormatBar());
    EXPECT_EQ(dialog->preview(), Preview::Text);
    EXPECT_EQ(dialog->textView()->toPlainText(), text);
    EXPECT_TRUE(dialog->textView()->isReadOnly());
    EXPECT_TRUE(dialog->thermalButton()->isVisible());
    EXPECT_TRUE(dialog->printButton()->isVisible());
    EXPECT_FALSE(dialog->downloadButton()->isVisible());
    EXPECT_EQ(dialog->titleText(), "Print Preview — Shift Report — Amina");
    // The printers are listed asynchronously, so the count is read only once loading has ended.
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isLoadingPrinters(); }));
    EXPECT_EQ(dialog->printerCountText(), "2 printer(s)");

    click(dialog->printButton());
    ASSERT_TRUE(test::spinUntil([&] { return closed(); }));
    ASSERT_EQ(hardware->texts.size(), 1u);
    EXPECT_EQ(hardware->texts[0].first, text);
    // No value at all is different from an empty id, which stands for the system's default printer
    // when a sheet is printed.
    EXPECT_EQ(hardware->texts[0].second, std::nullopt) << "a roll's text names no printer";
    EXPECT_EQ(notices(), QStringList{"Printed successfully"});
}

TEST_F(PrintPreviewDialogTest, ChipsSwitchTheFormatAndThePagesOfEachFormatAreBuiltOnce) {
    openInvoice();
    ASSERT_TRUE(dialog->hasFormatBar());
    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::a4);
    // The gate is still shut, so the dialog stays in its loading state, with Download PDF disabled
    // until the pages arrive.
    EXPECT_EQ(dialog->preview(), Preview::Loading);
    EXPECT_FALSE(dialog->downloadButton()->isEnabled());
    EXPECT_TRUE(dialog->formatChip(ReceiptFormat::a4)->isChecked());

    release(ReceiptFormat::a4);
    EXPECT_EQ(dialog->preview(), Preview::Pages);
    ASSERT_NE(dialog->pageView(), nullptr);
    EXPECT_EQ(dialog->pageView()->document()->pageCount(), 1);
    // A4 is 210 mm wide: 210 / 25.4 × 72 = 595.28 points.
    EXPECT_NEAR(dialog->pageView()->document()->pagePointSize(0).width(), 595.28, 0.5);
    EXPECT_TRUE(dialog->downloadButton()->isVisible());
    EXPECT_TRUE(dialog->downloadButton()->isEnabled());
    EXPECT_FALSE(dialog->thermalButton()->isVisible());

    // 80 mm: its text at once, Thermal instead of Download PDF.
    click(dialog->formatChip(ReceiptFormat::mm80));
    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::mm80);
    EXPECT_TRUE(dialog->formatChip(ReceiptFormat::mm80)->isChecked());
    EXPECT_FALSE(dialog->formatChip(ReceiptFormat::a4)->isChecked());
    EXPECT_EQ(dialog->preview(), Preview::Text);
    EXPECT_EQ(dialog->currentText(), dialog->content().textFor(ReceiptFormat::mm80));
    EXPECT_TRUE(dialog->textView()->toPlainText().contains("INV-2026-0042"));
    EXPECT_TRUE(dialog->thermalButton()->isVisible());
    EXPECT_FALSE(dialog->downloadButton()->isVisible());
    // Looked up once by object name. The dialog keeps this label and only changes its text, so the
    // pointer serves for the later formats too.
    auto* longName = dialog->findChild<QLabel*>("formatLongName");
    EXPECT_EQ(longName->text(), "80mm thermal roll");
    // Copied now, because the next chip replaces the text in the view.
    const QString rollText = dialog->textView()->toPlainText();

    click(dialog->formatChip(ReceiptFormat::mm58));
    EXPECT_NE(dialog->textView()->toPlainText(), rollText);
    EXPECT_EQ(longName->text(), "58mm thermal roll");

    // Back on A4: the pages kept, nothing built again.
    click(dialog->formatChip(ReceiptFormat::a4));
    EXPECT_EQ(dialog->preview(), Preview::Pages);
    // The two rolls asked for no pages, and the return to A4 reused the ones already built, so a
    // single build was started in all.
    EXPECT_EQ(gate->started, std::vector<ReceiptFormat>{ReceiptFormat::a4});
    EXPECT_EQ(dialog->pdfBuildsStarted(), 1);
    EXPECT_EQ(longName->text(), "A4 — 210 × 297 mm");
}

TEST_F(PrintPreviewDialogTest, EachBuildIsKeptUnderTheFormatItWasStartedFor) {
    openInvoice();
    // Waits until the A4 build has really begun, so that the switch to A5 happens in the middle of
    // it.
    ASSERT_TRUE(test::spinUntil([&] { return gate->started.size() == 1; }));
    click(dialog->formatChip(ReceiptFormat::a5));  // A4 still being built
    ASSERT_TRUE(test::spinUntil([&] { return gate->started.size() == 2; }));
    click(dialog->formatChip(ReceiptFormat::a4));
    click(dialog->formatChip(ReceiptFormat::a5));
    // Leaves time for a further build to start and register itself, otherwise the count below
    // would prove little.
    test::spin(20);
    EXPECT_EQ(gate->started.size(), 2u) << "a format being built is not built twice";

    // A4 finishes while A5 is on screen. Its pages must be filed under A4 and must not end the
    // loading state of the format shown.
    release(ReceiptFormat::a4);
    EXPECT_EQ(dialog->preview(), Preview::Loading) << "A5 is shown and still being built";
    EXPECT_FALSE(dialog->downloadButton()->isEnabled());
    release(ReceiptFormat::a5);
    // The gate hands out the sample pages that are built once per format and kept, so the bytes
    // can be compared exactly. Pages filed under the wrong format would differ here.
    EXPECT_EQ(dialog->pdf(ReceiptFormat::a4), test::invoicePages(ReceiptFormat::a4));
    EXPECT_EQ(dialog->pdf(ReceiptFormat::a5), test::invoicePages(ReceiptFormat::a5));
    // A5 is 148 mm wide: 148 / 25.4 × 72 = 419.53 points.
    EXPECT_NEAR(dialog->pageView()->document()->pagePointSize(0).width(), 419.53, 0.5);
}

TEST_F(PrintPreviewDialogTest, AFailedBuildShowsItsMessageAndOnlyForItsFormat) {
    // Set before the dialog opens, but thrown only once the gate for A4 is opened.
    gate->failure[ReceiptFormat::a4] = "The font NotoSans-Regular.ttf cannot be read";
    openInvoice();
    click(dialog->formatChip(ReceiptFormat::a5));  // A5 starts while A4 is being built
    release(ReceiptFormat::a4);
    EXPECT_EQ(dialog->preview(), Preview::Loading) << "A4's failure is not shown on A5";
    EXPECT_EQ(dialog->pdfError(ReceiptFormat::a5), std::nullopt);

    click(dialog->formatChip(ReceiptFormat::a4));
    ASSERT_TRUE(test::spinUntil([&] { return dialog->preview() == Preview::Loading; }));
    gate->open[ReceiptFormat::a4] = false;
    // The three builds are A4, A5 and A4 again. A failure leaves no pages to reuse, so coming back
    // to the format tries once more.
    ASSERT_EQ(dialog->pdfBuildsStarted(), 3) << "showing a failed format again builds it again";
    gate->open[ReceiptFormat::a4] = true;
    ASSERT_TRUE(test::spinUntil([&] { return dialog->preview() == Preview::Error; }));
    EXPECT_EQ(dialog->errorText(), "PDF build error:\n\nThe font NotoSans-Regular.ttf cannot be read");
    EXPECT_FALSE(dialog->errorText().contains("kv::Exception")) << "the details stay in the log";
    // A failed build blocks only the download. Printing sends the text, which needs no pages, and
    // the rolls are not affected.
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    EXPECT_FALSE(dialog->downloadButton()->isEnabled());
    click(dialog->formatChip(ReceiptFormat::mm80));
    EXPECT_TRUE(dialog->thermalButton()->isEnabled());

    // Any other error shows its message alone too.
    PrintPreviewContent content = test::invoiceContent();
    // The co_return behind the throw is never reached, but it makes the lambda a coroutine. The
    // error is therefore kept in the task and surfaces when the task is awaited, not at the call
    // itself.
    content.pdfBuilder = [](ReceiptFormat) -> QCoro::Task<QByteArray> {
        throw std::runtime_error("pdf writer: bad_alloc at 0x7ffd");
        co_return QByteArray();
    };
    // The earlier dialog is still open, and open() would only let go of the pointer to it.
    delete dialog;
    open(std::move(content));
    ASSERT_TRUE(test::spinUntil([&] { return dialog->preview() == Preview::Error; }));
    EXPECT_EQ(dialog->errorText(), "PDF build error:\n\npdf writer: bad_alloc at 0x7ffd");
}

TEST_F(PrintPreviewDialogTest, APaperFormatWithoutPagesShowsItsTextOnASheet) {
    PrintPreviewContent content = test::invoiceContent();
    // Without a builder there are no pages to wait for: the sheet shows its text at once and has
    // nothing to download. Thermal stays hidden because A4 is not a roll.
    content.pdfBuilder = nullptr;
    open(std::move(content));
    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::a4);
    EXPECT_EQ(dialog->preview(), Preview::Text);
    EXPECT_EQ(dialog->textView()->toPlainText(), dialog->content().textFor(ReceiptFormat::a4));
    EXPECT_FALSE(dialog->downloadButton()->isVisible());
    EXPECT_FALSE(dialog->thermalButton()->isVisible());
    EXPECT_EQ(dialog->pdfBuildsStarted(), 0);
}

TEST_F(PrintPreviewDialogTest, PrintSendsTheShownFormatsTextToTheDocumentPrinterElseTheDefault) {
    struct Case {
        std::optional<QString> documentPrinter;
        ReceiptFormat format;
        // Three results are told apart: a named printer, an empty string for the system's default,
        // and no value for a roll. An optional holding an empty string does not equal an empty
        // optional, so the comparison keeps the last two separate.
        std::optional<QString> printerGiven;
    };
    const Case cases[] = {
        {"Office", ReceiptFormat::a4, "Office"},
        {std::nullopt, ReceiptFormat::a4, QString()},  // the system's default, not the receipt roll
        {QString(), ReceiptFormat::a5, QString()},
        {"Office", ReceiptFormat::mm58, std::nullopt},  // a roll's text names no printer
    };
    // A decoy: no case expects "Receipt", so a print that fell back to the receipt printer would
    // fail.
    hardware->preferredPrinter = "Receipt";
    for (const Case& c : cases) {
        // The printer service is shared by all rounds, so the record of the previous one is
        // removed before counting.
        hardware->texts.clear();
        hardware->documentPrinter = c.documentPrinter;
        openInvoice();
        dialog->selectFormat(c.format);
        // No gate is opened in this test, so the sheets are printed while their pages are still
        // being built.
        click(dialog->printButton());  // the pages need not be ready
        ASSERT_TRUE(test::spinUntil([&] { return closed(); }));
        ASSERT_EQ(hardware->texts.size(), 1u);
        // A fresh copy of the content gives the same text, because the sample document and its
        // print time are fixed.
        EXPECT_EQ(hardware->texts[0].first, test::invoiceContent().textFor(c.format));
        EXPECT_EQ(hardware->texts[0].second, c.printerGiven) << receiptFormatName(c.format).toStdString();
    }
}

TEST_F(PrintPreviewDialogTest, WhilePrintingTheDialogCannotBeClosedOrChangedAndAFailureKeepsItOpen) {
    // The print waits for as long as this is set, which holds the dialog in its printing state.
    // The failure set on the next line is thrown only after the hold ends.
    hardware->holdPrints = true;
    hardware->printFails = "Printer is out of paper";
    openInvoice();
    click(dialog->printButton());
    // Checked without running the event loop: the click itself puts the dialog into the printing
    // state, leaving no gap for a second click.
    ASSERT_TRUE(dialog->isPrinting());
    for (QAbstractButton* b :
         {dialog->closeButton(), dialog->cancelButton(), dialog->printButton(),
          dialog->formatChip(ReceiptFormat::mm80), dialog->formatChip(ReceiptFormat::a5)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString() << b->text().toStdString();
    // The accessor returns the general button type, so the cast relies on the print button really
    // being a ui::Button.
    EXPECT_TRUE(static_cast<ui::Button*>(dialog->printButton())->isBusy());
    // The chip is disabled, so the click is lost and the format stays on A4.
    click(dialog->formatChip(ReceiptFormat::mm80));
    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::a4);

    // Lets the waiting print go on to its failure. The dialog then has to stay open with its
    // buttons enabled again, so that the user can retry.
    hardware->holdPrints = false;
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isPrinting(); }));
    EXPECT_FALSE(closed());
    EXPECT_EQ(notices(), QStringList{"Print failed: Exception: Printer is out of paper"});
    EXPECT_TRUE(dialog->closeButton()->isEnabled());
    EXPECT_TRUE(dialog->printButton()->isEnabled());
    EXPECT_FALSE(static_cast<ui::Button*>(dialog->printButton())->isBusy());
}

TEST_F(PrintPreviewDialogTest, ThermalSendsTheEscPosJobAndReportsAMissingReceiptPrinter) {
    PrintPreviewContent content = test::invoiceContent();
    // The expected bytes come from the content's own thermal callback, which builds the job
    // without any printer.
    const QByteArray job = test::await(content.onThermal());
    ASSERT_FALSE(job.isEmpty());

    hardware->escPosFails = "No printer selected";
    open(content);
    click(dialog->formatChip(ReceiptFormat::mm80));
    click(dialog->thermalButton());
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isPrinting(); }));
    EXPECT_EQ(notices(), QStringList{"Thermal print failed: Exception: No printer selected"});
    EXPECT_FALSE(closed());
    EXPECT_TRUE(hardware->texts.empty()) << "no fallback to text";

    hardware->escPosFails.reset();
    // The printer service records a job before it fails, so the first attempt is already in the
    // list. Without this the count below would be 2.
    hardware->jobs.clear();
    click(dialog->thermalButton());
    ASSERT_TRUE(test::spinUntil([&] { return closed(); }));
    ASSERT_EQ(hardware->jobs.size(), 1u);
    EXPECT_EQ(hardware->jobs[0], job);
    // Searches the list instead of comparing all of it, because the notice of the first attempt
    // may still be there.
    EXPECT_TRUE(notices().contains("Printed to thermal printer"));

    // A job that cannot be built is reported the same way.
    PrintPreviewContent broken = test::invoiceContent();
    // Here the failure comes while the job is being built, before the printer service is asked for
    // anything. The co_return again only makes the lambda a coroutine.
    broken.onThermal = []() -> QCoro::Task<QByteArray> {
        throw Exception("Text cannot be printed on this printer");
        co_return QByteArray();
    };
    open(std::move(broken));
    click(dialog->formatChip(ReceiptFormat::mm58));
    click(dialog->thermalButton());
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isPrinting(); }));
    EXPECT_TRUE(
        notices().contains("Thermal print failed: Exception: Text cannot be printed on this printer"));
}

TEST_F(PrintPreviewDialogTest, DownloadNamesTheFileByKindAndNumberAndNeverOverwrites) {
    // Gives the test a home folder of its own, so the download does not land in the real one. It
    // has to exist before the button is clicked.
    test::TempHome home;
    const QString folder = QDir(home.path()).filePath("Downloads");
    openInvoice();
    release(ReceiptFormat::a4);
    click(dialog->downloadButton());
    const QString first = QDir(folder).filePath("invoice_INV-2026-0042.pdf");
    // The file is there right after the click, with no event loop run in between, so it was
    // written inside the click's handler.
    ASSERT_TRUE(QFile::exists(first));
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), test::invoicePages(ReceiptFormat::a4));
    EXPECT_EQ(notices(), QStringList{"Saved: " + first});
    EXPECT_FALSE(closed()) << "the dialog stays open";

    // The name is made from the kind and the number and does not include the format. The A5 pages
    // therefore ask for the same name as the A4 ones and receive the suffix " (2)".
    click(dialog->formatChip(ReceiptFormat::a5));
    release(ReceiptFormat::a5);
    click(dialog->downloadButton());
    const QString second = QDir(folder).filePath("invoice_INV-2026-0042 (2).pdf");
    ASSERT_TRUE(QFile::exists(second));
    // Read again from disk: it must still hold the A4 pages, not those of A5.
    QFile again(first);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), test::invoicePages(ReceiptFormat::a4)) << "the first file is untouched";
    EXPECT_TRUE(notices().contains("Saved: " + second));
    EXPECT_FALSE(dialog->isDownloading());
}

TEST_F(PrintPreviewDialogTest, ADownloadThatCannotBeWrittenIsReported) {
    test::TempHome home;
    // A file stands where the Downloads folder should be.
    QFile blocker(QDir(home.path()).filePath("Downloads"));
    // Opening for writing creates the empty file. A folder cannot be made under a name that a file
    // already has, so the download has to fail.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    openInvoice();
    release(ReceiptFormat::a4);
    click(dialog->downloadButton());
    ASSERT_EQ(notices().size(), 1);
    // Only the beginning is compared, which leaves the wording of the cause open.
    EXPECT_TRUE(notices()[0].startsWith("Download failed: Exception: ")) << notices()[0].toStdString();
    // A failure must end the download state as well, otherwise the button would stay disabled and
    // no retry would be possible.
    EXPECT_FALSE(dialog->isDownloading());
    EXPECT_TRUE(dialog->downloadButton()->isEnabled());
    EXPECT_FALSE(closed());
}

TEST_F(PrintPreviewDialogTest, AFailedPrinterListingCountsNoPrinters) {
    // The listing throws, and the dialog has to end its loading state all the same. The failure
    // shows only as a count of 0, with no notice, since printing does not depend on the list.
    hardware->listingFails = true;
    openInvoice();
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isLoadingPrinters(); }));
    EXPECT_EQ(dialog->printerCountText(), "0 printer(s)");
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PrintPreviewDialogTest, WorkThatEndsAfterTheDialogClosedChangesNothing) {
    hardware->holdPrints = true;
    openInvoice();
    click(dialog->formatChip(ReceiptFormat::mm80));
    click(dialog->printButton());
    // Closes the dialog directly, although its close and cancel buttons are disabled during a
    // print.
    dialog->reject();  // a click outside closes it while the print runs
    ASSERT_TRUE(closed());
    // Both pieces of work are let go only after the dialog has been destroyed. Whatever follows
    // them must notice that and leave the dialog alone.
    gate->open[ReceiptFormat::a4] = true;
    hardware->holdPrints = false;
    // The waits poll every 2 ms, so 50 ms is ample for the build and the print to finish.
    test::spin(50);
    // The text was recorded when the print was handed over, before the dialog closed. Closing
    // neither removes it nor sends it twice, and no success notice follows.
    EXPECT_EQ(hardware->texts.size(), 1u) << "the print itself still goes out";
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PrintPreviewDialogTest, TheDialogIsSevenHundredEightyWideAndAsTallAsTheWindowAllows) {
    openInvoice();
    // Lets the layout settle before the geometry is read.
    test::spin(20);
    EXPECT_EQ(dialog->cardGeometry().width(), PrintPreviewDialog::kWidth);
    EXPECT_EQ(dialog->cardGeometry().height(), 800 - PrintPreviewDialog::kScreenMargin);
    // The dialog follows a resize while it is open: its height becomes 600 less the margin.
    window.resize(1024, 600);
    test::spin(20);
    EXPECT_EQ(dialog->cardGeometry().height(), 600 - PrintPreviewDialog::kScreenMargin);
}

TEST_F(PrintPreviewDialogTest, OpenedFromADocumentItLoadsTheReceiptSettingsAndTheInterfaceLanguage) {
    auto store = std::make_shared<test::MemorySecureStore>();
    // These entries are read from the store through the locator. "a5" decides the format on
    // opening, and the merchant's name must turn up in the printed text.
    store->entries["receipt_format"] = "a5";
    store->entries["receipt_merchant_name"] = "Fresh Store";
    sl().registerSingleton<SecureStore>(store);
    sl().registerSingleton<HardwareService>(hardware);
    localeHook() = [] { return std::optional<QString>("ar"); };

    // This form of present() gets only the document. It finds the store and the printer service in
    // the locator, so both have to be registered first.
    dialog = PrintPreviewDialog::present(&window, PurchaseOrderPrint{test::samplePurchaseOrder()});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selectedFormat(), ReceiptFormat::a5)
        << "a purchase order opens on the settings' format";
    EXPECT_TRUE(dialog->currentText().contains("Fresh Store"));
    EXPECT_EQ(dialog->content().downloadName, "po_PO-2026-0009.pdf");
    delete dialog;

    dialog = PrintPreviewDialog::present(&window, InvoicePrint{test::sampleInvoice()});
    // The dialog's own words follow the interface language too, not only the document's.
    EXPECT_EQ(dialog->titleText(), QString::fromUtf8("معاينة الطباعة — فاتورة INV-2026-0042"));
    delete dialog;

    // A store that cannot be read: a notice, no dialog.
    store->failAll = true;
    EXPECT_EQ(PrintPreviewDialog::present(&window, InvoicePrint{test::sampleInvoice()}), nullptr);
    // Exactly one notice: the two successful openings added none. It is in Arabic although the
    // store fails, since the language comes from the hook and not from the store.
    ASSERT_EQ(notices().size(), 1);
    EXPECT_TRUE(notices()[0].startsWith(QString::fromUtf8("خطأ في الطباعة: "))) << notices()[0].toStdString();
}

}  // namespace
