// The CUPS printing layer against a private scheduler whose raw queues send their jobs to
// listeners in the test (the socket backend, as for a network receipt printer).
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <cups/cups.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "fake_device.h"
#include "platform/printing/cups_printing_system.h"
#include "private_cupsd.h"
#include "test_env.h"

using namespace kv;
using test::FakeDevice;

namespace {

QString socketUri(const FakeDevice& printer) {
    return QStringLiteral("socket://127.0.0.1:%1").arg(printer.port());
}

QStringList printFilesInTemp() {
    return QDir(QDir::tempPath()).entryList({QStringLiteral("receipt_*.txt")}, QDir::Files);
}

class CupsPrintingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { cupsd = new test::PrivateCupsd; }
    static void TearDownTestSuite() {
        delete cupsd;
        cupsd = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(cupsd->running()) << cupsd->error().toStdString(); }

    // A raw queue of a fresh name sending to `printer`.
    QString queueFor(const FakeDevice& printer) {
        const QString name = QStringLiteral("kv_queue_%1").arg(++queues);
        EXPECT_TRUE(cupsd->addRawQueue(name, socketUri(printer))) << cupsd->lastOutput().toStdString();
        return name;
    }

    PrintStage failureOf(QCoro::Task<void>&& task) {
        try {
            test::await(std::move(task));
        } catch (const PrintError& e) {
            return e.stage();
        }
        ADD_FAILURE() << "the job did not fail";
        return PrintStage::write;
    }

    static test::PrivateCupsd* cupsd;
    static int queues;
    CupsPrintingSystem printing{cupsd->server(), CupsTimings{.job = std::chrono::seconds(20)}};
};

test::PrivateCupsd* CupsPrintingTest::cupsd = nullptr;
int CupsPrintingTest::queues = 0;

TEST_F(CupsPrintingTest, ARawJobReachesThePrinterByteForByte) {
    FakeDevice printer;
    const QString queue = queueFor(printer);
    QByteArray bytes;
    for (int i = 0; i < 200'000; ++i)
        bytes += static_cast<char>(i * 31 % 256);  // every byte value, several chunks

    test::await(printing.printRaw(queue, bytes, QStringLiteral("POS Receipt")));

    ASSERT_TRUE(test::spinUntil([&] { return printer.received().size() >= bytes.size(); }, 20000));
    EXPECT_EQ(printer.received(), bytes);

    // One job, named for the print queue's list, in raw format.
    http_t* http = httpConnect2(cupsd->server().constData(), ippPort(), nullptr, AF_UNSPEC,
                                HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    ASSERT_NE(http, nullptr);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(jobs[0].title, "POS Receipt");
    EXPECT_STREQ(jobs[0].format, CUPS_FORMAT_RAW);
    cupsFreeJobs(count, jobs);
    httpClose(http);
}

TEST_F(CupsPrintingTest, AStoppedOrRefusingQueueTakesNoJob) {
    FakeDevice printer;
    const QString stopped = queueFor(printer);
    ASSERT_TRUE(cupsd->admin(QStringLiteral("cupsdisable"), {stopped}));
    const QString refusing = queueFor(printer);
    ASSERT_TRUE(cupsd->admin(QStringLiteral("cupsreject"), {refusing}));

    EXPECT_EQ(failureOf(printing.printRaw(stopped, "\x1b@", QStringLiteral("POS Receipt"))),
              PrintStage::startJob);
    EXPECT_EQ(failureOf(printing.printRaw(refusing, "\x1b@", QStringLiteral("POS Receipt"))),
              PrintStage::startJob);
    EXPECT_EQ(failureOf(printing.printText(stopped, QStringLiteral("x"))), PrintStage::startJob);

    // Nothing waits in the stopped queue to come out later.
    ASSERT_TRUE(cupsd->admin(QStringLiteral("cupsenable"), {stopped}));
    test::spin(300);
    EXPECT_TRUE(printer.received().isEmpty());
}

TEST_F(CupsPrintingTest, AnUnknownQueueOrServerCannotBeOpened) {
    EXPECT_EQ(
        failureOf(printing.printRaw(QStringLiteral("no_such_queue"), "x", QStringLiteral("POS Receipt"))),
        PrintStage::open);
    CupsPrintingSystem nowhere(
        QFile::encodeName(QDir::tempPath() + QStringLiteral("/kv-no-cupsd/cups.sock")));
    EXPECT_EQ(failureOf(nowhere.printRaw(QStringLiteral("q"), "x", QStringLiteral("POS Receipt"))),
              PrintStage::open);
    EXPECT_TRUE(test::await(nowhere.installedPrinters()).empty());
}

TEST_F(CupsPrintingTest, TextGoesOutAsUtf8AndItsFileIsRemoved) {
    FakeDevice printer;
    const QString queue = queueFor(printer);
    const QString text = QStringLiteral("Kortiva — مرحبا بكم\n  Total: 12.50 DH\n");
    // A temporary folder of this test's own: other test programs print text at the same time.
    QTemporaryDir temp;
    const QByteArray sharedTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const auto restore = qScopeGuard([&] {
        if (sharedTemp.isNull()) {
            qunsetenv("TMPDIR");
        } else {
            qputenv("TMPDIR", sharedTemp);
        }
    });
    ASSERT_EQ(QDir::tempPath(), QDir(temp.path()).canonicalPath());

    test::await(printing.printText(queue, text));

    ASSERT_TRUE(test::spinUntil([&] { return printer.received().size() >= text.toUtf8().size(); }, 20000));
    EXPECT_EQ(printer.received(), text.toUtf8());
    EXPECT_TRUE(printFilesInTemp().isEmpty());
}

TEST_F(CupsPrintingTest, TextWithoutAPrinterGoesToTheDefaultQueue) {
    FakeDevice printer;
    const QString queue = queueFor(printer);
    ASSERT_TRUE(cupsd->admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), queue}));

    test::await(printing.printText(QString(), QStringLiteral("to the default")));

    ASSERT_TRUE(test::spinUntil([&] { return printer.received() == "to the default"; }, 20000));
}

