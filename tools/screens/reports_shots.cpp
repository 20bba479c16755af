// The sales reports page on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The demo owner signs in, opens a register shift, a few weeks of
// sales by several cashiers and some customers who owe are stored on the terminal, and the reports
// page is opened from the side rail: the summary of the shift and of the month, the custom range
// picker, the customer dues and the cashiers are shot, in English, French and Arabic. The cashiers' report
// is printed on a receipt printer on 127.0.0.1 whose jobs land as files in RECEIPTS_DIR (by default
// .demo/receipts).
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/reports_shots OUT_DIR [RECEIPTS_DIR]
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QHostAddress>
#include <QPointer>
#include <QSaveFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/dialog.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "demo_terminal.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/database/pos_database.h"
#include "features/device/hardware/hardware_service.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/reports/presentation/reports_page.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

// A receipt printer on 127.0.0.1: each connection's bytes, one job, become a file of `dir`.
class ReceiptCatcher : public QTcpServer {
public:
    explicit ReceiptCatcher(QString dir) : dir_(std::move(dir)) {
        QDir().mkpath(dir_);
        require(listen(QHostAddress::LocalHost, 0), "the receipt printer listens");
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                auto* bytes = new QByteArray;
                connect(socket, &QTcpSocket::readyRead, socket,
                        [socket, bytes] { *bytes += socket->readAll(); });
                connect(socket, &QTcpSocket::disconnected, socket, [this, socket, bytes] {
                    *bytes += socket->readAll();
                    QSaveFile file(dir_ +
                                   QStringLiteral("/receipt-%1.bin")
                                       .arg(QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz")));
                    if (file.open(QIODevice::WriteOnly) && file.write(*bytes) == bytes->size() &&
                        file.commit()) {
                        ++jobs;
                        out() << "  receipt " << file.fileName() << " (" << bytes->size() << " bytes)"
                              << Qt::endl;
                    }
                    delete bytes;
                    socket->deleteLater();
                });
            }
        });
    }
    int jobs = 0;

private:
    QString dir_;
};

// An open shift since this morning with its sales, earlier sales of the month by other cashiers,
// and customers who owe.
void storeSales(std::int64_t userId, std::int64_t branchId) {
    auto db = sl().get<PosDatabase>();
    OrderRepositoryImpl orders(db);
    const QDateTime now = QDateTime::currentDateTime();
    db::ShiftsCompanion shift =
        db::ShiftsCompanion::insert(branchId, userId, now.addSecs(-3 * 3600 - 25 * 60));
    shift.openingAmount = 200;
    shift.status = std::string("open");
    shift.cashierName = std::optional<std::string>("Youssef El Amrani");
    db->shifts().insert(shift);
    const char* const cashiers[] = {"Youssef El Amrani", "Karim Tazi", "Salma Bennani", "Omar Idrissi"};
    const char* const methods[] = {"cash", "card", "cash", "cheque", "credit", "cash", "virement"};
    int n = 0;
    const auto sell = [&](const QDateTime& at, double total, const char* method, const char* cashier,
                          double due) {
        Order o{.uuid = QStringLiteral("report-demo-%1").arg(++n),
                .total = total,
                .taxTotal = std::round(total / 6 * 100) / 100,
                .subtotal = total - std::round(total / 6 * 100) / 100,
                .status = n % 3 == 0 ? Order::kPending : Order::kSynced,
                .createdAt = at,
                .paymentMethod = QString::fromLatin1(method),
                .paymentDetails = Json{{"paid", total - due}, {"due", due}, {"cashier", cashier}}};
        orders.createOrder(o, 0);
    };
    for (int i = 0; i < 9; ++i) {
        sell(now.addSecs(-3 * 3600 + i * 1100), 35.5 + i * 12.25, methods[i % 7], cashiers[0],
             i == 2 ? 20 : 0);
    }
    for (int day = 1; day < 12; ++day) {
        for (int i = 0; i < 5; ++i) {
            sell(now.addDays(-day).addSecs(-i * 2400), 20 + (day * 7 + i * 13) % 90, methods[(day + i) % 7],
                 cashiers[(day + i) % 4], 0);
        }
    }
    db->connection().executeScript(
        "INSERT INTO customers (name, phone, balance) VALUES ('Hotel Atlas Maarif', '+212 522 11 22 33', "
        "1240.5),"
        "('Café Al Andalus', '+212 661 44 55 66', 310), ('Rachid Alaoui', NULL, 85.75),"
        "('Épicerie Nour', '+212 670 12 34 56', 460), ('Fatima Zahra', NULL, 0), ('Mehdi Berrada', NULL, "
        "-25)");
}

