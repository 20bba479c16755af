/*
 * Checks that the application's widget tree follows the settings state in layout direction,
 * locale, toolkit labels and highlight colour. Each test loads a settings cubit from an in-memory
 * store and hands it to MyApp; some then save new choices and expect the open tree to change in
 * place. Much of the result is read from application-wide Qt state, which outlives a single MyApp.
 */
#include <QApplication>
#include <QLineEdit>
#include <QLocale>

#include <gtest/gtest.h>

#include "core/settings/app_settings_cubit.h"
#include "core/shell/my_app.h"
#include "core/shell/sign_in_gate.h"
#include "core/ui/provider_scope.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

class MyAppTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();

    std::shared_ptr<AppSettingsCubit> loadedSettings() {
        // No folder is given, so the backup goes to the application support folder, which the home
        // member places in a temporary one.
        auto settings = std::make_shared<AppSettingsCubit>(store);
        settings->load();
        return settings;
    }
    // The direction belongs to the application, so an Arabic test would otherwise leave the next
    // one right-to-left.
    void TearDown() override { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST_F(MyAppTest, StoredArabicGivesARightToLeftTreeFromTheStart) {
    store->entries["general_language"] = "ar";
    MyApp app(loadedSettings());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(app.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(app.findChild<SignInGate*>()->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QLocale().language(), QLocale::Arabic);
}

TEST_F(MyAppTest, FrenchBringsTheToolkitsOwnLabelsInFrench) {
    store->entries["general_language"] = "fr";
    MyApp app(loadedSettings());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(MyAppTest, LanguageChangeRelaysOutInPlaceWithoutLosingWhatIsOnScreen) {
    auto settings = loadedSettings();
    MyApp app(settings);
    auto* gate = app.findChild<SignInGate*>();
    // Owned by the gate, so it would be deleted along with it if a language change rebuilt the
    // tree.
    auto* field = new QLineEdit(gate);
    field->setText("half-typed");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");

    settings->saveAll("ar", "DH", 0);
    EXPECT_EQ(field->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").front().script(), QChar::Script_Arabic);
    settings->saveAll("en", "DH", 0);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(app.findChild<SignInGate*>(), gate) << "the gate was not rebuilt";
    EXPECT_EQ(field->text(), "half-typed");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

TEST_F(MyAppTest, AccentChangeReThemesOverTwoHundredMilliseconds) {
    auto settings = loadedSettings();
    MyApp app(settings);
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x2563EB));
    // Language and currency stay the same; only the accent moves, from 0 (blue) to 3 (red).
    settings->saveAll("en", "DH", 3);
    test::spin(60);
    const QColor midway = QApplication::palette().color(QPalette::Highlight);
    EXPECT_NE(midway, QColor(0xDC2626)) << "the change is animated, not instant";
    ASSERT_TRUE(test::spinUntil(
        [] { return QApplication::palette().color(QPalette::Highlight) == QColor(0xDC2626); }, 1000));
}

TEST_F(MyAppTest, TheSettingsStateHolderIsProvidedToTheTree) {
    auto settings = loadedSettings();
    MyApp app(settings);
    // Sits below the gate, so the lookup has to climb through its parents to find the cubit.
    auto* inner = new QWidget(app.findChild<SignInGate*>());
    EXPECT_EQ(ui::lookup<AppSettingsCubit>(inner), settings);
}

}  // namespace
