/*
 * Checks, on simulated time, what a list machine publishes when loads, deletes and other writes
 * overlap, fail or are queued offline. A test fills the backend's scripts, schedules events with
 * send and then moves the clock with until, so that events and answers fall due in a fixed order.
 * The machine calls the backend's functions, and its states and outcomes come back through two
 * subscriptions that write them as text into one shared log. The expected logs therefore pin order
 * and timing as well as content. Scripts are filled before the events that need them, because a
 * call looks up its answer as it starts.
 */
#include <gtest/gtest.h>

#include "core/collections/list_machine.h"
#include "core/errors/exceptions.h"
#include "core/network/http_exception.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

struct Unit {
    qint64 id;
    QString code;
    double stock;
    bool operator==(const Unit&) const = default;
};

using Units = std::vector<Unit>;
using UnitMachine = ListMachine<Unit>;

// A back office on a fake clock: each load and delete answers after its delay with what the
// script says (a list, an error, a queued delete).
struct Backend {
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::vector<std::pair<std::chrono::milliseconds, std::function<Units()>>> loads;  // in call order
    std::map<qint64, std::pair<std::chrono::milliseconds, std::function<WriteResult()>>> deletes;
    int loadCalls = 0;
    bool offline = false;

    // The lambdas hold a pointer to this Backend, so it must stay at its address and outlive the
    // calls the machine makes through them.
    ListFunctions<Unit, qint64> functions() {
        ListFunctions<Unit, qint64> f;
        f.load = [this]() -> QCoro::Task<Units> {
            // The index moves on before the wait, so a script belongs to the order in which loads
            // start, not the order in which they finish. The pair is copied into the coroutine,
            // which needs nothing else after the sleep. One load more than scripted makes at()
            // throw.
            const auto [delay, answer] = loads.at(static_cast<std::size_t>(loadCalls++));
            co_await clock->sleep(delay);
            // A scripted error is thrown here, after the delay, so a failure arrives at its own
            // time just as a list does.
            co_return answer();
        };
        f.remove = [this](qint64 id) -> QCoro::Task<WriteResult> {
            const auto [delay, answer] = deletes.at(id);
            co_await clock->sleep(delay);
            co_return answer();
        };
        f.key = [](const Unit& u) { return u.id; };
        // Read afresh on each call, which lets a test change the flag between two loads.
        f.offline = [this] { return offline; };
        // With kUnits, "low" keeps pcs (3) and box (5), and "out" keeps l (0). A negative stock
        // also counts as "out", and no unit can match both.
        f.filters = {{"low", [](const Unit& u) { return u.stock > 0 && u.stock <= 5; }},
                     {"out", [](const Unit& u) { return u.stock <= 0; }}};
        return f;
    }
};

// The stocks sit on the filters' edges: 0 is the highest "out", 5 the highest "low", and 10
// matches neither.
const Units kUnits = {{1, "kg", 10}, {2, "pcs", 3}, {3, "l", 0}, {4, "box", 5}};

QString describe(const ListState<Unit>& s) {
    static const char* names[] = {"initial", "loading", "loaded", "failed"};
    QString text = QString::fromLatin1(names[static_cast<int>(s.status)]);
    // The condition looks at all records but the text lists the visible ones. A first load prints
    // plain "loading", while a filter that hides a non-empty list prints "[]" instead of no
    // brackets.
    if (s.status == ListStatus::loaded || !s.records->empty()) {
        QStringList codes;
        for (const Unit& u : *s.visible) codes << u.code;
        text += QStringLiteral(" [%1]").arg(codes.join(","));
    }
    if (s.problem) text += QStringLiteral(" %1:%2").arg(int(s.problem->kind)).arg(s.problem->message);
    if (s.fromCache) text += QStringLiteral(" cached");
    return text;
}

