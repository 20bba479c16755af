#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/database/connection.h"
#include "core/database/schema.h"

namespace kv::db {

// One row of each catalogue table as the import writes it. Texts are views: they must stay valid
// until the row has been written. JSON-map columns come as the JSON object's text.

struct CategoryRow {
    std::int64_t id = 0;  // the server's id: remote_id
    std::optional<std::int64_t> parentId;
    std::string_view name;  // JSON object text
    std::optional<std::string_view> image;
};

struct ProductRow {
    std::int64_t id = 0;    // the server's id: remote_id
    std::string_view name;  // JSON object text
    std::string_view sku;
    std::optional<std::string_view> barcode;
    std::optional<std::string_view> description;  // JSON object text
    std::optional<std::int64_t> categoryId;
    std::optional<std::string_view> image;
    double price = 0;
    double minPrice = 0;
    std::optional<double> wholesalePrice;
    double taxRate = 0;
    bool isWeighed = false;
    std::optional<std::string_view> details;  // JSON object text
};

struct VariantRow {
    std::int64_t id = 0;  // the server's id: remote_id
    std::string_view sku;
    std::optional<std::string_view> barcode;
    double price = 0;
    double minPrice = 0;
    std::optional<double> wholesalePrice;
    double stockQuantity = 0;
    std::optional<std::string_view> attributes;  // JSON object text
};

struct CustomerRow {
    std::int64_t id = 0;  // the server's customer id
    std::string_view name;
    std::optional<std::string_view> phone;
    std::optional<std::string_view> email;
    std::optional<std::string_view> address;
    std::optional<std::string_view> city;
    double balance = 0;
};

// The local ids of the products and variants a catalogue holds, by server id: a full pull's copy
// writes a row the catalogue already has under the same local id, so that replacing the catalogue
// only touches the rows that changed. Each list is (remote_id, id), sorted by remote_id.
struct KnownIds {
    using List = std::vector<std::pair<std::int64_t, std::int64_t>>;
    List products, variants;

    // The catalogue's own, read on `connection` (its database's products and variants).
    static KnownIds of(SqliteConnection& connection);
    bool empty() const { return products.empty() && variants.empty(); }
    static std::optional<std::int64_t> find(const List& list, std::int64_t remoteId);
    // The same, looking first just after where the last one was found (`next`, moved past this one):
    // a reply mostly lists its rows in the order of their ids, and the next is then found at once.
    static std::optional<std::int64_t> find(const List& list, std::int64_t remoteId, std::size_t& next);
};

// Writes one catalogue import on a connection, in one transaction: begun by the constructor,
// committed by commit(), rolled back when the writer goes without it (an error part-way leaves the
// tables as they were). Rows are written as they come, each kind through one prepared statement:
// settings inserted or updated by key, customers, categories, products and variants inserted or
// replaced (by the customer's id, by remote_id). A customer's balance is the one sent plus the
// balance changes of this terminal's orders not yet acknowledged (pending); those of them that went
// up without an answer are marked as such a pull may count already (push_state 2, order_tables.h). Never deletes a row, except in Replace mode, which first empties the catalogue tables:
// products, categories, product variants, settings, and the customers that came from the server
// (customers created at this till, with negative ids, stay). Stage mode writes into the empty
// copy of a CatalogStaging: nothing is wiped and a customer's balance is the one sent (the pending
// orders are added when the copy replaces the catalogue); given the ids the catalogue already has
// (`known`), a product or variant it holds keeps its local id, a new one takes the next.
//
// Given a connection for variants (`variants`, Stage mode), the variants go there, in a transaction
// of their own that commit() commits too: products and variants may then be written side by side,
// each from one thread (product(), and the other kinds, on one; variant() on another).
//
// The tables written (and, on Replace, those the wipe emptied) are announced on the connection at
// the commit. Use it on the thread that owns the connection.
class CatalogWriter {
public:
    enum class Mode { Merge, Replace, Stage };

    struct Counts {
        std::int64_t settings = 0, customers = 0, categories = 0, products = 0, variants = 0;
        // Adds the tables with rows written to `tables`.
        void addWrittenTo(TableSet& tables) const;
    };

    CatalogWriter(SqliteConnection& connection, Mode mode, const KnownIds* known = nullptr,
                  SqliteConnection* variants = nullptr);
    ~CatalogWriter();
    CatalogWriter(const CatalogWriter&) = delete;
    CatalogWriter& operator=(const CatalogWriter&) = delete;

    // `value`: the stored JSON object text, {"v": <the value as sent>}.
    void setting(std::string_view key, std::string_view value);
    void customer(const CustomerRow& row);
    void category(const CategoryRow& row);
    void product(const ProductRow& row);
    // A variant of `productId` (the enclosing product's server id, whatever the variant says).
    void variant(std::int64_t productId, const VariantRow& row);
    // The same for each of `rows` (a product's server id and the variant), in order: several rows a
    // statement, which costs a large catalogue's millions of variants much less.
    void variants(std::span<const std::pair<std::int64_t, VariantRow>> rows);

    void commit();

    // Empties the catalogue tables as Replace mode does, in the caller's transaction (all but
    // products and their variants when `products` is false); gives those that had rows.
    static TableSet wipe(SqliteConnection& connection, bool products = true);

    // Whether variants are written on a connection of their own.
    bool variantsApart() const { return variantsTransaction_.has_value(); }

    const Counts& counts() const { return counts_; }
    const TableSet& tables() const { return tables_; }

private:
    struct Statements;
    // The pending orders of one customer: what they added to their balance, and whether one of
    // them went up without an answer (push_state 1, order_tables.h).
    struct Pending {
        double change = 0;
        bool unanswered = false;
    };
    Pending pendingOf(std::int64_t customerId);

    SqliteConnection& connection_;
    Mode mode_;
    const KnownIds* known_;
    Transaction transaction_;
    std::optional<Transaction> variantsTransaction_;
    std::unique_ptr<Statements> statements_;
    Counts counts_;
    TableSet tables_;
    std::vector<const IndexSpec*> dropped_;
    std::optional<std::unordered_map<std::int64_t, Pending>> pending_;  // by customer
};

}  // namespace kv::db
