#include "features/sales/data/sales_repositories.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/cache/json_record_list.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/money/money.h"
#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "core/offline/kept_list.h"
#include "core/offline/queue_routes.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/queued_documents.h"
#include "features/sales/data/sales_api_paths.h"
#include "features/sales/data/sales_collections.h"
#include "features/sales/data/sales_list_files.h"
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
        if (isNetworkException(e)) return withOutcomeOf(NetworkFailure(), e);
        if (errorKind(e) == ErrorKind::Storage) return StorageFailure::of(e);  // the queue's file, here
        return withOutcomeOf(ServerFailure(sales_requests::failureText(call, e)), e);
    } catch (...) {
        //% "Unknown error"
        return ServerFailure(kv::tr("unknown_error"));
    }
}

// How one list is fetched, read and kept.
template <class Model, class Entity>
struct ListSpec {
    const char* path;  // "/api/v1/quotes"
    QString file;      // "quotes_list"
    QString refusal;   // "Failed to fetch quotes", in the shop's language
    std::optional<std::vector<Entity>> (*readRecords)(const QByteArray&, bool envelope);
    std::optional<std::vector<Model>> (*readFast)(const QByteArray&, bool envelope);
    QByteArray (*write)(const std::vector<Model>&);
    std::optional<QByteArray> (*text)(const QByteArray&, bool envelope);
};

template <class Model>
std::vector<Model> readEach(const Json& list, ErrorKind kind) {
    std::vector<Model> out;
    for (const Json& row : JsonRecordList::recordsOf(list)) out.push_back(Model::fromJson(row, kind));
    return out;
}

// The reply's models: in one pass, else through the models' fromJson, which throws what is wrong.
template <class Model, class Entity>
std::vector<Model> modelsOfReply(const ListSpec<Model, Entity>& spec, const QByteArray& bytes) {
    if (auto models = spec.readFast(bytes, true)) return std::move(*models);
    const Json body =
        parseJsonOrDiscarded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return readEach<Model>(ServerEnvelope::asListOfObjects(ServerEnvelope::data(body, spec.refusal)),
                           ErrorKind::UnexpectedReply);
}

template <class Model, class Entity>
std::vector<Entity> recordsOf(const std::vector<Model>& models, ErrorKind kind) {
    std::vector<Entity> out;
    out.reserve(models.size());
    for (const Model& m : models) out.push_back(m.toEntity(kind));
    return out;
}

// The list's bytes read into records (on a worker): the reply's, which is read again to write the
// list file once the records are delivered (its models written one at a time, never all held); or
// the file's, which stays as it is. Most lists read straight into the records; one that does not is
// read through the models, which throw what is wrong: a reply that does not read throws the models'
// error; a file that does not read throws too (it counts as none).
template <class Model, class Entity>
KeptListRead<Entity> readKeptList(const ListSpec<Model, Entity>& spec, const QByteArray& bytes,
                                  bool fromReply) {
    if (std::optional<std::vector<Entity>> records = spec.readRecords(bytes, fromReply)) {
        KeptListRead<Entity> read{.records = std::move(*records), .fileText = {}};
        if (fromReply) {
            read.fileText = [spec, bytes] {
                if (std::optional<QByteArray> text = spec.text(bytes, true)) return std::move(*text);
                return spec.write(modelsOfReply(spec, bytes));
            };
        }
        return read;
    }
    std::optional<std::vector<Model>> models = spec.readFast(bytes, fromReply);
    if (!models && fromReply) models = modelsOfReply(spec, bytes);
    if (!models) {
        const Json list =
            parseJsonOrDiscarded(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!list.is_array())
            throw Exception(QStringLiteral("The list file is not a list"), ErrorKind::Cache);
        models = readEach<Model>(list, ErrorKind::Cache);
    }
    KeptListRead<Entity> read{
        .records =
            recordsOf<Model, Entity>(*models, fromReply ? ErrorKind::UnexpectedReply : ErrorKind::Cache),
        .fileText = {},
    };
    if (fromReply) {
        read.fileText = [write = spec.write, kept = std::make_shared<std::vector<Model>>(
                                                 std::move(*models))] { return write(*kept); };
    }
    return read;
}

// The server's list, kept in its file; the list kept last time when the server cannot be reached.
template <class Model, class Entity>
QCoro::Task<FailureOr<std::vector<Entity>>> fetchList(
    std::shared_ptr<HttpClient> client, ListSpec<Model, Entity> spec,
    std::function<void(std::shared_ptr<const std::vector<Entity>>)> soFar, std::shared_ptr<bool> fromCopy) {
    KeptListSource<Entity> source{
        .path = QString::fromLatin1(spec.path),
        .file = spec.file,
        .read = [spec](const QByteArray& bytes,
                       bool fromReply) { return readKeptList<Model, Entity>(spec, bytes, fromReply); },
        .pageSize = kKeptListPage,
        .progress = std::move(soFar),
    };
    std::exception_ptr error;
    try {
        KeptList<Entity> list = co_await fetchKeptList(std::move(client), std::move(source));
        *fromCopy = list.fromFile;
        co_return std::move(list.records);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::List, error);
}

