#include "core/offline/offline_queue_service.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPromise>

#include <algorithm>
#include <set>

#include <qcoro/qcorofuture.h>

#include "core/cache/local_json_cache.h"
#include "core/errors/error_helpers.h"
#include "core/json/json_fields.h"
#include "core/network/http_client.h"
#include "core/network/server_envelope.h"
#include "core/offline/record_id.h"
#include "core/time/clock.h"
#include "platform/private_file.h"
#include "platform/secure_store.h"

Q_LOGGING_CATEGORY(lcQueue, "kortiva.offlinequeue")

namespace kv {
namespace {

// The encrypted store's key holding the secret fields of queued writes, by entry id.
const QString kSecretsKey = QStringLiteral("offline_write_secrets");

bool holdsFields(const Json& fields) {
    return fields.is_object() && !fields.empty();
}

QString describe(const QueuedOp& op) {
    return QStringLiteral("%1.%2 %3").arg(op.entity, op.operation, op.id);
}

// What one write's request came to: the server's reply, and why it is not done when it is not.
struct Sent {
    std::optional<QString> refused;
    Json reply;
};

// Sends one write. Throws the client's error when the request itself failed, and an error whose
// outcome is unknown when a reply with the envelope neither reports success nor refuses (a page
// that is not the envelope at all): the server may have taken the write.
QCoro::Task<Sent> send(std::shared_ptr<HttpClient> client, QueueRoute route) {
    try {
        const HttpResponse response = co_await client->request(route.request);
        if (!route.envelope || ServerEnvelope::isSuccess(response.data))
            co_return Sent{std::nullopt, response.data};
        if (!ServerEnvelope::isRefusal(response.data)) {
            UnexpectedReplyException unread(QStringLiteral("The server's reply could not be read."));
            unread.setOutcomeUnknown();
            throw unread;
        }
        co_return Sent{
            ServerEnvelope::messageOr(response.data, QStringLiteral("the server did not report success")),
            response.data};
    } catch (const HttpException& e) {
        if (!route.goneIsDone || e.statusCode() != 404) throw;
    }
    co_return Sent{};  // already gone
}

// The server's words when it refused a write for good: a 4xx reply, except those that may pass on
// a later try (401: the terminal's credentials; 408: a time-out; 429: too many requests).
struct Refusal {
    QString reason;
    std::vector<QString> details;  // its messages about the fields, in its order
};

std::optional<Refusal> refusalOf(std::exception_ptr error) {
    if (!error) return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const HttpException& e) {
        const int status = e.statusCode().value_or(0);
        if (status < 400 || status > 499 || status == 401 || status == 408 || status == 429)
            return std::nullopt;
        Refusal refusal{extractHttpErrorMessage(e), {}};
        if (const Json* errors = json::valueAt(e.body(), "errors"); errors && errors->is_object()) {
            for (const auto& [field, messages] : errors->items()) {
                const Json list = messages.is_array() ? messages : Json::array({messages});
                for (const Json& message : list) {
                    refusal.details.push_back(message.is_string()
                                                  ? QString::fromStdString(message.get<std::string>())
                                                  : QString::fromStdString(field + ": " + message.dump()));
                }
            }
        }
        return refusal;
    } catch (...) {
    }
    return std::nullopt;
}

}  // namespace

const QString& OfflineQueueService::listName() {
    static const QString name = QStringLiteral("offline_write_queue");
    return name;
}

OfflineQueueService::OfflineQueueService(std::shared_ptr<HttpClient> client, std::shared_ptr<Clock> clock)
    : client_(std::move(client)), clock_(std::move(clock)) {}

void OfflineQueueService::addRoute(const QString& entity, const QString& operation,
                                   QueueRouteHandler handler) {
    routes_[{entity, operation}] = std::move(handler);
}

void OfflineQueueService::useTextIds(const QString& entity) {
    textIdEntities_.insert(entity);
}