QString describe(const ListOutcome& o) {
    // Both tables are indexed by the enum's number, so their order must follow the enumerators of
    // the action and the outcome kind.
    static const char* actions[] = {"remove", "create", "update"};
    static const char* kinds[] = {"done", "queued", "failed"};
    QString text = QStringLiteral("%1 %2").arg(actions[int(o.action)], kinds[int(o.kind)]);
    if (!o.message.isEmpty()) text += QStringLiteral(": ") + o.message;
    return text;
}

// The states and outcomes the machine publishes, each with the time it came ("@ms").
struct ListRun {
    // Member order matters here. The machine is built from the backend and the start time from its
    // clock, so the backend comes first; the log exists before the subscriptions that append to
    // it, and they are destroyed before the log and the machine. The callbacks capture this, so a
    // ListRun must not be copied or moved.
    Backend backend;
    std::shared_ptr<UnitMachine> machine = std::make_shared<UnitMachine>(backend.functions());
    QDateTime start = backend.clock->now();
    QStringList seen;
    Subscription states = machine->listen([this](const ListState<Unit>& s) { seen << at(describe(s)); });
    Subscription outcomes =
        machine->outcomes().listen([this](const ListOutcome& o) { seen << at(describe(o)); });
    std::vector<TimerHandle> arrivals;

    QString at(const QString& what) {
        return QStringLiteral("%1 @%2").arg(what).arg(start.msecsTo(backend.clock->now()));
    }
    template <class E>
    void send(std::chrono::milliseconds when, E event) {
        // The event is copied into the timer's callback, and the machine pointer is read when the
        // timer fires, so the machine must still be set by then. The handle is kept for the length
        // of the run.
        arrivals.push_back(backend.clock->singleShot(when, [this, event] { machine->add(event); }));
    }
    QStringList until(std::chrono::milliseconds t) {
        // The time is added to the present, not counted from the start: two calls of until(50ms)
        // end at 100ms. The log returned holds everything since the start.
        backend.clock->advance(t);
        return seen;
    }
};

// A lambda cannot deduce its return type from a braced list; passing the list through here gives
// it the type Units.
Units answer(Units u) {
    return u;
}

// The first reload would answer at 200 + 200 = 400ms and the second answers at 250 + 50 = 300ms.
// The run goes on to 1s, so a late "old" list would show up in the log. The two reloads share a
// single "loading" entry.
TEST(ListMachineTest, LoadsOnceAndReloadsOnlyTheLatestWhenAskedAgainMeanwhile) {
    ListRun run;
    run.backend.loads = {{100ms, [] { return kUnits; }},
                         {200ms,
                          [] {
                              return answer({{9, "old", 1}});
                          }},
                         {50ms, [] {
                              return answer({{7, "new", 1}});
                          }}};
    run.send(0ms, LoadList{});
    run.send(10ms, LoadList{});     // dropped: the first load runs
    run.send(150ms, LoadList{});    // nothing: a list is loaded
    run.send(200ms, ReloadList{});  // replaced by the next reload before it answers
    run.send(250ms, ReloadList{});
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [kg,pcs,l,box] @100",
                                 "loading [kg,pcs,l,box] @200",  // the list stays while it reloads
                                 "loaded [new] @300",
                             }));
    EXPECT_EQ(run.backend.loadCalls, 3) << "the replaced reload ran but published nothing";
}

