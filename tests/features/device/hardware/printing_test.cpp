// The printer operations of the hardware service through a private CUPS scheduler whose raw queues
// send their jobs to listeners in the test, and straight over TCP for network printers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/errors/exceptions.h"
#include "fake_device.h"
#include "features/device/hardware/hardware_service_impl.h"
#include "memory_secure_store.h"
#include "platform/printing/cups_printing_system.h"
#include "private_cupsd.h"
#include "test_env.h"

using namespace kv;
using test::closedPort;
using test::FakeDevice;

namespace {

// A network printer that takes its time: it reads nothing for `pauseMs` (its buffers are kept
// small, so the sender is held back), then everything; or, with `closeAfter`, it drops the
// connection once it has that many bytes.
class SlowPrinter : public QObject {
public:
    // A negative closeAfter means the printer never hangs up by itself. No port is passed to
    // listen, so the system picks a free one, which port() reports.
    SlowPrinter(int pauseMs, qint64 closeAfter = -1) : pauseMs_(pauseMs), closeAfter_(closeAfter) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
    }
    quint16 port() const { return server_.serverPort(); }
    // Refers to the live buffer, which goes on growing while the event loop runs.
    const QByteArray& received() const { return received_; }
    bool closed() const { return closed_; }

private:
    void accept() {
        QTcpSocket* socket = server_.nextPendingConnection();
        if (!socket) return;
        // The server owns its pending sockets; this hands the socket to the printer object
        // instead.
        socket->setParent(this);
        // Without a limit Qt would go on pulling data into its own memory during the pause, and
        // the sender would never be held back. The system's receive buffer is limited on the next
        // line for the same reason.
        socket->setReadBufferSize(16 * 1024);
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 16 * 1024);
        QObject::connect(socket, &QTcpSocket::disconnected, this, [this] { closed_ = true; });
        // The socket may be gone by the time the timer fires; the guarded pointer is null then.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(pauseMs_, this, [this, guarded] {
            if (!guarded) return;
            QObject::connect(guarded, &QTcpSocket::readyRead, this, [this, guarded] { read(guarded); });
            // Bytes that came in during the pause have already sent their signal, before anything
            // was connected to it. Without this first read by hand a full buffer would never be
            // emptied and the transfer would stand still.
            read(guarded);
        });
    }
    void read(QTcpSocket* socket) {
        // After abort() the socket is closed and has nothing more to give.
        if (!socket->isOpen()) return;
        received_ += socket->readAll();
        // Checked after each read, so the printer may hold somewhat more than closeAfter bytes.
        // abort() drops the connection at once instead of closing it in order.
        if (closeAfter_ >= 0 && received_.size() >= closeAfter_) socket->abort();
    }

    QTcpServer server_;
    int pauseMs_;
    qint64 closeAfter_;
    QByteArray received_;
    bool closed_ = false;
};

// The scheduler is started once and shared by the whole suite, while each test gets a fresh store
// and service. Queues and the default printer set by one test therefore remain for the next ones.
class HardwarePrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cupsd = new test::PrivateCupsd; }
    static void TearDownTestSuite() {
        delete cupsd;
        cupsd = nullptr;
    }
    // A fatal failure in SetUp skips the test body, so no test runs against a scheduler that did
    // not start.
    void SetUp() override { ASSERT_TRUE(cupsd->running()) << cupsd->error().toStdString(); }

    // Makes a raw queue that sends its jobs to the given listener. The running number keeps names
    // apart in the shared scheduler, and several queues may lead to one listener. The check is an
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString queueFor(const FakeDevice& printer) {
        const QString name = QStringLiteral("kv_hw_queue_%1").arg(++queues);
        EXPECT_TRUE(cupsd->addRawQueue(name, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())))
            << cupsd->lastOutput().toStdString();
        return name;
    }

    // Runs the task to its end and turns its outcome into text to compare. An exception that is
    // not derived from Exception passes through and fails the test, and the marker for success
    // cannot be confused with an empty message.
    QString failure(QCoro::Task<void>&& task) {
        try {
            test::await(std::move(task));
        } catch (const Exception& e) {
            return e.message();
        }
        return "<no failure>";
    }

    static test::PrivateCupsd* cupsd;
    static int queues;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    // The service depends on the store, so it has to stay declared after it. The job limit matches
    // the 20000 that the tests allow for the bytes to arrive.
    std::unique_ptr<HardwareService> service = std::make_unique<HardwareServiceImpl>(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(
                                 cupsd->server(), CupsTimings{.job = std::chrono::seconds(20)})});
};

