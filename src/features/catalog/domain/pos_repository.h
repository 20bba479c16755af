#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/state/broadcast.h"
#include "features/records/category.h"
#include "features/records/customer.h"
#include "features/records/product.h"

namespace kv {

// What a server-first write of a product or category did. The server is the truth: once it has
// kept the change the write counts as done, even when this terminal's own copy could not be brought
// up to date; `warning` then says so (the copy catches up at the next catalogue sync), so that an
// editor does not offer to save a second time.
struct SavedRecord {
    // The record's server id; absent only when the server kept a new record but its reply did not
    // say under which id.
    std::optional<std::int64_t> id;
    std::optional<QString> warning;
    // The server could not be reached: the write waits in the offline queue (an update or delete;
    // a create made offline throws OfflineQueuedException instead).
    bool queued = false;

    bool operator==(const SavedRecord&) const = default;
};

// Which products a watch delivers: one page of them. Every condition is optional; an empty
// search text is no condition.
struct ProductQuery {
    static constexpr std::int64_t kDefaultPageSize = 60;

    std::optional<std::int64_t> categoryId;  // the category's server id
    // Matched literally ("%" and "_" are plain characters), ignoring the case of ASCII letters,
    // against the sku, the barcode and the product's names in every language (their texts, not the
    // language codes), and against the sku and barcode of each of its variants. A text that reads as
    // a scale barcode also finds the product whose sku or barcode (or a variant's) equals the
    // product code inside it.
    std::optional<QString> searchText;
    // Only products sold by weight (what a scale is given).
    bool weighedOnly = false;
    // The page: the products at these positions of the matching list (in the order they were
    // stored), at most `limit` of them.
    std::int64_t offset = 0;
    std::int64_t limit = kDefaultPageSize;

    bool operator==(const ProductQuery&) const = default;
};

// One page of a product watch and how many products match in all.
struct ProductPage {
    std::vector<Product> products;  // each with its variants
    std::int64_t total = 0;
    std::int64_t offset = 0;
    // The search cannot be answered yet (its texts are being prepared): no products, no total. The
    // same watch delivers the page when they are ready.
    bool pending = false;
    // The products are the page's, but the search is still counting its hits: `total` is how many
    // it found so far (more than the page ends at). The same watch delivers the page again with the
    // whole count.
    bool counting = false;

    bool operator==(const ProductPage&) const = default;
};

// What a scanned or typed code names: a product, and the variant when the code is a variant's.
struct CodeMatch {
    Product product;
    std::optional<std::int64_t> variantId;  // the variant's server id

    bool operator==(const CodeMatch&) const = default;
};

// The catalogue and staff as the back office screens and the selling screen use them.
//
// Writes go to the server first and then to this terminal's copy (the local catalogue tables, or
// the "users_list" file). When the server cannot be reached the copy is changed
// as far as the write allows and the write waits in the offline queue: creates then throw
// OfflineQueuedException, updates and deletes return normally. Any other error (a refusal, a
// validation error) reaches the caller and nothing is changed or queued.
class PosRepository {
public:
    using ProductsListener = std::function<void(const ProductPage&)>;
    using CategoriesListener = std::function<void(const std::vector<Category>&)>;
    using ErrorListener = std::function<void(std::exception_ptr)>;

    virtual ~PosRepository();

