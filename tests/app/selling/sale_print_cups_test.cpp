// A sale at the till printed end to end: the cart machine stores it in a real database, the
// listener prints it through the real printer service, and a private CUPS scheduler's raw queues
// hand the bytes to listeners on loopback, which must receive exactly what a reprint of the stored
// order would print.
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>

#include "core/ui/notice_queue.h"
#include "escpos_test_bytes.h"
#include "fake_device.h"
#include "features/database/pos_database.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/documents/presentation/sale_print_listener.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/bloc/cart/cart_bloc.h"
#include "features/selling/presentation/bloc/cart/completed_sales.h"
#include "memory_secure_store.h"
#include "platform/printing/cups_printing_system.h"
#include "private_cupsd.h"
#include "test_env.h"

using namespace kv;
using test::FakeDevice;

namespace {

// Drives a checkout through the cart, the order database, the print listener and the hardware
// service, then compares the bytes a loopback device took with a receipt rebuilt from the stored
// order. One private scheduler serves a whole suite, while each test has its own database,
// settings store, devices and queues. Printer choices and receipt settings go into the store
// before the sale, because they are looked up when the receipt prints. After the sale a test waits
// for the bytes, or for the listener's count of running prints to reach zero, before it judges
// notices and connections.
enum class Device { receipt, office };
// The shape a receipt arrives in: job is the output of buildSaleReceiptEscPos, text is the output
// of buildSaleReceiptText as UTF-8. It decides which builder gives the expected bytes.
enum class Form { job, text };

// One row of the parameterised test. The defaults describe an 80 mm receipt sent as a job to the
// receipt queue with both printers chosen, so a row states just what differs.
struct Case {
    const char* name;
    ReceiptFormat format = ReceiptFormat::mm80;
    const char* productName = "Bread";
    // Whether the receipt queue is stored as the preferred printer. It has no effect when
    // networkProfile is set, since the test looks at that first.
    bool receiptPrinter = true;
    // The receipt printer set up as a receipt profile on the network (raw TCP to its port), not as a
    // print queue.
    bool networkProfile = false;
    bool documentPrinter = true;
    bool officeIsDefault = false;  // the office queue made the scheduler's default printer
    Device reaches = Device::receipt;
    Form form = Form::job;
};

// GoogleTest finds this overload by argument lookup and prints a parameter as its name rather than
// as a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Serves both TEST_F and TEST_P, which GoogleTest runs as two suites. A TEST_F body has no
// parameter, so GetParam belongs in the TEST_P body alone.
class SalePrintThroughCups : public ::testing::TestWithParam<Case> {
protected:
    // Runs once for each of the two suites, not for each test. What a test changes in the
    // scheduler, such as its queues or the default printer, is therefore still there for the next
    // test of that suite.
    static void SetUpTestSuite() { cupsd = new test::PrivateCupsd; }
    static void TearDownTestSuite() {
        delete cupsd;
        cupsd = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(cupsd->running()) << cupsd->error().toStdString();
        ASSERT_TRUE(home.isValid());
        receiptQueue = queueFor(receipt);
        officeQueue = queueFor(office);
        window.show();
    }
    void TearDown() override { cart->close(); }

    // Makes a raw queue that forwards to the device's loopback port and gives its name. The
    // counter is static and only goes up (kv_sale_queue_1, kv_sale_queue_2 and on), so a test
    // cannot meet the queue of an earlier test, whose device is gone.
    QString queueFor(const FakeDevice& device) {
        const QString name = QStringLiteral("kv_sale_queue_%1").arg(++queues);
        // EXPECT, because an ASSERT returns without a value and cannot stand in a function that
        // gives back a QString.
        EXPECT_TRUE(cupsd->addRawQueue(name, QStringLiteral("socket://127.0.0.1:%1").arg(device.port())))
            << cupsd->lastOutput().toStdString();
        return name;
    }

    static test::PrivateCupsd* cupsd;
    static int queues;
    // Declared ahead of orders: members are built in order and destroyed in reverse, so the
    // directory exists when the database is given its path and is removed after orders is
    // released.
    QTemporaryDir home;
    FakeDevice receipt, office;
    QString receiptQueue, officeQueue;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<OrderRepositoryImpl> orders =
        std::make_shared<OrderRepositoryImpl>(std::make_shared<PosDatabase>(home.filePath("pos.sqlite")));
    std::shared_ptr<CartBloc> cart =
        std::make_shared<CartBloc>(std::make_shared<RepositoryCartStore>(orders, nullptr));
    // The four seconds allowed for a job are well under the 20 seconds the tests wait, so a print
    // held up by its device can fail while the test still watches.
    std::shared_ptr<HardwareService> hardware = std::make_shared<HardwareServiceImpl>(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(
                                 cupsd->server(), CupsTimings{.job = std::chrono::seconds(4)})});
    QWidget window;
    QWidget* panel = new QWidget(&window);
    SalePrintListener* listener = new SalePrintListener(
        panel, completedSalesOf(cart),
        SalePrintServices{.hardware = [this] { return hardware; },
                          .loadSettings = [this] { return ReceiptSettingsStorage(store).load(); },
                          .language = [] { return QStringLiteral("en"); }});
};