struct Shots {
    MainWindow& window;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    void reports(ReceiptCatcher* printer) {
        auto* rail = window.findChild<PosSidebar*>();
        QWidget* button = rail->button(RailAction::reports);
        require(button != nullptr && button->isVisible(), "the rail offers the reports");
        QTest::mouseClick(button, Qt::LeftButton);
        QPointer<ReportsPage> page = waitForChild<ReportsPage>(&window, "the reports open");
        const auto settled = [&] {
            require(waitFor([&] { return !page->isReading(); }), "the figures are read");
        };
        settled();
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        shoot(QStringLiteral("01_summary_shift"));
        page->chooseRange(ReportRange::month);
        settled();
        shoot(QStringLiteral("02_summary_month"));
        page->pickCustom();
        auto* picker = waitForChild<ui::Dialog>(&window, "the range picker opens");
        shoot(QStringLiteral("03_custom_picker"));
        picker->reject();
        settle();
        page->chooseTab(ReportTab::customers);
        settled();
        shoot(QStringLiteral("04_customer_dues"));
        page->chooseTab(ReportTab::cashiers);
        settled();
        shoot(QStringLiteral("05_cashiers"));
        if (printer && language == QLatin1String("en")) {
            const int before = printer->jobs;
            page->printCurrent();
            require(waitFor([&] { return printer->jobs > before; }), "the cashiers' report is printed");
            shoot(QStringLiteral("06_cashiers_printed"));
        }
        page->close();
        require(waitFor([&] { return page.isNull() || !page->isVisible(); }), "the reports close");
        settle();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("reports_shots");
    const QString receipts =
        QDir(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(".demo/receipts")).absolutePath();
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);
    ReceiptCatcher printer(receipts);
    sl().get<HardwareService>()->saveProfile(PrinterProfile{
        .id = QString::fromLatin1(PrinterProfile::kReceiptId),
        .label = QStringLiteral("Receipt Printer"),
        .connectionMode = PrinterConnectionMode::networkDirect,
        .address = QStringLiteral("127.0.0.1"),
        .port = printer.serverPort(),
    });

    Shots shots{window, dir, {}};
    signInAs(window, QStringLiteral("Youssef El Amrani"), "1111");
    // The register open since this morning, as the selling screen finds it.
    auto* rail = window.findChild<PosSidebar*>();
    const std::shared_ptr<ShiftBloc> shift = ui::lookup<ShiftBloc>(rail);
    const std::shared_ptr<AuthBloc> auth = ui::lookup<AuthBloc>(rail);
    require(shift && auth && auth->signedInUser(), "the selling screen's machines");
    const std::int64_t branchId = sl().get<AppSettings>()->branchId().value_or(0);
    storeSales(auth->signedInUser()->id, branchId);
    shift->add(CheckActiveShift{auth->signedInUser()->id, branchId});
    require(waitFor([&] { return shift->state().activeShift.has_value(); }), "the open shift is found");
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        out() << "language " << language << Qt::endl;
        shots.language = language;
        auto settings = sl().get<AppSettingsCubit>();
        settings->saveAll(language, settings->state().currency, settings->state().accent);
        settle();
        shots.reports(&printer);
    }
    out() << "done" << Qt::endl;
    return 0;
}
