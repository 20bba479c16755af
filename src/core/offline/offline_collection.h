#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/network/request_options.h"
#include "core/offline/queued_marks.h"
#include "core/offline/record_id.h"
#include "core/state/keep_alive.h"

namespace kv {

class Clock;
class HttpClient;
class OfflineQueueService;
struct QueuedOpTarget;

// One back-office collection (units, staff, quotes, invoices, purchase orders, ...) as this terminal
// works with it: the server first; this terminal's copy of what the server gave, shown when the
// server cannot be reached; and, for a write made while it cannot be reached, the offline queue.
// What differs from one collection to the next is data (CollectionDescription and the record's
// reader), never code: a new collection is its description, its record and a line that adds its
// queue routes (addCollectionRoutes).
//
// - list(): the server's list, kept as the copy; on a network failure (decided by the error's kind)
//   the copy kept last time, or the network error when there is none. Rows made offline whose create
//   still waits in the queue stay listed after a fetch, since the server does not have them yet.
// - create / update / remove / act: the server's answer (status Saved), and the copy follows it. A
//   copy that cannot be kept does not fail a write the server has: the outcome carries a warning.
//   A success whose body does not read (not a refusal, "success" false) fails the write with its
//   outcome unknown (ServerEnvelope::readWriteReply): the server may have made it.
//   Any error other than a network failure reaches the caller with nothing queued or changed (a 422
//   goes through the description's `refuse` first, so the caller gets the collection's own
//   validation error).
// - Offline, a write goes on the queue first (a write the queue's file cannot take fails and shows
//   nowhere), then the copy changes: a create appends a row under a temporary id (RecordId), an
//   update patches the row, a remove drops it, an action applies its `offlineRow`. The outcome is
//   Queued: not an error, and not silence either.
// - A row made offline has no id on the server: editing it amends its queued create (one the server
//   refused goes again with the correction), removing it cancels the create (status Withdrawn), and
//   nothing is ever sent on its temporary id: the id of its row in the copy, or, for a collection
//   whose copy keeps no such rows, temporaryIdOf its queue entry. Once its create has been sent,
//   such a row refuses changes until the list is fetched again; so does a row whose create the
//   server may have taken already (a try whose outcome is unknown: answered with a server error,
//   sent without a reply, or a success whose body does not read: QueuedOp::mayBeTaken), whose
//   request id goes with what it first sent and nothing else.
// - An update made offline keeps what the copy held of the keys it changes (QueuedOp::before):
//   discarding it on purpose (discardWrite, a write the server refused) puts that back in the copy;
//   a delete made offline keeps the whole record, which discarding it puts back.
// - Secret fields (a password, a PIN) never reach a plain file: they are left out of the copy and of
//   the queue file, and a queued write keeps them in the encrypted store until its replay.
// - Creates, and the actions that say so (payments), carry a client request id in the header
//   "Idempotency-Key" (the caller's, when it keeps one per form); a write queued after its live call
//   failed keeps that id, so a replay of a write whose reply was lost is answered by the server with
//   its first result, never taken twice.
// - Ids go into paths as one percent-encoded segment; an id that is not a plain token is refused
//   before anything is sent.
//
// A collection lives in a std::shared_ptr (make it with std::make_shared): a call under way keeps it
// alive to its end, so a screen may let go of it while a request is out and what the server took is
// still recorded in the copy or the queue.

// This terminal's copy of a collection. The default is a JSON list file (listFileCopy); a collection
// whose records live in the local database (products, categories) gives its own. A copy's failures
// are its own business: the collection logs what throws and goes on.
class CollectionCopy {
public:
    virtual ~CollectionCopy() = default;
    // The rows kept, in their server form (rows made offline carry the marks below); nothing when no
    // list has been kept.
    virtual std::optional<std::vector<Json>> rows() const = 0;
    // The row of this id, in the same form; nothing when there is none. The default looks through
    // rows(); a copy that keeps many rows answers from its index.
    virtual std::optional<Json> row(const RecordId& id) const;
    // After a fetch: the whole list.
    virtual void replace(const std::vector<Json>& rows) = 0;
    // A record the server gave, or a row made offline: replaces the row of its id, else appended.
    virtual void put(const Json& row) = 0;
    // An update made offline: the row of that id takes the changes' entries.
    virtual void patch(const RecordId& id, const Json& changes) = 0;
    // The same for a copy that writes off this thread: done when the change is kept; throws what
    // patch would. The default patches here.
    virtual QCoro::Task<> patchLater(RecordId id, Json changes);
    virtual void remove(const RecordId& id) = 0;

