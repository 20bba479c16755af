#pragma once

#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "core/database/connection.h"
#include "core/database/database_file_check.h"
#include "core/database/schema.h"
#include "core/database/table.h"
#include "features/database/catalog_import.h"
#include "features/database/catalog_tables.h"
#include "features/database/catalog_writer.h"
#include "features/database/order_tables.h"
#include "features/database/product_search_index.h"
#include "features/database/shift_tables.h"

namespace kv::db {

using CategoriesTable = Table<Categories>;
using ProductsTable = Table<Products>;
using ProductVariantsTable = Table<ProductVariants>;
using SettingsTable = Table<Settings>;
using CustomersTable = Table<Customers>;
using OrdersTable = Table<Orders>;
using OrderItemsTable = Table<OrderItems>;
using ShiftsTable = Table<Shifts>;
using CashTransactionsTable = Table<CashTransactions>;

}  // namespace kv::db

namespace kv {

// The terminal's local database: one SQLite file holding the catalogue, customers, server settings,
// orders, shifts and cash movements. The file is opened by the first statement, not by the
// constructor; a new file gets the nine tables, an older one is upgraded to the current schema
// version in one transaction, and a file written by a newer program is refused and left as it is.
// All calls are synchronous and run on the calling (user-interface) thread; database errors are
// thrown as kv::db::DatabaseError.
class PosDatabase {
public:
    static constexpr int schemaVersion = 10;
    static constexpr std::string_view fileName = "kortiva_pos.sqlite";

    explicit PosDatabase(QString filePath);
    ~PosDatabase();
    PosDatabase(const PosDatabase&) = delete;
    PosDatabase& operator=(const PosDatabase&) = delete;

    // "kortiva_pos.sqlite" in the application-support folder.
    static QString defaultPath();
    // The terminal's database at defaultPath(), not yet opened.
    static std::shared_ptr<PosDatabase> createDefault();

    // The look at the file taken before anyone sells: what opening it reads, then each table with its
    // indexes but the catalogue's products and their variants, which a sale only reads and which
    // hold nearly all of a large catalogue's file (milliseconds where the whole check takes seconds
    // from a cold disk at a million products). The whole file is checked after it, meanwhile.
    static db::DatabaseFileCheck checkBeforeSelling(const QString& path);

    // The tables in schema order, as a new file creates them.
    static const std::vector<db::SchemaEntity>& allSchemaEntities();

    const QString& path() const { return connection_->path(); }

    const db::CategoriesTable& categories() const { return categories_; }
    const db::ProductsTable& products() const { return products_; }
    const db::ProductVariantsTable& productVariants() const { return productVariants_; }
    const db::SettingsTable& settings() const { return settings_; }
    const db::CustomersTable& customers() const { return customers_; }
    const db::OrdersTable& orders() const { return orders_; }
    const db::OrderItemsTable& orderItems() const { return orderItems_; }
    const db::ShiftsTable& shifts() const { return shifts_; }
    const db::CashTransactionsTable& cashTransactions() const { return cashTransactions_; }

    db::SqliteConnection& connection() { return *connection_; }

    // The product search of this (user-interface) connection: kept up to date as rows change.
    db::ProductSearchIndex& productSearch() { return *productSearch_; }

    // A second connection to the same file, for one long job on a worker thread (the catalogue
    // import): it belongs to the thread that uses it. The file is prepared first on this
    // (user-interface) connection. Its writes are told to this connection's watchers with
    // announce() once they are committed.
    // `mappedBytes`: see db::ConnectionOptions (a worker reading pages of a few rows).
    std::unique_ptr<db::SqliteConnection> openWorkerConnection(std::int64_t mappedBytes = 0);

    // A select written by the caller (joins, sums), with bound parameters.
    std::vector<db::ResultRow> customSelect(std::string_view sql, const std::vector<db::SqlValue>& args = {});

    // Marks tables as changed without writing, so watched selects over them run again.
    void announce(const db::TableSet& tables) { connection_->announce(tables); }
    // The change bus: one message per announcement, naming the tables changed.
    Broadcast<db::TableSet>& tableUpdates() { return connection_->tableUpdates(); }

    // Runs fn in one transaction: committed when fn returns, rolled back when it throws. Watched
    // selects hear of its writes after the commit, and not at all after a rollback.
    template <class F>
    decltype(auto) transaction(F&& fn) {
        db::Transaction tx(*connection_);
        if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
            std::forward<F>(fn)();
            tx.commit();
        } else {
            auto result = std::forward<F>(fn)();
            tx.commit();
            return result;
        }
    }

