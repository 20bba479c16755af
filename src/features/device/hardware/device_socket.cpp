/*
 * Gives coroutines a TCP connection with time limits and, on top of it, a collector for device
 * replies. The waiting operations share one pattern: look at the socket, suspend until it signals
 * or the remaining time runs out, then look again, so a Qt event loop must be running. To ask, the
 * collector first hears out what the device says unprompted, then writes the request and gathers
 * chunks until the caller's ReplyEnd finds an end or a limit stops it. Bytes beyond that end wait
 * in rest_ for the next listening round, unless another collection clears them first.
 */
#include "features/device/hardware/device_socket.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace kv {
namespace {

using std::chrono::milliseconds;

// Suspends the coroutine until the socket reports anything (connected, bytes arrived or left,
// closed, an error) or `timeout` passes. The caller looks at the socket afterwards. Copies share one
// wait (the compiler may copy an awaiter); the wait is dropped with the last of them.
class SocketEvent {
public:
    SocketEvent(QTcpSocket& socket, milliseconds timeout) : wait_(std::make_shared<Wait>(socket, timeout)) {}

    // Suspends even when bytes are already waiting, so callers look at the socket right before
    // co_await. No event loop turn lies between that look and the connecting of the signals, so
    // none is missed.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { wait_->start(handle); }
    void await_resume() noexcept {}

private:
    // The state shared by the copies of one awaiter. The connected slots hold a bare pointer to
    // it, so it must not be copied, and its destructor disconnects them.
    struct Wait : std::enable_shared_from_this<Wait> {
        Wait(QTcpSocket& s, milliseconds t) : socket(s), timeout(t) {}
        Wait(const Wait&) = delete;
        Wait& operator=(const Wait&) = delete;
        ~Wait() { disconnectAll(); }

        void start(std::coroutine_handle<> h) {
            handle = h;
            const auto wake = [this] { resume(); };
            connections = {
                QObject::connect(&socket, &QTcpSocket::connected, wake),
                QObject::connect(&socket, &QTcpSocket::readyRead, wake),
                QObject::connect(&socket, &QTcpSocket::bytesWritten, wake),
                QObject::connect(&socket, &QTcpSocket::disconnected, wake),
                QObject::connect(&socket, &QTcpSocket::errorOccurred, wake),
                QObject::connect(&socket, &QTcpSocket::readChannelFinished, wake),
            };
            timer.setSingleShot(true);
            connections.push_back(QObject::connect(&timer, &QTimer::timeout, wake));
            // A timer interval must not be negative; zero fires on the next turn of the event
            // loop.
            timer.start(std::max(timeout, milliseconds(0)));
        }
        // One wait resumes its coroutine once. The connections go first and the handle is emptied
        // before the call, so a further signal raised while the coroutine runs finds nothing to
        // wake.
        void resume() {
            if (!handle) return;
            disconnectAll();
            // The coroutine may end the wait, and with it the timer whose signal is being delivered:
            // the wait lives on until the event loop has finished that delivery.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [keep = shared_from_this()] {}, Qt::QueuedConnection);
            std::exchange(handle, {}).resume();
        }
        void disconnectAll() {
            for (const auto& c : connections) QObject::disconnect(c);
            connections.clear();
            timer.stop();
        }

        QTcpSocket& socket;
        milliseconds timeout;
        QTimer timer;
        std::coroutine_handle<> handle;
        std::vector<QMetaObject::Connection> connections;
    };
    std::shared_ptr<Wait> wait_;
};

milliseconds remaining(const QDeadlineTimer& deadline) {
    return milliseconds(deadline.remainingTime());
}

// A socket that is still closing after disconnectFromHost() does not count as open.
bool isOpen(const QTcpSocket& socket) {
    return socket.state() == QAbstractSocket::ConnectedState;
}

}  // namespace

DeviceIoError::DeviceIoError(Kind kind, const QString& message)
    : std::runtime_error(message.toStdString()), kind_(kind) {}

void DeviceSocket::Deleter::operator()(QTcpSocket* socket) const {
    // The socket may be inside one of its own signals (a coroutine resumed from it ended here).
    socket->abort();
    socket->deleteLater();
}

DeviceSocket::DeviceSocket() : socket_(new QTcpSocket) {
    // Bounds what the socket keeps in memory from a device that keeps sending.
    socket_->setReadBufferSize(1024 * 1024);
}

DeviceSocket::~DeviceSocket() = default;

QString DeviceSocket::peer() const {
    return QStringLiteral("%1:%2").arg(host_).arg(port_);
}

QCoro::Task<bool> DeviceSocket::tryConnectTo(QString host, quint16 port, milliseconds timeout) {
    host_ = host;
    port_ = port;
    QDeadlineTimer deadline(timeout);
    socket_->connectToHost(host, port);
    // Waits for the connection or its failure: a refusal is known long before the time limit.
    while (!isOpen(*socket_)) {
        // Once connectToHost() has been called, an unconnected state means that the attempt
        // failed. abort() also ends an attempt that is still under way when the time runs out.
        if (socket_->state() == QAbstractSocket::UnconnectedState || deadline.hasExpired()) {
            socket_->abort();
            co_return false;
        }
        co_await SocketEvent(*socket_, remaining(deadline));
    }
    co_return true;
}

