#include "features/database/catalog_writer.h"

#include <algorithm>
#include <bit>
#include <type_traits>

#include "core/database/table.h"
#include "features/database/catalog_tables.h"
#include "features/database/migrations.h"

namespace kv::db {

// One statement a kind, prepared when the first row of that kind comes.
struct CatalogWriter::Statements {
    Statements(SqliteConnection& c, SqliteConnection& v) : connection(c), variantsConnection(v) {}

    SqliteConnection& connection;
    SqliteConnection& variantsConnection;
    std::optional<SqliteConnection::Statement> settings, customers, categories, products, variants;
    std::optional<SqliteConnection::Statement> variantGroups;  // kGroupRows variants at once

    template <class Desc>
    SqliteConnection::Statement& get(std::optional<SqliteConnection::Statement>& slot, std::uint64_t mask,
                                     InsertMode mode) {
        SqliteConnection& on = std::is_same_v<Desc, ProductVariants> ? variantsConnection : connection;
        if (!slot) slot.emplace(on.statement(Table<Desc>::insertStatement(mask, mode)));
        return *slot;
    }

    // The columns a product or variant row names: every one, or all but the local id when the ids
    // are not known.
    template <class Desc>
    static std::uint64_t rowColumns(bool withKnownIds) {
        static const std::uint64_t withoutId = Table<Desc>::columnsMask({"id"}, /*except=*/true);
        static const std::uint64_t withId = Table<Desc>::columnsMask({}, /*except=*/true);
        return withKnownIds ? withId : withoutId;
    }

    // The insert-or-replace of a product or variant row, its local id bound first when the ids are
    // known (else not named: a replaced row gets a new one); `at` is then the next parameter.
    template <class Desc>
    SqliteConnection::Statement& row(std::optional<SqliteConnection::Statement>& slot,
                                     const KnownIds::List* known, std::size_t& next, std::int64_t remoteId,
                                     int& at) {
        auto& statement = get<Desc>(slot, rowColumns<Desc>(known != nullptr), InsertMode::InsertOrReplace);
        at = 1;
        if (known) statement.bind(at++, KnownIds::find(*known, remoteId, next));
        return statement;
    }

    // The same as row() for kGroupRows rows at once: the single row's statement with its values
    // repeated; the values are bound in turn, row after row.
    template <class Desc>
    SqliteConnection::Statement& group(std::optional<SqliteConnection::Statement>& slot, bool withKnownIds) {
        if (slot) return *slot;
        const std::uint64_t mask = rowColumns<Desc>(withKnownIds);
        const std::string& single = Table<Desc>::insertStatement(mask, InsertMode::InsertOrReplace);
        std::string tuple = "(";
        for (int i = 0; i < std::popcount(mask); ++i) tuple += i ? ", ?" : "?";
        tuple += ")";
        std::string sql = single.substr(0, single.rfind(" VALUES (")) + " VALUES ";
        for (std::size_t i = 0; i < kGroupRows; ++i) sql += i ? ", " + tuple : tuple;
        SqliteConnection& on = std::is_same_v<Desc, ProductVariants> ? variantsConnection : connection;
        slot.emplace(on.statement(sql));
        return *slot;
    }

    static constexpr std::size_t kGroupRows = 32;

