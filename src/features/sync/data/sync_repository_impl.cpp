#include "features/sync/data/sync_repository_impl.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <condition_variable>
#include <coroutine>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "core/database/text.h"
#include "core/errors/error_helpers.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/json/json_fields.h"
#include "core/network/server_envelope.h"
#include "core/util/freed_memory.h"
#include "features/database/catalog_staging.h"
#include "features/database/order_tables.h"
#include "features/device/data/auth_interceptor.h"
#include "features/sync/data/catalog_pull_reader.h"
#include "features/sync/data/order_dto.h"
#include "features/sync/data/sync_bookmarks.h"

Q_LOGGING_CATEGORY(lcSync, "kortiva.sync")

namespace kv {
namespace {

// The server took an order but this terminal could not mark it sent (its database refused the
// write): the order is still pending here and goes up again, so the failure must be shown.
class UnrecordedAcknowledgement : public Exception {
public:
    explicit UnrecordedAcknowledgement(QString message) : Exception(std::move(message), ErrorKind::Cache) {}
};

// What the worker thread of a pull hands back.
struct PullOutcome {
    CatalogPullReader::Result import;
    db::ProductTextsUpdate search;
    std::exception_ptr error;
};

// The reply of a pull on its way from the network to the import: each piece handed over by the
// window's thread is queued for a writer thread of the spool's own, which writes the pieces in the
// order they came to a private temporary file; the import's worker reads it back as far as it has
// been written, waiting for more. The window's thread only copies a piece into the queue, and no
// side holds the reply in memory (the queue holds what the disk has not taken yet).
class ReplySpool {
public:
    // Thrown to the worker when the reply will not come whole: the request's error is the one told.
    struct Abandoned : std::exception {
        const char* what() const noexcept override { return "the catalogue reply did not come whole"; }
    };

    ~ReplySpool() {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        queued_.notify_one();
        if (writer_.joinable()) writer_.join();
        discard();
    }

    bool open(const QString& folder) {
        file_.setFileTemplate(QDir(folder).filePath(QStringLiteral("catalog-pull-XXXXXX")));
        file_.setAutoRemove(false);  // its name goes with discard(), before the pull tells its end
        if (!file_.open()) return false;
        name_ = file_.fileName();
        reader_.setFileName(name_);
        if (!reader_.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            discard();
            return false;
        }
        writer_ = std::thread([this] { writeQueued(); });
        return true;
    }
    // The file's name goes, so that nothing of the pull is left beside the database once it has
    // told how it ended. Its handles stay open (the writer may still be at a piece): the room the
    // reply took is given back when they close, with the spool, off the window's thread. Once; by
    // the import's worker when it is over, or by the spool when it goes.
    void discard() {
        QString name;
        {
            const std::lock_guard lock(mutex_);
            name = std::exchange(name_, QString());
        }
        if (!name.isEmpty() && !QFile::remove(name))
            qCWarning(lcSync).noquote() << "the catalogue reply's file" << name << "could not be removed";
    }

    // A piece of the reply, on the window's thread; false once the import no longer reads or the
    // file refused a piece.
    bool append(QByteArrayView piece) {
        {
            const std::lock_guard lock(mutex_);
            if (readerStopped_) {
                refused_ = true;
                return false;
            }
            if (writeFailed_) return false;
            queue_.emplace_back(piece.data(), piece.size());
        }
        queued_.notify_one();
        return true;
    }
    // The reply came whole: the reader reads to the end of what the writer writes.
    void finish() { end(received_); }
    void fail() { end(failed_); }
    // Whether the file refused a piece (no room on the disk): the reply could not be taken in.
    bool writeFailed() {
        const std::lock_guard lock(mutex_);
        return writeFailed_;
    }
    // Whether it refused it for want of room.
    bool outOfSpace() {
        const std::lock_guard lock(mutex_);
        return writeErrno_ == ENOSPC || writeErrno_ == EDQUOT || writeErrno_ == EFBIG;
    }

