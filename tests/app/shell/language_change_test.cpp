// The language changed again and again (English, French, Arabic, English...) while the terminal, as
// it runs for real against the demo back office, shows each of its screens: the selling screen with
// the checkout open, then the order history with an order open, the reports, the management panel on
// each of its tabs and the settings dialog, all open at once over one another, and at last the close
// of the register and its summary. Screens that rebuild rows as they read their texts again (the
// summary deletes its figures at once) leave nothing freed to be read: the sanitizer build stops on
// any such read.
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "app/shell/main_window.h"
#include "app/shell/management_tabs.h"
#include "app/shell/selling_slots.h"
#include "app/shell/startup.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/dialog.h"
#include "core/ui/provider_scope.h"
#include "core/ui/side_nav_page.h"
#include "demo_shop.h"
#include "fake_back_office.h"
#include "features/auth/presentation/bloc/auth_bloc.h"
#include "features/auth/presentation/screens/user_selection_screen.h"
#include "features/auth/presentation/widgets/pin_entry_dialog.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/panel_navigator.h"
#include "features/device/provisioning.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/reports/presentation/reports_page.h"
#include "features/selling/presentation/bloc/shift/shift_bloc.h"
#include "features/selling/presentation/dialogs/checkout_dialog.h"
#include "features/selling/presentation/dialogs/close_register_dialog.h"
#include "features/selling/presentation/dialogs/open_register_dialog.h"
#include "features/selling/presentation/screens/retail_pos_layout.h"
#include "features/selling/presentation/screens/shift_gated_pos_screen.h"
#include "features/selling/presentation/widgets/cart_sidebar.h"
#include "features/selling/presentation/widgets/locked_pos_area.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/selling/presentation/widgets/selling_row.h"
#include "features/selling/presentation/widgets/shift_closed_summary.h"
#include "features/settings/presentation/settings_dialog.h"
#include "locator_test.h"
#include "platform/sodium_file_store.h"
#include "provisioned_terminal.h"
#include "test_env.h"
#include "widget_steps.h"

using namespace kv;

namespace {

// Whether the widget was deleted; deletions asked for outside an event loop are carried out first.
template <class T>
bool deletedNow(const QPointer<T>& widget) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget.isNull();
}

template <class T>
T* visibleChild(QWidget* root) {
    for (T* found : root->findChildren<T*>())
        if (found->isVisible()) return found;
    return nullptr;
}

class LanguageChangeTest : public test::LocatorTest {
protected:
    test::TempHome home;
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    std::unique_ptr<MainWindow> window;
    const char* language = "en";

    void SetUp() override {
        LocatorTest::SetUp();
        test::startProvisionedTerminal(server, window);
        ASSERT_TRUE(window);
    }

    void TearDown() override {
        window.reset();
        LocatorTest::TearDown();
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    }

    template <class T>
    T* waitShown() {
        T* found = nullptr;
        EXPECT_TRUE(test::spinUntil([&] { return (found = visibleChild<T>(window.get())) != nullptr; }))
            << T::staticMetaObject.className();
        return found;
    }

    PosSidebar* rail() const { return visibleChild<PosSidebar>(window.get()); }

    // Saves each language in turn, as the settings dialog does, and checks after each that the screens
    // on show read their texts in it: the side rail's buttons and what `check` looks at.
    void cycle(const std::function<void(const char*)>& check = {}) {
        for (const char* next : {"fr", "ar", "en"}) {
            SCOPED_TRACE(next);
            auto settings = sl().get<AppSettingsCubit>();
            settings->saveAll(QString::fromLatin1(next), settings->state().currency,
                              settings->state().accent);
            language = next;
            QCoreApplication::processEvents();
            EXPECT_EQ(window->layoutDirection(),
                      QLatin1String(next) == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight);
            PosSidebar* side = window->findChild<PosSidebar*>();
            ASSERT_NE(side, nullptr);
            for (SidebarButton* button : side->buttons())
                EXPECT_EQ(button->accessibleName(), AppTranslations::tr(button->spec().labelKey, next))
                    << button->spec().labelKey;
            if (check) check(next);
        }
    }
};