bool OfflineQueueService::hasRoute(const QString& entity, const QString& operation) const {
    return routes_.contains({entity, operation});
}

std::optional<QString> OfflineQueueService::targetId(const QueuedOp& op) const {
    if (op.remoteStringId && textIdEntities_.contains(op.entity)) {
        if (!RecordId::isPlainToken(*op.remoteStringId)) return std::nullopt;
        return RecordId(*op.remoteStringId).pathSegment();
    }
    if (op.remoteId) return QString::number(*op.remoteId);
    return std::nullopt;
}

std::optional<QString> OfflineQueueService::recordOf(const QueuedOp& op) const {
    if (op.operation == QLatin1String("create")) return std::nullopt;
    const std::optional<QString> id = targetId(op);
    return op.entity + QLatin1Char('#') + id.value_or(QStringLiteral("?"));
}

std::optional<QString> OfflineQueueService::unsendable(const QueuedOp& op) const {
    if (op.operation == QLatin1String("create")) return std::nullopt;
    const bool textId = op.remoteStringId && textIdEntities_.contains(op.entity);
    if (textId && !RecordId::isPlainToken(*op.remoteStringId))
        return QStringLiteral("The record's id cannot be used in a request.");
    const bool temporary =
        textId ? RecordId(*op.remoteStringId).isTemporary() : op.remoteId && *op.remoteId < 0;
    if (temporary)
        return QStringLiteral(
            "The item was made offline and the server never gave it an id: refresh the list.");
    return std::nullopt;
}

void OfflineQueueService::park(quint64 key, const QString& reason, std::vector<QString> details,
                               int completed) {
    if (Entry* live = find(key)) {
        live->op.parkedReason = reason;
        live->op.parkedDetails = std::move(details);
    }
    persistAndNotifyOrStop(completed);
}

std::vector<QueuedOp> OfflineQueueService::parked() const {
    std::vector<QueuedOp> ops;
    for (const auto& entry : entries_) {
        if (entry.op.isParked()) ops.push_back(entry.op);
    }
    return ops;
}

std::optional<QueueRoute> OfflineQueueService::routeOf(const QueuedOp& op) const {
    const std::optional<QString> id = targetId(op);
    // Every operation but a create names its target.
    if (op.operation != QLatin1String("create") && !id) return std::nullopt;
    const auto it = routes_.find({op.entity, op.operation});
    if (it == routes_.end()) return std::nullopt;
    return it->second(op, id);
}

std::vector<QueuedOp> OfflineQueueService::writesOf(const QString& entity) const {
    std::vector<QueuedOp> ops;
    for (const auto& entry : entries_) {
        if (entry.op.entity == entity) ops.push_back(entry.op);
    }
    return ops;
}

std::size_t OfflineQueueService::waitingCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.op.isParked(); }));
}

std::vector<QueuedOp> OfflineQueueService::queue() const {
    std::vector<QueuedOp> ops;
    ops.reserve(entries_.size());
    for (const auto& entry : entries_) ops.push_back(entry.op);
    return ops;
}

void OfflineQueueService::load() {
    const QString file = LocalJsonCache::file(listName());
    std::vector<Entry> loaded;
    if (QFileInfo::exists(file)) {
        const std::optional<Json> json = LocalJsonCache::readJson(listName());
        if (!json || !json->is_array()) {
            // Keep the file for whoever can repair it; the next write would otherwise replace it.
            setAside(file, "is not a JSON list");
        } else {
            int bad = 0;
            for (std::size_t i = 0; i < json->size(); ++i) {
                try {
                    loaded.push_back({QueuedOp::fromJson((*json)[i]), nextKey_++});
                } catch (const std::exception& e) {
                    ++bad;
                    qCWarning(lcQueue).noquote()
                        << "queue entry" << i << "cannot be read and is left out:" << e.what();
                }
            }
            if (bad > 0) {
                setAside(file, "holds entries that cannot be read");
                entries_ = std::move(loaded);
                try {
                    persist();
                } catch (const FileWriteError& e) {
                    // The good entries are in memory and in the file set aside.
                    qCCritical(lcQueue).noquote()
                        << "the readable queue entries were not written back:" << e.what();
                }
                if (!entries_.empty()) notify();
                return;
            }
        }
    }
    const bool readInFull = QFileInfo::exists(file);
    entries_ = std::move(loaded);
    // Stored passwords and PINs are dropped only against a queue file read in full: a file set
    // aside may still be repaired and put back, and its staff writes need them.
    if (readInFull) pruneSecrets();
    if (!entries_.empty()) notify();
}

