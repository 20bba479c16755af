#include "features/database/product_search_index.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <future>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/database/json_map_converter.h"
#include "core/util/freed_memory.h"

namespace kv::catalog_search {
namespace {

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t point = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            point = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            point = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            point = c & 0x07;
        } else {
            return false;
        }
        if (i + length > s.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            point = (point << 6) | (next & 0x3F);
        }
        if (length == 3 && (point < 0x800 || (point >= 0xD800 && point <= 0xDFFF))) return false;
        if (length == 4 && (point < 0x10000 || point > 0x10FFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace

// The texts of a stored name map written the usual way, {"en":"...","fr":"..."}: plain texts
// without escapes, no key twice. Gives false for anything else, which the full parser then reads.
bool scanPlainNames(std::string_view s, std::vector<std::string_view>& keys,
                    std::vector<std::string_view>& texts) {
    std::size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    };
    auto plainString = [&](std::string_view& out) {
        if (i >= s.size() || s[i] != '"') return false;
        const std::size_t start = ++i;
        while (i < s.size()) {
            const auto c = static_cast<unsigned char>(s[i]);
            if (c == '"') {
                out = s.substr(start, i - start);
                ++i;
                return validUtf8(out);
            }
            if (c == '\\' || c < 0x20) return false;
            ++i;
        }
        return false;
    };
    skipSpace();
    if (i >= s.size() || s[i] != '{') return false;
    ++i;
    skipSpace();
    if (i < s.size() && s[i] == '}') {
        ++i;
        skipSpace();
        return i == s.size();
    }
    for (;;) {
        std::string_view key;
        std::string_view text;
        if (!plainString(key)) return false;
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
        keys.push_back(key);
        skipSpace();
        if (i >= s.size() || s[i] != ':') return false;
        ++i;
        skipSpace();
        if (!plainString(text)) return false;
        texts.push_back(text);
        skipSpace();
        if (i >= s.size()) return false;
        if (s[i] == ',') {
            ++i;
            skipSpace();
            continue;
        }
        if (s[i] != '}') return false;
        ++i;
        skipSpace();
        return i == s.size();
    }
}

std::vector<std::string> nameTexts(const Json& names) {
    std::vector<std::string> texts;
    if (!names.is_object()) return texts;
    for (const auto& [language, value] : names.items()) {
        if (value.is_string()) {
            texts.push_back(value.get<std::string>());
        } else if (value.is_number() || value.is_boolean()) {
            texts.push_back(value.dump());
        }
    }
    return texts;
}

std::vector<std::string> storedNameTexts(std::string_view stored) {
    std::vector<std::string_view> keys;
    std::vector<std::string_view> plain;
    if (scanPlainNames(stored, keys, plain)) return {plain.begin(), plain.end()};
    return nameTexts(db::JsonMapConverter::fromSql(stored));
}

}  // namespace kv::catalog_search

namespace kv::db {
namespace {

// Ends every text of a product; no search text can hold it, so no match runs across two texts.
constexpr char kSeparator = '\x1f';

// The products of one block: a search that finds a trigram in a block reads them all.
constexpr std::uint32_t kBlockSlots = 16;

// What reading one product costs a search's budget beside the bytes of its texts, against a block
// looked at for 1.
constexpr std::size_t kReadCost = 192;

// The most candidate products a search reads at once.
constexpr std::size_t kReadRows = 256;

// The most blocks a search looks at for one read (holding the lock meanwhile).
constexpr std::size_t kBlocksAtOnce = 256;

// What a hit found through the words costs a search's budget.
constexpr std::size_t kWordHitCost = 32;

// How many blocks ahead a search asks for the signatures it will look at.
constexpr std::size_t kBlocksAhead = 4;

constexpr char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint32_t trigram(const char* p) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(p[2]));
}

void appendFolded(std::string& out, std::string_view text) {
    const std::size_t start = out.size();
    out.append(text);
    for (std::size_t i = start; i < out.size(); ++i) out[i] = foldAscii(out[i]);
    out += kSeparator;
}

// The distinct trigrams of a product's folded texts, each taken within one text; a text shorter
// than three bytes gives one, padded with separators.
void trigramsOf(std::string_view folded, std::vector<std::uint32_t>& grams) {
    grams.clear();
    std::size_t start = 0;
    while (start < folded.size()) {
        const std::size_t end = folded.find(kSeparator, start);
        if (end - start >= 3) {
            for (std::size_t i = start; i + 3 <= end; ++i) grams.push_back(trigram(folded.data() + i));
        } else if (end > start) {
            char padded[3] = {kSeparator, kSeparator, kSeparator};
            std::memcpy(padded, folded.data() + start, end - start);
            grams.push_back(trigram(padded));
        }
        start = end + 1;
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
}

// Whether a trigram holds a search text of one or two bytes.
bool gramHolds(std::uint32_t gram, std::string_view needle) {
    const char g[3] = {static_cast<char>(gram >> 16), static_cast<char>(gram >> 8), static_cast<char>(gram)};
    if (needle.size() == 1) return g[0] == needle[0] || g[1] == needle[0] || g[2] == needle[0];
    return (g[0] == needle[0] && g[1] == needle[1]) || (g[1] == needle[0] && g[2] == needle[1]);
}

TrigramSignature signatureOf(std::span<const std::uint32_t> grams) {
    TrigramSignature signature;
    for (const auto gram : grams) {
        const std::uint32_t bit = (gram * 0x9E3779B1u) >> 24;
        signature.words[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
    return signature;
}

// The signature a product's texts must cover to hold a search text; none (every product may hold
// it) for a text shorter than a trigram.
TrigramSignature needleSignature(std::string_view needle) {
    std::vector<std::uint32_t> grams;
    for (std::size_t i = 0; i + 3 <= needle.size(); ++i) grams.push_back(trigram(needle.data() + i));
    return signatureOf(grams);
}

// The bytes words are made of: letters (folded) and every byte of a non-ASCII character.
constexpr bool isWordByte(char c) {
    return (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
}

// Calls `each` with every longest run of the bytes `inRun` takes.
template <class InRun, class Each>
void forEachRun(std::string_view folded, InRun inRun, Each each) {
    std::size_t i = 0;
    while (i < folded.size()) {
        if (!inRun(folded[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < folded.size() && inRun(folded[i])) ++i;
        each(folded.substr(start, i - start));
    }
}

// The words of a product's folded texts (their longest runs of word bytes), each ended by a zero.
void wordsOf(std::string_view folded, std::string& words) {
    words.clear();
    forEachRun(folded, isWordByte, [&](std::string_view word) {
        words.append(word);
        words += '\0';
    });
}

// A run of ASCII digits packed in 64 bits: its length above kDigitValueBits, its value below. Runs of
// up to kMostDigits digits are packed; a longer one is kept as kLongDigits (its product is read).
constexpr std::size_t kMostDigits = 17;
constexpr unsigned kDigitValueBits = 59;
constexpr std::uint64_t kLongDigits = ~std::uint64_t{0};

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A text found through the digit runs: digits alone, no more than a packed run holds.
bool digitsOnly(std::string_view text) {
    return !text.empty() && text.size() <= kMostDigits && std::all_of(text.begin(), text.end(), isDigit);
}

std::uint64_t packedDigits(std::string_view digits) {
    if (digits.size() > kMostDigits) return kLongDigits;
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return (std::uint64_t{digits.size()} << kDigitValueBits) | value;
}

// The distinct digit runs of a product's folded texts (their longest runs of ASCII digits), packed.
void digitRunsOf(std::string_view folded, std::vector<std::uint64_t>& runs) {
    runs.clear();
    forEachRun(folded, isDigit, [&](std::string_view digits) { runs.push_back(packedDigits(digits)); });
    std::sort(runs.begin(), runs.end());
    runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
}

// Whether a packed run holds the digits of `value`, K of them (leading zeros included): the run's
// value shifted right one digit at a time, its last K digits compared (the modulo by a constant
// is a multiplication).
template <unsigned K>
bool runHolds(std::uint64_t run, std::uint64_t value) {
    constexpr std::uint64_t kPower = [] {
        std::uint64_t p = 1;
        for (unsigned i = 0; i < K; ++i) p *= 10;
        return p;
    }();
    const auto length = static_cast<unsigned>(run >> kDigitValueBits);
    std::uint64_t rest = run & ((std::uint64_t{1} << kDigitValueBits) - 1);
    for (unsigned shift = 0; shift + K <= length; ++shift, rest /= 10) {
        if (rest % kPower == value) return true;
    }
    return false;
}

using RunHolds = bool (*)(std::uint64_t, std::uint64_t);

template <std::size_t... K>
constexpr std::array<RunHolds, sizeof...(K)> runHoldsTable(std::index_sequence<K...>) {
    return {&runHolds<static_cast<unsigned>(K + 1)>...};
}

// runHolds for 1 to kMostDigits digits.
constexpr auto kRunHolds = runHoldsTable(std::make_index_sequence<kMostDigits>{});

std::uint64_t textsHash(std::string_view folded) {
    return std::hash<std::string_view>{}(folded);
}

template <class T>
void growFor(std::vector<T>& v, std::size_t size) {
    // A little room at a time: a full index must not double its lists on the first edit.
    if (size > v.capacity()) v.reserve(size + size / 16 + 4);
}

// Gives `v` room for `room` elements (its own, at least), and no more.
template <class T>
void keepRoom(std::vector<T>& v, std::size_t room) {
    room = std::max(room, v.size());
    if (v.capacity() == room) return;
    std::vector<T> kept;
    kept.reserve(room);
    kept.assign(v.begin(), v.end());
    v.swap(kept);
}

}  // namespace

bool ProductTexts::Postings::add(std::uint32_t block, std::size_t blockCount) {
    if (dense) {
        const std::size_t word = block / 64;
        if (word >= bits.size()) {
            growFor(bits, word + 1);
            bits.resize(word + 1, 0);
        }
        const std::uint64_t bit = std::uint64_t{1} << (block % 64);
        if (bits[word] & bit) return false;
        bits[word] |= bit;
        ++count;
        return true;
    }
    if (blocks.empty() || blocks.back() < block) {
        growFor(blocks, blocks.size() + 1);
        blocks.push_back(block);
    } else {
        const auto at = std::lower_bound(blocks.begin(), blocks.end(), block);
        if (at != blocks.end() && *at == block) return false;
        const auto offset = at - blocks.begin();
        growFor(blocks, blocks.size() + 1);
        blocks.insert(blocks.begin() + offset, block);
    }
    ++count;
    // A bitmap once the numbers take more room than it would.
    if (blocks.size() * 32 >= blockCount && blocks.size() >= 16) makeDense(blockCount);
    return true;
}

void ProductTexts::Postings::makeDense(std::size_t blockCount) {
    std::size_t words = (blockCount + 63) / 64;
    if (!blocks.empty()) words = std::max<std::size_t>(words, blocks.back() / 64 + 1);
    bits.assign(words, 0);
    bits.shrink_to_fit();
    for (const auto block : blocks) bits[block / 64] |= std::uint64_t{1} << (block % 64);
    std::vector<std::uint32_t>().swap(blocks);
    dense = true;
}

bool ProductTexts::Postings::holds(std::uint32_t block) const {
    if (dense) return block / 64 < bits.size() && (bits[block / 64] >> (block % 64)) & 1;
    return std::binary_search(blocks.begin(), blocks.end(), block);
}

void ProductTexts::Postings::orInto(std::vector<std::uint64_t>& words) const {
    if (dense) {
        for (std::size_t i = 0; i < bits.size() && i < words.size(); ++i) words[i] |= bits[i];
        return;
    }
    for (const auto block : blocks) {
        if (block / 64 < words.size()) words[block / 64] |= std::uint64_t{1} << (block % 64);
    }
}

void ProductTexts::Postings::andInto(std::vector<std::uint64_t>& words) const {
    if (dense) {
        for (std::size_t i = 0; i < words.size(); ++i) words[i] &= i < bits.size() ? bits[i] : 0;
        return;
    }
    std::vector<std::uint64_t> mine(words.size(), 0);
    orInto(mine);
    for (std::size_t i = 0; i < words.size(); ++i) words[i] &= mine[i];
}

namespace {

// A product's own texts, folded, from columns 3 to 5 (sku, barcode, names) of a row.
void foldProductTexts(const RowReader& r, std::string& folded, std::vector<std::string_view>& keys,
                      std::vector<std::string_view>& plain) {
    appendFolded(folded, r.text(3));
    if (!r.isNull(4)) appendFolded(folded, r.text(4));
    keys.clear();
    plain.clear();
    if (catalog_search::scanPlainNames(r.text(5), keys, plain)) {
        for (const auto name : plain) appendFolded(folded, name);
    } else {
        for (const auto& name : catalog_search::storedNameTexts(r.text(5))) appendFolded(folded, name);
    }
}

}  // namespace

// Reads products, with their variants' codes, handing each to `sink` once its variants are read.
struct ProductTexts::Reader {
    std::function<void(const Batch::Product&)> sink;
    Batch::Product product;
    std::vector<std::string_view> keys, plain;
    bool open = false;

    void startProduct(const RowReader& r) {
        finish();
        product.localId = r.int64(0);
        product.remoteId = r.int64(1);
        product.categoryId = r.isNull(2) ? std::nullopt : std::optional<std::int64_t>(r.int64(2));
        product.folded.clear();
        product.variantRows.clear();
        foldProductTexts(r, product.folded, keys, plain);
        open = true;
    }
    void addVariant(std::int64_t rowId, std::string_view sku, std::optional<std::string_view> barcode) {
        product.variantRows.push_back(rowId);
        appendFolded(product.folded, sku);
        if (barcode) appendFolded(product.folded, *barcode);
    }
    void finish() {
        if (open) sink(product);
        open = false;
    }
    // One row of the products-with-their-variants query below.
    void row(const RowReader& r) {
        if (!open || r.int64(0) != product.localId) startProduct(r);
        if (!r.isNull(6)) {
            addVariant(r.int64(6), r.text(7),
                       r.isNull(8) ? std::nullopt : std::optional<std::string_view>(r.text(8)));
        }
    }
};

namespace {

thread_local std::size_t buildsHere = 0;
std::atomic<std::size_t> buildsAll{0};

// From this many products on, a build reads and places them on two threads.
constexpr std::int64_t kPipelinedBuild = 50'000;

// Products read with their trigrams, on their way to their slots.
struct GramRun {
    static constexpr std::size_t kProducts = 4096;
    std::vector<std::int64_t> ids;
    std::vector<std::int64_t> remotes;
    std::vector<std::optional<std::int64_t>> categories;
    std::vector<std::uint32_t> grams;
    std::vector<std::uint32_t> ends;  // where each product's trigrams end in `grams`
    std::string words;                // each product's words, one after the other
    std::vector<std::uint32_t> wordEnds;
    std::vector<std::uint64_t> digits;  // each product's digit runs, one after the other
    std::vector<std::uint32_t> digitEnds;
    std::vector<std::uint64_t> hashes;
};

// Runs handed from the reading thread to the placing one, a few at a time.
class GramPipe {
public:
    void put(GramRun run) {
        std::unique_lock lock(mutex_);
        roomy_.wait(lock, [this] { return runs_.size() < kWaiting; });
        runs_.push_back(std::move(run));
        ready_.notify_one();
    }
    // The next run, none once the pipe is closed and empty.
    std::optional<GramRun> take() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !runs_.empty() || closed_; });
        if (runs_.empty()) return std::nullopt;
        GramRun run = std::move(runs_.front());
        runs_.pop_front();
        roomy_.notify_one();
        return run;
    }
    void close() {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        ready_.notify_one();
    }

private:
    static constexpr std::size_t kWaiting = 8;
    std::mutex mutex_;
    std::condition_variable ready_, roomy_;
    std::deque<GramRun> runs_;
    bool closed_ = false;
};

// Every product with its variants' codes, one row a variant (or one for a product without any), in
// product row order.
constexpr const char* kProductsWithVariants =
    "SELECT p.\"id\", p.\"remote_id\", p.\"category_id\", p.\"sku\", p.\"barcode\", p.\"name\", v.\"id\", "
    "v.\"sku\", v.\"barcode\" FROM \"products\" AS p LEFT JOIN \"product_variants\" AS v ON v.\"product_id\" "
    "= "
    "p.\"remote_id\"";

// The candidates of a search, read by local id range (neighbouring products) or by a list of local
// ids: their own texts first, then the codes of the variants of those their own texts did not match.
constexpr const char* kCandidatesBetween =
    "SELECT \"id\", \"remote_id\", \"category_id\", \"sku\", \"barcode\", \"name\" FROM \"products\" "
    "WHERE \"id\" BETWEEN ?1 AND ?2 ORDER BY \"id\"";
constexpr const char* kCandidatesAmong =
    "SELECT \"id\", \"remote_id\", \"category_id\", \"sku\", \"barcode\", \"name\" FROM \"products\" "
    "WHERE \"id\" IN (SELECT \"value\" FROM json_each(?1)) ORDER BY \"id\"";
constexpr const char* kCandidateVariants =
    "SELECT \"product_id\", \"sku\", \"barcode\" FROM \"product_variants\" WHERE \"product_id\" IN "
    "(SELECT \"value\" FROM json_each(?1))";

}  // namespace

// The connections a search reads candidate products through: one per search running at once, each
// opened on first need and kept, with its statements, for the next search.
class ProductTexts::Readers {
public:
    explicit Readers(QString path) : path_(std::move(path)) {}

    struct Lease {
        Readers* owner;
        std::unique_ptr<SqliteConnection> connection;
        ~Lease() {
            if (connection) owner->giveBack(std::move(connection));
        }
    };
    Lease take() {
        std::unique_ptr<SqliteConnection> connection;
        {
            const std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                connection = std::move(idle_.back());
                idle_.pop_back();
            }
        }
        if (connection) return Lease{this, std::move(connection)};
        connection = std::make_unique<SqliteConnection>(
            path_, [](SqliteConnection&) {}, ConnectionOptions{.trackRows = false, .oneThread = true});
        // Room for the pages of a few thousand products read here and there: the next keystroke's
        // search reads mostly the same ones again (until a write elsewhere empties the cache).
        connection->executeScript("PRAGMA cache_size = -8192");
        return Lease{this, std::move(connection)};
    }

private:
    void giveBack(std::unique_ptr<SqliteConnection> connection) {
        const std::lock_guard lock(mutex_);
        if (idle_.size() < 4) idle_.push_back(std::move(connection));
    }
    QString path_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

// The own texts (sku, barcode, names), folded, of the products searches read last, by slot: the
// next search over the same products (the next keystroke, the same search again once a sale changed
// stock) checks them here instead of reading them again. The codes of the variants are not kept
// (a variant's change does not always name the product it leaves). Two generations of a bounded
// size each: once the newer is full, it becomes the older and the older goes. A changed product's
// entry goes at once; the version tells a search that read texts while one changed not to keep
// what it read.
class ProductTexts::CheckedTexts {
public:
    struct Texts {
        std::int64_t remoteId = 0;
        std::string_view own;
    };

    // Valid until the next change of these texts.
    std::optional<Texts> find(std::uint32_t slot) const {
        for (const Generation* generation : {&newer_, &older_}) {
            const auto it = generation->entries.find(slot);
            if (it == generation->entries.end()) continue;
            const Entry& e = it->second;
            return Texts{.remoteId = e.remoteId,
                         .own = std::string_view(generation->arena).substr(e.at, e.length)};
        }
        return std::nullopt;
    }
    // `capacity`: the most bytes the two generations hold together.
    void put(std::uint32_t slot, std::int64_t remoteId, std::string_view own, std::size_t capacity) {
        newer_.entries.erase(slot);
        older_.entries.erase(slot);
        if (newer_.used() + own.size() + kEntryBytes > capacity / 2) {
            older_ = std::move(newer_);
            newer_ = {};
        }
        // The arena grows no further than the generation's share leaves for texts.
        const std::size_t textRoom = capacity / 2 - (newer_.used() - newer_.arena.size()) - kEntryBytes;
        newer_.entries.emplace(slot, Entry{.remoteId = remoteId,
                                           .at = newer_.append(own, textRoom),
                                           .length = static_cast<std::uint32_t>(own.size())});
    }
    // Whether or not it was kept: a search reading it now may have read it as it was.
    void forget(std::uint32_t slot) {
        newer_.entries.erase(slot);
        older_.entries.erase(slot);
        ++version_;
    }
    void forgetAll() {
        newer_ = {};
        older_ = {};
        ++version_;
    }
    // Changes with every product that changes.
    std::uint64_t version() const { return version_; }
    // What the texts kept may take for a catalogue of `products`: 24 bytes a product, within
    // 256 KiB and 4 MiB.
    static std::size_t capacityFor(std::size_t products) {
        return std::clamp<std::size_t>(products * 24, std::size_t{256} << 10, std::size_t{4} << 20);
    }
    std::size_t bytes() const { return newer_.bytes() + older_.bytes(); }

private:
    struct Entry {
        std::int64_t remoteId = 0;
        std::uint32_t at = 0, length = 0;
    };
    // What an entry costs beside its texts (the table's node and bucket).
    static constexpr std::size_t kEntryBytes = sizeof(Entry) + 3 * sizeof(void*);
    struct Generation {
        std::unordered_map<std::uint32_t, Entry> entries;
        std::string arena;
        // Grows the arena by doubling up to `limit`, never further unless the text needs it.
        std::uint32_t append(std::string_view text, std::size_t limit) {
            const auto at = static_cast<std::uint32_t>(arena.size());
            const std::size_t needed = arena.size() + text.size();
            if (needed > arena.capacity()) {
                arena.reserve(std::max(needed, std::min(arena.capacity() * 2 + 4096, limit)));
            }
            arena.append(text);
            return at;
        }
        // What it holds, and what it takes (the arena's room included).
        std::size_t used() const {
            return arena.size() + entries.size() * kEntryBytes + entries.bucket_count() * sizeof(void*);
        }
        std::size_t bytes() const { return used() + arena.capacity() - arena.size(); }
    };

    Generation newer_, older_;
    std::uint64_t version_ = 0;
};

ProductTexts::ProductTexts() : digitStarts_{0}, checked_(std::make_unique<CheckedTexts>()) {}
ProductTexts::~ProductTexts() = default;

std::size_t ProductTexts::buildsOnThisThread() {
    return buildsHere;
}

std::size_t ProductTexts::buildsEverywhere() {
    return buildsAll.load();
}

void ProductTexts::readRowsFrom(const QString& databasePath) {
    readers_ = std::make_unique<Readers>(databasePath);
}

std::unique_ptr<ProductTexts> ProductTexts::build(SqliteConnection& connection) {
    ++buildsHere;
    ++buildsAll;
    auto texts = std::make_unique<ProductTexts>();
    texts->readers_ = std::make_unique<Readers>(connection.path());
    // Room for every slot at once, so nothing grows and moves while the rows come.
    std::int64_t products = 0;
    connection.query("SELECT COUNT(*) FROM \"products\"", {},
                     [&](const RowReader& r) { products = r.int64(0); });
    // And room for the products that take new slots after it (a delta pull's replaced rows), so
    // that the first of them does not move every slot on the window thread: pages never written are
    // never taken from the system.
    const auto room = static_cast<std::size_t>(products) + static_cast<std::size_t>(products) / 16 + 4;
    texts->slotRows_.reserve(room);
    texts->slotRemote_.reserve(room);
    texts->slotHashes_.reserve(room);
    texts->slotCategory_.reserve(room);
    texts->digitStarts_.reserve(room + 1);
    texts->plannedBlocks_ = (static_cast<std::size_t>(products) + kBlockSlots - 1) / kBlockSlots;
    std::string sql = kProductsWithVariants;
    sql += " ORDER BY p.\"id\"";
    if (products < kPipelinedBuild) {
        Reader reader{[&](const Batch::Product& product) { texts->add(product); }};
        connection.query(sql, {}, [&](const RowReader& r) { reader.row(r); });
        reader.finish();
    } else {
        // A large catalogue in two stages side by side: this thread reads the rows and takes each
        // product's trigrams, another gives the products their slots and blocks, in the same order.
        GramPipe pipe;
        auto placing = std::async(std::launch::async, [&] {
            std::exception_ptr failed;
            while (auto run = pipe.take()) {
                if (failed) continue;  // the reader is let go on to its end
                try {
                    std::size_t from = 0, wordsFrom = 0, digitsFrom = 0;
                    for (std::size_t i = 0; i < run->ids.size(); ++i) {
                        const std::span<const std::uint32_t> grams(run->grams.data() + from,
                                                                   run->ends[i] - from);
                        const std::string_view words =
                            std::string_view(run->words).substr(wordsFrom, run->wordEnds[i] - wordsFrom);
                        const std::span<const std::uint64_t> digits(run->digits.data() + digitsFrom,
                                                                    run->digitEnds[i] - digitsFrom);
                        texts->add(run->ids[i], run->remotes[i], run->categories[i], grams, words, digits,
                                   run->hashes[i]);
                        from = run->ends[i];
                        wordsFrom = run->wordEnds[i];
                        digitsFrom = run->digitEnds[i];
                    }
                } catch (...) {
                    failed = std::current_exception();
                }
            }
            if (failed) std::rethrow_exception(failed);
        });
        try {
            GramRun run;
            std::vector<std::uint32_t> grams;
            std::string words;
            std::vector<std::uint64_t> digits;
            Reader reader{[&](const Batch::Product& product) {
                trigramsOf(product.folded, grams);
                wordsOf(product.folded, words);
                digitRunsOf(product.folded, digits);
                run.ids.push_back(product.localId);
                run.remotes.push_back(product.remoteId);
                run.categories.push_back(product.categoryId);
                run.grams.insert(run.grams.end(), grams.begin(), grams.end());
                run.ends.push_back(static_cast<std::uint32_t>(run.grams.size()));
                run.words += words;
                run.wordEnds.push_back(static_cast<std::uint32_t>(run.words.size()));
                run.digits.insert(run.digits.end(), digits.begin(), digits.end());
                run.digitEnds.push_back(static_cast<std::uint32_t>(run.digits.size()));
                run.hashes.push_back(textsHash(product.folded));
                if (run.ids.size() == GramRun::kProducts) pipe.put(std::exchange(run, GramRun{}));
            }};
            connection.query(sql, {}, [&](const RowReader& r) { reader.row(r); });
            reader.finish();
            if (!run.ids.empty()) pipe.put(std::move(run));
        } catch (...) {
            pipe.close();
            placing.wait();
            throw;
        }
        pipe.close();
        placing.get();
        // The runs the two threads handed over were freed by the other thread than the one that
        // made them: the allocator keeps tens of MiB of them otherwise.
        returnFreedMemory();
    }
    texts->plannedBlocks_ = 0;
    texts->grown_ = 0;
    // Each list cut to its size and a sixteenth more, as the slots are: the blocks that products
    // taking new slots after the build fill (a delta pull's) do not move every list they join on
    // the window thread, and no list keeps what growing left over.
    const std::size_t roomBlocks = texts->blockCount() + texts->blockCount() / 16 + 1;
    for (auto& postings : texts->postingLists_) {
        if (postings.dense) {
            keepRoom(postings.bits, (roomBlocks + 63) / 64);
        } else {
            keepRoom(postings.blocks, postings.blocks.size() + postings.blocks.size() / 16 + 4);
        }
    }
    const std::size_t roomSlots = texts->slotRows_.size() + texts->slotRows_.size() / 16 + 1;
    keepRoom(texts->digitRuns_, texts->digitRuns_.size() + texts->digitRuns_.size() / 16 + 4);
    for (auto& postings : texts->wordSlots_) {
        if (postings.dense) {
            keepRoom(postings.bits, (roomSlots + 63) / 64);
        } else {
            keepRoom(postings.blocks, postings.blocks.size() + postings.blocks.size() / 16 + 4);
        }
    }
    return texts;
}

ProductTexts::Batch ProductTexts::read(SqliteConnection& connection,
                                       const std::vector<std::int64_t>& productIds) {
    Batch batch;
    if (productIds.empty()) return batch;
    Reader reader{[&](const Batch::Product& product) { batch.products.push_back(product); }};
    const std::vector<SqlValue> args{Json(productIds).dump()};
    std::string sql = kProductsWithVariants;
    sql += " WHERE p.\"remote_id\" IN (SELECT \"value\" FROM json_each(?)) ORDER BY p.\"id\", v.\"id\"";
    connection.query(sql, args, [&](const RowReader& r) { reader.row(r); });
    reader.finish();
    std::vector<std::int64_t> found;
    found.reserve(batch.products.size());
    for (const auto& product : batch.products) found.push_back(product.remoteId);
    std::sort(found.begin(), found.end());
    for (const auto id : productIds) {
        if (!std::binary_search(found.begin(), found.end(), id)) batch.gone.push_back(id);
    }
    return batch;
}

std::size_t ProductTexts::blockCount() const {
    return std::max<std::size_t>((slotRows_.size() + kBlockSlots - 1) / kBlockSlots, plannedBlocks_);
}

std::optional<std::uint32_t> ProductTexts::slotOf(std::int64_t localId) const {
    const auto ordered = slotRows_.begin() + static_cast<std::ptrdiff_t>(orderedSlots_);
    const auto at = std::lower_bound(slotRows_.begin(), ordered, localId);
    if (at != ordered && *at == localId) return static_cast<std::uint32_t>(at - slotRows_.begin());
    const auto it = std::lower_bound(tail_.begin(), tail_.end(), localId,
                                     [](const IdSlot& e, std::int64_t key) { return e.id < key; });
    if (it != tail_.end() && it->id == localId) return it->slot;
    return std::nullopt;
}

std::uint32_t ProductTexts::categoryIndex(const std::optional<std::int64_t>& categoryId) {
    if (!categoryId) return 0;
    const auto it = std::find(categories_.begin(), categories_.end(), *categoryId);
    if (it != categories_.end()) return static_cast<std::uint32_t>(it - categories_.begin()) + 1;
    categories_.push_back(*categoryId);
    return static_cast<std::uint32_t>(categories_.size());
}

bool ProductTexts::add(const Batch::Product& product) {
    thread_local std::vector<std::uint32_t> grams;
    thread_local std::string words;
    thread_local std::vector<std::uint64_t> digits;
    trigramsOf(product.folded, grams);
    wordsOf(product.folded, words);
    digitRunsOf(product.folded, digits);
    return add(product.localId, product.remoteId, product.categoryId, grams, words, digits,
               textsHash(product.folded));
}

ProductTexts::Postings& ProductTexts::wordPostings(std::string_view word) {
    // Looked up by its view: a word already known (most of them) makes no string.
    if (const auto it = wordIds_.find(word); it != wordIds_.end()) return wordSlots_[it->second];
    wordIds_.emplace(std::string(word), static_cast<std::uint32_t>(words_.size()));
    words_.emplace_back(word);
    wordSlots_.emplace_back();
    return wordSlots_.back();
}

bool ProductTexts::add(std::int64_t localId, std::int64_t remoteId,
                       const std::optional<std::int64_t>& categoryId, std::span<const std::uint32_t> grams,
                       std::string_view words, std::span<const std::uint64_t> digits, std::uint64_t hash) {
    bool added = false;
    std::optional<std::uint32_t> number = slotOf(localId);
    const std::uint32_t category = categoryIndex(categoryId);
    if (number) {
        slotCategory_[*number] = category;
        slotSignatures_[*number] = signatureOf(grams);
        slotRemote_[*number] = remoteId;
        // Words it lost stay listed, and its digit runs stay as they were: its hits are read again
        // until the next build.
        if (slotHashes_[*number] != hash) {
            slotsChanged_[*number / 64] |= std::uint64_t{1} << (*number % 64);
            slotHashes_[*number] = hash;
        }
        checked_->forget(*number);
    } else {
        number = static_cast<std::uint32_t>(slotRows_.size());
        if (inOrder_ && !slotRows_.empty() && slotRows_.back() > localId) inOrder_ = false;
        growFor(slotRows_, slotRows_.size() + 1);
        growFor(slotRemote_, slotRemote_.size() + 1);
        growFor(slotHashes_, slotHashes_.size() + 1);
        growFor(slotCategory_, slotCategory_.size() + 1);
        slotRows_.push_back(localId);
        slotRemote_.push_back(remoteId);
        slotHashes_.push_back(hash);
        if (slotsChanged_.size() * 64 < slotRows_.size()) {
            growFor(slotsChanged_, slotsChanged_.size() + 1);
            slotsChanged_.push_back(0);
        }
        slotCategory_.push_back(category);
        slotSignatures_.push_back(signatureOf(grams));
        growFor(digitRuns_, digitRuns_.size() + digits.size());
        digitRuns_.insert(digitRuns_.end(), digits.begin(), digits.end());
        growFor(digitStarts_, digitStarts_.size() + 1);
        digitStarts_.push_back(static_cast<std::uint32_t>(digitRuns_.size()));
        if (inOrder_) {
            orderedSlots_ = slotRows_.size();
        } else {
            const auto at = std::lower_bound(tail_.begin(), tail_.end(), localId,
                                             [](const IdSlot& e, std::int64_t key) { return e.id < key; });
            tail_.insert(at, IdSlot{localId, *number});
        }
        added = true;
    }
    const std::uint32_t block = *number / kBlockSlots;
    const std::size_t blocks = blockCount();
    for (const auto gram : grams) added = postingsOf(gram).add(block, blocks) || added;
    const std::size_t slots = std::max(slotRows_.size(), plannedBlocks_ * kBlockSlots);
    for (std::size_t at = 0; at < words.size();) {
        const std::size_t end = words.find('\0', at);
        wordPostings(words.substr(at, end - at)).add(*number, slots);
        at = end + 1;
    }
    return added;
}

void ProductTexts::apply(const Batch& batch) {
    const std::lock_guard lock(mutex_);
    // Products taking a new slot (new ones, or stored again under a new row) and gone ones, by
    // server id, with their row now (0: none).
    std::unordered_map<std::int64_t, std::int64_t> placed;
    for (const auto& product : batch.products) {
        if (!slotOf(product.localId)) placed.emplace(product.remoteId, product.localId);
        if (add(product)) ++grown_;
    }
    for (const auto id : batch.gone) placed.emplace(id, 0);
    // Gone products, and products stored again under a new row (a new slot: the old one remains),
    // are known by their server ids only: every kept text goes (such changes are few), and the
    // slots they leave are read again when their words find them (their rows are gone).
    if (!placed.empty()) {
        checked_->forgetAll();
        for (std::size_t slot = 0; slot < slotRows_.size(); ++slot) {
            const auto it = placed.find(slotRemote_[slot]);
            if (it != placed.end() && it->second != slotRows_[slot]) {
                slotsChanged_[slot / 64] |= std::uint64_t{1} << (slot % 64);
            }
        }
    }
}

void ProductTexts::distrustWords() {
    const std::lock_guard lock(mutex_);
    wordsTrusted_ = false;
}

void ProductTexts::forgetRows(const std::vector<std::int64_t>& localIds) {
    const std::lock_guard lock(mutex_);
    checked_->forgetAll();
    for (const auto id : localIds) {
        if (const auto slot = slotOf(id)) slotsChanged_[*slot / 64] |= std::uint64_t{1} << (*slot % 64);
    }
}

void ProductTexts::refresh(SqliteConnection& connection, const std::vector<std::int64_t>& productIds) {
    if (productIds.empty()) return;
    apply(read(connection, productIds));
}

std::size_t ProductTexts::productCount() const {
    const std::lock_guard lock(mutex_);
    return slotRows_.size();
}

std::size_t ProductTexts::keptTextsBytes() const {
    const std::lock_guard lock(mutex_);
    return checked_->bytes();
}

std::size_t ProductTexts::memoryBytes() const {
    const std::lock_guard lock(mutex_);
    std::size_t bytes = slotRows_.capacity() * sizeof(std::int64_t) +
                        slotCategory_.capacity() * sizeof(std::uint32_t) + slotSignatures_.bytes() +
                        categories_.capacity() * sizeof(std::int64_t) + tail_.capacity() * sizeof(IdSlot) +
                        (gramKeys_.capacity() + gramSlots_.capacity()) * sizeof(std::uint32_t) +
                        postingLists_.capacity() * sizeof(Postings) + checked_->bytes() +
                        (slotRemote_.capacity() + slotHashes_.capacity() + slotsChanged_.capacity()) * 8 +
                        words_.capacity() * sizeof(std::string) + wordSlots_.capacity() * sizeof(Postings) +
                        digitStarts_.capacity() * sizeof(std::uint32_t) +
                        digitRuns_.capacity() * sizeof(std::uint64_t) +
                        wordIds_.bucket_count() * sizeof(void*);
    for (const auto& postings : postingLists_) {
        bytes += postings.blocks.capacity() * sizeof(std::uint32_t) +
                 postings.bits.capacity() * sizeof(std::uint64_t);
    }
    for (const auto& postings : wordSlots_) {
        bytes += postings.blocks.capacity() * sizeof(std::uint32_t) +
                 postings.bits.capacity() * sizeof(std::uint64_t);
    }
    // Each word twice (its own and the table's key, on the heap when long), with the table's node.
    for (const auto& word : words_) {
        bytes +=
            (word.capacity() > 15 ? 2 * (word.capacity() + 1) : 0) + sizeof(std::string) + 3 * sizeof(void*);
    }
    return bytes;
}

bool ProductTexts::mostlyGarbage() const {
    const std::lock_guard lock(mutex_);
    return grown_ > 4096 && grown_ > slotRows_.size() / 4;
}

namespace {

std::uint32_t bucketOf(std::uint32_t gram, std::size_t mask) {
    return static_cast<std::uint32_t>((gram * 2654435761u) & mask);
}

}  // namespace

ProductTexts::Postings& ProductTexts::postingsOf(std::uint32_t gram) {
    if ((postingLists_.size() + 1) * 2 > gramKeys_.size()) {
        // Grow the table to keep it at most half full.
        const std::size_t size = std::max<std::size_t>(gramKeys_.size() * 2, 1 << 12);
        std::vector<std::uint32_t> keys(size), slots(size, 0);
        for (std::size_t i = 0; i < gramKeys_.size(); ++i) {
            if (!gramSlots_[i]) continue;
            std::size_t b = bucketOf(gramKeys_[i], size - 1);
            while (slots[b]) b = (b + 1) & (size - 1);
            keys[b] = gramKeys_[i];
            slots[b] = gramSlots_[i];
        }
        gramKeys_.swap(keys);
        gramSlots_.swap(slots);
    }
    const std::size_t mask = gramKeys_.size() - 1;
    std::size_t b = bucketOf(gram, mask);
    while (gramSlots_[b]) {
        if (gramKeys_[b] == gram) return postingLists_[gramSlots_[b] - 1];
        b = (b + 1) & mask;
    }
    growFor(postingLists_, postingLists_.size() + 1);
    postingLists_.emplace_back();
    gramKeys_[b] = gram;
    gramSlots_[b] = static_cast<std::uint32_t>(postingLists_.size());
    return postingLists_.back();
}

const ProductTexts::Postings* ProductTexts::findPostings(std::uint32_t gram) const {
    if (gramKeys_.empty()) return nullptr;
    const std::size_t mask = gramKeys_.size() - 1;
    std::size_t b = bucketOf(gram, mask);
    while (gramSlots_[b]) {
        if (gramKeys_[b] == gram) return &postingLists_[gramSlots_[b] - 1];
        b = (b + 1) & mask;
    }
    return nullptr;
}

// The blocks that may hold a folded text, ascending: those of each of its trigrams, or for a
// shorter text those of any trigram holding it. Callers hold the lock.
std::vector<std::uint32_t> ProductTexts::candidateBlocks(std::string_view needle) const {
    std::vector<std::uint32_t> blocks;
    std::vector<std::uint64_t> words((slotRows_.size() + kBlockSlots - 1) / kBlockSlots / 64 + 1, 0);
    if (needle.size() >= 3) {
        std::vector<const Postings*> lists;
        for (std::size_t i = 0; i + 3 <= needle.size(); ++i) {
            const Postings* postings = findPostings(trigram(needle.data() + i));
            if (!postings) return blocks;  // no product holds this piece of the text
            lists.push_back(postings);
        }
        std::sort(lists.begin(), lists.end(),
                  [](const Postings* a, const Postings* b) { return a->count < b->count; });
        lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
        lists.front()->orInto(words);
        for (std::size_t i = 1; i < lists.size(); ++i) lists[i]->andInto(words);
    } else {
        for (std::size_t b = 0; b < gramKeys_.size(); ++b) {
            if (gramSlots_[b] && gramHolds(gramKeys_[b], needle))
                postingLists_[gramSlots_[b] - 1].orInto(words);
        }
    }
    for (std::size_t word = 0; word < words.size(); ++word) {
        for (std::uint64_t bits = words[word]; bits; bits &= bits - 1) {
            blocks.push_back(
                static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(bits))));
        }
    }
    return blocks;
}

void ProductTexts::prepareReads(SqliteConnection& connection) {
    const std::vector<SqlValue> none{std::int64_t{1}, std::int64_t{0}};
    connection.query(kCandidatesBetween, none, [](const RowReader&) {});
    const std::vector<SqlValue> noIds{std::string("[]")};
    connection.query(kCandidatesAmong, noIds, [](const RowReader&) {});
    connection.query(kCandidateVariants, noIds, [](const RowReader&) {});
}

std::size_t ProductTexts::productsToRead(std::string_view text) const {
    if (text.empty() || text.find(kSeparator) != std::string_view::npos) return 0;
    std::string needle(text);
    for (auto& c : needle) c = foldAscii(c);
    const std::lock_guard lock(mutex_);
    // Found through the words or the digit runs: only the products changed since the build are read.
    if (wordsTrusted_ && (std::all_of(needle.begin(), needle.end(), isWordByte) || digitsOnly(needle))) {
        std::size_t changed = 0;
        for (const auto bits : slotsChanged_) changed += static_cast<std::size_t>(std::popcount(bits));
        return changed;
    }
    return candidateBlocks(needle).size() * kBlockSlots;
}

std::vector<ProductTexts::Hit> ProductTexts::find(std::string_view text,
                                                  std::optional<std::int64_t> categoryId) const {
    return *find(text, categoryId, Limits{});
}

namespace {

// The folded text a search looks for; nothing for a text no product can hold.
std::optional<std::string> searchNeedle(std::string_view text) {
    if (text.empty() || text.find(kSeparator) != std::string_view::npos) return std::nullopt;
    std::string needle(text);
    for (auto& c : needle) c = foldAscii(c);
    return needle;
}

}  // namespace

std::optional<std::vector<ProductTexts::Hit>> ProductTexts::scan(SqliteConnection& connection,
                                                                 std::string_view text,
                                                                 std::optional<std::int64_t> categoryId,
                                                                 Limits limits, bool& complete) {
    std::vector<Hit> hits;
    complete = true;
    const std::optional<std::string> needle = searchNeedle(text);
    if (!needle || limits.stopAfter == 0) return hits;
    std::int64_t first = 1, last = 0;
    // Each bound by its own subquery: SQLite reads a lone MIN or MAX off the end of the rowid's tree,
    // but both in one select make it read every row.
    connection.query("SELECT (SELECT MIN(\"id\") FROM \"products\"), (SELECT MAX(\"id\") FROM \"products\")",
                     {}, [&](const RowReader& r) {
                         if (r.isNull(0)) return;
                         first = r.int64(0);
                         last = r.int64(1);
                     });
    Reader reader{[&](const Batch::Product& product) {
        if (hits.size() >= limits.stopAfter) return;
        if (memmem(product.folded.data(), product.folded.size(), needle->data(), needle->size()) != nullptr) {
            hits.push_back({product.localId, product.remoteId});
        }
    }};
    std::string sql = kProductsWithVariants;
    sql += " WHERE p.\"id\" BETWEEN ?1 AND ?2";
    if (categoryId) sql += " AND p.\"category_id\" = ?3";
    sql += " ORDER BY p.\"id\"";
    // A run of products at a time, so that a full page or a newer search stops it soon.
    constexpr std::int64_t kRun = 512;
    for (std::int64_t from = first; from <= last; from += kRun) {
        if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return std::nullopt;
        std::vector<SqlValue> args{from, from + kRun - 1};
        if (categoryId) args.emplace_back(*categoryId);
        connection.query(sql, args, [&](const RowReader& r) { reader.row(r); });
        reader.finish();
        if (hits.size() >= limits.stopAfter) {
            complete = false;
            return hits;
        }
    }
    return hits;
}

std::optional<std::vector<ProductTexts::Hit>> ProductTexts::find(std::string_view text,
                                                                 std::optional<std::int64_t> categoryId,
                                                                 Limits limits) const {
    std::vector<Hit> hits;
    const std::optional<std::string> folded = searchNeedle(text);
    if (!folded) return hits;
    const std::string& needle = *folded;

    std::unique_lock lock(mutex_);
    std::uint32_t category = 0;
    if (categoryId) {
        const auto it = std::find(categories_.begin(), categories_.end(), *categoryId);
        if (it == categories_.end()) return hits;
        category = static_cast<std::uint32_t>(it - categories_.begin()) + 1;
    }
    if (wordsTrusted_ && std::all_of(needle.begin(), needle.end(), isWordByte)) {
        lock.unlock();
        return findInWords(needle, categoryId, category, limits);
    }
    if (wordsTrusted_ && digitsOnly(needle)) {
        lock.unlock();
        return findInDigits(needle, categoryId, category, limits);
    }
    const std::size_t ordered = orderedSlots_;
    const std::vector<std::uint32_t> blocks = candidateBlocks(needle);
    lock.unlock();
    const TrigramSignature wanted = needleSignature(needle);
    std::size_t spent = blocks.size();

    // The candidates of each block checked, in block order, those of several blocks at once: from
    // the texts kept of them, else read. The slots in local id order come first; those after them
    // (products added since the build, out of order) are all looked at, whatever the stop. Once
    // the ordered ones gave `stopAfter` hits, the rest of them cannot be among the first hits.
    Readers::Lease lease{readers_.get(), nullptr};  // a connection taken at the first read
    const auto reader = [&]() -> SqliteConnection& {
        if (limits.reader) return *limits.reader;
        if (!lease.connection) lease.connection = std::move(readers_->take().connection);
        return *lease.connection;
    };
    const auto holds = [&](std::string_view texts) {
        spent += texts.size();
        return memmem(texts.data(), texts.size(), needle.data(), needle.size()) != nullptr;
    };
    std::size_t orderedHits = 0;
    // The candidates to read (local id and slot, by local id once sorted), and those in local id
    // order.
    std::vector<std::pair<std::int64_t, std::uint32_t>> reading;
    std::vector<std::int64_t> orderedRows;
    // A candidate's own texts are checked first; the codes of its variants are read only when they
    // did not match (most searches find names).
    std::string readTexts;  // the own texts of the candidates read, one after the other
    struct Read {
        std::uint32_t slot;
        std::int64_t remoteId;
        std::size_t at, length;
    };
    std::vector<Read> read;
    std::vector<std::string_view> keys, plain;
    std::vector<Hit> unmatched;
    const auto readProduct = [&](const RowReader& r) {
        const std::int64_t localId = r.int64(0);
        const auto at = std::lower_bound(reading.begin(), reading.end(), localId,
                                         [](const auto& e, std::int64_t id) { return e.first < id; });
        if (at == reading.end() || at->first != localId) return;
        if (categoryId && (r.isNull(2) || r.int64(2) != *categoryId)) return;
        const std::uint32_t slot = at->second;
        const std::size_t from = readTexts.size();
        foldProductTexts(r, readTexts, keys, plain);
        const Hit hit{localId, r.int64(1)};
        read.push_back({slot, hit.remoteId, from, readTexts.size() - from});
        if (holds(std::string_view(readTexts).substr(from))) {
            hits.push_back(hit);
        } else {
            unmatched.push_back(hit);
        }
    };
    // The unmatched candidates (server ids) a variant's code matched.
    std::string codes;
    std::vector<std::int64_t> variantHolders;
    const auto readVariant = [&](const RowReader& r) {
        codes.clear();
        appendFolded(codes, r.text(1));
        if (!r.isNull(2)) appendFolded(codes, r.text(2));
        if (holds(codes)) variantHolders.push_back(r.int64(0));
    };
    const std::size_t firstTailBlock = ordered / kBlockSlots;
    // A search that wants every hit reads the most candidates at once. One that stops after a few
    // reads a block's worth first, then as many as the hits found so far say are still needed
    // (twice as many while none was found): a word found in one product of sixty fills a page in a
    // few reads instead of one a block, and a read goes at most a read's worth past the page.
    std::size_t orderedRowsRead = 0;
    const auto rowsFor = [&]() -> std::size_t {
        if (limits.stopAfter == SIZE_MAX) return kReadRows;
        if (orderedHits == 0) return std::clamp<std::size_t>(orderedRowsRead, kBlockSlots, kReadRows);
        const std::size_t wanted = limits.stopAfter - orderedHits;
        const std::size_t needed = (wanted * orderedRowsRead + orderedHits - 1) / orderedHits;
        return std::clamp<std::size_t>(needed, 1, kReadRows);
    };
    std::size_t i = 0;
    while (i < blocks.size()) {
        const bool enough = orderedHits >= limits.stopAfter;
        if (enough && blocks[i] < firstTailBlock) {
            i = static_cast<std::size_t>(std::lower_bound(blocks.begin() + static_cast<std::ptrdiff_t>(i),
                                                          blocks.end(), firstTailBlock) -
                                         blocks.begin());
            continue;
        }
        if (spent > limits.budget) return std::nullopt;
        if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return std::nullopt;
        // The candidates of the next blocks, until there are enough of them for one read; those
        // whose texts are kept are checked at once.
        const std::size_t wantedRows = rowsFor();
        const std::size_t before = hits.size();
        bool inOrder = true;
        std::size_t candidates = 0;
        reading.clear();
        orderedRows.clear();
        unmatched.clear();
        lock.lock();
        const std::uint64_t version = checked_->version();
        for (std::size_t taken = 0; i < blocks.size() && candidates < wantedRows && taken < kBlocksAtOnce;
             ++i, ++taken) {
            // The signatures of a block a few ahead asked for now: blocks lie far apart in a large
            // catalogue, and each would otherwise wait for its own from memory.
            if (i + kBlocksAhead < blocks.size()) {
                const std::size_t ahead = std::size_t{blocks[i + kBlocksAhead]} * kBlockSlots;
                if (ahead < slotRows_.size()) {
                    const auto* first = reinterpret_cast<const char*>(&slotSignatures_[ahead]);
                    for (std::size_t line = 0; line <= kBlockSlots * sizeof(TrigramSignature); line += 64) {
                        __builtin_prefetch(first + line);
                    }
                }
            }
            const std::size_t end = std::min(slotRows_.size(), (std::size_t{blocks[i]} + 1) * kBlockSlots);
            for (std::size_t slot = std::size_t{blocks[i]} * kBlockSlots; slot < end; ++slot) {
                if (slot < ordered && enough) continue;
                if (category && slotCategory_[slot] != category) continue;
                if (!slotSignatures_[slot].covers(wanted)) continue;
                if (slotRows_[slot] <= limits.after) continue;
                const std::int64_t localId = slotRows_[slot];
                ++candidates;
                if (slot >= ordered) {
                    inOrder = false;
                } else {
                    orderedRows.push_back(localId);
                }
                const auto number = static_cast<std::uint32_t>(slot);
                const std::optional<CheckedTexts::Texts> kept = checked_->find(number);
                if (!kept) {
                    reading.emplace_back(localId, number);
                    continue;
                }
                const Hit hit{localId, kept->remoteId};
                if (holds(kept->own)) {
                    hits.push_back(hit);
                } else {
                    unmatched.push_back(hit);
                }
            }
        }
        lock.unlock();
        orderedRowsRead += orderedRows.size();
        spent += reading.size() * kReadCost;
        read.clear();
        readTexts.clear();
        if (!reading.empty()) {
            std::sort(reading.begin(), reading.end());
            const std::int64_t first = reading.front().first, last = reading.back().first;
            // A range of rows when most of it is wanted, else the rows by their ids.
            if (inOrder && reading.size() * 2 >= static_cast<std::size_t>(last - first + 1)) {
                const std::vector<SqlValue> args{first, last};
                reader().query(kCandidatesBetween, args, readProduct);
            } else {
                Json ids = Json::array();
                for (const auto& candidate : reading) ids.push_back(candidate.first);
                const std::vector<SqlValue> args{ids.dump()};
                reader().query(kCandidatesAmong, args, readProduct);
            }
        }
        if (!unmatched.empty()) {
            std::vector<std::int64_t> holders;
            holders.reserve(unmatched.size());
            for (const auto& product : unmatched) holders.push_back(product.remoteId);
            variantHolders.clear();
            const std::vector<SqlValue> args{Json(holders).dump()};
            reader().query(kCandidateVariants, args, readVariant);
            std::sort(variantHolders.begin(), variantHolders.end());
            for (const auto& product : unmatched) {
                if (std::binary_search(variantHolders.begin(), variantHolders.end(), product.remoteId)) {
                    hits.push_back(product);
                }
            }
        }
        if (!read.empty()) {
            // What was read is kept, unless a product changed meanwhile (what was read of it may be
            // older than the change).
            lock.lock();
            if (checked_->version() == version) {
                const std::size_t capacity = CheckedTexts::capacityFor(slotRows_.size());
                for (const auto& r : read) {
                    checked_->put(r.slot, r.remoteId, std::string_view(readTexts).substr(r.at, r.length),
                                  capacity);
                }
            }
            lock.unlock();
        }
        const auto byLocalId = [](const Hit& a, const Hit& b) { return a.localId < b.localId; };
        std::sort(hits.begin() + static_cast<std::ptrdiff_t>(before), hits.end(), byLocalId);
        for (std::size_t h = before; h < hits.size(); ++h) {
            if (std::binary_search(orderedRows.begin(), orderedRows.end(), hits[h].localId)) ++orderedHits;
        }
    }
    lock.lock();
    const bool sorted = inOrder_;
    lock.unlock();
    if (!sorted) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.localId < b.localId; });
    }
    if (hits.size() > limits.stopAfter) hits.resize(limits.stopAfter);
    return hits;
}

