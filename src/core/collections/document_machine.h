#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/collections/load_problem.h"
#include "core/collections/published_list.h"
#include "core/collections/unconfirmed_write.h"
#include "core/errors/error.h"
#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/json/json.h"
#include "core/state/bloc.h"
#include "core/state/broadcast.h"
#include "core/util/shared_list.h"

namespace kv {

// What a document machine (quotes, invoices, purchase orders) shows.
enum class DocumentKind {
    initial,
    loading,  // a load or a write is under way
    // records: the list (complete: false while the pages of a long list still come; fromCopy: the
    // copy kept on this terminal, read while offline)
    loaded,
    done,    // a write the server took: record (or reply) as it gave it
    queued,  // a write kept in the offline queue, to be sent later: an orange notice, never an error
    failed,  // message: for the user; a load's failure says its problem (offline or error) too
};

// The write a done, queued or failed state reports (none: a load).
enum class DocumentAction { none, create, update, remove, convert, pay, approve, receive, cancel };

template <class R>
struct DocumentState {
    using Kind = DocumentKind;

    Kind kind = Kind::initial;
    DocumentAction action = DocumentAction::none;
    SharedList<R> records;
    bool complete = true;
    // done: the record the write gave; loaded (where the machine says so): the one it changed.
    std::optional<R> record;
    Json reply;       // done: a reply that is not a record of the list (the invoice a quote became)
    QString message;  // queued, failed; done: the write's confirmation where it has one
    // failed (a load): why, told apart by the error's kind (the server out of reach, or an error).
    std::optional<LoadProblem> problem;
    // loaded, and done or queued where they carry the list: the list is the copy kept on this
    // terminal, read while the server could not be reached.
    bool fromCopy = false;
    // failed (a write): the back office may have made it before the failure (outcomeUnknown: a
    // server error, a reply lost on the way, a success whose body does not read): its outcome is not
    // known, and the list is read again after it.
    bool unconfirmed = false;
    // loaded, and done or queued where they carry the list: a write whose outcome is not known was
    // followed by no read of the back office that succeeded: the list's figures may be out of date
    // (a payment the back office took that the list does not count yet). Carried until a read of
    // the back office's list succeeds.
    bool mayBeOutOfDate = false;

    static DocumentState loading() { return {.kind = Kind::loading}; }
    static DocumentState loaded(SharedList<R> records, bool complete = true) {
        return {.kind = Kind::loaded, .records = std::move(records), .complete = complete};
    }
    static DocumentState loaded(SharedList<R> records, bool complete, std::optional<R> record) {
        return {.kind = Kind::loaded,
                .records = std::move(records),
                .complete = complete,
                .record = std::move(record)};
    }
    static DocumentState failed(QString message, DocumentAction action = DocumentAction::none) {
        return {.kind = Kind::failed, .action = action, .message = std::move(message)};
    }
    static DocumentState loadFailed(LoadProblem problem) {
        return {.kind = Kind::failed, .message = problem.message, .problem = std::move(problem)};
    }

    bool operator==(const DocumentState&) const = default;

    // "loaded(action: 0, records: 3, message: )": for test output.
    QString toString() const {
        static const char* const kinds[] = {"initial", "loading", "loaded", "done", "queued", "failed"};
        return QStringLiteral("%1(action: %2, records: %3, message: %4)")
            .arg(QLatin1String(kinds[static_cast<int>(kind)]))
            .arg(static_cast<int>(action))
            .arg(records.size())
            .arg(message);
    }
};

// What a write gave back.
template <class R>
struct DocumentReply {
    std::optional<R> record;  // the record as the server keeps it
    Json reply;               // a reply that is not a record of the list
    bool queued = false;  // kept in the offline queue (so is a write that throws an OfflineQueued failure)
};

// One write of a document machine, as its feature declares it: the call, what the list shows once
// the server took it or while the offline queue keeps it, and the texts of its outcome.
template <class R>
struct DocumentWrite {
    // What the list becomes after the write.
    enum class Then {
        put,          // the record the write gave put in its place, or added at the end
        putExisting,  // the same, only where the list has it
        change,       // `change` made to the list
        reload,       // the list read again
        keep,         // the list shown again as it is
        // The list read again without showing loading (the outcome waits for it where the list
        // comes first); when it cannot be read, the record the write gave put in its place, where
        // the list has it.
        readAgain,
    };

    using Call = std::function<QCoro::Task<DocumentReply<R>>()>;

