/*
 * Carries rows from a reading thread to one or two writing threads, each fed by a lane of its own.
 * Rows and copies of their texts gather in the lane's filling batch; a full batch goes to the
 * lane's queue, is written there through the writer, then comes back emptied for reuse. One mutex
 * and one condition variable guard the queues of both lanes, while a batch itself is touched
 * without the lock by whichever side holds it. The first failure is kept and stops writing in both
 * lanes. Closing the lanes flushes what is left and joins the threads.
 */
#include "features/sync/data/catalog_row_pipe.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace kv {
namespace {

// A batch is handed over at this many rows, or once its texts take this much room; this many
// batches exist at most (a few MiB in all).
constexpr std::size_t kBatchRows = 2048;
constexpr std::size_t kBatchTextBytes = 1 << 20;
// Counted per lane: with two lanes, up to eight batches circulate.
constexpr std::size_t kMostBatches = 4;
constexpr std::size_t kChunkBytes = 256 * 1024;

}  // namespace

// The entries keep the order across kinds, while the rows lie in one list per kind. The text views
// in those rows point into the chunks, so they die with clear().
struct CatalogRowPipe::Batch {
    enum class Kind : std::uint8_t { Setting, Customer, Category, Product, Variant };
    struct Entry {
        Kind kind;
        std::uint32_t at;  // in the kind's list
    };
    std::vector<Entry> entries;
    std::vector<std::pair<std::string_view, std::string_view>> settings;
    std::vector<db::CustomerRow> customers;
    std::vector<db::CategoryRow> categories;
    std::vector<db::ProductRow> products;
    std::vector<std::pair<std::int64_t, db::VariantRow>> variants;

    // The rows' texts, in chunks that never move while the batch holds them.
    struct Chunk {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };
    std::vector<Chunk> chunks;
    std::size_t chunk = 0;  // the chunk being filled
    std::size_t used = 0;   // of it
    std::size_t textBytes = 0;

    std::string_view keep(std::string_view text) {
        // A new batch has no chunk, so emptiness is tested before indexing. Growing the vector
        // moves the owning pointers, not the bytes, so earlier views stay valid.
        if (chunks.empty() || chunks[chunk].size - used < text.size()) nextChunk(text.size());
        char* at = chunks[chunk].bytes.get() + used;  // never null, even for an empty text
        if (!text.empty()) std::memcpy(at, text.data(), text.size());
        used += text.size();
        textBytes += text.size();
        return {at, text.size()};
    }
    std::optional<std::string_view> keep(const std::optional<std::string_view>& text) {
        if (!text) return std::nullopt;
        return keep(*text);
    }
    // Moves on to the next chunk that is large enough, left from an earlier filling, or allocates
    // one. With 56 KiB left, a 100 KiB text abandons that rest; a 300 KiB text with no such chunk
    // left gets one of exactly its size.
    void nextChunk(std::size_t need) {
        used = 0;
        if (!chunks.empty()) {
            while (++chunk < chunks.size()) {
                if (chunks[chunk].size >= need) return;
            }
        }
        const std::size_t size = std::max(need, kChunkBytes);
        chunks.push_back({std::make_unique<char[]>(size), size});
        chunk = chunks.size() - 1;
    }
    void add(Kind kind, std::size_t at) { entries.push_back({kind, static_cast<std::uint32_t>(at)}); }
    // Tested after a row is added, so the last row may carry the texts past the limit.
    bool full() const { return entries.size() >= kBatchRows || textBytes >= kBatchTextBytes; }
    // Keeps the chunks and the lists' capacity, so a reused batch seldom allocates.
    void clear() {
        entries.clear();
        settings.clear();
        customers.clear();
        categories.clear();
        products.clear();
        variants.clear();
        chunk = 0;
        used = 0;
        textBytes = 0;
    }
};

CatalogRowPipe::CatalogRowPipe(db::CatalogWriter& writer) : writer_(writer) {
    const int count = writer.variantsApart() ? 2 : 1;
    // A deque keeps its elements in place as it grows at the end, which the threads' references to
    // their lanes rely on.
    for (int i = 0; i < count; ++i) lanes_.emplace_back().filling = std::make_unique<Batch>();
    // Started once every lane is in place.
    for (Lane& lane : lanes_) lane.thread = std::thread([this, &lane] { run(lane); });
}

CatalogRowPipe::~CatalogRowPipe() {
    drain();
}

void CatalogRowPipe::setting(std::string_view key, std::string_view value) {
    if (failed()) return;
    Batch& b = *lanes_.front().filling;
    b.settings.emplace_back(b.keep(key), b.keep(value));
    b.add(Batch::Kind::Setting, b.settings.size() - 1);
    handOverWhenFull(lanes_.front());
}

void CatalogRowPipe::customer(const db::CustomerRow& row) {
    if (failed()) return;
    Batch& b = *lanes_.front().filling;
    // The copy brings the plain values along; its texts still point at the reader's memory until
    // each is replaced below. A text field added to the row needs its own keep().
    db::CustomerRow& kept = b.customers.emplace_back(row);
    kept.name = b.keep(row.name);
    kept.phone = b.keep(row.phone);
    kept.email = b.keep(row.email);
    kept.address = b.keep(row.address);
    kept.city = b.keep(row.city);
    b.add(Batch::Kind::Customer, b.customers.size() - 1);
    handOverWhenFull(lanes_.front());
}

