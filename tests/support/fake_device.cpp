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
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
        // A peer that has sent everything (half-close) is done: close our side too, as a printer
        // does once the job is in.
        connect(socket, &QTcpSocket::readChannelFinished, this, [socket] { socket->disconnectFromHost(); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            ++closedCount_;
            std::erase_if(pending_, [socket](const auto& p) { return p.first == socket; });
            socket->deleteLater();
        });
        if (!greeting_.isEmpty()) socket->write(greeting_);
    }
}

void FakeDevice::read(QTcpSocket* socket) {
    const QByteArray bytes = socket->readAll();
    received_ += bytes;
    auto it =
        std::find_if(pending_.begin(), pending_.end(), [socket](const auto& p) { return p.first == socket; });
    if (it == pending_.end()) return;
    it->second += bytes;
    // Requests are answered one by one; answering may close the socket, so the buffer is taken first.
    while (true) {
        it = std::find_if(pending_.begin(), pending_.end(),
                          [socket](const auto& p) { return p.first == socket; });
        if (it == pending_.end()) return;
        const qsizetype end = it->second.indexOf(requestEnd_);
        if (end < 0) return;
        const QByteArray request = it->second.left(end + requestEnd_.size());
        it->second.remove(0, end + requestEnd_.size());
        requests_.push_back(request);
        answer(socket, request);
    }
}

void FakeDevice::answer(QTcpSocket* socket, const QByteArray& request) {
    std::optional<Reply> reply = fallback_;
    for (const auto& [start, scripted] : table_) {
        if (request.startsWith(start)) {
            reply = scripted;
            break;
        }
    }
    if (!reply) return;
    QPointer<QTcpSocket> target(socket);
    auto send = [target, reply = *reply] {
        if (!target) return;
        if (!reply.bytes.isEmpty()) target->write(reply.bytes);
        if (reply.close) target->disconnectFromHost();
    };
    if (reply->delayMs > 0) {
        QTimer::singleShot(reply->delayMs, this, send);
    } else {
        send();
    }
}

}  // namespace kv::test
