#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/database/connection.h"
#include "core/json/json.h"
#include "core/state/broadcast.h"

namespace kv::catalog_search {

// The texts of a translated-name map (never its language codes). A value that is not a text is
// taken in its JSON form; nested objects, lists and nulls are left out.
std::vector<std::string> nameTexts(const Json& names);

// The same texts from a stored name map (the JSON text of a name column, which reads as an empty
// map when it is not a JSON object), found without building the JSON value when the map is written
// the usual way.
std::vector<std::string> storedNameTexts(std::string_view stored);

// The fast path of storedNameTexts: the texts of a map written {"en":"...","fr":"..."} (plain texts,
// no escape, no key twice) as views into it; false for anything else.
bool scanPlainNames(std::string_view stored, std::vector<std::string_view>& keys,
                    std::vector<std::string_view>& texts);

}  // namespace kv::catalog_search

namespace kv::db {

#pragma pack(push, 4)
// An id (server or row id) with the number of the slot holding it, packed in 12 bytes.
struct IdSlot {
    std::int64_t id = 0;
    std::uint32_t slot = 0;
};
#pragma pack(pop)

// Ids to slot numbers: a table sorted by id made by a build, and a map of what changed since
// (looked at first). An entry is good only while its slot still holds the id: callers check.
struct SlotsById {
    std::vector<IdSlot> built;
    std::unordered_map<std::int64_t, std::uint32_t> since;

    template <class Holds>
    std::optional<std::uint32_t> find(std::int64_t id, Holds holds) const {
        if (const auto it = since.find(id); it != since.end() && holds(it->second)) return it->second;
        const auto at = std::lower_bound(built.begin(), built.end(), id,
                                         [](const IdSlot& e, std::int64_t key) { return e.id < key; });
        if (at != built.end() && at->id == id && holds(at->slot)) return at->slot;
        return std::nullopt;
    }
    std::size_t memoryBytes() const;
};

// The texts every product is found by, and a trigram index over them: for each product its sku,
// barcode and names in every language, and the sku and barcode of each of its variants, with the
// case of ASCII letters folded. A search text is looked for literally (no wildcard), ignoring the
// case of ASCII letters only, as SQLite's LIKE does.
//
// Built from a connection on any thread (the catalogue import builds one on its worker); then
// changed on one thread only, while searches may run on others at the same time (a search takes
// the texts' lock a slice at a time, so a change waits a slice at most).
class ProductTexts {
public:
    // One matching product.
    struct Hit {
        std::int64_t localId = 0;
        std::int64_t remoteId = 0;
    };
    // Products read from a connection (on any thread), ready to be applied to the texts.
    struct Batch {
        struct Product {
            std::int64_t localId = 0;
            std::int64_t remoteId = 0;
            std::optional<std::int64_t> categoryId;
            std::string folded;
            std::vector<std::int64_t> variantRows;
        };
        std::vector<Product> products;
        std::vector<std::int64_t> gone;  // asked for but no longer stored
    };
    // How much a search may do before it gives up (the window thread's bounded try) or stops
    // (a newer search made it useless).
    struct Limits {
        std::size_t budget = SIZE_MAX;  // candidates checked plus bytes scanned
        const std::atomic<bool>* cancelled = nullptr;
        // Enough hits: the first this many (in local id order) are all the caller wants, the rest
        // need not be looked for (a first page before its count).
        std::size_t stopAfter = SIZE_MAX;
    };

    static std::unique_ptr<ProductTexts> build(SqliteConnection& connection);
    // How many times build() has run on the calling thread (how a test sees which thread built),
    // and on every thread.
    static std::size_t buildsOnThisThread();
    static std::size_t buildsEverywhere();

    // The products of these server ids as stored now, with their variants.
    static Batch read(SqliteConnection& connection, const std::vector<std::int64_t>& productIds);
    // Puts read products in place of what the texts held for them; drops the gone ones. A product
    // whose texts did not change keeps its place (a stock change costs no memory).
    void apply(const Batch& batch);
    // Reads these products (server ids) again, with their variants: a product no longer stored is
    // dropped.
    void refresh(SqliteConnection& connection, const std::vector<std::int64_t>& productIds);

