#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/failure_or.h"

namespace kv {

// The back office's invoices, with the failures of QuoteRepository.
class InvoiceRepository {
public:
    virtual ~InvoiceRepository() = default;

    // The whole list; `soFar` hears the invoices read so far while a long list comes page by page.
    virtual QCoro::Task<FailureOr<std::vector<Invoice>>> getInvoices(
        std::function<void(std::shared_ptr<const std::vector<Invoice>>)> soFar = {}) = 0;
    // Whether the list given last is the one kept on this terminal, read while the back office could
    // not be reached (not what the back office holds now).
    virtual bool lastListFromCopy() const { return false; }
    // The invoice as the server keeps it after the payment. `method`: "cash", "card",
    // "bank_transfer", "check". `requestId`: the payment form's client request id, sent on every try
    // of that form (one per form, so that recording it again after an unknown outcome, such as a
    // 500, takes the money once); empty: a new one.
    virtual QCoro::Task<FailureOr<Invoice>> recordPayment(std::int64_t invoiceId, double amount,
                                                          QString method,
                                                          std::optional<QString> requestId = {}) = 0;
    virtual QCoro::Task<FailureOr<Done>> deleteInvoice(std::int64_t id) = 0;
};

}  // namespace kv
