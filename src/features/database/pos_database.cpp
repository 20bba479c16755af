/*
 * Keeps the terminal's local database behind one connection, shared by the table accessors, the
 * product search and the catalogue writes. An import passes from parsed records through
 * writeCatalog into a CatalogWriter as one transaction. Customers made at the till get negative
 * ids from insertTillCustomer; recordCustomerServerId later moves the customer and their orders to
 * the server's positive id and remembers the pair for currentCustomerId. For orders that change a
 * balance, markOrderGoingUp belongs before the upload and settleAcknowledgedOrder after the
 * answer, while the order is still pending.
 */
#include "features/database/pos_database.h"

#include <QDir>

#include <algorithm>
#include <stdexcept>

#include "core/database/json_map_converter.h"
#include "core/json/json_fields.h"
#include "features/database/migrations.h"
#include "platform/app_paths.h"

namespace kv {

using namespace db;

// The other members are built from *connection_, so connection_ has to be declared before them in
// the class: members are initialised in declaration order, whatever this list says.
PosDatabase::PosDatabase(QString filePath)
    : connection_(std::make_unique<SqliteConnection>(std::move(filePath), preparePosSchema)),
      productSearch_(std::make_unique<ProductSearchIndex>(*connection_)),
      categories_(*connection_),
      products_(*connection_),
      productVariants_(*connection_),
      settings_(*connection_),
      customers_(*connection_),
      orders_(*connection_),
      orderItems_(*connection_),
      shifts_(*connection_),
      cashTransactions_(*connection_) {}

PosDatabase::~PosDatabase() = default;

QString PosDatabase::defaultPath() {
    // The length is passed along with the data, so the name needs no terminating zero.
    return QDir(AppPaths::appSupportDir()).filePath(QString::fromLatin1(fileName.data(), fileName.size()));
}

std::shared_ptr<PosDatabase> PosDatabase::createDefault() {
    return std::make_shared<PosDatabase>(defaultPath());
}

DatabaseFileCheck PosDatabase::checkBeforeSelling(const QString& path) {
    // Names just the products and product variants tables; the state of the others does not enter
    // into this check.
    return checkDatabaseTables(path,
                               {std::string(Products::tableName), std::string(ProductVariants::tableName)});
}

const std::vector<SchemaEntity>& PosDatabase::allSchemaEntities() {
    // Built on the first call and shared from then on; posSchema takes its tables from here, so a
    // table missing from this list is missing from the schema.
    static const std::vector<SchemaEntity> entities = [] {
        return std::vector<SchemaEntity>{
            SchemaEntity::of<Categories>(),       SchemaEntity::of<Products>(),
            SchemaEntity::of<ProductVariants>(),  SchemaEntity::of<Settings>(),
            SchemaEntity::of<Customers>(),        SchemaEntity::of<Orders>(),
            SchemaEntity::of<OrderItems>(),       SchemaEntity::of<Shifts>(),
            SchemaEntity::of<CashTransactions>(),
        };
    }();
    return entities;
}

std::unique_ptr<SqliteConnection> PosDatabase::openWorkerConnection(std::int64_t mappedBytes) {
    // The main connection is opened first, so the file has been through preparePosSchema before a
    // second connection opens it. The caller owns the connection returned, and each call makes a
    // new one.
    connection_->ensureOpen();
    return std::make_unique<SqliteConnection>(
        path(), preparePosSchema, ConnectionOptions{.trackRows = false, .mappedBytes = mappedBytes});
}

std::vector<ResultRow> PosDatabase::customSelect(std::string_view sql, const std::vector<SqlValue>& args) {
    return connection_->select(sql, args);
}

// ---------------------------------------------------------------------------------------------------
// Catalogue import and wipe

namespace {

// The view points into the caller's string, so `text` must outlive every use of the result; do not
// pass a temporary that ends before the row is written.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::string_view(*text);
}

// A customer of the import, read strictly; an unreadable one fails the whole import.
struct PulledCustomer {
    // The strings are owned here because CustomerRow holds views: row() points into this object,
    // which must stay in place and unchanged until the writer has taken the row.
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> phone, email, address, city;
    double balance = 0;

