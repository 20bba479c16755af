#pragma once

#include <QDateTime>

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>

#include "core/config/server_settings_source.h"
#include "core/json/json.h"
#include "core/sync/async_mutex.h"

namespace kv {

// How far a catalogue pull has come: the bytes of the reply received and read (the total when the
// server announced it, else -1), and the products written.
struct PullProgress {
    std::int64_t bytesReceived = 0;
    std::int64_t bytesRead = 0;
    std::int64_t bytesTotal = -1;
    std::int64_t products = 0;

    bool operator==(const PullProgress&) const = default;
};

// How a catalogue pull is made.
struct CatalogPullOptions {
    // Pull the changes after this time. Absent: after the stored bookmark of the last pull, or
    // everything when there is none.
    std::optional<QDateTime> since;
    // Replace the whole catalogue whatever the bookmarks say (a stale catalogue), so that records
    // deleted on the server leave the terminal too.
    bool full = false;
    // Told, on the calling thread, how far the pull has come (at most every kProgressIntervalMs).
    std::function<void(const PullProgress&)> onProgress;
    static constexpr int kProgressIntervalMs = 200;
};

// The terminal's exchange with the back office for the sale side: the catalogue (with customers and
// the server's settings) comes down, completed sales go up. The server's settings it pulled are
// read through getSettings (ServerSettingsSource).
class SyncRepository : public ServerSettingsSource {
public:
    virtual ~SyncRepository() = default;

    // Pulls the catalogue and writes it into the local database. A full pull replaces the catalogue
    // in one transaction; a delta pull adds and replaces the records that changed. Throws
    // ServerFailure; on failure the database and the bookmarks are as before.
    virtual QCoro::Task<> syncCatalog(CatalogPullOptions options = {}) = 0;

    // Pushes every pending sale, one request per order, and marks each acknowledged one as sent
    // with the server's reference. A single order the server refuses stays pending for the next
    // push; a refused authorisation or an unreachable server stops the push and throws
    // kv::Exception, and so does an order the server took that this terminal cannot mark sent.
    virtual QCoro::Task<> syncOrders() = 0;

    // The time of the last successful pull, or nothing when none is recorded or it is unreadable.
    virtual std::optional<QDateTime> getLastDeltaSyncTime() = 0;

    // Held by whoever runs a sync (the background scheduler, the selling screen's sync), so that two
    // runs never interleave and the same pending order is never pushed twice at once.
    virtual AsyncMutex& runLock() = 0;
};

}  // namespace kv
