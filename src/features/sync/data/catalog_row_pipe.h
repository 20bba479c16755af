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
// connection; the writer's commit stays with the caller, after finish().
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

    // Hands the batch being filled over once it holds enough.
    void handOverWhenFull();
    void handOver();
    void run();
    void write(Batch& batch);

    db::CatalogWriter& writer_;
    std::unique_ptr<Batch> filling_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::unique_ptr<Batch>> full_, free_;
    std::size_t made_ = 1;  // batches in existence
    bool closed_ = false;
    std::atomic<bool> failed_ = false;
    std::exception_ptr error_;
    std::thread thread_;
};

}  // namespace kv
