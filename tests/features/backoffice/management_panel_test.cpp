/*
 * The tests show a management panel in a real window, with a tab registry and a user built by the
 * test, and then act on it as a user would: switching tabs, searching, reloading and closing. The
 * fake tabs and machines write what happens to them into counters that the test owns, so the
 * figures can still be read after the panel has destroyed its tabs. Two later tests go through
 * process-wide state, the service locator and the locale hook, and put it back at their end. The
 * last tests compare the sidebar, the role text and the role cards across English, French and
 * Arabic.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

#include <gtest/gtest.h>

#include "../../core/connectivity/fake_connectivity_monitor.h"
#include "core/connectivity/connectivity_service.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/load_area.h"
#include "core/ui/provider_scope.h"
#include "core/ui/search_field.h"
#include "core/ui/side_nav_page.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/backoffice/presentation/role_definitions.h"

using namespace kv;

namespace {

// A machine of the panel: made when the panel opens, closed when it goes.
struct Machine {
    // Set by the closing callback given to provideLazy, not by a destructor, so it can be read
    // while the fixture still holds the machine.
    bool closed = false;
    int loads = 0;
};

// A tab that counts how it is made, searched and reloaded.
struct Counts {
    int made = 0;
    int reloads = 0;
    QString search;
};

// Holds its counts by reference because the panel makes a new tab on each switch: the figures add
// up across tabs, and the Counts must outlive every tab made over it.
class CountingTab : public PanelTab {
public:
    CountingTab(Counts& counts, QWidget* parent) : PanelTab(parent), counts_(counts) { ++counts_.made; }
    void setSearchText(const QString& text) override { counts_.search = text; }
    void reload() override { ++counts_.reloads; }

private:
    Counts& counts_;
};

// Only the role varies between tests; the branch name is the first half of the subtitle, as in
// "Downtown — branch manager".
User userWith(const char* role) {
    User u;
    u.name = "Sam";
    u.role = QString::fromLatin1(role);
    u.branchName = "Downtown";
    return u;
}

// The registry's callbacks keep a pointer to this fixture, so the panel has to go before the
// fixture does. The tests delete or close it first.
struct PanelFixture {
    QWidget window;
    Counts units;
    std::shared_ptr<Machine> machine = std::make_shared<Machine>();

    // Gives one tab for each way of loading, so both paths through the panel are exercised:
    // "units" loads itself and "quotes" leaves loading to the machine.
    std::shared_ptr<const PanelTabRegistry> registry() {
        auto r = std::make_shared<PanelTabRegistry>();
        r->addTab(
            {.key = "units",
             .loading = TabLoading::byItself,
             .make = [this](ManagementPanel&, QWidget* parent) { return new CountingTab(units, parent); },
             .actions = {{"refresh", "refresh", [](ManagementPanel& p) { p.reload("units"); }}},
             .machineLoad = {}});
        // There is no tab maker here: the load callback alone shows that the tab was shown, and
        // asking the scope for the Machine is what brings the lazy one into use.
        r->addTab({.key = "quotes",
                   .loading = TabLoading::byMachine,
                   .make = {},
                   .actions = {},
                   .machineLoad = [](ui::ProviderScope& scope) { ++scope.get<Machine>()->loads; }});
        // The callback keeps its own shared pointer and hands out the fixture's machine instead of
        // a new one, so the test watches the very object the panel uses.
        r->addMachines([m = machine](ui::ProviderScope& scope) {
            scope.provideLazy<Machine>([m] { return m; }, [](Machine& mm) { mm.closed = true; });
        });
        return r;
    }
    ManagementPanel* open(const char* role) {
        window.resize(1200, 700);
        window.show();
        const User user = userWith(role);
        // The user callback captures a copy, since the local user is gone once this returns while
        // the panel may still ask for it.
        return ManagementPanel::show(&window, registry(), {[user] { return std::optional(user); }, {}});
    }
};

TEST(ManagementPanelTest, ACashierOrAWaiterWhoReachesThePanelIsRefused) {
    // The empty role stands for a user with no known role, who is refused like the cashier and the
    // waiter.
    for (const char* role : {"cashier", "waiter", ""}) {
        PanelFixture f;
        ManagementPanel* panel = f.open(role);
        EXPECT_TRUE(panel->refused()) << role;
        EXPECT_EQ(panel->nav(), nullptr) << "no tab is built";
        EXPECT_NE(panel->findChild<QWidget*>("refusal"), nullptr);
        EXPECT_FALSE(f.machine->closed);
        EXPECT_EQ(f.units.made, 0);
        delete panel;
    }
    // The counterpart of the loop: with the same registry a branch manager gets in, so the
    // refusals above come from the role alone.
    PanelFixture f;
    ManagementPanel* panel = f.open("branch_manager");
    EXPECT_FALSE(panel->refused());
    EXPECT_EQ(panel->subtitle(), "Downtown — branch manager");
    delete panel;
}

TEST(ManagementPanelTest, TabsComeFromTheRegistryAndMachinesLiveAsLongAsThePanel) {
    PanelFixture f;
    // A QPointer turns null when the panel is destroyed, which is how the end of the test sees
    // that closing also deletes it.
    QPointer<ManagementPanel> panel = f.open("branch_admin");
    EXPECT_EQ(panel->currentTab(), "products");
    EXPECT_NE(panel->findChild<QWidget*>("comingLater"), nullptr) << "no products tab registered yet";
    // The registry holds two tabs, yet the sidebar lists ten: its entries do not depend on what is
    // registered, and one without a tab shows the "comingLater" placeholder.
    EXPECT_EQ(panel->nav()->keys().size(), 10);
    EXPECT_NE(panel->nav()->navItem("back"), nullptr);

    panel->switchTab("units");
    EXPECT_EQ(f.units.made, 1);
    EXPECT_NE(panel->findChild<QWidget*>("action_refresh"), nullptr);
    // Capitals and a trailing space show what is done to the text: it reaches the tab in lower
    // case but untrimmed, "KG " becoming "kg ".
    panel->searchField()->setText("KG ");
    panel->searchField()->clearFocus();
    Q_EMIT panel->searchField()->returnPressed();
    EXPECT_EQ(f.units.search, "kg ");
    panel->findChild<QAbstractButton*>("panelRefresh")->click();
    EXPECT_EQ(f.units.reloads, 1);

    panel->switchTab("quotes");
    panel->switchTab("units");
    EXPECT_EQ(f.units.made, 2) << "a tab is made afresh each time it is shown";
    EXPECT_EQ(f.units.search, "") << "a switch empties the search";
    // The second showing of "quotes"; its single load dates from the first one, a few lines up.
    // Only an explicit reload brings the count to 2.
    panel->switchTab("quotes");
    EXPECT_EQ(f.machine->loads, 1) << "the first showing loads the machine once";
    panel->reloadCurrent();
    EXPECT_EQ(f.machine->loads, 2);

    panel->close();
    QApplication::processEvents();
    // No event loop is running in the test, so a deferred deletion has to be delivered by hand
    // before the pointer can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(f.machine->closed) << "the panel's machines close with it";
}

// A document tab's machine, as the service locator makes it: what it was sent (the connection's
// returns among it), and whether it closed.
struct DocumentsMachine {
    struct Reload {};
    std::vector<const char*> sent;
    bool closed = false;
    // The listener captures this, so the subscription is kept in the machine and does not outlive
    // it.
    Subscription returns;
    void add(Reload) { sent.push_back("reload"); }
    void close() { closed = true; }
    void readAgainOnReturn(Broadcast<bool>& online) {
        returns = online.listen([this](bool back) { sent.push_back(back ? "return" : "gone"); });
    }
};

// A tab over a machine: the machine is made only once the panel needs it, follows the application's
// connection (to read its list again when it comes back), the tab is made over the panel's one, the
// first showing sends it its reload (a reload of the panel another), and it closes with the panel.
TEST(ManagementPanelTest, AMachineTabIsMadeOverThePanelsMachineWhichLoadsOnFirstShowAndClosesWithIt) {
    const auto monitor = std::make_shared<test::FakeConnectivityMonitor>();
    const auto connectivity = std::make_shared<ConnectivityService>(monitor);
    connectivity->initialize();
    sl().registerSingleton<ConnectivityService>(connectivity);
    int made = 0;
    std::shared_ptr<DocumentsMachine> machine;
    // Counts the calls and keeps the latest machine, so the test can tell one shared machine from
    // one made for each tab.
    sl().registerFactory<DocumentsMachine>([&] {
        ++made;
        machine = std::make_shared<DocumentsMachine>();
        return machine;
    });
    std::vector<std::shared_ptr<DocumentsMachine>> tabsMachines;
    Counts counts;
    auto registry = std::make_shared<PanelTabRegistry>();
    addMachineTab<DocumentsMachine>(
        *registry, QStringLiteral("invoices"),
        [&](ManagementPanel&, std::shared_ptr<DocumentsMachine> m, QWidget* parent) -> PanelTab* {
            // Keeps the machine each tab was given, to compare it with the factory's one after the
            // second showing.
            tabsMachines.push_back(std::move(m));
            return new CountingTab(counts, parent);
        },
        {});
    QWidget window;
    window.resize(1200, 700);
    window.show();
    const User user = userWith("branch_admin");
    QPointer<ManagementPanel> panel =
        ManagementPanel::show(&window, registry, {[user] { return std::optional(user); }, {}});
    EXPECT_EQ(made, 0) << "nothing made before a tab needs it";

    panel->switchTab("invoices");
    ASSERT_EQ(made, 1);
    ASSERT_EQ(tabsMachines.size(), 1u);
    EXPECT_EQ(tabsMachines[0], machine);
    EXPECT_EQ(machine->sent, (std::vector<const char*>{"reload"}));
    // This registry has no "units" tab; the switch only serves to leave "invoices", so that coming
    // back makes a second tab over the same machine.
    panel->switchTab("units");
    panel->switchTab("invoices");
    EXPECT_EQ(made, 1) << "one machine for the panel";
    ASSERT_EQ(tabsMachines.size(), 2u);
    EXPECT_EQ(tabsMachines[1], machine);
    EXPECT_EQ(machine->sent.size(), 1u) << "loaded on the first showing only";
    panel->reloadCurrent();
    EXPECT_EQ(machine->sent.size(), 2u);
    // Losing the connection broadcasts false and adds "gone"; getting Wifi broadcasts true and
    // adds "return", after the two reloads already sent.
    monitor->change({ConnectivityKind::None});
    monitor->change({ConnectivityKind::Wifi});
    EXPECT_EQ(machine->sent, (std::vector<const char*>{"reload", "reload", "gone", "return"}));

    tabsMachines.clear();
    panel->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(panel.isNull());
    EXPECT_TRUE(machine->closed) << "the panel's machine closes with it";
    // The factory captures locals of this test by reference, so the locator must forget it before
    // they go, and later tests must not find these services.
    sl().reset();
}

TEST(ManagementPanelTest, EverySidebarNameAndTheRoleShowWholeInEachLanguage) {
    // A null role means the exact wording is not checked, only that it is present and differs from
    // the English one.
    const struct {
        const char* language;
        const char* role;
    } cases[] = {{"en", "branch manager"}, {"fr", nullptr}, {"ar", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        localeHook() = [language = QString::fromLatin1(c.language)] { return std::optional(language); };
        PanelFixture f;
        ManagementPanel* panel = f.open("branch_manager");
        const QWidget* column = panel->nav()->findChild<QWidget*>("sideNav");
        QStringList keys = panel->nav()->keys();
        // The back item is not among the keys of the tabs, so it is added by hand to be measured
        // like the others.
        keys << QStringLiteral("back");
        for (const QString& key : keys) {
            const ui::SideNavPage::NavItem* item = panel->nav()->navItem(key);
            // The label must leave 6 pixels free in its item, and the item 16 in the column: a
            // label 100 wide needs an item of at least 106, and that item a column of at least
            // 122.
            EXPECT_LE(item->labelWidth() + 6, item->width())
                << key.toStdString() << ": " << item->text().toStdString();
            EXPECT_LE(item->width() + 16, column->width()) << key.toStdString();
        }
        // Takes what follows the separator: "Downtown — branch manager" gives "branch manager".
        const QString role = panel->subtitle().section(QStringLiteral(" — "), 1);
        if (c.role) {
            EXPECT_EQ(role, c.role);
        } else {
            EXPECT_NE(role, "branch manager") << "the role in the interface's language";
            EXPECT_FALSE(role.isEmpty());
        }
        delete panel;
    }
    // The hook is shared by the whole process; left set, it would run the following tests in
    // Arabic.
    localeHook() = nullptr;
}

// The role cards are made when asked for, so an editor opened after a change of language shows the
// new language, never the one of the first editor.
TEST(ManagementPanelTest, RoleCardsAreInTheLanguageShownWhenTheyAreMade) {
    // French comes first on purpose for the check: texts kept from the first call would still be
    // French in the English and Arabic rounds.
    const struct {
        const char* language;
        const char* label;
        const char* description;
    } cases[] = {
        {"fr", "Responsable de succursale", "Gère le personnel, le stock et les opérations quotidiennes"},
        {"en", "Branch Manager", "Manages staff, inventory and daily ops"},
        {"ar", "مدير الفرع", "يدير الموظفين والمخزون والعمليات اليومية"},
    };
    for (const auto& c : cases) {
        localeHook() = [language = QString::fromLatin1(c.language)] { return std::optional(language); };
        const std::optional<ui::RoleCard::Role> manager =
            staffRoleDefinition(QStringLiteral("branch_manager"));
        ASSERT_TRUE(manager.has_value());
        EXPECT_EQ(manager->label, QString::fromUtf8(c.label)) << c.language;
        EXPECT_EQ(manager->description, QString::fromUtf8(c.description)) << c.language;
        const std::vector<ui::RoleCard::Role> given = assignableRoles(QStringLiteral("branch_owner"));
        ASSERT_FALSE(given.empty());
        EXPECT_EQ(given.front().label, AppTranslations::tr("role_cashier", c.language)) << c.language;
    }
    localeHook() = nullptr;
    // An unknown role gives no definition rather than a default card.
    EXPECT_FALSE(staffRoleDefinition(QStringLiteral("branch_supervisor")).has_value());
}

}  // namespace
