#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include "app/shell/main_window.h"
#include "app/shell/my_app.h"
#include "app/shell/startup.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/sync/sync_scheduler.h"
#include "locator_test.h"
#include "platform/sodium_file_store.h"
#include "test_env.h"

using namespace kv;

namespace {

class StartupTest : public test::LocatorTest {
protected:
    test::TempHome home;
    void TearDown() override {
        LocatorTest::TearDown();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_F(StartupTest, RunsEveryStepAndShowsTheRootViewInTheStoredLanguage) {
    // A terminal whose user chose Arabic in an earlier run; nothing else is set up.
    SodiumFileStore::openDefault()->write("general_language", "ar");

    MainWindow window;
    test::await(startApplication(window));

    EXPECT_EQ(window.windowTitle(), "Kortiva POS");
    EXPECT_TRUE(window.isMaximized() || window.geometry() == window.screen()->availableGeometry());
    auto* root = qobject_cast<MyApp*>(window.centralWidget());
    ASSERT_NE(root, nullptr);
    ASSERT_TRUE(sl().isRegistered<AppSettingsCubit>());
    EXPECT_EQ(sl().get<AppSettingsCubit>()->state().locale, "ar");
    EXPECT_EQ(root->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(sl().isRegistered<SyncScheduler>());
}

}  // namespace