    // Writes a pulled catalogue in one transaction: settings (inserted or updated by key), customers
    // (inserted or replaced by the server's id, their balance with what this terminal's pending
    // orders added to it), categories, then each product followed by its
    // variants (inserted or replaced by remote_id). Every record is checked before anything runs; on
    // any error nothing of the import is written. Never deletes a row.
    void insertCatalog(const std::vector<db::CatalogCategory>& categories, const std::vector<Json>& customers,
                       const std::vector<db::CatalogProduct>& products, const Json& settings);

    // Empties the catalogue tables (products, categories, product variants, settings and the customers
    // that came from the server) in one transaction. Customers created at this till stay.
    void clearAll();

    // A full pull: the wipe of clearAll and the import of insertCatalog in one transaction, so that a
    // failed import leaves the previous catalogue in place.
    void replaceCatalog(const std::vector<db::CatalogCategory>& categories,
                        const std::vector<Json>& customers, const std::vector<db::CatalogProduct>& products,
                        const Json& settings);

    // Inserts a customer created at the till under a new negative id, which no server customer id
    // can take, so that imports and wipes never touch it. The record's own id is ignored. Gives the id.
    // An id this database object gave out, or saw given the server's, is never given again.
    std::int64_t insertTillCustomer(db::CustomersCompanion customer);

    // The back office knows the customer made at this till as `tillId` under `serverId` (it answered
    // a pushed sale to them with it): in one transaction the customer's row takes the server's id,
    // or, when a row of that id is already here (pulled, the back office having the customer from
    // another till, or having made them with a sale whose answer was lost), that row takes the till
    // row's balance on top of its own and the till row goes (what of it the pulled balance holds
    // already came off it first: settleAcknowledgedOrder);
    // the orders that name `tillId` (as their customer, and in their payment details) name
    // `serverId`. From then on a catalogue pull replaces the row like any other server customer's.
    // Done again, it changes nothing. Gives whether anything changed.
    bool recordCustomerServerId(std::int64_t tillId, std::int64_t serverId);
    // An order is about to go up to the back office. Once it has, and until it is acknowledged, the
    // back office may hold it (a sent order whose answer was lost): marked so (push_state 1,
    // order_tables.h) when it changed a customer's balance. A pull may then bring a balance that
    // holds it already (push_state 2).
    void markOrderGoingUp(std::int64_t orderId);
    // The back office acknowledged the order, in the transaction that marks it sent: when a pull
    // since it first went up brought its customer's balance (push_state 2), that balance holds it
    // already and this terminal still counted it on top, so the order's change comes off the
    // customer's row once. For a customer made here, the back office's row for them
    // (`serverCustomer`, the acknowledgement's) holds it only when it was pulled: the change then
    // comes off the till's row, which recordCustomerServerId folds into it next; with no such row
    // here, the till's row becomes theirs as it is. The order's push_state is cleared.
    void settleAcknowledgedOrder(std::int64_t orderId, std::optional<std::int64_t> serverCustomer);

    // The id a customer has now: for a customer made at this till whose row has since taken the
    // server's id (recordCustomerServerId), that id, so that a record still held in memory (the
    // cart's customer) goes to the right row; any other id as it is. Safe from any thread.
    std::int64_t currentCustomerId(std::int64_t id) const;

private:
    void writeCatalog(db::CatalogWriter::Mode mode, const std::vector<db::CatalogCategory>& categories,
                      const std::vector<Json>& customers, const std::vector<db::CatalogProduct>& products,
                      const Json& settings);

    std::unique_ptr<db::SqliteConnection> connection_;
    std::unique_ptr<db::ProductSearchIndex> productSearch_;
    db::CategoriesTable categories_;
    db::ProductsTable products_;
    db::ProductVariantsTable productVariants_;
    db::SettingsTable settings_;
    db::CustomersTable customers_;
    db::OrdersTable orders_;
    db::OrderItemsTable orderItems_;
    db::ShiftsTable shifts_;
    db::CashTransactionsTable cashTransactions_;
    // Customers made at this till that have taken the server's id: till id to server id. Read by
    // sales saved on a worker thread too.
    mutable std::mutex customerIdsMutex_;
    std::unordered_map<std::int64_t, std::int64_t> serverIdsOfTillCustomers_;
    std::int64_t lowestTillCustomerId_ = 0;  // the lowest till id given out or seen given up
};

}  // namespace kv