TEST(ListMachineTest, AFailedLoadSaysWhyByTheErrorsKindAndKeepsTheListLoadedBefore) {
    ListRun run;
    run.backend.loads = {
        {10ms, [] { return kUnits; }},
        {10ms, []() -> Units { throw HttpException(ErrorKind::ConnectionError, QStringLiteral("refused")); }},
        {10ms,
         []() -> Units { throw Exception(QStringLiteral("Failed to fetch units"), ErrorKind::Server); }},
        {10ms,
         [] {
             return answer({{5, "g", 2}});
         }},
    };
    // A reload also serves as the first load, when there is no list yet.
    run.send(0ms, ReloadList{});
    run.send(100ms, ReloadList{});
    run.send(200ms, ReloadList{});
    run.send(300ms, ReloadList{});
    // Due at the same moment as the reload and scheduled after it, so the filter arrives while the
    // list is loading. It then applies to the new answer too: g has a stock of 2 and stays
    // visible.
    run.send(300ms, SetListFilter{"low"});
    run.until(1s);
    // The connection error's own text, "refused", gives way to a fixed sentence, while the server
    // error keeps its message. Building the number from the enum keeps the expectation free of the
    // enumerators' values.
    const QString offline =
        QStringLiteral(" %1:Unable to reach server. Working offline.").arg(int(LoadProblemKind::offline));
    const QString error = QStringLiteral(" %1:Failed to fetch units").arg(int(LoadProblemKind::error));
    EXPECT_EQ(run.seen, QStringList({
                            "loading @0",
                            "loaded [kg,pcs,l,box] @10",
                            "loading [kg,pcs,l,box] @100",
                            "failed [kg,pcs,l,box]" + offline + " @110",
                            "loading [kg,pcs,l,box] @200",
                            "failed [kg,pcs,l,box]" + error + " @210",
                            "loading [kg,pcs,l,box] @300",
                            "loading [pcs,box] @300",  // the filter applies to the list on screen at once
                            "loaded [g] @310",
                        }));
}

TEST(ListMachineTest, AListLoadedWhileOfflineSaysItIsTheCopyKeptOnTheTerminal) {
    ListRun run;
    run.backend.loads = {{10ms, [] { return kUnits; }}, {10ms, [] { return kUnits; }}};
    run.backend.offline = true;
    run.send(0ms, LoadList{});
    run.until(50ms);
    EXPECT_TRUE(run.machine->state().fromCache);
    // Both loads return the same units, so the flag alone accounts for the change in fromCache.
    run.backend.offline = false;
    run.send(0ms, ReloadList{});
    run.until(50ms);
    EXPECT_FALSE(run.machine->state().fromCache);
}

TEST(ListMachineTest, FiltersNarrowTheListAndSurviveAReload) {
    ListRun run;
    run.backend.loads = {{10ms, [] { return kUnits; }}, {10ms, [] {
                                                             return answer({{8, "t", 4}, {9, "u", -1}});
                                                         }}};
    run.send(0ms, LoadList{});
    run.send(20ms, SetListFilter{"low"});
    run.send(30ms, SetListFilter{"out"});
    // The backend defines no filter called "all"; the name brings back the whole list.
    run.send(40ms, SetListFilter{"all"});
    run.send(50ms, SetListFilter{"out"});
    run.send(60ms, ReloadList{});
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [kg,pcs,l,box] @10",
                                 "loaded [pcs,box] @20",  // low: above 0 and at most 5, both ends in
                                 "loaded [l] @30",
                                 "loaded [kg,pcs,l,box] @40",
                                 "loaded [l] @50",
                                 "loading [l] @60",
                                 "loaded [u] @70",
                             }));
    // The reload brought t (4) and u (-1). With "out" still set just u is visible, yet both
    // records are held.
    EXPECT_EQ(run.machine->state().records->size(), 2u) << "the filter hides, it does not drop";
}

// A row leaves the list when its delete is done or queued, and the new state is published before
// the outcome. An OfflineQueuedException counts as queued, not as a failure. The delays make the
// answers come in the order 4, 2, 3, 1, so each one must remove its own row from the list as it
// stands by then. One load is scripted, as deletes do not reload.
TEST(ListMachineTest, ADeleteKeptOfflineIsQueuedNeverDoneAndAFailedOneKeepsItsRow) {
    ListRun run;
    run.backend.loads = {{10ms, [] { return kUnits; }}};
    run.backend.deletes = {
        {1, {50ms, [] { return WriteResult::done; }}},
        {2, {30ms, [] { return WriteResult::queued; }}},
        {3, {40ms, []() -> WriteResult { throw OfflineQueuedException(); }}},
        {4,
         {20ms, []() -> WriteResult { throw Exception(QStringLiteral("Unit in use"), ErrorKind::Server); }}},
    };
    run.send(0ms, LoadList{});
    // Four deletes under way at once; each ends on its own.
    run.send(100ms, DeleteRecord<qint64>{1});
    run.send(100ms, DeleteRecord<qint64>{2});
    run.send(100ms, DeleteRecord<qint64>{3});
    run.send(100ms, DeleteRecord<qint64>{4});
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [kg,pcs,l,box] @10",
                                 "remove failed: Unit in use @120",
                                 "loaded [kg,l,box] @130",
                                 "remove queued @130",
                                 "loaded [kg,box] @140",
                                 "remove queued @140",
                                 "loaded [box] @150",
                                 "remove done @150",
                             }));
}