    CustomerRow row() const {
        return {.id = id,
                .name = name,
                .phone = view(phone),
                .email = view(email),
                .address = view(address),
                .city = view(city),
                .balance = balance};
    }
};

PulledCustomer customerFromJson(const Json& object, std::size_t index) {
    try {
        // The zero-based position goes into the error text, so the first customer of the list is
        // reported as customer 0.
        const json::Fields f(object, QStringLiteral("customer %1 of the import").arg(index));
        PulledCustomer c;
        // Negative ids belong to customers created at this till; a server id never takes one.
        c.id = f.id("id");
        c.name = f.utf8("name");
        c.phone = f.optionalUtf8("phone");
        c.email = f.optionalUtf8("email");
        c.address = f.optionalUtf8("address");
        c.city = f.optionalUtf8("city");
        c.balance = f.number("balance");
        return c;
    } catch (const Exception& e) {
        // Rethrown as InvalidDataError, the type writeCatalog also throws for bad settings, so a
        // caller has one kind of error to handle for unreadable import data.
        throw InvalidDataError(e.message().toStdString());
    }
}

}  // namespace

void PosDatabase::writeCatalog(CatalogWriter::Mode mode, const std::vector<CatalogCategory>& categories,
                               const std::vector<Json>& customers,
                               const std::vector<CatalogProduct>& products, const Json& settings) {
    // Everything is read before anything is written, so a bad record changes nothing.
    if (!settings.is_null() && !settings.is_object()) {
        // Null settings are accepted and write no setting; an array, a number or a text is refused
        // here, before the writer begins its transaction.
        throw InvalidDataError("the settings of the import are not a JSON object");
    }
    std::vector<PulledCustomer> pulledCustomers;
    pulledCustomers.reserve(customers.size());
    for (std::size_t i = 0; i < customers.size(); ++i)
        pulledCustomers.push_back(customerFromJson(customers[i], i));

    // The constructor begins the transaction, and in Replace mode the old catalogue is emptied in
    // it too. An exception from here to commit() destroys the writer, which rolls everything back,
    // the wipe included.
    CatalogWriter writer(*connection_, mode);
    if (settings.is_object()) {
        for (const auto& [key, value] : settings.items()) {
            // The value is wrapped so that any JSON type fits a column holding an object: a
            // setting of 5 is stored as {"v":5}. The temporary text lives until the call returns,
            // which is as long as the writer's view needs it.
            writer.setting(key, JsonMapConverter::toSql(Json{{"v", value}}));
        }
    }
    for (const auto& c : pulledCustomers) writer.customer(c.row());
    for (const auto& c : categories) {
        // A named local, since the row only views the text and it must last through the call
        // below.
        const std::string name = JsonMapConverter::toSql(c.name);
        writer.category({.id = c.id, .parentId = c.parentId, .name = name, .image = view(c.image)});
    }
    for (const auto& p : products) {
        const std::string name = JsonMapConverter::toSql(p.name);
        // An absent description stays null in the row instead of becoming JSON text; details and
        // the variants' attributes follow the same rule.
        const std::optional<std::string> description =
            p.description ? std::optional(JsonMapConverter::toSql(*p.description)) : std::nullopt;
        const std::optional<std::string> details =
            p.details ? std::optional(JsonMapConverter::toSql(*p.details)) : std::nullopt;
        writer.product({.id = p.id,
                        .name = name,
                        .sku = p.sku,
                        .barcode = view(p.barcode),
                        .description = view(description),
                        .categoryId = p.categoryId,
                        .image = view(p.image),
                        .price = p.price,
                        .minPrice = p.minPrice,
                        .wholesalePrice = p.wholesalePrice,
                        .taxRate = p.taxRate,
                        .isWeighed = p.isWeighed,
                        .details = view(details)});
        for (const auto& v : p.variants) {
            const std::optional<std::string> attributes =
                v.attributes ? std::optional(JsonMapConverter::toSql(*v.attributes)) : std::nullopt;
            // A variant is stored under the product that carries it, whatever its own productId says.
            writer.variant(p.id, {.id = v.id,
                                  .sku = v.sku,
                                  .barcode = view(v.barcode),
                                  .price = v.price,
                                  .minPrice = v.minPrice,
                                  .wholesalePrice = v.wholesalePrice,
                                  .stockQuantity = v.stockQuantity,
                                  .attributes = view(attributes)});
        }
    }
    // Makes the import visible in one step and announces the written tables; returning without
    // this call would undo it all.
    writer.commit();
}

