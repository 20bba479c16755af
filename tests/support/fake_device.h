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
// else the fallback (silence by default). Runs on the test's event loop.
class FakeDevice : public QObject {
    Q_OBJECT
public:
    struct Reply {
        QByteArray bytes;    // empty: say nothing
        bool close = false;  // close the connection after replying
        int delayMs = 0;     // reply this late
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

    QTcpServer server_;
    QByteArray requestEnd_ = "\n";
    std::vector<std::pair<QByteArray, Reply>> table_;
    std::optional<Reply> fallback_;
    QByteArray greeting_;
    QByteArray received_;
    std::vector<QByteArray> requests_;
    std::vector<std::pair<QTcpSocket*, QByteArray>>
        pending_;  // per connection: bytes of the unfinished request
    int connectionCount_ = 0;
    int closedCount_ = 0;
};

}  // namespace kv::test
