#pragma once

#include <QByteArray>
#include <QThreadPool>

#include <chrono>

#include "platform/printing/printing_system.h"

namespace kv {

// How long the CUPS calls may take. The defaults are the terminal's; tests make them short.
struct CupsTimings {
    // The list of installed printers, from the connection to the answer.
    std::chrono::milliseconds listing{10'000};
    // One print, from the connection to the printer having the job (the job's state in CUPS is
    // "completed"). A job not done by then is cancelled and the print fails.
    std::chrono::milliseconds job{60'000};
    // How often a job's state is asked for while it is followed.
    std::chrono::milliseconds followInterval{200};
};

// The printing system through CUPS (libcups). Every libcups call is blocking, so each operation runs
// on a worker thread of its own pool, with its own connection to the server, and is awaited from the
// calling thread.
//
// Raw jobs: the named queue must exist (else PrintStage::open) and be neither stopped nor refusing
// jobs (else PrintStage::startJob, since a stopped queue would hold the job without printing it);
// the job is made, its one document started in raw format (startPage), its bytes written and the
// document finished (write).
//
// Text jobs: the text goes into a temporary file of a unique name, readable by this user only, which
// is sent to the queue as a plain-text document and deleted once the job has ended.
//
// Either job is then followed until the printer has it: completed is printed; aborted, stopped or
// cancelled, a queue stopped under a waiting job, or a job still unfinished when the print's time
// is up is a failure (finish) that carries the printer's last message. A job that fails after it was
// made is cancelled, so that nothing comes out later, half printed or twice. Every call to the
// scheduler is bounded by the print's time: a scheduler that takes the connection and never
// answers fails the print (open) when the time is up.
class CupsPrintingSystem final : public PrintingSystem {
public:
    // `server` names the CUPS server (a host, or the path of a local socket); empty uses libcups'
    // own choice (CUPS_SERVER, the client configuration, then the local scheduler).
    explicit CupsPrintingSystem(QByteArray server = {}, CupsTimings timings = {});
    ~CupsPrintingSystem() override;

    QCoro::Task<std::vector<InstalledPrinter>> installedPrinters() override;
    QCoro::Task<void> printRaw(QString printer, QByteArray data, QString title) override;
    QCoro::Task<void> printText(QString printer, QString text) override;

private:
    QByteArray server_;
    CupsTimings timings_;
    QThreadPool pool_;
};

}  // namespace kv
