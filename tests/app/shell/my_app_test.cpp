#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "app/shell/my_app.h"
#include "app/shell/sign_in_gate.h"
#include "core/di/service_locator.h"
#include "core/errors/failure.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/provider_scope.h"
#include "features/device/domain/device_repository.h"
#include "locator_test.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;

namespace {

// Lists no users, yet can still sign one in, because the PIN is compared with the one carried by
// the user passed in. Nothing here awaits, so the gate tests can read the sign-in state right
// after adding an event, without running an event loop.
class NoUsers final : public AuthRepository {
public:
    QCoro::Task<QList<User>> getUsers() override { co_return QList<User>{}; }
    QCoro::Task<UserSyncOutcome> syncUsers() override { co_return UserSyncOutcome::Updated; }
    QCoro::Task<std::optional<User>> loginWithPin(User user, QString pin) override {
        // Thrown inside a coroutine, the failure is held in the task and comes out where the
        // caller awaits it, not at the call itself.
        if (user.pinCode != pin) throw CacheFailure(QStringLiteral("Invalid PIN"));
        co_return user;
    }
    QCoro::Task<> logout() override { co_return; }
};

class NoTerminal final : public DeviceRepository {
public:
    std::optional<Terminal> getLocalTerminal() override { return std::nullopt; }
};

std::shared_ptr<AuthBloc> newAuth() {
    return std::make_shared<AuthBloc>(std::make_shared<NoUsers>());
}

class MyAppTest : public test::LocatorTest {
protected:
    test::TempHome home;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();

