#pragma once

#include <functional>
#include <memory>

#include "core/time/clock.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "features/catalog/data/remote/unit_remote_data_source.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"

namespace kv {

class OfflineQueueService;

// The catalogue and staff repository: the server first, then this terminal's copy, and the offline
// queue when the server cannot be reached (see PosRepository). Every write of products, categories,
// units, staff and stock is one run of the same server-first flow (ServerFirst); what differs is
// said once per kind of record: its server calls, how its local copy follows and how it waits
// offline. Customers are the customer store's.
//
// Products and categories are copied into the local catalogue tables; units and staff into the
// JSON lists "units_list" and "users_list". Staff passwords and PINs are never written to a plain
// file: they are left out of "users_list", and a queued staff write keeps them in the encrypted
// store through the offline queue's secret fields.
//
// An item made offline (a unit or user with a temporary negative id) has no record on the server
// yet: editing it changes its queued create, deleting it takes the create off the queue. Once the
// create has been sent, the item must be fetched again before it can be changed.
class PosRepositoryImpl final : public PosRepository {
public:
    // What the repository takes from the rest of the application; by default the service locator's
    // offline queue (looked up at each use), the hardware service's scale profiles and the system
    // clock.
    struct Collaborators {
        std::function<std::shared_ptr<OfflineQueueService>()> queue;
        CatalogQueries::ScaleProfiles scaleProfiles;
        std::shared_ptr<Clock> clock;
    };

    // A kind of catalogue record and how its local copy follows the server.
    struct CatalogKind;
    // One of the two staff lists and the queue's word for its records.
    struct StaffList;

    // "units_list", "users_list"
    static const QString& unitsListName();
    static const QString& usersListName();
    // Shown with a save the server kept when this terminal's copy could not follow.
    static const QString& localCopyWarning();
    // Thrown for a change to an item made offline whose create has already left the queue.
    static const QString& offlineItemSentMessage();

    PosRepositoryImpl(std::shared_ptr<PosDatabase> database,
                      std::shared_ptr<ProductRemoteDataSource> products,
                      std::shared_ptr<CategoryRemoteDataSource> categories,
                      std::shared_ptr<UnitRemoteDataSource> units,
                      std::shared_ptr<UserRemoteDataSource> users,
                      std::shared_ptr<StockRemoteDataSource> stock, Collaborators collaborators = {});
    ~PosRepositoryImpl() override;

    QCoro::Task<SavedRecord> createProduct(Json payload,
                                           std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> updateProduct(std::int64_t id, Json payload,
                                           std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> deleteProduct(std::int64_t id) override;
    QCoro::Task<SavedRecord> createCategory(Json payload,
                                            std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> updateCategory(std::int64_t id, Json payload,
                                            std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> deleteCategory(std::int64_t id) override;

    QCoro::Task<std::vector<Json>> fetchUnits() override;
    QCoro::Task<Json> createUnit(Json payload) override;
    QCoro::Task<Json> updateUnit(std::int64_t id, Json payload) override;
    QCoro::Task<> deleteUnit(std::int64_t id) override;
    QCoro::Task<std::vector<Json>> fetchUsers() override;
    QCoro::Task<Json> createUser(Json payload, std::optional<QString> actingRole = std::nullopt) override;
    QCoro::Task<Json> updateUser(std::int64_t id, Json payload,
                                 std::optional<QString> actingRole = std::nullopt) override;
    QCoro::Task<> deleteUser(std::int64_t id) override;

    [[nodiscard]] Subscription watchProducts(ProductQuery query, ProductsListener onProducts,
                                             ErrorListener onError = {}) override;
    [[nodiscard]] Subscription watchCategories(CategoriesListener onCategories,
                                               ErrorListener onError = {}) override;

    std::optional<CodeMatch> findByCode(const QString& code) override;

    std::vector<Product> getProductsByIds(const std::vector<std::int64_t>& ids) override;
    std::vector<Customer> searchCustomers(const QString& text) override;
    Customer createCustomer(const Customer& customer) override;

    QCoro::Task<Json> adjustStock(std::int64_t productId, QString kind, double quantity, QString reason,
                                  QString note) override;

private:
    enum class Write { Create, Update, Delete };

    std::shared_ptr<OfflineQueueService> queue() const;
    // After the server kept a write: runs the local step; when that fails, the write still counts
    // as done, with the warning, and the tables are announced so that watchers read them again.
    SavedRecord keepCopy(std::optional<std::int64_t> id, const db::TableSet& tables,
                         const std::function<void()>& localStep);

    QCoro::Task<SavedRecord> writeCatalog(const CatalogKind& kind, Write write,
                                          std::optional<std::int64_t> id, Json payload,
                                          std::optional<QString> imagePath,
                                          std::function<QCoro::Task<Json>()> server);

    QCoro::Task<std::vector<Json>> fetchList(const StaffList& list, std::function<QCoro::Task<Json>()> fetch);
    QCoro::Task<Json> createInList(const StaffList& list, Json payload,
                                   std::function<QCoro::Task<Json>()> create);
    QCoro::Task<Json> updateInList(const StaffList& list, std::int64_t id, Json payload,
                                   std::function<QCoro::Task<Json>()> update);
    QCoro::Task<> deleteFromList(const StaffList& list, std::int64_t id,
                                 std::function<QCoro::Task<>()> remove);
    // Changes to an item made offline, whose create still waits in the queue.
    Json updateOfflineItem(const StaffList& list, std::int64_t id, const Json& payload);
    void deleteOfflineItem(const StaffList& list, std::int64_t id);
    std::int64_t temporaryId(const StaffList& list) const;

    std::shared_ptr<PosDatabase> db_;
    std::shared_ptr<ProductRemoteDataSource> products_;
    std::shared_ptr<CategoryRemoteDataSource> categories_;
    std::shared_ptr<UnitRemoteDataSource> units_;
    std::shared_ptr<UserRemoteDataSource> users_;
    std::shared_ptr<StockRemoteDataSource> stock_;
    std::function<std::shared_ptr<OfflineQueueService>()> queue_;
    std::shared_ptr<Clock> clock_;
    CatalogQueries queries_;
    CustomerRepositoryImpl customers_;
};

}  // namespace kv