std::optional<std::vector<ProductTexts::Hit>> ProductTexts::findInWords(
    const std::string& needle, std::optional<std::int64_t> categoryId, std::uint32_t category,
    Limits limits) const {
    std::vector<Hit> hits;
    std::vector<std::int64_t> changed;  // local ids of products whose words may be out of date
    std::unique_lock lock(mutex_);
    const std::size_t slots = slotRows_.size();
    std::vector<std::uint64_t> found((slots + 63) / 64, 0);
    std::size_t spent = words_.size() / 64 + 1;
    for (std::size_t w = 0; w < words_.size(); ++w) {
        const std::string& word = words_[w];
        if (word.size() < needle.size() ||
            memmem(word.data(), word.size(), needle.data(), needle.size()) == nullptr) {
            continue;
        }
        wordSlots_[w].orInto(found);
        spent += wordSlots_[w].dense ? found.size() / 8 : wordSlots_[w].count / 8;
    }
    // A hit costs what reading a few bytes of texts would: the window's thread then carries it to
    // the page and the count.
    for (const auto bits : found) spent += kWordHitCost * static_cast<std::size_t>(std::popcount(bits));
    if (spent > limits.budget) return std::nullopt;
    if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return std::nullopt;
    // In slot order: the ordered slots until `stopAfter` hits (every one before them looked at),
    // then every slot after them (added since the build, out of order).
    const std::size_t ordered = orderedSlots_;
    std::size_t orderedHits = 0;
    for (std::size_t word = 0; word < found.size(); ++word) {
        if (orderedHits >= limits.stopAfter && word * 64 + 64 <= ordered) {
            word = ordered / 64;
            if (word >= found.size()) break;
        }
        for (std::uint64_t bits = found[word]; bits; bits &= bits - 1) {
            const std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            if (slot >= slots) break;
            if (slot < ordered && orderedHits >= limits.stopAfter) continue;
            if (category && slotCategory_[slot] != category) continue;
            const std::int64_t localId = slotRows_[slot];
            if (localId <= limits.after) continue;
            if ((slotsChanged_[slot / 64] >> (slot % 64)) & 1) {
                changed.push_back(localId);
                continue;
            }
            hits.push_back({localId, slotRemote_[slot]});
            if (slot < ordered) ++orderedHits;
        }
    }
    const bool sorted = inOrder_;
    lock.unlock();
    readChanged(changed, needle, categoryId, limits, hits);
    if (!changed.empty() || !sorted) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.localId < b.localId; });
    }
    if (hits.size() > limits.stopAfter) hits.resize(limits.stopAfter);
    return hits;
}

