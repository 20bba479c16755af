#pragma once

#include <functional>
#include <memory>

#include "core/offline/offline_collection.h"
#include "core/time/clock.h"
#include "features/catalog/data/catalog_queries.h"
#include "features/catalog/data/customer_repository_impl.h"
#include "features/catalog/data/remote/category_remote_data_source.h"
#include "features/catalog/data/remote/product_remote_data_source.h"
#include "features/catalog/data/remote/stock_remote_data_source.h"
#include "features/catalog/data/remote/user_remote_data_source.h"
#include "features/catalog/domain/pos_repository.h"
#include "features/database/pos_database.h"

namespace kv {

class OfflineQueueService;

// The catalogue and staff repository: the server first, then this terminal's copy, and the offline
// queue when the server cannot be reached (see PosRepository). Customers are the customer store's.
//
// Staff is an offline collection (OfflineCollection, described by its remote source): its list is
// kept in "users_list", staff passwords and PINs never
// reach a plain file (left out of "users_list"; a queued staff write keeps them in the encrypted
// store through the offline queue's secret fields), and an item made offline (a temporary negative
// id) has no record on the server yet: editing it changes its queued create, deleting it takes the
// create off the queue. Once the create has been sent, the item must be fetched again before it can
// be changed. A fetch keeps listing the items whose create still waits in the queue.
//
// Products and categories are two offline collections as well, whose copy is the catalogue tables
// (catalog_copy::productTables, categoryTables): a save the server kept is written there, an update
// or delete made offline patches or removes the rows (a discarded update puts the values back), a
// create made offline waits in the queue and reaches the tables once the queue has sent it
// (catalog_copy::keepReplayedRecords) or with the next pull. Stock adjustments go to the server only; once it has taken
// one, the adjusted variant's stock kept here follows.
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

    // "users_list"
    static const QString& usersListName();
    // Shown with a save the server kept when this terminal's copy could not follow.
    static const QString& localCopyWarning();
    // Thrown for a change to an item made offline whose create has already left the queue.
    static const QString& offlineItemSentMessage();

    PosRepositoryImpl(std::shared_ptr<PosDatabase> database,
                      std::shared_ptr<ProductRemoteDataSource> products,
                      std::shared_ptr<CategoryRemoteDataSource> categories,
                      std::shared_ptr<UserRemoteDataSource> users,
                      std::shared_ptr<StockRemoteDataSource> stock, Collaborators collaborators = {});
    ~PosRepositoryImpl() override;

    QCoro::Task<SavedRecord> createProduct(Json payload, std::optional<QString> imagePath = std::nullopt,
                                           std::optional<QString> requestId = std::nullopt) override;
    QCoro::Task<SavedRecord> updateProduct(std::int64_t id, Json payload,
                                           std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> deleteProduct(std::int64_t id) override;
    QCoro::Task<SavedRecord> createCategory(Json payload, std::optional<QString> imagePath = std::nullopt,
                                            std::optional<QString> requestId = std::nullopt) override;
    QCoro::Task<SavedRecord> updateCategory(std::int64_t id, Json payload,
                                            std::optional<QString> imagePath = std::nullopt) override;
    QCoro::Task<SavedRecord> deleteCategory(std::int64_t id) override;
    bool discardQueuedWrite(const QString& opId) override;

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
                                  QString note,
                                  std::optional<std::int64_t> variantId = std::nullopt) override;

private:
    // The offline queue, looked up when a write needs it.
    std::function<std::shared_ptr<OfflineQueueService>()> queueLookup() const;
    // The staff collection, made at its first use (when the queue is there).
    std::shared_ptr<OfflineCollection<Json>> userCollection();
    std::shared_ptr<OfflineCollection<Json>> staffCollection(std::shared_ptr<OfflineCollection<Json>>& made,
                                                             CollectionDescription description,
                                                             const std::shared_ptr<HttpClient>& client,
                                                             std::shared_ptr<CollectionCopy> copy = {});

    // The products and categories collections over the catalogue tables, made at their first use.
    std::shared_ptr<OfflineCollection<Json>> productCollection();
    std::shared_ptr<OfflineCollection<Json>> categoryCollection();

    std::shared_ptr<PosDatabase> db_;
    std::shared_ptr<ProductRemoteDataSource> products_;
    std::shared_ptr<CategoryRemoteDataSource> categories_;
    std::shared_ptr<UserRemoteDataSource> users_;
    std::shared_ptr<StockRemoteDataSource> stock_;
    std::function<std::shared_ptr<OfflineQueueService>()> queue_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<OfflineCollection<Json>> userCollection_;
    std::shared_ptr<OfflineCollection<Json>> productCollection_;
    std::shared_ptr<OfflineCollection<Json>> categoryCollection_;
    CatalogQueries queries_;
    CustomerRepositoryImpl customers_;
};

}  // namespace kv