void OfflineQueueService::setSecretStore(std::shared_ptr<SecureStore> store) {
    secretStore_ = std::move(store);
}

void OfflineQueueService::pruneSecrets() {
    if (!secretStore_) return;
    try {
        Json secrets = readSecrets();
        std::vector<std::string> stale;
        for (const auto& [id, fields] : secrets.items()) {
            if (!find(QString::fromStdString(id))) stale.push_back(id);
        }
        if (stale.empty()) return;
        for (const auto& id : stale) secrets.erase(id);
        writeSecrets(secrets);
    } catch (const std::exception& e) {
        qCWarning(lcQueue).noquote() << "the secret fields of queued writes could not be tidied:" << e.what();
    }
}

Json OfflineQueueService::readSecrets() {
    const std::optional<QString> text = secretStore_->read(kSecretsKey);
    if (!text || text->isEmpty()) return Json::object();
    Json secrets = parseJsonOrDiscarded(text->toStdString());
    return secrets.is_object() ? secrets : Json::object();
}

void OfflineQueueService::writeSecrets(const Json& secrets) {
    if (secrets.empty()) {
        if (secretStore_->containsKey(kSecretsKey)) secretStore_->remove(kSecretsKey);
        return;
    }
    secretStore_->write(kSecretsKey, QString::fromStdString(secrets.dump()));
}

void OfflineQueueService::keepSecrets(const QString& opId, const Json& fields) {
    if (!secretStore_) {
        throw SecureStoreError("no encrypted store is set for the secret fields of queued writes");
    }
    Json secrets = readSecrets();
    Json& kept = secrets[opId.toStdString()];
    if (!kept.is_object()) kept = Json::object();
    for (const auto& [key, value] : fields.items()) kept[key] = value;
    writeSecrets(secrets);
}

void OfflineQueueService::forgetSecrets(const QString& opId) {
    if (!secretStore_) return;
    try {
        Json secrets = readSecrets();
        if (secrets.erase(opId.toStdString()) > 0) writeSecrets(secrets);
    } catch (const std::exception& e) {
        // Left for the next load to tidy.
        qCWarning(lcQueue).noquote() << "the secret fields of" << opId << "could not be removed:" << e.what();
    }
}

QueuedOp OfflineQueueService::withSecrets(const QueuedOp& op) {
    if (!secretStore_) return op;
    const Json secrets = readSecrets();
    const auto it = secrets.find(op.id.toStdString());
    if (it == secrets.end() || !it->is_object()) return op;
    QueuedOp sendable = op;
    for (const auto& [key, value] : it->items()) sendable.payload[key] = value;
    return sendable;
}

void OfflineQueueService::setAside(const QString& file, const char* why) {
    const QString stamp = clock_->now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = file + QStringLiteral(".") + stamp + QStringLiteral(".bad");
    for (int n = 2; QFileInfo::exists(target); ++n) {
        target = file + QStringLiteral(".%1-%2.bad").arg(stamp).arg(n);
    }
    if (QFile::rename(file, target)) {
        qCWarning(lcQueue).noquote() << "the queue file" << why << "; kept as" << target;
    } else {
        qCWarning(lcQueue).noquote() << "the queue file" << why << "and could not be set aside as" << target;
    }
}

