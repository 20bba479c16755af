/*
 * Records what clients send and plays back scripted replies, driven by socket signals and timers.
 * Complete requests go from read() to answer(), which picks a reply, and on to send(), at once or
 * after a delay. The greeting and the faulty modes are looked at when a connection is accepted, so
 * they must be set before the client connects.
 */
#include "fake_device.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace kv::test {

FakeDevice::FakeDevice(const QHostAddress& address, quint16 port) {
    server_.listen(address, port);
    connect(&server_, &QTcpServer::newConnection, this, &FakeDevice::accept);
}

FakeDevice::~FakeDevice() {
    server_.close();
}

void FakeDevice::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        ++connectionCount_;
        socket->setParent(this);
        pending_.emplace_back(socket, QByteArray());
        // No signals are connected in this mode, so such a connection is never counted as closed
        // and keeps its entry in pending_.
        if (neverRead_) {
            // Qt reads ahead into its own buffer: a buffer of one byte keeps the rest in the network.
            socket->setReadBufferSize(1);
            continue;
        }
        // The small buffer leaves the excess in the network. It is at least 1 because Qt takes 0
        // as unlimited.
        if (hangUpAfter_ >= 0) socket->setReadBufferSize(std::max<qint64>(hangUpAfter_, 1));
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that has sent everything (half-close) is done: close our side too, as a printer
        // does once the job is in.
        connect(socket, &QTcpSocket::readChannelFinished, this, [socket] { socket->disconnectFromHost(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closedCount_;
            // The entry goes before the socket is deleted, so read() cannot find a buffer for a
            // dead connection.
            std::erase_if(pending_, [socket](const auto& p) { return p.first == socket; });
            socket->deleteLater();
        });
        if (!greeting_.isEmpty()) socket->write(greeting_);
    }
}

void FakeDevice::read(QTcpSocket* socket) {
    // Bytes taken here are recorded but not cut into requests, so no scripted reply is sent. With
    // a limit of 10 and 8 already taken, at most 2 more are read before the connection drops.
    if (hangUpAfter_ >= 0) {
        const qint64 taken = socket->property("kvTaken").toLongLong();
        const QByteArray bytes = socket->read(std::max<qint64>(hangUpAfter_ - taken, 0));
        received_ += bytes;
        socket->setProperty("kvTaken", taken + bytes.size());
        // Closing with bytes still unread makes the network reset the connection.
        if (taken + bytes.size() >= hangUpAfter_) socket->abort();
        return;
    }
    const QByteArray bytes = socket->readAll();
    received_ += bytes;
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [socket](const auto& p) { return p.first == socket; });
    if (it == pending_.end()) return;
    it->second += bytes;
    // Requests are answered one by one; answering may close the socket, so the buffer is taken first.
    while (true) {
        // Searched again each round, since a reply that closes the socket can erase the entry and
        // invalidate the iterator.
        it = std::find_if(pending_.begin(), pending_.end(),
                          [socket](const auto& p) { return p.first == socket; });
        if (it == pending_.end()) return;
        const qsizetype end = it->second.indexOf(requestEnd_);
        // An unfinished request stays buffered until more bytes arrive: with the end "\n", "A\nB"
        // yields "A\n" and keeps "B".
        if (end < 0) return;
        const QByteArray request = it->second.left(end + requestEnd_.size());
        it->second.remove(0, end + requestEnd_.size());
        requests_.push_back(request);
        answer(socket, request);
    }
}

void FakeDevice::answer(QTcpSocket* socket, const QByteArray& request) {
    std::optional<Reply> reply = fallback_;
    // The first matching entry wins, so a longer start must be added before a shorter one that it
    // begins with.
    for (const auto& [start, scripted] : table_) {
        if (request.startsWith(start)) {
            reply = scripted;
            break;
        }
    }
    if (!reply) return;
    if (reply->delayMs > 0) {
        // The pointer turns null if the socket is deleted during the delay, and the reply is then
        // dropped.
        QPointer<QTcpSocket> target(socket);
        QTimer::singleShot(reply->delayMs, this, [this, target, reply = *reply] {
            if (target) send(target, reply);
        });
    } else {
        send(socket, *reply);
    }
}

void FakeDevice::send(QTcpSocket* socket, const Reply& reply) {
    // "abc" at 5 ms sends "a" now, "b" after 5 ms and "c" after 10. The last byte falls through to
    // the code below, which handles the second piece and the close.
    if (reply.trickleMs > 0 && reply.bytes.size() > 1) {
        socket->write(reply.bytes.left(1));
        QPointer<QTcpSocket> target(socket);
        Reply rest = reply;
        rest.bytes.remove(0, 1);
        QTimer::singleShot(reply.trickleMs, this, [this, target, rest] {
            if (target) send(target, rest);
        });
        return;
    }
    if (!reply.bytes.isEmpty()) socket->write(reply.bytes);
    if (!reply.then.isEmpty()) {
        QPointer<QTcpSocket> target(socket);
        // The close flag moves to the second piece, so the connection stays open until that is
        // written.
        QTimer::singleShot(reply.thenMs, this,
                           [this, target, rest = Reply{.bytes = reply.then, .close = reply.close}] {
                               if (target) send(target, rest);
                           });
        return;
    }
    // Qt sends the bytes still waiting to be written before it closes.
    if (reply.close) socket->disconnectFromHost();
}

}  // namespace kv::test
