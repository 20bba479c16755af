#include "features/database/product_search_index.h"

#include <algorithm>
#include <cstring>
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

// Reads products, with their variants' codes, and adds them.
struct ProductTexts::Reader {
    ProductTexts& texts;
    std::string folded;
    std::vector<std::int64_t> variantRows;
    std::vector<std::string_view> keys, plain;
    Slot slot;
    bool open = false;

    void startProduct(const RowReader& r) {
        finish();
        slot = Slot{};
        slot.localId = r.int64(0);
        slot.remoteId = r.int64(1);
        slot.hasCategory = !r.isNull(2);
        if (slot.hasCategory) slot.categoryId = r.int64(2);
        folded.clear();
        variantRows.clear();
        appendFolded(folded, r.text(3));
        if (!r.isNull(4)) appendFolded(folded, r.text(4));
        keys.clear();
        plain.clear();
        if (catalog_search::scanPlainNames(r.text(5), keys, plain)) {
            for (const auto name : plain) appendFolded(folded, name);
        } else {
            for (const auto& name : catalog_search::storedNameTexts(r.text(5))) appendFolded(folded, name);
        }
        open = true;
    }
    void addVariant(std::int64_t rowId, std::string_view sku, std::optional<std::string_view> barcode) {
        variantRows.push_back(rowId);
        appendFolded(folded, sku);
        if (barcode) appendFolded(folded, *barcode);
    }
    void finish() {
        if (open) texts.add(slot, folded, variantRows);
        open = false;
    }
};

namespace {
thread_local std::size_t buildsHere = 0;
}  // namespace

std::size_t ProductTexts::buildsOnThisThread() {
    return buildsHere;
}

std::unique_ptr<ProductTexts> ProductTexts::build(SqliteConnection& connection) {
    ++buildsHere;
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
    texts->slotOfProduct_.reserve(static_cast<std::size_t>(products));
    texts->productOfRow_.reserve(static_cast<std::size_t>(products));
    texts->productOfVariant_.reserve(static_cast<std::size_t>(variants));
    Reader reader{*texts};
    std::int64_t current = 0;
    bool any = false;
    connection.query(
        "SELECT p.\"id\", p.\"remote_id\", p.\"category_id\", p.\"sku\", p.\"barcode\", p.\"name\", "
        "v.\"id\", "
        "v.\"sku\", v.\"barcode\" FROM \"products\" AS p LEFT JOIN \"product_variants\" AS v ON "
        "v.\"product_id\" = "
        "p.\"remote_id\" ORDER BY p.\"id\"",
        {}, [&](const RowReader& r) {
            if (!any || r.int64(0) != current) {
                reader.startProduct(r);
                current = r.int64(0);
                any = true;
            }
            if (!r.isNull(6)) {
                reader.addVariant(r.int64(6), r.text(7),
                                  r.isNull(8) ? std::nullopt : std::optional<std::string_view>(r.text(8)));
            }
        });
    reader.finish();
    for (auto& postings : texts->postingLists_) postings.bytes.shrink_to_fit();
    texts->text_.shrink_to_fit();
    return texts;
}

void ProductTexts::retire(std::int64_t productId) {
    auto it = slotOfProduct_.find(productId);
    if (it == slotOfProduct_.end()) return;
    Slot& old = slots_[it->second];
    old.alive = false;
    productOfRow_.erase(old.localId);
    slotOfProduct_.erase(it);
    --liveSlots_;
}

