#include "features/sales/data/sales_repositories.h"

#include "core/errors/error_helpers.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_collections.h"
#include "features/sales/data/sales_requests.h"

namespace kv {
namespace {

using sales_requests::Call;

template <class Model>
std::shared_ptr<CollectionCore> collectionOf(CollectionDescription description,
                                             CollectionCore::Collaborators collaborators,
                                             std::shared_ptr<CollectionCopy> defaultCopy) {
    if (!collaborators.copy) collaborators.copy = std::move(defaultCopy);
    // A record the server gives must read, dates included, before anything is kept.
    return std::make_shared<CollectionCore>(std::move(description), std::move(collaborators),
                                            [](const Json& row) { (void)Model::fromJson(row).toEntity(); });
}

Failure failureOf(Call call, std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (isNetworkException(e)) return NetworkFailure();
        return ServerFailure(sales_requests::failureText(call, e));
    } catch (...) {
        return ServerFailure(QStringLiteral("Unknown error"));
    }
}

// The records of a list, all or nothing: one row that cannot be read fails the list. A list kept
// here that cannot be read is as good as none.
template <class Model, class Entity>
FailureOr<std::vector<Entity>> recordsOf(const RowList& list) {
    const ErrorKind kind = list.fromCopy ? ErrorKind::Cache : ErrorKind::UnexpectedReply;
    std::vector<Entity> out;
    out.reserve(list.rows.size());
    try {
        for (const Json& row : list.rows) out.push_back(Model::fromJson(row, kind).toEntity(kind));
    } catch (const std::exception& e) {
        if (list.fromCopy) return Failure(NetworkFailure());
        return Failure(ServerFailure(sales_requests::failureText(Call::List, e)));
    }
    return out;
}

// A write's record: queued, or the server's record read.
template <class Model, class Entity>
FailureOr<Entity> recordOf(const RowWrite& write, Call call) {
    if (write.status == WriteStatus::Queued) return Failure(OfflineQueuedFailure());
    try {
        return Model::fromJson(write.data).toEntity();
    } catch (const std::exception& e) {
        return Failure(ServerFailure(sales_requests::failureText(call, e)));
    }
}

}  // namespace

// --- Quotes -------------------------------------------------------------------------------------

QuoteRepositoryImpl::QuoteRepositoryImpl(CollectionCore::Collaborators collaborators)
    : collection_(collectionOf<QuoteModel>(quoteCollection(), std::move(collaborators), quoteListCopy())) {}

QCoro::Task<FailureOr<std::vector<Quote>>> QuoteRepositoryImpl::getQuotes() {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowList list = co_await collection->listRows();
        co_return recordsOf<QuoteModel, Quote>(list);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::List, error);
}

QCoro::Task<FailureOr<Quote>> QuoteRepositoryImpl::createQuote(QuoteRequest request) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowWrite write = co_await collection->createRow(sales_requests::quoteCreateBody(request));
        co_return recordOf<QuoteModel, Quote>(write, Call::Create);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Create, error);
}

QCoro::Task<FailureOr<Quote>> QuoteRepositoryImpl::updateQuote(std::int64_t id, QuoteRequest request) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowWrite write =
            co_await collection->updateRow(RecordId::of(id), sales_requests::quoteUpdateBody(request));
        co_return recordOf<QuoteModel, Quote>(write, Call::Update);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Update, error);
}

QCoro::Task<FailureOr<Done>> QuoteRepositoryImpl::deleteQuote(std::int64_t id) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        // Removed from the list kept here either way; offline, the delete waits in the queue.
        co_await collection->removeRow(RecordId::of(id));
        co_return Done{};
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Delete, error);
}

QCoro::Task<FailureOr<Json>> QuoteRepositoryImpl::convertToInvoice(std::int64_t id) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowWrite write =
            co_await collection->actOnRow(RecordId::of(id), QStringLiteral("convert_to_invoice"));
        if (write.status == WriteStatus::Queued) co_return Failure(OfflineQueuedFailure());
        co_return write.data;
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Convert, error);
}

// --- Invoices -----------------------------------------------------------------------------------

InvoiceRepositoryImpl::InvoiceRepositoryImpl(CollectionCore::Collaborators collaborators)
    : collection_(
          collectionOf<InvoiceModel>(invoiceCollection(), std::move(collaborators), invoiceListCopy())) {}

QCoro::Task<FailureOr<std::vector<Invoice>>> InvoiceRepositoryImpl::getInvoices() {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowList list = co_await collection->listRows();
        co_return recordsOf<InvoiceModel, Invoice>(list);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::List, error);
}

QCoro::Task<FailureOr<Invoice>> InvoiceRepositoryImpl::recordPayment(std::int64_t invoiceId, double amount,
                                                                     QString method) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        const RowWrite write =
            co_await collection->actOnRow(RecordId::of(invoiceId), QStringLiteral("record_payment"),
                                          sales_requests::paymentBody(amount, method));
        co_return recordOf<InvoiceModel, Invoice>(write, Call::Payment);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Payment, error);
}

QCoro::Task<FailureOr<Done>> InvoiceRepositoryImpl::deleteInvoice(std::int64_t id) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        co_await collection->removeRow(RecordId::of(id));
        co_return Done{};
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Delete, error);
}

}  // namespace kv
