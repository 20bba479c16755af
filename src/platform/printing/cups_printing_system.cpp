#include "platform/printing/cups_printing_system.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryFile>
#include <QThread>

#include <cups/cups.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorotask.h>

#include "platform/printing/worker_call.h"

namespace kv {
namespace {

using printing_detail::kWorkerGrace;
using printing_detail::onWorkerWithin;
using printing_detail::wholeSeconds;
using Outcome = printing_detail::WorkerOutcome;
using std::chrono::milliseconds;

// libcups writes its requests in pieces of this size.
constexpr qsizetype kWriteChunk = 64 * 1024;
// How often a blocking libcups call looks at the print's deadline while the scheduler is silent.
constexpr double kSilenceCheckSeconds = 0.25;
// The print system's own account of its last failure.
QString lastError() {
    return QString::fromUtf8(cupsLastErrorString()).trimmed();
}

// A step refused by the print system, in its own words.
Outcome failure(PrintStage stage) {
    return Outcome::failed(stage, lastError());
}

// Tells libcups whether to go on waiting for a silent scheduler.
int beforeDeadline(http_t*, void* deadline) {
    return static_cast<const QDeadlineTimer*>(deadline)->hasExpired() ? 0 : 1;
}

// One connection to the server, closed when it goes out of scope. Connecting and every wait for an
// answer end at the deadline.
class Connection {
public:
    Connection(const QByteArray& server, QDeadlineTimer deadline) : deadline_(deadline) {
        const char* host = server.isEmpty() ? cupsServer() : server.constData();
        const qint64 left = std::clamp<qint64>(deadline_.remainingTime(), 1, 30'000);
        http_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, static_cast<int>(left),
                             nullptr);
        if (http_) httpSetTimeout(http_, kSilenceCheckSeconds, &beforeDeadline, &deadline_);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return http_; }
    explicit operator bool() const { return http_ != nullptr; }

private:
    QDeadlineTimer deadline_;  // its address is handed to libcups
    http_t* http_ = nullptr;
};

// A destination record from libcups, freed when it goes out of scope.
struct DestDeleter {
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using Dest = std::unique_ptr<cups_dest_t, DestDeleter>;

QString option(const cups_dest_t& dest, const char* name) {
    return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

// A device address without the password it may carry ("smb://user:secret@host/q" shows as
// "smb://user@host/q"): the address is shown to users.
QString withoutPassword(const QString& uri) {
    static const QRegularExpression userInfo(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^/@:]*):[^/@]*@"));
    QString shown = uri;
    shown.replace(userInfo, QStringLiteral("\\1@"));
    return shown;
}

// The queue `name` (the default queue when `name` is empty), or the reason it cannot take a job.
// A stopped queue would keep the job without printing it, so it counts as refusing.
std::optional<Outcome> refusal(http_t* http, const QByteArray& name, Dest& dest) {
    dest.reset(cupsGetNamedDest(http, name.isEmpty() ? nullptr : name.constData(), nullptr));
    if (!dest) {
        return Outcome::failed(PrintStage::open,
                               name.isEmpty() ? QStringLiteral("No default printer is set") : lastError());
    }
    if (option(*dest, "printer-state") == QLatin1String("5")) {
        return Outcome::failed(
            PrintStage::startJob,
            QStringLiteral("The printer \"%1\" is stopped").arg(QString::fromUtf8(dest->name)));
    }
    if (option(*dest, "printer-is-accepting-jobs") == QLatin1String("false")) {
        return Outcome::failed(
            PrintStage::startJob,
            QStringLiteral("The printer \"%1\" is not accepting jobs").arg(QString::fromUtf8(dest->name)));
    }
    return std::nullopt;
}

// Cancels a job that could not be completed, on a connection of its own: the job's connection may
// be in the middle of a request. It gets a few seconds of its own, also when the print's time is up.
void cancelJob(const QByteArray& server, const QByteArray& name, int jobId) {
    Connection http(server, QDeadlineTimer(milliseconds(3000)));
    if (http) cupsCancelJob2(http.get(), name.constData(), jobId, 0);
}

// Where a job stands, as the scheduler tells it.
struct JobState {
    ipp_jstate_t state = IPP_JSTATE_PENDING;
    QStringList reasons;  // job-state-reasons
    QString message;      // the printer's last message about the job
};

std::optional<JobState> askJobState(http_t* http, int jobId) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d",
                     jobId);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const wanted[] = {"job-state", "job-state-reasons", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    ipp_t* response = cupsDoRequest(http, request, "/");
    if (!response) return std::nullopt;
    const auto free = qScopeGuard([response] { ippDelete(response); });
    if (ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) return std::nullopt;
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    if (!state) return std::nullopt;
    JobState job;
    job.state = static_cast<ipp_jstate_t>(ippGetInteger(state, 0));
    if (ipp_attribute_t* reasons = ippFindAttribute(response, "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int i = 0; i < ippGetCount(reasons); ++i)
            job.reasons << QString::fromUtf8(ippGetString(reasons, i, nullptr));
    }
    if (ipp_attribute_t* message = ippFindAttribute(response, "job-printer-state-message", IPP_TAG_TEXT))
        job.message = QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed();
    return job;
}

// "<what happened> (<the printer's last message>)".
QString withMessage(const QString& what, const QString& message) {
    return message.isEmpty() ? what : what + QStringLiteral(" (") + message + QLatin1Char(')');
}

// Follows a job the scheduler has taken until the printer has it, the job ends otherwise, or the
// deadline passes; an unfinished job is cancelled.
Outcome followJob(http_t* http, const QByteArray& server, const QByteArray& name, int jobId,
                  const QDeadlineTimer& deadline, milliseconds allowed, milliseconds interval) {
    JobState last;
    while (true) {
        if (const std::optional<JobState> now = askJobState(http, jobId)) {
            last = *now;
            switch (last.state) {
                case IPP_JSTATE_COMPLETED:
                    return {};
                case IPP_JSTATE_CANCELED:
                    return Outcome::failed(
                        PrintStage::finish,
                        withMessage(QStringLiteral("The print job was cancelled"), last.message));
                case IPP_JSTATE_ABORTED:
                    return Outcome::failed(
                        PrintStage::finish,
                        withMessage(QStringLiteral("The print job was aborted"), last.message));
                case IPP_JSTATE_STOPPED:
                    cancelJob(server, name, jobId);
                    return Outcome::failed(
                        PrintStage::finish,
                        withMessage(QStringLiteral("The print job was stopped"), last.message));
                default:
                    // A queue stopped under a waiting job keeps it until someone starts the queue.
                    if (last.reasons.contains(QLatin1String("printer-stopped"))) {
                        cancelJob(server, name, jobId);
                        return Outcome::failed(
                            PrintStage::finish,
                            withMessage(QStringLiteral("The printer stopped before it printed the job"),
                                        last.message));
                    }
                    break;
            }
        }
        if (deadline.hasExpired()) break;
        QThread::msleep(static_cast<unsigned long>(
            std::min<qint64>(interval.count(), std::max<qint64>(deadline.remainingTime(), 0))));
    }
    cancelJob(server, name, jobId);
    return Outcome::failed(
        PrintStage::finish,
        withMessage(QStringLiteral("The printer did not finish the job within %1 s; it was "
                                   "cancelled")
                        .arg(wholeSeconds(allowed)),
                    last.message));
}

std::vector<InstalledPrinter> listPrinters(const QByteArray& server, QDeadlineTimer deadline) {
    std::vector<InstalledPrinter> printers;
    Connection http(server, deadline);
    if (!http) return printers;
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http.get(), &dests);
    for (int i = 0; i < count; ++i) {
        const cups_dest_t& dest = dests[i];
        if (dest.instance) continue;  // saved option sets of a queue, not queues of their own
        printers.push_back({QString::fromUtf8(dest.name), withoutPassword(option(dest, "device-uri")),
                            dest.is_default != 0});
    }
    cupsFreeDests(count, dests);
    return printers;
}

Outcome sendRaw(const QByteArray& server, const QByteArray& name, const QByteArray& data,
                const QByteArray& title, const CupsTimings& timings) {
    const QDeadlineTimer deadline(timings.job);
    Connection http(server, deadline);
    if (!http) return failure(PrintStage::open);
    Dest dest;
    if (auto refused = refusal(http.get(), name, dest)) return *refused;

    const int jobId = cupsCreateJob(http.get(), dest->name, title.constData(), 0, nullptr);
    if (jobId <= 0) return failure(PrintStage::startJob);

    if (cupsStartDocument(http.get(), dest->name, jobId, title.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        Outcome failed = failure(PrintStage::startPage);
        cancelJob(server, dest->name, jobId);
        return failed;
    }
    for (qsizetype offset = 0; offset < data.size(); offset += kWriteChunk) {
        const qsizetype length = std::min(kWriteChunk, data.size() - offset);
        if (cupsWriteRequestData(http.get(), data.constData() + offset, static_cast<size_t>(length)) !=
            HTTP_STATUS_CONTINUE) {
            Outcome failed = failure(PrintStage::write);
            cupsFinishDocument(http.get(), dest->name);
            cancelJob(server, dest->name, jobId);
            return failed;
        }
    }
    if (cupsFinishDocument(http.get(), dest->name) > IPP_STATUS_OK_CONFLICTING) {
        Outcome failed = failure(PrintStage::write);
        cancelJob(server, dest->name, jobId);
        return failed;
    }
    return followJob(http.get(), server, dest->name, jobId, deadline, timings.job, timings.followInterval);
}

Outcome sendText(const QByteArray& server, const QByteArray& name, const QString& text,
                 const CupsTimings& timings) {
    const QDeadlineTimer deadline(timings.job);
    // A fresh name each time, so two prints never share a file; removed when this function returns,
    // by which time libcups has sent the whole file to the server.
    QTemporaryFile file(QDir(QDir::tempPath()).filePath(QStringLiteral("receipt_XXXXXX.txt")));
    if (!file.open()) {
        return Outcome::failed(PrintStage::open,
                               QStringLiteral("Cannot write the print file: ") + file.errorString());
    }
    const QByteArray utf8 = text.toUtf8();
    if (file.write(utf8) != utf8.size() || !file.flush()) {
        return Outcome::failed(PrintStage::open,
                               QStringLiteral("Cannot write the print file: ") + file.errorString());
    }
    const QByteArray path = QFile::encodeName(file.fileName());
    const QByteArray title = QFile::encodeName(QFileInfo(file.fileName()).fileName());

    Connection http(server, deadline);
    if (!http) return failure(PrintStage::open);
    Dest dest;
    if (auto refused = refusal(http.get(), name, dest)) return *refused;

    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("document-format", CUPS_FORMAT_TEXT, 0, &options);
    const int jobId =
        cupsPrintFile2(http.get(), dest->name, path.constData(), title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (jobId <= 0) return failure(PrintStage::startJob);
    return followJob(http.get(), server, dest->name, jobId, deadline, timings.job, timings.followInterval);
}

// The worker's outcome, or the print's time running out while the worker was still at it.
void throwIfFailed(const std::optional<Outcome>& outcome, milliseconds allowed) {
    if (!outcome) {
        throw PrintError(
            PrintStage::open,
            QStringLiteral("The print system did not answer within %1 s").arg(wholeSeconds(allowed)));
    }
    if (!outcome->ok) throw PrintError(outcome->stage, outcome->detail);
}

}  // namespace

CupsPrintingSystem::CupsPrintingSystem(QByteArray server, CupsTimings timings)
    : server_(std::move(server)), timings_(timings) {
    pool_.setMaxThreadCount(4);
}

CupsPrintingSystem::~CupsPrintingSystem() {
    pool_.waitForDone();
}

// The jobs are named before they are awaited: g++ 12 destroys a lambda made inside a co_await
// expression twice.
QCoro::Task<std::vector<InstalledPrinter>> CupsPrintingSystem::installedPrinters() {
    const milliseconds allowed = timings_.listing;
    auto job = [server = server_, allowed] { return listPrinters(server, QDeadlineTimer(allowed)); };
    auto printers =
        co_await onWorkerWithin<std::vector<InstalledPrinter>>(pool_, allowed + kWorkerGrace, std::move(job));
    co_return printers ? std::move(*printers) : std::vector<InstalledPrinter>();
}

QCoro::Task<void> CupsPrintingSystem::printRaw(QString printer, QByteArray data, QString title) {
    auto job = [server = server_, name = printer.toUtf8(), data = std::move(data), title = title.toUtf8(),
                timings = timings_] { return sendRaw(server, name, data, title, timings); };
    throwIfFailed(co_await onWorkerWithin<Outcome>(pool_, timings_.job + kWorkerGrace, std::move(job)),
                  timings_.job);
}

QCoro::Task<void> CupsPrintingSystem::printText(QString printer, QString text) {
    auto job = [server = server_, name = printer.toUtf8(), text = std::move(text), timings = timings_] {
        return sendText(server, name, text, timings);
    };
    throwIfFailed(co_await onWorkerWithin<Outcome>(pool_, timings_.job + kWorkerGrace, std::move(job)),
                  timings_.job);
}

}  // namespace kv