void ProductTexts::readChanged(const std::vector<std::int64_t>& changed, const std::string& needle,
                               std::optional<std::int64_t> categoryId, const Limits& limits,
                               std::vector<Hit>& hits) const {
    if (changed.empty()) return;
    // Read as they are stored now, with their variants' codes.
    Readers::Lease lease{readers_.get(), nullptr};
    SqliteConnection* connection = limits.reader;
    if (!connection) {
        lease.connection = std::move(readers_->take().connection);
        connection = lease.connection.get();
    }
    Reader reader{[&](const Batch::Product& product) {
        if (categoryId && product.categoryId != categoryId) return;
        if (memmem(product.folded.data(), product.folded.size(), needle.data(), needle.size()) != nullptr) {
            hits.push_back({product.localId, product.remoteId});
        }
    }};
    std::string sql = kProductsWithVariants;
    sql += " WHERE p.\"id\" IN (SELECT \"value\" FROM json_each(?)) ORDER BY p.\"id\"";
    const std::vector<SqlValue> args{Json(changed).dump()};
    connection->query(sql, args, [&](const RowReader& r) { reader.row(r); });
    reader.finish();
}

std::optional<std::vector<ProductTexts::Hit>> ProductTexts::findInDigits(
    const std::string& needle, std::optional<std::int64_t> categoryId, std::uint32_t category,
    Limits limits) const {
    std::uint64_t value = 0;
    for (const char c : needle) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    const RunHolds holds = kRunHolds[needle.size() - 1];
    const TrigramSignature wanted = needleSignature(needle);
    std::vector<Hit> hits;
    std::vector<std::int64_t> changed;  // local ids of products whose runs may be out of date
    std::unique_lock lock(mutex_);
    const std::size_t slots = slotRows_.size();
    const std::size_t ordered = orderedSlots_;
    // The blocks that may hold the text; every block for a text shorter than a trigram.
    const bool someBlocks = needle.size() >= 3;
    const std::vector<std::uint32_t> blocks =
        someBlocks ? candidateBlocks(needle) : std::vector<std::uint32_t>{};
    const std::size_t count = someBlocks ? blocks.size() : (slots + kBlockSlots - 1) / kBlockSlots;
    std::size_t spent = blocks.size();
    std::size_t orderedHits = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // The lock is let go of between runs of blocks, so that a change waits little.
        if (i % kBlocksAtOnce == 0 && i > 0) {
            lock.unlock();
            if (spent > limits.budget) return std::nullopt;
            if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return std::nullopt;
            lock.lock();
        }
        const std::size_t block = someBlocks ? blocks[i] : i;
        const std::size_t first = block * kBlockSlots;
        const std::size_t end = std::min(slots, first + kBlockSlots);
        // Once the ordered slots gave enough hits, only those after them (added since the build).
        if (orderedHits >= limits.stopAfter && end <= ordered) continue;
        for (std::size_t slot = first; slot < end; ++slot) {
            if (slot < ordered && orderedHits >= limits.stopAfter) continue;
            if (category && slotCategory_[slot] != category) continue;
            const std::int64_t localId = slotRows_[slot];
            if (localId <= limits.after) continue;
            if (!slotSignatures_[slot].covers(wanted)) continue;
            if ((slotsChanged_[slot / 64] >> (slot % 64)) & 1) {
                changed.push_back(localId);
                continue;
            }
            bool found = false, unread = false;
            for (std::uint32_t r = digitStarts_[slot]; r < digitStarts_[slot + 1] && !found; ++r) {
                const std::uint64_t run = digitRuns_[r];
                if (run == kLongDigits) {
                    unread = true;
                } else {
                    found = holds(run, value);
                }
            }
            spent += digitStarts_[slot + 1] - digitStarts_[slot];
            if (found) {
                hits.push_back({localId, slotRemote_[slot]});
                if (slot < ordered) ++orderedHits;
            } else if (unread) {
                changed.push_back(localId);  // a run too long to pack: its texts are read
            }
        }
    }
    const bool sorted = inOrder_;
    lock.unlock();
    spent += kWordHitCost * hits.size();
    if (spent > limits.budget) return std::nullopt;
    if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return std::nullopt;
    readChanged(changed, needle, categoryId, limits, hits);
    if (!changed.empty() || !sorted) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.localId < b.localId; });
    }
    if (hits.size() > limits.stopAfter) hits.resize(limits.stopAfter);
    return hits;
}

