/*
 * Moves data both ways between the server and the local database: one path pulls the catalogue,
 * the other pushes pending orders. A pull settles on full or delta, sends the request with the
 * terminal's credentials, checks the envelope, writes the records, and only then moves the
 * bookmarks in the secure store, where the next delta finds its starting point. A push sends the
 * pending orders one after another and marks an order as synced once the reply lists it.
 */
#include "features/pos/data/sync/sync_repository_impl.h"

#include <QLoggingCategory>

#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/json/json_fields.h"
#include "core/network/server_envelope.h"
#include "features/device/data/auth_interceptor.h"
#include "features/pos/data/sync/catalog_payload.h"
#include "features/pos/data/sync/order_dto.h"
#include "features/pos/data/sync/sync_bookmarks.h"

Q_LOGGING_CATEGORY(lcSync, "kortiva.sync")

namespace kv {

// The text is a function-local static, so the returned reference stays valid for the life of the
// program.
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
    // The first matching handler wins, so the order matters: a Failure raised inside pullCatalog
    // already carries its message and passes unchanged, and the general handler comes last. Other
    // standard exceptions leave as ServerFailure.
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
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) throw ServerFailure(QStringLiteral("Terminal not authorized"));

    // An explicit `since` in the options goes before the stored bookmark, and the bookmark counts
    // only if it parses. With neither, `since` stays empty and the pull becomes a full one: a
    // first run without a bookmark asks for everything even though options.full is false.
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
    RequestOptions request{QStringLiteral("GET"),
                           QString::fromLatin1(kPullPath),
                           std::move(query),
                           AuthInterceptor::credentialHeaders(*terminal),
                           {}};
    request.bulk = true;  // the whole catalogue: the long deadline of bulk transfers
    const HttpResponse response = co_await client_->request(std::move(request));

    const Json& body = response.data;
    if (!body.is_object()) throw ServerFailure(QStringLiteral("Invalid response format"));
    if (!ServerEnvelope::isSuccess(body)) {
        throw ServerFailure(ServerEnvelope::messageOr(body, QStringLiteral("Sync failed")));
    }
    // The object check above has to come first, because value() throws on any other JSON type. A
    // reply without "data" hands fromJson a null value.
    const CatalogPayload payload = CatalogPayload::fromJson(body.value("data", Json()));

    // Both lists are converted before the database is touched, so a record that throws here leaves
    // the stored catalogue as it was.
    const auto categories = payload.importCategories();
    const auto products = payload.importProducts();
    // The flag that left `since` out of the query also picks the write, so a reply asked for as a
    // delta never reaches replaceCatalog.
    if (full) {
        database_->replaceCatalog(categories, payload.customers, products, payload.settings);
    } else {
        database_->insertCatalog(categories, payload.customers, products, payload.settings);
    }
    // Comes after the database call: if anything above throws, the old bookmark stays and the next
    // delta asks again from the earlier moment.
    recordSync(startedAt, full);
    qCInfo(lcSync).noquote() << (full ? "full" : "delta") << "catalogue pull:" << payload.categories.size()
                             << "categories," << payload.products.size() << "products,"
                             << payload.customers.size() << "customers";
}

// A delta moves only the delta bookmark, a full pull moves both. After a full pull at 09:00 and a
// delta at 09:30 the delta key holds 09:30 and the full key still 09:00.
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

// Each stored value is wrapped in an object under "v" and is unwrapped here: a row "tax" holding
// {"v": 5} gives "tax": 5. A row without "v" stays in the result as null.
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
    // Without an authorised terminal the push ends quietly and the orders stay pending, whereas
    // pullCatalog throws in the same case.
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) co_return;
    const Headers headers = AuthInterceptor::credentialHeaders(*terminal);

    const std::vector<Order> pending = orders_->getPendingOrders();
    for (const auto& order : pending) {
        std::optional<QString> stop;
        try {
            co_await pushOrder(order, headers);
        } catch (const std::exception& e) {
            // A refused token or an unreachable server ends the push: every other order would meet
            // the same. Anything else concerns this order alone.
            const ErrorKind kind = errorKind(e);
            // Throwing from here leaves the loop, but orders already pushed keep their mark. With
            // three pending orders and the server lost at the second, the first is synced and the
            // third is not sent.
            if (kind == ErrorKind::NotAuthorised) {
                throw Exception(authFailedMessage(), kind);
            }
            if (isUnreachable(kind)) throw Exception(unreachableServerMessage(), kind);
            qCWarning(lcSync).noquote()
                << "order" << order.uuid << "not pushed, kept for the next sync:" << errorText(e);
        }
    }
}

// Returns without marking the order when the reply does not acknowledge it, so a normal return
// does not mean that it was synced. Exceptions go to syncOrders, which decides whether the push
// goes on.
QCoro::Task<> SyncRepositoryImpl::pushOrder(const Order& order, const Headers& headers) {
    const Json body{{"orders", Json::array({OrderDto::fromDomain(order).toJson()})}};
    const HttpResponse response = co_await client_->post(QString::fromLatin1(kPushPath), body, headers);
    if (!ServerEnvelope::isSuccess(response.data)) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    const json::Fields reply(response.data, QStringLiteral("The order push reply"));
    const Json* data = reply.optionalObject("data");
    // A successful reply that lacks the data object or its "synced_orders" also leaves the order
    // unmarked.
    if (!data) co_return;
    const json::Fields result(*data, QStringLiteral("The order push reply's data"));
    if (!result.hasValue("synced_orders")) co_return;
    const Json& synced = result.list("synced_orders");
    if (synced.empty()) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    // The request carried a single order, so the first entry is taken as its answer. The reference
    // is read before marking: if reading it throws, the order stays pending.
    const QString reference =
        json::Fields(synced.front(), QStringLiteral("The order push reply's first order")).text("reference");
    if (order.id) orders_->markAsSynced(*order.id, reference);
}

}  // namespace kv