    // A copy that keeps many rows (a list file of a year of documents) changes and reads them off
    // this thread, one change after the other in the order given, so that a later change is never
    // overtaken by an earlier one, and a read sees every change given before it. The defaults work
    // here, through the calls above.
    //
    // The row of this id, once the changes given before are kept; nothing when there is none.
    virtual QCoro::Task<std::optional<Json>> rowLater(RecordId id);
    // The row of this id as `change` makes it, put in its place (as put() does), in turn with the
    // changes above; nothing from `change` leaves the row as it is, and so does a copy without
    // such a row. Read and changed in one turn: no change given meanwhile is lost.
    using RowChange = std::function<std::optional<Json>(Json row)>;
    virtual void change(const RecordId& id, RowChange change);
    // An id below 0 for a row made offline that no row of the copy has: `from`, or the first below
    // it that is free. The default looks for each in the copy (row()); a copy that keeps many rows
    // knows without reading them.
    virtual std::int64_t temporaryId(std::int64_t from) const;
};

// The list file "<name>" of LocalJsonCache, which never holds the secret keys.
std::shared_ptr<CollectionCopy> listFileCopy(QString name, std::vector<std::string> secretKeys = {});

// An operation of a collection's records besides create, update and delete ("approve",
// "record_payment"): a POST to the record's path followed by "/" and `pathSuffix`.
struct CollectionAction {
    QString operation;   // the queue's word: "record_payment"
    QString pathSuffix;  // "payment"
    // Carries a client request id, so a replay is answered with the first result (payments).
    bool requestId = false;
    // The reply is the record as the server now keeps it: the copy takes it.
    bool replyIsRecord = false;
    // The row as it will be once the action is sent, shown while it waits in the queue; empty: the
    // row stays as it is.
    std::function<Json(Json row, const Json& payload)> offlineRow;
    // The translation key of a refusal's words when the reply brings none, marked for the extraction
    // (KV_TR_NOOP("invoice_payment_record_failed"): "Failed to record payment"), looked up in the shop's
    // language when the refusal comes; none: "Failed to " and the operation.
    const char* failure = nullptr;
    // Whether the POST carries the payload as its body; an action that takes none (an approval, a
    // conversion) goes without any, live and replayed.
    bool carriesBody = true;
};

// What makes one collection different from another.
// The keys of a collection's failure texts in the translation table (each marked with KV_TR_NOOP
// where it is written), read in the shop's language when a call fails. A key left out reads as
// "Failed to <verb> <record word>".
struct CollectionFailureKeys {
    const char* fetch = nullptr;   // "Failed to fetch units"
    const char* create = nullptr;  // "Failed to create unit"
    const char* update = nullptr;  // "Failed to update unit"
    const char* remove = nullptr;  // "Failed to delete unit"

    // The text of the failure of `verb` ("fetch", "create", "update", "delete") on `noun`.
    QString text(std::string_view verb, const QString& noun) const;
};

struct CollectionDescription {
    enum class Ids { Integer, Text };
    // How a delete's errors read.
    enum class DeleteErrors {
        AsTheyCame,         // every error passes unchanged
        InTheServersWords,  // an HTTP error becomes a plain error with the reply's "message" (else the
                            // client's), keeping its kind
    };

