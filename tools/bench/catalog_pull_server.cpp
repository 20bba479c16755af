// A back office that serves one thing: the catalogue pull's reply for a shop of the given size, on
// 127.0.0.1, for the end-to-end pull benchmark (run as a separate process, so that the benchmark's
// memory and its window thread hold only the terminal's side). Prints its port, then serves every
// request with the same reply until its standard input closes or ten minutes pass.
//
//   catalog_pull_server [--products=N]

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

#include "catalog_reply.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int products = 100'000;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--products=", 11) == 0) products = std::atoi(argv[i] + 11);
    }
    const std::string body = kv::bench::catalogueReply({.products = products});
    const QByteArray reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                             QByteArray::number(static_cast<qsizetype>(body.size())) +
                             "\r\nConnection: close\r\n\r\n" + QByteArray::fromStdString(body);

    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, 0)) return 1;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, request, &reply] {
                request->append(socket->readAll());
                if (!request->contains("\r\n\r\n")) return;
                socket->write(reply);
                socket->disconnectFromHost();
            });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    std::printf("%u\n", static_cast<unsigned>(server.serverPort()));
    std::fflush(stdout);

    QSocketNotifier stdinClosed(0, QSocketNotifier::Read);
    QObject::connect(&stdinClosed, &QSocketNotifier::activated, [&] {
        char buffer[64];
        if (std::fread(buffer, 1, sizeof buffer, stdin) == 0) app.quit();
    });
    QTimer::singleShot(10 * 60 * 1000, &app, &QCoreApplication::quit);  // never outlives its benchmark long
    return app.exec();
}
