#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>

#include <vector>

namespace kv::test {

// A bare TCP server on loopback for what the fake back office cannot do: answer with raw bytes
// (e.g. a redirect), accept and stay silent, or accept and stop reading.
class RawServer {
public:
    enum class Mode { Answer, Silent, NoReading };

    explicit RawServer(Mode mode, QByteArray answer = {});
    quint16 port() const { return server_.serverPort(); }

private:
    QTcpServer server_;
    Mode mode_;
    QByteArray answer_;
    std::vector<QTcpSocket*> sockets_;
};

}  // namespace kv::test