    // --- Products and categories. Payloads are the editors' maps, sent to the server unchanged. A
    // create's `requestId` is its editor's client request id, the same on each of its saves, so that
    // saving again after an unknown outcome (a 500) makes the record once; empty: a new one. ---
    virtual QCoro::Task<SavedRecord> createProduct(Json payload,
                                                   std::optional<QString> imagePath = std::nullopt,
                                                   std::optional<QString> requestId = std::nullopt) = 0;
    virtual QCoro::Task<SavedRecord> updateProduct(std::int64_t id, Json payload,
                                                   std::optional<QString> imagePath = std::nullopt) = 0;
    virtual QCoro::Task<SavedRecord> deleteProduct(std::int64_t id) = 0;
    virtual QCoro::Task<SavedRecord> createCategory(Json payload,
                                                    std::optional<QString> imagePath = std::nullopt,
                                                    std::optional<QString> requestId = std::nullopt) = 0;
    virtual QCoro::Task<SavedRecord> updateCategory(std::int64_t id, Json payload,
                                                    std::optional<QString> imagePath = std::nullopt) = 0;
    virtual QCoro::Task<SavedRecord> deleteCategory(std::int64_t id) = 0;
    // Discards a product's or category's write waiting in the offline queue (one the server
    // refused), on purpose: the local tables go back to the values the server holds, as they were
    // before an update made offline. False when no such write is queued any more.
    virtual bool discardQueuedWrite(const QString& opId) = 0;

    // --- Staff: the server's records as JSON objects. Items made offline carry a negative id and
    // "_offline_pending" until a fetch after the replay brings the server's list. ---
    // The server's list (kept as the last list); offline, the last list kept. Offline with no kept
    // list: the network error.
    virtual QCoro::Task<std::vector<Json>> fetchUsers() = 0;
    // `actingRole`: the signed-in user's role, sent with the live call only.
    virtual QCoro::Task<Json> createUser(Json payload, std::optional<QString> actingRole = std::nullopt) = 0;
    virtual QCoro::Task<Json> updateUser(std::int64_t id, Json payload,
                                         std::optional<QString> actingRole = std::nullopt) = 0;
    virtual QCoro::Task<> deleteUser(std::int64_t id) = 0;

    // --- Reading the catalogue. ---
    // Delivers the page of matching products, each with its variants, and their total, at once and
    // again whenever products or variants (their stock included) change, until the subscription
    // ends. A search asked for while its texts are being prepared delivers a pending page at once
    // and the page when they are ready. Errors (reading the scale layouts, running the query) go to
    // onError; the watch goes on with the next change.
    [[nodiscard]] virtual Subscription watchProducts(ProductQuery query, ProductsListener onProducts,
                                                     ErrorListener onError = {}) = 0;
    // The product a scanned code names: a product's barcode, a variant's barcode (with that variant),
    // a product's sku, a variant's sku, in that order of preference; matched exactly. A scale
    // barcode (a stored scale layout, else the default one) names the product whose sku or barcode
    // is its product code. Nothing when no product has the code. Database errors are thrown.
    virtual std::optional<CodeMatch> findByCode(const QString& code) = 0;
    [[nodiscard]] virtual Subscription watchCategories(CategoriesListener onCategories,
                                                       ErrorListener onError = {}) = 0;
    // The stored products among these server ids, each with its variants, in stored order; ids
    // without a product are left out. Database errors are thrown.
    virtual std::vector<Product> getProductsByIds(const std::vector<std::int64_t>& ids) = 0;

    // --- Customers at the till. ---
    // At most 20 customers whose name, phone or e-mail holds the text (matched literally, ASCII
    // case ignored). Database errors are thrown.
    virtual std::vector<Customer> searchCustomers(const QString& text) = 0;
    // Adds a customer made at the till (it stays on this terminal); the given id is ignored. Gives
    // the customer as stored, with its new id.
    virtual Customer createCustomer(const Customer& customer) = 0;

    // --- Stock. ---
    // Sends a stock adjustment ("add", "remove" or "set") to the server and gives its result (with
    // "quantity_after"). No offline path: every error reaches the caller. The reason and the note
    // are the inventory screen's; the request carries the server's fixed texts. With a variant id
    // only that variant's stock changes, and once the server has taken it, the variant's stock kept
    // here follows at once (the server's "quantity_after"), so the screens show it without a pull.
    virtual QCoro::Task<Json> adjustStock(std::int64_t productId, QString kind, double quantity,
                                          QString reason, QString note,
                                          std::optional<std::int64_t> variantId = std::nullopt) = 0;
};

}  // namespace kv