    QString entity;  // the queue's word for its records: "unit"
    QString path;    // "/api/v1/catalog/units"; a record's path is this, "/" and its id
    Ids ids = Ids::Integer;
    // Replies carry the envelope {"success", "data", "message"}; without it (purchasing) a reply is
    // the data itself and any 2xx is a success.
    bool envelope = true;
    // With the envelope: whether the list's reply must also report success (the staff list does not).
    bool listNeedsSuccess = true;
    // With the envelope: whether replies report "success" at all. Purchasing's replies carry only
    // "data": any 2xx is a success, and the record or list is under "data".
    bool successFlag = true;
    // Creates and updates may carry a picture chosen on this terminal (a multipart form).
    bool pictures = false;
    // Creates carry a client request id.
    bool createRequestIds = true;
    // A create's reply may come without the new record's id (the catalogue's): the create still
    // counts as saved, with an empty id and the copy's warning: the copy learns the record at the
    // next fetch or sync.
    bool createReplyMayLackId = false;
    QString recordWord;   // "unit": "Failed to create unit"
    QString recordsWord;  // "units": "Failed to fetch units"
    CollectionFailureKeys failures;
    QString listFile;  // "units_list": the default copy's file; empty: no copy unless one is given
    // Payload keys that never reach a plain file.
    std::vector<std::string> secretKeys;
    // Called with a 422 reply's "errors" (an object, empty when the reply had none); throws the
    // collection's own validation error. Empty: the HTTP error passes unchanged.
    std::function<void(Json errors)> refuse;
    DeleteErrors deleteErrors = DeleteErrors::AsTheyCame;
    // The row shown for a create made offline, from its payload (secret fields left out), before its
    // temporary id and marks are set; empty: the payload itself. A collection whose records hold
    // more than a create sends (totals, a number) fills them in here so the row reads as a record.
    std::function<Json(const Json& payload)> draft;
    std::vector<CollectionAction> actions;
};

// The queue's routes of a collection's writes: create, update and delete at its paths (a delete
// answered 404 is done), each action as a POST to the record's path and suffix; records named by
// their text id where the collection's ids are text.
void addCollectionRoutes(OfflineQueueService& queue, const CollectionDescription& description);

// How a write ended.
enum class WriteStatus {
    Saved,     // the server has it
    Queued,    // it waits in the offline queue and goes at the next sync
    Withdrawn  // a row made offline was removed before its create was sent: nothing goes anywhere
};

// What goes with one live call.
struct WriteOptions {
    // Headers of this call only (the acting user's "X-Actor-Role"); never queued.
    Headers headers;
    // A picture chosen on this terminal (collections with pictures): the write goes as a form.
    std::optional<QString> picture;
    // The client request id of a create or an action that carries one, when the caller keeps it
    // (one per form, so that saving the same form again after an unknown outcome, such as a 500,
    // sends the same id and the server makes the record once); empty: a new id for this call.
    std::optional<QString> requestId;
    // The record as its list shows it while the write waits in the queue (QueuedOp::shown).
    Json shown = nullptr;
};

// The marks of a row made offline in the copy.
inline constexpr const char* kOfflinePendingKey = "_offline_pending";
inline constexpr const char* kOfflineOpKey = "_offline_op";

// A row of a list and the outcome of a write, in the server's JSON form.
struct RowList {
    std::vector<Json> rows;
    bool fromCopy = false;  // the server could not be reached: the copy kept last time
};

struct RowWrite {
    WriteStatus status = WriteStatus::Saved;
    RecordId id;                     // the server's id; the temporary id of a create made offline
    Json row;                        // the row as the copy now shows it (null after a delete)
    Json data;                       // what the server gave (its record, an action's reply); null when queued
    std::optional<QString> warning;  // saved, but this terminal's copy could not follow
};

// The part of a collection that is the same whatever its records are.
class CollectionCore : public KeepAlive<CollectionCore> {
public:
    struct Collaborators {
        std::shared_ptr<HttpClient> client;
        std::shared_ptr<OfflineQueueService> queue;
        std::shared_ptr<Clock> clock;  // the system clock when empty
        // The copy; the description's list file when empty.
        std::shared_ptr<CollectionCopy> copy;
    };

    // The warning of a write the server kept when this terminal's copy could not follow.
    static const QString& localCopyWarning();
    // Shown when a row made offline was changed after its create had left the queue.
    static const QString& sentAlreadyMessage();
    // Shown when an action is asked of a row the server does not have yet.
    static const QString& notOnServerYetMessage();

    CollectionCore(CollectionDescription description, Collaborators collaborators,
                   std::function<void(const Json& row)> checkRow);
    virtual ~CollectionCore();

    const CollectionDescription& description() const { return *description_; }
    // The row this terminal keeps of a record, in the server's form; nothing when it keeps none.
    std::optional<Json> keptRow(const RecordId& id) const { return findRow(id); }
    // The same, read off this thread by a copy that keeps many rows, once the changes of the copy
    // given before are kept (CollectionCopy::rowLater).
    QCoro::Task<std::optional<Json>> keptRowLater(RecordId id) const;
    // The writes of the collection's records waiting in the offline queue, in queue order.
    std::vector<QueuedOp> queuedWrites() const;
    // Whether the back office may not have this record as this terminal shows it: a row made
    // offline, or a record whose create or edit waits in the offline queue (one refused included).
    // An action that stands on the record as it is shown (a conversion, an approval, a receipt)
    // waits until it has them.
    bool awaitsItsWrites(const RecordId& id) const;
    // The marks of the rows with writes in the queue, by the rows' ids (a row made offline under
    // the id it has in the copy).
    std::map<RecordId, QueuedMark> queuedMarksOf(const std::vector<Json>& rows) const;

    // A record the server gave to a request the collection does not send itself (one the queue never
    // takes): checked and put in the copy, as a write's record is.
    RowWrite keepServerRecord(const RecordId& id, Json record) const {
        return saved(id, std::move(record), Json());
    }

