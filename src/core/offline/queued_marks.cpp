#include "core/offline/queued_marks.h"

namespace kv {

RecordId temporaryIdOf(const QueuedOp& create) {
    // "<milliseconds>_<place>": two creates of the same millisecond differ by their place.
    const qsizetype mark = create.id.indexOf(QLatin1Char('_'));
    const qint64 millis = create.id.left(mark).toLongLong();
    const qint64 place = mark < 0 ? 0 : create.id.mid(mark + 1).toLongLong();
    // The remainder keeps the place inside its millisecond's thousand, and the last -1 keeps even
    // "0_0" below zero: "1700000000000_2" gives -1700000000000003.
    return RecordId::of(-(millis * 1000 + place % 1000) - 1);
}

std::optional<RecordId> recordOfWrite(const QueuedOp& write) {
    if (write.operation == QLatin1String("create")) return temporaryIdOf(write);
    if (write.remoteStringId) return RecordId(*write.remoteStringId);
    if (write.remoteId) return RecordId::of(*write.remoteId);
    return std::nullopt;
}

std::map<RecordId, QueuedMark> queuedMarks(const std::vector<QueuedOp>& writes) {
    std::map<RecordId, QueuedMark> marks;
    for (const QueuedOp& write : writes) {
        const std::optional<RecordId> record = recordOfWrite(write);
        if (!record) continue;
        QueuedMark& mark = marks[*record];
        if (!write.isParked()) {
            ++mark.waiting;
        } else if (!mark.isRefused()) {
            // Once a record is marked refused, later parked writes leave its text and write id
            // alone.
            mark.refusal = write.refusalText();
            mark.refusedOp = write.id;
        }
    }
    return marks;
}

}  // namespace kv