    // On the worker: waits until the reply has come whole and is written, or will not; whether it
    // did. An import into the database holds its write lock while it runs: begun before the last
    // byte, it would hold it for as long as the network takes, and a sale saved meanwhile would
    // wait past its busy timeout.
    bool waitWhole() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return writtenAll_ || failed_ || writeFailed_; });
        return writtenAll_;
    }
    // On the worker: the next bytes, waiting until they are written; 0 at the end of the reply.
    std::size_t read(char* into, std::size_t room) {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return written_ > readAt_ || writtenAll_ || failed_ || writeFailed_; });
        if (written_ == readAt_) {
            if (failed_ || writeFailed_) throw Abandoned();
            return 0;
        }
        const qint64 n = std::min<qint64>(static_cast<qint64>(room), written_ - readAt_);
        lock.unlock();
        if (reader_.read(into, n) != n) throw Abandoned();
        readAt_ += n;
        return static_cast<std::size_t>(n);
    }
    // The import is over (done or failed): more of the reply is refused, which ends the request.
    void stopReading() {
        {
            const std::lock_guard lock(mutex_);
            readerStopped_ = true;
            queue_.clear();
        }
        queued_.notify_one();
    }
    bool refusedForReader() {
        const std::lock_guard lock(mutex_);
        return refused_;
    }

private:
    void end(bool& flag) {
        {
            const std::lock_guard lock(mutex_);
            flag = true;
        }
        queued_.notify_one();
        ready_.notify_one();
    }

    // The writer thread: the queued pieces, in order, until the reply ends or the spool goes.
    void writeQueued() {
        std::unique_lock lock(mutex_);
        for (;;) {
            queued_.wait(lock, [this] { return !queue_.empty() || received_ || failed_ || closing_; });
            if (closing_) return;
            if (queue_.empty()) {
                if (received_) writtenAll_ = true;
                ready_.notify_one();
                return;
            }
            QByteArray piece = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            const qint64 size = piece.size();
            errno = 0;
            const bool ok = file_.write(piece) == size && file_.flush();
            const int failure = errno;  // the system's reason, on this thread
            piece = QByteArray();
            lock.lock();
            if (!ok) {
                writeFailed_ = true;
                writeErrno_ = failure;
                queue_.clear();
                ready_.notify_one();
                return;
            }
            written_ += size;
            ready_.notify_one();
        }
    }

    QTemporaryFile file_;  // the writer thread's alone once it runs
    QString name_;         // the file's, until discard() removed it
    QFile reader_;         // the worker's own handle
    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable queued_;  // wakes the writer
    std::condition_variable ready_;   // wakes the reader
    std::deque<QByteArray> queue_;
    qint64 written_ = 0;
    qint64 readAt_ = 0;  // the worker's alone
    bool received_ = false, failed_ = false, closing_ = false;
    bool writtenAll_ = false, writeFailed_ = false, readerStopped_ = false, refused_ = false;
    int writeErrno_ = 0;
};

// Tells the caller of a pull how far it has come: the bytes received (on the window's thread), the
// bytes read and products written (on the worker, handed over to the window's thread), at most
// every CatalogPullOptions::kProgressIntervalMs; nothing after the pull ended.
class ProgressReport : public std::enable_shared_from_this<ProgressReport> {
public:
    explicit ProgressReport(std::function<void(const PullProgress&)> listener)
        : listener_(std::move(listener)) {
        sinceLast_.start();
    }

    void received(qint64 bytes, qint64 total) {
        now_.bytesReceived = bytes;
        if (total > 0) now_.bytesTotal = total;
        tell(false);
    }
    void read(std::uint64_t bytes, std::int64_t products) {
        if (!listener_) return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = shared_from_this(), bytes, products] {
                self->now_.bytesRead = static_cast<std::int64_t>(bytes);
                self->now_.products = products;
                self->tell(false);
            },
            Qt::QueuedConnection);
    }
    void end() { ended_ = true; }