ProductChangeLog::ProductChangeLog(SqliteConnection& connection) : connection_(connection) {
    // The log's table and triggers, and whatever temporary storage the writes they extend need,
    // are held in memory: in temporary files they cost a delta pull nearly as much again as its
    // rows. (Switching drops the connection's temporary objects: a log is made on a connection of
    // its own, before any.)
    connection_.executeScript("PRAGMA temp_store = MEMORY");
    connection_.executeScript(
        "CREATE TEMP TABLE IF NOT EXISTS \"written_products\" (\"id\" INTEGER PRIMARY KEY);"
        "DELETE FROM temp.\"written_products\";"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_product_insert\" AFTER INSERT ON \"products\" BEGIN "
        "INSERT OR IGNORE INTO \"written_products\" VALUES (NEW.\"remote_id\"); END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_product_update\" AFTER UPDATE ON \"products\" BEGIN "
        "INSERT OR IGNORE INTO \"written_products\" VALUES (OLD.\"remote_id\"), (NEW.\"remote_id\"); END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_product_delete\" AFTER DELETE ON \"products\" BEGIN "
        "INSERT OR IGNORE INTO \"written_products\" VALUES (OLD.\"remote_id\"); END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_variant_insert\" AFTER INSERT ON \"product_variants\" "
        "BEGIN INSERT OR IGNORE INTO \"written_products\" VALUES (NEW.\"product_id\"); END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_variant_update\" AFTER UPDATE ON \"product_variants\" "
        "BEGIN INSERT OR IGNORE INTO \"written_products\" VALUES (OLD.\"product_id\"), (NEW.\"product_id\"); "
        "END;"
        "CREATE TEMP TRIGGER IF NOT EXISTS \"log_variant_delete\" AFTER DELETE ON \"product_variants\" "
        "BEGIN INSERT OR IGNORE INTO \"written_products\" VALUES (OLD.\"product_id\"); END;");
}

