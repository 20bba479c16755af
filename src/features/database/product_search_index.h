#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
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
// A local id with the number of the slot holding it, packed in 12 bytes.
struct IdSlot {
    std::int64_t id = 0;
    std::uint32_t slot = 0;
};
#pragma pack(pop)

// A bit of 256 for each trigram of some texts (a hash of it): texts whose signature lacks a bit of
// another text's cannot hold that text.
struct TrigramSignature {
    std::array<std::uint64_t, 4> words{};
    bool covers(const TrigramSignature& other) const {
        bool all = true;
        for (std::size_t i = 0; i < words.size(); ++i) all &= (words[i] & other.words[i]) == other.words[i];
        return all;
    }
};

// Signatures by slot, in chunks of 128 KiB: a new slot never moves the others.
class SignatureChunks {
public:
    static constexpr std::size_t kChunk = 4096;
    TrigramSignature& operator[](std::size_t slot) { return chunks_[slot / kChunk][slot % kChunk]; }
    const TrigramSignature& operator[](std::size_t slot) const {
        return chunks_[slot / kChunk][slot % kChunk];
    }
    void push_back(const TrigramSignature& signature) {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<TrigramSignature[]>(kChunk));
        (*this)[size_++] = signature;
    }
    std::size_t size() const { return size_; }
    std::size_t bytes() const {
        return chunks_.size() * kChunk * sizeof(TrigramSignature) + chunks_.capacity() * sizeof(void*);
    }

private:
    std::vector<std::unique_ptr<TrigramSignature[]>> chunks_;
    std::size_t size_ = 0;
};