private:
    void tell(bool always) {
        if (!listener_ || ended_) return;
        if (!always && sinceLast_.elapsed() < CatalogPullOptions::kProgressIntervalMs) return;
        sinceLast_.restart();
        listener_(now_);
    }

    std::function<void(const PullProgress&)> listener_;
    PullProgress now_;
    QElapsedTimer sinceLast_;
    bool ended_ = false;
};

// A full pull: the whole catalogue goes into a copy of its own as the reply arrives, and the
// database is locked only while the copy takes the old catalogue's place.
//
// Over an empty catalogue the search's texts are read from the sealed copy, which holds the very
// rows (ids included) that the replace puts in place, while the replace runs. Over a stored one the
// replace writes only the rows that differ, and names the products it wrote: the search then takes
// those again one by one, as after a delta (nothing at all when the catalogue came back as it was),
// and builds its texts again only when too many changed.
void replaceThroughCopy(ReplySpool& spool, db::SqliteConnection& connection,
                        const CatalogPullReader::Source& source, const CatalogPullReader::Progress& progress,
                        PullOutcome& outcome) {
    QElapsedTimer stage;
    stage.start();
    db::CatalogStaging staging(connection);
    outcome.import = CatalogPullReader::import(source, staging.copy(), db::CatalogWriter::Mode::Stage,
                                               progress, staging.known(), &staging.variantsCopy());
    const qint64 readMs = stage.restart();
    if (!spool.waitWhole()) throw ReplySpool::Abandoned();
    spool.stopReading();
    staging.startSealing();
    const qint64 sealMs = stage.restart();
    qint64 replaceMs = 0;
    if (staging.known()) {
        outcome.import.tables = staging.replace(outcome.import.counts);
        replaceMs = stage.restart();
        outcome.search = db::ProductTextsUpdate::after(connection, staging.writtenProducts());
    } else {
        // Opened here, before the replace reads the copy too: opening puts the file in WAL mode,
        // which lets both read it at once.
        auto reader = std::make_shared<db::SqliteConnection>(staging.path(), nullptr,
                                                             db::ConnectionOptions{.trackRows = false});
        reader->ensureOpen();
        // Once the copy's rows are in place the texts read them from the database, not from the
        // copy (which goes when the pull ends).
        auto texts = std::async(std::launch::async, [&staging, reader, path = connection.path()]() mutable {
            staging.attachSealedVariants(*reader);
            auto update = db::ProductTextsUpdate::after(*reader, nullptr);
            reader.reset();
            if (update.texts) update.texts->readRowsFrom(path);
            return update;
        });
        try {
            outcome.import.tables = staging.replace(outcome.import.counts);
        } catch (...) {
            texts.wait();
            throw;
        }
        replaceMs = stage.restart();
        outcome.search = texts.get();
    }
    qCInfo(lcSync).noquote() << "full pull: the reply read into the copy in" << readMs << "ms, its indexes"
                             << sealMs << "ms (the variants' made beside the replace), the replace"
                             << replaceMs << "ms (the write lock held at most"
                             << qRound(staging.writeLockMs()) << "ms at once), the search's texts"
                             << stage.elapsed() << "ms more"
                             << (outcome.search.texts ? "(built again)" : "(row by row)");
}

// After the import's commit: a full replace gives the pages it freed back and empties the log, a
// delta empties the log. The pull is done by then, so a failure here is only logged.
void settleFile(db::SqliteConnection& connection, db::CatalogWriter::Mode mode) {
    try {
        if (mode == db::CatalogWriter::Mode::Replace) {
            connection.reclaimFreePages();
        } else {
            connection.checkpoint();
        }
    } catch (const std::exception& e) {
        qCWarning(lcSync).noquote() << "the database file was not compacted after the pull:" << e.what();
    }
}

}  // namespace