test::PrivateCupsd* HardwarePrintingTest::cupsd = nullptr;
int HardwarePrintingTest::queues = 0;

TEST_F(HardwarePrintingTest, EscPosBytesGoToThePreferredPrinterUnchanged) {
    FakeDevice printer;
    store->entries["preferred_printer_id"] = queueFor(printer);
    // The length is given because the data ends in a NUL byte, which a plain C string would lose:
    // five bytes of commands, seven letters, a line break and three more bytes make 16.
    const QByteArray receipt("\x1b@\x1b\x61\x01Kortiva\n\x1d\x56\x00", 16);

    test::await(service->printEscPosReceipt(receipt));

    // The wait ends as soon as enough bytes are there; the comparison after it catches changed or
    // extra ones.
    ASSERT_TRUE(test::spinUntil([&] { return printer.received().size() >= receipt.size(); }, 20000));
    EXPECT_EQ(printer.received(), receipt);
}

// The scheduler's count of requests once it has stayed the same for a while: the scheduler writes a
// request's line in its log after it answers, so the last job of the test before may still be
// counted some time after that test ended.
int settledRequestCount(const test::PrivateCupsd& cupsd) {
    int count = cupsd.requestCount();
    // The limit of 50 rounds keeps the loop from running forever if the count never rests; the
    // latest count is returned then.
    for (int tries = 0; tries < 50; ++tries) {
        test::spin(200);
        const int now = cupsd.requestCount();
        if (now == count) break;
        count = now;
    }
    return count;
}

TEST_F(HardwarePrintingTest, NoPreferredPrinterMeansNoJobAtAll) {
    const int requests = settledRequestCount(*cupsd);
    // A missing entry and an empty one must both count as no printer. The first round stores
    // nothing, which is why the missing case comes first.
    for (const std::optional<QString>& stored : {std::optional<QString>(), std::optional<QString>("")}) {
        if (stored) store->entries["preferred_printer_id"] = *stored;
        EXPECT_EQ(failure(service->printEscPosReceipt("\x1b@")), "No printer selected");
    }
    // Gives a request sent by mistake time to reach the log before the counts are compared.
    test::spin(100);
    EXPECT_EQ(cupsd->requestCount(), requests);

    // The count does move when a job is sent.
    FakeDevice printer;
    store->entries["preferred_printer_id"] = queueFor(printer);
    // Counted after the queue is made, so that requests from setting it up are less likely to be
    // taken for the job.
    const int beforeJob = cupsd->requestCount();
    test::await(service->printEscPosReceipt("\x1b@"));
    EXPECT_TRUE(test::spinUntil([&] { return cupsd->requestCount() > beforeJob; }));
}

TEST_F(HardwarePrintingTest, RawJobFailuresAreNamedByTheStepThatFailed) {
    FakeDevice printer;
    const QString stopped = queueFor(printer);
    // The stopped queue still exists, so opening it works and the failure comes only when the job
    // is started. The unknown queue below already fails at opening.
    ASSERT_TRUE(cupsd->admin("cupsdisable", {stopped}));

    store->entries["preferred_printer_id"] = stopped;
    EXPECT_EQ(failure(service->printEscPosReceipt("\x1b@")), "Failed to start print job");
    store->entries["preferred_printer_id"] = "kv_no_such_queue";
    EXPECT_EQ(failure(service->printEscPosReceipt("\x1b@")), "Failed to open printer");
}