test::PrivateCupsd* SalePrintThroughCups::cupsd = nullptr;
int SalePrintThroughCups::queues = 0;

// A receipt printer that takes the connection but never reads: the sale is not reported printed,
// the notice says what happened, and the receipt is not printed a second time as text.
TEST_F(SalePrintThroughCups, AReceiptThePrinterNeverTookIsNotReportedPrinted) {
    FakeDevice deaf;
    deaf.neverRead();
    const QString deafQueue = queueFor(deaf);
    ReceiptSettings settings;
    settings.showLogo = false;
    ReceiptSettingsStorage(store).save(settings);
    store->entries["preferred_printer_id"] = deafQueue;

    const Product bread{.id = 1, .name = Json{{"en", "Bread"}}, .price = 14, .taxRate = 20};
    cart->add(AddProduct{bread, std::nullopt, 2, std::nullopt});
    cart->add(Checkout{"cash", Json{{"paid", 28.0}, {"due", 0.0}}});
    ASSERT_EQ(cart->state().status, CartStatus::success);
    ASSERT_TRUE(test::spinUntil([&] { return listener->printsUnderWay() == 0; }, 20000));

    auto& notices = ui::NoticeQueue::of(&window);
    QStringList said;
    // Gathers the notice on show and those waiting, so a second message hidden behind the first
    // would fail the count.
    if (notices.current()) said << notices.current()->text;
    said += notices.waiting();
    ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
    EXPECT_TRUE(said[0].startsWith("Printing error: Exception: Not printed: ")) << said[0].toStdString();
    EXPECT_EQ(deaf.connectionCount(), 1) << "printed once, not again as text";
    EXPECT_TRUE(receipt.received().isEmpty() && office.received().isEmpty());
}

TEST_P(SalePrintThroughCups, TheStoredSaleReachesItsPrinterByteForByte) {
    const Case& c = GetParam();
    ReceiptSettings settings;
    settings.merchantName = QStringLiteral("Atlas Market");
    settings.showLogo = false;
    settings.format = c.format;
    ReceiptSettingsStorage(store).save(settings);
    // The profile and the queue both lead to the same receipt device, so the bytes alone could not
    // tell the two routes apart. The check on the preferred id shows that the saved profile was
    // taken up.
    if (c.networkProfile) {
        hardware->saveProfile(PrinterProfile{.id = PrinterProfile::kReceiptId,
                                             .label = QStringLiteral("Counter"),
                                             .connectionMode = PrinterConnectionMode::networkDirect,
                                             .address = QStringLiteral("127.0.0.1"),
                                             .port = receipt.port()});
        ASSERT_EQ(hardware->getPreferredPrinterId(), QStringLiteral("127.0.0.1:%1").arg(receipt.port()));
    } else if (c.receiptPrinter) {
        store->entries["preferred_printer_id"] = receiptQueue;
    }
    if (c.documentPrinter) store->entries["document_printer_id"] = officeQueue;
    // lpadmin -d sets the scheduler's default destination. In the row that stores no printer, this
    // default is what leads the receipt to the office device.
    if (c.officeIsDefault) {
        ASSERT_TRUE(cupsd->admin("lpadmin", {"-d", officeQueue}));
    }

    const Product bread{.id = 1, .name = Json{{"en", c.productName}}, .price = 14, .taxRate = 20};
    cart->add(AddProduct{bread, std::nullopt, 2, std::nullopt});
    cart->add(Checkout{"cash", Json{{"paid", 28.0}, {"due", 0.0}, {"tendered", 50.0}, {"change", 22.0}}});
    ASSERT_EQ(cart->state().status, CartStatus::success);

    // What a reprint from the order history prints: the order read back from the database.
    const std::vector<Order> stored = orders->getOrders(1);
    ASSERT_EQ(stored.size(), 1u);
    const ReceiptSettings loaded = ReceiptSettingsStorage(store).load();
    const QByteArray expected = c.form == Form::job
                                    ? buildSaleReceiptEscPos(DocumentContext(loaded, "en"), stored[0])
                                    : buildSaleReceiptText(DocumentContext(loaded, "en"), stored[0]).toUtf8();
    ASSERT_TRUE(expected.contains(QByteArray::number(*stored[0].id))) << "the number is the stored id";

    FakeDevice& target = c.reaches == Device::receipt ? receipt : office;
    FakeDevice& other = c.reaches == Device::receipt ? office : receipt;
    // Waits for at least the expected size: a stream that is too long ends the wait and fails the
    // comparison, while one that is too short times out and reports how far it got.
    ASSERT_TRUE(test::spinUntil([&] { return target.received().size() >= expected.size(); }, 20000))
        << target.received().size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(test::hexText(target.received()), test::hexText(expected));
    // These look at the expected bytes; once the comparison above passes, they hold for the
    // received ones too. They pin the job's ending and a sequence it must not contain, which
    // equality with the builder's own output would not notice.
    if (c.form == Form::job) {
        EXPECT_TRUE(expected.endsWith(test::hexBytes("1B 64 02 0A 0A 0A 0A 0A 1D 56 30")));
        EXPECT_FALSE(expected.contains(test::hexBytes("1B 40")));
    }
    ASSERT_TRUE(test::spinUntil([&] { return listener->printsUnderWay() == 0; }, 20000));
    // The print is over for the listener, but a stray second one could still be passing through
    // the scheduler, so it gets a moment to show up before the counts.
    test::spin(300);
    EXPECT_TRUE(other.received().isEmpty());
    EXPECT_EQ(target.connectionCount(), 1) << "one print per sale";
}

