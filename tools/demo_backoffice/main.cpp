// The demo back office: the fake back office seeded with a small demo shop, on 127.0.0.1.
//
//   kortiva-demo-backoffice [--port N]      serve until stopped (default port 8787)
//   kortiva-demo-backoffice --print-terminal print the demo terminal's record (JSON) and exit
#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include "demo_pictures.h"
#include "fake_back_office.h"

int main(int argc, char** argv) {
    // The back office has no window; it paints the demo pictures off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("kortiva-demo-backoffice");

    QCommandLineParser parser;
    parser.setApplicationDescription("Kortiva POS demo back office (loopback only)");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "Port to listen on (127.0.0.1 only).", "port", "8787");
    QCommandLineOption printTerminal("print-terminal", "Print the demo terminal record as JSON and exit.");
    parser.addOption(portOption);
    parser.addOption(printTerminal);
    parser.process(app);

    auto shop = kv::fake::DemoShop::demo();
    QTextStream out(stdout);
    if (parser.isSet(printTerminal)) {
        out << QString::fromStdString(shop.terminal.dump(2)) << Qt::endl;
        return 0;
    }

    bool ok = false;
    const quint16 wanted = parser.value(portOption).toUShort(&ok);
    if (!ok) {
        QTextStream(stderr) << "invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }
    kv::fake::addDemoPictures(shop);
    kv::fake::FakeBackOffice server(std::move(shop));
    if (server.shop().terminal.contains("api_token")) {
        server.requireCredentials(QString::fromStdString(server.shop().terminal.value("api_token", "")),
                                  QString::fromStdString(server.shop().terminal.value("tenant_id", "")));
    }
    if (server.start(wanted) == 0) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << wanted << Qt::endl;
        return 1;
    }
    out << "Demo back office listening on " << server.baseUrl() << Qt::endl;
    return app.exec();
}
