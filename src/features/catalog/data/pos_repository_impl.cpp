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

Q_LOGGING_CATEGORY(lcPosRepository, "kortiva.catalog")

namespace kv {
namespace {

// The server's id of the record it kept; none when it gave no id a server may give.
std::optional<std::int64_t> serverId(const Json& record) {
    const Json* id = json::valueAt(record, "id");
    return id ? json::asId(*id) : std::nullopt;
}

// What an update made offline gives back: the record as it will be once the update is sent.
Json offlineForm(std::int64_t id, const Json& payload) {
    Json offline{{"id", id}};
    for (const auto& [key, value] : payload.items()) offline[key] = value;
    offline[kOfflinePendingKey] = true;
    return offline;
}

// A server call that gives nothing, as one that gives null.
template <class Call>
std::function<QCoro::Task<Json>()> givingNothing(Call call) {
    return [call = std::move(call)]() -> QCoro::Task<Json> {
        co_await call();
        co_return Json();
    };
}

using StaffCollection = std::shared_ptr<OfflineCollection<Json>>;

QCoro::Task<std::vector<Json>> listOf(StaffCollection collection) {
    const CollectionList<Json> list = co_await collection->list();
    co_return list.records();
}

// A create made offline has no record yet: the caller learns that it waits in the queue.
QCoro::Task<Json> createIn(StaffCollection collection, Json payload, WriteOptions options) {
    const WriteOutcome<Json> outcome = co_await collection->create(std::move(payload), std::move(options));
    if (outcome.isQueued()) throw OfflineQueuedException();
    co_return outcome.record.value_or(Json());
}

QCoro::Task<Json> updateIn(StaffCollection collection, std::int64_t id, Json payload, WriteOptions options) {
    const Json sent = payload;
    const WriteOutcome<Json> outcome =
        co_await collection->update(RecordId::of(id), std::move(payload), std::move(options));
    if (outcome.isQueued()) co_return offlineForm(id, sent);
    co_return outcome.record.value_or(Json());
}

QCoro::Task<> removeFrom(StaffCollection collection, std::int64_t id) {
    co_await collection->remove(RecordId::of(id));
}

// After the server kept a write: runs the local step; when that fails, the write still counts as
// done, with the warning, and the tables are announced so that watchers read them again.
SavedRecord keepLocalCopy(PosDatabase& database, std::optional<std::int64_t> id, const db::TableSet& tables,
                          const std::function<void()>& localStep) {
    SavedRecord saved{.id = id};
    try {
        localStep();
    } catch (const std::exception& e) {
        qCWarning(lcPosRepository).noquote()
            << "the server kept the write but the local copy failed:" << errorText(e);
        saved.warning = PosRepositoryImpl::localCopyWarning();
        database.announce(tables);
    }
    return saved;
}

}  // namespace

struct PosRepositoryImpl::CatalogKind {
    QString entity;  // the queue's word for it
    db::TableSet tables;
    void (*upsert)(PosDatabase&, const Json& record);
    void (*patch)(PosDatabase&, std::int64_t id, const Json& payload);
    void (*remove)(PosDatabase&, std::int64_t id);
};

namespace {

const PosRepositoryImpl::CatalogKind& products() {
    static const PosRepositoryImpl::CatalogKind kind{QStringLiteral("product"),
                                                     {"products", "product_variants"},
                                                     catalog_copy::upsertProduct,
                                                     catalog_copy::patchProduct,
                                                     catalog_copy::deleteProduct};
    return kind;
}

const PosRepositoryImpl::CatalogKind& categories() {
    static const PosRepositoryImpl::CatalogKind kind{QStringLiteral("category"),
                                                     {"categories"},
                                                     catalog_copy::upsertCategory,
                                                     catalog_copy::patchCategory,
                                                     catalog_copy::deleteCategory};
    return kind;
}

}  // namespace

const QString& PosRepositoryImpl::usersListName() {
    static const QString name = UserRemoteDataSource::collection().listFile;
    return name;
}

const QString& PosRepositoryImpl::localCopyWarning() {
    return CollectionCore::localCopyWarning();
}

const QString& PosRepositoryImpl::offlineItemSentMessage() {
    return CollectionCore::sentAlreadyMessage();
}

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
                                                      return sl().get<HardwareService>()->getScaleProfiles();
                                                  })),
      customers_(db_) {
    // The selling screen searches soon after it opens: its texts are made meanwhile, off this thread.
    queries_.warmUpSearch();
}

PosRepositoryImpl::~PosRepositoryImpl() = default;

std::function<std::shared_ptr<OfflineQueueService>()> PosRepositoryImpl::queueLookup() const {
    if (queue_) return queue_;
    return [] { return sl().get<OfflineQueueService>(); };
}

std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::staffCollection(
    std::shared_ptr<OfflineCollection<Json>>& made, CollectionDescription description,
    const std::shared_ptr<HttpClient>& client) {
    if (!made) {
        made = std::make_shared<OfflineCollection<Json>>(
            std::move(description), readJsonRecord,
            CollectionCore::Collaborators{
                .client = client, .queue = queueLookup()(), .clock = clock_, .copy = {}});
    }
    return made;
}