TEST(ListMachineTest, AWriteKeptOfflineIsQueuedAndReloadsTheListLikeADoneOne) {
    ListRun run;
    run.backend.loads = {{10ms, [] { return kUnits; }},
                         {10ms,
                          [] {
                              return answer({{1, "kg", 10}});
                          }},
                         {10ms, [] {
                              return answer({{1, "KG", 10}});
                          }}};
    auto clock = run.backend.clock;
    auto writeAfter = [clock](std::chrono::milliseconds delay, std::function<WriteResult()> answer) {
        // This coroutine reads its captured answer after the sleep, and captures live in the
        // lambda object rather than in the coroutine. Whoever starts the write must therefore keep
        // the lambda alive until the task has ended.
        return [clock, delay, answer]() -> QCoro::Task<WriteResult> {
            co_await clock->sleep(delay);
            co_return answer();
        };
    };
    run.send(0ms, LoadList{});
    run.send(100ms,
             WriteRecord{ListAction::update, writeAfter(20ms, [] { return WriteResult::queued; }), true});
    // If this refusal did reload, it would use up the third script at 220ms and leave none for the
    // write sent at 300ms.
    run.send(200ms, WriteRecord{ListAction::create,
                                writeAfter(20ms,
                                           []() -> WriteResult {
                                               throw HttpException(ErrorKind::Validation,
                                                                   QStringLiteral("The code is taken"), 422);
                                           }),
                                true});
    run.send(300ms,
             WriteRecord{ListAction::create, writeAfter(20ms, [] { return WriteResult::done; }), true});
    // The outcome comes before the reload it causes, both at the same time: the write sent at
    // 100ms ends at 120ms, and its reload answers at 130ms.
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [kg,pcs,l,box] @10",
                                 "update queued @120",
                                 "loading [kg,pcs,l,box] @120",
                                 "loaded [kg] @130",
                                 "create failed: The code is taken @220",  // a refusal reloads nothing
                                 "create done @320",
                                 "loading [kg] @320",
                                 "loaded [KG] @330",
                             }));
}

TEST(ListMachineTest, NothingIsPublishedAfterCloseAndWorkUnderWayOutlivesItsOwner) {
    ListRun run;
    run.backend.loads = {{100ms, [] { return kUnits; }}};
    run.backend.deletes = {{1, {100ms, [] { return WriteResult::done; }}}};
    run.send(0ms, ReloadList{});
    run.send(0ms, DeleteRecord<qint64>{1});
    // Lets both events reach the machine before it is released, since their timers call it through
    // run.machine. The load and the delete are then waiting for 100ms.
    run.until(10ms);
    std::weak_ptr<UnitMachine> weak = run.machine;
    run.machine->close();
    // Gives up the test's own reference. The subscriptions still exist, so the later expiry also
    // shows that they do not keep the machine alive.
    run.machine.reset();
    EXPECT_FALSE(weak.expired()) << "the load and the delete under way keep the machine";
    run.until(200ms);
    EXPECT_TRUE(weak.expired()) << "and it goes with them";
    // Both answers fall due at 100ms, within the time run, so a list or a "remove done" published
    // after close would appear here.
    EXPECT_EQ(run.seen, QStringList({"loading @0"}));
}

}  // namespace
