#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QTcpSocket;

namespace kv::test {

// A device on the network for tests: a TCP listener on a loopback address that records every byte
// it receives and answers by a scripted table. The incoming stream of each connection is cut into
// requests at `requestEnd`; each request gets the reply of the first table entry it begins with,
// else the fallback (silence by default). It closes its side once the peer has sent everything (as
// a printer does once the job is in). Runs on the test's event loop.
//
// Faulty devices: one that never reads what it is sent (nor closes), or one that hangs up (a reset,
// with bytes still unread) once it has read a given number of bytes.
class FakeDevice : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QByteArray bytes;    // empty: say nothing
        bool close = false;  // close the connection after replying
        int delayMs = 0;     // reply this late
        int trickleMs = 0;   // when set, the bytes go out one at a time, this far apart
        QByteArray then;     // a second piece (the rest of a split reply, or a second answer)...
        int thenMs = 0;      // ...sent this long after the first
    };

    explicit FakeDevice(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    ~FakeDevice() override;

    bool listening() const { return server_.isListening(); }
    QString host() const { return server_.serverAddress().toString(); }
    quint16 port() const { return server_.serverPort(); }

    void setRequestEnd(QByteArray end) { requestEnd_ = std::move(end); }
    void on(QByteArray requestStart, Reply reply) {
        table_.emplace_back(std::move(requestStart), std::move(reply));
    }
    void otherwise(Reply reply) { fallback_ = std::move(reply); }
    // Sent to every connection as soon as it opens.
    void greet(QByteArray bytes) { greeting_ = std::move(bytes); }
    // Takes connections but reads nothing from them and never closes them.
    void neverRead() { neverRead_ = true; }
    // Reads at most `bytes` of each connection, then drops it with the rest unread.
    void hangUpAfter(qint64 bytes) { hangUpAfter_ = bytes; }

    // Every byte received, over all connections, in arrival order.
    const QByteArray& received() const { return received_; }
    // The complete requests received, in order.
    const std::vector<QByteArray>& requests() const { return requests_; }
    int connectionCount() const { return connectionCount_; }
    // Connections the peer has closed (or that were closed after a reply).
    int closedCount() const { return closedCount_; }

private:
    void accept();
    void read(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& request);
    void send(QTcpSocket* socket, const Reply& reply);

    QTcpServer server_;
    QByteArray requestEnd_ = "\n";
    std::vector<std::pair<QByteArray, Reply>> table_;
    std::optional<Reply> fallback_;
    QByteArray greeting_;
    bool neverRead_ = false;
    qint64 hangUpAfter_ = -1;
    QByteArray received_;
    std::vector<QByteArray> requests_;
    std::vector<std::pair<QTcpSocket*, QByteArray>>
        pending_;  // per connection: bytes of the unfinished request
    int connectionCount_ = 0;
    int closedCount_ = 0;
};

// A loopback port nobody listens on (a device that was there a moment ago).
inline quint16 closedPort() {
    FakeDevice gone;
    return gone.port();
}

}  // namespace kv::test
