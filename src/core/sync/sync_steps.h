#pragma once

#include <qcoro/qcorotask.h>

#include "core/sync/async_mutex.h"

namespace kv {

// What a scheduled sync run does with the server, given by the feature that owns the data (the
// sync feature pushes the sales and pulls the catalogue). A run pushes first, then pulls.
class SyncSteps {
public:
    virtual ~SyncSteps() = default;

    // Held for a whole run, so that a run never interleaves with another sync of the same data.
    virtual AsyncMutex& runLock() = 0;

    // Sends what this till made; it runs first. A failure is reported at the end of the run; the
    // pull still runs, the replay does not.
    virtual QCoro::Task<> push() = 0;

    // Brings the server's data down, after the push. A failure is reported at the end of the run;
    // the replay still runs.
    virtual QCoro::Task<> pull() = 0;
};

}  // namespace kv