TEST_F(HardwarePrintingTest, TextPrintsOnTheNamedThenThePreferredThenTheDefaultPrinter) {
    FakeDevice named, preferred, fallback;
    const QString namedQueue = queueFor(named);
    store->entries["preferred_printer_id"] = queueFor(preferred);
    // Sets the scheduler's default printer, the last one to be tried.
    ASSERT_TRUE(cupsd->admin("lpadmin", {"-d", queueFor(fallback)}));
    const QString arabic = QStringLiteral("فاتورة رقم ١٢\nالمجموع: 12.50 DH\n");

    // The preferred printer is stored at this point, so this also shows that a named queue goes
    // before it.
    test::await(service->printReceipt(arabic, namedQueue));
    test::await(service->printReceipt("to the preferred"));
    // Passing an empty name is not the same as passing none: it skips the preferred printer and
    // goes to the scheduler's default.
    test::await(service->printReceipt("to the default", QString()));

    ASSERT_TRUE(test::spinUntil(
        [&] {
            // The length is taken in UTF-8 bytes, since each Arabic letter takes more than one.
            return named.received().size() >= arabic.toUtf8().size() && !preferred.received().isEmpty() &&
                   !fallback.received().isEmpty();
        },
        20000));
    EXPECT_EQ(QString::fromUtf8(named.received()), arabic);
    EXPECT_EQ(preferred.received(), "to the preferred");
    EXPECT_EQ(fallback.received(), "to the default");
}

// No text job carries a printer command, whichever way it goes: ESC, BEL, NUL, a carriage return,
// a tab and a C1 command (CSI) in it each print as a space, as on the thermal path; its line breaks
// and its letters stay.
TEST_F(HardwarePrintingTest, TextReachesEveryPrinterWithoutControlCharacters) {
    const QString text = QStringLiteral("Client: Evil") + QChar(0x1B) + QStringLiteral("[2J") + QChar(0x07) +
                         QChar(0) + QChar(0x9B) + QStringLiteral("1m\r\tcaf\u00e9\nTotal 5.00 DH\n");
    // One space stands for each control character: one for ESC, three for BEL, NUL and CSI in a
    // row, two for the carriage return and tab. The rest of an escape sequence, such as "[2J", is
    // ordinary text and stays.
    const QByteArray printed = QStringLiteral("Client: Evil [2J   1m  caf\u00e9\nTotal 5.00 DH\n").toUtf8();

    FakeDevice queued, preferredOnNetwork, direct;
    const QString queue = queueFor(queued);
    // The address carries its own port, so none is set in the profile and 9100 is not added.
    const QString networkAddress = "127.0.0.1:" + QString::number(preferredOnNetwork.port());
    service->saveProfile({.id = PrinterProfile::kReceiptId,
                          .label = "Receipt Printer",
                          .connectionMode = PrinterConnectionMode::networkDirect,
                          .address = networkAddress});
    // The second print below names no printer and relies on this choice, so there is no point in
    // going on without it.
    ASSERT_EQ(store->entries["preferred_printer_id"], networkAddress);
    // This profile is never saved; printTextWithProfile works from the one it is given.
    const PrinterProfile kitchen{.id = "kitchen",
                                 .label = "Kitchen",
                                 .connectionMode = PrinterConnectionMode::networkDirect,
                                 .address = "127.0.0.1",
                                 .port = direct.port()};

    // In turn: through a CUPS queue, to the preferred printer straight over the network, and with
    // a network profile.
    test::await(service->printReceipt(text, queue));
    test::await(service->printReceipt(text));
    test::await(service->printTextWithProfile(text, kitchen));

    const struct {
        const char* path;
        const FakeDevice& printer;
    } paths[] = {{"a print queue", queued},
                 {"the receipt printer on the network", preferredOnNetwork},
                 {"a network profile", direct}};
    for (const auto& p : paths) {
        ASSERT_TRUE(test::spinUntil([&] { return p.printer.received().size() >= printed.size(); }, 20000))
            << p.path;
        EXPECT_EQ(p.printer.received(), printed) << p.path;
    }
}