TEST_F(LanguageChangeTest, EveryScreenReadsItsTextsAgainInEachLanguageAndNothingFreedIsRead) {
    // The owner signs in and opens the register.
    auto* users = waitShown<UserSelectionScreen>();
    ASSERT_NE(users, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return users->users()->rowCount() > 0; }));
    for (const User& user : users->users()->users())
        if (user.name == QLatin1String("Youssef El Amrani")) users->showPinDialog(user);
    auto* pin = waitShown<PinEntryDialog>();
    ASSERT_NE(pin, nullptr);
    QTest::keyClicks(pin, "1111");
    auto* layout = waitShown<RetailPosLayout>();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return layout->gate()->sellingRow() != nullptr; }));
    SellingRow* row = layout->gate()->sellingRow();
    ASSERT_TRUE(test::spinUntil([&] { return row->lockedArea() != nullptr; }));
    QTest::mouseClick(row->lockedArea()->openButton(), Qt::LeftButton);
    auto* open = waitShown<OpenRegisterDialog>();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(test::waitTakesKeys(open));
    open->amountField()->selectAll();
    QTest::keyClicks(open->amountField(), "200");
    open->confirm();
    ASSERT_TRUE(test::spinUntil([&] { return !row->isLocked() && row->cartPanel() != nullptr; }));

    // The selling screen with the checkout open; then the sale is made.
    auto* cart = qobject_cast<CartSidebar*>(row->cartPanel());
    ASSERT_NE(cart, nullptr);
    cart->cart()->add(AddProduct{Product{.id = 9001, .name = Json{{"en", "Tea"}}, .price = 12.5}});
    QTest::mouseClick(cart->payButton(), Qt::LeftButton);
    QPointer<CheckoutDialog> checkout = waitShown<CheckoutDialog>();
    ASSERT_NE(checkout, nullptr);
    cycle([&](const char* lang) {
        ASSERT_TRUE(checkout);
        const QString title = AppTranslations::tr("checkout_title", lang);
        const auto labels = checkout->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](QLabel* l) { return l->text() == title; }))
            << "the checkout's title in " << lang;
    });
    QTest::mouseClick(checkout->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return deletedNow(checkout) && cart->cart()->state().items.empty(); }));

    // The order history with the sale open.
    openOrderHistory(rail());
    QPointer<OrdersHistoryScreen> history = waitShown<OrdersHistoryScreen>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !history->isBusy() && !history->shown().empty(); }));
    history->selectOrder(history->shown().front().order.id);
    ASSERT_TRUE(test::spinUntil([&] { return history->opened().has_value(); }));
    cycle([&](const char*) { ASSERT_TRUE(history && history->opened().has_value()); });

    // The reports over it, with the range picker open.
    PosSidebar* side = window->findChild<PosSidebar*>();
    ReportsPage::show(side, ui::lookup<ShiftBloc>(side), ui::lookup<AuthBloc>(side));
    QPointer<ReportsPage> reports = waitShown<ReportsPage>();
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return !reports->isReading(); }));
    for (const ReportTab tab : {ReportTab::summary, ReportTab::customers, ReportTab::cashiers}) {
        reports->chooseTab(tab);
        ASSERT_TRUE(test::spinUntil([&] { return !reports->isReading(); }));
        cycle([&](const char*) { ASSERT_TRUE(reports); });
    }
    reports->pickCustom();
    QPointer<ui::Dialog> picker;
    ASSERT_TRUE(test::spinUntil([&] {
        for (auto* d : window->findChildren<ui::Dialog*>())
            if (d->isVisible() && !d->isFinished()) picker = d;
        return !picker.isNull();
    }));
    cycle([&](const char*) { ASSERT_TRUE(picker); });
    picker->reject();

    // The management panel over both, on each of its tabs.
    openManagementPanel(side);
    QPointer<ManagementPanel> panel = waitShown<ManagementPanel>();
    ASSERT_NE(panel, nullptr);
    for (const PanelTabDef& def : panelTabDefs()) {
        const QString key = QString::fromLatin1(def.key);
        SCOPED_TRACE(def.key);
        panel->switchTab(key);
        ASSERT_TRUE(test::spinUntil([&] { return panel->currentTab() == key; }));
        test::spin(50);
        cycle([&](const char* lang) {
            ASSERT_TRUE(panel);
            EXPECT_EQ(panel->nav()->navItem(key)->text(), AppTranslations::tr(def.key, lang));
        });
    }

    // The settings dialog over all of them.
    QPointer<SettingsDialog> settings = SettingsDialog::show(side);
    cycle([&](const char* lang) {
        ASSERT_TRUE(settings);
        EXPECT_EQ(settings->headerTitle(), AppTranslations::tr(SettingsDialog::kTabs[0].key, lang));
    });
    settings->reject();
    panel->close();
    reports->close();
    history->close();
    ASSERT_TRUE(
        test::spinUntil([&] { return deletedNow(panel) && deletedNow(reports) && deletedNow(history); }));

    // The close of the register, then its summary.
    QTest::mouseClick(rail()->button(RailAction::closeRegister), Qt::LeftButton);
    QPointer<CloseRegisterDialog> close = waitShown<CloseRegisterDialog>();
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(test::spinUntil([&] { return close->summary().has_value(); }));
    cycle([&](const char*) { ASSERT_TRUE(close); });
    ASSERT_TRUE(test::waitTakesKeys(close));
    close->countedField()->selectAll();
    QTest::keyClicks(close->countedField(), QString::number(close->expectedAmount(), 'f', 2));
    close->confirm();
    QPointer<ShiftGatedPosScreen> gate = layout->gate();
    ASSERT_TRUE(
        test::spinUntil([&] { return gate && gate->closedSummary() && gate->closedSummary()->isVisible(); }));
    cycle([&](const char* lang) {
        ASSERT_TRUE(gate && gate->closedSummary());
        const QStringList rows = gate->closedSummary()->rows();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_TRUE(rows.front().startsWith(AppTranslations::tr("duration_label", lang)))
            << rows.front().toStdString();
    });
}

}  // namespace