const QString& SyncRepositoryImpl::authFailedMessage() {
    static const QString m = QStringLiteral("Auth Failed during Order Sync");
    return m;
}

SyncRepositoryImpl::SyncRepositoryImpl(std::shared_ptr<PosDatabase> database,
                                       std::shared_ptr<DeviceRepository> device,
                                       std::shared_ptr<OrderRepository> orders,
                                       std::shared_ptr<HttpClient> client, std::shared_ptr<SecureStore> store,
                                       std::shared_ptr<Clock> clock)
    : database_(std::move(database)),
      device_(std::move(device)),
      orders_(std::move(orders)),
      client_(std::move(client)),
      store_(std::move(store)),
      clock_(std::move(clock)) {}

// --- Catalogue pull ------------------------------------------------------------------------------

QCoro::Task<> SyncRepositoryImpl::syncCatalog(CatalogPullOptions options) {
    try {
        co_await pullCatalog(std::move(options));
    } catch (const Failure&) {
        throw;
    } catch (const HttpException& e) {
        throw ServerFailure(extractHttpErrorMessage(e));
    } catch (const db::DatabaseError& e) {
        // This terminal's own: a full disk is told as such, never as the server's.
        if (e.isDiskFull()) throw StorageFailure(true);
        throw ServerFailure(friendlyErrorMessage(e));
    } catch (const std::exception& e) {
        if (errorKind(e) == ErrorKind::Storage) throw StorageFailure::of(e);  // the bookmarks' store
        throw ServerFailure(friendlyErrorMessage(e));
    }
}