void CatalogRowPipe::category(const db::CategoryRow& row) {
    if (failed()) return;
    Batch& b = *lanes_.front().filling;
    db::CategoryRow& kept = b.categories.emplace_back(row);
    kept.name = b.keep(row.name);
    kept.image = b.keep(row.image);
    b.add(Batch::Kind::Category, b.categories.size() - 1);
    handOverWhenFull(lanes_.front());
}

void CatalogRowPipe::product(const db::ProductRow& row) {
    if (failed()) return;
    Batch& b = *lanes_.front().filling;
    db::ProductRow& kept = b.products.emplace_back(row);
    kept.name = b.keep(row.name);
    kept.sku = b.keep(row.sku);
    kept.barcode = b.keep(row.barcode);
    kept.description = b.keep(row.description);
    kept.image = b.keep(row.image);
    kept.details = b.keep(row.details);
    b.add(Batch::Kind::Product, b.products.size() - 1);
    handOverWhenFull(lanes_.front());
}

void CatalogRowPipe::variant(std::int64_t productId, const db::VariantRow& row) {
    if (failed()) return;
    // With a single lane this is the front one, so variants stay in order with their products.
    Lane& lane = variantLane();
    Batch& b = *lane.filling;
    auto& [product, kept] = b.variants.emplace_back(productId, row);
    kept.sku = b.keep(row.sku);
    kept.barcode = b.keep(row.barcode);
    kept.attributes = b.keep(row.attributes);
    b.add(Batch::Kind::Variant, b.variants.size() - 1);
    handOverWhenFull(lane);
}

void CatalogRowPipe::handOverWhenFull(Lane& lane) {
    if (lane.filling->full()) handOver(lane);
}

void CatalogRowPipe::handOver(Lane& lane) {
    std::unique_lock lock(mutex_);
    lane.full.push_back(std::move(lane.filling));
    changed_.notify_all();
    // If nothing comes back meanwhile, the first three hand-overs each make a batch and the fourth
    // waits.
    if (lane.free.empty() && lane.made < kMostBatches) {
        ++lane.made;
        lane.filling = std::make_unique<Batch>();
        return;
    }
    changed_.wait(lock, [this, &lane] { return !lane.free.empty() || failed(); });
    if (lane.free.empty()) {
        // The writer failed: whatever comes now is dropped, into a batch of its own.
        lane.filling = std::make_unique<Batch>();
        return;
    }
    lane.filling = std::move(lane.free.front());
    lane.free.pop_front();
}

void CatalogRowPipe::run(Lane& lane) {
    for (;;) {
        std::unique_ptr<Batch> batch;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&lane] { return !lane.full.empty() || lane.closed; });
            // Reached with an empty queue only once the lane is closed, so batches queued before
            // closing are still handled.
            if (lane.full.empty()) return;
            batch = std::move(lane.full.front());
            lane.full.pop_front();
        }
        // After a failure in either lane, batches are still taken and recycled, just not written.
        if (!failed()) {
            try {
                write(*batch);
            } catch (...) {
                const std::lock_guard lock(mutex_);
                if (!error_) error_ = std::current_exception();
                failed_.store(true, std::memory_order_release);
            }
        }
        batch->clear();
        {
            const std::lock_guard lock(mutex_);
            lane.free.push_back(std::move(batch));
        }
        // Readers and writers wait on the same condition, so waking just one could pick the wrong
        // one.
        changed_.notify_all();
    }
}

void CatalogRowPipe::write(Batch& batch) {
    const auto& entries = batch.entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& entry = entries[i];
        if (entry.kind == Batch::Kind::Variant) {
            // A run of variants, one after the other in the batch's list too, is written at once.
            std::size_t end = i + 1;
            while (end < entries.size() && entries[end].kind == Batch::Kind::Variant &&
                   entries[end].at == entries[end - 1].at + 1) {
                ++end;
            }
            // For entries product 0, variants 0 to 2, product 1, the run starts at i = 1 and ends
            // at 4: three variants go out together, and i = 3 lets the loop step to the second
            // product.
            writer_.variants(std::span(batch.variants).subspan(entry.at, end - i));
            i = end - 1;
            continue;
        }
        switch (entry.kind) {
            case Batch::Kind::Setting:
                writer_.setting(batch.settings[entry.at].first, batch.settings[entry.at].second);
                break;
            case Batch::Kind::Customer:
                writer_.customer(batch.customers[entry.at]);
                break;
            case Batch::Kind::Category:
                writer_.category(batch.categories[entry.at]);
                break;
            case Batch::Kind::Product:
                writer_.product(batch.products[entry.at]);
                break;
            case Batch::Kind::Variant:
                break;  // above
        }
    }
}

std::exception_ptr CatalogRowPipe::drain() {
    {
        const std::lock_guard lock(mutex_);
        for (Lane& lane : lanes_) {
            // Hands over the last, partly filled batch. A second call finds nothing to move and no
            // thread to join, so the destructor may follow finish().
            if (lane.filling && !lane.filling->entries.empty()) lane.full.push_back(std::move(lane.filling));
            lane.closed = true;
        }
    }
    changed_.notify_all();
    for (Lane& lane : lanes_) {
        if (lane.thread.joinable()) lane.thread.join();
    }
    // Needs no lock: the threads that set it have been joined.
    return error_;
}

void CatalogRowPipe::finish() {
    if (const auto error = drain()) std::rethrow_exception(error);
}

}  // namespace kv
