/*
 * Pins the exact URL path for the order collection, for one order and for the four actions on it,
 * so a changed prefix, id position or action word fails here.
 */
#include <gtest/gtest.h>

#include "features/purchases/data/purchase_order_paths.h"

using namespace kv;

TEST(PurchaseOrderPathsTest, PathsOfOneOrder) {
    EXPECT_EQ(PurchaseOrderPaths::collection(), "/api/v1/purchase-orders");
    EXPECT_EQ(PurchaseOrderPaths::record("po-7"), "/api/v1/purchase-orders/po-7");
    EXPECT_EQ(PurchaseOrderPaths::payments("po-7"), "/api/v1/purchase-orders/po-7/payments");
    EXPECT_EQ(PurchaseOrderPaths::approve("po-7"), "/api/v1/purchase-orders/po-7/approve");
    EXPECT_EQ(PurchaseOrderPaths::receive("po-7"), "/api/v1/purchase-orders/po-7/receive");
    EXPECT_EQ(PurchaseOrderPaths::cancel("po-7"), "/api/v1/purchase-orders/po-7/cancel");
}
