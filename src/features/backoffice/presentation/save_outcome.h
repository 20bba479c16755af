#pragma once

#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_outcome.h"

namespace kv {

// Runs a save of the back office (an editor's result sent through its collection) and tells how it
// ended: done, queued (kept offline: WriteResult::queued, or an error of kind OfflineQueued), or
// failed with the user's message. A server error (a 5xx: the back office may have made the write)
// reads `unconfirmedText`, the status in its "%1", when one is given: a create's words that saving
// the same form again will not make it twice; that outcome is marked `unconfirmed`. Never throws.
QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write,
                                 QString unconfirmedText = {});

// A record as a notice names it: its name, and its code in brackets when it has one ("Litre (l)").
QString namedWithCode(const QString& name, const QString& code);

}  // namespace kv