QCoro::Task<void> DeviceSocket::connectTo(QString host, quint16 port, milliseconds timeout) {
    // Started just before the deadline inside tryConnectTo(), so it has expired whenever that one
    // has. This tells the two failures apart: a refusal after 40 ms of a 2000 ms limit leaves it
    // running and gives connectFailed.
    QDeadlineTimer deadline(timeout);
    if (co_await tryConnectTo(host, port, timeout)) co_return;
    if (deadline.hasExpired()) {
        throw DeviceIoError(DeviceIoError::Kind::connectTimeout,
                            QStringLiteral("Connection timed out: %1").arg(peer()));
    }
    throw DeviceIoError(DeviceIoError::Kind::connectFailed,
                        QStringLiteral("Connection failed: %1 (%2)").arg(peer(), socket_->errorString()));
}

void DeviceSocket::setNoDelay() {
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

// Works in two stages under one deadline: write() places the bytes in Qt's buffer, then the second
// loop waits until they have left it. For 10 bytes reported as 4 and then 6, handedOver goes to 4
// and 10, and the call ends. A failure throws writeFailed, though part of the bytes may already be
// on their way.
QCoro::Task<void> DeviceSocket::writeAll(QByteArray bytes, milliseconds timeout) {
    const auto broken = [this] {
        return DeviceIoError(DeviceIoError::Kind::writeFailed,
                             QStringLiteral("Write failed: %1 (%2)").arg(peer(), socket_->errorString()));
    };
    // The bytes the network has taken, counted as they leave: a connection that breaks drops what
    // was still waiting, which must not pass for sent.
    qint64 handedOver = 0;
    // Connected before any SocketEvent of this call. Qt runs slots in the order of connection, so
    // the count is up to date when the same signal wakes the coroutine.
    const QMetaObject::Connection counter = QObject::connect(
        socket_.get(), &QTcpSocket::bytesWritten, [&handedOver](qint64 count) { handedOver += count; });
    // The slot writes to a local variable, so it must be disconnected on every way out, exceptions
    // included.
    const auto stopCounting = qScopeGuard([&counter] { QObject::disconnect(counter); });
    QDeadlineTimer deadline(timeout);
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        if (!isOpen(*socket_)) throw broken();
        const qint64 written = socket_->write(bytes.constData() + offset, bytes.size() - offset);
        if (written < 0) throw broken();
        offset += written;
        if (offset < bytes.size()) {
            if (deadline.hasExpired()) throw broken();
            co_await SocketEvent(*socket_, remaining(deadline));
        }
    }
    while (handedOver < bytes.size()) {
        if (!isOpen(*socket_) || deadline.hasExpired()) throw broken();
        co_await SocketEvent(*socket_, remaining(deadline));
    }
}

// Received bytes are handed out before the connection state is looked at, so the last words of a
// device that hangs up are not lost. The silence limit covers the whole call: a signal that brings
// no bytes does not restart it.
QCoro::Task<DeviceSocket::Chunk> DeviceSocket::readChunk(milliseconds silence, qint64 maxBytes) {
    QDeadlineTimer deadline(silence);
    while (true) {
        if (socket_->bytesAvailable() > 0) {
            co_return Chunk{Chunk::Status::data, socket_->read(std::max<qint64>(maxBytes, 1))};
        }
        if (!isOpen(*socket_)) co_return Chunk{Chunk::Status::closed, {}};
        if (deadline.hasExpired()) co_return Chunk{Chunk::Status::silent, {}};
        co_await SocketEvent(*socket_, remaining(deadline));
    }
}

// disconnectFromHost() lets bytes still waiting leave before the connection ends. When the time
// runs out the method simply returns with the socket possibly still closing; close() cuts the
// connection at once instead.
QCoro::Task<void> DeviceSocket::finish(milliseconds timeout) {
    if (!isOpen(*socket_)) co_return;
    QDeadlineTimer deadline(timeout);
    socket_->disconnectFromHost();
    while (socket_->state() != QAbstractSocket::UnconnectedState && !deadline.hasExpired()) {
        co_await SocketEvent(*socket_, remaining(deadline));
        socket_->readAll();  // whatever the device still says is of no interest
    }
}

void DeviceSocket::close() {
    socket_->abort();
}

ReplyCollector::ReplyCollector(DeviceSocket& socket, qsizetype limit) : socket_(socket), limit_(limit) {}

