#pragma once

#include <memory>

#include "back_office_fixture.h"
#include "features/purchases/data/purchase_queue_routes.h"
#include "features/purchases/data/purchase_repositories.h"

namespace kv::test {

// The purchase order and supplier repositories over the demo shop's back office on loopback, with
// the offline queue holding their routes.
class PurchasesFixture : public BackOfficeFixture {
protected:
    std::shared_ptr<PurchaseOrderRepository> orders;
    std::shared_ptr<SupplierRepository> suppliers;

    void SetUp() override {
        BackOfficeFixture::SetUp();
        if (HasFatalFailure()) return;
        addPurchaseQueueRoutes(*queue);
        orders = std::make_shared<PurchaseOrderRepository>(collaborators());
        suppliers = std::make_shared<SupplierRepository>(client);
    }

    using BackOfficeFixture::listFile;
    static Json listFile() { return listFile("purchase_orders_list"); }

    // The id of the demo's first order of that status.
    QString idOf(const char* status) {
        for (const auto& o : server.shop().collection("purchase_orders")) {
            if (o["status"] == status) return QString::fromStdString(o["id"].get<std::string>());
        }
        ADD_FAILURE() << "no order " << status;
        return {};
    }
    Json serverOrder(const QString& id) {
        return *server.shop().find("purchase_orders", Json(id.toStdString()));
    }
};

}  // namespace kv::test
