/*
 * Owns the connection to the till's database file and the table objects that work on it, and
 * imports or wipes the catalogue. An import is first turned into a list of prepared statements in
 * memory, then run in one transaction, so unreadable input is refused before any row is touched.
 * Customer ids are split by sign: the import accepts zero and above, while customers created at
 * the till count down from -1 and survive a wipe.
 */
#include "features/pos/data/local/database/pos_database.h"

#include <QDir>

#include <algorithm>

#include "core/json/json_fields.h"
#include "features/pos/data/local/database/migrations.h"
#include "platform/app_paths.h"

namespace kv {

using namespace db;

// The table objects are built from *connection_, so connection_ must be declared ahead of them in
// the class: members are initialised in declaration order, whatever the order of this list. The
// connection gets preparePosSchema as the function that brings the file up to date.
PosDatabase::PosDatabase(QString filePath)
    : connection_(std::make_unique<SqliteConnection>(std::move(filePath), preparePosSchema)),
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
    return QDir(AppPaths::appSupportDir()).filePath(QString::fromLatin1(fileName.data(), fileName.size()));
}

std::shared_ptr<PosDatabase> PosDatabase::createDefault() {
    return std::make_shared<PosDatabase>(defaultPath());
}

const std::vector<SchemaEntity>& PosDatabase::allSchemaEntities() {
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

std::vector<ResultRow> PosDatabase::customSelect(std::string_view sql, const std::vector<SqlValue>& args) {
    return connection_->select(sql, args);
}

// ---------------------------------------------------------------------------------------------------
// Catalogue import and wipe

struct PosDatabase::CatalogBatch {
    // The SQL text is not owned: sql points at the string that insertStatement returns by
    // reference, which must outlive the batch. The args stand in the same order as the record's
    // column values.
    struct Statement {
        const std::string* sql;
        std::vector<SqlValue> args;
    };
    std::vector<Statement> statements;
    // Being a set, it names a table once however many rows the batch holds for it.
    TableSet tables;

    template <class Desc, class Record>
    void add(const Record& record, InsertMode mode) {
        // The order matters here: the values are validated and the statement is chosen while they
        // are intact, and only then are they moved into the arguments.
        ColumnValues values = record.toColumns();
        Table<Desc>::ensureValid(values, true, record);
        Statement s{&Table<Desc>::insertStatement(values, mode), {}};
        s.args.reserve(values.size());
        for (auto& e : values.entries()) s.args.push_back(std::move(e.second));
        statements.push_back(std::move(s));
        tables.emplace(Desc::tableName);
    }
};

namespace {

// A customer of the import, read strictly; an unreadable one fails the whole import.
CustomersCompanion customerFromJson(const Json& object, std::size_t index) {
    // The field reader's Exception is rethrown as InvalidDataError, so a bad customer fails with
    // the same type as bad settings do.
    try {
        const json::Fields f(object, QStringLiteral("customer %1 of the import").arg(index));
        CustomersCompanion c;
        // Negative ids belong to customers created at this till; a server id never takes one.
        const std::int64_t id = f.integer("id");
        if (id < 0) f.fail("id", "is negative");
        c.id = id;
        c.name = f.utf8("name");
        c.phone = f.optionalUtf8("phone");
        c.email = f.optionalUtf8("email");
        c.address = f.optionalUtf8("address");
        c.city = f.optionalUtf8("city");
        c.balance = f.number("balance");
        return c;
    } catch (const Exception& e) {
        throw InvalidDataError(e.message().toStdString());
    }
}

}  // namespace

// Works in memory and runs no statement, so callers can build the batch before opening a
// transaction and an exception leaves the stored catalogue as it was. Statements are queued as
// settings, customers, categories, then each product followed directly by its variants.
PosDatabase::CatalogBatch PosDatabase::buildCatalogBatch(const std::vector<CatalogCategory>& categories,
                                                         const std::vector<Json>& customers,
                                                         const std::vector<CatalogProduct>& products,
                                                         const Json& settings) {
    CatalogBatch batch;
    std::size_t variantCount = 0;
    for (const auto& p : products) variantCount += p.variants.size();
    // One statement per row: 3 settings, 2 customers, 4 categories and 5 products with 7 variants
    // between them reserve 21 places. Null settings count as 0.
    batch.statements.reserve(settings.size() + customers.size() + categories.size() + products.size() +
                             variantCount);

    if (!settings.is_null() && !settings.is_object()) {
        throw InvalidDataError("the settings of the import are not a JSON object");
    }
    if (settings.is_object()) {
        for (const auto& [key, value] : settings.items()) {
            // Each value is wrapped in an object under "v", so a bare number or text is stored as
            // an object too: 5 becomes {"v":5}.
            batch.add<Settings>(SettingsCompanion::insert(key, Json{{"v", value}}),
                                InsertMode::InsertOrUpdate);
        }
    }

    for (std::size_t i = 0; i < customers.size(); ++i) {
        batch.add<Customers>(customerFromJson(customers[i], i), InsertMode::InsertOrReplace);
    }

    for (const auto& category : categories) {
        CategoriesCompanion c = CategoriesCompanion::insert(category.id, category.name);
        c.parentId = category.parentId;
        c.image = category.image;
        batch.add<Categories>(c, InsertMode::InsertOrReplace);
    }

    for (const auto& product : products) {
        ProductsCompanion p =
            ProductsCompanion::insert(product.id, product.name, product.sku, product.price, product.taxRate);
        p.barcode = product.barcode;
        p.description = product.description;
        p.categoryId = product.categoryId;
        p.image = product.image;
        p.minPrice = product.minPrice;
        p.wholesalePrice = product.wholesalePrice;
        p.isWeighed = product.isWeighed;
        batch.add<Products>(p, InsertMode::InsertOrReplace);
        for (const auto& variant : product.variants) {
            // A variant is stored under the product that carries it, whatever its own productId says.
            ProductVariantsCompanion v = ProductVariantsCompanion::insert(
                variant.id, product.id, variant.sku, variant.price, variant.stockQuantity);
            v.barcode = variant.barcode;
            v.minPrice = variant.minPrice;
            v.wholesalePrice = variant.wholesalePrice;
            v.attributes = variant.attributes;
            batch.add<ProductVariants>(v, InsertMode::InsertOrReplace);
        }
    }
    return batch;
}

// Expects the caller to hold a transaction, as both callers do; otherwise a failing statement
// would leave the earlier ones in place. The tables are announced once, after the last statement.
void PosDatabase::runBatch(const CatalogBatch& batch) {
    for (const auto& s : batch.statements) connection_->execute(*s.sql, s.args);
    connection_->announce(batch.tables);
}

// Must run inside the caller's transaction, so that the five tables are emptied together. Orders,
// order items, shifts and cash transactions are not touched.
void PosDatabase::wipeCatalog() {
    products_.removeAll();
    categories_.removeAll();
    productVariants_.removeAll();
    settings_.removeAll();
    customers_.remove(Query::filter("\"id\" >= 0"));  // customers created at this till stay
}

void PosDatabase::insertCatalog(const std::vector<CatalogCategory>& categories,
                                const std::vector<Json>& customers,
                                const std::vector<CatalogProduct>& products, const Json& settings) {
    const CatalogBatch batch = buildCatalogBatch(categories, customers, products, settings);
    transaction([&] { runBatch(batch); });
}

void PosDatabase::clearAll() {
    transaction([&] { wipeCatalog(); });
}

void PosDatabase::replaceCatalog(const std::vector<CatalogCategory>& categories,
                                 const std::vector<Json>& customers,
                                 const std::vector<CatalogProduct>& products, const Json& settings) {
    // Built before the transaction, so input that cannot be read throws while the old catalogue is
    // still whole. The wipe and the inserts then share one transaction, and a failing insert
    // undoes the wipe.
    const CatalogBatch batch = buildCatalogBatch(categories, customers, products, settings);
    transaction([&] {
        wipeCatalog();
        runBatch(batch);
    });
}

// Gives the new customer the next free negative id, overwriting any id set by the caller, and
// returns it. Finding the lowest id and inserting share one transaction, so no other write comes
// between them.
std::int64_t PosDatabase::insertTillCustomer(CustomersCompanion customer) {
    return transaction([&] {
        std::int64_t lowest = 0;
        connection_->query("SELECT MIN(\"id\") FROM \"customers\"", {}, [&](const RowReader& r) {
            // MIN over an empty table is NULL, which leaves lowest at 0.
            if (!r.isNull(0)) lowest = r.int64(0);
        });
        // Capping at 0 keeps the result negative when only server customers exist: a lowest id of
        // 5 gives -1, an empty table also gives -1, and a lowest of -3 gives -4.
        const std::int64_t id = std::min<std::int64_t>(lowest, 0) - 1;
        customer.id = id;
        customers_.insert(customer);
        return id;
    });
}

}  // namespace kv