    // Reads the store as it is at the call, so a test must put its entries in first. Each call
    // makes a separate cubit; a test that changes settings later has to keep the one it gave to
    // MyApp.
    std::shared_ptr<AppSettingsCubit> loadedSettings() {
        auto settings = std::make_shared<AppSettingsCubit>(store);
        settings->load();
        return settings;
    }
    // The real screens take the user list and the terminal record from the service locator.
    void SetUp() override {
        LocatorTest::SetUp();
        sl().registerSingleton<AuthRepository>(std::make_shared<NoUsers>());
        sl().registerSingleton<DeviceRepository>(std::make_shared<NoTerminal>());
    }
    void TearDown() override {
        LocatorTest::TearDown();
        // The direction is application-wide and outlives MyApp, so a test ending in Arabic would
        // leave the next one right-to-left.
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }
};

TEST_F(MyAppTest, StoredArabicGivesARightToLeftTreeFromTheStart) {
    store->entries["general_language"] = "ar";
    MyApp app(loadedSettings(), newAuth());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(app.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(app.findChild<SignInGate*>()->layoutDirection(), Qt::RightToLeft);
    // A default-constructed QLocale takes the application's default locale, so this checks that
    // the default itself was switched.
    EXPECT_EQ(QLocale().language(), QLocale::Arabic);
}

TEST_F(MyAppTest, FrenchBringsTheToolkitsOwnLabelsInFrench) {
    store->entries["general_language"] = "fr";
    MyApp app(loadedSettings(), newAuth());
    // The text belongs to Qt's own catalogue. With no translator that knows it, translate returns
    // the source text, "Cancel".
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Annuler");
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(MyAppTest, LanguageChangeRelaysOutInPlaceWithoutLosingWhatIsOnScreen) {
    auto settings = loadedSettings();
    MyApp app(settings, newAuth());
    auto* gate = app.findChild<SignInGate*>();
    // Placed under the gate's current screen, the field inherits its direction and would be
    // deleted with it if the screen were rebuilt.
    auto* field = new QLineEdit(gate->currentWidget());
    field->setText("half-typed");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");

    settings->saveAll("ar", "DH", 0);
    EXPECT_EQ(field->layoutDirection(), Qt::RightToLeft);
    // Looks at the script of the first letter, so the test doesn't depend on the exact Arabic
    // wording.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").front().script(), QChar::Script_Arabic);
    settings->saveAll("en", "DH", 0);
    EXPECT_EQ(field->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(app.findChild<SignInGate*>(), gate) << "the gate was not rebuilt";
    EXPECT_EQ(field->text(), "half-typed");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

// A widget that counts the language changes it hears.
class Hears : public QWidget {
public:
    using QWidget::QWidget;
    int heard = 0;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::LanguageChange) ++heard;
        QWidget::changeEvent(event);
    }
};

// A screen that makes its rows anew as it reads its texts again, deleting the old ones at once (as the
// summary of a closed register does).
class RebuildsItsRows : public Hears {
public:
    explicit RebuildsItsRows(QWidget* parent) : Hears(parent) { rebuild(); }
    std::vector<QPointer<QLabel>> rows;

protected:
    void changeEvent(QEvent* event) override {
        Hears::changeEvent(event);
        if (event->type() == QEvent::LanguageChange) rebuild();
    }

private:
    void rebuild() {
        // A row already deleted elsewhere reads as null here, and deleting null does nothing.
        for (const QPointer<QLabel>& row : rows) delete row.data();
        rows.clear();
        for (int i = 0; i < 20; ++i) rows.emplace_back(new QLabel(QString::number(i), this));
    }
};

// Through every language and back, a screen deleting its rows at once as it reads its texts again
// leaves nothing freed to be read (the sanitizer build stops on any such read), and every widget, deep
// in the tree too, hears each change once.
TEST_F(MyAppTest, ALanguageChangeReachesEveryWidgetOnceWhileAScreenRebuildsItsRows) {
    auto settings = loadedSettings();
    MyApp app(settings, newAuth());
    QWidget* screen = app.findChild<SignInGate*>()->currentWidget();
    auto* rebuilt = new RebuildsItsRows(screen);
    auto* deep = new Hears(new QWidget(new QWidget(screen)));
    int changes = 0;
    for (const char* language : {"fr", "ar", "en", "ar", "fr", "en"}) {
        SCOPED_TRACE(language);
        // The copied QPointers turn null when their labels die. Raw addresses could not show this,
        // since a new label may reuse an old one's address.
        const std::vector<QPointer<QLabel>> before = rebuilt->rows;
        settings->saveAll(language, "DH", 0);
        ++changes;
        // Qt announces a language change both when a translator is removed and when one is
        // installed, so a switch passing on both would count two. After "fr" and "ar" the count
        // must be 2, not 4.
        EXPECT_EQ(rebuilt->heard, changes);
        EXPECT_EQ(deep->heard, changes);
        EXPECT_TRUE(std::all_of(before.begin(), before.end(), [](const auto& row) { return row.isNull(); }))
            << "the rows were made anew";
        EXPECT_EQ(rebuilt->rows.size(), 20u);
    }
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
}

TEST_F(MyAppTest, AccentChangeReThemesOverTwoHundredMilliseconds) {
    auto settings = loadedSettings();
    MyApp app(settings, newAuth());
    EXPECT_EQ(QApplication::palette().color(QPalette::Highlight), QColor(0x2563EB));
    settings->saveAll("en", "DH", 3);
    // The sample has to fall inside the 200 ms animation; the wait below allows up to a second for
    // the final colour.
    test::spin(60);
    const QColor midway = QApplication::palette().color(QPalette::Highlight);
    EXPECT_NE(midway, QColor(0xDC2626)) << "the change is animated, not instant";
    ASSERT_TRUE(test::spinUntil(
        [] { return QApplication::palette().color(QPalette::Highlight) == QColor(0xDC2626); }, 1000));
}

TEST_F(MyAppTest, TheSettingsStateHolderIsProvidedToTheTree) {
    auto settings = loadedSettings();
    MyApp app(settings, newAuth());
    auto* inner = new QWidget(app.findChild<SignInGate*>());
    // Compares the pointers, since another cubit of the same type would not hear changes saved
    // through this one.
    EXPECT_EQ(ui::lookup<AppSettingsCubit>(inner), settings);
    EXPECT_NE(ui::lookup<AuthBloc>(inner), nullptr);
}

// The gate, with screens that are plain widgets.
class SignInGateTest : public ::testing::Test {
protected:
    // Members are initialised in this order: the sign-in holder and the counters must exist before
    // the gate, which takes the one and whose builders raise the others.
    std::shared_ptr<AuthBloc> auth = newAuth();
    int userSelectionsBuilt = 0, sellingScreensBuilt = 0;
    SignInGate gate{auth,
                    [this](QWidget* parent) {
                        ++userSelectionsBuilt;
                        return new QWidget(parent);
                    },
                    [this](QWidget* parent) {
                        ++sellingScreensBuilt;
                        // A line edit, so that typed text can prove the same screen survived.
                        return new QLineEdit(parent);
                    }};
    User cashier{4, "Fatima", "f@shop.example", QString("1234"), QString("cashier"), {}, {}};
};

TEST_F(SignInGateTest, NobodySignedInShowsUserSelectionEvenWhileLoadingOrFailing) {
    EXPECT_EQ(gate.currentWidget(), gate.userSelection());
    auth->add(LoginWithPin{cashier, "0000"});
    EXPECT_EQ(auth->state().kind, AuthState::Kind::Failure);
    EXPECT_EQ(gate.currentWidget(), gate.userSelection());
    EXPECT_EQ(sellingScreensBuilt, 0);
}

TEST_F(SignInGateTest, LockScreenRecheckKeepsTheSellingScreenAndItsContent) {
    auth->add(LoginWithPin{cashier, "1234"});
    auto* selling = qobject_cast<QLineEdit*>(gate.currentWidget());
    ASSERT_NE(selling, nullptr);
    selling->setText("3 items in the cart");
    // A failure after sign-in must not send the gate back to user selection; a single build at the
    // end proves the screen was kept.
    auth->add(LoginWithPin{cashier, "9999"});  // wrong PIN at the lock screen
    auth->add(LoginWithPin{cashier, "1234"});  // right one
    EXPECT_EQ(gate.currentWidget(), selling);
    EXPECT_EQ(selling->text(), "3 items in the cart");
    EXPECT_EQ(sellingScreensBuilt, 1);
}

TEST_F(SignInGateTest, LogoutDiscardsTheSellingScreenAndOpensAFreshUserSelection) {
    auth->add(LoginWithPin{cashier, "1234"});
    QPointer<QWidget> selling = gate.currentWidget();
    auth->add(Logout{});
    EXPECT_EQ(gate.currentWidget(), gate.userSelection());
    // One for the start and one made afresh after the logout.
    EXPECT_EQ(userSelectionsBuilt, 2);
    // No event loop runs in this test, so a deletion put off with deleteLater is carried out here
    // by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(selling.isNull());
}

}  // namespace