void PosDatabase::insertCatalog(const std::vector<CatalogCategory>& categories,
                                const std::vector<Json>& customers,
                                const std::vector<CatalogProduct>& products, const Json& settings) {
    writeCatalog(CatalogWriter::Mode::Merge, categories, customers, products, settings);
}

void PosDatabase::clearAll() {
    // A Replace import with no rows: the wipe of the constructor is the whole work. Customers
    // created at this till, with negative ids, remain.
    CatalogWriter writer(*connection_, CatalogWriter::Mode::Replace);
    writer.commit();
}

void PosDatabase::replaceCatalog(const std::vector<CatalogCategory>& categories,
                                 const std::vector<Json>& customers,
                                 const std::vector<CatalogProduct>& products, const Json& settings) {
    writeCatalog(CatalogWriter::Mode::Replace, categories, customers, products, settings);
}

std::int64_t PosDatabase::insertTillCustomer(CustomersCompanion customer) {
    // Finding the lowest id and inserting below it share one transaction, so no other writer can
    // take the same id in between.
    return transaction([&] {
        std::int64_t lowest = 0;
        connection_->query("SELECT MIN(\"id\") FROM \"customers\"", {}, [&](const RowReader& r) {
            // MIN over an empty table still gives one row, holding null; `lowest` then stays 0.
            if (!r.isNull(0)) lowest = r.int64(0);
        });
        // One below the lowest of the table, the remembered id and 0. With -4 in the table and -6
        // remembered the new id is -7; with only server ids from 12 up and 0 remembered it is -1.
        // The remembered id keeps a number from being reused after its row has moved to a server
        // id.
        const std::int64_t id = std::min({lowest, lowestTillCustomerId_, std::int64_t{0}}) - 1;
        customer.id = id;
        customers_.insert(customer);
        lowestTillCustomerId_ = id;
        return id;
    });
}

bool PosDatabase::recordCustomerServerId(std::int64_t tillId, std::int64_t serverId) {
    if (tillId >= 0 || serverId <= 0) {
        throw std::invalid_argument("A till customer's id is negative and a server customer's positive");
    }
    const bool changed = transaction([&] {
        // Gives nullopt when no such customer is stored, which the cases below tell apart from a
        // balance of 0.
        const auto balanceOf = [this](std::int64_t id) {
            std::optional<double> balance;
            const SqlValue args[] = {id};
            connection_->query(R"(SELECT "balance" FROM "customers" WHERE "id" = ?)", args,
                               [&](const RowReader& r) { balance = r.real(0); });
            return balance;
        };
        bool customers = false;
        // With no till row left the customers stay untouched, yet the orders below are still
        // redirected, so calling this again for the same pair does no harm.
        if (const auto tillBalance = balanceOf(tillId)) {
            if (balanceOf(serverId)) {
                // What this till sold them on account that the pulled balance does not hold yet.
                const SqlValue add[] = {*tillBalance, serverId};
                // Both rows exist, so they are merged: 30 owed on the till row and 100 on the
                // server's give 130, and the till row is then deleted.
                connection_->execute(R"(UPDATE "customers" SET "balance" = "balance" + ? WHERE "id" = ?)",
                                     add);
                const SqlValue gone[] = {tillId};
                connection_->execute(R"(DELETE FROM "customers" WHERE "id" = ?)", gone);
            } else {
                const SqlValue ids[] = {serverId, tillId};
                // The server's row has not been pulled yet, so the till row takes over its id and
                // keeps its name, contact details and balance.
                connection_->execute(R"(UPDATE "customers" SET "id" = ? WHERE "id" = ?)", ids);
            }
            customers = true;
        }
        // ?1 is the server id and ?2 the till id. The copy of the id inside the payment details
        // changes only where it is a whole number equal to the till id; null or invalid details
        // are kept as they are.
        const SqlValue ids[] = {serverId, tillId};
        const auto orders = connection_->execute(
            R"(UPDATE "orders" SET "customer_id" = ?1,
                   "payment_details" = CASE WHEN json_valid("payment_details")
                       AND json_type("payment_details", '$.customer_id') = 'integer'
                       AND json_extract("payment_details", '$.customer_id') = ?2
                   THEN json_set("payment_details", '$.customer_id', ?1) ELSE "payment_details" END
               WHERE "customer_id" = ?2)",
            ids);
        TableSet tables;
        if (customers) tables.emplace("customers");
        if (orders > 0) tables.emplace("orders");
        if (!tables.empty()) announce(tables);
        // Known before the write lock goes: a sale saved on another connection takes the lock
        // first, then reads the customer's id (OrderRepositoryImpl::writeOrder).
        const std::lock_guard lock(customerIdsMutex_);
        serverIdsOfTillCustomers_[tillId] = serverId;
        return !tables.empty();
    });
    // Keeps insertTillCustomer below this id even when the row was stored before this object
    // existed and is now gone from the table.
    lowestTillCustomerId_ = std::min(lowestTillCustomerId_, tillId);
    return changed;
}

