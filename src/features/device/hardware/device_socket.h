#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <chrono>
#include <memory>
#include <stdexcept>

#include <qcoro/qcorofwd.h>

class QTcpSocket;

namespace kv {

// A device on the network could not be reached or stopped answering. Its text names the device.
class DeviceIoError : public std::runtime_error {
public:
    enum class Kind {
        connectFailed,   // refused, unreachable, unknown host
        connectTimeout,  // no connection within the time allowed
        writeFailed,     // the connection broke or the bytes did not leave in time
        readTimeout,     // the device stayed silent, or did not finish its reply, within the time allowed
        replyCut,        // the device closed the connection, or fell silent, in the middle of its reply
    };

    DeviceIoError(Kind kind, const QString& message);

    Kind kind() const noexcept { return kind_; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Kind kind_;
};

// One TCP connection to a device (a scale, a printer, a web page of a printer), used from one
// coroutine at a time on the thread that made it. Every wait has a time limit. The connection is
// closed when the object goes away.
class DeviceSocket {
public:
    DeviceSocket();
    ~DeviceSocket();
    DeviceSocket(const DeviceSocket&) = delete;
    DeviceSocket& operator=(const DeviceSocket&) = delete;

    // Opens the connection within `timeout`. Throws DeviceIoError (connectFailed, connectTimeout).
    QCoro::Task<void> connectTo(QString host, quint16 port, std::chrono::milliseconds timeout);
    // The same, giving whether it worked instead of throwing.
    QCoro::Task<bool> tryConnectTo(QString host, quint16 port, std::chrono::milliseconds timeout);

    // Each short write goes out at once.
    void setNoDelay();

    // Writes every byte and waits until all of them have been handed to the network, writing again
    // what a short write left over. Throws DeviceIoError (writeFailed) when the connection breaks or
    // the bytes are still waiting after `timeout`.
    QCoro::Task<void> writeAll(QByteArray bytes,
                               std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // What the next read gave.
    struct Chunk {
        enum class Status { data, closed, silent };
        Status status = Status::silent;
        QByteArray bytes;  // at most the size asked for; bytes beyond stay for the next read
    };

    // The next bytes that arrive, at most `maxBytes` of them: what is already waiting, else what
    // arrives within `silence`. `closed` when the device closed the connection (or it broke) and
    // nothing is left to read; `silent` when nothing came in time.
    QCoro::Task<Chunk> readChunk(std::chrono::milliseconds silence, qint64 maxBytes);

    // Lets the device see the end of the stream after everything written, and waits (up to
    // `timeout`) for it to close its side.
    QCoro::Task<void> finish(std::chrono::milliseconds timeout);

    // Drops the connection in both directions at once.
    void close();

    QString peer() const;

private:
    struct Deleter {
        void operator()(QTcpSocket* socket) const;
    };
    std::unique_ptr<QTcpSocket, Deleter> socket_;
    QString host_;
    quint16 port_ = 0;
};

// Asks a device and reads its replies on one connection. Each reply is collected from what the
// device sends after the request, and is only what the protocol's rule (`ReplyEnd`) finds whole.
// Whatever the device says besides (bytes beyond a reply's end, anything said before the next
// request goes out, or after the last reply) is never taken for a request's answer: it is handed
// over apart, cut into replies by the same rule, so that a caller can tell a device that answers
// once per request from one that answers twice or late. Collecting stops at the reply's end, when
// the device closes the connection, when it stays silent for the silence allowed, when the whole
// exchange has taken its time (however the device trickles), or at `limit` bytes. Callers read
// each byte as one character (Latin-1).
class ReplyCollector {
public:
    ReplyCollector(DeviceSocket& socket, qsizetype limit);

    // The length of the whole reply at the start of what was received, or 0 while it is incomplete.
    // A plain function: the rules need no state.
    using ReplyEnd = qsizetype (*)(const QByteArray& received);

    // How long one exchange may take.
    struct Limits {
        std::chrono::milliseconds silence;        // the longest gap before or within the reply
        std::chrono::milliseconds whole;          // the whole exchange, from the request on
        std::chrono::milliseconds settle{0};      // the quiet kept before the request goes out
        std::chrono::milliseconds write{10'000};  // until the request has left
    };

    // What the device said that answered no request: its whole replies, in order, then what was left
    // unfinished when it fell quiet (blanks alone are nothing). At most `kMostUnasked` are kept.
    using Unasked = std::vector<QByteArray>;
    static constexpr std::size_t kMostUnasked = 64;

    struct Reply {
        enum class End {
            complete,  // the protocol's rule found it whole
            silence,   // the device stayed silent
            closed,    // the device closed the connection
            deadline,  // the exchange's time ran out: the device trickles, or never ends its reply
            limit,     // `limit` bytes came without an end
            busy,      // the device never went quiet before the request, which was not sent
        };
        QByteArray bytes;  // the whole reply, or what came of it
        End end = End::silence;
        // What the device said since the previous reply, before this request went out.
        Unasked before;
        bool complete() const { return end == End::complete; }
        // The device keeps talking or trickling: it is given no further request.
        bool unruly() const { return end == End::deadline || end == End::busy; }
    };

    // One exchange: takes what is left over of earlier replies and whatever the device says until it
    // has been quiet for `settle` as unasked (giving up, with nothing sent, when it is still talking
    // after `whole`), writes `request` (write errors throw DeviceIoError), then collects its reply
    // within `whole` from the request on.
    QCoro::Task<Reply> ask(QByteArray request, Limits limits, ReplyEnd end);

    // Collects a reply to what was written before, within `limits` (its settle and write unused).
    QCoro::Task<Reply> collect(Limits limits, ReplyEnd end);

    // What the device says after the last reply, with what was left over of it, until it has been
    // quiet for `quiet` (at most for `whole`).
    QCoro::Task<Unasked> listen(std::chrono::milliseconds quiet, std::chrono::milliseconds whole,
                                ReplyEnd end);

private:
    QCoro::Task<Reply> collectUntil(std::chrono::milliseconds silence, QDeadlineTimer deadline, ReplyEnd end);
    // Hears the device until it has been quiet for `quiet`, into `heard`; false when it was still
    // talking at the deadline.
    QCoro::Task<bool> hear(std::chrono::milliseconds quiet, QDeadlineTimer deadline, ReplyEnd end,
                           Unasked& heard);

    DeviceSocket& socket_;
    qsizetype limit_;
    QByteArray rest_;  // what came beyond the last reply's end
};

}  // namespace kv
