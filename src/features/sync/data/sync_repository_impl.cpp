#include "features/sync/data/sync_repository_impl.h"

#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/json/json_fields.h"
#include "core/network/server_envelope.h"
#include "features/device/data/auth_interceptor.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "features/sync/data/order_dto.h"
#include "features/sync/data/sync_bookmarks.h"

Q_LOGGING_CATEGORY(lcSync, "kortiva.sync")

namespace kv {
namespace {

// The server took an order but this terminal could not mark it sent (its database refused the
// write): the order is still pending here and goes up again, so the failure must be shown.
class UnrecordedAcknowledgement : public Exception {
public:
    explicit UnrecordedAcknowledgement(QString message) : Exception(std::move(message), ErrorKind::Cache) {}
};

// What the worker thread of a pull hands back.
struct PullOutcome {
    CatalogPullReader::Result import;
    db::ProductTextsUpdate search;
    std::exception_ptr error;
};

}  // namespace

const QString& SyncRepositoryImpl::authFailedMessage() {
    static const QString m = QStringLiteral("Auth Failed during Order Sync");
    return m;
}

SyncRepositoryImpl::SyncRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                       std::shared_ptr<DeviceRepository> device,
                                       std::shared_ptr<OrderRepository> orders,
                                       std::shared_ptr<HttpClient> client, std::shared_ptr<SecureStore> store,
                                       std::shared_ptr<Clock> clock)
    : database_(std::move(database)),
      device_(std::move(device)),
      orders_(std::move(orders)),
      client_(std::move(client)),
      store_(std::move(store)),
      clock_(std::move(clock)) {}

// --- Catalogue pull ------------------------------------------------------------------------------

QCoro::Task<> SyncRepositoryImpl::syncCatalog(CatalogPullOptions options) {
    try {
        co_await pullCatalog(std::move(options));
    } catch (const Failure&) {
        throw;
    } catch (const HttpException& e) {
        throw ServerFailure(extractHttpErrorMessage(e));
    } catch (const std::exception& e) {
        throw ServerFailure(friendlyErrorMessage(e));
    }
}

QCoro::Task<> SyncRepositoryImpl::pullCatalog(CatalogPullOptions options) {
    // The reply and the import's worker outlive whoever let go of this repository meanwhile: what
    // they bring is still written, the search handed its texts and the bookmark moved.
    const auto self = keepAlive();
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) throw ServerFailure(QStringLiteral("Terminal not authorized"));

    bool full = options.full;
    QString since;
    if (!full) {
        if (options.since) {
            since = SyncBookmarks::format(*options.since);
        } else if (const auto stored = store_->read(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
                   stored && SyncBookmarks::parse(*stored)) {
            since = *stored;
        }
        full = since.isEmpty();
    }

    // Taken before the request: whatever the server changes from here on is newer than the bookmark.
    const QDateTime startedAt = clock_->now();
    QueryParams query;
    if (!full) query.emplace_back(QStringLiteral("since"), since);
    RequestOptions request{QStringLiteral("GET"), QString::fromLatin1(kPullPath), query,
                           AuthInterceptor::credentialHeaders(*terminal)};
    request.decodeJson = false;  // read in one pass by the import, never held as a document
    request.bulk = true;         // the whole catalogue: the long deadline of bulk transfers
    HttpResponse response = co_await client_->request(std::move(request));

    // The reply is read and written on a worker thread with a connection of its own, in one
    // transaction (a full pull wipes and imports in it): the window keeps painting and reading the
    // previous catalogue until the commit. Nothing is written when any part of the reply is wrong.
    const auto database = database_;
    auto connection = std::shared_ptr<db::SqliteConnection>(database->openWorkerConnection());
    const auto mode = full ? db::CatalogWriter::Mode::Replace : db::CatalogWriter::Mode::Merge;
    // Named before the co_await: g++ 12 destroys a temporary made inside a co_await expression twice.
    auto work = [body = std::move(response.rawBody), connection = std::move(connection), mode]() mutable {
        auto result = std::make_shared<PullOutcome>();
        try {
            // A delta names the products it wrote, which the search reads again one by one; a full
            // pull has the search's texts built here from what was just committed.
            std::optional<db::ProductChangeLog> written;
            if (mode == db::CatalogWriter::Mode::Merge) written.emplace(*connection);
            result->import =
                CatalogPullReader::import(std::string_view(body.constData(), body.size()),
                                          static_cast<std::size_t>(body.capacity()), *connection, mode);
            body = QByteArray();  // the reply's memory goes back here, not on the window's thread
            result->search = db::ProductTextsUpdate::after(*connection, written ? &*written : nullptr);
        } catch (...) {
            result->error = std::current_exception();
        }
        body = QByteArray();
        connection.reset();
        return result;
    };
    database->productSearch().beginExternalBuild();
    QFuture<std::shared_ptr<PullOutcome>> running = QtConcurrent::run(std::move(work));
    const std::shared_ptr<PullOutcome> outcome = co_await running;
    if (outcome->error) {
        database->productSearch().abandonExternalBuild();
        std::rethrow_exception(outcome->error);
    }

    std::shared_ptr<db::ProductTexts> replaced =
        database->productSearch().adopt(std::move(outcome->search), outcome->import.tables);
    if (replaced) {
        // Freed off this thread: the last owner is the task, which runs and ends on the pool.
        auto freeing = QtConcurrent::run([texts = std::move(replaced)]() mutable { texts.reset(); });
    }
    recordSync(startedAt, full);
    const auto& counts = outcome->import.counts;
    qCInfo(lcSync).noquote() << (full ? "full" : "delta") << "catalogue pull:" << counts.categories
                             << "categories," << counts.products << "products," << counts.variants
                             << "variants," << counts.customers << "customers";
}