// The list with the writes waiting in the queue laid over it (sales_queue), on a list thread: a
// year of documents is too long a list to go through on the window's thread. None waiting: the
// list as it is.
template <class Entity>
QCoro::Task<std::vector<Entity>> withQueued(std::vector<Entity> list, std::vector<QueuedOp> writes,
                                            std::vector<Entity> (*lay)(std::vector<Entity>,
                                                                       const std::vector<QueuedOp>&)) {
    if (writes.empty()) co_return list;
    QFuture<std::shared_ptr<std::vector<Entity>>> laying = detail::onWorker<std::vector<Entity>>(
        [list = std::make_shared<std::vector<Entity>>(std::move(list)), writes = std::move(writes), lay] {
            return lay(std::move(*list), writes);
        });
    const std::shared_ptr<std::vector<Entity>> laid = co_await laying;
    co_return std::move(*laid);
}

// A delete: the document leaves the list kept here either way; offline, the delete waits in the
// queue and counts as done.
QCoro::Task<FailureOr<Done>> removeFrom(std::shared_ptr<CollectionCore> collection, std::int64_t id) {
    std::exception_ptr error;
    try {
        const RowWrite write = co_await collection->removeRow(RecordId::of(id));
        co_return Done{.queued = write.status == WriteStatus::Queued};
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Delete, error);
}

// A payment above what the invoice kept here still owes once the payments waiting for it are
// counted; nothing when none wait, or the invoice is not kept here. The invoice is read off this
// thread: the list kept here may be a year of invoices.
QCoro::Task<std::optional<Failure>> beyondWaitingPayments(std::shared_ptr<CollectionCore> invoices,
                                                          std::int64_t invoiceId, double amount) {
    const Money waiting = sales_queue::waitingPayments(invoiceId, invoices->queuedWrites());
    if (waiting == Money()) co_return std::nullopt;
    const std::optional<Json> row = co_await invoices->keptRowLater(RecordId::of(invoiceId));
    if (!row) co_return std::nullopt;
    Money left;
    try {
        left = InvoiceModel::fromJson(*row, ErrorKind::Cache).balanceDue - waiting;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
    if (left < Money()) left = Money();
    if (Money::fromDouble(amount) <= left) co_return std::nullopt;
    //% "This payment is more than the %1 still due once the payments waiting to be sent are counted."
    co_return ServerFailure(kv::tr("queued_payment_beyond_due").arg(left.toString()));
}

ListSpec<QuoteModel, Quote> quoteList() {
    return {
        .path = sales_api::kQuotes,
        .file = QStringLiteral("quotes_list"),
        //% "Failed to fetch quotes"
        .refusal = kv::tr("quotes_fetch_failed"),
        .readRecords = &sales_lists::readQuoteRecords,
        .readFast = &sales_lists::readQuotes,
        .write = &sales_lists::writeQuotes,
        .text = &sales_lists::quotesText,
    };
}

ListSpec<InvoiceModel, Invoice> invoiceList() {
    return {
        .path = sales_api::kInvoices,
        .file = QStringLiteral("invoices_list"),
        //% "Failed to fetch invoices"
        .refusal = kv::tr("invoices_fetch_failed"),
        .readRecords = &sales_lists::readInvoiceRecords,
        .readFast = &sales_lists::readInvoices,
        .write = &sales_lists::writeInvoices,
        .text = &sales_lists::invoicesText,
    };
}

// A write's record: queued, or the server's record read. A record that does not read came with a
// success: the server may have made the write (its outcome is unknown).
template <class Model, class Entity>
FailureOr<Entity> recordOf(const RowWrite& write, Call call) {
    if (write.status == WriteStatus::Queued) return Failure(OfflineQueuedFailure());
    try {
        return Model::fromJson(write.data).toEntity();
    } catch (const std::exception& e) {
        ServerFailure unread(sales_requests::failureText(call, e));
        unread.setOutcomeUnknown();
        return Failure(std::move(unread));
    }
}

}  // namespace

// --- Quotes -------------------------------------------------------------------------------------

QuoteRepositoryImpl::QuoteRepositoryImpl(CollectionCore::Collaborators collaborators)
    : client_(collaborators.client),
      collection_(collectionOf<QuoteModel>(quoteCollection(), std::move(collaborators), quoteListCopy())) {}

QCoro::Task<FailureOr<std::vector<Quote>>> QuoteRepositoryImpl::getQuotes(
    std::function<void(std::shared_ptr<const std::vector<Quote>>)> soFar) {
    const auto collection = collection_;
    const auto fromCopy = fromCopy_;
    auto fetching = fetchList<QuoteModel, Quote>(client_, quoteList(), std::move(soFar), fromCopy);
    FailureOr<std::vector<Quote>> list = co_await fetching;
    const std::vector<QueuedOp> writes = collection->queuedWrites();
    // Without a list kept here, the quotes made offline are still where the user looks for them.
    const bool made = std::any_of(writes.begin(), writes.end(),
                                  [](const QueuedOp& op) { return op.operation == QLatin1String("create"); });
    if (list.isFailure() && !(made && list.failure().kind() == ErrorKind::Network)) co_return list;
    if (list.isFailure()) *fromCopy = true;
    auto laying = withQueued<Quote>(list.isFailure() ? std::vector<Quote>{} : std::move(list).take(), writes,
                                    &sales_queue::withQueuedQuotes);
    co_return co_await laying;
}

