// The demo's receipt printer: what a print queue on this machine sends to it, kept as files.
//
//   kortiva-demo-printer listen --out DIR [--port N] [--port-file FILE]
//       listens on 127.0.0.1 (any free port unless N is given) and writes the bytes of each
//       connection, one print job, to DIR/receipt-<time>.bin once the sender closes it. The port
//       goes to FILE once the listener is ready.
//   kortiva-demo-printer select QUEUE
//       makes the print queue QUEUE the terminal's receipt printer, unless one is chosen already
//       (the terminal's store under KORTIVA_HOME, as the terminal finds it).
//   kortiva-demo-printer merchant --name NAME --address ADDRESS --phone PHONE
//       puts the shop's name, address and phone in the terminal's receipt settings, so receipts
//       carry them, unless receipt settings are stored already (a shop's own are never replaced).
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHostAddress>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>

#include <exception>

#include <sys/stat.h>

#include "features/device/hardware/hardware_service_impl.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "platform/sodium_file_store.h"

namespace {

QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}
QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// Writes `bytes` whole to a new file in `folder` (never half a file: the name appears once the
// bytes are all there).
bool keepJob(const QDir& folder, const QByteArray& bytes) {
    static int sequence = 0;
    const QString name = QStringLiteral("receipt-%1-%2.bin")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")))
                             .arg(++sequence, 3, 10, QLatin1Char('0'));
    QSaveFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err() << "cannot write " << file.fileName() << ": " << file.errorString() << Qt::endl;
        return false;
    }
    out() << "receipt printed: " << file.fileName() << " (" << bytes.size() << " bytes)" << Qt::endl;
    return true;
}

int runListener(QCoreApplication& app, const QString& folderPath, quint16 port, const QString& portFile) {
    QDir folder(folderPath);
    if (!folder.mkpath(QStringLiteral("."))) {
        err() << "cannot make the folder " << folderPath << Qt::endl;
        return 1;
    }
    QTcpServer server;
    if (!server.listen(QHostAddress::LocalHost, port)) {
        err() << "cannot listen on 127.0.0.1:" << port << ": " << server.errorString() << Qt::endl;
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, folder] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            auto* job = new QByteArray;
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [socket, job] { job->append(socket->readAll()); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, [socket, job, folder] {
                job->append(socket->readAll());
                if (!job->isEmpty()) keepJob(folder, *job);
                delete job;
                socket->deleteLater();
            });
        }
    });
    if (!portFile.isEmpty()) {
        QSaveFile file(portFile);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QByteArray::number(server.serverPort()) + '\n') < 0 || !file.commit()) {
            err() << "cannot write " << portFile << Qt::endl;
            return 1;
        }
    }
    out() << "Demo receipt printer on 127.0.0.1:" << server.serverPort() << ", receipts in "
          << folder.absolutePath() << Qt::endl;
    return app.exec();
}

int chooseReceiptPrinter(const QString& queue) {
    // As the terminal does: whatever it writes to its store is private to this user.
    ::umask(077);
    try {
        kv::HardwareServiceImpl hardware(kv::SodiumFileStore::openDefault());
        const auto chosen = hardware.getPreferredPrinterId();
        if (chosen && !chosen->isEmpty()) {
            out() << "The receipt printer stays " << *chosen << Qt::endl;
            return 0;
        }
        kv::PrinterProfile receipt;
        for (const kv::PrinterProfile& profile : hardware.getProfiles()) {
            if (profile.id == QLatin1String(kv::PrinterProfile::kReceiptId)) receipt = profile;
        }
        receipt.id = QString::fromLatin1(kv::PrinterProfile::kReceiptId);
        if (receipt.label.isEmpty()) receipt.label = QStringLiteral("Receipt Printer");
        receipt.connectionMode = kv::PrinterConnectionMode::installed;
        receipt.printerId = queue;
        hardware.saveProfile(receipt);
        out() << "The receipt printer is now " << queue << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err() << "cannot choose the receipt printer: " << e.what() << Qt::endl;
        return 1;
    }
}

int seedMerchant(const QString& name, const QString& address, const QString& phone) {
    ::umask(077);
    try {
        const std::shared_ptr<kv::SecureStore> store = kv::SodiumFileStore::openDefault();
        for (const QString& key : kv::ReceiptSettingsStorage::keys()) {
            if (store->containsKey(key)) {
                out() << "The receipt settings stay as the shop set them" << Qt::endl;
                return 0;
            }
        }
        const kv::ReceiptSettingsStorage storage(store);
        kv::ReceiptSettings settings = storage.load();
        settings.merchantName = name;
        settings.merchantAddress = address;
        settings.merchantPhone = phone;
        storage.save(settings);
        out() << "Receipts carry " << name << ", " << address << ", " << phone << Qt::endl;
        return 0;
    } catch (const std::exception& e) {
        err() << "cannot write the receipt settings: " << e.what() << Qt::endl;
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kortiva-demo-printer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kortiva POS demo receipt printer (loopback only)"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("listen, select or merchant"));
    QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Folder of the printed jobs."),
                                 QStringLiteral("folder"));
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any)."),
                                  QStringLiteral("port"), QStringLiteral("0"));
    QCommandLineOption portFileOption(QStringLiteral("port-file"),
                                      QStringLiteral("File that receives the port once listening."),
                                      QStringLiteral("file"));
    QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("The shop's name."),
                                  QStringLiteral("name"));
    QCommandLineOption addressOption(QStringLiteral("address"), QStringLiteral("The shop's address."),
                                     QStringLiteral("address"));
    QCommandLineOption phoneOption(QStringLiteral("phone"), QStringLiteral("The shop's phone."),
                                   QStringLiteral("phone"));
    parser.addOption(outOption);
    parser.addOption(portOption);
    parser.addOption(portFileOption);
    parser.addOption(nameOption);
    parser.addOption(addressOption);
    parser.addOption(phoneOption);
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    const QString command = args.value(0);
    if (command == QLatin1String("listen") && args.size() == 1 && parser.isSet(outOption)) {
        bool ok = false;
        const quint16 port = parser.value(portOption).toUShort(&ok);
        if (!ok) {
            err() << "invalid port: " << parser.value(portOption) << Qt::endl;
            return 2;
        }
        return runListener(app, parser.value(outOption), port, parser.value(portFileOption));
    }
    if (command == QLatin1String("select") && args.size() == 2 && !args[1].isEmpty())
        return chooseReceiptPrinter(args[1]);
    if (command == QLatin1String("merchant") && args.size() == 1 && parser.isSet(nameOption)) {
        return seedMerchant(parser.value(nameOption), parser.value(addressOption), parser.value(phoneOption));
    }
    err() << parser.helpText();
    return 2;
}
