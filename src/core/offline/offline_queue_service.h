#pragma once

#include <QString>
#include <QThreadPool>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/errors/exceptions.h"
#include "core/json/json.h"
#include "core/network/request_options.h"
#include "core/offline/queued_op.h"
#include "core/state/broadcast.h"
#include "core/state/keep_alive.h"
#include "core/sync/async_mutex.h"

namespace kv {

class Clock;
class HttpClient;
class SecureStore;

// The queue file could not be written during a replay (the disk is full): the replay stopped
// there, so that no further write reaches the server while the file cannot record it.
class QueueFileError : public Exception {
public:
    QueueFileError(int completed, const QString& reason)
        : Exception(
              QStringLiteral("The offline queue could not be saved (%1); the replay stopped.").arg(reason),
              ErrorKind::Cache),
          completed_(completed) {}
    // Writes the server had completed before the replay stopped.
    int completed() const { return completed_; }

private:
    int completed_;
};

// What a queued write acts on and carries (all optional).
struct QueuedOpTarget {
    std::optional<qint64> remoteId;
    std::optional<QString> remoteStringId;
    Json payload = nullptr;  // copied; null gives an empty object
    std::optional<QString> imagePath;
    // Payload fields that must never reach a plain file (a password, a PIN): kept in the encrypted
    // store under the entry's id and put back into the payload when the write is replayed. An
    // object, or null for none.
    Json secretFields = nullptr;
    // The client request id the live call sent (a create, a payment): every replay sends it again.
    std::optional<QString> requestId;
    // The server may hold that request id with this payload already (QueuedOp::mayBeTaken).
    bool mayBeTaken = false;
    // The record as its list shows it while the write waits; never sent (QueuedOp::shown).
    Json shown = nullptr;
    // What the copy held before an update made offline (QueuedOp::before); never sent.
    Json before = nullptr;
};

// What one replay did, published when it ends: the writes the server took, and those it refused
// for good during this run (parked, with its words), in queue order. A write the QueueFileError
// stopped the replay at is in neither.
struct ReplayReport {
    std::vector<QueuedOp> sent;
    std::vector<QueuedOp> refused;
    // The replay stopped because the server could not be reached.
    bool unreachable = false;
};

// How one queued write goes to the server.
struct QueueRoute {
    RequestOptions request;
    bool envelope = true;     // done only when the reply's envelope reports success
    bool goneIsDone = false;  // a 404 means the target is already gone
};

// Builds the request of one queued write. `target` is the id of the record the write acts on, as it
// goes in a path; it is always given except for a create.
using QueueRouteHandler = std::function<QueueRoute(const QueuedOp& op, const std::optional<QString>& target)>;

// Back-office writes that could not reach the server, kept in order and replayed (QueueReplayer says
// when). The queue lives in memory and is mirrored to the JSON list "offline_write_queue" after every
// change; every change is also published on changes() with the new queue length.
//
// Replay rules, so that nothing is lost or applied out of order:
//  - a write counts as done only when the server says so: a 2xx reply whose envelope reports
//    success (or any 2xx for a route whose replies have no envelope); a write whose route says so
//    (a delete) is done too when answered 404, since the record is already gone;
//  - a failed write stays in its place with its retry count raised; a later write to the same
//    record waits behind it;
//  - a network failure (refused connection, time-outs) ends the run: the rest waits for the next;
//  - a write this version does not know how to send (no route for its entity and operation, or no
//    target for an operation other than a create) stays queued, is logged, and holds back later
//    writes to its record like a failed one;
//  - a write the server refuses for good (a 4xx status other than 401, 408 and 429; a delete's 404
//    is done, see above) is parked: it keeps its place with the server's words in `parkedReason`
//    (its message) and `parkedDetails` (its messages about the fields) and is not sent again, so one
//    bad write is neither retried forever nor lost; it holds nothing back. Amending it (or asking to
//    send it again) sends it again at the next run; cancelling it drops it;
//  - a write that names a record by an id no server gave (a temporary id of an item made offline)
//    or by a text id that cannot go in a path is never sent: it is parked the same way;
//  - a write the server took changes the record as the server holds it: the earlier writes of its
//    record still queued (refused ones) no longer put back the keys it changed when discarded;
//  - a write that carries a client request id (QueuedOp::requestId) sends it in the header
//    "Idempotency-Key", the same at every try, so a server that already took it answers with its
//    first result; a try that the server may have taken all the same (its outcome unknown:
//    answered with a server error, a reply that never came, or a success whose body is not the
//    envelope) marks it mayBeTaken, and its payload is never changed again.
// The queue knows no entity: each feature gives the routes of its own writes (addRoute, or the
// helpers of queue_routes.h), which send them to the paths of their live calls.
//
// The service lives in a std::shared_ptr: a replay under way keeps it alive to its end, so a write
// the server took is taken off the queue file even when the service locator was emptied meanwhile.
class OfflineQueueService : public KeepAlive<OfflineQueueService> {
public:
    // "offline_write_queue"
    static const QString& listName();