QCoro::Task<FailureOr<Quote>> QuoteRepositoryImpl::createQuote(QuoteRequest request) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
        WriteOptions options{.requestId = request.requestId, .shown = sales_queue::shownQuote(request)};
        auto creating = collection->createRow(sales_requests::quoteCreateBody(request), std::move(options));
        const RowWrite write = co_await creating;
        co_return recordOf<QuoteModel, Quote>(write, Call::Create);
    } catch (...) {
        error = std::current_exception();
    }
    // The back office may have made the quote: its error goes with the failure, so that the
    // quotes' machine tells it apart (a server error's status, or none).
    co_return FailureOr<Quote>(failureOf(Call::Create, error),
                               outcomeUnknown(error) ? error : std::exception_ptr());
}

QCoro::Task<FailureOr<Quote>> QuoteRepositoryImpl::updateQuote(std::int64_t id, QuoteRequest request) {
    const auto collection = collection_;
    std::exception_ptr error;
    try {
        // A quote waiting in the queue takes the edit in its queued create, with its names.
        WriteOptions options{.shown = sales_queue::shownQuote(request)};
        auto updating = collection->updateRow(RecordId::of(id), sales_requests::quoteUpdateBody(request),
                                              std::move(options));
        const RowWrite write = co_await updating;
        co_return recordOf<QuoteModel, Quote>(write, Call::Update);
    } catch (...) {
        error = std::current_exception();
    }
    co_return failureOf(Call::Update, error);
}

QCoro::Task<FailureOr<Done>> QuoteRepositoryImpl::deleteQuote(std::int64_t id) {
    return removeFrom(collection_, id);
}

QCoro::Task<FailureOr<Json>> QuoteRepositoryImpl::convertToInvoice(std::int64_t id) {
    const auto collection = collection_;
    // The invoice is made of the quote the back office keeps: not before it has this terminal's.
    if (collection->awaitsItsWrites(RecordId::of(id))) {
        //% "This quote is waiting to be sent; try again once it has reached the back office."
        co_return Failure(CacheFailure(kv::tr("quote_waiting_to_be_sent")));
    }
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
    : client_(collaborators.client),
      collection_(
          collectionOf<InvoiceModel>(invoiceCollection(), std::move(collaborators), invoiceListCopy())) {}

QCoro::Task<FailureOr<std::vector<Invoice>>> InvoiceRepositoryImpl::getInvoices(
    std::function<void(std::shared_ptr<const std::vector<Invoice>>)> soFar) {
    const auto collection = collection_;
    auto fetching = fetchList<InvoiceModel, Invoice>(client_, invoiceList(), std::move(soFar), fromCopy_);
    FailureOr<std::vector<Invoice>> list = co_await fetching;
    if (list.isFailure()) co_return list;
    auto laying = withQueued<Invoice>(std::move(list).take(), collection->queuedWrites(),
                                      &sales_queue::withQueuedInvoices);
    co_return co_await laying;
}

QCoro::Task<FailureOr<Invoice>> InvoiceRepositoryImpl::recordPayment(std::int64_t invoiceId, double amount,
                                                                     QString method,
                                                                     std::optional<QString> requestId) {
    const auto collection = collection_;
    // With payments of this invoice still waiting in the queue, the server does not know of them
    // yet: what it would take is held to what they leave, so the same money is never taken twice.
    const std::optional<Failure> tooMuch = co_await beyondWaitingPayments(collection, invoiceId, amount);
    if (tooMuch) co_return *tooMuch;
    std::exception_ptr error;
    try {
        // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
        WriteOptions options{.requestId = std::move(requestId)};
        auto paying = collection->actOnRow(RecordId::of(invoiceId), QStringLiteral("record_payment"),
                                           sales_requests::paymentBody(amount, method), std::move(options));
        const RowWrite write = co_await paying;
        co_return recordOf<InvoiceModel, Invoice>(write, Call::Payment);
    } catch (...) {
        error = std::current_exception();
    }
    // The back office may have taken the payment (its outcome unknown): its error goes with the
    // failure, so that the invoices' machine tells it apart (a server error's status, or none).
    co_return FailureOr<Invoice>(failureOf(Call::Payment, error),
                                 outcomeUnknown(error) ? error : std::exception_ptr());
}

QCoro::Task<FailureOr<Done>> InvoiceRepositoryImpl::deleteInvoice(std::int64_t id) {
    return removeFrom(collection_, id);
}

}  // namespace kv