ProductChangeLog::~ProductChangeLog() {
    try {
        connection_.executeScript(
            "DROP TRIGGER IF EXISTS temp.\"log_product_insert\"; DROP TRIGGER IF EXISTS "
            "temp.\"log_product_update\";"
            "DROP TRIGGER IF EXISTS temp.\"log_product_delete\"; DROP TRIGGER IF EXISTS "
            "temp.\"log_variant_insert\";"
            "DROP TRIGGER IF EXISTS temp.\"log_variant_update\"; DROP TRIGGER IF EXISTS "
            "temp.\"log_variant_delete\";"
            "DROP TABLE IF EXISTS temp.\"written_products\";");
    } catch (const std::exception&) {
        // The connection is going anyway; its temporary objects go with it.
    }
}

std::int64_t ProductChangeLog::count() const {
    std::int64_t n = 0;
    connection_.query("SELECT COUNT(*) FROM temp.\"written_products\"", {},
                      [&](const RowReader& r) { n = r.int64(0); });
    return n;
}

std::vector<std::int64_t> ProductChangeLog::products() const {
    std::vector<std::int64_t> ids;
    connection_.query("SELECT \"id\" FROM temp.\"written_products\" ORDER BY \"id\"", {},
                      [&](const RowReader& r) { ids.push_back(r.int64(0)); });
    return ids;
}