    // Where the last product's and the last variant's ids were found.
    std::size_t nextProduct = 0, nextVariant = 0;
};

namespace {

// A variant's values but its local id, from parameter `at` on.
constexpr int kVariantValues = 9;
SqliteConnection::Statement& bindVariant(SqliteConnection::Statement& statement, int at,
                                         std::int64_t productId, const VariantRow& row) {
    return statement.bind(at, row.id)
        .bind(at + 1, productId)
        .bind(at + 2, row.sku)
        .bind(at + 3, row.barcode)
        .bind(at + 4, row.price)
        .bind(at + 5, row.minPrice)
        .bind(at + 6, row.wholesalePrice)
        .bind(at + 7, row.stockQuantity)
        .bind(at + 8, row.attributes);
}

}  // namespace

KnownIds KnownIds::of(SqliteConnection& connection) {
    KnownIds known;
    // In remote_id order straight from its unique index.
    connection.query(R"(SELECT "remote_id", "id" FROM "products" ORDER BY "remote_id")", {},
                     [&](const RowReader& r) { known.products.emplace_back(r.int64(0), r.int64(1)); });
    connection.query(R"(SELECT "remote_id", "id" FROM "product_variants" ORDER BY "remote_id")", {},
                     [&](const RowReader& r) { known.variants.emplace_back(r.int64(0), r.int64(1)); });
    return known;
}

std::optional<std::int64_t> KnownIds::find(const List& list, std::int64_t remoteId, std::size_t& next) {
    if (next < list.size() && list[next].first == remoteId) return list[next++].second;
    const auto it = std::lower_bound(list.begin(), list.end(), remoteId,
                                     [](const auto& entry, std::int64_t id) { return entry.first < id; });
    if (it == list.end() || it->first != remoteId) return std::nullopt;
    next = static_cast<std::size_t>(it - list.begin()) + 1;
    return it->second;
}

std::optional<std::int64_t> KnownIds::find(const List& list, std::int64_t remoteId) {
    std::size_t next = list.size();  // no hint: searched from the start
    return find(list, remoteId, next);
}

CatalogWriter::CatalogWriter(SqliteConnection& connection, Mode mode, const KnownIds* known,
                             SqliteConnection* variants)
    : connection_(connection),
      mode_(mode),
      known_(known && !known->empty() ? known : nullptr),
      transaction_(connection),
      statements_(std::make_unique<Statements>(connection, variants ? *variants : connection)) {
    if (variants) variantsTransaction_.emplace(*variants);
    if (mode != Mode::Replace) return;
    tables_ = wipe(connection_);
    // Emptied tables take their rows faster without their lookup indexes, which are made again from
    // the sorted rows at the commit (inside the same transaction: readers never miss one).
    for (const auto& index : posIndexes()) {
        if (index.table == "products" || index.table == "product_variants") {
            connection_.executeScript("DROP INDEX IF EXISTS " + quotedIdentifier(index.name));
            dropped_.push_back(&index);
        }
    }
}

TableSet CatalogWriter::wipe(SqliteConnection& connection, bool products) {
    // The same order as the wipe has always run in; customers made at this till stay.
    const std::pair<const char*, const char*> statements[] = {
        {"products", "DELETE FROM \"products\""},
        {"categories", "DELETE FROM \"categories\""},
        {"product_variants", "DELETE FROM \"product_variants\""},
        {"settings", "DELETE FROM \"settings\""},
        {"customers", "DELETE FROM \"customers\" WHERE \"id\" >= 0"},
    };
    TableSet emptied;
    for (const auto& [table, sql] : statements) {
        const std::string_view name = table;
        if (!products && (name == "products" || name == "product_variants")) continue;
        if (connection.execute(sql) > 0) emptied.emplace(table);
    }
    return emptied;
}

CatalogWriter::~CatalogWriter() {
    statements_.reset();  // released before the transaction rolls back
}

void CatalogWriter::setting(std::string_view key, std::string_view value) {
    static const std::uint64_t mask = Table<Settings>::columnsMask({"key", "value"});
    statements_->get<Settings>(statements_->settings, mask, InsertMode::InsertOrUpdate)
        .bind(1, key)
        .bind(2, value)
        .run();
    ++counts_.settings;
}

void CatalogWriter::customer(const CustomerRow& row) {
    static const std::uint64_t mask = Table<Customers>::columnsMask({}, /*except=*/true);
    statements_->get<Customers>(statements_->customers, mask, InsertMode::InsertOrReplace)
        .bind(1, row.id)
        .bind(2, row.name)
        .bind(3, row.phone)
        .bind(4, row.email)
        .bind(5, row.address)
        .bind(6, row.city)
        .bind(7, row.balance)
        .run();
    // The back office's balance does not hold what this terminal sold on account and has not sent
    // yet: that stays owed on top of it.
    if (mode_ == Mode::Stage) {
        ++counts_.customers;
        return;
    }
    const Pending pending = pendingOf(row.id);
    if (pending.change != 0) {
        const SqlValue args[] = {pending.change, row.id};
        connection_.execute(R"(UPDATE "customers" SET "balance" = "balance" + ? WHERE "id" = ?)", args);
    }
    if (pending.unanswered) {
        // Sent without an answer: the balance just pulled may hold them already.
        const SqlValue args[] = {row.id};
        connection_.execute(R"(UPDATE "orders" SET "push_state" = 2
                               WHERE "status" = 0 AND "push_state" = 1 AND "customer_id" = ?)",
                            args);
    }
    ++counts_.customers;
}

