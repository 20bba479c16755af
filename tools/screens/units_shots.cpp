// The management panel with its units tab on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The demo branch manager signs in, opens the management panel from
// the side rail and lands on the units tab; the list, a search and the unit editor are shot, in
// English and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/units_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/notice_queue.h"
#include "core/ui/record_table_view.h"
#include "core/ui/search_field.h"
#include "demo_terminal.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/units/presentation/unit_edit_dialog.h"
#include "features/units/presentation/units_tab.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

struct Shots {
    MainWindow& window;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    void signIn() { signInAs(window, QStringLiteral("Karim Tazi"), "3333"); }

    void panel() {
        QPointer<ManagementPanel> panel = openManagementPanel(window);
        out() << "  the panel opens on " << panel->currentTab() << Qt::endl;
        if (panel->currentTab() != QLatin1String("units")) panel->switchTab(QStringLiteral("units"));
        UnitsTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<UnitsTab*>(panel->tab())) != nullptr; }),
                "the units tab shows");
        require(waitFor([&] { return tab->model().rowCount() > 0; }), "the units are listed");
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        shoot(QStringLiteral("01_units"));

        QTest::keyClicks(panel->searchField(), "k");
        shoot(QStringLiteral("02_search"));
        panel->searchField()->clear();
        settle();

        tab->edit(tab->model().record(tab->model().rowCount() - 1));
        auto* dialog = waitForChild<UnitEditDialog>(&window, "the unit editor opens");
        shoot(QStringLiteral("03_editor"));
        dialog->reject();
        settle();
        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("units_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    Shots shots{window, dir, {}};
    shots.signIn();
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