    OfflineQueueService(std::shared_ptr<HttpClient> client, std::shared_ptr<Clock> clock);

    // Reads the queue file, replacing the queue in memory. A missing file gives an empty queue. A
    // file that is not a JSON list is set aside (renamed with a time stamp) and gives an empty
    // queue; a list with malformed elements keeps its good ones, and the original is set aside
    // before the good ones are written back. Publishes a change when the queue is not empty.
    void load();

    // The request of the writes of `entity` with `operation`. A later route for the same pair
    // replaces the earlier one.
    void addRoute(const QString& entity, const QString& operation, QueueRouteHandler handler);
    // Records of `entity` are named in paths by their text id (remoteStringId) when a write carries
    // one, else by their integer id; other entities always by the integer id.
    void useTextIds(const QString& entity);
    bool hasRoute(const QString& entity, const QString& operation) const;

    // Where the secret fields of queued writes are kept: one key, "offline_write_secrets", holding
    // an object from entry id to that entry's fields. Set it before load(), which drops the fields of
    // entries no longer queued.
    void setSecretStore(std::shared_ptr<SecureStore> store);

    // Appends a write, persists the queue and publishes the change. Gives the new entry. Secret
    // fields without a secret store, or that the store cannot keep, throw (SecureStoreError) and
    // nothing is queued; so does a queue file that cannot be written (FileWriteError): a write
    // the file does not hold would be lost at the next start.
    QueuedOp enqueue(const QString& entity, const QString& operation, QueuedOpTarget target = {});
    // The same, the queue file written and flushed on the queue's writer thread while the caller's
    // thread goes on: the entry is queued (and its change published) once the file holds it. The
    // file's writes keep the order of the changes, whichever thread writes them.
    QCoro::Task<QueuedOp> enqueueWritten(QString entity, QString operation, QueuedOpTarget target = {});

    // Replaces the payload of a queued write and sets the given secret fields over those it keeps,
    // for a change made to an item whose create has not been sent yet. A parked write is sent again
    // at the next run. Gives false, changing nothing, when the write is no longer queued, is being
    // sent right now, or may have been taken with its payload already and the change would change
    // what it sends (QueuedOp::mayBeTaken: its request id goes with that payload alone). A queue
    // file that cannot be written throws FileWriteError and the queued payload stays as it was.
    // `shown`, when given, replaces the record shown while it waits.
    bool amend(const QString& opId, Json payload, Json secretFields = nullptr, Json shown = nullptr);

    // Takes a queued write off the queue, for an item deleted before its create was sent. Gives
    // false when it is no longer queued or is being sent right now. A queue file that cannot be
    // written throws FileWriteError and the write stays queued.
    bool cancel(const QString& opId);
    // The same, giving what the copy goes back to: the write's `before` (QueuedOp::before), less the
    // keys that a later write of the same record still queued changes, whose `before` takes them
    // instead (it now changes them from there); an empty object when it has none. Nothing when the
    // write was not taken off.
    std::optional<Json> discard(const QString& opId);

    // A parked write goes again at the next run, as it stands (the server's state has changed since
    // it refused it). Gives false when it is not queued or is being sent right now. A queue file
    // that cannot be written throws FileWriteError and the write stays parked.
    bool sendAgain(const QString& opId);

