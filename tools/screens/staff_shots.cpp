// The management panel's users and shifts tabs on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The demo owner or branch manager signs in, a few register shifts
// with their sales and cash movements are stored on the terminal, and the panel's users tab, the
// staff editor, the shifts tab, the shift report in both views and its print preview are shot, in
// English and Arabic; the A4 page of the report is kept as a PDF beside them.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/staff_shots OUT_DIR [owner|manager]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/notice_queue.h"
#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/database/pos_database.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/staff/presentation/shift_report_dialog.h"
#include "features/staff/presentation/shifts_tab.h"
#include "features/staff/presentation/user_edit_dialog.h"
#include "features/staff/presentation/users_tab.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

// Three shifts of this terminal: one closed short, one closed even, one still open.
void storeShifts() {
    // Shifts and cash movements go straight into their tables, while sales go through the order
    // repository. No sale is given a shift id here; what places it in a shift is a creation time
    // between that shift's opening and closing.
    auto db = sl().get<PosDatabase>();
    OrderRepositoryImpl orders(db);
    // The clock is read once, so the gaps between the shifts stay exact however long the inserts
    // take.
    const QDateTime now = QDateTime::currentDateTime();
    const auto shift = [&](QDateTime opened, std::optional<QDateTime> closed, double opening,
                           std::optional<double> counted, const char* cashier, std::int64_t user) {
        // The returned id is what move() needs to attach cash movements. A missing closing time,
        // count or cashier name leaves that column unassigned, and the status follows from whether
        // there is a closing time.
        db::ShiftsCompanion row = db::ShiftsCompanion::insert(1, user, opened);
        row.openingAmount = opening;
        row.status = std::string(closed ? "closed" : "open");
        if (closed) row.closedAt = std::optional(*closed);
        if (counted) row.actualClosingAmount = std::optional(*counted);
        if (cashier) row.cashierName = std::optional<std::string>(cashier);
        return db->shifts().insert(row);
    };
    const auto sell = [&](const QString& uuid, QDateTime at, const QString& method, double paid,
                          std::vector<std::tuple<const char*, double, double>> lines,
                          int status = Order::kPending) {
        Order o{.uuid = uuid, .createdAt = at, .paymentMethod = method};
        for (const auto& [name, quantity, price] : lines) {
            o.items.push_back(OrderItem{.productName = name, .quantity = quantity, .price = price});
            o.total += quantity * price;
        }
        o.status = status;
        // A negative paid means paid in full: demo-1 comes to 2 x 24.5 + 89 = 138 and stores 138
        // as paid, while demo-5 passes 0 and stores 0 against a total of 75.
        o.paymentDetails = Json{{"paid", paid < 0 ? o.total : paid}, {"due", 0}};
        orders.createOrder(o, 0);
    };
    const auto move = [&](std::int64_t shiftId, const char* type, double amount, const char* description,
                          QDateTime at) {
        // The amount is stored with the sign the caller gives, so money leaving the drawer must be
        // passed as negative. User 3 is recorded for all movements, whoever held the shift.
        db::CashTransactionsCompanion m = db::CashTransactionsCompanion::insert(shiftId, 3, type, amount);
        m.description = std::optional<std::string>(description);
        m.createdAt = at;
        db->cashTransactions().insert(m);
    };

    const QDateTime day1 = now.addDays(-2).addSecs(-3 * 3600);
    // The 505.5 counted is below the opening 200 plus the cash sales of 138 and 245, which make
    // 583. It is still below the 535 left after the movements of -50, -18 and 20, so the shift is
    // short either way.
    const std::int64_t first = shift(day1, day1.addSecs(8 * 3600 + 12 * 60), 200, 505.5, nullptr, 5);
    sell("demo-1", day1.addSecs(900), "cash", -1,
         {{"Atlas Mint Tea 250g", 2, 24.5}, {"Olive Oil 1L", 1, 89}});
    sell("demo-2", day1.addSecs(3600), "card", -1, {{"Couscous 1kg", 3, 18.75}, {"Sardines 125g", 4, 9.5}});
    sell("demo-3", day1.addSecs(7200), "cash", -1,
         {{"Argan Oil 100ml", 1.5, 120}, {"Dates Medjool 500g", 1, 65}});
    sell("demo-4", day1.addSecs(9000), "cheque", -1, {{"Saffron 1g", 2, 45}});
    sell("demo-5", day1.addSecs(12000), "credit", 0, {{"Honey 500g", 1, 75}});
    // This one is stored as held, while the other sales keep the default kPending, so the shift's
    // time span also covers an order of another status.
    sell("demo-held", day1.addSecs(13000), "cash", -1, {{"Bread", 3, 2.5}}, Order::kHeld);
    move(first, "drop", -50, "Safe drop", day1.addSecs(10000));
    move(first, "payout", -18, "Cleaning supplies", day1.addSecs(14000));
    // Inserted last but timed first, ten minutes after opening, so the order of insertion differs
    // from the order in time.
    move(first, "float", 20, "Float top-up", day1.addSecs(600));

    const QDateTime day2 = now.addDays(-1).addSecs(-6 * 3600);
    // This shift lasts 26 h 3 min 50 s, longer than a day. Opened 30 hours ago, it ends 3 h 56 min
    // 10 s before now, ahead of the open shift's start 2 h 20 min ago, so the two do not overlap.
    const std::int64_t second = shift(day2, day2.addSecs(26 * 3600 + 3 * 60 + 50), 150, 217, "Karim Tazi", 3);
    sell("demo-6", day2.addSecs(1200), "cash", -1, {{"Mint Tea 250g", 1, 24.5}, {"Sugar cone", 2, 21.25}});
    // The method has a capital here and none in demo-2, so the stored sales hold both spellings.
    sell("demo-7", day2.addSecs(5000), "Card", -1, {{"Olive Oil 1L", 2, 89}});
    move(second, "drop", -20, "Safe drop", day2.addSecs(4000));

    const QDateTime today = now.addSecs(-2 * 3600 - 20 * 60);
    shift(today, std::nullopt, 300, std::nullopt, "Karim Tazi", 3);
    sell("demo-8", today.addSecs(1800), "cash", -1,
         {{"Couscous 1kg", 1, 18.75}, {"Dates Medjool 500g", 2, 65}});
}

