#pragma once

#include <QString>

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/json/json.h"
#include "core/offline/queued_op.h"
#include "core/state/broadcast.h"

namespace kv {

class Clock;
class HttpClient;

// What a queued write acts on and carries (all optional).
struct QueuedOpTarget {
    std::optional<qint64> remoteId;
    std::optional<QString> remoteStringId;
    Json payload = nullptr;  // copied; null gives an empty object
    std::optional<QString> imagePath;
};

// Back-office writes that could not reach the server, kept in order and replayed by the scheduled
// sync. The queue lives in memory and is mirrored to the JSON list "offline_write_queue" after every
// change; every change is also published on changes() with the new queue length.
//
// Replay rules, so that nothing is lost or applied out of order:
//  - a write counts as done only when the server says so: a 2xx reply whose envelope reports
//    success (purchase orders have no envelope: a 2xx is enough); a delete answered 404 is done
//    too, since the record is already gone;
//  - a failed write stays in its place with its retry count raised; a later write to the same
//    record (or to an item made offline, known by its temporary negative id, while a create of its
//    kind is still queued) waits behind it;
//  - a network failure (refused connection, time-outs) ends the run: the rest waits for the next;
//  - a write this version does not know how to send stays queued, is logged, and holds back later
//    writes to its record like a failed one.
// Writes go to the paths of their live calls. A product or category create or update whose picture
// is still on disk goes as the live call's multipart form (MultipartPayload); without it, as JSON.
class OfflineQueueService {
public:
    // "offline_write_queue"
    static const QString& listName();

    OfflineQueueService(std::shared_ptr<HttpClient> client, std::shared_ptr<Clock> clock);

    // Reads the queue file, replacing the queue in memory. A missing file gives an empty queue. A
    // file that is not a JSON list is set aside (renamed with a time stamp) and gives an empty
    // queue; a list with malformed elements keeps its good ones, and the original is set aside
    // before the good ones are written back. Publishes a change when the queue is not empty.
    void load();

    // Appends a write, persists the queue and publishes the change. Gives the new entry.
    QueuedOp enqueue(const QString& entity, const QString& operation, QueuedOpTarget target = {});

    // Replays the queue in order (see above) and gives the number of writes completed. Writes
    // queued while it runs wait for the next run. Never throws for a failed write.
    QCoro::Task<int> processQueue();

    std::vector<QueuedOp> queue() const;
    std::size_t length() const { return entries_.size(); }

    Broadcast<std::size_t>& changes() { return changes_; }

private:
    struct Entry {
        QueuedOp op;
        quint64 key;  // identity within this run of the application
    };

    Entry* find(quint64 key);
    void remove(quint64 key);
    void persist();
    void notify();
    void setAside(const QString& file, const char* why);

    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<Clock> clock_;
    std::vector<Entry> entries_;
    quint64 nextKey_ = 0;
    Broadcast<std::size_t> changes_;
};

}  // namespace kv
