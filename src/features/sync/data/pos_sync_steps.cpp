/*
 * Runs the scheduled pull and push through the sync repository, choosing a full or delta pull from
 * the stored bookmark.
 */
#include "features/sync/data/pos_sync_steps.h"

#include "features/sync/data/sync_bookmarks.h"

namespace kv {

PosSyncSteps::PosSyncSteps(std::shared_ptr<SyncRepository> repository, std::shared_ptr<SecureStore> store,
                           std::shared_ptr<Clock> clock)
    : repository_(std::move(repository)), store_(std::move(store)), clock_(std::move(clock)) {}

bool PosSyncSteps::isCatalogStale() const {
    const auto text = store_->read(QString::fromLatin1(SyncBookmarks::kLastFullKey));
    if (!text) return true;
    const auto lastFull = SyncBookmarks::parse(*text);
    if (!lastFull) return true;
    // Strictly more: 86,400 seconds still allows a delta, 86,401 does not. A bookmark in the
    // future counts as fresh.
    return lastFull->secsTo(clock_->now()) > kStaleAfterSeconds;
}

QCoro::Task<> PosSyncSteps::pull() {
    // Decided before the request: a store that cannot be read fails the pull, not the run.
    CatalogPullOptions options;
    options.full = isCatalogStale();
    if (!options.full) options.since = repository_->getLastDeltaSyncTime();
    // The coroutine's own copy keeps the repository alive while suspended, even if this object
    // goes meanwhile.
    auto repository = repository_;
    co_await repository->syncCatalog(options);
}

QCoro::Task<> PosSyncSteps::push() {
    auto repository = repository_;
    co_await repository->syncOrders();
}

}  // namespace kv
