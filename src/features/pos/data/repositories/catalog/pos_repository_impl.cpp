/*
 * Sends catalogue, unit and staff writes to the server first and then brings this terminal's copy
 * in line: database rows for products and categories, a JSON list file for units and staff. When
 * the server cannot be reached, the write goes to the offline queue; a queued create ends in
 * OfflineQueuedException, while a queued update or delete returns normally. A refusal goes to the
 * caller with the local copy unchanged. A unit or staff item made offline carries a negative id
 * and the id of its queue entry, through which later changes reach that entry instead of the
 * server.
 */
#include "features/pos/data/repositories/catalog/pos_repository_impl.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

#include "core/cache/local_json_cache.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/offline/offline_queue_service.h"
#include "features/device/hardware/hardware_service.h"
#include "features/pos/data/repositories/catalog/catalog_copy.h"
#include "platform/private_file.h"

Q_LOGGING_CATEGORY(lcPosRepository, "kortiva.catalog")

namespace kv {
namespace {

// The queue entry of an item's pending create, kept in the item made offline.
constexpr const char* kOfflineOpKey = "_offline_op";
// Set on an item made offline and on the answer to an offline edit, so that a reader can tell them
// from server records.
constexpr const char* kOfflinePendingKey = "_offline_pending";

const db::TableSet kProductTables{"products", "product_variants"};
const db::TableSet kCategoryTables{"categories"};

// Takes only an id stored as an integer: 7 gives 7, while 7.0 or "7" gives no id.
std::optional<std::int64_t> integerId(const Json& record) {
    if (record.is_object() && record.contains("id") && record["id"].is_number_integer()) {
        return record["id"].get<std::int64_t>();
    }
    return std::nullopt;
}

// Ids compare by numeric value (a list file may hold 7 or 7.0).
bool hasId(const Json& item, std::int64_t id) {
    if (!item.is_object()) return false;
    const auto it = item.find("id");
    if (it == item.end()) return false;
    if (it->is_number_integer()) return it->get<std::int64_t>() == id;
    if (it->is_number_float()) return it->get<double>() == static_cast<double>(id);
    return false;
}

// Throws on the first bad item instead of skipping it, so a caller gets the whole list or nothing.
std::vector<Json> itemsOf(const Json& list) {
    if (!list.is_array()) throw Exception(QStringLiteral("The server's list is not a list"));
    std::vector<Json> items;
    items.reserve(list.size());
    for (const auto& item : list) {
        if (!item.is_object())
            throw Exception(QStringLiteral("The server's list holds an item that is not an object"));
        items.push_back(item);
    }
    return items;
}

}  // namespace

// One list file with its queue word and secret fields, so that units and staff share the list
// methods further down. Each change reads the whole file, edits it in memory and stores it again
// through write, which strips the secret fields whatever their source. `name` is a reference and
// must outlive the object; the two instances bind it to function-local statics.
struct PosRepositoryImpl::StaffList {
    const QString& name;                  // the list file
    QString entity;                       // the queue's word for its records
    std::vector<std::string> secretKeys;  // fields never written to a plain file

    // The list file's content when it holds a list.
    std::optional<Json> read() const {
        std::optional<Json> list = LocalJsonCache::readJson(name);
        // Anything but an array counts as no list, so callers can loop over the result without a
        // further check.
        if (!list || !list->is_array()) return std::nullopt;
        return list;
    }

    // The list file is a copy for showing the list offline: the server, or the offline queue, holds
    // the writes themselves. A copy that cannot be written (a full disk) keeps its previous content
    // whole and is brought up to date by the next fetch.
    void write(Json list) const {
        // `list` is a copy of its own, so erasing here leaves the caller's record whole: a
        // "password" in a server reply stays in the returned record but does not reach the file.
        for (auto& item : list) {
            if (!item.is_object()) continue;
            for (const auto& key : secretKeys) item.erase(key);
        }
        try {
            // Only a failed file write is swallowed; other exceptions go on to the caller.
            LocalJsonCache::write(name, list);
        } catch (const FileWriteError& e) {
            qCWarning(lcPosRepository).noquote() << "the list copy" << name << "was not updated:" << e.what();
        }
    }

