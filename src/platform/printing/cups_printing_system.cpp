#include "platform/printing/cups_printing_system.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cups/cups.h>

#include <memory>
#include <optional>
#include <utility>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

namespace kv {
namespace {

// libcups writes its requests in pieces of this size.
constexpr qsizetype kWriteChunk = 64 * 1024;

// Runs `fn` on `pool` and gives its result on the awaiting thread.
template <class R, class F>
QCoro::Task<R> onWorker(QThreadPool& pool, F fn) {
    auto promise = std::make_shared<QPromise<R>>();
    QFuture<R> future = promise->future();
    promise->start();
    pool.start([promise, fn = std::move(fn)]() mutable {
        promise->addResult(fn());
        promise->finish();
    });
    co_return co_await future;
}

// What a job call on the worker thread came to.
struct Outcome {
    bool ok = true;
    PrintStage stage = PrintStage::open;
    QString detail;

    static Outcome failed(PrintStage stage, QString detail = lastError()) {
        return {false, stage, std::move(detail)};
    }
    static QString lastError() { return QString::fromUtf8(cupsLastErrorString()).trimmed(); }
};

// One connection to the server, closed when it goes out of scope.
class Connection {
public:
    explicit Connection(const QByteArray& server) {
        const char* host = server.isEmpty() ? cupsServer() : server.constData();
        http_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
    }
    ~Connection() {
        if (http_) httpClose(http_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    http_t* get() const { return http_; }
    explicit operator bool() const { return http_ != nullptr; }

private:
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
        return Outcome::failed(PrintStage::open, name.isEmpty() ? QStringLiteral("No default printer is set")
                                                                : Outcome::lastError());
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
// be in the middle of a request.
void cancelJob(const QByteArray& server, const QByteArray& name, int jobId) {
    Connection http(server);
    if (http) cupsCancelJob2(http.get(), name.constData(), jobId, 0);
}

std::vector<InstalledPrinter> listPrinters(const QByteArray& server) {
    std::vector<InstalledPrinter> printers;
    Connection http(server);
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
                const QByteArray& title) {
    Connection http(server);
    if (!http) return Outcome::failed(PrintStage::open);
    Dest dest;
    if (auto refused = refusal(http.get(), name, dest)) return *refused;

    const int jobId = cupsCreateJob(http.get(), dest->name, title.constData(), 0, nullptr);
    if (jobId <= 0) return Outcome::failed(PrintStage::startJob);

    if (cupsStartDocument(http.get(), dest->name, jobId, title.constData(), CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        Outcome failed = Outcome::failed(PrintStage::startPage);
        cancelJob(server, dest->name, jobId);
        return failed;
    }
    for (qsizetype offset = 0; offset < data.size(); offset += kWriteChunk) {
        const qsizetype length = std::min(kWriteChunk, data.size() - offset);
        if (cupsWriteRequestData(http.get(), data.constData() + offset, static_cast<size_t>(length)) !=
            HTTP_STATUS_CONTINUE) {
            Outcome failed = Outcome::failed(PrintStage::write);
            cupsFinishDocument(http.get(), dest->name);
            cancelJob(server, dest->name, jobId);
            return failed;
        }
    }
    if (cupsFinishDocument(http.get(), dest->name) > IPP_STATUS_OK_CONFLICTING) {
        Outcome failed = Outcome::failed(PrintStage::write);
        cancelJob(server, dest->name, jobId);
        return failed;
    }
    return {};
}

Outcome sendText(const QByteArray& server, const QByteArray& name, const QString& text) {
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

    Connection http(server);
    if (!http) return Outcome::failed(PrintStage::open);
    Dest dest;
    if (auto refused = refusal(http.get(), name, dest)) return *refused;

    cups_option_t* options = nullptr;
    const int optionCount = cupsAddOption("document-format", CUPS_FORMAT_TEXT, 0, &options);
    const int jobId =
        cupsPrintFile2(http.get(), dest->name, path.constData(), title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    if (jobId <= 0) return Outcome::failed(PrintStage::startJob);
    return {};
}

void throwIfFailed(const Outcome& outcome) {
    if (!outcome.ok) throw PrintError(outcome.stage, outcome.detail);
}

}  // namespace

CupsPrintingSystem::CupsPrintingSystem(QByteArray server) : server_(std::move(server)) {
    pool_.setMaxThreadCount(4);
}

CupsPrintingSystem::~CupsPrintingSystem() {
    pool_.waitForDone();
}

// The jobs are named before they are awaited: g++ 12 destroys a lambda made inside a co_await
// expression twice.
QCoro::Task<std::vector<InstalledPrinter>> CupsPrintingSystem::installedPrinters() {
    auto job = [server = server_] { return listPrinters(server); };
    co_return co_await onWorker<std::vector<InstalledPrinter>>(pool_, std::move(job));
}

QCoro::Task<void> CupsPrintingSystem::printRaw(QString printer, QByteArray data, QString title) {
    auto job = [server = server_, name = printer.toUtf8(), data = std::move(data), title = title.toUtf8()] {
        return sendRaw(server, name, data, title);
    };
    throwIfFailed(co_await onWorker<Outcome>(pool_, std::move(job)));
}

QCoro::Task<void> CupsPrintingSystem::printText(QString printer, QString text) {
    auto job = [server = server_, name = printer.toUtf8(), text = std::move(text)] {
        return sendText(server, name, text);
    };
    throwIfFailed(co_await onWorker<Outcome>(pool_, std::move(job)));
}

}  // namespace kv