TEST_F(CupsPrintingTest, QueueNamesWithShellCharactersAreJustNames) {
    FakeDevice printer;
    const QString queue = QStringLiteral("kv$HOME`id`");
    ASSERT_TRUE(cupsd->addRawQueue(queue, socketUri(printer))) << cupsd->lastOutput().toStdString();

    test::await(printing.printText(queue, QStringLiteral("plain")));

    ASSERT_TRUE(test::spinUntil([&] { return printer.received() == "plain"; }, 20000));
}

TEST_F(CupsPrintingTest, InstalledQueuesWithTheirDeviceAndTheDefault) {
    FakeDevice printer;
    const QString plain = queueFor(printer);
    const QString withPassword = QStringLiteral("kv_queue_secret");
    ASSERT_TRUE(cupsd->addRawQueue(withPassword, QStringLiteral("ipp://clerk:hunter2@10.9.8.7/printers/x")));
    ASSERT_TRUE(cupsd->admin(QStringLiteral("lpadmin"), {QStringLiteral("-d"), plain}));

    const auto printers = test::await(printing.installedPrinters());

    const auto find = [&](const QString& name) {
        return std::find_if(printers.begin(), printers.end(), [&](const auto& p) { return p.name == name; });
    };
    ASSERT_NE(find(plain), printers.end());
    EXPECT_EQ(find(plain)->port, socketUri(printer));
    EXPECT_TRUE(find(plain)->isDefault);
    ASSERT_NE(find(withPassword), printers.end());
    EXPECT_FALSE(find(withPassword)->isDefault);
    // Shown to users: never with the password the address may hold.
    EXPECT_FALSE(find(withPassword)->port.contains(QStringLiteral("hunter2")));
}