ProductTextsUpdate ProductTextsUpdate::after(SqliteConnection& connection,
                                             const std::vector<std::int64_t>& products) {
    ProductTextsUpdate update;
    if (std::ssize(products) <= kMostRowByRow) {
        update.changes = ProductTexts::read(connection, products);
    } else {
        update.texts = ProductTexts::build(connection);
    }
    return update;
}

ProductTextsUpdate ProductTextsUpdate::after(SqliteConnection& connection, const ProductChangeLog* log) {
    if (log && log->count() <= kMostRowByRow) return after(connection, log->products());
    ProductTextsUpdate update;
    update.texts = ProductTexts::build(connection);
    return update;
}

// ---------------------------------------------------------------------------------------------------

ProductSearchIndex::ProductSearchIndex(SqliteConnection& connection) : connection_(connection) {
    subscription_ = connection_.rowChanges().listen([this](const RowChanges& changes) {
        if (adopting_) return;
        for (const char* table : {"products", "product_variants"}) {
            if (changes.unknown.contains(std::string_view(table))) {
                stale_ = true;
                unknownSinceExternal_ = true;
            }
        }
        if (const auto it = changes.rows.find("products"); it != changes.rows.end()) {
            productRows_.insert(productRows_.end(), it->second.begin(), it->second.end());
        }
        if (const auto it = changes.rows.find("product_variants"); it != changes.rows.end()) {
            variantRows_.insert(variantRows_.end(), it->second.begin(), it->second.end());
        }
        if (productRows_.size() + variantRows_.size() > 20000) {
            stale_ = true;  // cheaper to build again than to read these one by one
            unknownSinceExternal_ = true;
        }
        // The rows are kept while they will be applied: to these texts, or to those a worker
        // builds (its snapshot may be older than them), unless that build must be redone anyway.
        const bool useless = externalBuildRunning() ? unknownSinceExternal_ : stale_;
        if (useless) {
            productRows_.clear();
            variantRows_.clear();
        }
    });
}

