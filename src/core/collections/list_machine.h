#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/collections/list_outcome.h"
#include "core/collections/load_problem.h"
#include "core/errors/error.h"
#include "core/errors/error_helpers.h"
#include "core/state/bloc.h"
#include "core/state/broadcast.h"

namespace kv {

enum class ListStatus { initial, loading, loaded, failed };

// The state of a list screen. The records are shared, not copied, with the table that shows them.
// While a reload runs, and after it failed, the list loaded last stays in `records`.
template <class R>
struct ListState {
    using Records = std::shared_ptr<const std::vector<R>>;

    ListStatus status = ListStatus::initial;
    Records records = std::make_shared<const std::vector<R>>();
    Records visible = records;  // the records that pass the chosen filter, in the list's order
    QString filter = QStringLiteral("all");
    std::optional<LoadProblem> problem;  // of the last load, when it failed
    bool fromCache = false;              // loaded while offline: the copy kept on this terminal

    bool operator==(const ListState&) const = default;
};

// Events of the list machine.
struct ListFetchLane;
// Loads the list the first time; once a list is loaded (or loading) it changes nothing.
struct LoadList {
    static constexpr EventPolicy policy = EventPolicy::Droppable;
    using Lane = ListFetchLane;
};
// Loads the list again; a reload that comes while one runs replaces it (only the latest publishes).
struct ReloadList {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
    using Lane = ListFetchLane;
};
// Shows only the records of a named filter ("all": every record).
struct SetListFilter {
    QString filter;
};
// Deletes one record by its key; each delete runs on its own and reports its own outcome.
template <class Key>
struct DeleteRecord {
    Key key;
};
// Runs a create or an update made elsewhere (an editor's result sent through a repository) and
// reports its outcome; with `reloadAfter`, a change that was done or queued reloads the list.
struct WriteRecord {
    ListAction action = ListAction::update;
    std::function<QCoro::Task<WriteResult>()> write;
    bool reloadAfter = true;
};

// What the machine works with: functions in, outcomes out. It knows nothing of where the list comes
// from (a repository, the local tables, a list cache kept for offline use).
template <class R, class Key>
struct ListFunctions {
    std::function<QCoro::Task<std::vector<R>>()> load;
    std::function<QCoro::Task<WriteResult>(Key)> remove;  // may be empty when the list deletes nothing
    std::function<Key(const R&)> key;
    // Whether the terminal is offline when a load ends: the list then came from the copy kept
    // last time (may be empty: never).
    std::function<bool()> offline;
    // The named filters; "all" is every record and needs no entry.
    std::map<QString, std::function<bool(const R&)>> filters;
};

// A back-office list: load, reload, filter, delete, and the outcome of changes made to it. A
// delete or write that throws an error of kind OfflineQueued counts as queued, like one that
// returns WriteResult::queued. Outcomes go out on outcomes(), never after close().
template <class R, class Key = qint64>
class ListMachine
    : public Bloc<ListMachine<R, Key>,
                  std::variant<LoadList, ReloadList, SetListFilter, DeleteRecord<Key>, WriteRecord>,
                  ListState<R>> {
    using Base =
        Bloc<ListMachine<R, Key>,
             std::variant<LoadList, ReloadList, SetListFilter, DeleteRecord<Key>, WriteRecord>, ListState<R>>;

public:
    using State = ListState<R>;
    using Emit = typename Base::Emit;

    explicit ListMachine(ListFunctions<R, Key> functions) : Base(State{}), fn_(std::move(functions)) {}

    Broadcast<ListOutcome>& outcomes() { return outcomes_; }

    // The records of a filter within a list ("all" and unknown names: every record).
    std::shared_ptr<const std::vector<R>> filtered(const typename State::Records& records,
                                                   const QString& filter) const {
        const auto found = fn_.filters.find(filter);
        if (found == fn_.filters.end() || !found->second) return records;
        std::vector<R> kept;
        for (const R& r : *records) {
            if (found->second(r)) kept.push_back(r);
        }
        return std::make_shared<const std::vector<R>>(std::move(kept));
    }

    QCoro::Task<> on(const LoadList&, Emit emit) {
        if (this->state().status != ListStatus::initial) co_return;
        const auto self = this->keepAlive();
        co_await fetch(std::move(emit));
    }

    QCoro::Task<> on(const ReloadList&, Emit emit) {
        const auto self = this->keepAlive();
        co_await fetch(std::move(emit));
    }

    QCoro::Task<> on(const SetListFilter& event, Emit emit) {
        State next = this->state();
        next.filter = event.filter;
        next.visible = filtered(next.records, next.filter);
        emit(std::move(next));
        co_return;
    }

    QCoro::Task<> on(const DeleteRecord<Key>& event, Emit emit) {
        const auto self = this->keepAlive();
        const Key key = event.key;
        if (!fn_.remove) co_return;
        std::optional<ListOutcome> outcome;
        try {
            const WriteResult result = co_await fn_.remove(key);
            outcome = ListOutcome{ListAction::remove, kindOf(result), {}};
        } catch (const std::exception& e) {
            outcome = failedOrQueued(ListAction::remove, e);
        } catch (...) {
            outcome = ListOutcome{ListAction::remove, ListOutcome::Kind::failed,
                                  friendlyErrorMessage(std::current_exception())};
        }
        if (emit.isDone()) co_return;
        if (outcome->kind != ListOutcome::Kind::failed) {
            // Gone from the list at once, whether the server took it or the queue keeps it.
            State next = this->state();
            std::vector<R> kept;
            kept.reserve(next.records->size());
            for (const R& r : *next.records) {
                if (!(fn_.key(r) == key)) kept.push_back(r);
            }
            if (kept.size() != next.records->size()) {
                next.records = std::make_shared<const std::vector<R>>(std::move(kept));
                next.visible = filtered(next.records, next.filter);
                emit(std::move(next));
            }
        }
        outcomes_.emit(*outcome);
    }

    QCoro::Task<> on(const WriteRecord& event, Emit emit) {
        const auto self = this->keepAlive();
        const WriteRecord write = event;
        std::optional<ListOutcome> outcome;
        try {
            const WriteResult result = co_await write.write();
            outcome = ListOutcome{write.action, kindOf(result), {}};
        } catch (const std::exception& e) {
            outcome = failedOrQueued(write.action, e);
        } catch (...) {
            outcome = ListOutcome{write.action, ListOutcome::Kind::failed,
                                  friendlyErrorMessage(std::current_exception())};
        }
        if (emit.isDone()) co_return;
        outcomes_.emit(*outcome);
        if (write.reloadAfter && outcome->kind != ListOutcome::Kind::failed) this->add(ReloadList{});
    }

    void close() override {
        outcomes_.clear();
        Base::close();
    }

private:
    static ListOutcome::Kind kindOf(WriteResult result) {
        return result == WriteResult::queued ? ListOutcome::Kind::queued : ListOutcome::Kind::done;
    }

    static ListOutcome failedOrQueued(ListAction action, const std::exception& error) {
        if (errorKind(error) == ErrorKind::OfflineQueued) return {action, ListOutcome::Kind::queued, {}};
        return {action, ListOutcome::Kind::failed, friendlyErrorMessage(error)};
    }

    QCoro::Task<> fetch(Emit emit) {
        State loading = this->state();
        loading.status = ListStatus::loading;
        loading.problem.reset();
        emit(std::move(loading));
        std::optional<std::vector<R>> loaded;
        std::optional<LoadProblem> problem;
        try {
            loaded = co_await fn_.load();
        } catch (...) {
            problem = loadProblemOf(std::current_exception());
        }
        if (emit.isDone()) co_return;
        State next = this->state();
        if (loaded) {
            next.status = ListStatus::loaded;
            next.records = std::make_shared<const std::vector<R>>(std::move(*loaded));
            next.visible = filtered(next.records, next.filter);
            next.problem.reset();
            next.fromCache = fn_.offline && fn_.offline();
        } else {
            next.status = ListStatus::failed;
            next.problem = std::move(problem);
        }
        emit(std::move(next));
    }

    ListFunctions<R, Key> fn_;
    Broadcast<ListOutcome> outcomes_;
};

}  // namespace kv