// A receipt queue that refuses jobs: the terminal never says "printed", it says what happened and
// offers to print again; once the queue takes jobs again, "Print again" brings the same receipt to
// the printer.
TEST_F(SalePrintThroughCups, AReceiptTheQueueRefusedIsPrintedAgainOnceItTakesJobs) {
    ReceiptSettings settings;
    settings.merchantName = QStringLiteral("Atlas Market");
    settings.showLogo = false;
    ReceiptSettingsStorage(store).save(settings);
    store->entries["preferred_printer_id"] = receiptQueue;
    // cupsreject makes the queue turn new jobs away at submission, so no job stays inside it that
    // could print by itself once the queue accepts again.
    ASSERT_TRUE(cupsd->admin("cupsreject", {receiptQueue})) << cupsd->lastOutput().toStdString();

    const Product bread{.id = 1, .name = Json{{"en", "Bread"}}, .price = 14, .taxRate = 20};
    cart->add(AddProduct{bread, std::nullopt, 2, std::nullopt});
    cart->add(Checkout{"cash", Json{{"paid", 28.0}, {"due", 0.0}}});
    ASSERT_EQ(cart->state().status, CartStatus::success);
    ASSERT_TRUE(test::spinUntil([&] { return listener->printsUnderWay() == 0; }, 20000));

    auto& queue = ui::NoticeQueue::of(&window);
    ASSERT_NE(queue.current(), nullptr);
    EXPECT_TRUE(queue.current()->text.startsWith("Printing error: ")) << queue.current()->text.toStdString();
    ASSERT_NE(queue.currentAction(), nullptr);
    // Nothing has arrived so far, so the bytes compared below can come from the second print
    // alone.
    EXPECT_TRUE(receipt.received().isEmpty());

    ASSERT_TRUE(cupsd->admin("cupsaccept", {receiptQueue})) << cupsd->lastOutput().toStdString();
    QTest::mouseClick(queue.currentAction(), Qt::LeftButton);
    const QByteArray expected = buildSaleReceiptEscPos(
        DocumentContext(ReceiptSettingsStorage(store).load(), "en"), orders->getOrders(1).at(0));
    ASSERT_TRUE(test::spinUntil([&] { return receipt.received().size() >= expected.size(); }, 20000))
        << receipt.received().size() << " of " << expected.size() << " bytes";
    EXPECT_EQ(test::hexText(receipt.received()), test::hexText(expected));
    ASSERT_TRUE(test::spinUntil([&] { return listener->printsUnderWay() == 0; }, 20000));
    ASSERT_NE(queue.current(), nullptr);
    EXPECT_EQ(queue.current()->text, "Receipt printed successfully");
}

using R = ReceiptFormat;
// Rows close to the defaults expect a job on the receipt printer, on either roll width or over the
// network. A euro sign in the name turns the receipt into text on the same device, A4 into text on
// the document printer, and with no printer stored the text goes to the scheduler's default. The
// last argument makes a row's name the end of the test's name, as in
// TheStoredSaleReachesItsPrinterByteForByte/Roll58Job, so row names must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(Sales, SalePrintThroughCups,
                         ::testing::Values(Case{.name = "Roll80Job"},
                                           Case{.name = "Roll58Job", .format = R::mm58},
                                           Case{.name = "EuroInANameTextOnTheReceiptPrinter",
                                                .productName = "Tarte 3 \u20ac",
                                                .form = Form::text},
                                           Case{.name = "A4TextOnTheDocumentPrinter",
                                                .format = R::a4,
                                                .reaches = Device::office,
                                                .form = Form::text},
                                           Case{.name = "NetworkReceiptProfileJob", .networkProfile = true},
                                           Case{.name = "NetworkReceiptProfileText",
                                                .productName = "Tarte 3 \u20ac",
                                                .networkProfile = true,
                                                .form = Form::text},
                                           Case{.name = "NoReceiptPrinterTextOnTheDefault",
                                                .receiptPrinter = false,
                                                .documentPrinter = false,
                                                .officeIsDefault = true,
                                                .reaches = Device::office,
                                                .form = Form::text}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