    void append(const Json& item) const {
        // With no readable list, a new one starts with just this item.
        Json list = read().value_or(Json::array());
        list.push_back(item);
        write(std::move(list));
    }

    // The first item of that id takes the patch's entries (its id stays). A file that is not a
    // list of objects counts as empty.
    void patch(std::int64_t id, const Json& patch) const {
        // An id that is not in the list changes no item, but the file is still written.
        Json list = read().value_or(Json::array());
        if (!std::all_of(list.begin(), list.end(), [](const Json& item) { return item.is_object(); })) {
            list = Json::array();
        }
        for (auto& item : list) {
            if (!hasId(item, id)) continue;
            if (patch.is_object()) {
                for (const auto& [key, value] : patch.items()) item[key] = value;
            }
            // The patch may bring an "id" of its own; the one asked for is put back so that the
            // item can still be found by it.
            item["id"] = id;
            break;
        }
        write(std::move(list));
    }

    void remove(std::int64_t id) const {
        Json list = read().value_or(Json::array());
        Json kept = Json::array();
        for (auto& item : list) {
            // Unlike patch, which stops at the first match, this drops every item with the id.
            // Items that are not objects are kept, as hasId is false for them.
            if (!hasId(item, id)) kept.push_back(std::move(item));
        }
        write(std::move(kept));
    }

    std::optional<Json> find(std::int64_t id) const {
        const std::optional<Json> list = read();
        if (!list) return std::nullopt;
        for (const auto& item : *list) {
            if (hasId(item, id)) return item;
        }
        return std::nullopt;
    }

    // The payload without its secret fields, and those fields (null when there are none).
    std::pair<Json, Json> split(const Json& payload) const {
        // With the staff list, {"name":"A","pin_code":"1"} gives {"name":"A"} and
        // {"pin_code":"1"}; with the units list, which has no secret keys, the second part stays
        // null. A payload that is not an object gives an empty first part.
        Json plain = payload.is_object() ? payload : Json::object();
        Json secrets = nullptr;
        for (const auto& key : secretKeys) {
            const auto it = plain.find(key);
            if (it == plain.end()) continue;
            if (secrets.is_null()) secrets = Json::object();
            secrets[key] = *it;
            plain.erase(it);
        }
        return {std::move(plain), std::move(secrets)};
    }
};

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

namespace {

// The list coroutines below hold this object by reference while they are suspended, so it has to
// be a static and not a temporary.
const PosRepositoryImpl::StaffList& unitsList() {
    static const PosRepositoryImpl::StaffList list{
        PosRepositoryImpl::unitsListName(), QStringLiteral("unit"), {}};
    return list;
}

const PosRepositoryImpl::StaffList& usersList() {
    static const PosRepositoryImpl::StaffList list{
        PosRepositoryImpl::usersListName(), QStringLiteral("user"), {"password", "pin_code"}};
    return list;
}

}  // namespace

// Missing collaborators get defaults: the system clock, and the scale profiles of the registered
// HardwareService. queries_ is built from db_, so db_ must be declared before it in the class,
// whatever the order written here.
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
                                                      // Looked up when the profiles are read, not when the
                                                      // repository is built, so the service may be
                                                      // registered later.
                                                      return sl().get<HardwareService>()->getScaleProfiles();
                                                  })) {}

PosRepositoryImpl::~PosRepositoryImpl() = default;

// Asked for anew at each use and not kept, so the queue has to be available only when a write is
// queued or a queued one is changed.
std::shared_ptr<OfflineQueueService> PosRepositoryImpl::queue() const {
    return queue_ ? queue_() : sl().get<OfflineQueueService>();
}