    // The call of a write that gives the record as the server keeps it (`call` gives a Task<R>).
    template <class Give>
    static Call giving(Give call) {
        return [call = std::move(call)]() -> QCoro::Task<DocumentReply<R>> {
            QCoro::Task<R> sending = call();
            R record = co_await std::move(sending);
            co_return DocumentReply<R>{.record = std::move(record)};
        };
    }
    // The call of a write that gives nothing (`call` gives a Task<>, or a Task of what is not kept).
    template <class Send>
    static Call givingNothing(Send call) {
        return [call = std::move(call)]() -> QCoro::Task<DocumentReply<R>> {
            auto sending = call();
            co_await std::move(sending);
            co_return DocumentReply<R>{};
        };
    }

    DocumentAction action = DocumentAction::update;
    Call call;
    Then whenDone = Then::put;
    Then whenQueued = Then::reload;  // put: `meanwhile` put in its place
    std::optional<R> meanwhile;      // the record as it will be once a queued write is sent
    typename PublishedList<R>::Change change;
    QString doneText;         // the done state's message (none: the screen words it)
    QString failedText;       // the failure's text put in its "%1" (none: the failure's text alone)
    bool showLoading = true;  // loading published first (else the list stays as it is meanwhile)
    // The failure's words when its outcome is not known (outcomeUnknown: a server error, a reply
    // lost, a success whose body does not read; unconfirmedMessage): the back office may have made
    // the write, and the same form sent again is not made twice. None: such a failure reads as any
    // other. A write that declares them and fails with its outcome unknown is unconfirmed: the list
    // is read again after its failure.
    UnconfirmedTexts unconfirmedTexts;
};

// How a write's outcome and the list it left are published.
enum class DocumentReport {
    // The outcome (done, queued, failed) first; then, when the machine has a list, that list.
    outcomeThenList,
    // The list first (the changed record with it), then the outcome, which carries the list too.
    listThenOutcome,
};

// A back-office list of documents, loaded in pages, changed by typed writes. The feature's machine
// derives from it (`Derived`), declares its events and its `Reload` event, and turns each write
// event into a DocumentWrite:
//
//     DocumentWrite<Quote> writeOf(const CreateQuote& event) const;
//
// Every write publishes loading first (unless it says not to), then its outcome, in the order
// `report` says. A write whose reply says it was queued, or that throws an error of kind
// OfflineQueued, is queued; any other error fails it (`failedText` around the error's text, or
// `unconfirmedTexts` for an error that leaves the outcome unknown). A write whose failure
// leaves it unconfirmed (see `unconfirmedTexts`) reads the list again after publishing it, without
// showing loading: the list then shows what the back office holds; when that read fails, the list
// on screen is published again marked `mayBeOutOfDate`, and every list the machine publishes stays
// so marked until a read of the back office's list succeeds: a load (the next refresh), a read again
// when the connection comes back (readAgainOnReturn), or the read that follows the next write the
// back office takes (which then reads the list again rather than changing it). A reload adds the
// machine's `Reload` event.
// A load that fails says its problem (LoadProblem, by the error's kind); a list read from the copy
// kept on this terminal says so (fromCopy, when the machine is given a way to know), and so do the
// lists writes make of it. A changed list is made off the
// window's thread when long, from the list published last, whatever state came between. Nothing is
// published, and no reload started, once the machine is closed.
template <class Derived, class R, class Event>
class DocumentMachine : public Bloc<Derived, Event, DocumentState<R>> {
    using Base = Bloc<Derived, Event, DocumentState<R>>;

public:
    using State = DocumentState<R>;
    using Emit = typename Base::Emit;
    using Records = std::shared_ptr<const std::vector<R>>;
    using Fetch = std::function<QCoro::Task<std::vector<R>>(std::function<void(Records)> soFar)>;

    // `fromCopy`: whether the list the fetch just gave is the copy kept on this terminal (none: never).
    DocumentMachine(Fetch fetch, DocumentReport report, std::function<bool()> fromCopy = {})
        : Base(State{}), fetch_(std::move(fetch)), report_(report), fromCopy_(std::move(fromCopy)) {}

    // Runs the write an event declares.
    template <class E>
    requires requires(const Derived& d, const E& e) { d.writeOf(e); }
    QCoro::Task<> on(const E& event, Emit emit) {
        return run(std::move(emit), static_cast<const Derived*>(this)->writeOf(event));
    }

    // Whether the list may be out of date: a write whose outcome is not known was followed by no
    // read of the back office's list that succeeded (what a form opened from the list says).
    bool mayBeOutOfDate() const { return outOfDate_; }

    // A write made around the machine (an editor's save through its collection) whose outcome is
    // not known: the list is read again without showing loading; until a read succeeds it is marked
    // as one that may be out of date.
    void readAgainAfterUnknownOutcome() {
        if (this->isClosed()) return;
        markOutOfDate();
        readQuietly();
    }

    // Reads the list again, without showing loading, while it may be out of date.
    void readAgainIfOutOfDate() {
        if (outOfDate_ && !this->isClosed()) readQuietly();
    }