// The products every search text is found in: for each product its sku, barcode and names in every
// language, and the sku and barcode of each of its variants, with the case of ASCII letters folded.
// A search text is looked for literally (no wildcard), ignoring the case of ASCII letters only, as
// SQLite's LIKE does.
//
// Only a compact trigram index is kept in memory: the products are taken in runs of a few (blocks,
// in local id order), each trigram of their texts lists the blocks holding it (a bitmap over the
// blocks when many do, their numbers when few do), and each product keeps a signature of its
// trigrams (a bit of 256 for each). A search finds the blocks that may hold its text, keeps their
// products whose signature has every bit of the text's trigrams, and reads those products' texts
// from the database to check them, some blocks at a time, on the thread that searches (a
// connection of its own, its statements prepared once). The texts read last are kept, up to a few
// MiB, for the searches that follow (the next keystroke, the same search again after a sale): a
// product's go when it changes. A text shorter than a trigram is indexed
// padded, so that one- and two-letter searches find their blocks too (the signature then keeps
// them all). A product whose texts change keeps its place: the trigrams it gains are added to its
// block, those it loses stay there until the next build, and its signature is made again.
//
// Beside it, the words of the texts (their longest runs of letters and of non-ASCII bytes), each
// listing the products holding it: a search text made of such bytes alone lies inside one word
// wherever it occurs, so the products of the words holding it are exactly its hits, found without
// reading a product (but those changed, deleted or stored under a new row since the build, which
// are read again; after a variant is deleted whose product is not known, the trigrams' way until
// the next build). In the same way the runs of digits of each product's texts (its codes and
// numbers, each packed in 8 bytes) give the hits of a text of digits alone: the products of the
// blocks its trigrams name whose runs hold it, with no product read.
//
// Built from a connection on any thread (the catalogue import builds one on its worker); then
// changed on one thread only, while searches may run on others at the same time (a search takes
// the index's lock a few blocks at a time, so a change waits little).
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
        std::size_t budget = SIZE_MAX;  // blocks looked at, products read and their texts' bytes
        const std::atomic<bool>* cancelled = nullptr;
        // Enough hits: the first this many (in local id order) are all the caller wants, the rest
        // need not be looked for (a first page before its count).
        std::size_t stopAfter = SIZE_MAX;
        // Only products after this local id (the search goes on where an earlier one stopped).
        std::int64_t after = 0;
        // The candidates are read through this connection (the calling thread's own, its statements
        // prepared by prepareReads) instead of one the index opens for the search.
        SqliteConnection* reader = nullptr;
    };

    ProductTexts();
    ~ProductTexts();
    ProductTexts(const ProductTexts&) = delete;
    ProductTexts& operator=(const ProductTexts&) = delete;

    static std::unique_ptr<ProductTexts> build(SqliteConnection& connection);
    // The texts are checked against the rows of the database they were built from; texts built
    // from a copy that then takes the place of another database's rows read that database instead.
    void readRowsFrom(const QString& databasePath);
    // How many times build() has run on the calling thread (how a test sees which thread built),
    // and on every thread.
    static std::size_t buildsOnThisThread();
    static std::size_t buildsEverywhere();

    // The products of these server ids as stored now, with their variants.
    static Batch read(SqliteConnection& connection, const std::vector<std::int64_t>& productIds);
    // Adds what read products hold now to the index (a product whose texts did not change costs
    // nothing, however often). Gone products need nothing: a search no longer finds their rows.
    void apply(const Batch& batch);
    // Products of these rows (local ids) were deleted, or variants that no batch names: the texts
    // searches keep of the products they read are read again, and so are those rows' own.
    void forgetRows(const std::vector<std::int64_t>& localIds);
    // Variants were deleted whose products are not known: until the next build, searches go the
    // trigrams' way (they read what is stored).
    void distrustWords();
    // Reads these products (server ids) again, with their variants.
    void refresh(SqliteConnection& connection, const std::vector<std::int64_t>& productIds);

    // The products holding the text, of the category when one is given, in local id order.
    std::vector<Hit> find(std::string_view text, std::optional<std::int64_t> categoryId) const;
    // The same within limits: nothing when the budget ran out or the search was called off.
    std::optional<std::vector<Hit>> find(std::string_view text, std::optional<std::int64_t> categoryId,
                                         Limits limits) const;

    // Prepares on a connection the statements a search reads its candidates with, so that the first
    // search given that connection (Limits::reader) prepares nothing.
    static void prepareReads(SqliteConnection& connection);

    // The same read straight from the products of a connection, without an index (while one is
    // being built): the products in local id order until `stopAfter` hits. `complete` tells whether
    // every product was read. Nothing when called off (the budget is not used).
    static std::optional<std::vector<Hit>> scan(SqliteConnection& connection, std::string_view text,
                                                std::optional<std::int64_t> categoryId, Limits limits,
                                                bool& complete);

    // At most how many products a search for the text reads to check them (whatever the category):
    // every product of its blocks.
    std::size_t productsToRead(std::string_view text) const;

    // The products the index has a place for (those deleted since the build included).
    std::size_t productCount() const;
    // The heap bytes the index holds (its containers' capacities), its reading connections aside.
    std::size_t memoryBytes() const;
    // Of those, the bytes of the texts kept of the products searches read last (a few MiB at most).
    std::size_t keptTextsBytes() const;
    // Whether so many products gained trigrams since the build that building again would make
    // searches read much less.
    bool mostlyGarbage() const;