    // The products holding the text, of the category when one is given, in local id order.
    std::vector<Hit> find(std::string_view text, std::optional<std::int64_t> categoryId) const;
    // The same within limits: nothing when the budget ran out or the search was called off.
    std::optional<std::vector<Hit>> find(std::string_view text, std::optional<std::int64_t> categoryId,
                                         Limits limits) const;

    // The server ids of the products these product rows held when they were last read (rows gone
    // since included), in no particular order.
    std::vector<std::int64_t> productsOfRows(std::vector<std::int64_t> productRowIds) const;
    // The server id of the product a variant row belonged to when it was last read.
    std::optional<std::int64_t> productOfVariantRow(std::int64_t variantRowId) const;

    std::size_t productCount() const { return liveSlots_; }
    // The heap bytes the texts hold (their containers' capacities and nodes).
    std::size_t memoryBytes() const;
    // Whether replaced products take so large a share that building again would free much.
    bool mostlyGarbage() const;

private:
    struct Slot {
        std::int64_t localId = 0;
        std::int64_t remoteId = 0;
        std::int64_t categoryId = 0;
        std::uint32_t textBegin = 0;
        std::uint32_t textEnd = 0;
        std::uint32_t variantBegin = 0;  // its variant rows in variantRows_
        std::uint32_t variantEnd = 0;
        bool hasCategory = false;
        bool alive = true;
    };
    // The slots holding one trigram: ascending slot numbers, delta-coded in 7-bit groups.
    struct Postings {
        std::vector<std::uint8_t> bytes;
        std::uint32_t last = 0;
        std::uint32_t count = 0;
        void add(std::uint32_t slot);
    };
    struct Reader;

    // Adds the product (already read) as a new slot, retiring its old one. Callers hold the lock
    // when searches may run.
    void add(const Batch::Product& product);
    void retire(std::int64_t productId);
    void forgetVariants(const Slot& slot, std::uint32_t number);
    bool matches(const Slot& slot, std::string_view needle, std::optional<std::int64_t> categoryId) const;

    mutable std::mutex mutex_;  // held by a change, and by a search a slice at a time
    std::vector<Slot> slots_;
    std::string text_;                       // every slot's texts, folded, each ended by a separator
    std::vector<std::int64_t> variantRows_;  // every slot's variant rows
    // Trigram -> its postings, an open-addressed table of positions in postingLists_ (0: empty).
    std::vector<std::uint32_t> gramKeys_;
    std::vector<std::uint32_t> gramSlots_;
    std::vector<Postings> postingLists_;
    Postings& postingsOf(std::uint32_t gram);
    const Postings* findPostings(std::uint32_t gram) const;
    std::vector<std::uint32_t> grams_;  // scratch
    // Server id -> its live slot; variant row id -> the live slot holding it. (A product row id is
    // found among the slots themselves, ordered by it but for the last few.)
    SlotsById slotOfProduct_, slotOfVariant_;
    bool building_ = false;  // add() fills the built tables, sorted at the end
    std::optional<std::uint32_t> slotOf(std::int64_t productId) const;
    std::optional<std::uint32_t> slotOfVariant(std::int64_t variantRowId) const;
    std::size_t liveSlots_ = 0;
    std::size_t garbageBytes_ = 0;  // text of retired slots
    bool inOrder_ = true;           // slots in local id order (a refreshed product goes last)
    std::size_t orderedSlots_ = 0;  // the leading slots in local id order (all of them while inOrder_)
};

// Records the server ids of the products a connection writes (their rows or their variants' rows)
// from its construction on, through temporary triggers of that connection alone.
class ProductChangeLog {
public:
    explicit ProductChangeLog(SqliteConnection& connection);
    ~ProductChangeLog();
    ProductChangeLog(const ProductChangeLog&) = delete;
    ProductChangeLog& operator=(const ProductChangeLog&) = delete;

    std::int64_t count() const;
    std::vector<std::int64_t> products() const;

private:
    SqliteConnection& connection_;
};

// What a worker hands the search after writing the catalogue: the whole texts built again, or only
// the products it changed, read again (none when it changed none).
struct ProductTextsUpdate {
    std::unique_ptr<ProductTexts> texts;
    ProductTexts::Batch changes;