void SyncRepositoryImpl::recordSync(const QDateTime& startedAt, bool full) {
    const QString text = SyncBookmarks::format(startedAt);
    store_->write(QString::fromLatin1(SyncBookmarks::kLastDeltaKey), text);
    if (full) store_->write(QString::fromLatin1(SyncBookmarks::kLastFullKey), text);
}

std::optional<QDateTime> SyncRepositoryImpl::getLastDeltaSyncTime() {
    const auto text = store_->read(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
    if (!text) return std::nullopt;
    return SyncBookmarks::parse(*text);
}

Json SyncRepositoryImpl::getSettings() {
    Json settings = Json::object();
    for (const auto& row : database_->settings().select()) {
        const Json* value = json::valueAt(row.value, "v");
        settings[row.key] = value ? *value : Json();
    }
    return settings;
}

// --- Order push ----------------------------------------------------------------------------------

QCoro::Task<> SyncRepositoryImpl::syncOrders() {
    // Each push's reply is recorded on its order, whoever let go of this repository meanwhile.
    const auto self = keepAlive();
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) co_return;
    const Headers headers = AuthInterceptor::credentialHeaders(*terminal);

    const std::vector<Order> pending = orders_->getPendingOrders();
    for (const auto& order : pending) {
        try {
            co_await pushOrder(order, headers);
        } catch (const UnrecordedAcknowledgement&) {
            // The server has the sale; this terminal cannot write that down. Every other order
            // would meet the same local failure: the push stops and says so.
            throw;
        } catch (const std::exception& e) {
            // A refused token or an unreachable server ends the push: every other order would meet
            // the same. Anything else concerns this order alone.
            const ErrorKind kind = errorKind(e);
            if (kind == ErrorKind::NotAuthorised) {
                throw Exception(authFailedMessage(), kind);
            }
            if (isUnreachable(kind)) throw Exception(unreachableServerMessage(), kind);
            qCWarning(lcSync).noquote()
                << "order" << order.uuid << "not pushed, kept for the next sync:" << errorText(e);
        }
    }
}

const Json* SyncRepositoryImpl::acknowledgementOf(const Json& synced, const QString& uuid) {
    for (const Json& entry : synced) {
        const json::Fields fields(entry, QStringLiteral("The order push reply's order"));
        const auto named = fields.optionalText("uuid");
        // The older shape: the one entry answers the one order pushed.
        if (!named && synced.size() == 1) return &entry;
        if (named && *named == uuid) return &entry;
    }
    return nullptr;
}

QCoro::Task<> SyncRepositoryImpl::pushOrder(const Order& order, const Headers& headers) {
    const Json body{{"orders", Json::array({OrderDto::fromDomain(order).toJson()})}};
    const HttpResponse response = co_await client_->post(QString::fromLatin1(kPushPath), body, headers);
    if (!ServerEnvelope::isSuccess(response.data)) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    const json::Fields reply(response.data, QStringLiteral("The order push reply"));
    const Json* data = reply.optionalObject("data");
    if (!data) co_return;
    const json::Fields result(*data, QStringLiteral("The order push reply's data"));
    if (!result.hasValue("synced_orders")) co_return;
    const Json* entry = acknowledgementOf(result.list("synced_orders"), order.uuid);
    if (!entry) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    const QString reference =
        json::Fields(*entry, QStringLiteral("The order push reply's order")).text("reference");
    if (reference.trimmed().isEmpty()) {
        qCWarning(lcSync).noquote() << "order" << order.uuid
                                    << "acknowledged without a reference, kept for the next sync";
        co_return;
    }
    if (!order.id) co_return;
    try {
        orders_->markAsSynced(*order.id, reference);
    } catch (const std::exception& e) {
        qCCritical(lcSync).noquote() << "order" << order.uuid << "was taken by the server as" << reference
                                     << "but could not be marked sent on this terminal:" << errorText(e);
        throw UnrecordedAcknowledgement(
            QStringLiteral("The server took sale %1, but this terminal could not record it: %2")
                .arg(reference, friendlyErrorMessage(e)));
    }
}

}  // namespace kv