void PosDatabase::markOrderGoingUp(std::int64_t orderId) {
    // Read first: most orders change no balance, or are marked already, and are not written.
    const SqlValue args[] = {orderId};
    // Requiring push_state 0 keeps a resent order in state 2 from falling back to 1, which would
    // lose the note that a pull may already have counted it.
    bool marks = false;
    connection_->query(R"(SELECT 1 FROM "orders" WHERE "id" = ? AND "status" = 0 AND "push_state" = 0
                            AND "customer_id" IS NOT NULL AND "balance_change" != 0)",
                       args, [&](const RowReader&) { marks = true; });
    if (marks) connection_->execute(R"(UPDATE "orders" SET "push_state" = 1 WHERE "id" = ?)", args);
}

void PosDatabase::settleAcknowledgedOrder(std::int64_t orderId, std::optional<std::int64_t> serverCustomer) {
    transaction([&] {
        std::optional<std::int64_t> customer;
        double change = 0;
        std::int64_t state = 0;
        const SqlValue order[] = {orderId};
        connection_->query(
            R"(SELECT "customer_id", "balance_change", "push_state" FROM "orders"
               WHERE "id" = ? AND "status" = 0)",
            order, [&](const RowReader& r) {
                if (!r.isNull(0)) customer = r.int64(0);
                change = r.real(1);
                state = r.int64(2);
            });
        // Also the way out when the query found no row, as for an unknown order or one no longer
        // pending; so this must run before the order's status leaves 0.
        if (state == 0) return;
        // State 1 means no pull has brought the customer's balance since the upload, so nothing
        // was counted twice and just the mark is cleared.
        bool counted = state == 2 && customer && change != 0;
        if (counted && *customer < 0) {
            // Counted only by a row of the back office's pulled here.
            const std::int64_t theirs = serverCustomer.value_or(currentCustomerId(*customer));
            bool pulled = false;
            const SqlValue id[] = {theirs};
            if (theirs > 0) {
                connection_->query(R"(SELECT 1 FROM "customers" WHERE "id" = ?)", id,
                                   [&](const RowReader&) { pulled = true; });
            }
            counted = pulled;
        }
        if (counted) {
            // The change comes off the row the order names, even a till customer's. If an order
            // added 50 to customer -3 and the pulled server row already holds that 50, the till
            // row drops to 0, and a later merge by recordCustomerServerId adds nothing twice.
            const SqlValue args[] = {change, *customer};
            if (connection_->execute(R"(UPDATE "customers" SET "balance" = "balance" - ? WHERE "id" = ?)",
                                     args) > 0)
                announce({"customers"});
        }
        // Cleared in the same transaction as the correction, so a second call finds state 0 and
        // cannot subtract the change again.
        connection_->execute(R"(UPDATE "orders" SET "push_state" = 0 WHERE "id" = ?)", order);
    });
}

std::int64_t PosDatabase::currentCustomerId(std::int64_t id) const {
    // The lock guards the map against recordCustomerServerId writing to it from another thread. An
    // id with no recorded pair, such as a server id, comes back unchanged.
    const std::lock_guard lock(customerIdsMutex_);
    const auto it = serverIdsOfTillCustomers_.find(id);
    return it == serverIdsOfTillCustomers_.end() ? id : it->second;
}

}  // namespace kv
