// The demo back office: the fake back office serving the demo shop on 127.0.0.1. It keeps the shop
// in "backoffice.sqlite" of its data folder, so that what it was sent (orders, shifts, every
// collection) is still there after a restart; the first start seeds the file with the demo shop.
//
//   kortiva-demo-backoffice [--port N] [--data DIR]   serve until stopped (default port 8787)
//   kortiva-demo-backoffice --list-orders [--data DIR] print the orders received, oldest first
//   kortiva-demo-backoffice --print-terminal          print the demo terminal's record (JSON)
//
// The data folder is DIR, else $KORTIVA_HOME, else ".demo" in the current folder.
#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <exception>

#include "demo_pictures.h"
#include "fake_back_office.h"
#include "route_kit.h"
#include "shop_file.h"

namespace {

using kv::Json;

QString dataFolder(const QString& given) {
    if (!given.isEmpty()) return given;
    const QString home = qEnvironmentVariable("KORTIVA_HOME");
    return home.isEmpty() ? QDir::current().filePath(QStringLiteral(".demo")) : home;
}

QString textOf(const Json& value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return QStringLiteral("-");
    return QString::fromStdString(value.dump());
}

// One line per order: reference, when it was made, total, payment method, customer, cashier.
void listOrders(kv::fake::ShopFile& file, QTextStream& out) {
    const Json orders = file.orders();
    if (orders.empty()) {
        out << "No orders received yet." << Qt::endl;
        return;
    }
    out << QStringLiteral("%1  %2  %3  %4  %5  %6")
               .arg(QStringLiteral("REFERENCE"), -10)
               .arg(QStringLiteral("MADE AT"), -23)
               .arg(QStringLiteral("TOTAL"), 10)
               .arg(QStringLiteral("PAYMENT"), -8)
               .arg(QStringLiteral("CUSTOMER"), -8)
               .arg(QStringLiteral("CASHIER"))
        << Qt::endl;
    for (const auto& order : orders) {
        const Json details = kv::fake::paymentDetailsOf(order);
        const Json customer =
            order.contains("customer_id") ? order["customer_id"] : details.value("customer_id", Json());
        const Json cashier =
            order.contains("cashier_name") ? order["cashier_name"] : details.value("cashier", Json());
        const double total =
            order.value("total_amount", Json()).is_number() ? order["total_amount"].get<double>() : 0;
        out << QStringLiteral("%1  %2  %3  %4  %5  %6")
                   .arg(textOf(order.value("reference", Json())), -10)
                   .arg(textOf(order.value("created_at", Json())), -23)
                   .arg(total, 10, 'f', 2)
                   .arg(textOf(order.value("payment_method", Json())), -8)
                   .arg(textOf(customer), -8)
                   .arg(textOf(cashier))
            << Qt::endl;
    }
    out << orders.size() << " order(s)" << Qt::endl;
}

// The shop of the data file; a new file is seeded with the demo shop. Pictures of the demo products
// are painted at each start (uploaded pictures come from the file).
kv::fake::DemoShop openShop(kv::fake::ShopFile& file) {
    kv::fake::DemoShop seed = kv::fake::DemoShop::demo();
    kv::fake::addDemoPictures(seed);
    std::optional<kv::fake::DemoShop> kept = file.load();
    if (!kept) {
        file.saveAll(seed);
        return seed;
    }
    kept->terminal = seed.terminal;
    for (auto& [location, picture] : seed.files) kept->files.try_emplace(location, std::move(picture));
    return std::move(*kept);
}

}  // namespace

int main(int argc, char** argv) {
    // The back office has no window; it paints the demo pictures off screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName("kortiva-demo-backoffice");

    QCommandLineParser parser;
    parser.setApplicationDescription("Kortiva POS demo back office (loopback only)");
    parser.addHelpOption();
    QCommandLineOption portOption("port", "Port to listen on (127.0.0.1 only).", "port", "8787");
    QCommandLineOption dataOption(
        "data", "Folder of the back office's file (default: $KORTIVA_HOME, else .demo).", "folder");
    QCommandLineOption printTerminal("print-terminal", "Print the demo terminal record as JSON and exit.");
    QCommandLineOption listOption("list-orders", "Print the orders the demo back office received and exit.");
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(printTerminal);
    parser.addOption(listOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    if (parser.isSet(printTerminal)) {
        out << QString::fromStdString(kv::fake::DemoShop::demo().terminal.dump(2)) << Qt::endl;
        return 0;
    }

    bool ok = false;
    const quint16 wanted = parser.value(portOption).toUShort(&ok);
    if (!ok && !parser.isSet(listOption)) {
        err << "invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    const QString folder = dataFolder(parser.value(dataOption));
    if (!QDir().mkpath(folder)) {
        err << "cannot make the data folder " << folder << Qt::endl;
        return 1;
    }
    const QString path = QDir(folder).filePath(QStringLiteral("backoffice.sqlite"));
    try {
        kv::fake::ShopFile file(path);
        if (parser.isSet(listOption)) {
            listOrders(file, out);
            return 0;
        }
        kv::fake::FakeBackOffice server(openShop(file));
        server.afterChanges([&file](kv::fake::DemoShop& shop) { file.save(shop); });
        if (server.shop().terminal.contains("api_token")) {
            server.requireCredentials(QString::fromStdString(server.shop().terminal.value("api_token", "")),
                                      QString::fromStdString(server.shop().terminal.value("tenant_id", "")));
        }
        if (server.start(wanted) == 0) {
            err << "cannot listen on 127.0.0.1:" << wanted << Qt::endl;
            return 1;
        }
        out << "Demo back office listening on " << server.baseUrl() << " (its data: " << path << ")"
            << Qt::endl;
        return app.exec();
    } catch (const std::exception& e) {
        err << "the back office's file " << path << " cannot be used: " << e.what() << Qt::endl;
        return 1;
    }
}