// Listens first, so that an earlier message is not taken for the answer. If the device is still
// talking when the whole limit has passed, nothing is sent and the reply ends as busy, with what
// was heard in `before`. Errors from writeAll() pass to the caller.
QCoro::Task<ReplyCollector::Reply> ReplyCollector::ask(QByteArray request, Limits limits, ReplyEnd end) {
    Reply reply;
    if (!co_await hear(limits.settle, QDeadlineTimer(limits.whole), end, reply.before)) {
        reply.end = Reply::End::busy;
        co_return reply;
    }
    // A fresh limit: listening does not count against the answer, but writing does. With 2000 ms
    // in all and 300 ms spent writing, about 1700 ms remain for collecting.
    const QDeadlineTimer deadline(limits.whole);
    co_await socket_.writeAll(std::move(request), limits.write);
    Reply answer = co_await collectUntil(limits.silence, deadline, end);
    answer.before = std::move(reply.before);
    co_return answer;
}

// Sends nothing and does not listen first; bytes left in rest_ by an earlier reply are discarded.
QCoro::Task<ReplyCollector::Reply> ReplyCollector::collect(Limits limits, ReplyEnd end) {
    co_return co_await collectUntil(limits.silence, QDeadlineTimer(limits.whole), end);
}

QCoro::Task<ReplyCollector::Unasked> ReplyCollector::listen(milliseconds quiet, milliseconds whole,
                                                            ReplyEnd end) {
    Unasked heard;
    co_await hear(quiet, QDeadlineTimer(whole), end, heard);
    co_return heard;
}

// True when the device stayed silent for `quiet` or closed the connection, false when data was
// still arriving at the deadline. The deadline is checked only after a chunk, so the call can
// overrun it by up to one quiet period.
QCoro::Task<bool> ReplyCollector::hear(milliseconds quiet, QDeadlineTimer deadline, ReplyEnd end,
                                       Unasked& heard) {
    QByteArray unfinished = std::exchange(rest_, {});
    // Messages beyond kMostUnasked are still read off the socket but dropped, which bounds the
    // list.
    const auto keep = [&heard](QByteArray bytes) {
        if (heard.size() < kMostUnasked) heard.push_back(std::move(bytes));
    };
    // Splits off finished messages from the front. If `end` looks for a line feed, "A\nB\nC" gives
    // two messages and leaves "C" waiting for more bytes.
    const auto takeWhole = [&] {
        for (qsizetype length = end(unfinished); length > 0; length = end(unfinished)) {
            keep(unfinished.left(length));
            unfinished.remove(0, length);
        }
        // A piece that never ends is one thing said, not a store of bytes to keep growing.
        if (unfinished.size() >= limit_) keep(std::exchange(unfinished, {}));
    };
    // Runs before the first read, since bytes left over from the last reply may already hold whole
    // messages.
    takeWhole();
    bool quietened = true;
    while (true) {
        const DeviceSocket::Chunk chunk = co_await socket_.readChunk(quiet, 64 * 1024);
        if (chunk.status != DeviceSocket::Chunk::Status::data) break;
        unfinished += chunk.bytes;
        takeWhole();
        if (deadline.hasExpired()) {
            quietened = false;
            break;
        }
    }
    // An unfinished tail is reported too, unless it is only whitespace, such as a stray line
    // break.
    if (!unfinished.trimmed().isEmpty()) keep(std::move(unfinished));
    co_return quietened;
}

// The order of the checks decides the result: a reply that is complete exactly at the size limit
// or the deadline still counts as complete. Whatever the ending, the bytes gathered so far are
// returned.
QCoro::Task<ReplyCollector::Reply> ReplyCollector::collectUntil(milliseconds silence, QDeadlineTimer deadline,
                                                                ReplyEnd end) {
    Reply reply;
    rest_.clear();
    while (true) {
        if (const qsizetype length = end(reply.bytes); length > 0) {
            // What came after the reply's end answers no request: it is heard before the next one.
            rest_ = reply.bytes.mid(length);
            // Cut only after the tail has been copied: with 8 bytes and an end at 5, the reply
            // keeps 5 and rest_ holds 3.
            reply.bytes.truncate(length);
            reply.end = Reply::End::complete;
            co_return reply;
        }
        if (reply.bytes.size() >= limit_) {
            reply.end = Reply::End::limit;
            co_return reply;
        }
        if (deadline.hasExpired()) {
            reply.end = Reply::End::deadline;
            co_return reply;
        }
        // Waits for the shorter of the two times and asks only for the room left, so the reply
        // cannot outgrow limit_. With 300 ms of silence allowed but 120 ms to the deadline, the
        // wait is 120 ms.
        const DeviceSocket::Chunk chunk =
            co_await socket_.readChunk(std::min(silence, remaining(deadline)), limit_ - reply.bytes.size());
        switch (chunk.status) {
            case DeviceSocket::Chunk::Status::data:
                reply.bytes += chunk.bytes;
                break;
            case DeviceSocket::Chunk::Status::closed:
                reply.end = Reply::End::closed;
                co_return reply;
            case DeviceSocket::Chunk::Status::silent:
                // The wait may have been shortened to fit the deadline, so running out of it means
                // silence only if the deadline has not passed.
                reply.end = deadline.hasExpired() ? Reply::End::deadline : Reply::End::silence;
                co_return reply;
        }
    }
}

}  // namespace kv
