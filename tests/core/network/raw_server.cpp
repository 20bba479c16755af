/*
 * Accepts loopback connections and, by mode, answers with fixed bytes and hangs up, stays silent,
 * or stops reading.
 */
#include "raw_server.h"

namespace kv::test {

RawServer::RawServer(Mode mode, QByteArray answer) : mode_(mode), answer_(std::move(answer)) {
    QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            sockets_.push_back(socket);
            if (mode_ == Mode::NoReading) {
                // Bounded buffer: once it is full the socket stops reading and the sender stalls.
                socket->setReadBufferSize(1024);
            } else if (mode_ == Mode::Answer) {
                // Kept between readyRead calls, since a request head may arrive in pieces.
                auto received = std::make_shared<QByteArray>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
                    *received += socket->readAll();
                    // The blank line ends the request head; a body is not waited for.
                    if (received->contains("\r\n\r\n")) {
                        socket->write(answer_);
                        socket->disconnectFromHost();
                    }
                });
            }
        }
    });
    // Port 0 lets the system pick a free port, which port() reports.
    server_.listen(QHostAddress::LocalHost, 0);
}

}  // namespace kv::test
