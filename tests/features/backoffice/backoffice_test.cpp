/*
 * Covers the logic behind the management panel without any widgets: which load a tab needs, who
 * may enter, what the editors send and how a save is reported. The navigator keeps state between
 * calls, so its steps build on one another, while the access, payload and save checks are plain
 * calls from input to result. Payloads are compared with their keys in order, and saves run as
 * coroutines that are awaited to their end.
 */
#include <gtest/gtest.h>

#include "core/errors/exceptions.h"
#include "features/backoffice/domain/editor_results.h"
#include "features/backoffice/presentation/panel_navigator.h"
#include "features/backoffice/presentation/save_outcome.h"
#include "test_env.h"

using namespace kv;

namespace {

// Handed to the navigator, which asks it how a tab gets its data. Keys not named here, such as
// units and shifts, load themselves.
TabLoading loadingOf(const QString& key) {
    if (key == "products" || key == "categories") return TabLoading::preloaded;
    if (key == "quotes" || key == "invoices" || key == "purchases") return TabLoading::byMachine;
    return TabLoading::byItself;
}

// One navigator runs through every step, so a row's result depends on the rows before it: quotes
// loads on its first showing, not on its second, and again on reload. Rows cannot be reordered
// freely.
TEST(PanelNavigatorTest, FirstShowingLoadsAMachineOnceAndAReloadAlwaysLoadsAgain) {
    struct Step {
        const char* what;  // "switch" or "reload"
        const char* key;
        // Compared for switches alone; reload() returns just a load, so the value in reload rows
        // has no effect.
        bool changed;
        TabLoad load;
    };
    const Step steps[] = {
        {"switch", "products", false, TabLoad::nothing},       // already current
        {"switch", "quotes", true, TabLoad::machineLoad},      // first showing: the load event once
        {"switch", "units", true, TabLoad::nothing},           // loads itself as it is made
        {"switch", "quotes", true, TabLoad::nothing},          // back again: the machine's state
        {"reload", "quotes", true, TabLoad::machineLoad},      // refresh: loads again
        {"switch", "categories", true, TabLoad::nothing},      // started with the panel
        {"reload", "categories", true, TabLoad::machineLoad},  // the catalogue machine starts again
        {"reload", "shifts", true, TabLoad::tabReload},        // never shown: counts as loaded from now
        {"switch", "shifts", true, TabLoad::nothing},         {"reload", "units", true, TabLoad::tabReload},
        {"switch", "invoices", true, TabLoad::machineLoad},   {"switch", "invoices", false, TabLoad::nothing},
    };
    PanelNavigator nav(loadingOf);
    EXPECT_EQ(nav.current(), "products");
    // Preloaded tabs count as loaded before they are ever shown, so switching to categories later
    // asks for nothing.
    EXPECT_TRUE(nav.isLoaded("products"));
    EXPECT_TRUE(nav.isLoaded("categories"));
    EXPECT_FALSE(nav.isLoaded("quotes"));
    for (const Step& s : steps) {
        // Compares the text; == on two char pointers would compare addresses.
        if (QLatin1String(s.what) == QLatin1String("switch")) {
            const auto step = nav.switchTab(s.key);
            EXPECT_EQ(step.changed, s.changed) << s.what << " " << s.key;
            EXPECT_EQ(step.load, s.load) << s.what << " " << s.key;
        } else {
            EXPECT_EQ(nav.reload(s.key), s.load) << s.what << " " << s.key;
            // Holds even for shifts, which is reloaded before its first showing.
            EXPECT_TRUE(nav.isLoaded(s.key));
        }
    }
}

TEST(PanelNavigatorTest, TheSearchIsLowerCasedWithItsBlanksAndOnlyAnotherTabEmptiesIt) {
    PanelNavigator nav(loadingOf);
    nav.setSearchText("KiLo  ");
    EXPECT_EQ(nav.searchText(), "kilo  ");
    // Products is the tab a new navigator starts on, so this switch changes nothing and the search
    // stays.
    nav.switchTab("products");
    EXPECT_EQ(nav.searchText(), "kilo  ") << "the current tab's button keeps the search";
    nav.switchTab("units");
    EXPECT_EQ(nav.searchText(), "");
    EXPECT_EQ(panelSearchHint("Search", "Products"), "Search products...");
}

TEST(PanelAccessTest, OnlyTheBranchsOwnerAdminAndManagerWorkInThePanel) {
    // Leaves the branch unset unless one is given, which the subtitle checks below use to reach
    // the fallbacks.
    const auto user = [](std::optional<QString> role, std::optional<QString> branch = {}) {
        User u;
        u.name = "Sam";
        u.role = std::move(role);
        u.branchName = std::move(branch);
        return std::optional<User>(u);
    };
    EXPECT_TRUE(mayUseManagementPanel(user("branch_owner")));
    EXPECT_TRUE(mayUseManagementPanel(user("branch_admin")));
    EXPECT_TRUE(mayUseManagementPanel(user("branch_manager")));
    EXPECT_FALSE(mayUseManagementPanel(user("cashier")));
    EXPECT_FALSE(mayUseManagementPanel(user("waiter")));
    // The role must match exactly, capitals included.
    EXPECT_FALSE(mayUseManagementPanel(user("Branch_Manager")));
    EXPECT_FALSE(mayUseManagementPanel(user(std::nullopt)));
    EXPECT_FALSE(mayUseManagementPanel(std::nullopt));

    // The user's own branch name wins over the second argument, which fills in when there is none;
    // if that is empty too, the word "Branch" stands in. Without a role the text ends after the
    // dash, and without a user there is no subtitle at all.
    EXPECT_EQ(panelSubtitle(user("branch_manager", "Downtown"), "Settings"), "Downtown — branch manager");
    EXPECT_EQ(panelSubtitle(user("branch_admin"), "Marina"), "Marina — branch admin");
    EXPECT_EQ(panelSubtitle(user("branch_admin"), ""), "Branch — branch admin");
    EXPECT_EQ(panelSubtitle(user(std::nullopt, "Downtown"), ""), "Downtown — ");
    EXPECT_EQ(panelSubtitle(std::nullopt, "Downtown"), std::nullopt);
}

TEST(EditorPayloadTest, EveryKeyInItsOrderAndMissingValuesAsNull) {
    ProductEditResult product;
    product.sku = "SKU-1";
    // The texts are English, French and Arabic in that order. Each is trimmed and an empty one is
    // left out, so the name checked below has no "fr" key.
    product.name = languageTextsOf(" Milk ", "", "حليب");
    product.price = Money::fromCents(1250);
    product.priceHt = Money::fromCents(1042);
    const Json p = productPayload(product);
    std::vector<std::string> keys;
    // Iteration follows insertion order, so this compares the order in which the keys were written
    // as well as their presence.
    for (const auto& [key, value] : p.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"name",           "sku",
                                              "barcode",        "description",
                                              "category_id",    "type",
                                              "price",          "price_ht",
                                              "price_ttc",      "cost_ht",
                                              "cost_ttc",       "price_mode",
                                              "min_price",      "wholesale_price",
                                              "tax_rate",       "is_weighed",
                                              "is_active",      "is_stockable",
                                              "is_for_sale",    "is_raw_material",
                                              "is_sold_in_pos", "is_sold_on_web",
                                              "is_invoiceable", "brand",
                                              "plu_code",       "barcode_format",
                                              "sale_unit",      "purchase_unit",
                                              "min_stock",      "max_stock",
                                              "reorder_point",  "reorder_qty"}));
    EXPECT_EQ(p["name"], (Json{{"en", "Milk"}, {"ar", "حليب"}}));
    EXPECT_EQ(p["price"], p["price_ttc"]);
    EXPECT_EQ(p["price_mode"], "ttc");
    EXPECT_TRUE(p["barcode"].is_null());
    EXPECT_TRUE(p["wholesale_price"].is_null());
    EXPECT_TRUE(p["brand"].is_null());
    // Never set in this test, so it is the default of a new result.
    EXPECT_EQ(p["reorder_qty"], 10.0);
    // The key list above has no "image": it appears, as null, when a stored picture is removed.
    // at() would throw if the key were absent, so this tells null from not there.
    product.imageRemoved = true;
    EXPECT_TRUE(productPayload(product).at("image").is_null()) << "a stored picture removed";
    // imageRemoved is still true here, so this shows that a new path wins over the removal.
    product.imagePath = "/tmp/new.png";
    EXPECT_FALSE(productPayload(product).contains("image")) << "a new picture takes its place";

    const Json unit =
        unitPayload({languageTextsOf("", "Kilo", ""), "kg", std::nullopt, QString("*"), 1000, true});
    // Comparing the whole dump also fixes the key order and number format: 1000 is written as
    // 1000.0. The absent base unit stays in as null.
    EXPECT_EQ(
        unit.dump(),
        R"({"name":{"fr":"Kilo"},"code":"kg","base_unit_id":null,"operator":"*","operator_value":1000.0,"is_active":true})");

    EXPECT_EQ(categoryPayload({languageTextsOf("Dairy", "", ""), 4, false, std::nullopt}).dump(),
              R"({"name":{"en":"Dairy"},"parent_id":4,"is_active":false})");

    // Password and PIN are left out when unset, unlike the null values of a product or unit, and
    // once set they follow the other keys.
    UserEditResult edit{"Sam", "sam@shop.ma", std::nullopt, std::nullopt, "cashier"};
    EXPECT_EQ(userPayload(edit).dump(), R"({"name":"Sam","email":"sam@shop.ma","role":"cashier"})");
    edit.password = "secret1";
    edit.pinCode = "1234";
    EXPECT_EQ(
        userPayload(edit).dump(),
        R"({"name":"Sam","email":"sam@shop.ma","role":"cashier","password":"secret1","pin_code":"1234"})");
}