QCoro::Task<> SyncRepositoryImpl::pullCatalog(CatalogPullOptions options) {
    // The reply and the import's worker outlive whoever let go of this repository meanwhile: what
    // they bring is still written, the search handed its texts and the bookmark moved.
    const auto self = keepAlive();
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) throw ServerFailure(QStringLiteral("Terminal not authorized"));

    bool full = options.full;
    QString since;
    if (!full) {
        if (options.since) {
            since = SyncBookmarks::format(*options.since);
        } else if (const auto stored = store_->read(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
                   stored && SyncBookmarks::parse(*stored)) {
            since = *stored;
        }
        full = since.isEmpty();
    }

    // Taken before the request: whatever the server changes from here on is newer than the bookmark.
    const QDateTime startedAt = clock_->now();
    QueryParams query;
    if (!full) query.emplace_back(QStringLiteral("since"), since);
    RequestOptions request{QStringLiteral("GET"), QString::fromLatin1(kPullPath), query,
                           AuthInterceptor::credentialHeaders(*terminal)};
    request.decodeJson = false;  // read as it comes by the import, never held
    request.bulk = true;         // the whole catalogue: the long deadline of bulk transfers

    // The reply goes to a private file beside the database as it arrives. A full pull's worker reads
    // it from there as it is written, into a scratch copy of the catalogue, which then replaces the
    // catalogue in one short transaction; a delta's worker waits until the reply is whole, then
    // writes it in one transaction. Either runs on a connection of its own: the window keeps
    // painting and reading the previous catalogue until the commit. Nothing is written when any
    // part of the reply is wrong.
    // The spool goes off the window's thread: closing the file of a whole catalogue's reply (hundreds
    // of MiB), which gives its room back, takes the system a while. Its name goes before the pull
    // ends, by the worker.
    auto spool =
        std::shared_ptr<ReplySpool>(new ReplySpool, [](ReplySpool* s) { freeAside([s] { delete s; }); });
    if (!spool->open(QFileInfo(database_->path()).absolutePath())) {
        throw Exception(QStringLiteral("The catalogue could not be received: no room for a temporary file."),
                        ErrorKind::Storage);
    }
    auto progress = std::make_shared<ProgressReport>(std::move(options.onProgress));
    request.bodySink = [spool](QByteArrayView piece) { return spool->append(piece); };
    request.onProgress = [progress](qint64 received, qint64 total) { progress->received(received, total); };

    const auto database = database_;
    auto connection = std::shared_ptr<db::SqliteConnection>(database->openWorkerConnection());
    const auto mode = full ? db::CatalogWriter::Mode::Replace : db::CatalogWriter::Mode::Merge;
    // Named before the co_await: g++ 12 destroys a temporary made inside a co_await expression twice.
    auto work = [spool, connection = std::move(connection), mode, progress]() mutable {
        auto result = std::make_shared<PullOutcome>();
        try {
            // A delta names the products it wrote, which the search reads again one by one; a full
            // pull has the search's texts built here from the rows it puts in place.
            std::optional<db::ProductChangeLog> written;
            if (mode == db::CatalogWriter::Mode::Merge) written.emplace(*connection);
            // Room for the pages of a large import: fewer of them are written to the log twice.
            connection->executeScript("PRAGMA cache_size = -65536");
            const CatalogPullReader::Source source = [&spool](char* into, std::size_t room) {
                return spool->read(into, room);
            };
            const CatalogPullReader::Progress told = [&progress](std::uint64_t bytes, std::int64_t products) {
                progress->read(bytes, products);
            };
            if (mode == db::CatalogWriter::Mode::Replace) {
                replaceThroughCopy(*spool, *connection, source, told, *result);
            } else {
                spool->waitWhole();
                result->import = CatalogPullReader::import(source, *connection, mode, told);
                spool->stopReading();
                result->search = db::ProductTextsUpdate::after(*connection, written ? &*written : nullptr);
            }
            written.reset();
            settleFile(*connection, mode);

        } catch (...) {
            result->error = std::current_exception();
        }
        spool->stopReading();
        spool->discard();
        connection.reset();
        // What the reply's reading and writing took (tens of MiB for a large catalogue) goes back.
        returnFreedMemory();
        return result;
    };
    database->productSearch().beginExternalBuild();
    QFuture<std::shared_ptr<PullOutcome>> running = QtConcurrent::run(std::move(work));
    std::exception_ptr requestError;
    try {
        co_await client_->request(std::move(request));
        spool->finish();
    } catch (...) {
        requestError = std::current_exception();
        spool->fail();
    }
    const std::shared_ptr<PullOutcome> outcome = co_await running;
    progress->end();
    // The file refused a piece of the reply (the disk is full): this terminal's failure, whether the
    // request was cut for it or had ended, never the server's.
    if (spool->writeFailed()) {
        qCWarning(lcSync).noquote() << "the catalogue reply could not be written beside the database";
        database->productSearch().abandonExternalBuild();
        throw StorageFailure(spool->outOfSpace());
    }
    // The reply's own failure comes first, unless the reply was cut because the import had stopped.
    if (requestError && !(outcome->error && spool->refusedForReader())) {
        database->productSearch().abandonExternalBuild();
        std::rethrow_exception(requestError);
    }
    if (outcome->error) {
        database->productSearch().abandonExternalBuild();
        std::rethrow_exception(outcome->error);
    }

    std::shared_ptr<db::ProductTexts> replaced =
        database->productSearch().adopt(std::move(outcome->search), outcome->import.tables);
    if (replaced) {
        // Freed off this thread: the last owner is the task, which runs and ends on the pool.
        auto freeing = QtConcurrent::run([texts = std::move(replaced)]() mutable {
            texts.reset();
            returnFreedMemory();
        });
    }
    recordSync(startedAt, full);
    const auto& counts = outcome->import.counts;
    qCInfo(lcSync).noquote() << (full ? "full" : "delta") << "catalogue pull:" << counts.categories
                             << "categories," << counts.products << "products," << counts.variants
                             << "variants," << counts.customers << "customers";
}