    // Replays the queue in order (see above) and gives the number of writes completed. Writes
    // queued while it runs wait for the next run. One replay at a time: a call made while one runs
    // starts once it has ended. Never throws for a failed write; throws QueueFileError, and sends
    // nothing more, when the queue file cannot record a write's outcome.
    QCoro::Task<int> processQueue();

    std::vector<QueuedOp> queue() const;
    std::size_t length() const { return entries_.size(); }
    // The writes the server refused for good, in queue order, to be shown with their reasons.
    std::vector<QueuedOp> parked() const;
    // The writes of one kind of record, in queue order, parked ones included.
    std::vector<QueuedOp> writesOf(const QString& entity) const;
    // The writes still to be sent (every write but the parked ones).
    std::size_t waitingCount() const;
    bool isReplaying() const { return replayLock_.isLocked(); }

    // Runs `taken` each time the server takes a write of `entity` during a replay, with the write and
    // the body of the server's reply, before the write leaves the queue (so that a copy may keep the
    // record the server now holds). What it throws is logged; the write counts as done all the same.
    void onTaken(const QString& entity, std::function<void(const QueuedOp& write, const Json& reply)> taken);

    // Every change, with the new queue length.
    Broadcast<std::size_t>& changes() { return changes_; }
    // The end of every replay that found writes in the queue.
    Broadcast<ReplayReport>& replays() { return replays_; }

private:
    struct Entry {
        QueuedOp op;
        quint64 key;  // identity within this run of the application
        // False while the file write that queues it is on its way (it may still fail, and then the
        // write was never queued): a replay leaves it for its next run.
        bool inFile = true;
    };

    // The target's id in a path, or nothing when the write names none.
    std::optional<QString> targetId(const QueuedOp& op) const;
    // The record a write acts on ("unit#7"), or nothing for a create.
    std::optional<QString> recordOf(const QueuedOp& op) const;
    // Why a write can never be sent as it stands (it names an item made offline, or an id that
    // cannot go in a path), or nothing.
    std::optional<QString> unsendable(const QueuedOp& op) const;
    // Sets an entry aside with the reason and the server's messages about the fields; persists and
    // publishes (see persistAndNotifyOrStop).
    void park(quint64 key, const QString& reason, std::vector<QString> details, int completed);
    QCoro::Task<int> replayOnce(ReplayReport& report);
    // The request of a write, or nothing when this version cannot send it.
    std::optional<QueueRoute> routeOf(const QueuedOp& op) const;

    Entry* find(quint64 key);
    Entry* find(const QString& opId);
    void remove(quint64 key);
    // The entry's secret fields merged into its payload (secret store errors are thrown).
    QueuedOp withSecrets(const QueuedOp& op);
    Json readSecrets();
    void pruneSecrets();
    void writeSecrets(const Json& secrets);
    void keepSecrets(const QString& opId, const Json& fields);
    void forgetSecrets(const QString& opId);
    // Writes the queue file; throws FileWriteError, the file keeping what it held.
    void persist();
    // The same on the writer thread: nothing when the file holds the queue as it is now, else what
    // kept it from being written.
    struct Written {
        std::exception_ptr failure;
    };
    QCoro::Task<Written> persistOnWriter();
    // A new entry (not yet in the queue), its secret fields kept.
    QueuedOp makeEntry(const QString& entity, const QString& operation, QueuedOpTarget target);
    // persist() and notify() during a replay: a file that cannot be written ends the replay with
    // QueueFileError.
    void persistAndNotifyOrStop(int completed);
    void notify();
    // Runs the onTaken listeners of a write the server took.
    void tellTaken(const QueuedOp& op, const Json& reply);
    void setAside(const QString& file, const char* why);

    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<SecureStore> secretStore_;
    std::map<std::pair<QString, QString>, QueueRouteHandler> routes_;
    std::map<QString, std::vector<std::function<void(const QueuedOp&, const Json&)>>> taken_;
    std::set<QString> textIdEntities_;
    std::vector<Entry> entries_;
    quint64 nextKey_ = 0;
    std::optional<quint64> sending_;  // the entry whose request is on its way
    // Writes the queue file off the window's thread, one at a time in the order given.
    std::shared_ptr<QThreadPool> writer_;
    AsyncMutex replayLock_;
    Broadcast<std::size_t> changes_;
    Broadcast<ReplayReport> replays_;
};

}  // namespace kv
