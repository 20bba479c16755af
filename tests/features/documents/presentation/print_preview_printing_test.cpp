// Where the print preview's prints end up: the real printer service through a private CUPS
// scheduler whose raw queues deliver to listeners in the test.
#include <QAbstractButton>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "fake_device.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "memory_secure_store.h"
#include "platform/printing/cups_printing_system.h"
#include "preview_support.h"
#include "private_cupsd.h"
#include "test_env.h"

using namespace kv;
using test::FakeDevice;

namespace {

// Checks which printer each button and paper format reaches, and with which bytes. A test first
// puts queue names into the in-memory store, then clicks Print or Thermal in a real dialog, and
// finally compares what the two fake devices received with text or a job rendered separately from
// the same content. Every test gets its own window, store, devices and pair of queues, while the
// scheduler behind the queues is shared by the whole suite.
class PrintPreviewPrintingTest : public ::testing::Test {
protected:
    // Must run before any fixture is constructed, because the initialiser of `service` already
    // calls cupsd->server(). GoogleTest guarantees that order.
    static void SetUpTestSuite() { cupsd = new test::PrivateCupsd; }
    static void TearDownTestSuite() {
        delete cupsd;
        cupsd = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, but TearDown still runs; deleting the null
        // `dialog` is then harmless.
        ASSERT_TRUE(cupsd->running()) << cupsd->error().toStdString();
        window.resize(1100, 800);
        window.show();
        officeQueue = queueFor(office);
        receiptQueue = queueFor(receipt);
    }
    // The QPointer turns null if the dialog has already been destroyed, so this cannot delete it
    // twice.
    void TearDown() override { delete dialog; }

    QString queueFor(const FakeDevice& printer) {
        // The counter is static because the scheduler keeps its queues between tests: the first
        // test gets numbers 1 and 2, the next 3 and 4.
        const QString name = QStringLiteral("kv_preview_queue_%1").arg(++queues);
        EXPECT_TRUE(cupsd->addRawQueue(name, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())))
            << cupsd->lastOutput().toStdString();
        return name;
    }

    // Opens the sample invoice on `format` and presses `button` of the dialog.
    void press(ReceiptFormat format, QAbstractButton* (PrintPreviewDialog::*button)() const) {
        dialog = PrintPreviewDialog::present(&window, test::invoiceContent(), service);
        dialog->selectFormat(format);
        QTest::mouseClick((dialog->*button)(), Qt::LeftButton);
        // The dialog may be gone once printing ends, so the null test has to come before
        // isPrinting(). A timeout returns from press() only; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE(test::spinUntil([&] { return !dialog || !dialog->isPrinting(); }, 20000));
    }

    static test::PrivateCupsd* cupsd;
    static int queues;
    QWidget window;
    FakeDevice office, receipt;
    QString officeQueue, receiptQueue;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    // Members are initialised in declaration order, so `store` has to stay above `service`.
    std::shared_ptr<HardwareService> service = std::make_shared<HardwareServiceImpl>(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(cupsd->server())});
    QPointer<PrintPreviewDialog> dialog;
};

test::PrivateCupsd* PrintPreviewPrintingTest::cupsd = nullptr;
int PrintPreviewPrintingTest::queues = 0;

TEST_F(PrintPreviewPrintingTest, AnA4TextGoesToTheDocumentPrinter) {
    store->entries["preferred_printer_id"] = receiptQueue;
    store->entries["document_printer_id"] = officeQueue;
    const QByteArray a4 = test::invoiceContent().textFor(ReceiptFormat::a4).toUtf8();

    press(ReceiptFormat::a4, &PrintPreviewDialog::printButton);

    // Delivery can lag behind the dialog, so wait for the full length first; the comparison below
    // then also catches surplus bytes.
    ASSERT_TRUE(test::spinUntil([&] { return office.received().size() >= a4.size(); }, 20000));
    EXPECT_EQ(office.received(), a4);
    // Gives a stray job time to arrive, since an immediate check for emptiness would prove little.
    test::spin(300);
    EXPECT_TRUE(receipt.received().isEmpty());
}

TEST_F(PrintPreviewPrintingTest, WithoutADocumentPrinterAnA4TextGoesToTheDefaultNeverToTheReceiptPrinter) {
    store->entries["preferred_printer_id"] = receiptQueue;
    // No document printer is stored here, so the scheduler's default decides. That default
    // outlives this test, as the scheduler does.
    ASSERT_TRUE(cupsd->admin("lpadmin", {"-d", officeQueue}));
    const QByteArray a5 = test::invoiceContent().textFor(ReceiptFormat::a5).toUtf8();

    press(ReceiptFormat::a5, &PrintPreviewDialog::printButton);

    ASSERT_TRUE(test::spinUntil([&] { return office.received().size() >= a5.size(); }, 20000));
    EXPECT_EQ(office.received(), a5);
    test::spin(300);
    EXPECT_TRUE(receipt.received().isEmpty());
}