// The jobs of one queue as the scheduler lists them, finished ones included.
std::vector<std::pair<int, ipp_jstate_t>> jobsOf(const QByteArray& server, const QString& queue) {
    std::vector<std::pair<int, ipp_jstate_t>> found;
    http_t* http = httpConnect2(server.constData(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (!http) return found;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) found.emplace_back(jobs[i].id, jobs[i].state);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return found;
}

// A receipt of 2.7 KB.
QByteArray receiptBytes() {
    QByteArray bytes("\x1b@");
    for (int line = 0; bytes.size() < 2700; ++line)
        bytes += "Item " + QByteArray::number(line) + "        1 x 12.50      12.50\n";
    return bytes;
}

// The print ends only once the printer has the job. Printers that refuse the connection, never read,
// or hang up after 100 bytes fail the print within its time, and their job is cancelled in the
// scheduler, so it cannot come out later. With the default error policy a failed device stops its
// queue, which holds the job waiting: that is a failure too. (A printer that hangs up after the
// whole job went into its buffers is one the scheduler itself reports printed: the long job makes
// the hang-up come while the job is still going out.)
TEST(CupsPrintingOutcomeTest, APrintIsDoneOnlyOnceThePrinterHasTheJob) {
    enum class Printer { works, refuses, neverReads, hangsUp };
    struct Case {
        const char* name;
        Printer printer;
        const char* policy;
        bool text = false;
        bool longJob = false;
    };
    const Case cases[] = {
        {"a printer that reads everything", Printer::works, "abort-job"},
        {"text to a printer that reads everything", Printer::works, "abort-job", true},
        {"a printer that refuses the connection", Printer::refuses, "abort-job"},
        {"a printer that never reads", Printer::neverReads, "abort-job"},
        {"text to a printer that never reads", Printer::neverReads, "abort-job", true},
        {"a printer that hangs up after 100 bytes", Printer::hangsUp, "abort-job", false, true},
        {"a printer that hangs up, its queue then stopped", Printer::hangsUp, "stop-printer", false, true},
    };
    test::PrivateCupsd abortJob(QStringLiteral("ErrorPolicy abort-job"));
    test::PrivateCupsd stopPrinter(QStringLiteral("ErrorPolicy stop-printer"));
    ASSERT_TRUE(abortJob.running() && stopPrinter.running()) << abortJob.error().toStdString();
    const auto allowed = std::chrono::seconds(4);
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::PrivateCupsd& cupsd = QByteArray(c.policy) == "abort-job" ? abortJob : stopPrinter;
        FakeDevice printer;
        if (c.printer == Printer::neverReads) printer.neverRead();
        if (c.printer == Printer::hangsUp) printer.hangUpAfter(100);
        const quint16 port = c.printer == Printer::refuses ? [] {
            FakeDevice gone;
            return gone.port();
        }()
                                                           : printer.port();
        const QString queue = QStringLiteral("kv_outcome_%1").arg(++made);
        ASSERT_TRUE(cupsd.addRawQueue(queue, QStringLiteral("socket://127.0.0.1:%1").arg(port)))
            << cupsd.lastOutput().toStdString();
        CupsPrintingSystem printing(cupsd.server(), CupsTimings{.job = allowed});
        // A long job is larger than what the two loopback sockets' buffers can hold, so the printer's
        // hang-up is always met by the backend's writes and never hidden in the buffers.
        const QByteArray receipt = c.longJob ? receiptBytes().repeated(8000) : receiptBytes();

        QElapsedTimer took;
        took.start();
        std::optional<PrintError> failure;
        try {
            if (c.text) {
                test::await(printing.printText(queue, QString::fromLatin1(receipt)));
            } else {
                test::await(printing.printRaw(queue, receipt, QStringLiteral("POS Receipt")));
            }
        } catch (const PrintError& e) {
            failure = e;
        }

        EXPECT_LT(took.elapsed(), 4000 + 3000) << "the print keeps to its time";
        const auto jobs = jobsOf(cupsd.server(), queue);
        ASSERT_EQ(jobs.size(), 1u);
        if (c.printer == Printer::works) {
            EXPECT_FALSE(failure) << failure->what();
            EXPECT_EQ(printer.received(), receipt);
            EXPECT_EQ(jobs[0].second, IPP_JSTATE_COMPLETED);
            continue;
        }
        if (!failure) {
            ADD_FAILURE() << "reported as printed";
            continue;
        }
        EXPECT_EQ(failure->stage(), PrintStage::finish) << failure->what();
        EXPECT_FALSE(failure->detail().isEmpty());
        EXPECT_TRUE(jobs[0].second == IPP_JSTATE_CANCELED || jobs[0].second == IPP_JSTATE_ABORTED)
            << "the job is left in state " << jobs[0].second;
    }
}

