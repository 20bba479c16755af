#pragma once

#include <QByteArray>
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
        readTimeout,     // the device stayed silent for longer than allowed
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

// Reads replies from one connection: everything the device sends, chunk by chunk, for as long as
// the connection lives. A reply is collected from the chunks that arrive until the caller's stop
// test holds, the device closes the connection, or no chunk comes within the silence allowed; a
// silence is no error. A reply never grows beyond `limit` bytes (bytes past it stay unread for the
// next reply). Callers read each byte as one character (Latin-1).
class ReplyCollector {
public:
    ReplyCollector(DeviceSocket& socket, qsizetype limit);

    // Asked after each chunk with the reply so far and where the new chunk begins in it. A plain
    // function: stop tests need no state.
    using StopTest = bool (*)(const QByteArray& reply, qsizetype chunkStart);

    // Collects one reply.
    QCoro::Task<QByteArray> collect(std::chrono::milliseconds silence, StopTest stop);

private:
    DeviceSocket& socket_;
    qsizetype limit_;
};

}  // namespace kv
