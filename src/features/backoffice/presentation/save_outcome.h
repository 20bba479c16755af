#pragma once

#include <functional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_outcome.h"

namespace kv {

// Runs a save of the back office (an editor's result sent through its collection) and tells how it
// ended: done, queued (kept offline: WriteResult::queued, or an error of kind OfflineQueued), or
// failed with the user's message. Never throws.
QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write);

}  // namespace kv