    // Reads the list again while it may be out of date each time `online` says the connection came
    // back (true), for as long as the machine lives.
    void readAgainOnReturn(Broadcast<bool>& online) {
        returns_ = online.listen([weak = this->weak_from_this()](bool back) {
            const auto machine = std::static_pointer_cast<Derived>(weak.lock());
            if (back && machine) machine->readAgainIfOutOfDate();
        });
    }

protected:
    // How a load runs.
    struct LoadWay {
        bool showLoading = true;
        bool pagesSoFar = true;  // a long list shows as its pages come
        // The record to be shown with the list; when it is not in it, the load fails with `notFound`.
        std::function<std::optional<R>(const std::vector<R>&)> select;
        QString notFound;
    };

    // A load that readQuietly asks for shows neither loading nor pages; when it fails (or gives
    // only the copy kept on this terminal), the list on screen is published again, marked (unless
    // a failure to load shows meanwhile). A load clears the mark only when it began after the last
    // unknown outcome: one under way before may have been answered before that write was made.
    QCoro::Task<> load(Emit emit, LoadWay way = {}) {
        const bool quiet = std::exchange(quietLoad_, false);
        const std::uint64_t since = unknownOutcomes_;
        if (quiet) way.showLoading = way.pagesSoFar = false;
        if (way.showLoading) emit(State::loading());
        std::function<void(Records)> soFar;
        if (way.pagesSoFar) {
            soFar = [this, emit](Records records) {
                if (emit.isDone()) return;
                State pages = State::loaded(SharedList<R>(std::move(records)), false);
                pages.mayBeOutOfDate = outOfDate_;
                emit(std::move(pages));
            };
        }
        std::optional<std::vector<R>> loaded;
        std::exception_ptr failure;
        try {
            QCoro::Task<std::vector<R>> fetching = fetch_(std::move(soFar));
            loaded = co_await std::move(fetching);
        } catch (...) {
            failure = std::current_exception();
        }
        const bool fromCopy = loaded && fromCopy_ && fromCopy_();
        if (quiet && (!loaded || fromCopy)) {
            const bool loadFailed =
                this->state().kind == DocumentKind::failed && this->state().action == DocumentAction::none;
            if (!emit.isDone() && listed_.has() && !loadFailed)
                publishList(emit, listed_.get(), std::nullopt);
            co_return;
        }
        if (!loaded) {
            emit(State::loadFailed(loadProblemOf(failure)));
            co_return;
        }
        std::optional<R> selected;
        if (way.select) {
            selected = way.select(*loaded);
            if (!selected) {
                emit(State::failed(way.notFound));
                co_return;
            }
        }
        if (!emit.isDone()) {
            listedFromCopy_ = fromCopy;
            // The copy kept on this terminal is not what the back office holds now.
            if (!fromCopy && unknownOutcomes_ == since) outOfDate_ = false;
        }
        publishList(emit, SharedList<R>(std::move(*loaded)), std::move(selected));
    }

