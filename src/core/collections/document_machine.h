#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/collections/published_list.h"
#include "core/errors/error.h"
#include "core/errors/error_helpers.h"
#include "core/errors/failure.h"
#include "core/json/json.h"
#include "core/state/bloc.h"
#include "core/util/shared_list.h"

namespace kv {

// What a document machine (quotes, invoices, purchase orders) shows.
enum class DocumentKind {
    initial,
    loading,  // a load or a write is under way
    loaded,   // records: the list (complete: false while the pages of a long list still come)
    done,     // a write the server took: record (or reply) as it gave it
    queued,   // a write kept in the offline queue, to be sent later: an orange notice, never an error
    failed,   // message: for the user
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

    static DocumentState loading() { return {.kind = Kind::loading}; }
    static DocumentState loaded(SharedList<R> records, bool complete = true,
                                std::optional<R> record = std::nullopt) {
        return {.kind = Kind::loaded,
                .records = std::move(records),
                .complete = complete,
                .record = std::move(record)};
    }
    static DocumentState failed(QString message, DocumentAction action = DocumentAction::none) {
        return {.kind = Kind::failed, .action = action, .message = std::move(message)};
    }

    bool operator==(const DocumentState&) const = default;

    // "loading", "loaded(records: 3)", "done(action: 1, record: 7)", "failed(action: 3, message: ...)".
    QString toString() const {
        static const char* const names[] = {"initial", "loading", "loaded", "done", "queued", "failed"};
        QString text = QString::fromLatin1(names[static_cast<int>(kind)]);
        QStringList parts;
        if (action != DocumentAction::none)
            parts << QStringLiteral("action: %1").arg(static_cast<int>(action));
        if (kind == Kind::loaded || !records.empty())
            parts << QStringLiteral("records: %1").arg(records.size());
        if (!complete) parts << QStringLiteral("complete: false");
        if (record) parts << QStringLiteral("record: %1").arg(QVariant::fromValue(record->id).toString());
        if (!reply.is_null()) parts << QStringLiteral("reply: %1").arg(QString::fromStdString(reply.dump()));
        if (!message.isEmpty()) parts << QStringLiteral("message: %1").arg(message);
        return parts.isEmpty()
                   ? text
                   : text + QLatin1Char('(') + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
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
    };

    DocumentAction action = DocumentAction::update;
    std::function<QCoro::Task<DocumentReply<R>>()> call;
    Then whenDone = Then::put;
    Then whenQueued = Then::reload;  // put: `meanwhile` put in its place
    std::optional<R> meanwhile;      // the record as it will be once a queued write is sent
    typename PublishedList<R>::Change change;
    QString doneText;    // the done state's message (none: the screen words it)
    QString failedText;  // the failure's text put in its "%1" (none: the failure's text alone)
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
// Every write publishes loading first, then its outcome, in the order `report` says. A write that
// throws, or whose reply says it was queued, is queued when the error is of kind OfflineQueued and
// failed otherwise. A changed list is made off the window's thread when long, from the list
// published last, whatever state came between. Nothing is published, and no reload started, once
// the machine is closed.
template <class Derived, class R, class Event>
class DocumentMachine : public Bloc<Derived, Event, DocumentState<R>> {
    using Base = Bloc<Derived, Event, DocumentState<R>>;

public:
    using State = DocumentState<R>;
    using Emit = typename Base::Emit;
    using Records = std::shared_ptr<const std::vector<R>>;
    using Fetch = std::function<QCoro::Task<std::vector<R>>(std::function<void(Records)> soFar)>;

    DocumentMachine(Fetch fetch, DocumentReport report)
        : Base(State{}), fetch_(std::move(fetch)), report_(report) {}