QueuedOp OfflineQueueService::enqueue(const QString& entity, const QString& operation,
                                      QueuedOpTarget target) {
    const QueuedOp op = makeEntry(entity, operation, std::move(target));
    const quint64 key = nextKey_++;
    entries_.push_back({op, key});
    try {
        persist();
    } catch (...) {
        // Not in the file, so not queued: a restart would lose it, and the caller must know.
        remove(key);
        forgetSecrets(op.id);
        throw;
    }
    notify();
    return op;
}

QCoro::Task<QueuedOp> OfflineQueueService::enqueueWritten(QString entity, QString operation,
                                                          QueuedOpTarget target) {
    const auto self = keepAlive();
    const QueuedOp op = makeEntry(entity, operation, std::move(target));
    const quint64 key = nextKey_++;
    entries_.push_back({op, key, false});
    const std::exception_ptr failure = (co_await persistOnWriter()).failure;
    if (!failure) {
        if (Entry* entry = find(key)) entry->inFile = true;
    } else {
        // Not in the file, so not queued (as enqueue): the file is written again without it.
        remove(key);
        forgetSecrets(op.id);
        [[maybe_unused]] const Written again = co_await persistOnWriter();
        std::rethrow_exception(failure);
    }
    notify();
    co_return op;
}

QueuedOp OfflineQueueService::makeEntry(const QString& entity, const QString& operation,
                                        QueuedOpTarget target) {
    QueuedOp op;
    const QDateTime now = clock_->now();
    op.id = QStringLiteral("%1_%2").arg(now.toMSecsSinceEpoch()).arg(entries_.size());
    op.entity = entity;
    op.operation = operation;
    op.remoteId = target.remoteId;
    op.remoteStringId = std::move(target.remoteStringId);
    op.payload = target.payload.is_object() ? std::move(target.payload) : Json::object();
    op.imagePath = std::move(target.imagePath);
    op.requestId = std::move(target.requestId);
    op.mayBeTaken = op.requestId && target.mayBeTaken;
    if (target.shown.is_object()) op.shown = std::move(target.shown);
    if (target.before.is_object()) op.before = std::move(target.before);
    op.createdAt = now.toLocalTime();
    op.retryCount = 0;
    // Kept before the entry exists, so that a store that cannot keep them queues nothing.
    if (holdsFields(target.secretFields)) keepSecrets(op.id, target.secretFields);
    return op;
}

bool OfflineQueueService::amend(const QString& opId, Json payload, Json secretFields, Json shown) {
    Entry* entry = find(opId);
    if (!entry || entry->key == sending_) return false;
    // Its request id goes with the payload the server may hold, and no other.
    if (entry->op.mayBeTaken && (payload != entry->op.payload || holdsFields(secretFields))) return false;
    if (holdsFields(secretFields)) keepSecrets(opId, secretFields);
    const QueuedOp previous = entry->op;
    entry->op.payload = payload.is_object() ? std::move(payload) : Json::object();
    if (shown.is_object()) entry->op.shown = std::move(shown);
    // Changed, it may be taken now: it goes again at the next run.
    entry->op.parkedReason.reset();
    entry->op.parkedDetails.clear();
    try {
        persist();
    } catch (...) {
        if (Entry* same = find(opId)) same->op = previous;
        throw;
    }
    notify();
    return true;
}

bool OfflineQueueService::sendAgain(const QString& opId) {
    Entry* entry = find(opId);
    if (!entry || entry->key == sending_) return false;
    return amend(opId, entry->op.payload);
}

bool OfflineQueueService::cancel(const QString& opId) {
    return discard(opId).has_value();
}