    // The list published last (empty before the first load).
    SharedList<R> records() const { return listed_.get(); }

private:
    // Each call below is named before its co_await: g++ 12 destroys the temporaries of a co_await
    // expression twice.
    QCoro::Task<> run(Emit emit, DocumentWrite<R> write) {
        using Then = typename DocumentWrite<R>::Then;
        if (write.showLoading) emit(State::loading());
        std::optional<DocumentReply<R>> reply;
        std::exception_ptr error;
        try {
            QCoro::Task<DocumentReply<R>> call = write.call();
            reply = co_await std::move(call);
        } catch (...) {
            error = std::current_exception();
        }
        const bool queued = reply ? reply->queued : isQueued(error);
        if (!reply && !queued) {
            const std::optional<QString> unconfirmed = unconfirmedMessage(error, write.unconfirmedTexts);
            const QString text = friendlyErrorMessage(error);
            State failed = State::failed(unconfirmed                  ? *unconfirmed
                                         : write.failedText.isEmpty() ? text
                                                                      : write.failedText.arg(text),
                                         write.action);
            failed.unconfirmed = !write.unconfirmedTexts.isEmpty() && outcomeUnknown(error);
            emit(failed);
            if (failed.unconfirmed && !emit.isDone()) {
                markOutOfDate();
                QCoro::Task<std::optional<SharedList<R>>> reading = readAgain(emit);
                std::optional<SharedList<R>> read = co_await std::move(reading);
                // Unread, the list on screen is published again, marked as one that may be out of
                // date (a machine without a list yet has none to mark).
                if (read || listed_.has())
                    publishList(emit, read ? std::move(*read) : listed_.get(), std::nullopt);
            }
            co_return;
        }
        State outcome{.kind = DocumentKind::queued, .action = write.action};
        const Then declared = queued ? write.whenQueued : write.whenDone;
        // The back office answers again: a list that may be out of date is read again rather than
        // changed (when that read fails too, it is changed as declared and stays marked).
        const bool readOutOfDate = !queued && outOfDate_ && declared != Then::reload;
        const Then then = readOutOfDate ? Then::readAgain : declared;
        std::optional<R> changed = write.meanwhile;
        if (queued) {
            outcome.message =
                friendlyErrorMessage(error ? error : std::make_exception_ptr(OfflineQueuedFailure()));
        } else {
            outcome = {.kind = DocumentKind::done,
                       .action = write.action,
                       .record = reply->record,
                       .reply = std::move(reply->reply),
                       .message = write.doneText};
            changed = reply->record;
        }
        const bool listFirst = report_ == DocumentReport::listThenOutcome;
        if (!listFirst) emit(outcome);

        // The list as the write left it: with the record it changed when the list comes first.
        typename PublishedList<R>::Change change = write.change;
        if (changed &&
            (declared == Then::put || declared == Then::putExisting || declared == Then::readAgain)) {
            change = [record = *changed, orAdd = declared == Then::put](std::vector<R>& records) {
                putRecord(records, record, orAdd);
            };
        }
        if (!listFirst) changed.reset();
        std::optional<SharedList<R>> read;
        if (then == Then::readAgain) {
            QCoro::Task<std::optional<SharedList<R>>> reading = readAgain(emit);
            read = co_await std::move(reading);
        }
        if (read) {
            // The record as read again, where the list has it.
            for (const R& r : *read) {
                if (changed && r.id == changed->id) changed = r;
            }
            publishList(emit, std::move(*read), std::move(changed));
        } else if (then == Then::reload) {
            if (!emit.isDone()) this->add(typename Derived::Reload{});
        } else if (declared == Then::keep || !change) {
            if (listFirst) publishList(emit, listed_.get(), std::move(changed));
        } else if ((listFirst || listed_.has()) && !emit.isDone()) {
            // A machine that reports the list first always has one to report: the empty one before
            // its first load.
            QCoro::Task<SharedList<R>> changing = listed_.changed(std::move(change));
            SharedList<R> next = co_await std::move(changing);
            publishList(emit, std::move(next), std::move(changed));
        }

        if (listFirst) {
            outcome.record.reset();
            outcome.records = listed_.get();
            outcome.fromCopy = listedFromCopy_;
            outcome.mayBeOutOfDate = outOfDate_;
            emit(std::move(outcome));
        }
    }

    // The list read again without showing loading, nor its pages as they come; nothing when it
    // could not be read, or only the copy kept on this terminal came (the list shown stays as it
    // is), or the machine is closed.
    QCoro::Task<std::optional<SharedList<R>>> readAgain(Emit emit) {
        if (emit.isDone()) co_return std::nullopt;
        const std::uint64_t since = unknownOutcomes_;
        std::optional<std::vector<R>> loaded;
        try {
            QCoro::Task<std::vector<R>> fetching = fetch_({});
            loaded = co_await std::move(fetching);
        } catch (...) {
        }
        if (!loaded || emit.isDone() || (fromCopy_ && fromCopy_())) co_return std::nullopt;
        listedFromCopy_ = false;
        if (unknownOutcomes_ == since) outOfDate_ = false;
        co_return SharedList<R>(std::move(*loaded));
    }

    void markOutOfDate() {
        outOfDate_ = true;
        ++unknownOutcomes_;
    }

    // A load of the machine's `Reload` event that reads quietly (see load).
    void readQuietly() {
        quietLoad_ = true;
        this->add(typename Derived::Reload{});
        quietLoad_ = false;  // a Reload that waits its turn runs as any other
    }

    void publishList(const Emit& emit, SharedList<R> records, std::optional<R> record) {
        if (emit.isDone()) return;
        listed_.set(records);
        State loaded = State::loaded(std::move(records), true, std::move(record));
        loaded.fromCopy = listedFromCopy_;
        loaded.mayBeOutOfDate = outOfDate_;
        emit(std::move(loaded));
    }

    static bool isQueued(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return errorKind(e) == ErrorKind::OfflineQueued;
        } catch (...) {
            return false;
        }
    }

    Fetch fetch_;
    DocumentReport report_;
    std::function<bool()> fromCopy_;
    PublishedList<R> listed_;
    bool listedFromCopy_ = false;  // the list published last is the copy kept on this terminal
    // A write whose outcome is not known was followed by no read of the back office's list that
    // succeeded (mayBeOutOfDate).
    bool outOfDate_ = false;
    std::uint64_t unknownOutcomes_ = 0;  // how many marked it so far
    bool quietLoad_ = false;             // the load starting now reads quietly (readQuietly)
    Subscription returns_;               // the connection's returns (readAgainOnReturn)
};

}  // namespace kv