// Runs the local half of a write that the server has already kept. A failure there becomes a
// warning in the result instead of an exception, because the caller would otherwise take the write
// for lost and might send it again. localStep runs before this returns, so the callers' lambdas
// may capture their locals by reference.
SavedRecord PosRepositoryImpl::keepCopy(std::optional<std::int64_t> id, const db::TableSet& tables,
                                        const std::function<void()>& localStep) {
    SavedRecord saved{.id = id};
    try {
        localStep();
    } catch (const std::exception& e) {
        qCWarning(lcPosRepository).noquote()
            << "the server kept the write but the local copy failed:" << errorText(e);
        saved.warning = localCopyWarning();
        // Announced although the step failed, so that listeners such as the search index drop what
        // they hold and read the tables again.
        db_->announce(tables);
    }
    return saved;
}

// --- Products and categories ----------------------------------------------------------------------

QCoro::Task<SavedRecord> PosRepositoryImpl::createProduct(Json payload, std::optional<QString> imagePath) {
    Json record;
    std::exception_ptr error;
    try {
        // The payload is passed without a move, since the queue needs it whole if the server
        // cannot be reached.
        record = co_await products_->createProduct(payload, imagePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // Only a network failure leads to the queue. Any other error goes back to the caller with
        // nothing queued and no row changed.
        if (!isNetworkException(error)) std::rethrow_exception(error);
        queue()->enqueue(QStringLiteral("product"), QStringLiteral("create"),
                         {.payload = std::move(payload), .imagePath = std::move(imagePath)});
        // There is no server id to return and no local row was made, so the caller learns by this
        // exception that the create is waiting.
        throw OfflineQueuedException();
    }
    // The id comes from the reply; when that holds no integer id, the result has none, but the
    // local step still runs.
    co_return keepCopy(integerId(record), kProductTables, [&] { catalog_copy::upsertProduct(*db_, record); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateProduct(std::int64_t id, Json payload,
                                                          std::optional<QString> imagePath) {
    Json record;
    std::exception_ptr error;
    try {
        record = co_await products_->updateProduct(id, payload, imagePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!isNetworkException(error)) std::rethrow_exception(error);
        try {
            // Done before the payload is moved into the queue below. A failed patch is only
            // logged, because the queued update still carries the change.
            catalog_copy::patchProduct(*db_, id, payload);
        } catch (const std::exception& e) {
            qCInfo(lcPosRepository).noquote()
                << "offline product patch left the row as it was:" << errorText(e);
        }
        queue()->enqueue(QStringLiteral("product"), QStringLiteral("update"),
                         {.remoteId = id, .payload = std::move(payload), .imagePath = std::move(imagePath)});
        // To the caller this looks like a normal save: the same id and no warning.
        co_return SavedRecord{.id = id};
    }
    // The local row is written from the server's reply and not from the payload, so a value the
    // server changed is the one kept.
    co_return keepCopy(id, kProductTables, [&] { catalog_copy::upsertProduct(*db_, record); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteProduct(std::int64_t id) {
    std::exception_ptr error;
    try {
        co_await products_->deleteProduct(id);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        // A refusal (an error reply, or "success" false) leaves the local rows: the product exists.
        if (!isNetworkException(error)) std::rethrow_exception(error);
        try {
            // The rows go at once, without waiting for the queue to be sent. If that fails, the
            // delete is queued all the same.
            catalog_copy::deleteProduct(*db_, id);
        } catch (const std::exception& e) {
            qCInfo(lcPosRepository).noquote() << "offline product delete left the rows:" << errorText(e);
        }
        queue()->enqueue(QStringLiteral("product"), QStringLiteral("delete"), {.remoteId = id});
        co_return SavedRecord{.id = id};
    }
    co_return keepCopy(id, kProductTables, [&] { catalog_copy::deleteProduct(*db_, id); });
}

// Follows createProduct: offline, the create is queued and the method throws, leaving no local
// category row.
QCoro::Task<SavedRecord> PosRepositoryImpl::createCategory(Json payload, std::optional<QString> imagePath) {
    Json record;
    std::exception_ptr error;
    try {
        record = co_await categories_->createCategory(payload, imagePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!isNetworkException(error)) std::rethrow_exception(error);
        queue()->enqueue(QStringLiteral("category"), QStringLiteral("create"),
                         {.payload = std::move(payload), .imagePath = std::move(imagePath)});
        throw OfflineQueuedException();
    }
    co_return keepCopy(integerId(record), kCategoryTables,
                       [&] { catalog_copy::upsertCategory(*db_, record); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::updateCategory(std::int64_t id, Json payload,
                                                           std::optional<QString> imagePath) {
    Json record;
    std::exception_ptr error;
    try {
        record = co_await categories_->updateCategory(id, payload, imagePath);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!isNetworkException(error)) std::rethrow_exception(error);
        try {
            // As in updateProduct, the patch must come before the move of the payload, and its
            // failure does not stop the queueing.
            catalog_copy::patchCategory(*db_, id, payload);
        } catch (const std::exception& e) {
            qCInfo(lcPosRepository).noquote()
                << "offline category patch left the row as it was:" << errorText(e);
        }
        queue()->enqueue(QStringLiteral("category"), QStringLiteral("update"),
                         {.remoteId = id, .payload = std::move(payload), .imagePath = std::move(imagePath)});
        co_return SavedRecord{.id = id};
    }
    co_return keepCopy(id, kCategoryTables, [&] { catalog_copy::upsertCategory(*db_, record); });
}

QCoro::Task<SavedRecord> PosRepositoryImpl::deleteCategory(std::int64_t id) {
    std::exception_ptr error;
    try {
        co_await categories_->deleteCategory(id);
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        if (!isNetworkException(error)) std::rethrow_exception(error);
        try {
            // A failure here only leaves the row in place for now; the delete is still queued for
            // the server.
            catalog_copy::deleteCategory(*db_, id);
        } catch (const std::exception& e) {
            qCInfo(lcPosRepository).noquote() << "offline category delete left the row:" << errorText(e);
        }
        queue()->enqueue(QStringLiteral("category"), QStringLiteral("delete"), {.remoteId = id});
        co_return SavedRecord{.id = id};
    }
    co_return keepCopy(id, kCategoryTables, [&] { catalog_copy::deleteCategory(*db_, id); });
}

// --- Units and staff ------------------------------------------------------------------------------

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUnits() {
    // Hands back the helper's task without being a coroutine itself. The lambda lives on in the
    // helper's frame and uses `this`, so the repository must outlive the task.
    return fetchList(unitsList(), [this] { return units_->fetchUnits(); });
}

QCoro::Task<Json> PosRepositoryImpl::createUnit(Json payload) {
    // The payload is copied into the lambda for the request and again into the helper for the
    // queue. Neither may refer to this method's parameter, which is gone by the time the helper
    // resumes.
    return createInList(unitsList(), payload, [this, payload] { return units_->createUnit(payload); });
}

QCoro::Task<Json> PosRepositoryImpl::updateUnit(std::int64_t id, Json payload) {
    return updateInList(unitsList(), id, payload,
                        [this, id, payload] { return units_->updateUnit(id, payload); });
}

QCoro::Task<> PosRepositoryImpl::deleteUnit(std::int64_t id) {
    return deleteFromList(unitsList(), id, [this, id] { return units_->deleteUnit(id); });
}

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchUsers() {
    return fetchList(usersList(), [this] { return users_->fetchUsers(); });
}

QCoro::Task<Json> PosRepositoryImpl::createUser(Json payload, std::optional<QString> actingRole) {
    return createInList(usersList(), payload,
                        [this, payload, actingRole] { return users_->createUser(payload, actingRole); });
}

QCoro::Task<Json> PosRepositoryImpl::updateUser(std::int64_t id, Json payload,
                                                std::optional<QString> actingRole) {
    return updateInList(usersList(), id, payload, [this, id, payload, actingRole] {
        return users_->updateUser(id, payload, actingRole);
    });
}

QCoro::Task<> PosRepositoryImpl::deleteUser(std::int64_t id) {
    return deleteFromList(usersList(), id, [this, id] { return users_->deleteUser(id); });
}

QCoro::Task<std::vector<Json>> PosRepositoryImpl::fetchList(const StaffList& list,
                                                            std::function<QCoro::Task<Json>()> fetch) {
    std::exception_ptr error;
    try {
        const Json data = co_await fetch();
        // Checked before the file is written, so a reply that is not a list of objects never
        // replaces the last good copy.
        std::vector<Json> items = itemsOf(data);
        list.write(data);
        co_return items;
    } catch (...) {
        error = std::current_exception();
    }
    // Offline, the kept list is the answer. When there is none, or it holds something other than
    // objects, the caller gets the original network error and not one about the file.
    if (!isNetworkException(error)) std::rethrow_exception(error);
    const std::optional<Json> kept = list.read();
    if (!kept) std::rethrow_exception(error);
    std::vector<Json> items;
    try {
        items = itemsOf(*kept);
    } catch (const std::exception&) {
        std::rethrow_exception(error);
    }
    co_return items;
}

QCoro::Task<Json> PosRepositoryImpl::createInList(const StaffList& list, Json payload,
                                                  std::function<QCoro::Task<Json>()> create) {
    std::exception_ptr error;
    try {
        Json record = co_await create();
        // This stands inside the try, yet a full disk does not turn a kept create into an error,
        // as write logs that failure itself.
        list.append(record);
        co_return record;
    } catch (...) {
        error = std::current_exception();
    }
    if (!isNetworkException(error)) std::rethrow_exception(error);

    // The secret fields go to the queue apart from the payload, and only the plain part becomes
    // the item in the list file.
    auto [plain, secrets] = list.split(payload);
    // Queued first: when the queue cannot take it, no item appears that would never be sent.
    const QueuedOp op =
        queue()->enqueue(list.entity, QStringLiteral("create"), {.payload = plain, .secretFields = secrets});
    Json item = std::move(plain);
    // A negative id marks an item the server does not know yet; updateInList and deleteFromList
    // branch on it.
    item["id"] = temporaryId(list);
    item[kOfflinePendingKey] = true;
    // The link through which updateOfflineItem and deleteOfflineItem find the waiting create
    // again.
    item[kOfflineOpKey] = op.id;
    list.append(item);
    throw OfflineQueuedException();
}

QCoro::Task<Json> PosRepositoryImpl::updateInList(const StaffList& list, std::int64_t id, Json payload,
                                                  std::function<QCoro::Task<Json>()> update) {
    // An item made offline is not on the server yet: its queued create takes the change.
    if (id < 0) co_return updateOfflineItem(list, id, payload);

    std::exception_ptr error;
    try {
        Json record = co_await update();
        // Merges the server's record into the item, so fields that the record lacks keep their old
        // values in the file.
        list.patch(id, record);
        co_return record;
    } catch (...) {
        error = std::current_exception();
    }
    if (!isNetworkException(error)) std::rethrow_exception(error);

    auto [plain, secrets] = list.split(payload);
    // Queued first: a change the queue cannot keep must not show as made.
    queue()->enqueue(list.entity, QStringLiteral("update"),
                     {.remoteId = id, .payload = plain, .secretFields = secrets});
    list.patch(id, plain);
    // Takes the place of the server's record: the id, the payload's entries and the pending mark.
    // split took the payload by const reference, so it is still whole here.
    Json offline{{"id", id}};
    for (const auto& [key, value] : payload.items()) offline[key] = value;
    offline[kOfflinePendingKey] = true;
    co_return offline;
}

QCoro::Task<> PosRepositoryImpl::deleteFromList(const StaffList& list, std::int64_t id,
                                                std::function<QCoro::Task<>()> remove) {
    // An item made offline has nothing on the server to delete; cancelling its queued create is
    // enough, and no request is sent.
    if (id < 0) {
        deleteOfflineItem(list, id);
        co_return;
    }
    std::exception_ptr error;
    try {
        co_await remove();
        list.remove(id);
        co_return;
    } catch (...) {
        error = std::current_exception();
    }
    if (!isNetworkException(error)) std::rethrow_exception(error);
    // Queued before the item leaves the list: if enqueue throws, the item stays visible and the
    // delete does not look done.
    queue()->enqueue(list.entity, QStringLiteral("delete"), {.remoteId = id});
    list.remove(id);
}

// Folds a change into the create that is still waiting, so that one create carries the final
// values. When the item, its queue entry or the amend fails, this throws before the list file is
// touched, and the user is told to refresh.
Json PosRepositoryImpl::updateOfflineItem(const StaffList& list, std::int64_t id, const Json& payload) {
    const std::optional<Json> item = list.find(id);
    const QString opId = item ? QString::fromStdString(item->value(kOfflineOpKey, std::string())) : QString();
    auto queue = this->queue();
    std::optional<Json> queued;
    for (const auto& op : queue->queue()) {
        // Only a create entry counts. Its payload is copied out, so the merge below changes
        // nothing in the queue until amend is called.
        if (op.id == opId && op.operation == QLatin1String("create")) queued = op.payload;
    }
    if (opId.isEmpty() || !queued) throw Exception(offlineItemSentMessage());

    auto [plain, secrets] = list.split(payload);
    Json merged = std::move(*queued);
    // New entries win and the others stay: {"name":"A","note":"x"} changed by {"name":"B"} becomes
    // {"name":"B","note":"x"}.
    for (const auto& [key, value] : plain.items()) merged[key] = value;
    // amend can still answer false although the entry was found above; the list file then keeps
    // its old values. The secret fields are passed apart here too, and are null when the change
    // holds none.
    if (!queue->amend(opId, std::move(merged), std::move(secrets))) throw Exception(offlineItemSentMessage());
    list.patch(id, plain);

    Json offline{{"id", id}};
    for (const auto& [key, value] : payload.items()) offline[key] = value;
    offline[kOfflinePendingKey] = true;
    return offline;
}

void PosRepositoryImpl::deleteOfflineItem(const StaffList& list, std::int64_t id) {
    const std::optional<Json> item = list.find(id);
    const QString opId = item ? QString::fromStdString(item->value(kOfflineOpKey, std::string())) : QString();
    // Cancelled first and removed after: when the create can no longer be cancelled, the item
    // stays in the list and the caller gets the message to refresh.
    if (opId.isEmpty() || !queue()->cancel(opId)) throw Exception(offlineItemSentMessage());
    list.remove(id);
}

// The negated clock time in milliseconds, counted down while the list already holds that id: at
// 1000 ms the first item gets -1000 and a second one -1001. The result must stay negative, because
// the sign alone sends later updates and deletes to the queued create.
std::int64_t PosRepositoryImpl::temporaryId(const StaffList& list) const {
    std::int64_t id = -clock_->now().toMSecsSinceEpoch();
    while (list.find(id)) --id;  // two items made within the same millisecond
    return id;
}

// --- Reading the catalogue, customers, stock ------------------------------------------------------

Subscription PosRepositoryImpl::watchProducts(ProductQuery query, ProductsListener onProducts,
                                              ErrorListener onError) {
    return queries_.watchProducts(std::move(query), std::move(onProducts), std::move(onError));
}

Subscription PosRepositoryImpl::watchCategories(CategoriesListener onCategories, ErrorListener onError) {
    return queries_.watchCategories(std::move(onCategories), std::move(onError));
}

std::vector<Customer> PosRepositoryImpl::searchCustomers(const QString& text) {
    return queries_.searchCustomers(text);
}

Customer PosRepositoryImpl::createCustomer(const Customer& customer) {
    return queries_.createCustomer(customer);
}

// Has no offline path: every error, a network failure included, reaches the caller, nothing is
// queued, and this method changes no local row.
QCoro::Task<Json> PosRepositoryImpl::adjustStock(std::int64_t productId, QString kind, double quantity,
                                                 QString reason, QString note) {
    // The request carries the server's fixed reason and note; the screen's texts stay here.
    Q_UNUSED(reason);
    Q_UNUSED(note);
    co_return co_await stock_->adjustStock(productId, std::move(kind), quantity);
}

}  // namespace kv
