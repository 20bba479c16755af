#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#include "features/database/catalog_writer.h"

namespace kv {

// Hands the rows a reader makes to a thread of its own, which writes them through a CatalogWriter:
// reading the next records and writing the last ones then go on side by side (a full catalogue is
// millions of rows, and either side alone takes seconds). Rows are written in the order given, each
// kind as CatalogWriter writes it; a row's texts are copied as it is given, so the reader's may
// change as soon as the call returns. At most a few batches of rows wait at a time: a reader ahead
// of the writer waits for it.
//
// From its construction until finish() (or its end) the pipe's thread alone uses the writer and its
// connection; the writer's commit stays with the caller, after finish(). A writer that writes
// variants on a connection of their own gets a second thread for them: variants are then written
// in the order given among themselves, and the other rows among themselves.
//
// A failure of the writer ends the writing: later rows are dropped, failed() says so, and finish()
// throws it. Going without finish() writes what was given before it goes, and drops the failure.
class CatalogRowPipe {
public:
    explicit CatalogRowPipe(db::CatalogWriter& writer);
    ~CatalogRowPipe();
    CatalogRowPipe(const CatalogRowPipe&) = delete;
    CatalogRowPipe& operator=(const CatalogRowPipe&) = delete;

    void setting(std::string_view key, std::string_view value);
    void customer(const db::CustomerRow& row);
    void category(const db::CategoryRow& row);
    void product(const db::ProductRow& row);
    // A variant of `productId` (the enclosing product's server id).
    void variant(std::int64_t productId, const db::VariantRow& row);

    bool failed() const { return failed_.load(std::memory_order_acquire); }
    // Waits until every row given has been written, and ends the thread; throws the writer's
    // failure, if any. Nothing may be given after it.
    void finish();
    // The same without throwing: gives the writer's failure, if any.
    std::exception_ptr drain();

private:
    struct Batch;
    // Batches on their way to one thread.
    struct Lane {
        std::unique_ptr<Batch> filling;
        std::deque<std::unique_ptr<Batch>> full, free;
        std::size_t made = 1;  // batches in existence
        bool closed = false;
        std::thread thread;
    };

    // Hands the batch being filled over once it holds enough.
    void handOverWhenFull(Lane& lane);
    void handOver(Lane& lane);
    void run(Lane& lane);
    void write(Batch& batch);
    Lane& variantLane() { return lanes_[lanes_.size() - 1]; }

    db::CatalogWriter& writer_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<bool> failed_ = false;
    std::exception_ptr error_;
    std::deque<Lane> lanes_;  // one, or two when variants are written apart
};

}  // namespace kv
