#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

#include "core/state/bloc.h"
#include "features/sync/domain/sync_repository.h"

namespace kv {

class OfflineQueueService;

// --- Events ---------------------------------------------------------------------------------

// The selling screen asks for a sync (when it is first shown with an open shift, and from its
// side rail). A request made while a run is under way runs after it, so each run's loading,
// success or failure follow one another.
struct SyncEventStarted {
    static constexpr EventPolicy policy = EventPolicy::Sequential;
    bool operator==(const SyncEventStarted&) const = default;
    QString toString() const { return QStringLiteral("SyncEvent.started()"); }
};

using SyncEvent = std::variant<SyncEventStarted>;

// --- State ----------------------------------------------------------------------------------

struct SyncState {
    enum class Kind { Initial, Loading, Success, Failure };

    Kind kind = Kind::Initial;
    QString message;  // failure only
    // Loading only: how far the catalogue pull has come, once it has told.
    std::optional<PullProgress> progress;

    static SyncState initial() { return {}; }
    static SyncState loading(std::optional<PullProgress> p = std::nullopt) {
        return {Kind::Loading, {}, std::move(p)};
    }
    static SyncState success() { return {Kind::Success, {}, {}}; }
    static SyncState failure(QString m) { return {Kind::Failure, std::move(m), {}}; }

    // The share of the pull done (its reply received, then read and written), when the reply's size
    // is known.
    std::optional<double> pulledShare() const;

    bool operator==(const SyncState&) const = default;
    // "SyncState.initial()", "SyncState.loading()", "SyncState.success()",
    // "SyncState.failure(message: ...)"; a loading state with progress:
    // "SyncState.loading(products: N, read: B of T)"
    QString toString() const;
};

// --- Machine --------------------------------------------------------------------------------

// The selling screen's own sync: pushes the pending sales, then pulls the catalogue (a delta from the
// last pull, or everything the first time) and reloads the server settings after a pull that
// succeeded. Each step runs on its own: a push that fails does not keep the catalogue from coming
// down, and the pull, whatever it meets, never holds the sales back; the run reports the first
// failure. It runs under the
// sync repository's run lock, so it waits for a background sync that is under way instead of
// pushing the same orders beside it. When the push or the pull succeeded, the run then sends the
// writes waiting in the offline queue (the back office is back: they go now, not at
// the next scheduled sync); what the queue cannot send stays there and fails nothing here.
class SyncBloc : public Bloc<SyncBloc, SyncEvent, SyncState> {
public:
    // Reads the server settings again after a successful pull (the application's AppSettings).
    using SettingsReload = std::function<void()>;

    // The offline queue as the selling screen's sync sees it.
    struct OfflineWrites {
        // Sends the waiting writes (the application's QueueReplayer); empty: nothing is sent.
        std::function<QCoro::Task<>()> replay;
        // The queue whose waiting writes the sync button counts; may be empty.
        std::shared_ptr<OfflineQueueService> queue;
    };

    SyncBloc(std::shared_ptr<SyncRepository> repository, SettingsReload reloadSettings,
             OfflineWrites offlineWrites = {});

    QCoro::Task<> on(const SyncEventStarted& event, Emit emit);

    const std::shared_ptr<OfflineQueueService>& offlineQueue() const { return offline_.queue; }

private:
    std::shared_ptr<SyncRepository> repository_;
    SettingsReload reloadSettings_;
    OfflineWrites offline_;
};

}  // namespace kv
