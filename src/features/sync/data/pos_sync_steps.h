#pragma once

#include <QtGlobal>

#include <memory>

#include "core/sync/sync_steps.h"
#include "core/time/clock.h"
#include "features/sync/domain/sync_repository.h"
#include "platform/secure_store.h"

namespace kv {

// The sync feature's part of a scheduled sync run, over its sync repository: the pull brings the
// catalogue down (everything when the last full pull is more than a day old, else the changes since
// the last pull), the push sends the pending sales, and the run holds the repository's run lock,
// which the selling screen's own sync holds too.
class PosSyncSteps final : public SyncSteps {
public:
    // A catalogue whose last full pull is older than this is replaced whole.
    static constexpr qint64 kStaleAfterSeconds = 86'400;

    PosSyncSteps(std::shared_ptr<SyncRepository> repository, std::shared_ptr<SecureStore> store,
                 std::shared_ptr<Clock> clock = systemClock());

    AsyncMutex& runLock() override { return repository_->runLock(); }
    QCoro::Task<> pull() override;
    QCoro::Task<> push() override;

    // Whether the catalogue needs a full pull: no readable "sync_last_full_at", or one more than a
    // day old. Throws when the store cannot be read.
    bool isCatalogStale() const;

private:
    std::shared_ptr<SyncRepository> repository_;
    std::shared_ptr<SecureStore> store_;
    std::shared_ptr<Clock> clock_;
};

}  // namespace kv