CatalogWriter::Pending CatalogWriter::pendingOf(std::int64_t customerId) {
    if (!pending_) {
        // Read once the transaction writes (after the first customer), so that no order stored
        // meanwhile on another connection is missed: until the commit, none can be.
        pending_.emplace();
        connection_.query(
            R"(SELECT "customer_id", SUM("balance_change"), MAX("push_state" = 1) FROM "orders"
               WHERE "status" = 0 AND "customer_id" IS NOT NULL AND "balance_change" != 0
               GROUP BY "customer_id")",
            {}, [this](const RowReader& r) {
                (*pending_)[r.int64(0)] = Pending{.change = r.real(1), .unanswered = r.int64(2) != 0};
            });
        // A customer made here whose sale went up without an answer may have been made by the back
        // office with it, and be among the customers pulled: which one is known once the sale is
        // acknowledged (PosDatabase::settleAcknowledgedOrder).
        connection_.execute(R"(UPDATE "orders" SET "push_state" = 2
                               WHERE "status" = 0 AND "push_state" = 1 AND "customer_id" < 0)");
    }
    const auto it = pending_->find(customerId);
    return it == pending_->end() ? Pending{} : it->second;
}

void CatalogWriter::category(const CategoryRow& row) {
    // id and is_active are not named: a replaced category gets a new id and the default is_active.
    static const std::uint64_t mask =
        Table<Categories>::columnsMask({"remote_id", "parent_id", "name", "image"});
    statements_->get<Categories>(statements_->categories, mask, InsertMode::InsertOrReplace)
        .bind(1, row.id)
        .bind(2, row.parentId)
        .bind(3, row.name)
        .bind(4, row.image)
        .run();
    ++counts_.categories;
}

void CatalogWriter::product(const ProductRow& row) {
    int at = 0;
    auto& statement = statements_->row<Products>(statements_->products, known_ ? &known_->products : nullptr,
                                                 statements_->nextProduct, row.id, at);
    statement.bind(at, row.id)
        .bind(at + 1, row.name)
        .bind(at + 2, row.sku)
        .bind(at + 3, row.barcode)
        .bind(at + 4, row.description)
        .bind(at + 5, row.categoryId)
        .bind(at + 6, row.image)
        .bind(at + 7, row.price)
        .bind(at + 8, row.minPrice)
        .bind(at + 9, row.wholesalePrice)
        .bind(at + 10, row.taxRate)
        .bind(at + 11, row.isWeighed)
        .bind(at + 12, row.details)
        .run();
    ++counts_.products;
}

void CatalogWriter::variant(std::int64_t productId, const VariantRow& row) {
    int at = 0;
    auto& statement = statements_->row<ProductVariants>(
        statements_->variants, known_ ? &known_->variants : nullptr, statements_->nextVariant, row.id, at);
    bindVariant(statement, at, productId, row).run();
    ++counts_.variants;
}

void CatalogWriter::variants(std::span<const std::pair<std::int64_t, VariantRow>> rows) {
    constexpr std::size_t group = Statements::kGroupRows;
    while (rows.size() >= group) {
        auto& statement = statements_->group<ProductVariants>(statements_->variantGroups, known_ != nullptr);
        int at = 1;
        for (const auto& [productId, row] : rows.first(group)) {
            if (known_)
                statement.bind(at++, KnownIds::find(known_->variants, row.id, statements_->nextVariant));
            bindVariant(statement, at, productId, row);
            at += kVariantValues;
        }
        statement.run();
        counts_.variants += static_cast<std::int64_t>(group);
        rows = rows.subspan(group);
    }
    for (const auto& [productId, row] : rows) variant(productId, row);
}

void CatalogWriter::Counts::addWrittenTo(TableSet& tables) const {
    if (settings) tables.emplace("settings");
    if (customers) tables.emplace("customers");
    if (categories) tables.emplace("categories");
    if (products) tables.emplace("products");
    if (variants) tables.emplace("product_variants");
}

void CatalogWriter::commit() {
    statements_.reset();
    for (const auto* index : dropped_) connection_.executeScript(index->createStatement());
    counts_.addWrittenTo(tables_);
    connection_.announce(tables_);
    if (variantsTransaction_) variantsTransaction_->commit();
    transaction_.commit();
}

}  // namespace kv::db
