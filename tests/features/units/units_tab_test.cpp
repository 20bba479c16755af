#include <QTcpServer>

#include <gtest/gtest.h>

#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/load_area.h"
#include "core/ui/record_table_view.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/units/presentation/units_tab.h"
#include "memory_secure_store.h"
#include "test_env.h"

using namespace kv;
using namespace kv::fake;

namespace {

class UnitsTabTest : public ::testing::Test {
protected:
    test::TempHome home;
    FakeBackOffice server;
    std::shared_ptr<UnitCollection> units;
    QWidget window;
    ManagementPanel* panel = nullptr;

    void SetUp() override {
        server.shop().collection("units") =
            Json::array({{{"id", 1}, {"name", {{"en", "Kilogram"}}}, {"code", "kg"}, {"is_active", true}},
                         {{"id", 2},
                          {"name", {{"fr", "Gramme"}}},
                          {"code", "g"},
                          {"base_unit_id", 1},
                          {"base_unit_name", {{"en", "Kilogram"}}},
                          {"operator", "/"},
                          {"operator_value", 1000}},
                         {{"id", 3}, {"name", "box"}, {"code", "box12"}, {"is_active", true}}});
        ASSERT_NE(server.start(), 0);
        auto client = std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 1000, 500});
        auto queue = std::make_shared<OfflineQueueService>(client, std::make_shared<test::FakeClock>());
        queue->setSecretStore(std::make_shared<test::MemorySecureStore>());
        queue->load();
        units = std::make_shared<UnitCollection>(unitCollectionDescription(), Unit::read,
                                                 CollectionCore::Collaborators{client, queue, {}, {}});
        window.resize(1200, 700);
        window.show();
        User admin;
        admin.role = "branch_admin";
        panel = ManagementPanel::show(&window, std::make_shared<PanelTabRegistry>(),
                                      {[admin] { return std::optional(admin); }, {}});
    }
};

TEST_F(UnitsTabTest, ListsTheUnitsWithTheirCountersAndNarrowsThemByNameOrCode) {
    auto* tab = new UnitsTab(*panel, units, panel);
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().status == ListStatus::loaded; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
    EXPECT_EQ(tab->counts(), (UnitCounts{3, 2, 1}));
    const auto cell = [&](int row, int column) {
        return tab->table()->model()->index(row, column).data().toString();
    };
    EXPECT_EQ(cell(1, 0), "Gramme") << "the French name in an English interface";
    EXPECT_EQ(cell(1, 2), "Kilogram");
    EXPECT_EQ(cell(1, 3), "/ 1000");
    EXPECT_EQ(cell(1, 4), "Inactive");
    EXPECT_EQ(cell(2, 0), "box");
    EXPECT_EQ(cell(0, 3), "") << "no conversion shows the dash";

    tab->setSearchText("box1");
    EXPECT_EQ(tab->counts(), (UnitCounts{1, 1, 0})) << "found by its code";
    EXPECT_EQ(tab->counterText(0), "1");
    tab->setSearchText("zzz");
    EXPECT_EQ(tab->counts(), (UnitCounts{0, 0, 0}));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content)
        << "a search that finds nothing keeps the table";

    server.shop().collection("units") = Json::array();
    tab->setSearchText("");
    tab->reload();
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().status == ListStatus::loaded; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::empty);
}

TEST_F(UnitsTabTest, AnUnreachableServerWithoutACopyShowsTheOfflineArea) {
    for (QTcpServer* listener : server.servers()) delete listener;
    auto* tab = new UnitsTab(*panel, units, panel);
    ASSERT_TRUE(test::spinUntil([&] { return tab->machine().state().status == ListStatus::failed; }));
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_EQ(tab->area()->problemKind(), LoadProblemKind::offline);
}

}  // namespace
