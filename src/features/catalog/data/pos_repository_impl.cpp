/*
 * Routes each repository call to an offline collection, the local catalogue queries, the customer
 * store or, for stock, one server call. Product, category and staff writes follow one path: the
 * public method picks its collection, a free coroutine hands it the payload and awaits the
 * outcome, then turns that outcome into what the caller expects. An offline create ends in
 * OfflineQueuedException, while an offline update or delete returns normally. The collections are
 * made at first use and then kept, so the offline queue is not needed while the repository is
 * being constructed.
 */
#include "features/catalog/data/pos_repository_impl.h"

#include <QLoggingCategory>

#include <utility>

#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "core/offline/offline_collection.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/server_first.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/device/hardware/hardware_service.h"

// Carries the one failure adjustStock swallows: a local stock write that went wrong after the
// server took the adjustment.
Q_LOGGING_CATEGORY(lcStockCopy, "kortiva.catalog.stock")

namespace kv {
namespace {

// What an update made offline gives back: the record as it will be once the update is sent.
Json offlineForm(std::int64_t id, const Json& payload) {
    // Order matters: a payload that has its own "id" replaces the given one, and the pending mark
    // goes in last so that no payload field can overwrite it. Id 7 with {"price": 5} gives id 7,
    // price 5 and the mark set to true.
    Json offline{{"id", id}};
    for (const auto& [key, value] : payload.items()) offline[key] = value;
    offline[kOfflinePendingKey] = true;
    return offline;
}

using StaffCollection = std::shared_ptr<OfflineCollection<Json>>;

// The collection is taken by value, here and in the helpers below, so the coroutine's frame shares
// ownership and the call can finish even if the repository goes away during the wait.
QCoro::Task<std::vector<Json>> listOf(StaffCollection collection) {
    const CollectionList<Json> list = co_await collection->list();
    co_return list.records();
}

// A create made offline has no record yet: the caller learns that it waits in the queue.
QCoro::Task<Json> createIn(StaffCollection collection, Json payload, WriteOptions options) {
    const WriteOutcome<Json> outcome = co_await collection->create(std::move(payload), std::move(options));
    if (outcome.isQueued()) throw OfflineQueuedException();
    // A save the server kept without returning a record gives a default Json, so callers must not
    // assume fields are present.
    co_return outcome.record.value_or(Json());
}

// Unlike createIn, a queued write does not throw: the id is already known, so the caller can be
// given a record to show at once.
QCoro::Task<Json> updateIn(StaffCollection collection, std::int64_t id, Json payload, WriteOptions options) {
    // Copied before the payload is moved into the collection, because offlineForm needs its fields
    // after the wait.
    const Json sent = payload;
    const WriteOutcome<Json> outcome =
        co_await collection->update(RecordId::of(id), std::move(payload), std::move(options));
    if (outcome.isQueued()) co_return offlineForm(id, sent);
    co_return outcome.record.value_or(Json());
}

// The outcome is dropped, so a caller cannot tell a queued delete from one the server has done;
// errors still reach it as exceptions.
QCoro::Task<> removeFrom(StaffCollection collection, std::int64_t id) {
    co_await collection->remove(RecordId::of(id));
}

// A product or category write as the catalogue's callers know it.
SavedRecord savedRecordOf(const WriteOutcome<Json>& outcome, std::optional<std::int64_t> id) {
    // Updates and deletes pass the id they were called with; a create passes none and takes the id
    // from the outcome, which may lack one too.
    if (!id) id = outcome.id.toInteger();
    // Temporary ids of items made offline are negative and must not pass for server ids: 42 stays,
    // while -3 or 0 leaves the saved record without an id.
    if (id && *id <= 0) id.reset();
    return SavedRecord{.id = id, .warning = outcome.warning, .queued = outcome.isQueued()};
}

using CatalogCollection = std::shared_ptr<OfflineCollection<Json>>;

// A create made offline has no record yet: the caller learns that it waits in the queue.
QCoro::Task<SavedRecord> createCatalog(CatalogCollection collection, Json payload,
                                       std::optional<QString> imagePath, std::optional<QString> requestId) {
    // Named first: g++ 12 destroys a temporary made inside a co_await expression twice.
    WriteOptions options{.headers = {}, .picture = std::move(imagePath), .requestId = std::move(requestId)};
    const WriteOutcome<Json> outcome = co_await collection->create(std::move(payload), std::move(options));
    if (outcome.isQueued()) throw OfflineQueuedException();
    co_return savedRecordOf(outcome, std::nullopt);
}

// A queued update comes back as a normal SavedRecord with its queued flag set, so callers must
// read that flag to know whether the server has the change.
QCoro::Task<SavedRecord> updateCatalog(CatalogCollection collection, std::int64_t id, Json payload,
                                       std::optional<QString> imagePath) {
    WriteOptions options{.headers = {}, .picture = std::move(imagePath)};
    RecordId recordId = RecordId::of(id);
    const WriteOutcome<Json> outcome =
        co_await collection->update(std::move(recordId), std::move(payload), std::move(options));
    co_return savedRecordOf(outcome, id);
}

// Reports a queued delete through the flag as well, in contrast to removeFrom, which gives nothing
// back.
QCoro::Task<SavedRecord> removeCatalog(CatalogCollection collection, std::int64_t id) {
    RecordId recordId = RecordId::of(id);
    const WriteOutcome<Json> outcome = co_await collection->remove(std::move(recordId));
    co_return savedRecordOf(outcome, id);
}

}  // namespace

const QString& PosRepositoryImpl::usersListName() {
    // Static because a reference is returned. Taking the name from the collection's description
    // keeps it equal to the list file the staff collection uses.
    static const QString name = UserRemoteDataSource::collection().listFile;
    return name;
}

const QString& PosRepositoryImpl::localCopyWarning() {
    return CollectionCore::localCopyWarning();
}

const QString& PosRepositoryImpl::offlineItemSentMessage() {
    return CollectionCore::sentAlreadyMessage();
}

// Collaborators left empty get their defaults here. The queries and the customer store are built
// from the member db_, as the parameter has been moved from by then; db_ must therefore stay
// declared before queries_ and customers_ in the class, since members are initialised in
// declaration order.
PosRepositoryImpl::PosRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                     std::shared_ptr<ProductRemoteDataSource> products,
                                     std::shared_ptr<CategoryRemoteDataSource> categories,
                                     std::shared_ptr<UserRemoteDataSource> users,
                                     std::shared_ptr<StockRemoteDataSource> stock,
                                     Collaborators collaborators)
    : db_(std::move(database)),
      products_(std::move(products)),
      categories_(std::move(categories)),
      users_(std::move(users)),
      stock_(std::move(stock)),
      queue_(std::move(collaborators.queue)),
      clock_(collaborators.clock ? std::move(collaborators.clock) : systemClock()),
      queries_(db_, collaborators.scaleProfiles ? std::move(collaborators.scaleProfiles)
                                                : CatalogQueries::ScaleProfiles([] {
                                                      // Looked up when the profiles are asked for, so the
                                                      // hardware service need not be registered when the
                                                      // repository is made.
                                                      return sl().get<HardwareService>()->getScaleProfiles();
                                                  })),
      customers_(db_) {
    // The selling screen searches soon after it opens: its texts are made meanwhile, off this thread.
    queries_.warmUpSearch();
}

