#pragma once

#include <qcoro/qcorotask.h>

#include "core/sync/async_mutex.h"

namespace kv {

// What a scheduled sync run does with the server, given by the feature that owns the data (the
// sync feature pulls the catalogue and pushes the sales).
class SyncSteps {
public:
    virtual ~SyncSteps() = default;

    // Held for a whole run, so that a run never interleaves with another sync of the same data.
    virtual AsyncMutex& runLock() = 0;

    // Brings the server's data down. A failure is reported at the end of the run; the push and the
    // replay still run.
    virtual QCoro::Task<> pull() = 0;

    // Sends what this till made. A failure ends the run before the replay.
    virtual QCoro::Task<> push() = 0;
};

}  // namespace kv