void SyncRepositoryImpl::recordSync(const QDateTime& startedAt, bool full) {
    const QString text = SyncBookmarks::format(startedAt);
    store_->write(QString::fromLatin1(SyncBookmarks::kLastDeltaKey), text);
    if (full) store_->write(QString::fromLatin1(SyncBookmarks::kLastFullKey), text);
}

std::optional<QDateTime> SyncRepositoryImpl::getLastDeltaSyncTime() {
    const auto text = store_->read(QString::fromLatin1(SyncBookmarks::kLastDeltaKey));
    if (!text) return std::nullopt;
    return SyncBookmarks::parse(*text);
}

Json SyncRepositoryImpl::getSettings() {
    Json settings = Json::object();
    for (const auto& row : database_->settings().select()) {
        const Json* value = json::valueAt(row.value, "v");
        settings[row.key] = value ? *value : Json();
    }
    return settings;
}

// --- Order push ----------------------------------------------------------------------------------

// One push of the pending orders: how many requests are under way, the orders not finished yet (an
// edit or a refund of one of them waits for it), those the server took, and the error that stops the
// push. Requests end in any order; whoever waits for one to end is woken from the event loop, never
// from inside the ending one.
//
// A customer made at this till goes up by name and phone with the first of their orders; the rest of
// their orders wait for its answer, which gives their server id, and go up with that id. So however
// many sales they had before the push, the back office makes them once.
struct SyncRepositoryImpl::PushRun {
    struct Acknowledged {
        std::int64_t id;
        QString uuid, reference;
        // The order's customer made at this till, and the server's id for them that the answer gave.
        std::optional<std::int64_t> tillCustomer, serverCustomer;
    };
    int inFlight = 0;
    bool answered = false;                        // the first order's push ended and was recorded
    std::vector<Acknowledged> acknowledged;       // not recorded yet
    std::unordered_set<std::int64_t> unfinished;  // local ids
    std::unordered_set<std::int64_t> pending;     // local ids of the orders this push set out to send
    std::unordered_set<std::int64_t> taken;       // local ids the server acknowledged in this push
    std::unordered_map<std::int64_t, Customer> tillCustomers;  // made at this till, by their local id
    std::unordered_map<std::int64_t, std::int64_t> serverIds;  // a till customer's server id, once answered
    std::unordered_set<std::int64_t> customersGoingUp;  // till customers with an order under way by name
    std::exception_ptr stop;
    std::vector<std::coroutine_handle<>> waiting;

    auto changed() {
        struct Awaiter {
            PushRun* run;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<> handle) { run->waiting.push_back(handle); }
            void await_resume() const noexcept {}
        };
        return Awaiter{this};
    }
    void wake() {
        for (auto handle : std::exchange(waiting, {})) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
        }
    }
};

