#pragma once

#include <memory>

#include "back_office_fixture.h"
#include "features/sales/data/sales_queue_routes.h"
#include "features/sales/data/sales_repositories.h"

namespace kv::test {

// The quote and invoice repositories over the demo shop's back office on loopback, with the offline
// queue holding their routes.
class SalesFixture : public BackOfficeFixture {
protected:
    std::shared_ptr<QuoteRepositoryImpl> quotes;
    std::shared_ptr<InvoiceRepositoryImpl> invoices;

    void SetUp() override {
        BackOfficeFixture::SetUp();
        if (HasFatalFailure()) return;
        addSalesQueueRoutes(*queue);
        quotes = std::make_shared<QuoteRepositoryImpl>(collaborators());
        invoices = std::make_shared<InvoiceRepositoryImpl>(collaborators());
    }
};

}  // namespace kv::test