PosRepositoryImpl::~PosRepositoryImpl() = default;

// Gives a function and not the queue itself: the service locator is asked only when that function
// is called. A queue function passed to the constructor takes precedence.
std::function<std::shared_ptr<OfflineQueueService>()> PosRepositoryImpl::queueLookup() const {
    if (queue_) return queue_;
    return [] { return sl().get<OfflineQueueService>(); };
}

// Serves products and categories as well as staff. The reference points at the member that holds
// the collection: the first call fills it, and later calls return it and ignore the other
// arguments. The queue is resolved during that first call and handed to the collection, so it must
// be available by then.
std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::staffCollection(
    std::shared_ptr<OfflineCollection<Json>>& made, CollectionDescription description,
    const std::shared_ptr<HttpClient>& client, std::shared_ptr<CollectionCopy> copy) {
    if (!made) {
        made = std::make_shared<OfflineCollection<Json>>(
            std::move(description), readJsonRecord,
            CollectionCore::Collaborators{
                .client = client, .queue = queueLookup()(), .clock = clock_, .copy = std::move(copy)});
    }
    return made;
}

std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::userCollection() {
    // No copy is passed, so staff relies on the list file named in its description, where products
    // and categories bring their database tables.
    return staffCollection(userCollection_, UserRemoteDataSource::collection(), users_->client());
}

std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::productCollection() {
    return staffCollection(productCollection_, ProductRemoteDataSource::collection(), products_->client(),
                           catalog_copy::productTables(db_));
}

std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::categoryCollection() {
    return staffCollection(categoryCollection_, CategoryRemoteDataSource::collection(), categories_->client(),
                           catalog_copy::categoryTables(db_));
}

// --- Products and categories ----------------------------------------------------------------------