QCoro::Task<> SyncRepositoryImpl::syncOrders() {
    // Each push's reply is recorded on its order, whoever let go of this repository meanwhile.
    const auto self = keepAlive();
    const auto terminal = device_->getLocalTerminal();
    if (!terminal || !terminal->apiToken) co_return;
    const Headers headers = AuthInterceptor::credentialHeaders(*terminal);

    const std::vector<Order> pending = orders_->getPendingOrders();
    if (pending.empty()) co_return;
    // Orders go up in the order given, each in its own request, with up to kPushesInFlight of them
    // under way at once over the client's kept connections: on a slow link the round trips overlap.
    PushRun run;
    for (const auto& order : pending) {
        if (order.id) run.unfinished.insert(*order.id);
    }
    run.pending = run.unfinished;
    for (const auto& row : database_->customers().select(db::Query::filter("\"id\" < 0"))) {
        run.tillCustomers.emplace(
            row.id, Customer{.id = row.id, .name = db::fromDb(row.name), .phone = db::fromDb(row.phone)});
    }
    std::vector<QCoro::Task<>> pushes;
    std::size_t started = 0;
    for (const auto& order : pending) {
        // The first order goes alone, and is recorded: a refused token, an unreachable server or a
        // database that cannot record an answer stops the push before any other order is sent
        // into it.
        while (!run.stop && run.inFlight >= (run.answered ? kPushesInFlight : 1)) co_await run.changed();
        if (!run.answered || run.acknowledged.size() >= kAcknowledgementsPerWrite)
            recordAcknowledgements(run);
        if (!run.stop && run.inFlight == 0 && started > 0) run.answered = true;
        // An edit or a refund names its sale by this terminal's id, which the back office knows only
        // once it has the sale: it goes up after the sale's answer, and not at all in this push when
        // the sale, pending here, was not taken (it follows the sale in a later push).
        auto settled = db::refundedOrderId(order.paymentDetails);
        if (!settled) settled = db::editedOrderId(order.paymentDetails);
        while (!run.stop && settled && run.unfinished.contains(*settled) && run.inFlight > 0)
            co_await run.changed();
        if (!run.stop && settled && run.pending.contains(*settled) && !run.taken.contains(*settled)) {
            qCInfo(lcSync).noquote() << "order" << order.uuid
                                     << "waits for the order it settles to reach the server";
            continue;
        }
        // A customer made here goes up once: the orders after the first wait for the id it brings.
        const auto tillCustomer = order.customerId && *order.customerId < 0 ? order.customerId : std::nullopt;
        while (!run.stop && tillCustomer && run.customersGoingUp.contains(*tillCustomer) && run.inFlight > 0)
            co_await run.changed();
        if (run.stop) break;
        OrderDto sent = sentForm(order, run);
        if (sent.customerName) run.customersGoingUp.insert(*tillCustomer);
        ++run.inFlight;
        ++started;
        pushes.push_back(pushInRun(order, std::move(sent), headers, run));
        std::erase_if(pushes, [](const QCoro::Task<>& t) { return t.isReady(); });
    }
    while (run.inFlight > 0) co_await run.changed();
    for (auto& push : pushes) co_await push;
    recordAcknowledgements(run);
    if (run.stop) std::rethrow_exception(run.stop);
}

OrderDto SyncRepositoryImpl::sentForm(const Order& order, const PushRun& run) {
    if (!order.customerId || *order.customerId >= 0) return OrderDto::fromDomain(order);
    if (const auto known = run.serverIds.find(*order.customerId); known != run.serverIds.end()) {
        Order withServerId = order;
        withServerId.customerId = known->second;
        return OrderDto::fromDomain(withServerId);
    }
    const auto customer = run.tillCustomers.find(*order.customerId);
    return OrderDto::fromDomain(order, customer == run.tillCustomers.end() ? nullptr : &customer->second);
}

QCoro::Task<> SyncRepositoryImpl::pushInRun(const Order& order, OrderDto sent, const Headers& headers,
                                            PushRun& run) {
    const bool byName = sent.customerName.has_value();
    try {
        // Marked before it goes: from here on the back office may hold it, whatever comes back.
        if (order.id) database_->markOrderGoingUp(*order.id);
        co_await pushOrder(order, std::move(sent), headers, run);
    } catch (const std::exception& e) {
        // A refused token or an unreachable server ends the push: every other order would meet
        // the same. Anything else concerns this order alone.
        const ErrorKind kind = errorKind(e);
        if (kind == ErrorKind::NotAuthorised) {
            if (!run.stop) run.stop = std::make_exception_ptr(Exception(authFailedMessage(), kind));
        } else if (isUnreachable(kind)) {
            if (!run.stop) run.stop = std::make_exception_ptr(Exception(unreachableServerMessage(), kind));
        } else {
            qCWarning(lcSync).noquote()
                << "order" << order.uuid << "not pushed, kept for the next sync:" << errorText(e);
        }
    }
    if (order.id) run.unfinished.erase(*order.id);
    if (byName) run.customersGoingUp.erase(*order.customerId);
    --run.inFlight;
    run.wake();
}