TEST_F(HardwarePrintingTest, TextFailureCarriesThePrintSystemsText) {
    const QString message = failure(service->printReceipt("x", QStringLiteral("kv_no_such_queue")));
    // The wording belongs to the print system, so the test only requires that there is some and
    // that it is not the general message.
    EXPECT_FALSE(message.isEmpty());
    EXPECT_NE(message, "<no failure>");
    EXPECT_NE(message, "Failed to print receipt");
}

TEST_F(HardwarePrintingTest, InstalledPrintersAreUsbDevicesNamedByTheirQueue) {
    FakeDevice printer;
    const QString queue = queueFor(printer);
    // Needed for isDefault below, as an earlier test may have made another queue the default.
    ASSERT_TRUE(cupsd->admin("lpadmin", {"-d", queue}));

    const auto devices = test::await(service->getInstalledPrinters());

    // The shared scheduler still has the queues of earlier tests, so the device is looked up by id
    // and not by position.
    const auto it =
        std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.id == queue; });
    ASSERT_NE(it, devices.end());
    // Compares the whole device: the queue name serves as both id and name, and the address is the
    // URI the queue sends to.
    EXPECT_EQ(*it, (HardwareDevice{.id = queue,
                                   .name = queue,
                                   .connectionType = ConnectionType::usb,
                                   .address = QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()),
                                   .isDefault = true}));
    EXPECT_TRUE(test::await(service->connect(*it)));
    EXPECT_FALSE(test::await(service->connect({.id = "kv_gone", .name = "kv_gone"})));
}