void ProductSearchIndex::bringUpToDate() {
    if (!texts_ || stale_) {
        productRows_.clear();
        variantRows_.clear();
        texts_ = ProductTexts::build(connection_);
        stale_ = false;
        externalBuildFailed_ = false;
        // A worker build still running goes on recording the changes made here: its texts may be
        // a newer catalogue's (an import), and whoever waits for it hears when it ends.
        return;
    }
    if (productRows_.empty() && variantRows_.empty()) return;
    // The products behind the changed rows, as they are now. Rows gone need nothing but the texts
    // searches kept of deleted products: a search reads what is stored when it checks a product.
    std::vector<std::int64_t> products;
    std::vector<std::int64_t> deleted;
    for (const auto row : productRows_) {
        const std::size_t found = products.size();
        const std::vector<SqlValue> args{row};
        connection_.query("SELECT \"remote_id\" FROM \"products\" WHERE \"id\" = ?", args,
                          [&](const RowReader& r) { products.push_back(r.int64(0)); });
        if (products.size() == found) deleted.push_back(row);
    }
    if (!deleted.empty()) texts_->forgetRows(deleted);
    bool variantsGone = false;
    for (const auto row : variantRows_) {
        const std::size_t found = products.size();
        const std::vector<SqlValue> args{row};
        connection_.query("SELECT \"product_id\" FROM \"product_variants\" WHERE \"id\" = ?", args,
                          [&](const RowReader& r) { products.push_back(r.int64(0)); });
        variantsGone = variantsGone || products.size() == found;
    }
    // A deleted variant no longer names its product: what its codes' words list cannot be trusted.
    if (variantsGone) texts_->distrustWords();
    productRows_.clear();
    variantRows_.clear();
    std::sort(products.begin(), products.end());
    products.erase(std::unique(products.begin(), products.end()), products.end());
    texts_->refresh(connection_, products);
    if (sinceExternal_) sinceExternal_->insert(sinceExternal_->end(), products.begin(), products.end());
}