    QCoro::Task<RowList> listRows();
    QCoro::Task<RowWrite> createRow(Json payload, WriteOptions options = {});
    QCoro::Task<RowWrite> updateRow(RecordId id, Json payload, WriteOptions options = {});
    QCoro::Task<RowWrite> removeRow(RecordId id);
    QCoro::Task<RowWrite> actOnRow(RecordId id, QString operation, Json payload = Json::object(),
                                   WriteOptions options = {});
    // Discards a write of the collection waiting in the queue (one the server refused), on purpose:
    // the copy goes back to what it held of the record before an update (QueuedOp::before, less what
    // later writes change), or holds the record a delete took out again, so that it shows what the
    // server holds again. False when the write is
    // not the collection's or is no longer queued (or is being sent right now); a queue file that
    // cannot be written throws FileWriteError and nothing changes.
    bool discardWrite(const QString& opId);

private:
    struct Split {
        Json plain;
        Json secrets;
    };
    enum class Kind { List, Create, Update, Remove, Action };

    // One request; a failure that is not a network failure is thrown in the collection's terms
    // (fail), a network failure as it came, for the offline steps.
    QCoro::Task<Json> call(RequestOptions request, Kind kind) const;
    std::optional<std::vector<Json>> keptRows() const;

    Split split(const Json& payload) const;
    std::optional<Json> findRow(const RecordId& id) const;
    RecordId temporaryId() const;
    // Runs a change of the copy; gives a warning when it threw (after the server kept the write).
    std::optional<QString> keep(const std::function<void(CollectionCopy&)>& change) const;
    // Runs a change of the copy after a write was queued: a failure is only logged.
    void keepOffline(const std::function<void(CollectionCopy&)>& change) const;
    // The queue's target of a record.
    void setTarget(QueuedOpTarget& target, const RecordId& id) const;
    // A 422 through the description's refusal; the delete wording; then the error as it came.
    [[noreturn]] void fail(std::exception_ptr error, Kind kind) const;
    // The record of a write's reply (the envelope's data, or the reply itself), checked.
    Json replyRecord(const Json& body, const char* verb) const;
    RecordId idOfRecord(const Json& record) const;
    // A record the server kept: checked, put in the copy, and the outcome (with the copy's warning).
    RowWrite saved(const RecordId& id, Json record, Json data) const;

    // The offline steps: the queue first, then the copy. What they read of the copy is read off
    // this thread (a copy of many rows), in turn with its changes; none waits for the copy's changes
    // it gives, except where it reports the row as changed (an update, an action's offline row).
    RowWrite queueCreate(const Json& payload, const WriteOptions& options, const QString& requestId,
                         bool mayBeTaken);
    QCoro::Task<RowWrite> queueUpdate(RecordId id, Json payload, WriteOptions options);
    QCoro::Task<RowWrite> queueRemove(RecordId id);
    QCoro::Task<RowWrite> queueAction(RecordId id, const CollectionAction* action, Json payload,
                                      QString requestId);
    QCoro::Task<RowWrite> amendCreate(RecordId id, Json payload, WriteOptions options);
    QCoro::Task<RowWrite> withdrawCreate(RecordId id);
    // The queue entry id of a row made offline whose create is still queued, or nothing; the row
    // given is the copy's row of that id (or nothing).
    std::optional<QString> pendingCreateOf(const RecordId& id, const std::optional<Json>& row) const;
    std::optional<QString> pendingCreateOf(const RecordId& id) const {
        return pendingCreateOf(id, findRow(id));
    }
    // The row of the copy, read off this thread by a copy of many rows (a failure is logged: none).
    QCoro::Task<std::optional<Json>> findRowLater(RecordId id) const;

    std::shared_ptr<const CollectionDescription> description_;
    std::shared_ptr<HttpClient> client_;
    std::shared_ptr<OfflineQueueService> queue_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<CollectionCopy> copy_;
    std::function<void(const Json&)> checkRow_;
    // The request ids of creates the server may have taken though a try of them failed (its outcome
    // unknown: answered with a server error, sent without a reply, a success whose body does not
    // read): queued later, such a create keeps its payload (QueuedOp::mayBeTaken).
    std::set<QString> mayBeTakenIds_;
};

namespace detail {
// Logs a row of a list or an outcome that could not be read as a record (it is then left out).
void logUnreadableRow(const QString& entity, const std::exception& error);
}  // namespace detail

template <class Record>
struct CollectionRow {
    RecordId id;
    Record record;
    bool pending = false;  // made offline: its create waits in the queue
    // Its writes still in the offline queue; also set on the record when it has a `queued` member.
    std::optional<QueuedMark> queued;
};

template <class Record>
struct CollectionList {
    std::vector<CollectionRow<Record>> rows;
    bool fromCopy = false;  // the server could not be reached: the list kept last time