void ProductTexts::add(Slot slot, std::string_view folded, const std::vector<std::int64_t>& variantRows) {
    retire(slot.remoteId);
    const auto number = static_cast<std::uint32_t>(slots_.size());
    if (!slots_.empty() && slots_.back().localId > slot.localId) inOrder_ = false;
    slot.textBegin = static_cast<std::uint32_t>(text_.size());
    text_.append(folded);
    slot.textEnd = static_cast<std::uint32_t>(text_.size());
    slot.alive = true;
    slots_.push_back(slot);
    slotOfProduct_[slot.remoteId] = number;
    productOfRow_[slot.localId] = slot.remoteId;
    for (const auto row : variantRows) productOfVariant_[row] = slot.remoteId;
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

void ProductTexts::refresh(SqliteConnection& connection, const std::vector<std::int64_t>& productIds) {
    for (const auto productId : productIds) {
        Reader reader{*this};
        const std::vector<SqlValue> args{productId};
        connection.query(
            "SELECT \"id\", \"remote_id\", \"category_id\", \"sku\", \"barcode\", \"name\" FROM \"products\" "
            "WHERE \"remote_id\" = ?",
            args, [&](const RowReader& r) { reader.startProduct(r); });
        if (!reader.open) {
            retire(productId);
            continue;
        }
        connection.query(
            "SELECT \"id\", \"sku\", \"barcode\" FROM \"product_variants\" WHERE \"product_id\" = ? ORDER BY "
            "\"id\"",
            args, [&](const RowReader& r) {
                reader.addVariant(r.int64(0), r.text(1),
                                  r.isNull(2) ? std::nullopt : std::optional<std::string_view>(r.text(2)));
            });
        reader.finish();
    }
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

std::optional<std::int64_t> ProductTexts::productOfRow(std::int64_t productRowId) const {
    const auto it = productOfRow_.find(productRowId);
    if (it == productOfRow_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> ProductTexts::productOfVariantRow(std::int64_t variantRowId) const {
    const auto it = productOfVariant_.find(variantRowId);
    if (it == productOfVariant_.end()) return std::nullopt;
    return it->second;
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
    std::vector<Hit> hits;
    if (text.empty() || text.find(kSeparator) != std::string_view::npos) return hits;
    std::string needle(text);
    for (auto& c : needle) c = foldAscii(c);

    auto collect = [&](std::uint32_t number) {
        const Slot& slot = slots_[number];
        if (matches(slot, needle, categoryId)) hits.push_back({slot.localId, slot.remoteId});
    };

    const Postings* rarest = nullptr;
    if (needle.size() >= 3) {
        for (std::size_t i = 0; i + 3 <= needle.size(); ++i) {
            const Postings* postings = findPostings(trigram(needle.data() + i));
            if (!postings) return hits;  // no product holds this piece of the text
            if (!rarest || postings->count < rarest->count) rarest = postings;
        }
    }
    if (rarest && rarest->count <= std::max<std::size_t>(liveSlots_ / kCandidateShare, 64)) {
        std::uint32_t slot = 0;
        std::uint32_t shift = 0, delta = 0;
        bool first = true;
        for (const auto byte : rarest->bytes) {
            delta |= static_cast<std::uint32_t>(byte & 0x7F) << shift;
            if (byte & 0x80) {
                shift += 7;
                continue;
            }
            slot = first ? delta : slot + delta;
            first = false;
            collect(slot);
            delta = 0;
            shift = 0;
        }
    } else {
        // A short text, or one every product holds part of: one pass over all texts.
        const char* base = text_.data();
        const char* at = base;
        const char* end = base + text_.size();
        std::size_t number = 0;
        while (at < end) {
            const void* found = memmem(at, static_cast<std::size_t>(end - at), needle.data(), needle.size());
            if (!found) break;
            const auto offset = static_cast<std::uint32_t>(static_cast<const char*>(found) - base);
            while (number + 1 < slots_.size() && slots_[number + 1].textBegin <= offset) ++number;
            collect(static_cast<std::uint32_t>(number));
            at = base + slots_[number].textEnd;
            ++number;
            if (number >= slots_.size()) break;
        }
    }
    if (!inOrder_) {
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.localId < b.localId; });
    }
    return hits;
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
    std::vector<std::int64_t> products;
    for (const auto row : productRows_) {
        if (auto before = texts_->productOfRow(row)) products.push_back(*before);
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

std::unique_ptr<ProductTexts> ProductSearchIndex::adopt(std::unique_ptr<ProductTexts> texts,
                                                        const TableSet& tables) {
    // Products changed here while the worker built its texts are read again into them. Rows changed
    // and not yet applied stay queued and are applied to the new texts.
    std::vector<std::int64_t> again = sinceExternal_.value_or(std::vector<std::int64_t>{});
    std::unique_ptr<ProductTexts> replaced = std::exchange(texts_, std::move(texts));
    stale_ = unknownSinceExternal_;  // rows changed that nobody can name: build again when asked
    externalBuildFailed_ = false;
    sinceExternal_.reset();
    if (!stale_) {
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        texts_->refresh(connection_, again);
    }
    adopting_ = true;  // the import's tables are announced without building the texts again
    try {
        connection_.announce(tables);
    } catch (...) {
        adopting_ = false;
        throw;
    }
    adopting_ = false;
    externalBuildEnded_.emit(warm());
    return replaced;
}

}  // namespace kv::db
