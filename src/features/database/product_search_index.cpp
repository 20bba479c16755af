#include "features/database/product_search_index.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <utility>

#include "core/database/json_map_converter.h"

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

// Above this share of all products, the candidates of a search text's rarest trigram are checked by
// one pass over all texts instead.
constexpr std::size_t kCandidateShare = 8;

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

}  // namespace

void ProductTexts::Postings::add(std::uint32_t slot) {
    std::uint32_t delta = count == 0 ? slot : slot - last;
    while (delta >= 0x80) {
        bytes.push_back(static_cast<std::uint8_t>(delta | 0x80));
        delta >>= 7;
    }
    bytes.push_back(static_cast<std::uint8_t>(delta));
    last = slot;
    ++count;
}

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
        appendFolded(product.folded, r.text(3));
        if (!r.isNull(4)) appendFolded(product.folded, r.text(4));
        keys.clear();
        plain.clear();
        if (catalog_search::scanPlainNames(r.text(5), keys, plain)) {
            for (const auto name : plain) appendFolded(product.folded, name);
        } else {
            for (const auto& name : catalog_search::storedNameTexts(r.text(5))) {
                appendFolded(product.folded, name);
            }
        }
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

// Every product with its variants' codes, one row a variant (or one for a product without any), in
// product row order.
constexpr const char* kProductsWithVariants =
    "SELECT p.\"id\", p.\"remote_id\", p.\"category_id\", p.\"sku\", p.\"barcode\", p.\"name\", v.\"id\", "
    "v.\"sku\", v.\"barcode\" FROM \"products\" AS p LEFT JOIN \"product_variants\" AS v ON v.\"product_id\" "
    "= "
    "p.\"remote_id\"";

}  // namespace

std::size_t ProductTexts::buildsOnThisThread() {
    return buildsHere;
}

std::size_t ProductTexts::buildsEverywhere() {
    return buildsAll.load();
}