    std::vector<Record> records() const {
        std::vector<Record> out;
        out.reserve(rows.size());
        for (const auto& row : rows) out.push_back(row.record);
        return out;
    }
};

template <class Record>
struct WriteOutcome {
    WriteStatus status = WriteStatus::Saved;
    RecordId id;
    // The record as the server keeps it, or as it will be once the queued write is sent (nothing
    // after a delete, or when a queued row cannot be read as a record).
    std::optional<Record> record;
    Json data;  // what the server gave (an action's reply); null when queued
    std::optional<QString> warning;

    bool isQueued() const { return status == WriteStatus::Queued; }
};

// A collection of `Record`s. `read` reads one record from its JSON form strictly (core/json's
// Fields), with the error kind given: UnexpectedReply for the server's replies, Cache for the copy.
// Server records that cannot be read fail the call before anything is kept; rows of the copy that
// cannot be read are logged and left out.
template <class Record>
class OfflineCollection final : public CollectionCore {
public:
    using Reader = std::function<Record(const Json& object, ErrorKind kind)>;

    OfflineCollection(CollectionDescription description, Reader read, Collaborators collaborators)
        : CollectionCore(std::move(description), std::move(collaborators),
                         [read](const Json& row) { (void)read(row, ErrorKind::UnexpectedReply); }),
          read_(std::move(read)) {}

    QCoro::Task<CollectionList<Record>> list() {
        const auto self = keepAlive();
        const RowList listed = co_await listRows();
        const std::map<RecordId, QueuedMark> marks = queuedMarksOf(listed.rows);
        CollectionList<Record> out{.rows = {}, .fromCopy = listed.fromCopy};
        for (const Json& row : listed.rows) {
            const std::optional<RecordId> id = RecordId::fromJson(row.value("id", Json()));
            const bool pending = row.value(kOfflinePendingKey, Json(false)) == Json(true);
            if (!id) continue;
            try {
                CollectionRow<Record> listedRow{
                    *id,
                    read_(row, listed.fromCopy || pending ? ErrorKind::Cache : ErrorKind::UnexpectedReply),
                    pending, std::nullopt};
                if (const auto mark = marks.find(*id); mark != marks.end()) listedRow.queued = mark->second;
                if constexpr (requires(Record & r) { r.queued = std::optional<QueuedMark>(); })
                    listedRow.record.queued = listedRow.queued;
                out.rows.push_back(std::move(listedRow));
            } catch (const std::exception& e) {
                detail::logUnreadableRow(description().entity, e);
            }
        }
        co_return out;
    }

    QCoro::Task<WriteOutcome<Record>> create(Json payload, WriteOptions options = {}) {
        const auto self = keepAlive();
        co_return outcome(co_await createRow(std::move(payload), std::move(options)));
    }
    QCoro::Task<WriteOutcome<Record>> update(RecordId id, Json payload, WriteOptions options = {}) {
        const auto self = keepAlive();
        co_return outcome(co_await updateRow(std::move(id), std::move(payload), std::move(options)));
    }
    QCoro::Task<WriteOutcome<Record>> remove(RecordId id) {
        const auto self = keepAlive();
        co_return outcome(co_await removeRow(std::move(id)));
    }
    QCoro::Task<WriteOutcome<Record>> act(RecordId id, QString operation, Json payload = Json::object(),
                                          WriteOptions options = {}) {
        const auto self = keepAlive();
        co_return outcome(
            co_await actOnRow(std::move(id), std::move(operation), std::move(payload), std::move(options)));
    }

private:
    WriteOutcome<Record> outcome(const RowWrite& write) const {
        WriteOutcome<Record> out{.status = write.status,
                                 .id = write.id,
                                 .record = std::nullopt,
                                 .data = write.data,
                                 .warning = write.warning};
        const bool isRecord = write.row.is_object() && write.row.contains("id");
        if (isRecord) {
            try {
                out.record = read_(write.row, write.status == WriteStatus::Saved ? ErrorKind::UnexpectedReply
                                                                                 : ErrorKind::Cache);
            } catch (const std::exception& e) {
                detail::logUnreadableRow(description().entity, e);
            }
        }
        return out;
    }

    Reader read_;
};

// The reader of a collection kept as plain JSON objects (the form the server sends).
Json readJsonRecord(const Json& object, ErrorKind kind);

}  // namespace kv
