#pragma once

#include <exception>
#include <string>
#include <vector>

#include "features/sync/domain/sync_repository.h"
#include "gate.h"

namespace kv::test {

// A sync repository that records the calls of a run, in order, and fails or waits as told. For the
// drivers' timing and ordering; the exchange with the server itself is tested against the fake back
// office.
class ScriptedSyncRepository final : public SyncRepository {
public:
    std::vector<std::string> calls;  // "pull", "push" (and whatever the test adds, such as "replay")
    std::vector<CatalogPullOptions> pulls;
    std::exception_ptr pullError, pushError;
    Gate pullGate, pushGate;
    std::optional<QDateTime> lastDelta;

    QCoro::Task<> syncCatalog(CatalogPullOptions options) override {
        calls.push_back("pull");
        pulls.push_back(options);
        co_await pullGate.wait();
        if (pullError) std::rethrow_exception(pullError);
    }
    QCoro::Task<> syncOrders() override {
        calls.push_back("push");
        co_await pushGate.wait();
        if (pushError) std::rethrow_exception(pushError);
    }
    Json getSettings() override { return Json::object(); }
    std::optional<QDateTime> getLastDeltaSyncTime() override { return lastDelta; }
    AsyncMutex& runLock() override { return lock_; }

private:
    AsyncMutex lock_;
};

}  // namespace kv::test