std::unique_ptr<ProductTexts> ProductTexts::build(SqliteConnection& connection) {
    ++buildsHere;
    ++buildsAll;
    auto texts = std::make_unique<ProductTexts>();
    // Room for everything at once, so nothing grows and moves while the rows come.
    std::int64_t products = 0, variants = 0;
    connection.query(
        "SELECT (SELECT COUNT(*) FROM \"products\"), (SELECT COUNT(*) FROM \"product_variants\")", {},
        [&](const RowReader& r) {
            products = r.int64(0);
            variants = r.int64(1);
        });
    texts->slots_.reserve(static_cast<std::size_t>(products));
    texts->text_.reserve(static_cast<std::size_t>(products * 96 + variants * 32));
    texts->variantRows_.reserve(static_cast<std::size_t>(variants));
    texts->slotOfProduct_.built.reserve(static_cast<std::size_t>(products));
    texts->slotOfVariant_.built.reserve(static_cast<std::size_t>(variants));
    texts->building_ = true;
    Reader reader{[&](const Batch::Product& product) { texts->add(product); }};
    std::string sql = kProductsWithVariants;
    sql += " ORDER BY p.\"id\"";
    connection.query(sql, {}, [&](const RowReader& r) { reader.row(r); });
    reader.finish();
    texts->building_ = false;
    for (auto* table : {&texts->slotOfProduct_, &texts->slotOfVariant_}) {
        std::sort(table->built.begin(), table->built.end(),
                  [](const IdSlot& a, const IdSlot& b) { return a.id < b.id; });
        table->built.shrink_to_fit();
    }
    for (auto& postings : texts->postingLists_) postings.bytes.shrink_to_fit();
    texts->text_.shrink_to_fit();
    texts->slots_.shrink_to_fit();
    texts->variantRows_.shrink_to_fit();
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

std::size_t SlotsById::memoryBytes() const {
    // An unordered_map node: the pair, the next pointer and the cached hash; a bucket: one pointer.
    return built.capacity() * sizeof(IdSlot) +
           since.size() * (sizeof(decltype(since)::value_type) + 2 * sizeof(void*)) +
           since.bucket_count() * sizeof(void*);
}

std::optional<std::uint32_t> ProductTexts::slotOf(std::int64_t productId) const {
    return slotOfProduct_.find(productId, [&](std::uint32_t number) {
        return slots_[number].alive && slots_[number].remoteId == productId;
    });
}

std::optional<std::uint32_t> ProductTexts::slotOfVariant(std::int64_t variantRowId) const {
    return slotOfVariant_.find(variantRowId, [&](std::uint32_t number) {
        const Slot& slot = slots_[number];
        return slot.alive &&
               std::find(variantRows_.begin() + slot.variantBegin, variantRows_.begin() + slot.variantEnd,
                         variantRowId) != variantRows_.begin() + slot.variantEnd;
    });
}

// Drops what the map of changes holds for the slot's variant rows (entries of the built table
// stop being good by themselves once the slot no longer holds the row).
void ProductTexts::forgetVariants(const Slot& slot, std::uint32_t number) {
    for (auto i = slot.variantBegin; i < slot.variantEnd; ++i) {
        const auto it = slotOfVariant_.since.find(variantRows_[i]);
        if (it != slotOfVariant_.since.end() && it->second == number) slotOfVariant_.since.erase(it);
    }
}

void ProductTexts::retire(std::int64_t productId) {
    const auto number = slotOf(productId);
    if (!number) return;
    Slot& old = slots_[*number];
    old.alive = false;
    forgetVariants(old, *number);
    garbageBytes_ += old.textEnd - old.textBegin;
    slotOfProduct_.since.erase(productId);
    --liveSlots_;
}

void ProductTexts::add(const Batch::Product& product) {
    if (!building_) retire(product.remoteId);  // a build reads each product once
    const std::string_view folded = product.folded;
    const auto number = static_cast<std::uint32_t>(slots_.size());
    Slot slot;
    slot.localId = product.localId;
    slot.remoteId = product.remoteId;
    slot.hasCategory = product.categoryId.has_value();
    slot.categoryId = product.categoryId.value_or(0);
    if (!slots_.empty() && slots_.back().localId > slot.localId) inOrder_ = false;
    if (inOrder_) orderedSlots_ = slots_.size() + 1;
    slot.textBegin = static_cast<std::uint32_t>(text_.size());
    text_.append(folded);
    slot.textEnd = static_cast<std::uint32_t>(text_.size());
    slot.variantBegin = static_cast<std::uint32_t>(variantRows_.size());
    variantRows_.insert(variantRows_.end(), product.variantRows.begin(), product.variantRows.end());
    slot.variantEnd = static_cast<std::uint32_t>(variantRows_.size());
    slot.alive = true;
    slots_.push_back(slot);
    if (building_) {
        slotOfProduct_.built.push_back({slot.remoteId, number});
        for (const auto row : product.variantRows) slotOfVariant_.built.push_back({row, number});
    } else {
        slotOfProduct_.since[slot.remoteId] = number;
        for (const auto row : product.variantRows) slotOfVariant_.since[row] = number;
    }
    ++liveSlots_;

    // Each trigram once per product, taken within one text.
    std::vector<std::uint32_t>& grams = grams_;
    grams.clear();
    std::size_t start = 0;
    while (start < folded.size()) {
        const std::size_t end = folded.find(kSeparator, start);
        for (std::size_t i = start; i + 3 <= end; ++i) grams.push_back(trigram(folded.data() + i));
        start = end + 1;
    }
    std::sort(grams.begin(), grams.end());
    grams.erase(std::unique(grams.begin(), grams.end()), grams.end());
    for (const auto gram : grams) postingsOf(gram).add(number);
}

void ProductTexts::apply(const Batch& batch) {
    const std::lock_guard lock(mutex_);
    for (const auto& product : batch.products) {
        if (const auto number = slotOf(product.remoteId)) {
            Slot& slot = slots_[*number];
            const bool same = slot.localId == product.localId &&
                              slot.hasCategory == product.categoryId.has_value() &&
                              slot.categoryId == product.categoryId.value_or(0) &&
                              std::string_view(text_).substr(slot.textBegin, slot.textEnd - slot.textBegin) ==
                                  product.folded;
            if (same) {
                // The same texts (a price or stock change): only the variant rows are taken again, in
                // place when they fit.
                forgetVariants(slot, *number);
                if (product.variantRows.size() > slot.variantEnd - slot.variantBegin) {
                    slot.variantBegin = static_cast<std::uint32_t>(variantRows_.size());
                    variantRows_.insert(variantRows_.end(), product.variantRows.begin(),
                                        product.variantRows.end());
                } else {
                    std::copy(product.variantRows.begin(), product.variantRows.end(),
                              variantRows_.begin() + slot.variantBegin);
                }
                slot.variantEnd = slot.variantBegin + static_cast<std::uint32_t>(product.variantRows.size());
                for (const auto row : product.variantRows) {
                    if (slotOfVariant(row) != number) slotOfVariant_.since[row] = *number;
                }
                continue;
            }
        }
        add(product);
    }
    for (const auto id : batch.gone) retire(id);
}

void ProductTexts::refresh(SqliteConnection& connection, const std::vector<std::int64_t>& productIds) {
    if (productIds.empty()) return;
    apply(read(connection, productIds));
}

std::size_t ProductTexts::memoryBytes() const {
    std::size_t bytes =
        slots_.capacity() * sizeof(Slot) + text_.capacity() + variantRows_.capacity() * sizeof(std::int64_t) +
        (gramKeys_.capacity() + gramSlots_.capacity()) * sizeof(std::uint32_t) +
        postingLists_.capacity() * sizeof(Postings) + grams_.capacity() * sizeof(std::uint32_t);
    for (const auto& postings : postingLists_) bytes += postings.bytes.capacity();
    return bytes + slotOfProduct_.memoryBytes() + slotOfVariant_.memoryBytes();
}

bool ProductTexts::mostlyGarbage() const {
    const std::size_t dead = slots_.size() - liveSlots_;
    return dead > 4096 && (dead > liveSlots_ / 4 || garbageBytes_ > text_.size() / 4);
}

namespace {

std::uint32_t bucketOf(std::uint32_t gram, std::size_t mask) {
    return static_cast<std::uint32_t>((gram * 2654435761u) & mask);
}

}  // namespace

ProductTexts::Postings& ProductTexts::postingsOf(std::uint32_t gram) {
    if ((postingLists_.size() + 1) * 2 > gramKeys_.size()) {
        // Grow the table to keep it at most half full.
        const std::size_t size = std::max<std::size_t>(gramKeys_.size() * 2, 1 << 16);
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

std::vector<std::int64_t> ProductTexts::productsOfRows(std::vector<std::int64_t> rows) const {
    std::vector<std::int64_t> products;
    if (rows.empty()) return products;
    std::sort(rows.begin(), rows.end());
    const std::unique_lock lock(mutex_);
    // The ordered slots by a binary search each, the few after them in one pass.
    const auto ordered = slots_.begin() + static_cast<std::ptrdiff_t>(orderedSlots_);
    for (const auto row : rows) {
        auto at = std::lower_bound(slots_.begin(), ordered, row,
                                   [](const Slot& slot, std::int64_t id) { return slot.localId < id; });
        for (; at != ordered && at->localId == row; ++at) {
            if (at->alive) products.push_back(at->remoteId);
        }
    }
    for (auto it = ordered; it != slots_.end(); ++it) {
        if (it->alive && std::binary_search(rows.begin(), rows.end(), it->localId))
            products.push_back(it->remoteId);
    }
    return products;
}

std::optional<std::int64_t> ProductTexts::productOfVariantRow(std::int64_t variantRowId) const {
    const std::unique_lock lock(mutex_);
    const auto number = slotOfVariant(variantRowId);
    if (!number) return std::nullopt;
    return slots_[*number].remoteId;
}

bool ProductTexts::matches(const Slot& slot, std::string_view needle,
                           std::optional<std::int64_t> categoryId) const {
    if (!slot.alive) return false;
    if (categoryId && (!slot.hasCategory || slot.categoryId != *categoryId)) return false;
    return memmem(text_.data() + slot.textBegin, slot.textEnd - slot.textBegin, needle.data(),
                  needle.size()) != nullptr;
}

std::vector<ProductTexts::Hit> ProductTexts::find(std::string_view text,
                                                  std::optional<std::int64_t> categoryId) const {
    return *find(text, categoryId, Limits{});
}

namespace {

// How much a search does between two takes of the lock: candidates checked, or bytes of text scanned.
constexpr std::size_t kSliceCandidates = 4096;
constexpr std::size_t kSliceBytes = 256 * 1024;

}  // namespace

std::optional<std::vector<ProductTexts::Hit>> ProductTexts::find(std::string_view text,
                                                                 std::optional<std::int64_t> categoryId,
                                                                 Limits limits) const {
    std::vector<Hit> hits;
    if (text.empty() || text.find(kSeparator) != std::string_view::npos) return hits;
    std::string needle(text);
    for (auto& c : needle) c = foldAscii(c);

    std::unique_lock lock(mutex_);
    std::size_t spent = 0;  // bytes of text looked at, candidates' included
    // Between two slices: lets a change through; false when the search must stop.
    auto nextSlice = [&] {
        if (spent > limits.budget) return false;
        lock.unlock();
        if (limits.cancelled && limits.cancelled->load(std::memory_order_relaxed)) return false;
        lock.lock();
        return true;
    };
    // The slots in local id order come first; those after them (products read again since the
    // build) are all looked at, whatever the stop. Once the ordered ones gave `stopAfter` hits, the
    // rest of them cannot be among the first hits.
    const std::size_t ordered = orderedSlots_;
    std::size_t orderedHits = 0;
    auto enough = [&] { return orderedHits >= limits.stopAfter; };
    auto collect = [&](std::uint32_t number) {
        const Slot& slot = slots_[number];
        if (matches(slot, needle, categoryId)) {
            hits.push_back({slot.localId, slot.remoteId});
            if (number < ordered) ++orderedHits;
        }
    };

    std::optional<std::uint32_t> rarestGram;
    std::uint32_t rarestCount = 0;
    if (needle.size() >= 3) {
        for (std::size_t i = 0; i + 3 <= needle.size(); ++i) {
            const std::uint32_t gram = trigram(needle.data() + i);
            const Postings* postings = findPostings(gram);
            if (!postings) return hits;  // no product holds this piece of the text
            if (!rarestGram || postings->count < rarestCount) {
                rarestGram = gram;
                rarestCount = postings->count;
            }
        }
    }
    if (rarestGram && rarestCount <= std::max<std::size_t>(liveSlots_ / kCandidateShare, 64)) {
        // The candidates of the rarest trigram. Its list only grows at its end while the lock is let
        // go, so a position in it stays good (the list itself is found again: the table may move).
        std::size_t at = 0;
        std::uint32_t slot = 0;
        bool first = true;
        for (;;) {
            const Postings& postings = *findPostings(*rarestGram);
            const std::size_t end = postings.bytes.size();
            std::size_t checked = 0;
            std::uint32_t shift = 0, delta = 0;
            while (at < end && checked < kSliceCandidates) {
                const auto byte = postings.bytes[at++];
                delta |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
                if (byte & 0x80) {
                    shift += 7;
                    continue;
                }
                slot = first ? delta : slot + delta;
                first = false;
                delta = 0;
                shift = 0;
                if (slot < ordered && enough()) continue;
                collect(slot);
                ++checked;
                spent += slots_[slot].textEnd - slots_[slot].textBegin;
            }
            if (at >= end) break;
            if (!nextSlice()) return std::nullopt;
        }
    } else {
        // A short text, or one every product holds part of: one pass over all texts, slot by slot.
        std::size_t number = 0;
        while (number < slots_.size()) {
            if (number < ordered && enough()) number = ordered;
            if (number >= slots_.size()) break;
            // A run of whole slots, about a slice of text.
            const std::size_t from = slots_[number].textBegin;
            std::size_t last = number;
            while (last + 1 < slots_.size() && slots_[last].textEnd - from < kSliceBytes) ++last;
            const char* base = text_.data();
            const char* at = base + from;
            const char* end = base + slots_[last].textEnd;
            std::size_t next = last + 1;
            while (at < end) {
                const void* found =
                    memmem(at, static_cast<std::size_t>(end - at), needle.data(), needle.size());
                if (!found) break;
                const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(found) - base);
                while (number < last && slots_[number].textEnd <= offset) ++number;
                collect(static_cast<std::uint32_t>(number));
                at = base + slots_[number].textEnd;
                ++number;
                if (number < ordered && enough()) {
                    next = number;  // the jump past the ordered slots is taken above
                    break;
                }
            }
            spent += static_cast<std::size_t>((next == last + 1 ? end : at) - (base + from));
            number = next;
            if (number < slots_.size() && !nextSlice()) return std::nullopt;
        }
    }
    const bool sorted = inOrder_;
    lock.unlock();
    if (!sorted) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.localId < b.localId; });
    }
    if (hits.size() > limits.stopAfter) hits.resize(limits.stopAfter);
    return hits;
}

ProductChangeLog::ProductChangeLog(SqliteConnection& connection) : connection_(connection) {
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

ProductTextsUpdate ProductTextsUpdate::after(SqliteConnection& connection, const ProductChangeLog* log) {
    ProductTextsUpdate update;
    if (log && log->count() <= kMostRowByRow) {
        update.changes = ProductTexts::read(connection, log->products());
    } else {
        update.texts = ProductTexts::build(connection);
    }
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
    // The products behind the changed rows: what they are now, and what they were for rows now gone.
    std::vector<std::int64_t> products = texts_->productsOfRows(productRows_);
    for (const auto row : productRows_) {
        const std::vector<SqlValue> args{row};
        connection_.query("SELECT \"remote_id\" FROM \"products\" WHERE \"id\" = ?", args,
                          [&](const RowReader& r) { products.push_back(r.int64(0)); });
    }
    for (const auto row : variantRows_) {
        if (auto before = texts_->productOfVariantRow(row)) products.push_back(*before);
        const std::vector<SqlValue> args{row};
        connection_.query("SELECT \"product_id\" FROM \"product_variants\" WHERE \"id\" = ?", args,
                          [&](const RowReader& r) { products.push_back(r.int64(0)); });
    }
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
