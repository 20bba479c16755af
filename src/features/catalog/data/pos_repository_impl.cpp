#include "features/catalog/data/pos_repository_impl.h"

#include <QLoggingCategory>

#include <utility>

#include "core/cache/json_record_list.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/server_first.h"
#include "features/catalog/data/catalog_copy.h"
#include "features/device/hardware/hardware_service.h"

Q_LOGGING_CATEGORY(lcPosRepository, "kortiva.catalog")

namespace kv {
namespace {

// The queue entry of an item's pending create, kept in the item made offline.
constexpr const char* kOfflineOpKey = "_offline_op";
constexpr const char* kOfflinePendingKey = "_offline_pending";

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

}  // namespace

struct PosRepositoryImpl::CatalogKind {
    QString entity;  // the queue's word for it
    db::TableSet tables;
    void (*upsert)(PosDatabase&, const Json& record);
    void (*patch)(PosDatabase&, std::int64_t id, const Json& payload);
    void (*remove)(PosDatabase&, std::int64_t id);
};

struct PosRepositoryImpl::StaffList {
    JsonRecordList file;
    QString entity;  // the queue's word for its records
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

const PosRepositoryImpl::StaffList& unitsList() {
    static const PosRepositoryImpl::StaffList list{JsonRecordList(PosRepositoryImpl::unitsListName()),
                                                   QStringLiteral("unit")};
    return list;
}

const PosRepositoryImpl::StaffList& usersList() {
    static const PosRepositoryImpl::StaffList list{
        JsonRecordList(PosRepositoryImpl::usersListName(), {"password", "pin_code"}), QStringLiteral("user")};
    return list;
}

}  // namespace

const QString& PosRepositoryImpl::unitsListName() {
    static const QString name = QStringLiteral("units_list");
    return name;
}

const QString& PosRepositoryImpl::usersListName() {
    static const QString name = QStringLiteral("users_list");
    return name;
}

const QString& PosRepositoryImpl::localCopyWarning() {
    static const QString text = QStringLiteral(
        "Saved on the server. This terminal's copy will be brought up to date at the next sync.");
    return text;
}

const QString& PosRepositoryImpl::offlineItemSentMessage() {
    static const QString text = QStringLiteral(
        "This item was saved offline and has now been sent to the server. Refresh the list and try again.");
    return text;
}

PosRepositoryImpl::PosRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                     std::shared_ptr<ProductRemoteDataSource> products,
                                     std::shared_ptr<CategoryRemoteDataSource> categories,
                                     std::shared_ptr<UnitRemoteDataSource> units,
                                     std::shared_ptr<UserRemoteDataSource> users,
                                     std::shared_ptr<StockRemoteDataSource> stock,
                                     Collaborators collaborators)
    : db_(std::move(database)),
      products_(std::move(products)),
      categories_(std::move(categories)),
      units_(std::move(units)),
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

std::shared_ptr<OfflineQueueService> PosRepositoryImpl::queue() const {
    return queue_ ? queue_() : sl().get<OfflineQueueService>();
}

SavedRecord PosRepositoryImpl::keepCopy(std::optional<std::int64_t> id, const db::TableSet& tables,
                                        const std::function<void()>& localStep) {
    SavedRecord saved{.id = id};
    try {
        localStep();
    } catch (const std::exception& e) {
        qCWarning(lcPosRepository).noquote()
            << "the server kept the write but the local copy failed:" << errorText(e);
        saved.warning = localCopyWarning();
        db_->announce(tables);
    }
    return saved;
}

// --- Products and categories ----------------------------------------------------------------------

