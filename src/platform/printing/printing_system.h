#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

#include <qcoro/qcorofwd.h>

namespace kv {

// A print queue installed on this machine.
struct InstalledPrinter {
    QString name;  // the name print jobs are sent to
    QString port;  // where the queue sends its jobs (its device address); empty when unknown
    bool isDefault = false;
};

// Where a print job stopped.
enum class PrintStage {
    open,       // the print system or the named printer could not be reached
    startJob,   // the printer refused a new job (stopped, or not accepting jobs)
    startPage,  // the job was made but its document could not be started
    write,      // the bytes could not be written, or the document could not be finished
    finish,     // the job was handed over, but the printer did not finish it: it was aborted,
                // stopped or cancelled, or not done within the time allowed
};

// A print job that failed. `detail` is the print system's own explanation (may be empty). A job
// that failed after it was made has been cancelled again, so it will not come out later.
class PrintError : public std::runtime_error {
public:
    PrintError(PrintStage stage, QString detail);

    PrintStage stage() const noexcept { return stage_; }
    const QString& detail() const noexcept { return detail_; }

private:
    PrintStage stage_;
    QString detail_;
};

// The machine's printing system: its installed printers, raw jobs whose bytes reach the printer
// unchanged, and plain-text jobs. The calls never block the calling thread while the print system
// works; they complete on the thread that awaited them, each within a time limit of its own.
//
// A print completes only once the printer has the job: the print system reports it completed. Any
// other end (refused, aborted, stopped, cancelled, or still unfinished when its time is up) is a
// PrintError, and a job left unfinished is cancelled.
class PrintingSystem {
public:
    virtual ~PrintingSystem() = default;

    // The installed print queues; an empty list when there are none or the print system cannot be
    // reached. Never fails.
    virtual QCoro::Task<std::vector<InstalledPrinter>> installedPrinters() = 0;

    // Prints `data` as one raw job titled `title` on the printer `printer`. Throws PrintError.
    virtual QCoro::Task<void> printRaw(QString printer, QByteArray data, QString title) = 0;

    // Prints `text` (sent as UTF-8 plain text) on `printer`, or on the default printer when
    // `printer` is empty. Throws PrintError.
    virtual QCoro::Task<void> printText(QString printer, QString text) = 0;
};

}  // namespace kv