std::optional<Json> OfflineQueueService::discard(const QString& opId) {
    Entry* entry = find(opId);
    if (!entry || entry->key == sending_) return std::nullopt;
    const auto at = entry - entries_.data();
    const std::vector<Entry> kept = entries_;
    const std::optional<QString> record = recordOf(entry->op);
    Json back = entry->op.before.is_object() ? entry->op.before : Json::object();
    // A later write of the record that changes a key changes it from what this one found.
    for (auto later = entries_.begin() + at + 1; record && later != entries_.end(); ++later) {
        if (recordOf(later->op) != record) continue;
        for (auto key = back.begin(); key != back.end();) {
            if (!later->op.payload.contains(key.key())) {
                ++key;
                continue;
            }
            if (later->op.before.is_object()) later->op.before[key.key()] = key.value();
            key = back.erase(key);
        }
    }
    remove(entry->key);
    try {
        persist();
    } catch (...) {
        // Still in the file, so still queued.
        entries_ = kept;
        throw;
    }
    forgetSecrets(opId);
    notify();
    return back;
}

void OfflineQueueService::onTaken(const QString& entity,
                                  std::function<void(const QueuedOp& write, const Json& reply)> taken) {
    taken_[entity].push_back(std::move(taken));
}

QCoro::Task<int> OfflineQueueService::processQueue() {
    if (entries_.empty() && !replayLock_.isLocked()) co_return 0;
    const auto self = keepAlive();
    // One replay at a time: two runs side by side would send the same write twice.
    const auto turn = co_await replayLock_.lock();
    if (entries_.empty()) co_return 0;
    ReplayReport report;
    const int completed = co_await replayOnce(report);
    replays_.emit(report);
    co_return completed;
}

QCoro::Task<int> OfflineQueueService::replayOnce(ReplayReport& report) {
    if (entries_.empty()) co_return 0;
    const auto self = keepAlive();
    auto client = client_;
    // Writes queued from here on wait for the next run.
    std::vector<Entry> snapshot = entries_;
    std::set<QString> heldRecords;  // records with a write still queued in this run
    auto hold = [&](const QueuedOp& op) {
        if (auto record = recordOf(op)) heldRecords.insert(*record);
    };

    int completed = 0;
    for (const Entry& entry : snapshot) {
        // The entry as it stands now: it may have been amended, or cancelled, while earlier ones
        // were on their way.
        const Entry* current = find(entry.key);
        if (!current) continue;
        if (!current->inFile) {
            hold(current->op);
            continue;
        }
        const QueuedOp op = current->op;
        if (op.isParked()) continue;  // shown until it is amended or cancelled
        const auto record = recordOf(op);
        if (record && heldRecords.contains(*record)) {
            qCInfo(lcQueue).noquote() << describe(op) << "waits behind an earlier write to the same record";
            hold(op);
            continue;
        }
        if (const std::optional<QString> problem = unsendable(op)) {
            qCWarning(lcQueue).noquote() << describe(op) << "is never sent and is set aside:" << *problem;
            park(entry.key, *problem, {}, completed);
            if (const Entry* parked = find(entry.key)) report.refused.push_back(parked->op);
            continue;
        }
        const std::optional<QueueRoute> route = routeOf(op);
        if (!route) {
            qCWarning(lcQueue).noquote() << describe(op) << "cannot be sent by this version; it stays queued";
            hold(op);
            continue;
        }

        std::optional<QString> refused;
        Json reply;
        std::exception_ptr error;
        sending_ = entry.key;
        try {
            // Secret fields join the payload only for the request itself.
            const QueuedOp sendable = withSecrets(op);
            QueueRoute request = *route;
            if (sendable.payload != op.payload) request = *routeOf(sendable);
            if (op.requestId) request.request.setHeader(QueuedOp::requestIdHeader(), op.requestId->toUtf8());
            Sent sent = co_await send(client, std::move(request));
            refused = std::move(sent.refused);
            reply = std::move(sent.reply);
        } catch (...) {
            error = std::current_exception();
        }
        sending_.reset();

        if (!refused && !error) {
            tellTaken(op, reply);
            // The server now holds what it changed: an earlier write of the record discarded later
            // does not put those keys back.
            for (Entry& earlier : entries_) {
                if (!record || earlier.key == entry.key) break;
                if (!earlier.op.before.is_object() || recordOf(earlier.op) != record) continue;
                for (const auto& [key, value] : op.payload.items()) earlier.op.before.erase(key);
            }
            remove(entry.key);
            forgetSecrets(op.id);
            ++completed;
            report.sent.push_back(op);
            // The server has it: the queue in memory no longer sends it, but until the file says so
            // a restart would send it again. No further write goes out while the file cannot follow.
            persistAndNotifyOrStop(completed);
            continue;
        }
        if (Entry* live = find(entry.key)) {
            ++live->op.retryCount;
            if (live->op.requestId && outcomeUnknown(error)) live->op.mayBeTaken = true;
        }
        if (std::optional<Refusal> refusal = refusalOf(error)) {
            qCWarning(lcQueue).noquote()
                << describe(op) << "was refused by the server and is set aside:" << refusal->reason;
            park(entry.key, refusal->reason, std::move(refusal->details), completed);
            if (const Entry* parked = find(entry.key)) report.refused.push_back(parked->op);
            continue;
        }
        persistAndNotifyOrStop(completed);
        hold(op);
        if (error && isNetworkException(error)) {
            report.unreachable = true;
            qCInfo(lcQueue).noquote()
                << describe(op)
                << "could not reach the server; the replay stops here:" << friendlyErrorMessage(error);
            break;
        }
        qCWarning(lcQueue).noquote() << describe(op)
                                     << "failed:" << (error ? friendlyErrorMessage(error) : *refused);
    }
    co_return completed;
}