QCoro::Task<SavedRecord> PosRepositoryImpl::createProduct(Json payload, std::optional<QString> imagePath,
                                                          std::optional<QString> requestId) {
    // This is a plain function returning the helper's task, as are the other writes below: the
    // collection is obtained during the call itself, so a failed queue lookup throws here and not
    // at the caller's co_await.
    return createCatalog(productCollection(), std::move(payload), std::move(imagePath), std::move(requestId));
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateProduct(std::int64_t id, Json payload,
                                                          std::optional<QString> imagePath) {
    return updateCatalog(productCollection(), id, std::move(payload), std::move(imagePath));
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteProduct(std::int64_t id) {
    // A refusal (an error reply, or "success" false) leaves the local rows: the product exists.
    return removeCatalog(productCollection(), id);
}

QCoro::Task<SavedRecord> PosRepositoryImpl::createCategory(Json payload, std::optional<QString> imagePath,
                                                           std::optional<QString> requestId) {
    return createCatalog(categoryCollection(), std::move(payload), std::move(imagePath),
                         std::move(requestId));
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateCategory(std::int64_t id, Json payload,
                                                           std::optional<QString> imagePath) {
    return updateCatalog(categoryCollection(), id, std::move(payload), std::move(imagePath));
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteCategory(std::int64_t id) {
    return removeCatalog(categoryCollection(), id);
}

bool PosRepositoryImpl::discardQueuedWrite(const QString& opId) {
    // The categories are asked only when the products collection did not discard the write. The
    // staff collection is not asked.
    return productCollection()->discardWrite(opId) || categoryCollection()->discardWrite(opId);
}

// --- Staff ----------------------------------------------------------------------------------------

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUsers() {
    return listOf(userCollection());
}

QCoro::Task<Json> PosRepositoryImpl::createUser(Json payload, std::optional<QString> actingRole) {
    // The acting role travels as request headers, not in the payload, and staff writes carry no
    // picture.
    return createIn(userCollection(), std::move(payload),
                    {.headers = UserRemoteDataSource::actorHeaders(actingRole), .picture = {}});
}

QCoro::Task<Json> PosRepositoryImpl::updateUser(std::int64_t id, Json payload,
                                                std::optional<QString> actingRole) {
    return updateIn(userCollection(), id, std::move(payload),
                    {.headers = UserRemoteDataSource::actorHeaders(actingRole), .picture = {}});
}

QCoro::Task<> PosRepositoryImpl::deleteUser(std::int64_t id) {
    // Takes no acting role, so no actor headers are passed for a delete.
    return removeFrom(userCollection(), id);
}

// --- Reading the catalogue, customers, stock ------------------------------------------------------

Subscription PosRepositoryImpl::watchProducts(ProductQuery query, ProductsListener onProducts,
                                              ErrorListener onError) {
    return queries_.watchProducts(std::move(query), std::move(onProducts), std::move(onError));
}

std::optional<CodeMatch> PosRepositoryImpl::findByCode(const QString& code) {
    return queries_.findByCode(code);
}

Subscription PosRepositoryImpl::watchCategories(CategoriesListener onCategories, ErrorListener onError) {
    return queries_.watchCategories(std::move(onCategories), std::move(onError));
}

std::vector<Product> PosRepositoryImpl::getProductsByIds(const std::vector<std::int64_t>& ids) {
    return queries_.productsByIds(ids);
}

std::vector<Customer> PosRepositoryImpl::searchCustomers(const QString& text) {
    return customers_.searchCustomers(text);
}

Customer PosRepositoryImpl::createCustomer(const Customer& customer) {
    return customers_.createCustomer(customer);
}

QCoro::Task<Json> PosRepositoryImpl::adjustStock(std::int64_t productId, QString kind, double quantity,
                                                 QString reason, QString note,
                                                 std::optional<std::int64_t> variantId) {
    // The request carries the server's fixed reason and note; the screen's texts stay here. No
    // offline path: every error reaches the caller. Once the server has taken it, the variant's stock
    // kept here follows at once (a failure to write it only waits for the next pull).
    Q_UNUSED(reason);
    Q_UNUSED(note);
    // Both steps capture their shared pointers and values by copy and never this, so an adjustment
    // under way does not depend on the repository staying alive.
    return runServerFirst<Json>({
        .server = [stock = stock_, productId, kind, quantity,
                   variantId] { return stock->adjustStock(productId, kind, quantity, variantId); },
        .keepCopy =
            [db = db_, productId, kind, quantity, variantId](Json result) {
                // Nothing derived from std::exception may escape here: the server has already
                // applied the adjustment, and an error would look like a refusal and invite a
                // second one.
                try {
                    catalog_copy::keepAdjustedStock(*db, productId, variantId, result, kind, quantity);
                } catch (const std::exception& e) {
                    qCWarning(lcStockCopy).noquote()
                        << QStringLiteral("The adjusted stock of product %1 is not kept here: %2")
                               .arg(productId)
                               .arg(QString::fromUtf8(e.what()));
                }
                // The server's reply goes back unchanged whether or not the local write succeeded.
                return result;
            },
        .offline = {},
    });
}

}  // namespace kv