std::vector<ProductTexts::Hit> ProductSearchIndex::find(std::string_view text,
                                                        std::optional<std::int64_t> categoryId) {
    bringUpToDate();
    return texts_->find(text, categoryId);
}

std::shared_ptr<const ProductTexts> ProductSearchIndex::searchable() {
    if (!warm()) return nullptr;
    bringUpToDate();
    if (!warm()) return nullptr;
    return texts_;
}

std::optional<std::vector<ProductTexts::Hit>> ProductSearchIndex::findWhenBuilt(
    std::string_view text, std::optional<std::int64_t> categoryId) {
    if (!warm()) return std::nullopt;
    bringUpToDate();
    if (!warm()) return std::nullopt;  // more rows changed than are worth reading one by one
    return texts_->find(text, categoryId);
}

void ProductSearchIndex::beginExternalBuild() {
    sinceExternal_.emplace();
    unknownSinceExternal_ = false;
}

void ProductSearchIndex::abandonExternalBuild(bool failed) {
    sinceExternal_.reset();
    externalBuildFailed_ = failed;
    externalBuildEnded_.emit(warm());
}

Subscription ProductSearchIndex::onExternalBuildEnded(std::function<void(bool warm)> listener) {
    return externalBuildEnded_.listen([listener = std::move(listener)](const bool& warm) { listener(warm); });
}

std::shared_ptr<ProductTexts> ProductSearchIndex::adopt(std::shared_ptr<ProductTexts> texts,
                                                        const TableSet& tables) {
    // Products changed here while the worker built its texts are read again into them. Rows changed
    // and not yet applied stay queued and are applied to the new texts.
    std::vector<std::int64_t> again = sinceExternal_.value_or(std::vector<std::int64_t>{});
    std::shared_ptr<ProductTexts> replaced = std::exchange(texts_, std::move(texts));
    stale_ = unknownSinceExternal_;  // rows changed that nobody can name: build again when asked
    externalBuildFailed_ = false;
    sinceExternal_.reset();
    if (!stale_) {
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        texts_->refresh(connection_, again);
    }
    announceAdopted(tables);
    externalBuildEnded_.emit(warm());
    return replaced;
}

std::shared_ptr<ProductTexts> ProductSearchIndex::adopt(ProductTextsUpdate update, const TableSet& tables) {
    if (update.texts) return adopt(std::shared_ptr<ProductTexts>(std::move(update.texts)), tables);
    adoptChanges(update.changes, tables);
    return nullptr;
}

void ProductSearchIndex::adoptChanges(const ProductTexts::Batch& batch, const TableSet& tables) {
    std::vector<std::int64_t> again = sinceExternal_.value_or(std::vector<std::int64_t>{});
    sinceExternal_.reset();
    if (unknownSinceExternal_) stale_ = true;
    if (warm()) {
        // The worker read its products after its commit; those changed here since may have been
        // read before their change, so they are read again after.
        if (!batch.products.empty() || !batch.gone.empty()) texts_->apply(batch);
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        texts_->refresh(connection_, again);
    }
    announceAdopted(tables);
    externalBuildEnded_.emit(warm());
}

void ProductSearchIndex::applyWritten(const ProductTexts::Batch& batch, const TableSet& tables) {
    if (warm() && (!batch.products.empty() || !batch.gone.empty())) texts_->apply(batch);
    if (sinceExternal_) {
        for (const auto& product : batch.products) sinceExternal_->push_back(product.remoteId);
    }
    announceAdopted(tables);
}

void ProductSearchIndex::announceAdopted(const TableSet& tables) {
    adopting_ = true;  // the worker's tables are announced without building the texts again
    try {
        connection_.announce(tables);
    } catch (...) {
        adopting_ = false;
        throw;
    }
    adopting_ = false;
}

}  // namespace kv::db