void OfflineQueueService::tellTaken(const QueuedOp& op, const Json& reply) {
    const auto listeners = taken_.find(op.entity);
    if (listeners == taken_.end()) return;
    for (const auto& taken : listeners->second) {
        try {
            taken(op, reply);
        } catch (const std::exception& e) {
            qCWarning(lcQueue).noquote()
                << describe(op) << "was taken, but what follows it here failed:" << errorText(e);
        }
    }
}

OfflineQueueService::Entry* OfflineQueueService::find(quint64 key) {
    for (auto& entry : entries_) {
        if (entry.key == key) return &entry;
    }
    return nullptr;
}

OfflineQueueService::Entry* OfflineQueueService::find(const QString& opId) {
    for (auto& entry : entries_) {
        if (entry.op.id == opId) return &entry;
    }
    return nullptr;
}

void OfflineQueueService::remove(quint64 key) {
    std::erase_if(entries_, [key](const Entry& e) { return e.key == key; });
}

void OfflineQueueService::persist() {
    // After the writes given to the writer thread, so that the file ends with this one.
    if (writer_) writer_->waitForDone();
    Json list = Json::array();
    for (const auto& entry : entries_) list.push_back(entry.op.toJson());
    LocalJsonCache::write(listName(), list);
}

QCoro::Task<OfflineQueueService::Written> OfflineQueueService::persistOnWriter() {
    if (!writer_) {
        writer_ = std::make_shared<QThreadPool>();
        writer_->setMaxThreadCount(1);  // one write at a time, in the order given
    }
    Json list = Json::array();
    for (const auto& entry : entries_) list.push_back(entry.op.toJson());
    auto promise = std::make_shared<QPromise<Written>>();
    QFuture<Written> written = promise->future();
    promise->start();
    writer_->start([promise, list = std::move(list)] {
        Written outcome;
        try {
            LocalJsonCache::write(listName(), list);
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        promise->addResult(outcome);
        promise->finish();
    });
    co_return co_await written;
}

void OfflineQueueService::persistAndNotifyOrStop(int completed) {
    std::optional<QueueFileError> failure;
    try {
        persist();
    } catch (const FileWriteError& e) {
        qCCritical(lcQueue).noquote() << "the queue file cannot be written; the replay stops after"
                                      << completed << "completed writes:" << e.what();
        failure.emplace(completed, QString::fromUtf8(e.what()));
    }
    notify();  // the queue in memory did change
    if (failure) throw *failure;
}

void OfflineQueueService::notify() {
    changes_.emit(entries_.size());
}

}  // namespace kv