// Takes one full set of shots per call of panel(). The language must be set before that call,
// because it goes into the file names together with who.
struct Shots {
    MainWindow& window;
    QString dir;
    QString who;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2_%3.png").arg(name, who, language));
    }

    void signIn() {
        // Anything other than "owner" signs in the manager, though the word given still appears in
        // the file names.
        const bool owner = who == QLatin1String("owner");
        signInAs(window, owner ? QStringLiteral("Youssef El Amrani") : QStringLiteral("Karim Tazi"),
                 owner ? "1111" : "3333");
    }

    void panel() {
        // QPointer turns null if the panel is destroyed, so the pointer handed over at the end
        // cannot dangle.
        QPointer<ManagementPanel> panel = openManagementPanel(window);

        panel->switchTab(QStringLiteral("users"));
        UsersTab* users = nullptr;
        // The condition also assigns users: the cast gives null while another kind of tab is
        // showing, so the pointer is usable once the wait succeeds.
        require(waitFor([&] { return (users = qobject_cast<UsersTab*>(panel->tab())) != nullptr; }),
                "users tab");
        require(waitFor([&] { return users->model().rowCount() > 0; }), "the staff are listed");
        // The result is ignored on purpose of the shot alone: a notice still showing after ten
        // seconds appears in the image but does not fail the run.
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        shoot(QStringLiteral("01_users"));

        openUserEditor(*panel, makeStaffCollection(), std::nullopt);
        auto* editor = waitForChild<UserEditDialog>(&window, "the staff editor opens");
        shoot(QStringLiteral("02_new_user"));
        editor->reject();
        settle();
        // Deletes at once whatever still waits on deleteLater(). The next editor has the same
        // type, and a closed one left under the window could be found in its place.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The owner's own account, or an account above a manager's role: its role is kept, shown alone.
        const std::int64_t above = who == QLatin1String("owner") ? 1 : 2;
        for (int row = 0; row < users->model().rowCount(); ++row) {
            // If no row has this id, no editor opens, and the wait after the loop is where that
            // shows.
            if (users->model().record(row).id == above)
                openUserEditor(*panel, makeStaffCollection(), users->model().record(row));
        }
        editor = waitForChild<UserEditDialog>(&window, "the staff editor opens on an account");
        shoot(QStringLiteral("03_edit_user"));
        editor->reject();
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        panel->switchTab(QStringLiteral("shifts"));
        ShiftsTab* shifts = nullptr;
        require(waitFor([&] { return (shifts = qobject_cast<ShiftsTab*>(panel->tab())) != nullptr; }),
                "shifts tab");
        require(waitFor([&] { return !shifts->isLoading(); }), "the shifts are listed");
        shoot(QStringLiteral("04_shifts"));

        // Row 2 is the first stored shift only while the list runs newest first and holds just the
        // three shifts from storeShifts().
        const ShiftListRow row = shifts->model().record(2);  // the oldest: closed short
        shifts->showReport(row);
        auto* report = waitForChild<ShiftReportDialog>(&window, "the shift report opens");
        require(waitFor([&] { return !report->isLoading(); }), "the report loads");
        shoot(QStringLiteral("05_report_summary"));
        report->showDetails(true);
        // The order lines are requested by the switch to details and may arrive later, so the shot
        // waits for them.
        require(waitFor([&] { return report->detailsReady(); }), "the orders' lines are read");
        shoot(QStringLiteral("06_report_details"));
        report->print();
        auto* preview = waitForChild<PrintPreviewDialog>(&window, "the print preview opens");
        preview->selectFormat(ReceiptFormat::a4);
        // pdf() is read further down, so the A4 document must exist before going on.
        require(waitFor([&] { return preview->hasPdf(ReceiptFormat::a4); }, 30000), "the A4 page is built");
        shoot(QStringLiteral("07_report_a4"));
        QFile pdf(dir + QStringLiteral("/shift_report_a4_%1_%2.pdf").arg(who, language));
        // write() returns -1 on failure and 0 for empty data, so requiring more than 0 catches
        // both. Opening for writing replaces the file of an earlier run.
        require(pdf.open(QIODevice::WriteOnly) && pdf.write(preview->pdf(ReceiptFormat::a4)) > 0,
                "the PDF is kept");
        pdf.close();
        preview->close();
        settle();
        report->reject();
        settle();
        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("staff_shots");
    const QString who = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("manager");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    Shots shots{window, dir, who, {}};
    shots.signIn();
    // Stored once, outside the language loop: a second call would add three more shifts and change
    // which one sits in row 2.
    storeShifts();
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
