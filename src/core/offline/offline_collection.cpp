/*
 * Lists, creates, updates, deletes and acts on one kind of record, asking the server first and
 * falling back to a write queue and a local copy when the network fails. The row coroutines build
 * a ServerFirst flow: its server step goes through call(), its keepCopy step reads the reply and
 * stores it, and its offline step queues the write and then changes the copy. A row made offline
 * has a temporary id and names its queued create, so updating or deleting it alters that queue
 * entry instead of calling the server. The flows' lambdas capture this, which is why the
 * coroutines hold keepAlive() until they end.
 */
#include "core/offline/offline_collection.h"

#include <QLoggingCategory>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

#include "core/cache/json_record_list.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/i18n/app_translations.h"
#include "core/json/json_fields.h"
#include "core/network/http_client.h"
#include "core/network/http_exception.h"
#include "core/network/multipart_payload.h"
#include "core/network/server_envelope.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queue_routes.h"
#include "core/offline/queued_marks.h"
#include "core/offline/queued_op.h"
#include "core/offline/server_first.h"
#include "core/time/clock.h"

Q_LOGGING_CATEGORY(lcCollection, "kortiva.collection")

namespace kv {
namespace {

// These names are stored as the operation of queued writes and compared again in pendingCreateOf,
// awaitsItsWrites and discardWrite. Entries already queued under an old spelling would no longer
// be recognised there.
const QString kCreate = QStringLiteral("create");
const QString kUpdate = QStringLiteral("update");
const QString kDelete = QStringLiteral("delete");

// The copy used when the collaborators bring none and the description names a list file. It
// forwards to one JsonRecordList and overrides the base class's row, change and temporaryId, which
// work by reading rows through rows() or row().
class ListFileCopy final : public CollectionCopy {
public:
    ListFileCopy(QString name, std::vector<std::string> secretKeys)
        : file_(std::move(name), std::move(secretKeys)) {}

    std::optional<std::vector<Json>> rows() const override { return file_.records(); }
    std::optional<Json> row(const RecordId& id) const override { return file_.find(id); }
    void replace(const std::vector<Json>& rows) override { file_.write(Json(rows)); }
    void put(const Json& row) override { file_.put(row); }
    void patch(const RecordId& id, const Json& changes) override { file_.patch(id, changes); }
    void remove(const RecordId& id) override { file_.remove(id); }

