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

    // A quote of one line for the demo shop's first customer: one mint tea at 35, valid 30 days.
    static QuoteRequest oneLineQuote() {
        QuoteRequest r{.customerId = 1,
                       .quoteDate = QDateTime::currentDateTime(),
                       .validUntil = QDateTime::currentDateTime().addDays(30),
                       .status = {},
                       .notes = {},
                       .terms = {},
                       .items = {}};
        r.items.push_back({.productId = 201,
                           .variantId = std::nullopt,
                           .quantity = 1,
                           .unitPrice = ExactAmount::of(35),
                           .discountType = "amount",
                           .discountValue = ExactAmount::of(0),
                           .taxRate = 10});
        return r;
    }
};

}  // namespace kv::test