// A scheduler that takes the connection and never answers holds nobody: each call ends within its
// time, and the caller's event loop runs meanwhile.
TEST(CupsPrintingDeadlineTest, ASchedulerThatNeverAnswersFailsWithinThePrintsTime) {
    QTemporaryDir dir;
    QLocalServer server;
    ASSERT_TRUE(server.listen(dir.filePath(QStringLiteral("mute.sock"))));
    std::vector<QLocalSocket*> held;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) held.push_back(socket);
    });
    CupsPrintingSystem printing(
        QFile::encodeName(server.fullServerName()),
        CupsTimings{.listing = std::chrono::seconds(1), .job = std::chrono::seconds(2)});

    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(50);
    // Each call's time, with a margin for the worker to come back.
    const auto within = [](qint64 allowedMs, const std::function<void()>& call) {
        QElapsedTimer took;
        took.start();
        call();
        EXPECT_LT(took.elapsed(), allowedMs + 3000);
    };

    within(2000, [&] {
        EXPECT_THROW(test::await(printing.printRaw(QStringLiteral("q"), "x", QStringLiteral("POS Receipt"))),
                     PrintError);
    });
    within(2000, [&] {
        EXPECT_THROW(test::await(printing.printText(QStringLiteral("q"), QStringLiteral("x"))), PrintError);
    });
    within(1000, [&] { EXPECT_TRUE(test::await(printing.installedPrinters()).empty()); });
    EXPECT_FALSE(held.empty()) << "the scheduler was reached";
    EXPECT_GE(ticks, 20) << "the caller's event loop ran meanwhile";
}

// A scheduler that takes no request larger than 256 KiB: a bigger document is turned away while
// its bytes are being sent, after its job was made.
TEST(CupsPrintingMidwayTest, AJobWhoseDocumentFailsMidwayIsCancelledNotLeftWaiting) {
    test::PrivateCupsd cupsd(QStringLiteral("MaxRequestSize 256k"));
    ASSERT_TRUE(cupsd.running()) << cupsd.error().toStdString();
    FakeDevice printer;
    const QString queue = QStringLiteral("kv_midway");
    ASSERT_TRUE(cupsd.addRawQueue(queue, socketUri(printer))) << cupsd.lastOutput().toStdString();
    CupsPrintingSystem printing(cupsd.server());

    // Small enough: printed whole.
    test::await(printing.printRaw(queue, QByteArray(1000, 'a'), QStringLiteral("POS Receipt")));
    ASSERT_TRUE(test::spinUntil([&] { return printer.received().size() == 1000; }, 20000));

    QByteArray big(4 * 1024 * 1024, 'b');
    try {
        test::await(printing.printRaw(queue, big, QStringLiteral("POS Receipt")));
        ADD_FAILURE() << "the job did not fail";
    } catch (const PrintError& e) {
        EXPECT_EQ(e.stage(), PrintStage::write) << e.what();
    }

    const auto jobs = jobsOf(cupsd.server(), queue);
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[1].second, IPP_JSTATE_CANCELED)
        << "job " << jobs[1].first << " is in state " << jobs[1].second;
    test::spin(300);
    EXPECT_EQ(printer.received().size(), 1000) << "nothing of the failed document was printed";
}

// The calls wait on a worker thread: the caller's event loop keeps running while the print system
// takes its time (here a server that accepts the connection and drops it 300 ms later, which it
// could not do if the loop were blocked).
TEST(CupsPrintingThreadTest, TheCallersEventLoopRunsWhileThePrintSystemWorks) {
    QTemporaryDir dir;
    QLocalServer server;
    ASSERT_TRUE(server.listen(dir.filePath(QStringLiteral("slow.sock"))));
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            QTimer::singleShot(300, socket, [socket] { socket->abort(); });
        }
    });
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    CupsPrintingSystem printing(QFile::encodeName(server.fullServerName()));
    EXPECT_THROW(test::await(printing.printRaw(QStringLiteral("q"), "x", QStringLiteral("POS Receipt"))),
                 PrintError);
    EXPECT_GE(ticks, 10);
}

}  // namespace