const Json* SyncRepositoryImpl::acknowledgementOf(const Json& synced, const QString& uuid) {
    for (const Json& entry : synced) {
        const json::Fields fields(entry, QStringLiteral("The order push reply's order"));
        const auto named = fields.optionalText("uuid");
        // The older shape: the one entry answers the one order pushed.
        if (!named && synced.size() == 1) return &entry;
        if (named && *named == uuid) return &entry;
    }
    return nullptr;
}

QCoro::Task<> SyncRepositoryImpl::pushOrder(const Order& order, OrderDto sent, const Headers& headers,
                                            PushRun& run) {
    const Json body{{"orders", Json::array({sent.toJson()})}};
    const HttpResponse response = co_await client_->post(QString::fromLatin1(kPushPath), body, headers);
    if (!ServerEnvelope::isSuccess(response.data)) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    const json::Fields reply(response.data, QStringLiteral("The order push reply"));
    const Json* data = reply.optionalObject("data");
    if (!data) co_return;
    const json::Fields result(*data, QStringLiteral("The order push reply's data"));
    if (!result.hasValue("synced_orders")) co_return;
    const Json* entry = acknowledgementOf(result.list("synced_orders"), order.uuid);
    if (!entry) {
        qCWarning(lcSync).noquote() << "order" << order.uuid << "not acknowledged, kept for the next sync";
        co_return;
    }
    const QString reference =
        json::Fields(*entry, QStringLiteral("The order push reply's order")).text("reference");
    if (reference.trimmed().isEmpty()) {
        qCWarning(lcSync).noquote() << "order" << order.uuid
                                    << "acknowledged without a reference, kept for the next sync";
        co_return;
    }
    if (!order.id) co_return;
    PushRun::Acknowledged acknowledged{*order.id, order.uuid, reference, {}, {}};
    if (sent.customerName) {
        // The back office found or made the customer sent by name: their id from now on. Without it
        // (a server that does not answer one) they go by name again with their next order.
        const Json* customer = json::valueAt(*entry, "customer_id");
        if (const auto serverId = customer ? json::asId(*customer) : std::nullopt) {
            acknowledged.tillCustomer = order.customerId;
            acknowledged.serverCustomer = serverId;
            run.serverIds[*order.customerId] = *serverId;
        } else {
            qCWarning(lcSync).noquote()
                << "order" << order.uuid << "acknowledged without the id of its new customer";
        }
    }
    run.taken.insert(*order.id);
    run.acknowledged.push_back(std::move(acknowledged));
}

void SyncRepositoryImpl::recordAcknowledgements(PushRun& run) {
    if (run.acknowledged.empty()) return;
    // One transaction for many: each commit waits for the disk. A crash before it only means the
    // orders go up again, and the server answers an order it has with the same reference.
    try {
        database_->transaction([&] {
            for (const auto& a : run.acknowledged) {
                database_->settleAcknowledgedOrder(a.id, a.serverCustomer);
                orders_->markAsSynced(a.id, a.reference);
                if (a.tillCustomer) database_->recordCustomerServerId(*a.tillCustomer, *a.serverCustomer);
            }
        });
    } catch (const std::exception& e) {
        for (const auto& a : run.acknowledged) {
            qCCritical(lcSync).noquote() << "order" << a.uuid << "was taken by the server as" << a.reference
                                         << "but could not be marked sent on this terminal:" << errorText(e);
        }
        if (!run.stop) {
            run.stop = std::make_exception_ptr(UnrecordedAcknowledgement(
                QStringLiteral("The server took sale %1, but this terminal could not record it: %2")
                    .arg(run.acknowledged.front().reference, friendlyErrorMessage(e))));
        }
    }
    run.acknowledged.clear();
}

}  // namespace kv
