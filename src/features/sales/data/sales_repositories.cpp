#include "features/sales/data/sales_repositories.h"

#include <QFile>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <mutex>

#include "core/cache/json_record_list.h"
#include "core/cache/local_json_cache.h"
#include "core/errors/error_helpers.h"
#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "core/offline/queue_routes.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_api_paths.h"
#include "features/sales/data/sales_collections.h"
#include "features/sales/data/sales_list_files.h"
#include "features/sales/data/sales_requests.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcSalesLists, "kortiva.sales")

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

// How one list is fetched, read and kept.
template <class Model>
struct ListSpec {
    const char* path;  // "/api/v1/quotes"
    QString file;      // "quotes_list"
    QString refusal;   // "Failed to fetch quotes"
    std::optional<std::vector<Model>> (*readFast)(const QByteArray&, bool envelope);
    QByteArray (*write)(const std::vector<Model>&);
};

template <class Model>
std::vector<Model> readEach(const Json& list, ErrorKind kind) {
    std::vector<Model> out;
    for (const Json& row : JsonRecordList::recordsOf(list)) out.push_back(Model::fromJson(row, kind));
    return out;
}

// The reply's models: in one pass, else through the models' fromJson, which throws what is wrong.
template <class Model>
std::vector<Model> modelsOfReply(const ListSpec<Model>& spec, const QByteArray& bytes) {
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

// The list kept last time; a NetworkFailure when there is none, or one of its documents does not
// read. Runs on a worker: it touches nothing but the file at `path`.
template <class Model, class Entity>
FailureOr<std::vector<Entity>> readKeptList(const ListSpec<Model>& spec, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return Failure(NetworkFailure());
    // Read with room after its end, so that the one-pass reader parses the bytes where they are.
    QByteArray bytes;
    const qint64 size = file.size();
    if (size <= 0 || size > std::numeric_limits<qsizetype>::max() - RequestOptions::kRawBodyPadding) {
        bytes = file.readAll();
    } else {
        bytes.reserve(static_cast<qsizetype>(size) + RequestOptions::kRawBodyPadding);
        bytes.resize(static_cast<qsizetype>(size));
        const qint64 read = file.read(bytes.data(), size);
        bytes.resize(static_cast<qsizetype>(std::max<qint64>(read, 0)));
        if (read == size && !file.atEnd()) bytes += file.readAll();  // the file grew meanwhile
    }
    try {
        std::optional<std::vector<Model>> models = spec.readFast(bytes, false);
        if (!models) {
            const Json list = parseJsonOrDiscarded(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (!list.is_array()) return Failure(NetworkFailure());
            models = readEach<Model>(list, ErrorKind::Cache);
        }
        return recordsOf<Model, Entity>(*models, ErrorKind::Cache);
    } catch (const std::exception& e) {
        qCWarning(lcSalesLists).noquote() << "the list" << spec.file << "cannot be read:" << errorText(e);
        return Failure(NetworkFailure());
    }
}

// Who writes a list file next: every fetch takes a number when it starts, and a fetch's list is
// written only when no fetch started after it has written already, so the file ends with the list of
// the latest fetch whatever order the workers finish in.
class ListFileTurns {
public:
    static ListFileTurns& of(const QString& file) {
        static std::mutex guard;
        static std::map<QString, std::unique_ptr<ListFileTurns>> turns;
        const std::lock_guard lock(guard);
        std::unique_ptr<ListFileTurns>& slot = turns[file];
        if (!slot) slot = std::make_unique<ListFileTurns>();
        return *slot;
    }

    std::uint64_t take() {
        const std::lock_guard lock(mutex_);
        return ++taken_;
    }

    // Runs `write` unless a later turn has written already.
    template <class F>
    void writeIfLatest(std::uint64_t turn, F&& write) {
        const std::lock_guard lock(mutex_);
        if (turn < written_) return;
        write();
        written_ = turn;
    }

private:
    std::mutex mutex_;
    std::uint64_t taken_ = 0;
    std::uint64_t written_ = 0;
};

// The server's reply read into records and kept in the list file; runs on a worker. A failure to
// read is thrown as the models' error.
template <class Model, class Entity>
std::vector<Entity> readReply(const ListSpec<Model>& spec, const QByteArray& bytes, const QString& path,
                              std::uint64_t turn) {
    const std::vector<Model> models = modelsOfReply(spec, bytes);
    std::vector<Entity> records = recordsOf<Model, Entity>(models, ErrorKind::UnexpectedReply);
    ListFileTurns::of(path).writeIfLatest(turn, [&] {
        try {
            PrivateFile::write(path, spec.write(models));
        } catch (const std::exception& e) {
            // A copy for offline reading: the list itself is good.
            qCWarning(lcSalesLists).noquote()
                << "the list copy" << spec.file << "was not updated:" << errorText(e);
        }
    });
    return records;
}

// What a worker gives back: the records, or what kept them from being read.
template <class Entity>
struct ReadOutcome {
    std::vector<Entity> records;
    std::exception_ptr error;
};

// The server's list, kept in its file; the list kept last time when the server cannot be reached.
// Reading the list and writing the file grow with the list, so they run on a worker; the caller's
// thread only waits for the result.
template <class Model, class Entity>
QCoro::Task<FailureOr<std::vector<Entity>>> fetchList(std::shared_ptr<HttpClient> client,
                                                      ListSpec<Model> spec) {
    const QString path = LocalJsonCache::file(spec.file);
    const std::uint64_t turn = ListFileTurns::of(path).take();
    RequestOptions request = queueRequest("GET", QString::fromLatin1(spec.path));
    request.decodeJson = false;  // read in one pass below
    HttpResponse response;
    std::exception_ptr error;
    try {
        response = co_await client->request(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    if (error && isNetworkException(error)) {
        QFuture<FailureOr<std::vector<Entity>>> kept =
            QtConcurrent::run([spec, path] { return readKeptList<Model, Entity>(spec, path); });
        co_return co_await kept;
    }
    if (error) co_return failureOf(Call::List, error);
    QFuture<ReadOutcome<Entity>> reading =
        QtConcurrent::run([spec, path, turn, bytes = std::move(response.rawBody)] {
            ReadOutcome<Entity> outcome;
            try {
                outcome.records = readReply<Model, Entity>(spec, bytes, path, turn);
            } catch (...) {
                outcome.error = std::current_exception();
            }
            return outcome;
        });
    ReadOutcome<Entity> outcome = co_await reading;
    if (outcome.error) co_return failureOf(Call::List, outcome.error);
    co_return std::move(outcome.records);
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

ListSpec<QuoteModel> quoteList() {
    return {sales_api::kQuotes, QStringLiteral("quotes_list"), QStringLiteral("Failed to fetch quotes"),
            &sales_lists::readQuotes, &sales_lists::writeQuotes};
}

ListSpec<InvoiceModel> invoiceList() {
    return {sales_api::kInvoices, QStringLiteral("invoices_list"), QStringLiteral("Failed to fetch invoices"),
            &sales_lists::readInvoices, &sales_lists::writeInvoices};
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
    : client_(collaborators.client),
      collection_(collectionOf<QuoteModel>(quoteCollection(), std::move(collaborators), quoteListCopy())) {}

QCoro::Task<FailureOr<std::vector<Quote>>> QuoteRepositoryImpl::getQuotes() {
    return fetchList<QuoteModel, Quote>(client_, quoteList());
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
    return removeFrom(collection_, id);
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
    : client_(collaborators.client),
      collection_(
          collectionOf<InvoiceModel>(invoiceCollection(), std::move(collaborators), invoiceListCopy())) {}

QCoro::Task<FailureOr<std::vector<Invoice>>> InvoiceRepositoryImpl::getInvoices() {
    return fetchList<InvoiceModel, Invoice>(client_, invoiceList());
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
    return removeFrom(collection_, id);
}

}  // namespace kv