QCoro::Task<SavedRecord> PosRepositoryImpl::writeCatalog(const CatalogKind& kind, Write write,
                                                         std::optional<std::int64_t> id, Json payload,
                                                         std::optional<QString> imagePath,
                                                         std::function<QCoro::Task<Json>()> server) {
    return runServerFirst<SavedRecord>({
        .server = std::move(server),
        .keepCopy =
            [this, &kind, write, id](Json record) {
                const bool deleted = write == Write::Delete;
                return keepCopy(write == Write::Create ? serverId(record) : id, kind.tables, [&] {
                    if (deleted) {
                        kind.remove(*db_, *id);
                    } else {
                        kind.upsert(*db_, record);
                    }
                });
            },
        .offline = [this, &kind, write, id, payload = std::move(payload),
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
                    kind.patch(*db_, *id, payload);
                } else {
                    kind.remove(*db_, *id);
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

// --- Units and staff ------------------------------------------------------------------------------

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUnits() {
    return fetchList(unitsList(), [remote = units_] { return remote->fetchUnits(); });
}

QCoro::Task<Json> PosRepositoryImpl::createUnit(Json payload) {
    return createInList(unitsList(), payload,
                        [remote = units_, payload] { return remote->createUnit(payload); });
}

QCoro::Task<Json> PosRepositoryImpl::updateUnit(std::int64_t id, Json payload) {
    return updateInList(unitsList(), id, payload,
                        [remote = units_, id, payload] { return remote->updateUnit(id, payload); });
}

QCoro::Task<> PosRepositoryImpl::deleteUnit(std::int64_t id) {
    return deleteFromList(unitsList(), id, [remote = units_, id] { return remote->deleteUnit(id); });
}

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUsers() {
    return fetchList(usersList(), [remote = users_] { return remote->fetchUsers(); });
}

QCoro::Task<Json> PosRepositoryImpl::createUser(Json payload, std::optional<QString> actingRole) {
    return createInList(usersList(), payload, [remote = users_, payload, actingRole] {
        return remote->createUser(payload, actingRole);
    });
}

QCoro::Task<Json> PosRepositoryImpl::updateUser(std::int64_t id, Json payload,
                                                std::optional<QString> actingRole) {
    return updateInList(usersList(), id, payload, [remote = users_, id, payload, actingRole] {
        return remote->updateUser(id, payload, actingRole);
    });
}

QCoro::Task<> PosRepositoryImpl::deleteUser(std::int64_t id) {
    return deleteFromList(usersList(), id, [remote = users_, id] { return remote->deleteUser(id); });
}

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchList(const StaffList& list,
                                                            std::function<QCoro::Task<Json>()> fetch) {
    return runServerFirst<std::vector<Json>>({
        .server = std::move(fetch),
        .keepCopy =
            [&list](Json data) {
                std::vector<Json> records = JsonRecordList::recordsOf(data);
                list.file.write(std::move(data));
                return records;
            },
        // Offline, the last list kept; without one, the network error.
        .offline =
            [&list](std::exception_ptr error) {
                std::optional<std::vector<Json>> kept = list.file.records();
                if (!kept) std::rethrow_exception(error);
                return std::move(*kept);
            },
    });
}

QCoro::Task<Json> PosRepositoryImpl::createInList(const StaffList& list, Json payload,
                                                  std::function<QCoro::Task<Json>()> create) {
    return runServerFirst<Json>({
        .server = std::move(create),
        .keepCopy =
            [&list](Json record) {
                list.file.append(record);
                return record;
            },
        .offline = [this, &list, payload = std::move(payload)](std::exception_ptr) -> Json {
            auto [plain, secrets] = list.file.splitSecrets(payload);
            // Queued first: when the queue cannot take it, no item appears that would never be sent.
            const QueuedOp op = queue()->enqueue(list.entity, QStringLiteral("create"),
                                                 {.payload = plain, .secretFields = secrets});
            Json item = std::move(plain);
            item["id"] = temporaryId(list);
            item[kOfflinePendingKey] = true;
            item[kOfflineOpKey] = op.id;
            list.file.append(item);
            throw OfflineQueuedException();
        },
    });
}

QCoro::Task<Json> PosRepositoryImpl::updateInList(const StaffList& list, std::int64_t id, Json payload,
                                                  std::function<QCoro::Task<Json>()> update) {
    // An item made offline is not on the server yet: its queued create takes the change.
    if (id < 0) co_return updateOfflineItem(list, id, payload);

    // Named before it is awaited: g++ 12 destroys a lambda made inside a co_await expression twice.
    ServerFirst<Json> write{
        .server = std::move(update),
        .keepCopy =
            [&list, id](Json record) {
                list.file.patch(id, record);
                return record;
            },
        .offline =
            [this, &list, id, payload = std::move(payload)](std::exception_ptr) {
                auto [plain, secrets] = list.file.splitSecrets(payload);
                // Queued first: a change the queue cannot keep must not show as made.
                queue()->enqueue(list.entity, QStringLiteral("update"),
                                 {.remoteId = id, .payload = plain, .secretFields = secrets});
                list.file.patch(id, plain);
                return offlineForm(id, payload);
            },
    };
    co_return co_await runServerFirst(std::move(write));
}

QCoro::Task<> PosRepositoryImpl::deleteFromList(const StaffList& list, std::int64_t id,
                                                std::function<QCoro::Task<>()> remove) {
    if (id < 0) {
        deleteOfflineItem(list, id);
        co_return;
    }
    ServerFirst<bool> write{
        .server = givingNothing(std::move(remove)),
        .keepCopy =
            [&list, id](Json) {
                list.file.remove(id);
                return true;
            },
        .offline =
            [this, &list, id](std::exception_ptr) {
                queue()->enqueue(list.entity, QStringLiteral("delete"), {.remoteId = id});
                list.file.remove(id);
                return true;
            },
    };
    co_await runServerFirst(std::move(write));
}

Json PosRepositoryImpl::updateOfflineItem(const StaffList& list, std::int64_t id, const Json& payload) {
    const std::optional<Json> item = list.file.find(id);
    const QString opId = item ? QString::fromStdString(item->value(kOfflineOpKey, std::string())) : QString();
    auto queue = this->queue();
    std::optional<Json> queued;
    for (const auto& op : queue->queue()) {
        if (op.id == opId && op.operation == QLatin1String("create")) queued = op.payload;
    }
    if (opId.isEmpty() || !queued) throw Exception(offlineItemSentMessage(), ErrorKind::Cache);

    auto [plain, secrets] = list.file.splitSecrets(payload);
    Json merged = std::move(*queued);
    for (const auto& [key, value] : plain.items()) merged[key] = value;
    if (!queue->amend(opId, std::move(merged), std::move(secrets)))
        throw Exception(offlineItemSentMessage(), ErrorKind::Cache);
    list.file.patch(id, plain);
    return offlineForm(id, payload);
}

void PosRepositoryImpl::deleteOfflineItem(const StaffList& list, std::int64_t id) {
    const std::optional<Json> item = list.file.find(id);
    const QString opId = item ? QString::fromStdString(item->value(kOfflineOpKey, std::string())) : QString();
    if (opId.isEmpty() || !queue()->cancel(opId)) throw Exception(offlineItemSentMessage(), ErrorKind::Cache);
    list.file.remove(id);
}

std::int64_t PosRepositoryImpl::temporaryId(const StaffList& list) const {
    std::int64_t id = -clock_->now().toMSecsSinceEpoch();
    while (list.file.find(id)) --id;  // two items made within the same millisecond
    return id;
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
