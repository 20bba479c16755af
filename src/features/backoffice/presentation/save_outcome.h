#pragma once

#include <QString>

#include <functional>

#include <qcoro/qcorotask.h>

#include "core/collections/list_outcome.h"
#include "core/collections/unconfirmed_write.h"

namespace kv {

// Runs a save of the back office (an editor's result sent through its collection) and tells how it
// ended: done, queued (kept offline: WriteResult::queued, or an error of kind OfflineQueued), or
// failed with the user's message. A failure whose outcome is not known (outcomeUnknown: a server
// error, a reply lost, a success whose body does not read: the back office may have made the write)
// reads `unconfirmedTexts` when they are given (unconfirmedMessage): a create's words that saving the
// same form again will not make it twice; that outcome is marked `unconfirmed`. Never throws.
QCoro::Task<ListOutcome> runSave(ListAction action, std::function<QCoro::Task<WriteResult>()> write,
                                 UnconfirmedTexts unconfirmedTexts = {});

// A record as a notice names it: its name, and its code in brackets when it has one ("Litre (l)").
QString namedWithCode(const QString& name, const QString& code);

}  // namespace kv