// An installed printer answers while a queue of its id or its name is installed, whatever the
// queue's state; without a print system nothing answers.
TEST_F(HardwarePrintingTest, InstalledPrinterReachabilityByQueue) {
    FakeDevice printer;
    const QString queue = queueFor(printer);
    // All three queues lead to the same listener, so only the state of the queue differs between
    // them.
    const QString stopped = queueFor(printer);
    ASSERT_TRUE(cupsd->admin("cupsdisable", {stopped}));
    const QString removed = queueFor(printer);
    ASSERT_TRUE(cupsd->admin("lpadmin", {"-x", removed}));
    // No scheduler listens at this socket path, so every lookup through this service has to end in
    // "no answer" rather than in an exception.
    HardwareServiceImpl withoutCups(
        store, HardwareParts{.printing = std::make_shared<CupsPrintingSystem>(
                                 QFile::encodeName(QDir::tempPath() + "/kv-no-cupsd/cups.sock"))});

    struct Case {
        const char* name;
        // A reference, so that each row can choose between the service with a scheduler and the
        // one without.
        HardwareService& service;
        QString id, deviceName;
        bool answers;
    };
    const Case cases[] = {
        {"same id and name", *service, queue, queue, true},
        {"same id, renamed", *service, queue, "Front counter", true},
        {"same name, other id", *service, "usb_old_id", queue, true},
        {"stopped, still installed", *service, stopped, stopped, true},
        {"removed since", *service, removed, removed, false},
        {"never installed", *service, "kv_gone", "kv_gone", false},
        {"no print system", withoutCups, queue, queue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only id, name and type are filled in; the address is not needed to find the queue.
        const HardwareDevice device{.id = c.id, .name = c.deviceName, .connectionType = ConnectionType::usb};
        EXPECT_EQ(test::await(c.service.connect(device)), c.answers);
    }
}

TEST_F(HardwarePrintingTest, ProfileTestPrints) {
    FakeDevice installed;
    PrinterProfile receipt{.id = "receipt", .label = "Receipt Printer", .printerId = queueFor(installed)};
    test::await(service->printTextWithProfile("installed", receipt));
    ASSERT_TRUE(test::spinUntil([&] { return installed.received() == "installed"; }, 20000));

    // A network printer is spoken to directly on its raw port.
    FakeDevice network;
    PrinterProfile kitchen{.id = "kitchen",
                           .label = "Kitchen",
                           .connectionMode = PrinterConnectionMode::networkDirect,
                           .address = "127.0.0.1",
                           .port = network.port()};
    test::await(service->printTextWithProfile("Bon: 2 × café", kitchen));
    // The connection must also end, because a raw network job has no other end mark.
    ASSERT_TRUE(test::spinUntil([&] { return network.closedCount() == 1; }));
    EXPECT_EQ(network.received(), QStringLiteral("Bon: 2 × café").toUtf8());

    // The port moves from its own field into the address, and both forms must reach the same
    // printer. The listener counts on, so the second print makes two closed connections.
    kitchen.address = "127.0.0.1:" + QString::number(network.port());
    kitchen.port.reset();
    test::await(service->printTextWithProfile("again", kitchen));
    ASSERT_TRUE(test::spinUntil([&] { return network.closedCount() == 2; }));

    // Nothing listens on this port, and the message is the same as for an unknown queue.
    kitchen.address = "127.0.0.1:" + QString::number(closedPort());
    EXPECT_EQ(failure(service->printTextWithProfile("x", kitchen)), "Failed to open printer");

    // With no printer id the print fails before anything is sent, and the message names the
    // profile by its label, not its id. The print server below lacks an address and fails alike.
    EXPECT_EQ(failure(service->printTextWithProfile("x", {.id = "r", .label = "Receipt Printer"})),
              "Profile \"Receipt Printer\" has no printer assigned");
    EXPECT_EQ(failure(service->printTextWithProfile(
                  "x", {.id = "s", .label = "Server", .connectionMode = PrinterConnectionMode::printServer})),
              "Profile \"Server\" has no printer assigned");
}

// A document far larger than what the network buffers hold goes out in many partial writes; the
// print waits until the printer has taken the last byte, however slowly it reads, and a printer that
// hangs up halfway is a failed print.
TEST(NetworkPrinterTest, ALargeDocumentReachesASlowPrinterWholeAndAHangUpFails) {
    auto store = std::make_shared<test::MemorySecureStore>();
    // The limit for a whole print must leave room for the 2.5 second pause and for the transfer
    // after it.
    HardwareServiceImpl service(store, HardwareParts{.networkPrinter = {.whole = std::chrono::seconds(30)}});
    QByteArray document;
    document.reserve(32 * 1024 * 1024);
    // Numbered lines of 11 bytes make a lost, doubled or swapped part visible. The loop stops at
    // the first full line past 32 MiB: 3050403 lines, or 33554433 bytes. It is all ASCII, so
    // characters and bytes agree.
    for (int i = 0; document.size() < 32 * 1024 * 1024; ++i)
        document += QByteArray::number(i).rightJustified(10, '0') + "\n";
    const auto profileFor = [](quint16 port) {
        return PrinterProfile{.id = "kitchen",
                              .label = "Kitchen",
                              .connectionMode = PrinterConnectionMode::networkDirect,
                              .address = "127.0.0.1",
                              .port = port};
    };

    // Longer than the two seconds the closing of the connection is given.
    SlowPrinter slow(2500);
    test::await(service.printTextWithProfile(QString::fromLatin1(document), profileFor(slow.port())));
    // What was received is compared only after the connection has ended, when nothing more can
    // arrive.
    ASSERT_TRUE(test::spinUntil([&] { return slow.closed(); }, 20000));
    EXPECT_EQ(slow.received().size(), document.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both documents in full.
    EXPECT_TRUE(slow.received() == document);

    // Reads at once and hangs up after 1 MiB, long before the document is through.
    SlowPrinter hangsUp(0, 1024 * 1024);
    try {
        test::await(service.printTextWithProfile(QString::fromLatin1(document), profileFor(hangsUp.port())));
        // Reached only if the print returns normally, which would report a cut-off document as
        // printed.
        ADD_FAILURE() << "the print did not fail";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Failed to write to printer");
    }
    EXPECT_LT(hangsUp.received().size(), document.size());
}

}  // namespace

namespace {

// A receipt of 2.7 KB.
QString receiptText() {
    // Small enough to fit into the usual network buffers, so handing over all the bytes succeeds
    // even when the printer reads none. Only waiting for the printer itself can tell the two
    // apart.
    QString text;
    for (int line = 0; text.size() < 2700; ++line)
        text += QStringLiteral("Item %1        1 x 12.50      12.50\n").arg(line);
    return text;
}

// A receipt is reported printed only once the printer has it all: over TCP, every byte taken and
// the connection closed cleanly by the printer; through CUPS, the job completed. Anything else is a
// PrintFailure that says the receipt was not printed and what became of it.
TEST(PrintOutcomeTest, AReceiptIsPrintedOnlyOnceThePrinterHasItAll) {
    // The path and the printer's behaviour are kept apart so that the same behaviour can be tried
    // over both paths.
    enum class Path { network, cups };
    enum class Printer { works, neverReads, hangsUp };
    struct Case {
        const char* name;
        Path path;
        Printer printer;
        std::optional<PrintProblem> problem;  // none: printed
    };
    const Case cases[] = {
        {"network printer that reads everything", Path::network, Printer::works, std::nullopt},
        {"network printer that never reads", Path::network, Printer::neverReads, PrintProblem::unfinished},
        {"network printer that hangs up after 100 bytes", Path::network, Printer::hangsUp,
         PrintProblem::unfinished},
        {"queue whose printer reads everything", Path::cups, Printer::works, std::nullopt},
        {"queue whose printer never reads", Path::cups, Printer::neverReads, PrintProblem::unfinished},
    };
    test::PrivateCupsd cupsd;
    ASSERT_TRUE(cupsd.running()) << cupsd.error().toStdString();
    auto store = std::make_shared<test::MemorySecureStore>();
    // The printers that never read hold a print until its limit runs out, so the limits are kept
    // to a few seconds.
    HardwareServiceImpl service(
        store, HardwareParts{
                   .printing = std::make_shared<CupsPrintingSystem>(
                       cupsd.server(), CupsTimings{.job = std::chrono::seconds(3)}),
                   .networkPrinter = {.connect = std::chrono::seconds(2), .whole = std::chrono::seconds(3)}});
    int queues = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new listener for each row, so the bytes received belong to that row alone.
        FakeDevice printer;
        if (c.printer == Printer::neverReads) printer.neverRead();
        // Far less than the receipt, so the connection breaks with part of the text already taken.
        if (c.printer == Printer::hangsUp) printer.hangUpAfter(100);
        PrinterProfile profile{.id = "receipt", .label = "Receipt Printer"};
        if (c.path == Path::network) {
            profile.connectionMode = PrinterConnectionMode::networkDirect;
            profile.address = "127.0.0.1";
            profile.port = printer.port();
        } else {
            // The rows share one scheduler, so each queue needs a name of its own.
            const QString queue = QStringLiteral("kv_outcome_queue_%1").arg(++queues);
            ASSERT_TRUE(
                cupsd.addRawQueue(queue, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port())));
            profile.printerId = queue;
        }

        // Holds a copy of the failure beyond the catch block. Only PrintFailure is caught; another
        // exception would end the test as failed.
        std::optional<PrintFailure> failure;
        try {
            test::await(service.printTextWithProfile(receiptText(), profile));
        } catch (const PrintFailure& e) {
            failure = e;
        }

        if (!c.problem) {
            // The message after << is evaluated only when the check fails, and then there is a
            // failure to read it from.
            EXPECT_FALSE(failure) << failure->message().toStdString();
            // Compared without waiting: once the print is reported done, every byte must already
            // be with the printer.
            EXPECT_EQ(printer.received(), receiptText().toUtf8());
            continue;
        }
        // Goes on to the next row, since the checks below read from the failure and need one.
        if (!failure) {
            ADD_FAILURE() << "reported as printed";
            continue;
        }
        EXPECT_EQ(failure->problem(), *c.problem) << failure->message().toStdString();
        // Part of the receipt may already be on paper when the printer stops, so the failure must
        // say so besides stating that the receipt was not printed.
        EXPECT_TRUE(failure->mayHavePrinted());
        EXPECT_TRUE(failure->message().startsWith("Not printed: ")) << failure->message().toStdString();
    }
}

}  // namespace