    // Runs the write an event declares.
    template <class E>
    requires requires(const Derived& d, const E& e) { d.writeOf(e); }
    QCoro::Task<> on(const E& event, Emit emit) {
        // Each call below is named before its co_await: g++ 12 destroys the temporaries of a
        // co_await expression twice.
        QCoro::Task<> running = run(std::move(emit), static_cast<const Derived*>(this)->writeOf(event));
        co_await std::move(running);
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

    QCoro::Task<> load(Emit emit, LoadWay way = {}) {
        if (way.showLoading) emit(State::loading());
        std::function<void(Records)> soFar;
        if (way.pagesSoFar) {
            soFar = [emit](Records records) {
                if (!emit.isDone()) emit(State::loaded(SharedList<R>(std::move(records)), false));
            };
        }
        std::optional<std::vector<R>> loaded;
        QString failure;
        try {
            QCoro::Task<std::vector<R>> fetching = fetch_(std::move(soFar));
            loaded = co_await std::move(fetching);
        } catch (...) {
            failure = friendlyErrorMessage(std::current_exception());
        }
        if (!loaded) {
            emit(State::failed(failure));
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
        publishList(emit, SharedList<R>(std::move(*loaded)), std::move(selected));
    }

    // The list published last (empty before the first load).
    SharedList<R> records() const { return listed_.get(); }

private:
    QCoro::Task<> run(Emit emit, DocumentWrite<R> write) {
        emit(State::loading());
        std::optional<DocumentReply<R>> reply;
        std::exception_ptr error;
        try {
            QCoro::Task<DocumentReply<R>> call = write.call();
            reply = co_await std::move(call);
        } catch (...) {
            error = std::current_exception();
        }
        if (reply && !reply->queued) {
            QCoro::Task<> settling = settle(emit, write, std::move(*reply));
            co_await std::move(settling);
        } else if (reply || isQueued(error)) {
            const QString message =
                friendlyErrorMessage(reply ? std::make_exception_ptr(OfflineQueuedFailure()) : error);
            QCoro::Task<> keeping = keepQueued(emit, write, message);
            co_await std::move(keeping);
        } else {
            const QString text = friendlyErrorMessage(error);
            emit(State::failed(write.failedText.isEmpty() ? text : write.failedText.arg(text), write.action));
        }
    }

    // The server took the write.
    QCoro::Task<> settle(Emit emit, const DocumentWrite<R>& write, DocumentReply<R> reply) {
        State done{.kind = DocumentKind::done,
                   .action = write.action,
                   .record = reply.record,
                   .reply = std::move(reply.reply),
                   .message = write.doneText};
        if (report_ == DocumentReport::outcomeThenList) emit(done);
        typename PublishedList<R>::Change change = write.change;
        if (reply.record && (write.whenDone == DocumentWrite<R>::Then::put ||
                             write.whenDone == DocumentWrite<R>::Then::putExisting)) {
            const bool orAdd = write.whenDone == DocumentWrite<R>::Then::put;
            change = [record = *reply.record, orAdd](std::vector<R>& records) {
                putRecord(records, record, orAdd);
            };
        }
        QCoro::Task<> showing = showAfter(emit, write.whenDone, std::move(change), reply.record);
        co_await std::move(showing);
        if (report_ == DocumentReport::listThenOutcome) {
            done.record.reset();
            done.records = listed_.get();
            emit(std::move(done));
        }
    }

    // The offline queue keeps the write.
    QCoro::Task<> keepQueued(Emit emit, const DocumentWrite<R>& write, QString message) {
        State queued{.kind = DocumentKind::queued, .action = write.action, .message = std::move(message)};
        if (report_ == DocumentReport::outcomeThenList) emit(queued);
        typename PublishedList<R>::Change change = write.change;
        if (write.meanwhile && write.whenQueued == DocumentWrite<R>::Then::put) {
            change = [record = *write.meanwhile](std::vector<R>& records) { putRecord(records, record); };
        }
        QCoro::Task<> showing = showAfter(emit, write.whenQueued, std::move(change), write.meanwhile);
        co_await std::move(showing);
        if (report_ == DocumentReport::listThenOutcome) {
            queued.records = listed_.get();
            emit(std::move(queued));
        }
    }

    // Shows the list as a write left it; `changed`: the record it changed, shown with the list when
    // the list comes first.
    QCoro::Task<> showAfter(Emit emit, typename DocumentWrite<R>::Then then,
                            typename PublishedList<R>::Change change, std::optional<R> changed) {
        using Then = typename DocumentWrite<R>::Then;
        const bool listFirst = report_ == DocumentReport::listThenOutcome;
        if (!listFirst) changed.reset();
        if (then == Then::reload) {
            if (!emit.isDone()) this->add(typename Derived::Reload{});
        } else if (then == Then::keep || !change) {
            if (listFirst) publishList(emit, listed_.get(), std::move(changed));
        } else if (listFirst || listed_.has()) {
            // A machine that reports the list first always has one to report: the empty one before
            // its first load.
            if (emit.isDone()) co_return;
            QCoro::Task<SharedList<R>> changing = listed_.changed(std::move(change));
            SharedList<R> next = co_await std::move(changing);
            publishList(emit, std::move(next), std::move(changed));
        }
    }

    void publishList(const Emit& emit, SharedList<R> records, std::optional<R> record) {
        if (emit.isDone()) return;
        listed_.set(records);
        emit(State::loaded(std::move(records), true, std::move(record)));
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
    PublishedList<R> listed_;
};

}  // namespace kv