TEST(SaveOutcomeTest, AWriteKeptOfflineIsQueuedNeverDoneAndAFailureCarriesItsMessage) {
    // Awaits the save to its end, so each check below reads a finished outcome.
    const auto run = [](std::function<QCoro::Task<WriteResult>()> write) {
        return test::await(runSave(ListAction::update, std::move(write)));
    };
    EXPECT_EQ(run([]() -> QCoro::Task<WriteResult> { co_return WriteResult::done; }).kind,
              ListOutcome::Kind::done);
    EXPECT_EQ(run([]() -> QCoro::Task<WriteResult> { co_return WriteResult::queued; }).kind,
              ListOutcome::Kind::queued);
    // An exception that says the write was queued counts the same as returning queued. The
    // co_return after the throw is never reached, but it makes the lambda a coroutine, so the
    // exception surfaces when the task is awaited and not at the call.
    EXPECT_EQ(run([]() -> QCoro::Task<WriteResult> {
                  throw OfflineQueuedException();
                  co_return WriteResult::done;
              }).kind,
              ListOutcome::Kind::queued);
    // Any other outcome than done or queued is covered by this case: the exception does not escape
    // runSave, and its text arrives unchanged as the message.
    const ListOutcome failed = run([]() -> QCoro::Task<WriteResult> {
        throw Exception("The code has already been taken.", ErrorKind::Validation);
        co_return WriteResult::done;
    });
    EXPECT_EQ(failed.kind, ListOutcome::Kind::failed);
    EXPECT_EQ(failed.message, "The code has already been taken.");
}

}  // namespace
