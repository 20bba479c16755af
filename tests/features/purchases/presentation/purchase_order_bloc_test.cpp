// The purchase order state machine over its repository and the demo shop's back office: what the
// purchases tab sees, online and offline.
#include <gtest/gtest.h>

#include "../purchases_fixture.h"
#include "core/i18n/locale_hook.h"
#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

using namespace kv;

namespace kv {
void PrintTo(const PurchaseOrderState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

namespace {

using Kind = DocumentKind;
const QString kNoConnection = QStringLiteral("No internet connection. Please check your network.");

class PurchaseOrderBlocTest : public test::PurchasesFixture {
protected:
    std::shared_ptr<PurchaseOrderBloc> bloc;
    std::vector<PurchaseOrderState> states;
    Subscription watch;

    void SetUp() override {
        PurchasesFixture::SetUp();
        bloc = std::make_shared<PurchaseOrderBloc>(orders);
        watch = bloc->listen([this](const PurchaseOrderState& s) { states.push_back(s); });
    }
    void TearDown() override { bloc->close(); }

    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (const auto& s : states) out.push_back(s.kind);
        return out;
    }
    void waitFor(std::size_t n) {
        ASSERT_TRUE(test::spinUntil([&] { return states.size() >= n; })) << "states: " << states.size();
        test::spinUntil([] { return false; }, 50);  // nothing more comes
    }
    // Loads the list and forgets its states.
    std::vector<PurchaseOrder> loaded() {
        bloc->add(LoadPurchaseOrders{});
        waitFor(2);
        std::vector<PurchaseOrder> list = states.back().records;
        states.clear();
        return list;
    }
};

}  // namespace

TEST_F(PurchaseOrderBlocTest, CancellingReplacesTheOrderInItsPlace) {
    const auto list = loaded();
    ASSERT_EQ(list.size(), 7u);
    const QString ordered = list[2].id;
    bloc->add(CancelPurchaseOrder{.id = ordered, .reason = std::nullopt});
    waitFor(3);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
    const auto& after = states[1];
    ASSERT_EQ(after.records.size(), 7u);
    EXPECT_EQ(after.records[2].status, "cancelled");
    EXPECT_EQ(after.records[1], list[1]);
    EXPECT_EQ(after.record, after.records[2]);
    EXPECT_EQ(states[2].message, "Purchase order cancelled");
}

TEST_F(PurchaseOrderBlocTest, DeletingADraftDropsItFromTheList) {
    const auto list = loaded();
    bloc->add(DeletePurchaseOrder{.id = list[0].id});
    waitFor(3);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
    EXPECT_EQ(states[1].records, std::vector<PurchaseOrder>(list.begin() + 1, list.end()));
    EXPECT_EQ(states[2].message, "Purchase order deleted");

    // A refusal (only drafts can be deleted) is an error with the action's opening.
    states.clear();
    bloc->add(DeletePurchaseOrder{.id = list[3].id});
    waitFor(2);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::failed}));
    EXPECT_EQ(states[1].message, "Failed to delete: Only a draft order can be deleted.");
}

TEST_F(PurchaseOrderBlocTest, OutcomesReadInTheShopsLanguageAroundTheServersOwnWords) {
    const LocaleHook kept = localeHook();
    localeHook() = [] { return std::optional<QString>("fr"); };
    const auto list = loaded();
    bloc->add(DeletePurchaseOrder{.id = list[0].id});
    waitFor(3);
    EXPECT_EQ(states[2].message, "Bon de commande supprimé");
    states.clear();
    bloc->add(DeletePurchaseOrder{.id = list[3].id});
    waitFor(2);
    EXPECT_EQ(states[1].message, "Échec de la suppression : Only a draft order can be deleted.");
    localeHook() = kept;
}

// Each action changes the list as the last one left it: a delete after a cancel keeps the cancelled
// order cancelled and every other order in its place, and the confirmation that ends an action still
// carries that list (what a tab made afresh shows).
TEST_F(PurchaseOrderBlocTest, OneActionAfterAnotherChangesTheListTheFirstLeft) {
    const auto list = loaded();
    bloc->add(CancelPurchaseOrder{.id = list[2].id, .reason = std::nullopt});
    waitFor(3);
    ASSERT_EQ(states.back().kind, Kind::done);
    EXPECT_EQ(states.back().records, states[1].records);

    states.clear();
    bloc->add(DeletePurchaseOrder{.id = list[0].id});
    waitFor(3);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
    const auto& after = states[1].records;
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[1].id, list[2].id);
    EXPECT_EQ(after[1].status, "cancelled");
    EXPECT_EQ(after[0], list[1]);
    EXPECT_EQ(after[5], list[6]);
    EXPECT_EQ(states[2].records, after);
}

TEST_F(PurchaseOrderBlocTest, OfflineACancelIsQueuedAndShownCancelledNotFailed) {
    const auto list = loaded();
    goOffline();
    bloc->add(CancelPurchaseOrder{.id = list[1].id, .reason = std::nullopt});
    waitFor(3);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::queued}));
    EXPECT_EQ(states[1].records[1].status, "cancelled");
    EXPECT_EQ(states[2].message, OfflineQueuedFailure::savedOfflineMessage());
    EXPECT_EQ(queue->length(), 1u);

    states.clear();
    bloc->add(DeletePurchaseOrder{.id = list[0].id});
    waitFor(3);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
}

TEST_F(PurchaseOrderBlocTest, AFirstLoadOfflineWithNothingKeptIsAnError) {
    goOffline();
    bloc->add(LoadPurchaseOrders{});
    waitFor(2);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::failed}));
    EXPECT_EQ(states[1].message, kNoConnection);
}
