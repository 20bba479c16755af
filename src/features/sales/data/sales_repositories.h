#pragma once

#include <memory>

#include "core/offline/offline_collection.h"
#include "features/sales/domain/repositories/invoice_repository.h"
#include "features/sales/domain/repositories/quote_repository.h"

namespace kv {

// The quote repository over its offline collection (sales_collections.h): the server first, the
// list file "quotes_list" when the server cannot be reached, and the offline queue for writes made
// meanwhile. Whether a failure is a network failure is decided by the error's kind. A call under way
// keeps what it needs alive, so the repository may go while a request is out.
//
// The lists are read in one pass from the reply's bytes and from the file (sales_list_files.h), all
// or nothing: one document that does not read fails the list (from the server: a ServerFailure, and
// the file is left as it was; from the file: as if there were none, a NetworkFailure).
class QuoteRepositoryImpl final : public QuoteRepository {
public:
    // The collection's collaborators; an empty copy means the list file "quotes_list".
    explicit QuoteRepositoryImpl(CollectionCore::Collaborators collaborators);

    QCoro::Task<FailureOr<std::vector<Quote>>> getQuotes(
        std::function<void(std::shared_ptr<const std::vector<Quote>>)> soFar = {}) override;
    QCoro::Task<FailureOr<Quote>> createQuote(QuoteRequest request) override;
    QCoro::Task<FailureOr<Quote>> updateQuote(std::int64_t id, QuoteRequest request) override;
    QCoro::Task<FailureOr<Done>> deleteQuote(std::int64_t id) override;
    QCoro::Task<FailureOr<Json>> convertToInvoice(std::int64_t id) override;
    bool lastListFromCopy() const override { return *fromCopy_; }

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<CollectionCore> collection_;
    std::shared_ptr<bool> fromCopy_ = std::make_shared<bool>(false);
};

class InvoiceRepositoryImpl final : public InvoiceRepository {
public:
    // An empty copy means the list file "invoices_list".
    explicit InvoiceRepositoryImpl(CollectionCore::Collaborators collaborators);

    QCoro::Task<FailureOr<std::vector<Invoice>>> getInvoices(
        std::function<void(std::shared_ptr<const std::vector<Invoice>>)> soFar = {}) override;
    QCoro::Task<FailureOr<Invoice>> recordPayment(std::int64_t invoiceId, double amount, QString method,
                                                  std::optional<QString> requestId = {}) override;
    QCoro::Task<FailureOr<Done>> deleteInvoice(std::int64_t id) override;
    bool lastListFromCopy() const override { return *fromCopy_; }

private:
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<CollectionCore> collection_;
    std::shared_ptr<bool> fromCopy_ = std::make_shared<bool>(false);
};

}  // namespace kv
