// Takes screenshots of user selection, the PIN dialog and the lock screen in English, French and Arabic,
// at 1366x768 and at the smallest supported window, 1024x600.
#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

#include "core/i18n/locale_hook.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "sign_in_fakes.h"

using namespace kv;

namespace {

// Every visible window painted at its place, the main window first.
QImage composite(QWidget* main) {
    QImage shot(main->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, so it is filled before anything is painted on it.
    shot.fill(Qt::black);
    QPainter p(&shot);
    p.drawPixmap(0, 0, main->grab());
    // grab() renders a widget and its children but no other window, so a dialog with a window of
    // its own has to be painted separately, shifted by the main window's origin.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == main || !w->isVisible()) continue;
        p.drawPixmap(w->geometry().topLeft() - main->geometry().topLeft(), w->grab());
    }
    return shot;
}

void settle() {
    // 40 waits of 25 ms give the event loop about one second to run timers, layouts and repaints
    // before a shot.
    for (int i = 0; i < 40; ++i) QTest::qWait(25);
}

void shoot(const QString& dir, const QString& language, QSize size) {
    // The hook and the layout direction are set before any widget is built, so the screens are
    // created in the right language. The lambda holds its own copy of the language and stays
    // installed until it is reset at the end of this function.
    localeHook() = [language] { return std::optional<QString>(language); };
    QGuiApplication::setLayoutDirection(language == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
    const QString tag = QStringLiteral("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());

    test::SignInWindow w;
    w.window.setGeometry(QRect(QPoint(0, 0), size));
    // The shots below pick users by index: 0 for the PIN dialog and 2 for the lock screen, whose
    // login must use the PIN given here.
    w.repo->users = {test::makeUser(1, "Amina Haddad", "branch_owner", "1234"),
                     test::makeUser(2, "Youssef El Idrissi", "branch_manager", "5678"),
                     test::makeUser(3, "Fatima", "cashier", "1111"),
                     test::makeUser(4, "Karim", "waiter", "2222"),
                     test::makeUser(5, QString::fromUtf8("سارة"), std::nullopt, "3333"),
                     test::makeUser(6, "Nadia Benali", "admin", "4444")};
    auto device = std::make_shared<test::FakeDeviceRepository>();
    device->terminal = Terminal{.deviceName = "Caisse 1", .branchId = "12"};
    // Built over an empty owner, this shared_ptr points at the clock without owning it and will
    // not delete it. The clock belongs to w, so nothing may keep this pointer longer than w lives.
    const std::shared_ptr<Clock> clock(std::shared_ptr<void>(), &w.clock);
    auto* screen = new UserSelectionScreen(&w.window, w.repo, device, clock);
    auto* layout = new QVBoxLayout(&w.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    w.window.show();
    settle();
    composite(&w.window).save(dir + "/users_" + tag + ".png");

    screen->showPinDialog(w.repo->users[0]);
    settle();
    auto* pin = screen->pinDialog();
    // Two digits of the four are entered, so the shot shows a PIN half typed.
    QTest::mouseClick(pin->digitKey(1), Qt::LeftButton);
    QTest::mouseClick(pin->digitKey(2), Qt::LeftButton);
    settle();
    composite(&w.window).save(dir + "/pin_" + tag + ".png");
    pin->reject();
    settle();

    w.bloc->add(LoginWithPin{w.repo->users[2], "1111"});
    auto* lock = new LockScreenDialog(w.repo->users[2], screen);
    lock->open();
    QTest::mouseClick(lock->digitButton(7), Qt::LeftButton);
    settle();
    composite(&w.window).save(dir + "/lock_" + tag + ".png");
    // A wrong PIN: the notice must leave the card whole.
    for (int d : {9, 9, 9}) QTest::mouseClick(lock->digitButton(d), Qt::LeftButton);
    // With the 7 pressed before the first lock shot, the digits add up to 7999, which differs from
    // this user's 1111.
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
    settle();
    composite(&w.window).save(dir + "/lock_error_" + tag + ".png");
    delete lock;
    localeHook() = nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots");
    QDir().mkpath(dir);
    for (const QString& language : {QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")}) {
        // A call saves four images, so the three languages at two sizes give 24.
        shoot(dir, language, QSize(1366, 768));
        shoot(dir, language, QSize(1024, 600));
    }
    return 0;
}