    // (Each future named before its co_await: g++ 12 destroys a temporary made inside the
    // expression twice.)
    QCoro::Task<> patchLater(RecordId id, Json changes) override {
        const QFuture<std::optional<Json>> patched = file_.patched(id, changes);
        co_await patched;
    }
    QCoro::Task<std::optional<Json>> rowLater(RecordId id) override {
        // The row is asked for through change() with no change function, not through find(), so
        // that the answer comes as a future that can be awaited.
        const QFuture<std::optional<Json>> read = file_.change(id, {});
        co_return co_await read;
    }
    // The future is dropped, so the caller does not wait for the change. Whatever the change
    // function uses must therefore be held by value, as queueAction does.
    void change(const RecordId& id, RowChange change) override { (void)file_.change(id, std::move(change)); }
    std::int64_t temporaryId(std::int64_t from) const override { return file_.temporaryId(from); }

private:
    JsonRecordList file_;
};

// Only "fetch" speaks of recordsWord; the other verbs concern one record and use recordWord.
QString failed(const CollectionDescription& d, std::string_view verb) {
    return d.failures.text(verb, verb == "fetch" ? d.recordsWord : d.recordWord);
}

RequestOptions request(const char* method, QString path, RequestBody body, Headers headers,
                       const QString& requestId) {
    RequestOptions r = queueRequest(method, std::move(path), std::move(body));
    r.headers = std::move(headers);
    // Set after the headers are assigned, because that assignment replaces the whole set. An empty
    // id means the request carries none.
    if (!requestId.isEmpty()) r.setHeader(QueuedOp::requestIdHeader(), requestId.toUtf8());
    return r;
}

// A write's reply as the record or result: the envelope's data (also without "success" where the
// collection's replies carry none), or the reply itself.
Json dataOf(const CollectionDescription& d, Json body, const QString& failure) {
    if (!d.envelope) return body;
    return d.successFlag ? ServerEnvelope::data(body, failure)
                         : ServerEnvelope::dataIgnoringSuccess(body, failure);
}

// A picture that is given but empty counts as no picture, so the write goes out as a plain body.
bool hasPicture(const WriteOptions& options) {
    return options.picture && !options.picture->isEmpty();
}

// A picture on a collection without pictures is a mistake in the calling code, hence a
// logic_error. It is thrown before a request is built or a write is queued.
void checkPicture(const WriteOptions& options, const CollectionDescription& d) {
    if (hasPicture(options) && !d.pictures)
        throw std::logic_error("the " + d.entity.toStdString() + " records take no picture");
}

// The record's payload with another's entries over it.
Json merged(Json base, const Json& changes) {
    // A base that is not an object, such as the null amendCreate starts from, becomes an empty
    // object, so the result is an object in every case.
    if (!base.is_object()) base = Json::object();
    if (changes.is_object()) {
        // The merge is shallow: {"a": 1, "b": {"x": 1}} with {"b": {"y": 2}} over it gives {"a":
        // 1, "b": {"y": 2}}. A nested object is replaced whole, and a null value overwrites the
        // old one instead of removing the key.
        for (const auto& [key, value] : changes.items()) base[key] = value;
    }
    return base;
}

}  // namespace

// Looks up the translation key for the verb. A verb outside the four, or one whose key is null,
// gets the untranslated sentence: "archive" with the noun "order" gives "Failed to archive order".
// The noun is used only in that fallback.
QString CollectionFailureKeys::text(std::string_view verb, const QString& noun) const {
    const char* key = verb == "fetch"    ? fetch
                      : verb == "create" ? create
                      : verb == "update" ? update
                      : verb == "delete" ? remove
                                         : nullptr;
    if (key) return kv::tr(key);
    // The size is passed along because a string_view need not end in a null character.
    return QStringLiteral("Failed to %1 %2")
        .arg(QLatin1String(verb.data(), static_cast<qsizetype>(verb.size())), noun);
}

std::shared_ptr<CollectionCopy> listFileCopy(QString name, std::vector<std::string> secretKeys) {
    return std::make_shared<ListFileCopy>(std::move(name), std::move(secretKeys));
}

// Registers how queued writes of this entity become requests when they are sent later. The action
// routes have to build the same path and body as actOnRow does online, so a change to one must be
// made in the other.
void addCollectionRoutes(OfflineQueueService& queue, const CollectionDescription& d) {
    if (d.ids == CollectionDescription::Ids::Text) queue.useTextIds(d.entity);
    addCrudRoutes(queue, d.entity,
                  {.collection = d.path, .pictures = d.pictures, .envelope = d.envelope && d.successFlag});
    for (const CollectionAction& action : d.actions) {
        const QString path = d.path;
        const QString suffix = action.pathSuffix;
        // The reply is treated as an envelope only when the collection has both an envelope and a
        // success flag. The values are copied into locals so that the route's [=] capture does not
        // hold a reference to the description, which may be gone when the queue runs.
        const bool envelope = d.envelope && d.successFlag;
        const bool carriesBody = action.carriesBody;
        queue.addRoute(d.entity, action.operation, [=](const QueuedOp& op, const std::optional<QString>& id) {
            // With the path "orders", the id "7" and the suffix "close" this posts to
            // "orders/7/close".
            QueueRoute r{queueRequest("POST", path + QLatin1Char('/') + *id + QLatin1Char('/') + suffix,
                                      carriesBody ? RequestBody(op.payload) : RequestBody())};
            r.envelope = envelope;
            return r;
        });
    }
}

Json readJsonRecord(const Json& object, ErrorKind kind) {
    const json::Fields fields(object, QStringLiteral("Unreadable record"), kind);
    return fields.object();
}

namespace detail {
void logUnreadableRow(const QString& entity, const std::exception& error) {
    qCWarning(lcCollection).noquote()
        << "a" << entity << "row cannot be read and is left out:" << errorText(error);
}
}  // namespace detail

// Thrown when a temporary id no longer leads to a queued create that can be amended or cancelled.
// The row may now exist under the server's own id, which is why the user is told to refresh.
const QString& CollectionCore::sentAlreadyMessage() {
    static const QString text = QStringLiteral(
        "This item was saved offline and has now been sent to the server. Refresh the list and try again.");
    return text;
}

// Handed back as the warning of a successful write and not thrown: the server has the record, so
// reporting a failure would invite a second submission.
const QString& CollectionCore::localCopyWarning() {
    static const QString text = QStringLiteral(
        "Saved on the server. This terminal's copy will be brought up to date at the next sync.");
    return text;
}

// Thrown where a row made offline cannot take the request through its queued create: for an
// action, for an added picture, and for a change to a create the server may already have taken.
const QString& CollectionCore::notOnServerYetMessage() {
    static const QString text = QStringLiteral(
        "This item was saved offline and is not on the server yet. Try again once it has been synced.");
    return text;
}

// Only the clock and the copy have defaults. The description is shared and const, so references
// and action pointers into it stay valid for as long as this object lives.
CollectionCore::CollectionCore(CollectionDescription description, Collaborators collaborators,
                               std::function<void(const Json&)> checkRow)
    : description_(std::make_shared<const CollectionDescription>(std::move(description))),
      client_(std::move(collaborators.client)),
      queue_(std::move(collaborators.queue)),
      clock_(collaborators.clock ? std::move(collaborators.clock) : systemClock()),
      copy_(collaborators.copy),
      checkRow_(std::move(checkRow)) {
    // A copy brought by the caller wins over the list file. With neither, copy_ stays null: reads
    // find nothing, copy changes are skipped, and listRows has no rows to offer offline.
    if (!copy_ && !description_->listFile.isEmpty())
        copy_ = listFileCopy(description_->listFile, description_->secretKeys);
}

CollectionCore::~CollectionCore() = default;

// --- Helpers ----------------------------------------------------------------------------------------

CollectionCore::Split CollectionCore::split(const Json& payload) const {
    // A payload that is not an object is treated as an empty one, so the plain part can be indexed
    // and iterated by the callers.
    Split s{payload.is_object() ? payload : Json::object(), nullptr};
    for (const auto& key : description_->secretKeys) {
        const auto it = s.plain.find(key);
        if (it == s.plain.end()) continue;
        // The secrets stay null until a listed key is found, which tells "no secrets" apart from
        // an object. With the secret key "pin", {"name": "A", "pin": "1"} splits into {"name":
        // "A"} and {"pin": "1"}.
        if (s.secrets.is_null()) s.secrets = Json::object();
        // The value is copied out before the erase, which invalidates the iterator.
        s.secrets[key] = *it;
        s.plain.erase(it);
    }
    return s;
}

// A copy that cannot be read is logged and then treated like no copy. listRows relies on this to
// report the original network error and not a file error.
std::optional<std::vector<Json>> CollectionCore::keptRows() const {
    if (!copy_) return std::nullopt;
    try {
        return copy_->rows();
    } catch (const std::exception& e) {
        qCWarning(lcCollection).noquote()
            << "the" << description_->entity << "copy cannot be read:" << errorText(e);
    }
    return std::nullopt;
}

QCoro::Task<> CollectionCopy::patchLater(RecordId id, Json changes) {
    // The default does its work at once, without suspending. A copy with slower storage overrides
    // this to let the caller wait.
    patch(id, changes);
    co_return;
}

QCoro::Task<std::optional<Json>> CollectionCopy::rowLater(RecordId id) {
    co_return row(id);
}

void CollectionCopy::change(const RecordId& id, RowChange change) {
    std::optional<Json> kept = row(id);
    // A missing row is not created, and an empty function changes nothing.
    if (!kept || !change) return;
    // The function may return nullopt to leave the row as it is. The changed row goes through
    // put(), so it has to keep its id to replace the same record.
    if (std::optional<Json> changed = change(std::move(*kept))) put(*changed);
}

std::int64_t CollectionCopy::temporaryId(std::int64_t from) const {
    while (row(RecordId::of(from))) --from;  // two rows made within the same millisecond
    // Counting down moves away from zero, so the result stays negative when the start is. If -1000
    // and -1001 are taken, the answer is -1002.
    return from;
}

// Reads the whole list and scans it; the first row with the id wins. A copy that can look up one
// row directly should override this.
std::optional<Json> CollectionCopy::row(const RecordId& id) const {
    const std::optional<std::vector<Json>> kept = rows();
    if (!kept) return std::nullopt;
    for (const Json& row : *kept) {
        if (JsonRecordList::hasId(row, id)) return row;
    }
    return std::nullopt;
}

std::optional<Json> CollectionCore::findRow(const RecordId& id) const {
    if (!copy_) return std::nullopt;
    try {
        return copy_->row(id);
    } catch (const std::exception& e) {
        qCWarning(lcCollection).noquote()
            << "the" << description_->entity << "copy cannot be read:" << errorText(e);
    }
    return std::nullopt;
}

QCoro::Task<std::optional<Json>> CollectionCore::findRowLater(RecordId id) const {
    if (!copy_) co_return std::nullopt;
    // A second owner keeps the copy alive while the coroutine is suspended in its rowLater().
    const std::shared_ptr<CollectionCopy> copy = copy_;
    std::optional<Json> row;
    std::optional<QString> failure;
    try {
        row = co_await copy->rowLater(id);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (failure) {
        qCWarning(lcCollection).noquote()
            << "the" << description_->entity << "copy cannot be read:" << *failure;
    }
    co_return row;
}

QCoro::Task<std::optional<Json>> CollectionCore::keptRowLater(RecordId id) const {
    co_return co_await findRowLater(std::move(id));
}

std::vector<QueuedOp> CollectionCore::queuedWrites() const {
    // Without a queue there are simply no writes, so the mark and discard functions built on this
    // need no check of their own.
    return queue_ ? queue_->writesOf(description_->entity) : std::vector<QueuedOp>{};
}

// Tells whether the row holds content the server may not have yet. Queued deletes and actions do
// not count, only creates and updates; a temporary id is answered without looking at the queue.
bool CollectionCore::awaitsItsWrites(const RecordId& id) const {
    if (id.isTemporary()) return true;
    for (const QueuedOp& write : queuedWrites()) {
        if (write.operation != kCreate && write.operation != kUpdate) continue;
        if (recordOfWrite(write) == id) return true;
    }
    return false;
}

// Starts from marks keyed by the writes themselves and moves those of offline creates to the id
// under which the copy lists the row. If the create's mark stands under -5 and the row naming that
// create has the id -9, the mark moves from -5 to -9.
std::map<RecordId, QueuedMark> CollectionCore::queuedMarksOf(const std::vector<Json>& rows) const {
    const std::vector<QueuedOp> writes = queuedWrites();
    std::map<RecordId, QueuedMark> marks = queuedMarks(writes);
    // A row made offline is kept in the copy under an id of its own, and names its create.
    for (const Json& row : rows) {
        const Json* op = json::valueAt(row, kOfflineOpKey);
        const std::optional<RecordId> id = RecordId::fromJson(row.value("id", Json()));
        if (!op || !op->is_string() || !id) continue;
        const QString opId = QString::fromStdString(op->get<std::string>());
        for (const QueuedOp& write : writes) {
            if (write.id != opId) continue;
            const auto listed = marks.find(temporaryIdOf(write));
            // Nothing has to move when the create has no mark or is already listed under the row's
            // id. Going on in the second case would erase the mark and count it again under the
            // same key.
            if (listed == marks.end() || listed->first == *id) break;
            QueuedMark mark = listed->second;
            marks.erase(listed);
            QueuedMark& kept = marks[*id];
            // The row may already have a mark under its own id, so the waiting counts are added: 1
            // moved onto 2 gives 3. An existing refusal is kept, and the moved one fills in only
            // if there was none.
            kept.waiting += mark.waiting;
            if (!kept.isRefused() && mark.isRefused()) {
                kept.refusal = mark.refusal;
                kept.refusedOp = mark.refusedOp;
            }
            break;
        }
    }
    return marks;
}

RecordId CollectionCore::temporaryId() const {
    // The id is the negated clock time in milliseconds: 1700000000000 becomes -1700000000000. The
    // copy then steps past ids it already holds; if it cannot be read, the unchecked value is used
    // so that the create can still be queued.
    const std::int64_t id = -clock_->now().toMSecsSinceEpoch();
    if (!copy_) return RecordId::of(id);
    try {
        return RecordId::of(copy_->temporaryId(id));
    } catch (const std::exception& e) {
        qCWarning(lcCollection).noquote()
            << "the" << description_->entity << "copy cannot be read:" << errorText(e);
    }
    return RecordId::of(id);
}

// Changes the copy after the server has accepted a write. A failure becomes a warning for the
// caller and not an exception, because the write itself has succeeded.
std::optional<QString> CollectionCore::keep(const std::function<void(CollectionCopy&)>& change) const {
    if (!copy_) return std::nullopt;
    try {
        change(*copy_);
        return std::nullopt;
    } catch (const std::exception& e) {
        qCWarning(lcCollection).noquote() << "the server kept the" << description_->entity
                                          << "write but this terminal's copy failed:" << errorText(e);
        return localCopyWarning();
    }
}

// Like keep(), but a failure is only logged: the rows come from the server or the write is already
// in the queue, and neither depends on the copy.
void CollectionCore::keepOffline(const std::function<void(CollectionCopy&)>& change) const {
    if (!copy_) return;
    try {
        change(*copy_);
    } catch (const std::exception& e) {
        qCWarning(lcCollection).noquote() << "the queued" << description_->entity
                                          << "write left this terminal's copy as it was:" << errorText(e);
    }
}

// Fills in exactly one of the two id fields. An id that does not fit the collection throws, so
// this has to run before the write is queued; otherwise an entry without a usable target would
// stay behind.
void CollectionCore::setTarget(QueuedOpTarget& target, const RecordId& id) const {
    if (description_->ids == CollectionDescription::Ids::Text) {
        target.remoteStringId = id.text();
        return;
    }
    const std::optional<std::int64_t> integer = id.toInteger();
    if (!integer)
        throw Exception(QStringLiteral("The record's id cannot be used in a request"), ErrorKind::Other);
    target.remoteId = *integer;
}

// Ends by throwing in every case: a refusal in the collection's own terms, a delete error in the
// server's words, or the original error unchanged.
void CollectionCore::fail(std::exception_ptr error, Kind kind) const {
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        const CollectionDescription& d = *description_;
        // The field errors go to the collection's refuse hook, as an empty object when the reply
        // has none. If the hook returns without throwing, the original error is rethrown at the
        // end.
        if (d.refuse && e.kind() == ErrorKind::Validation && kind != Kind::Remove) {
            const Json* errors = json::valueAt(e.body(), "errors");
            d.refuse(errors && errors->is_object() ? *errors : Json::object());
        }
        if (kind == Kind::Remove &&
            d.deleteErrors == CollectionDescription::DeleteErrors::InTheServersWords) {
            // An exception thrown inside this handler is not caught by the catch (...) beside it,
            // so it leaves the function. The text falls back from the reply body to the error's
            // own message and then to the collection's delete text.
            throw Exception(ServerEnvelope::messageOr(e.body(), e.message().value_or(failed(d, "delete"))),
                            e.kind());
        }
    } catch (...) {
    }
    std::rethrow_exception(error);
}

Json CollectionCore::replyRecord(const Json& body, const char* verb) const {
    const CollectionDescription& d = *description_;
    return ServerEnvelope::asObject(dataOf(d, std::move(body), failed(d, verb)));
}

// Accepts only an id that can be read and is not temporary, since a temporary one would pass for a
// row made offline. listRows calls this for the check alone and ignores the result.
RecordId CollectionCore::idOfRecord(const Json& record) const {
    const Json* id = json::valueAt(record, "id");
    std::optional<RecordId> parsed = id ? RecordId::fromJson(*id) : std::nullopt;
    if (!parsed || parsed->isTemporary()) {
        //% "The back office sent a record without its id"
        throw Exception(kv::tr("server_record_without_id"), ErrorKind::UnexpectedReply);
    }
    return *parsed;
}

// Finds the queue entry of a create that has not been sent. A row that names its entry is matched
// by that name alone; without such a mark the entry's temporary id is compared. nullopt means the
// create is no longer waiting.
std::optional<QString> CollectionCore::pendingCreateOf(const RecordId& id,
                                                       const std::optional<Json>& row) const {
    const Json* op = row ? json::valueAt(*row, kOfflineOpKey) : nullptr;
    const std::optional<QString> marked =
        op && op->is_string() ? std::optional(QString::fromStdString(op->get<std::string>())) : std::nullopt;
    for (const QueuedOp& queued : queue_->writesOf(description_->entity)) {
        if (queued.operation != kCreate) continue;
        // The row of the copy names its entry; a collection whose copy keeps no rows made offline
        // lists them under their entry's temporary id.
        if (marked ? queued.id == *marked : temporaryIdOf(queued) == id) return queued.id;
    }
    return std::nullopt;
}

RowWrite CollectionCore::saved(const RecordId& id, Json record, Json data) const {
    // A reply may leave out the id the caller already knows, as after an update. It is filled in
    // here because the copy finds its rows by it.
    if (!json::valueAt(record, "id"))
        record["id"] = id.toJson(description_->ids == CollectionDescription::Ids::Integer);
    // Checked before the copy is touched: a record the check rejects by throwing is never stored.
    checkRow_(record);
    const auto warning = keep([&record](CollectionCopy& copy) { copy.put(record); });
    return RowWrite{WriteStatus::Saved, id, record, std::move(data), warning};
}

// --- The server-first flow -------------------------------------------------------------------------

QCoro::Task<Json> CollectionCore::call(RequestOptions request, Kind kind) const {
    std::exception_ptr error;
    HttpResponse response;
    try {
        response = co_await client_->request(std::move(request));
    } catch (...) {
        error = std::current_exception();
    }
    // A network failure goes on to the offline steps; any other error reaches the caller in the
    // collection's own terms.
    if (error && !isNetworkException(error)) fail(error, kind);
    if (error) std::rethrow_exception(error);
    co_return std::move(response.data);
}

QCoro::Task<RowList> CollectionCore::listRows() {
    const auto self = keepAlive();
    const CollectionDescription& d = *description_;
    ServerFirst<RowList> flow{
        .server = [this, &d] { return call(request("GET", d.path, {}, {}, {}), Kind::List); },
        .keepCopy =
            [this, &d](Json body) {
                const QString failure = failed(d, "fetch");
                // Three shapes of reply are possible: the bare list, an envelope whose success
                // flag must hold, and an envelope from which the data is taken whatever the flag
                // says.
                const Json data = !d.envelope ? std::move(body)
                                  : d.listNeedsSuccess && d.successFlag
                                      ? ServerEnvelope::data(body, failure)
                                      : ServerEnvelope::dataIgnoringSuccess(body, failure);
                std::vector<Json> rows = JsonRecordList::recordsOf(ServerEnvelope::asListOfObjects(data));
                // Each row is checked before the copy is replaced, so one bad row fails the whole
                // listing and leaves the old copy in place.
                for (const Json& row : rows) {
                    idOfRecord(row);
                    checkRow_(row);
                }
                // Rows made here whose create still waits in the queue are not on the server yet.
                for (const Json& row : keptRows().value_or(std::vector<Json>{})) {
                    const std::optional<RecordId> id = RecordId::fromJson(row.value("id", Json()));
                    if (id && id->isTemporary() && pendingCreateOf(*id)) rows.push_back(row);
                }
                keepOffline([&rows](CollectionCopy& copy) { copy.replace(rows); });
                return RowList{std::move(rows), false};
            },
        .offline =
            [this](std::exception_ptr error) {
                std::optional<std::vector<Json>> kept = keptRows();
                // An empty copy is still an answer and gives an empty list. The network error is
                // raised only when there is no readable copy at all.
                if (!kept) std::rethrow_exception(error);
                // The flag is true here and false for rows fresh from the server, so callers can
                // tell the two apart.
                return RowList{std::move(*kept), true};
            },
    };
    co_return co_await runServerFirst(std::move(flow));
}

QCoro::Task<RowWrite> CollectionCore::createRow(Json payload, WriteOptions options) {
    const auto self = keepAlive();
    const CollectionDescription& d = *description_;
    checkPicture(options, d);
    // An id given by the caller is reused, which lets repeated tries of one create be recognised
    // as the same. Collections without request ids get an empty string, which switches off the
    // header and the tracking below.
    const QString requestId =
        d.createRequestIds ? options.requestId.value_or(QueuedOp::newRequestId()) : QString();
    RequestBody body =
        hasPicture(options)
            ? RequestBody(MultipartPayload::form(payload, *options.picture, MultipartPayload::Write::Create))
            : RequestBody(payload);
    ServerFirst<RowWrite> flow{
        .server = [this, r = request("POST", d.path, std::move(body), options.headers,
                                     requestId)] { return call(r, Kind::Create); },
        .keepCopy =
            [this](Json body) {
                return ServerEnvelope::readWriteReply(body, [&] {
                    Json record = replyRecord(body, "create");
                    const Json* given = json::valueAt(record, "id");
                    const std::optional<RecordId> givenId = given ? RecordId::fromJson(*given) : std::nullopt;
                    // Without a usable id the row cannot be stored in the copy. The create is
                    // still reported as saved, with an empty id, no row, the reply as data, and
                    // the warning that the copy is behind.
                    if (description_->createReplyMayLackId && (!givenId || givenId->isTemporary()))
                        return RowWrite{WriteStatus::Saved, RecordId(), nullptr, record, localCopyWarning()};
                    const RecordId id = idOfRecord(record);
                    return saved(id, record, record);
                });
            },
        .offline =
            [this, payload, options, requestId](std::exception_ptr error) {
                // An earlier try counts as well: if one with the id "r1" ended in a server error
                // and the next fails on the network, the create is queued as possibly taken.
                // amendCreate later refuses to change such an entry.
                const bool tried = mayBeTakenIds_.contains(requestId) || outcomeUnknown(error);
                return queueCreate(payload, options, requestId, !requestId.isEmpty() && tried);
            },
    };
    std::exception_ptr error;
    try {
        co_return co_await runServerFirst(std::move(flow));
    } catch (...) {
        error = std::current_exception();
    }
    // A try the server may have taken (a server error, a reply that does not read): queued later,
    // the create keeps the body it went with.
    if (!requestId.isEmpty() && outcomeUnknown(error)) mayBeTakenIds_.insert(requestId);
    std::rethrow_exception(error);
}

// The offline step is given as offlineLater because queueUpdate is a coroutine that waits for the
// copy and the queue. The payload is copied into that step since the request takes its own.
QCoro::Task<RowWrite> CollectionCore::updateRow(RecordId id, Json payload, WriteOptions options) {
    const auto self = keepAlive();
    // A row made offline is not on the server: its queued create takes the change.
    if (id.isTemporary()) co_return co_await amendCreate(id, std::move(payload), std::move(options));
    const CollectionDescription& d = *description_;
    checkPicture(options, d);
    const QString path = d.path + QLatin1Char('/') + id.pathSegment();
    // A form cannot be PUT with a file: it is POSTed and names the update in "_method".
    RequestOptions r =
        hasPicture(options)
            ? request("POST", path,
                      MultipartPayload::form(payload, *options.picture, MultipartPayload::Write::Update),
                      options.headers, {})
            : request("PUT", path, payload, options.headers, {});
    ServerFirst<RowWrite> flow{
        .server = [this, r = std::move(r)] { return call(r, Kind::Update); },
        .keepCopy =
            [this, id](Json body) {
                return ServerEnvelope::readWriteReply(body, [&] {
                    Json record = replyRecord(body, "update");
                    return saved(id, record, record);
                });
            },
        .offline = {},
        .offlineLater = [this, id, payload,
                         options](std::exception_ptr) { return queueUpdate(id, payload, options); },
    };
    co_return co_await runServerFirst(std::move(flow));
}

// A temporary row is withdrawn from the queue without a request. For other rows the copy changes
// only after the server has agreed or the delete has been queued.
QCoro::Task<RowWrite> CollectionCore::removeRow(RecordId id) {
    const auto self = keepAlive();
    if (id.isTemporary()) co_return co_await withdrawCreate(id);
    const CollectionDescription& d = *description_;
    const QString path = d.path + QLatin1Char('/') + id.pathSegment();
    ServerFirst<RowWrite> flow{
        .server = [this, path] { return call(request("DELETE", path, {}, {}, {}), Kind::Remove); },
        .keepCopy =
            [this, &d, id](Json body) {
                // A refusal ("success" false) leaves the copy: the record is still there.
                if (d.envelope && d.successFlag) {
                    // requireSuccess throws on a refusal, so the removal from the copy below is
                    // not reached.
                    ServerEnvelope::readWriteReply(
                        body, [&] { ServerEnvelope::requireSuccess(body, failed(d, "delete")); });
                }
                const auto warning = keep([&id](CollectionCopy& copy) { copy.remove(id); });
                return RowWrite{WriteStatus::Saved, id, nullptr, body, warning};
            },
        .offline = {},
        .offlineLater = [this, id](std::exception_ptr) { return queueRemove(id); },
    };
    co_return co_await runServerFirst(std::move(flow));
}

// Runs one of the actions named in the description. An unknown operation is a programming mistake
// and throws before anything is sent. A temporary row is turned away because there is no server id
// for the path, and an action cannot be folded into the queued create.
QCoro::Task<RowWrite> CollectionCore::actOnRow(RecordId id, QString operation, Json payload,
                                               WriteOptions options) {
    const auto self = keepAlive();
    const CollectionDescription& d = *description_;
    const CollectionAction* action = nullptr;
    for (const auto& a : d.actions) {
        // There is no early exit, so the last match would win if two actions had the same name.
        // The pointer leads into the shared description, which outlives the flow.
        if (a.operation == operation) action = &a;
    }
    if (!action)
        throw std::logic_error("no action " + operation.toStdString() + " on " + d.entity.toStdString());
    if (id.isTemporary()) throw Exception(notOnServerYetMessage(), ErrorKind::Cache);
    const QString path = d.path + QLatin1Char('/') + id.pathSegment() + QLatin1Char('/') + action->pathSuffix;
    const QString requestId =
        action->requestId ? options.requestId.value_or(QueuedOp::newRequestId()) : QString();
    ServerFirst<RowWrite> flow{
        .server = [this, r = request("POST", path, action->carriesBody ? RequestBody(payload) : RequestBody(),
                                     options.headers, requestId)] { return call(r, Kind::Action); },
        .keepCopy =
            [this, &d, action, id](Json body) {
                const QString failure = action->failure ? kv::tr(action->failure)
                                                        : QStringLiteral("Failed to ") + action->operation;
                return ServerEnvelope::readWriteReply(body, [&] {
                    Json data = dataOf(d, body, failure);
                    // When the reply is not the record itself, it is passed on as data and the
                    // copy stays as it was.
                    if (!action->replyIsRecord)
                        return RowWrite{WriteStatus::Saved, id, nullptr, data, std::nullopt};
                    return saved(id, ServerEnvelope::asObject(data), data);
                });
            },
        .offline = {},
        .offlineLater = [this, id, action, payload, requestId](
                            std::exception_ptr) { return queueAction(id, action, payload, requestId); },
    };
    co_return co_await runServerFirst(std::move(flow));
}

// --- Offline steps: the queue first, then the copy --------------------------------------------------

RowWrite CollectionCore::queueCreate(const Json& payload, const WriteOptions& options,
                                     const QString& requestId, bool mayBeTaken) {
    const CollectionDescription& d = *description_;
    Split s = split(payload);
    QueuedOpTarget target{.payload = s.plain, .secretFields = s.secrets};
    if (hasPicture(options) && d.pictures) target.imagePath = options.picture;
    if (!requestId.isEmpty()) target.requestId = requestId;
    target.mayBeTaken = mayBeTaken;
    target.shown = options.shown;
    // Queued before the copy is touched: the row needs the entry's id, and if queueing throws, no
    // row is left in the copy without a write behind it.
    const QueuedOp op = queue_->enqueue(d.entity, kCreate, std::move(target));

    const RecordId id = temporaryId();
    // The draft hook gets the plain part only, without the secret fields. A result that is not an
    // object is replaced by the plain payload so that the keys below can be set.
    Json row = d.draft ? d.draft(s.plain) : s.plain;
    if (!row.is_object()) row = s.plain;
    // Written after the draft so that the temporary id and the two markers override anything the
    // hook put there. The entry id stored under kOfflineOpKey is what pendingCreateOf and
    // queuedMarksOf follow back to the queue.
    row["id"] = id.toJson(d.ids == CollectionDescription::Ids::Integer);
    row[kOfflinePendingKey] = true;
    row[kOfflineOpKey] = op.id.toStdString();
    keepOffline([&row](CollectionCopy& copy) { copy.put(row); });
    return RowWrite{WriteStatus::Queued, id, row, nullptr, std::nullopt};
}

QCoro::Task<RowWrite> CollectionCore::queueUpdate(RecordId id, Json payload, WriteOptions options) {
    const auto self = keepAlive();
    const CollectionDescription& d = *description_;
    Split s = split(payload);
    QueuedOpTarget target{.payload = s.plain, .secretFields = s.secrets};
    setTarget(target, id);
    if (hasPicture(options) && d.pictures) target.imagePath = options.picture;
    // What the copy holds of the keys it changes, put back if the write is discarded.
    if (const std::optional<Json> kept = co_await findRowLater(id)) {
        target.before = Json::object();
        // Only the changed keys are remembered. With {"id": 7, "name": "A"} in the copy and
        // {"name": "B"} as the change, before becomes {"name": "A"}. A key the row did not have is
        // recorded as null.
        for (const auto& [key, value] : s.plain.items()) target.before[key] = kept->value(key, Json());
    }
    // The old values have been read by now; once the patch below runs they are gone from the copy.
    co_await queue_->enqueueWritten(d.entity, kUpdate, std::move(target));
    if (copy_) {
        const std::shared_ptr<CollectionCopy> copy = copy_;
        std::optional<QString> failure;
        try {
            co_await copy->patchLater(id, s.plain);
        } catch (const std::exception& e) {
            failure = errorText(e);
        }
        if (failure) {
            qCWarning(lcCollection).noquote()
                << "the queued" << d.entity << "write left this terminal's copy as it was:" << *failure;
        }
    }
    // Named before the co_await: g++ 12 destroys a temporary made inside the expression twice.
    std::optional<Json> patched = co_await findRowLater(id);
    // When the copy does not hold the row, the caller still gets one, made of the id and the
    // changed keys.
    if (!patched)
        patched = merged(Json{{"id", id.toJson(d.ids == CollectionDescription::Ids::Integer)}}, s.plain);
    co_return RowWrite{WriteStatus::Queued, id, std::move(*patched), nullptr, std::nullopt};
}

QCoro::Task<RowWrite> CollectionCore::queueRemove(RecordId id) {
    const auto self = keepAlive();
    QueuedOpTarget target;
    setTarget(target, id);
    // The record as the copy holds it, put back if the write is discarded.
    if (std::optional<Json> kept = co_await findRowLater(id)) target.before = std::move(*kept);
    // Queued first, so that the row stays in the copy if queueing throws. Its full content was
    // read before, because the removal below leaves nothing to restore from.
    queue_->enqueue(description_->entity, kDelete, std::move(target));
    keepOffline([&id](CollectionCopy& copy) { copy.remove(id); });
    co_return RowWrite{WriteStatus::Queued, id, nullptr, nullptr, std::nullopt};
}

QCoro::Task<RowWrite> CollectionCore::queueAction(RecordId id, const CollectionAction* action, Json payload,
                                                  QString requestId) {
    const auto self = keepAlive();
    Split s = split(payload);
    QueuedOpTarget target{.payload = s.plain, .secretFields = s.secrets};
    setTarget(target, id);
    if (!requestId.isEmpty()) target.requestId = requestId;
    // Read before the write is queued, so that the write is reported as soon as it is.
    std::optional<Json> row = co_await findRowLater(id);
    queue_->enqueue(description_->entity, action->operation, std::move(target));
    // An action without an offlineRow hook, or a row the copy does not hold, leaves the copy
    // alone; the result then carries the row as read, or null.
    if (row && action->offlineRow) {
        row = action->offlineRow(std::move(*row), s.plain);
        // The copy's row changed in one turn of the copy: no change given meanwhile is lost.
        keepOffline([&](CollectionCopy& copy) {
            // The hook runs a second time on the row as it stands when the copy applies the
            // change, while the result uses the row read earlier. The captures are by value
            // because a copy may run the function after this coroutine has ended.
            copy.change(id,
                        [offlineRow = action->offlineRow, plain = s.plain](Json kept) -> std::optional<Json> {
                            return offlineRow(std::move(kept), plain);
                        });
        });
    }
    co_return RowWrite{WriteStatus::Queued, id, row.value_or(Json()), nullptr, std::nullopt};
}

// Folds the change into the create still waiting in the queue, so the server receives one create
// with the final values. Between finding the entry and amending it there is no co_await, so this
// coroutine is not suspended in the middle.
QCoro::Task<RowWrite> CollectionCore::amendCreate(RecordId id, Json payload, WriteOptions options) {
    const auto self = keepAlive();
    if (hasPicture(options)) throw Exception(notOnServerYetMessage(), ErrorKind::Cache);
    const std::optional<Json> made = co_await findRowLater(id);
    const std::optional<QString> opId = pendingCreateOf(id, made);
    if (!opId) throw Exception(sentAlreadyMessage(), ErrorKind::Cache);
    Json queued;
    bool mayBeTaken = false;
    for (const QueuedOp& op : queue_->queue()) {
        if (op.id != *opId) continue;
        queued = op.payload;
        mayBeTaken = op.mayBeTaken;
    }
    // The server may have made it as it was sent: it goes as it is, and is changed once it is synced.
    if (mayBeTaken) throw Exception(notOnServerYetMessage(), ErrorKind::Cache);
    Split s = split(payload);
    // The queued payload stays the base: {"name": "A", "qty": 1} changed by {"qty": 2} is sent as
    // {"name": "A", "qty": 2}. Secrets travel separately and never enter the merged payload. A
    // false result means the entry could not be amended, and the copy is then left alone.
    if (!queue_->amend(*opId, merged(std::move(queued), s.plain), s.secrets, options.shown))
        throw Exception(sentAlreadyMessage(), ErrorKind::Cache);
    keepOffline([&](CollectionCopy& copy) { copy.patch(id, s.plain); });
    const std::optional<Json> row = co_await findRowLater(id);
    co_return RowWrite{WriteStatus::Queued, id, row.value_or(Json()), nullptr, std::nullopt};
}

// Drops a queued write and restores what it had changed in the copy. Returns false when no such
// write of this collection is queued or the queue does not discard it.
bool CollectionCore::discardWrite(const QString& opId) {
    std::optional<QueuedOp> write;
    // The entry is taken out of the list before discarding, since its operation and record id are
    // still needed once the queue has let it go.
    for (QueuedOp& queued : queuedWrites()) {
        if (queued.id == opId) write = std::move(queued);
    }
    if (!write) return false;
    const std::optional<Json> back = queue_->discard(opId);
    if (!back) return false;
    const std::optional<RecordId> id = recordOfWrite(*write);
    // An update gives back only the keys it changed, so they are patched in and the row's other
    // keys stay. An empty object means there is nothing to restore.
    if (write->operation == kUpdate && id && !back->empty())
        keepOffline([&](CollectionCopy& copy) { copy.patch(*id, *back); });
    // A delete took the whole record away, so the whole record is put back. The id must be
    // present, as the copy files its rows by it.
    if (write->operation == kDelete && id && back->contains("id"))
        keepOffline([&](CollectionCopy& copy) { copy.put(*back); });
    return true;
}

QCoro::Task<RowWrite> CollectionCore::withdrawCreate(RecordId id) {
    const auto self = keepAlive();
    const std::optional<Json> made = co_await findRowLater(id);
    const std::optional<QString> opId = pendingCreateOf(id, made);
    // The cancel must succeed before the row is removed. If the entry is gone or cannot be
    // cancelled, the row stays visible and the user is asked to refresh.
    if (!opId || !queue_->cancel(*opId)) throw Exception(sentAlreadyMessage(), ErrorKind::Cache);
    keepOffline([&id](CollectionCopy& copy) { copy.remove(id); });
    // Withdrawn and not Saved or Queued: no request was made and none is left waiting.
    co_return RowWrite{WriteStatus::Withdrawn, id, nullptr, nullptr, std::nullopt};
}

}  // namespace kv