std::shared_ptr<OfflineCollection<Json>> PosRepositoryImpl::userCollection() {
    return staffCollection(userCollection_, UserRemoteDataSource::collection(), users_->client());
}

// --- Products and categories ----------------------------------------------------------------------

QCoro::Task<SavedRecord> PosRepositoryImpl::writeCatalog(const CatalogKind& kind, Write write,
                                                         std::optional<std::int64_t> id, Json payload,
                                                         std::optional<QString> imagePath,
                                                         std::function<QCoro::Task<Json>()> server) {
    // The steps run after the server's reply: they hold what they use, never the repository itself,
    // which may be gone by then.
    return runServerFirst<SavedRecord>({
        .server = std::move(server),
        .keepCopy =
            [database = db_, &kind, write, id](Json record) {
                const bool deleted = write == Write::Delete;
                return keepLocalCopy(*database, write == Write::Create ? serverId(record) : id, kind.tables,
                                     [&] {
                                         if (deleted) {
                                             kind.remove(*database, *id);
                                         } else {
                                             kind.upsert(*database, record);
                                         }
                                     });
            },
        .offline = [database = db_, queue = queueLookup(), &kind, write, id, payload = std::move(payload),
                    imagePath = std::move(imagePath)](std::exception_ptr) -> SavedRecord {
            // Queued first: a change the queue cannot keep (its file cannot be written) fails and
            // leaves the local rows as they were.
            const QString operation = write == Write::Create   ? QStringLiteral("create")
                                      : write == Write::Update ? QStringLiteral("update")
                                                               : QStringLiteral("delete");
            if (write == Write::Delete) {
                queue()->enqueue(kind.entity, operation, {.remoteId = id});
            } else {
                queue()->enqueue(kind.entity, operation,
                                 {.remoteId = id, .payload = payload, .imagePath = imagePath});
            }
            // A create has no record yet: the caller learns it waits in the queue.
            if (write == Write::Create) throw OfflineQueuedException();
            // The local rows follow as far as the write allows; a failure there leaves them.
            try {
                if (write == Write::Update) {
                    kind.patch(*database, *id, payload);
                } else {
                    kind.remove(*database, *id);
                }
            } catch (const std::exception& e) {
                qCInfo(lcPosRepository).noquote()
                    << "offline" << kind.entity << "write left the local rows:" << errorText(e);
            }
            return SavedRecord{.id = id};
        },
    });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::createProduct(Json payload, std::optional<QString> imagePath) {
    return writeCatalog(
        products(), Write::Create, std::nullopt, payload, imagePath,
        [remote = products_, payload, imagePath] { return remote->createProduct(payload, imagePath); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateProduct(std::int64_t id, Json payload,
                                                          std::optional<QString> imagePath) {
    return writeCatalog(products(), Write::Update, id, payload, imagePath,
                        [remote = products_, id, payload, imagePath] {
                            return remote->updateProduct(id, payload, imagePath);
                        });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteProduct(std::int64_t id) {
    // A refusal (an error reply, or "success" false) leaves the local rows: the product exists.
    return writeCatalog(products(), Write::Delete, id, {}, {},
                        givingNothing([remote = products_, id] { return remote->deleteProduct(id); }));
}

QCoro::Task<SavedRecord> PosRepositoryImpl::createCategory(Json payload, std::optional<QString> imagePath) {
    return writeCatalog(
        categories(), Write::Create, std::nullopt, payload, imagePath,
        [remote = categories_, payload, imagePath] { return remote->createCategory(payload, imagePath); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateCategory(std::int64_t id, Json payload,
                                                           std::optional<QString> imagePath) {
    return writeCatalog(categories(), Write::Update, id, payload, imagePath,
                        [remote = categories_, id, payload, imagePath] {
                            return remote->updateCategory(id, payload, imagePath);
                        });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteCategory(std::int64_t id) {
    return writeCatalog(categories(), Write::Delete, id, {}, {},
                        givingNothing([remote = categories_, id] { return remote->deleteCategory(id); }));
}

// --- Staff ----------------------------------------------------------------------------------------

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUsers() {
    return listOf(userCollection());
}

QCoro::Task<Json> PosRepositoryImpl::createUser(Json payload, std::optional<QString> actingRole) {
    return createIn(userCollection(), std::move(payload),
                    {.headers = UserRemoteDataSource::actorHeaders(actingRole), .picture = {}});
}

QCoro::Task<Json> PosRepositoryImpl::updateUser(std::int64_t id, Json payload,
                                                std::optional<QString> actingRole) {
    return updateIn(userCollection(), id, std::move(payload),
                    {.headers = UserRemoteDataSource::actorHeaders(actingRole), .picture = {}});
}

QCoro::Task<> PosRepositoryImpl::deleteUser(std::int64_t id) {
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
                                                 QString reason, QString note) {
    // The request carries the server's fixed reason and note; the screen's texts stay here. Stock
    // has no copy on this terminal and no offline path: every error reaches the caller.
    Q_UNUSED(reason);
    Q_UNUSED(note);
    return runServerFirst<Json>({
        .server = [stock = stock_, productId, kind,
                   quantity] { return stock->adjustStock(productId, kind, quantity); },
        .keepCopy = [](Json result) { return result; },
        .offline = {},
    });
}

}  // namespace kv