    // Above this many changed products the whole texts are built again instead.
    static constexpr std::int64_t kMostRowByRow = 20000;
    // Made on the worker after its commit: from `log` when the write was logged and changed few
    // enough products, else the whole texts.
    static ProductTextsUpdate after(SqliteConnection& connection, const ProductChangeLog* log);
};

// The product search of the user-interface thread: the texts of every product, kept up to date
// row by row as the connection's writes announce the rows they changed (no rebuild after an edit),
// built again only when rows changed that are not known one by one. The texts of a whole catalogue
// are built on a worker (the catalogue import, the search's warm-up) and handed over (adopt).
class ProductSearchIndex {
public:
    explicit ProductSearchIndex(SqliteConnection& connection);

    // See ProductTexts::find; brings the texts up to date first, building them here when they are
    // not built (a whole catalogue takes a while: the window's searches use findWhenBuilt).
    std::vector<ProductTexts::Hit> find(std::string_view text, std::optional<std::int64_t> categoryId);
    // The same without ever building the whole texts here: nothing while they are not built (or
    // must be built again). Changed rows are still applied one by one.
    std::optional<std::vector<ProductTexts::Hit>> findWhenBuilt(std::string_view text,
                                                                std::optional<std::int64_t> categoryId);
    // The texts brought up to date, for a search on another thread (they stay valid while held,
    // whatever replaces them here); nothing while they are not built.
    std::shared_ptr<const ProductTexts> searchable();

    // Before a worker starts building texts from its own connection: changes made here from now on
    // are applied again to what it brings.
    void beginExternalBuild();
    // The worker brought nothing: `failed` when building the texts went wrong (not the rest of its
    // job), so that searches stop waiting for a worker and build here, where the error shows.
    void abandonExternalBuild(bool failed = false);
    bool externalBuildRunning() const { return sinceExternal_.has_value(); }
    // Whether the last worker build failed and nothing was built since.
    bool externalBuildFailed() const { return externalBuildFailed_; }
    // Takes the worker's texts, then announces `tables` (the import's) without building again. Gives
    // back the texts it replaced, for the caller to free off this thread (a whole catalogue's texts
    // take a while to free).
    [[nodiscard]] std::shared_ptr<ProductTexts> adopt(std::shared_ptr<ProductTexts> texts,
                                                      const TableSet& tables);
    // Ends a worker's job that read only the products a write changed (a delta pull): applies
    // them row by row, then announces `tables` without building again. The texts are not built
    // again, nor touched when the batch is empty.
    void adoptChanges(const ProductTexts::Batch& batch, const TableSet& tables);
    // Either of the two, as the worker's update holds.
    [[nodiscard]] std::shared_ptr<ProductTexts> adopt(ProductTextsUpdate update, const TableSet& tables);
    // Whether the texts hold so many replaced products that a build on a worker would free much.
    bool wantsRebuild() const { return texts_ && !stale_ && texts_->mostlyGarbage(); }
    // Called on this thread when a worker build ends, adopted (after the import's tables were
    // announced) or abandoned, with whether the texts are built now.
    [[nodiscard]] Subscription onExternalBuildEnded(std::function<void(bool warm)> listener);

    // Whether the texts are built (a search will not have to build them first).
    bool warm() const { return texts_ && !stale_; }

private:
    void bringUpToDate();

    SqliteConnection& connection_;
    void announceAdopted(const TableSet& tables);

    std::shared_ptr<ProductTexts> texts_;
    bool stale_ = true;
    bool adopting_ = false;
    std::vector<std::int64_t> productRows_, variantRows_;     // changed, not yet applied
    std::optional<std::vector<std::int64_t>> sinceExternal_;  // product ids changed during a worker build
    bool unknownSinceExternal_ = false;                       // rows changed during it that nobody can name
    bool externalBuildFailed_ = false;
    Broadcast<bool> externalBuildEnded_;
    Subscription subscription_;
};

}  // namespace kv::db
