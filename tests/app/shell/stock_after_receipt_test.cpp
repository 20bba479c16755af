// After goods are received on a purchase order, the stock shown on this terminal follows as soon as the
// back office has it: the receipt's hook, as the terminal wires it, brings the catalogue's changes down
// at once instead of at the next scheduled pull.
#include <QTest>

#include <gtest/gtest.h>

#include "../../features/sync/sync_test_support.h"
#include "app/shell/management_tabs.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/text_field.h"
#include "features/purchases/data/purchase_repositories.h"
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"

using namespace kv;

namespace {

class StockAfterReceiptTest : public test::SyncFixture {
protected:
    QWidget window;
    std::shared_ptr<PurchaseOrderBloc> machine;

    void TearDown() override {
        if (machine) machine->close();
        SyncFixture::TearDown();
    }

    double localStock(std::int64_t variantId) {
        const auto rows =
            db->customSelect("SELECT stock_quantity FROM product_variants WHERE remote_id = ?", {variantId});
        return rows.empty() ? -1 : std::get<double>(rows[0]["stock_quantity"]);
    }
};

TEST_F(StockAfterReceiptTest, TheReceivedVariantsStockShowsAsSoonAsTheBackOfficeHasIt) {
    test::await(repo->syncCatalog());
    const double before = localStock(7);  // the demo's olive oil, the approved order's first line
    ASSERT_GE(before, 0);

    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    auto orders = std::make_shared<PurchaseOrderRepository>(
        CollectionCore::Collaborators{.client = client, .queue = queue, .clock = clock, .copy = {}});
    std::optional<PurchaseOrder> approved;
    for (const PurchaseOrder& o : test::await(orders->getPurchaseOrders()))
        if (o.status == "approved") approved = o;
    ASSERT_TRUE(approved.has_value());
    ASSERT_EQ(approved->items[0].variantId, "7");

    window.show();
    machine = std::make_shared<PurchaseOrderBloc>(orders);
    auto* dialog = new PurchaseOrderDetailDialog(
        &window, *approved,
        {.machine = machine,
         .formatPrice = MoneyFormat::fixed({}),
         .print = {},
         .currency = {},
         .goodsReceived = pullStockAfterReceipt([repo = repo] { return repo; })});
    dialog->ui::Dialog::open();
    PurchaseReceiveDialog* receipt = dialog->receive(0);
    ASSERT_NE(receipt, nullptr);
    receipt->quantityField()->setText("5");
    ASSERT_TRUE(receipt->submit());
    ASSERT_TRUE(test::spinUntil([&] { return dialog->order().status == "partial"; }));
    EXPECT_TRUE(test::spinUntil([&] { return localStock(7) == before + 5; }))
        << "the stock kept here is " << localStock(7);
    EXPECT_EQ(localStock(8), [&] {
        for (const Json& v : server.shop().find("products", 601)->at("variants"))
            if (v["id"] == 8) return v["stock_quantity"].get<double>();
        return -1.0;
    }()) << "the other variant as the back office has it";
}

}  // namespace
