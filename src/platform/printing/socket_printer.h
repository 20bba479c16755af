#pragma once

#include <QByteArray>
#include <QString>
#include <QThreadPool>

#include <chrono>

#include <qcoro/qcorofwd.h>

#include "platform/printing/printing_system.h"

namespace kv {

// How long a print to a network printer's raw port may take.
struct SocketPrinterTimings {
    std::chrono::milliseconds connect{5000};  // the connection
    std::chrono::milliseconds whole{30'000};  // everything: the connection, the bytes and the close
};

// Printers spoken to directly on their raw port (9100 and the like): the document's bytes as they
// are, then the end of the stream, after which the printer closes the connection. A print is done
// only when the printer has taken every byte and closed the connection cleanly; the bytes having
// left this machine proves nothing (a printer that never reads, or hangs up, leaves them in the
// network's buffers). The blocking socket calls run on worker threads of the object's own pool.
class SocketPrinter {
public:
    explicit SocketPrinter(SocketPrinterTimings timings = {});
    ~SocketPrinter();
    SocketPrinter(const SocketPrinter&) = delete;
    SocketPrinter& operator=(const SocketPrinter&) = delete;

    // Prints `data` on the printer at host and port. Throws PrintError: open (no connection), write
    // (the printer stopped taking the bytes or dropped the connection while they went out: part of
    // them may have printed), finish (every byte went out, but the printer hung up before it had
    // them all, or did not close the connection within the time).
    QCoro::Task<void> print(QString host, quint16 port, QByteArray data);

private:
    SocketPrinterTimings timings_;
    QThreadPool pool_;
};

}  // namespace kv
