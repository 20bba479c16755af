#pragma once

#include <QByteArray>
#include <QThreadPool>

#include "platform/printing/printing_system.h"

namespace kv {

// The printing system through CUPS (libcups). Every libcups call is blocking, so each operation runs
// on a worker thread of its own pool, with its own connection to the server, and is awaited from the
// calling thread.
//
// Raw jobs: the named queue must exist (else PrintStage::open) and be neither stopped nor refusing
// jobs (else PrintStage::startJob, since a stopped queue would hold the job without printing it);
// the job is made, its one document started in raw format (startPage), its bytes written and the
// document finished (write). A job that fails after it was made is cancelled, so nothing is left
// half printed.
//
// Text jobs: the text goes into a temporary file of a unique name, readable by this user only, which
// is sent to the queue as a plain-text document and deleted as soon as the print system has it.
class CupsPrintingSystem final : public PrintingSystem {
public:
    // `server` names the CUPS server (a host, or the path of a local socket); empty uses libcups'
    // own choice (CUPS_SERVER, the client configuration, then the local scheduler).
    explicit CupsPrintingSystem(QByteArray server = {});
    ~CupsPrintingSystem() override;

    QCoro::Task<std::vector<InstalledPrinter>> installedPrinters() override;
    QCoro::Task<void> printRaw(QString printer, QByteArray data, QString title) override;
    QCoro::Task<void> printText(QString printer, QString text) override;

private:
    QByteArray server_;
    QThreadPool pool_;
};

}  // namespace kv
