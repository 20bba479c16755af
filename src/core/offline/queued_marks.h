#pragma once

#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "core/offline/queued_op.h"
#include "core/offline/record_id.h"
#include "core/util/record_fields.h"

namespace kv {

// What a list shows on a record about its writes still in the offline queue: that some wait to be
// sent, and that the server refused one (with its messages), so the user can correct it and send it
// again, or discard it.
struct QueuedMark {
    int waiting = 0;  // writes of the record still to be sent (not refused)
    // The server refused one of them: what it said (QueuedOp::refusalText).
    std::optional<QString> refusal;
    // That write's queue entry, to send again or discard; empty without a refusal.
    QString refusedOp;

    bool isRefused() const { return refusal.has_value(); }

    KV_RECORD(QueuedMark, waiting, refusal, refusedOp)
};

// The id a create waiting in the queue is listed under until the server has it: a temporary id
// (negative, never sent) made from its queue entry's id, the same on every reading.
RecordId temporaryIdOf(const QueuedOp& create);

// The record a queued write acts on: the create's temporary id, the text id where the records are
// named by text and the write carries one, else the integer id; nothing when it names none.
std::optional<RecordId> recordOfWrite(const QueuedOp& write);

// The marks of the records that have writes in `writes` (one kind of record, in queue order), by
// record. The first refused write of a record is the one shown.
std::map<RecordId, QueuedMark> queuedMarks(const std::vector<QueuedOp>& writes);

}  // namespace kv