TEST_F(PrintPreviewPrintingTest, ARollsTextGoesToTheReceiptPrinter) {
    store->entries["preferred_printer_id"] = receiptQueue;
    store->entries["document_printer_id"] = officeQueue;
    const QByteArray roll = test::invoiceContent().textFor(ReceiptFormat::mm80).toUtf8();

    press(ReceiptFormat::mm80, &PrintPreviewDialog::printButton);

    ASSERT_TRUE(test::spinUntil([&] { return receipt.received().size() >= roll.size(); }, 20000));
    EXPECT_EQ(receipt.received(), roll);
    EXPECT_TRUE(office.received().isEmpty());
}

TEST_F(PrintPreviewPrintingTest, ThermalSendsTheEscPosBytesToTheReceiptPrinter) {
    store->entries["preferred_printer_id"] = receiptQueue;
    store->entries["document_printer_id"] = officeQueue;
    // Rendered from a second invoiceContent(), so the comparison relies on the same invoice giving
    // identical bytes each time.
    const QByteArray job = test::await(test::invoiceContent().onThermal());

    press(ReceiptFormat::mm80, &PrintPreviewDialog::thermalButton);

    ASSERT_TRUE(test::spinUntil([&] { return receipt.received().size() >= job.size(); }, 20000));
    EXPECT_EQ(receipt.received(), job);
    EXPECT_TRUE(job.endsWith("\x1dV0")) << "the job ends with a full cut";
    EXPECT_TRUE(office.received().isEmpty());
    EXPECT_TRUE(test::noticesOf(&window).contains("Printed to thermal printer"));
}

// A customer's name holding ESC [ 2 J, BEL and NUL reaches no printer raw: the 80 mm invoice's Print
// and its Thermal job both print a space for each.
TEST_F(PrintPreviewPrintingTest, ControlCharactersInTheInvoiceReachNoPrinter) {
    store->entries["preferred_printer_id"] = receiptQueue;
    Invoice invoice = test::sampleInvoice();
    invoice.customerName = QStringLiteral("Evil") + QChar(0x1B) + QStringLiteral("[2J") + QChar(0x07) +
                           QChar(0) + QStringLiteral("Corp");
    const auto sendWith = [&](QAbstractButton* (PrintPreviewDialog::*button)() const) {
        // The device accumulates everything it receives. The offset separates this job from the
        // previous one: 0 for the first call, the length of the first job for the second.
        const qsizetype before = receipt.received().size();
        dialog = PrintPreviewDialog::present(
            &window,
            printPreviewContent(InvoicePrint{invoice}, test::previewSettings(), "en", test::previewTime()),
            service);
        dialog->selectFormat(ReceiptFormat::mm80);
        QTest::mouseClick((dialog->*button)(), Qt::LeftButton);
        // EXPECT is needed here, as ASSERT macros return no value and this lambda returns a
        // QByteArray.
        EXPECT_TRUE(test::spinUntil([&] { return !dialog || !dialog->isPrinting(); }, 20000));
        EXPECT_TRUE(test::spinUntil([&] { return receipt.received().mid(before).contains("Corp"); }, 20000));
        // "Corp" only shows that the name has arrived; the pause lets the rest of the job follow.
        test::spin(200);
        return receipt.received().mid(before);
    };

    const QByteArray text = sendWith(&PrintPreviewDialog::printButton);
    // ESC becomes the space before "[2J", BEL and NUL the two before "Corp".
    EXPECT_TRUE(text.contains("Evil [2J  Corp")) << text.toStdString();
    for (const char control : {'\x1B', '\x07', '\0'}) EXPECT_FALSE(text.contains(control)) << int(control);

    const QByteArray job = sendWith(&PrintPreviewDialog::thermalButton);
    EXPECT_TRUE(job.contains("Evil [2J  Corp"));
    // A thermal job contains ESC bytes of its own as printer commands, so only the sequences from
    // the name can be ruled out.
    EXPECT_FALSE(job.contains("\x1B[2J"));
    // The explicit length keeps the NUL in the pattern; without it the search would be for BEL
    // alone.
    EXPECT_FALSE(job.contains(QByteArray("\x07\0", 2)));
}

TEST_F(PrintPreviewPrintingTest, ThermalWithoutAReceiptPrinterSendsNothing) {
    // Only the document printer is stored, and a thermal job must not fall back to it.
    store->entries["document_printer_id"] = officeQueue;
    press(ReceiptFormat::mm58, &PrintPreviewDialog::thermalButton);
    // After a failed print the dialog stays open.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(test::noticesOf(&window), QStringList{"Thermal print failed: Exception: No printer selected"});
    test::spin(300);
    EXPECT_TRUE(office.received().isEmpty());
    EXPECT_TRUE(receipt.received().isEmpty());
}

}  // namespace
