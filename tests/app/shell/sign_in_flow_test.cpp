#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "../../features/auth/presentation/sign_in_fakes.h"
#include "../../features/selling/presentation/selling_screen_services.h"
#include "app/shell/my_app.h"
#include "app/shell/sign_in_gate.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/grid_view.h"
#include "features/auth/presentation/screens/lock_screen_dialog.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "locator_test.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// Whether the widget was deleted; deletions asked for outside an event loop are carried out first.
template <class T>
bool gone(const QPointer<T>& widget) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget.isNull();
}

class SignInFlowTest : public test::LocatorTest {
protected:
    void TearDown() override {
        LocatorTest::TearDown();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
    test::TempHome home;
};

// The root view with the real screens: sign in from a card, lock, unlock, switch user.
TEST_F(SignInFlowTest, FromUserSelectionThroughTheLockAndBack) {
    test::SellingScreenServices selling;
    selling.registerAll(Json::object());
    // Fatima's register is open: the selling screen shows its side rail.
    selling.shifts->active = test::ScriptedShiftRepository::openShiftRecord(7, 4, 200);
    test::FakeClock clock;
    auto repo = std::make_shared<test::FakeAuthRepository>(clock);
    repo->users = {test::makeUser(1, "Amina", "branch_owner", "0000"),
                   test::makeUser(4, "Fatima", "cashier", "1234")};
    sl().registerSingleton<AuthRepository>(repo);
    sl().registerSingleton<DeviceRepository>(std::make_shared<test::FakeDeviceRepository>());
    auto settings = std::make_shared<AppSettingsCubit>(std::make_shared<test::MemorySecureStore>());
    settings->load();
    {
        MyApp app(settings, std::make_shared<AuthBloc>(repo));
        app.resize(1200, 800);
        app.show();
        auto* gate = app.findChild<SignInGate*>();
        QPointer<UserSelectionScreen> users = qobject_cast<UserSelectionScreen*>(gate->currentWidget());
        ASSERT_NE(users, nullptr);
        ASSERT_TRUE(test::spinUntil([&] { return users->users()->rowCount() == 2 && repo->syncs == 1; }));

        // A card, then the PIN on the keyboard: the dialog sends it by itself.
        QTest::mouseClick(users->grid()->viewport(), Qt::LeftButton, {},
                          users->grid()->visualRect(users->users()->index(1)).center());
        QPointer<PinEntryDialog> dialog = users->pinDialog();
        ASSERT_NE(dialog, nullptr);
        QTest::keyClicks(dialog, "1234");
        ASSERT_TRUE(test::spinUntil([&] { return qobject_cast<RetailPosLayout*>(gate->currentWidget()); }));
        QPointer<RetailPosLayout> screen = qobject_cast<RetailPosLayout*>(gate->currentWidget());
        ASSERT_TRUE(test::spinUntil([&] { return screen->gate()->decision().view == GateView::selling; }));
        EXPECT_EQ(selling.shifts->calls.front(), "check 4 1") << "Fatima's shift";
        auto lockButton = [&] {
            return screen->gate()->sellingRow()->sidebar()->button(RailAction::lockScreen);
        };
        // User selection goes, and the dialog that sat on it with it.
        ASSERT_TRUE(test::spinUntil([&] { return gone(users) && gone(dialog); }));

        // Lock; a wrong PIN keeps the same selling screen beneath; the right one unlocks.
        QTest::mouseClick(lockButton(), Qt::LeftButton);
        QPointer<LockScreenDialog> lock = app.findChild<LockScreenDialog*>();
        ASSERT_NE(lock, nullptr);
        QTest::keyClicks(lock, "9999");
        QTest::keyClick(lock, Qt::Key_Return);
        EXPECT_EQ(gate->currentWidget(), screen);
        EXPECT_TRUE(lock->isVisible());
        QTest::keyClicks(lock, "1234");
        QTest::keyClick(lock, Qt::Key_Return);
        ASSERT_TRUE(test::spinUntil([&] { return gone(lock); }));
        EXPECT_EQ(gate->currentWidget(), screen);

        // Switch user from the lock: back to a fresh user selection.
        QTest::mouseClick(lockButton(), Qt::LeftButton);
        lock = app.findChild<LockScreenDialog*>();
        ASSERT_NE(lock, nullptr);
        QTest::mouseClick(lock->switchUserButton(), Qt::LeftButton);
        ASSERT_TRUE(test::spinUntil([&] { return gone(screen) && gone(lock); }));
        EXPECT_NE(qobject_cast<UserSelectionScreen*>(gate->currentWidget()), nullptr);
        ASSERT_TRUE(test::spinUntil([&] { return repo->syncs == 2; })) << "it opens with a sync again";
    }
}

}  // namespace