private:
    // The blocks holding one trigram: ascending block numbers while few, else a bitmap.
    struct Postings {
        std::vector<std::uint32_t> blocks;
        std::vector<std::uint64_t> bits;
        std::uint32_t count = 0;
        bool dense = false;
        // Whether the block was not there yet.
        bool add(std::uint32_t block, std::size_t blockCount);
        bool holds(std::uint32_t block) const;
        void makeDense(std::size_t blockCount);
        void orInto(std::vector<std::uint64_t>& words) const;
        void andInto(std::vector<std::uint64_t>& words) const;
    };
    struct Reader;
    class Readers;
    class CheckedTexts;

    std::vector<std::uint32_t> candidateBlocks(std::string_view needle) const;
    // The search of a text made of word bytes alone, through the words (see above).
    std::optional<std::vector<Hit>> findInWords(const std::string& needle,
                                                std::optional<std::int64_t> categoryId,
                                                std::uint32_t category, Limits limits) const;
    // The search of a text of digits alone, through the digit runs (see above).
    std::optional<std::vector<Hit>> findInDigits(const std::string& needle,
                                                 std::optional<std::int64_t> categoryId,
                                                 std::uint32_t category, Limits limits) const;
    // Adds to `hits` those of the products of these rows, read as they are stored now.
    void readChanged(const std::vector<std::int64_t>& changed, const std::string& needle,
                     std::optional<std::int64_t> categoryId, const Limits& limits,
                     std::vector<Hit>& hits) const;
    // The slot of a local id, if it has one.
    std::optional<std::uint32_t> slotOf(std::int64_t localId) const;
    // Puts the product's trigrams in its block, giving it a slot when it has none. Callers hold the
    // lock when searches may run. Gives whether anything was added.
    bool add(const Batch::Product& product);
    // The same from the product's trigrams (trigramsOf its folded texts).
    bool add(std::int64_t localId, std::int64_t remoteId, const std::optional<std::int64_t>& categoryId,
             std::span<const std::uint32_t> grams, std::string_view words,
             std::span<const std::uint64_t> digits, std::uint64_t textsHash);
    // The postings of a word, made when it is new.
    Postings& wordPostings(std::string_view word);
    std::uint32_t categoryIndex(const std::optional<std::int64_t>& categoryId);
    std::size_t blockCount() const;

    mutable std::mutex mutex_;                 // held by a change, and by a search a block at a time
    std::vector<std::int64_t> slotRows_;       // the local id of each slot
    std::vector<std::int64_t> slotRemote_;     // the server id of each slot
    std::vector<std::uint64_t> slotHashes_;    // a hash of each slot's texts as its words were taken
    std::vector<std::uint64_t> slotsChanged_;  // a bit per slot whose texts changed since the build
    // Each word (folded) and the slots holding it, as Postings over slot numbers.
    std::vector<std::string> words_;
    std::vector<Postings> wordSlots_;
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    std::unordered_map<std::string, std::uint32_t, WordHash, std::equal_to<>> wordIds_;
    bool wordsTrusted_ = true;
    // The digit runs of each slot's texts (see above), packed: those of slot s are
    // digitRuns_[digitStarts_[s] .. digitStarts_[s + 1]). A slot's runs are those of its texts when
    // it was placed.
    std::vector<std::uint32_t> digitStarts_;
    std::vector<std::uint64_t> digitRuns_;
    std::vector<std::uint32_t> slotCategory_;  // each slot's category: 0 none, else its place + 1
    // Each slot's trigrams as its texts are now (a delta pull's products take new slots on the
    // window thread: nothing may move then).
    SignatureChunks slotSignatures_;
    std::vector<std::int64_t> categories_;  // the categories seen, in the order first seen
    std::vector<IdSlot> tail_;              // slots after the ordered ones, by local id
    // Trigram -> its postings, an open-addressed table of positions in postingLists_ (0: empty).
    std::vector<std::uint32_t> gramKeys_;
    std::vector<std::uint32_t> gramSlots_;
    std::vector<Postings> postingLists_;
    Postings& postingsOf(std::uint32_t gram);
    const Postings* findPostings(std::uint32_t gram) const;
    std::size_t plannedBlocks_ = 0;     // the blocks a build expects (a list turns into a bitmap early)
    std::size_t grown_ = 0;             // products that gained trigrams since the build
    bool inOrder_ = true;               // slots in local id order (a product added since may go last)
    std::size_t orderedSlots_ = 0;      // the leading slots in local id order (all of them while inOrder_)
    std::unique_ptr<Readers> readers_;  // connections that read the texts of candidate blocks
    // The texts of the products searches read last (guarded by mutex_).
    std::unique_ptr<CheckedTexts> checked_;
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
    // The same for a write that knows the products it changed (server ids).
    static ProductTextsUpdate after(SqliteConnection& connection, const std::vector<std::int64_t>& products);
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
    // A short write of another connection (an edit saved off this thread), its products read again
    // after its commit: applies them (to these texts, and to those a worker build running now will
    // bring), then announces `tables` without building again.
    void applyWritten(const ProductTexts::Batch& batch, const TableSet& tables);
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
