// The purchase order state machine over its repository and the demo shop's back office: what the
// purchases tab sees, online and offline.
#include <gtest/gtest.h>

#include <algorithm>

#include "../purchases_fixture.h"
#include "core/i18n/locale_hook.h"
#include "features/purchases/data/purchase_order_paths.h"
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

// The writes the tab does not offer run the same way: the server's order in its place and as the
// list's record, then the write's own confirmation; a refusal names the write.
TEST_F(PurchaseOrderBlocTest, AnApprovalPutsTheServersOrderInItsPlaceAndARefusalNamesTheApproval) {
    const auto list = loaded();
    const QString pending = idOf("pending");
    const auto at = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.id == pending; });
    ASSERT_NE(at, list.end());
    const std::size_t place = static_cast<std::size_t>(at - list.begin());

    bloc->add(ApprovePurchaseOrder{.id = pending});
    waitFor(3);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
    ASSERT_EQ(states[1].records.size(), list.size());
    EXPECT_EQ(states[1].records[place].status, "approved");
    EXPECT_EQ(states[1].record, states[1].records[place]);
    EXPECT_EQ(states[2].message, "Purchase order approved");
    EXPECT_EQ(states[2].records, states[1].records);
    EXPECT_EQ(states[2].action, DocumentAction::approve);

    states.clear();
    bloc->add(ApprovePurchaseOrder{.id = pending});  // approved already
    waitFor(2);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::failed}));
    EXPECT_EQ(states[1].message, "Failed to approve: The given data was invalid.");
    EXPECT_EQ(states[1].action, DocumentAction::approve);
}

TEST_F(PurchaseOrderBlocTest, OfflineAnUpdateShowsTheOrderAsEditedInItsPlaceThenQueued) {
    const auto list = loaded();
    goOffline();
    PurchaseOrder edited = list[0];
    edited.notes = QStringLiteral("Call before delivery");
    bloc->add(UpdatePurchaseOrder{.order = edited});
    waitFor(3);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::queued}));
    EXPECT_EQ(states[1].records[0], edited);
    EXPECT_EQ(states[1].record, edited);
    EXPECT_EQ(states[1].records[1], list[1]);
    EXPECT_EQ(states[2].message, OfflineQueuedFailure::savedOfflineMessage());
    EXPECT_EQ(states[2].records, states[1].records);
    EXPECT_EQ(queue->length(), 1u);
}

// Looking for one order reads the list without showing loading or its pages: the list with that
// order as its record, or a failure when it is not there. A refresh shows no loading either.
TEST_F(PurchaseOrderBlocTest, LookingForAnOrderAndRefreshingShowNoLoading) {
    const auto list = loaded();
    bloc->add(LoadPurchaseOrder{.id = list[3].id});
    waitFor(1);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loaded}));
    EXPECT_EQ(states[0].record, list[3]);
    EXPECT_EQ(states[0].records, list);

    states.clear();
    bloc->add(LoadPurchaseOrder{.id = QStringLiteral("no-such-order")});
    waitFor(1);
    EXPECT_EQ(states, (std::vector{PurchaseOrderState::failed("Purchase order not found")}));

    states.clear();
    bloc->add(RefreshPurchaseOrders{});
    waitFor(1);
    ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loaded}));
    EXPECT_EQ(states[0].records, list);
    EXPECT_FALSE(states[0].record);
}

// The detail dialog's writes: one the server took puts the server's order in its place and needs no
// list read; one the offline queue took reads the list again at once (the copy kept here with the
// waiting writes laid over it), so the order shows its queued mark before anyone closes anything.
TEST_F(PurchaseOrderBlocTest, TheDetailDialogsWritesReadTheListAgainOnlyWhenQueued) {
    const auto requests = [&] { return server.requestsTo("GET", PurchaseOrderPaths::collection()).size(); };
    const auto list = loaded();
    const std::size_t read = requests();
    const auto inList = [](const std::vector<PurchaseOrder>& orders, const QString& id) {
        const auto it = std::find_if(orders.begin(), orders.end(), [&](const auto& o) { return o.id == id; });
        return it == orders.end() ? std::optional<PurchaseOrder>() : std::optional<PurchaseOrder>(*it);
    };
    const QString pending = idOf("pending"), approved = idOf("approved"), partial = idOf("partial");
    const auto payment = [](const QString& id) {
        return AddPayment{
            .id = id, .amount = Money::fromDouble(5), .paymentDate = QDateTime::currentDateTime()};
    };
    // A write of the dialog, the order it changes and that order's status after it.
    struct Write {
        const char* name;
        PurchaseOrderEvent write;
        QString id;
        const char* status;
    };
    const Write done[] = {
        {"approve", ApprovePurchaseOrder{.id = pending}, pending, "approved"},
        {"receive",
         ReceiveItems{.id = approved,
                      .items = {{.itemId = inList(list, approved)->items[0].id, .receivedQuantity = 1}}},
         approved, "partial"},
        {"pay", payment(partial), partial, "partial"},
    };
    for (const auto& c : done) {
        SCOPED_TRACE(c.name);
        states.clear();
        bloc->add(c.write);
        waitFor(3);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::loaded, Kind::done}));
        const auto changed = inList(states[1].records, c.id);
        ASSERT_TRUE(changed);
        EXPECT_EQ(changed->status, c.status);
        EXPECT_FALSE(changed->queued);
    }
    EXPECT_EQ(requests(), read) << "no write the server took read the list again";

    goOffline();
    // (The demo's one pending order is approved already: a draft stands in.)
    const Write queued[] = {
        {"approve", ApprovePurchaseOrder{.id = idOf("draft")}, idOf("draft"), "approved"},
        {"pay", payment(partial), partial, "partial"},
    };
    for (const auto& c : queued) {
        SCOPED_TRACE(c.name);
        states.clear();
        bloc->add(c.write);
        waitFor(3);
        ASSERT_EQ(kinds(), (std::vector<Kind>{Kind::loading, Kind::queued, Kind::loaded}));
        EXPECT_EQ(states[1].message, OfflineQueuedFailure::savedOfflineMessage());
        const std::vector<PurchaseOrder>& after = states[2].records;
        EXPECT_EQ(after.size(), list.size()) << "the whole list, read again";
        const auto waiting = inList(after, c.id);
        ASSERT_TRUE(waiting);
        EXPECT_TRUE(waiting->queued) << "marked waiting";
        EXPECT_EQ(waiting->status, c.status);
        EXPECT_EQ(inList(after, pending)->status, "approved") << "what the server took stays";
    }
}
