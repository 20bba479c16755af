// The document machine's rules for a write's outcome and the list it leaves, in both orders of
// report, with a list loaded and before the first load; then its loads and writes on a fake clock:
// only the latest reload publishes, a failed load says why, a list read offline says so, writes
// end each on their own, and nothing is published once it is closed.
#include <gtest/gtest.h>

#include <variant>

#include "core/collections/document_machine.h"
#include "core/errors/exceptions.h"
#include "core/errors/failure.h"
#include "core/network/http_exception.h"
#include "core/network/server_envelope.h"
#include "fake_clock.h"
#include "test_env.h"

using namespace kv;
using namespace std::chrono_literals;

namespace {

struct Doc {
    qint64 id = 0;
    QString status;
    bool operator==(const Doc&) const = default;
};
using Docs = std::vector<Doc>;
using Write = DocumentWrite<Doc>;
using Then = Write::Then;

struct LoadDocs {
    static constexpr EventPolicy policy = EventPolicy::Restartable;
};
struct Act {
    Write write;
};

// A machine whose list is `lists`, one a load, and whose writes are the events' own.
class DocMachine : public DocumentMachine<DocMachine, Doc, std::variant<LoadDocs, Act>> {
public:
    using Reload = LoadDocs;

    DocMachine(std::shared_ptr<std::vector<Docs>> lists, DocumentReport report)
        : DocumentMachine(
              [lists](std::function<void(Records)>) -> QCoro::Task<Docs> {
                  Docs next = lists->front();
                  if (lists->size() > 1) lists->erase(lists->begin());
                  co_return next;
              },
              report) {}

    DocMachine(Fetch fetch, DocumentReport report, std::function<bool()> fromCopy)
        : DocumentMachine(std::move(fetch), report, std::move(fromCopy)) {}

    using Event = std::variant<LoadDocs, Act>;
    using DocumentMachine::on;
    QCoro::Task<> on(const LoadDocs&, Emit emit) { return load(std::move(emit)); }
    Write writeOf(const Act& act) const { return act.write; }
};

QString describe(const DocumentState<Doc>& s) {
    static const char* kinds[] = {"initial", "loading", "loaded", "done", "queued", "failed"};
    QString text = QString::fromLatin1(kinds[static_cast<int>(s.kind)]);
    if (s.kind == DocumentKind::loaded || !s.records.empty()) {
        QStringList docs;
        for (const Doc& d : s.records) docs << QStringLiteral("%1%2").arg(d.id).arg(d.status);
        text += QStringLiteral(" [%1]").arg(docs.join(QLatin1Char(',')));
    }
    if (s.record) text += QStringLiteral(" record %1%2").arg(s.record->id).arg(s.record->status);
    if (s.unconfirmed) text += QStringLiteral(" unconfirmed");
    if (s.mayBeOutOfDate) text += QStringLiteral(" may-be-out-of-date");
    if (!s.message.isEmpty()) text += QStringLiteral(": ") + s.message;
    return text;
}

Write::Call answering(std::function<DocumentReply<Doc>()> answer) {
    return [answer]() -> QCoro::Task<DocumentReply<Doc>> { co_return answer(); };
}
template <class E>
Write::Call throwing(E error) {
    return [error]() -> QCoro::Task<DocumentReply<Doc>> {
        if constexpr (std::is_same_v<E, std::exception_ptr>) {
            std::rethrow_exception(error);
        } else {
            throw error;
        }
        co_return {};
    };
}
// What reading a write's successful reply throws when the reply is `body`.
std::exception_ptr replyReadError(const Json& body) {
    try {
        ServerEnvelope::readWriteReply(body, [&] { return ServerEnvelope::data(body, "Failed to pay"); });
    } catch (...) {
        return std::current_exception();
    }
    return {};
}
DocumentReply<Doc> gives(Doc doc) {
    return {.record = std::move(doc)};
}

const QString kSavedOffline = OfflineQueuedFailure::savedOfflineMessage();

struct Case {
    const char* name;
    DocumentReport report;
    bool loadedFirst;
    Write write;
    QStringList states;  // after the first load
};

TEST(DocumentMachineTest, AWritesOutcomeAndTheListItLeaves) {
    const auto outcomeFirst = DocumentReport::outcomeThenList;
    const auto listFirst = DocumentReport::listThenOutcome;
    const Write put{.call = answering([] { return gives({2, "b2"}); }), .doneText = "ok"};
    const Write putNew{.call = answering([] { return gives({9, "z"}); })};
    const Write putExisting{.call = answering([] { return gives({9, "z"}); }), .whenDone = Then::putExisting};
    const Write queuedByReply{.call = answering([] { return DocumentReply<Doc>{.queued = true}; })};
    const Write queuedByError{
        .call = throwing(OfflineQueuedFailure()), .whenQueued = Then::put, .meanwhile = Doc{1, "a-waiting"}};
    const Write refused{.call = throwing(ServerFailure("No")), .failedText = "Failed: %1"};
    // A server error, or a success whose reply does not read, may have left the write made; a
    // refusal did not, in an error status or in a success's envelope.
    const UnconfirmedTexts maybeMade{.withStatus = "Maybe made (%1): send it again",
                                     .untold = "Maybe made, no clear answer: send it again"};
    const Write unconfirmed{.call = throwing(HttpException(ErrorKind::Server, QString("Server Error"), 503)),
                            .failedText = "Failed: %1",
                            .unconfirmedTexts = maybeMade};
    const Write refusedNotUnconfirmed{
        .call = throwing(HttpException(ErrorKind::Validation, QString("Bad amount"), 422)),
        .failedText = "Failed: %1",
        .unconfirmedTexts = maybeMade};
    const Write unreadable{.call = throwing(replyReadError(Json("<html><body>Bad gateway</body></html>"))),
                           .failedText = "Failed: %1",
                           .unconfirmedTexts = maybeMade};
    const Write refusedInASuccess{
        .call = throwing(replyReadError(Json{{"success", false}, {"message", "Ledger closed"}})),
        .failedText = "Failed: %1",
        .unconfirmedTexts = maybeMade};
    const Write serverErrorWithoutWords{
        .call = throwing(HttpException(ErrorKind::Server, QString("Server Error"), 500)),
        .failedText = "Failed: %1"};
    const Write removed{.call = answering([] { return DocumentReply<Doc>{}; }),
                        .whenDone = Then::change,
                        .change = [](Docs& docs) { removeRecord(docs, qint64(1)); }};

    const std::vector<Case> cases = {
        {"the outcome, then the server's record in its place",
         outcomeFirst,
         true,
         put,
         {"loading", "done record 2b2: ok", "loaded [1a,2b2]"}},
        {"a new record at the end",
         outcomeFirst,
         true,
         putNew,
         {"loading", "done record 9z", "loaded [1a,2b,9z]"}},
        {"without a list, none shown", outcomeFirst, false, put, {"loading", "done record 2b2: ok"}},
        {"only where the list has it",
         outcomeFirst,
         true,
         putExisting,
         {"loading", "done record 9z", "loaded [1a,2b]"}},
        {"queued by its reply, then read again",
         outcomeFirst,
         true,
         queuedByReply,
         {"loading", "queued: " + kSavedOffline, "loading", "loaded [1a,2b]"}},
        {"refused: the write's sentence, nothing else",
         outcomeFirst,
         true,
         refused,
         {"loading", "failed: Failed: No"}},
        {"a server error: the words of a write that may have been made, with the status, and the list "
         "read again",
         outcomeFirst,
         true,
         unconfirmed,
         {"loading", "failed unconfirmed: Maybe made (503): send it again", "loaded [1a,2b]"}},
        {"a refusal is no unknown outcome",
         outcomeFirst,
         true,
         refusedNotUnconfirmed,
         {"loading", "failed: Failed: Bad amount"}},
        {"a success whose reply does not read: the words of a write that may have been made, without a "
         "status, and the list read again",
         outcomeFirst,
         true,
         unreadable,
         {"loading", "failed unconfirmed: Maybe made, no clear answer: send it again", "loaded [1a,2b]"}},
        {"a refusal in a success's envelope is no unknown outcome",
         outcomeFirst,
         true,
         refusedInASuccess,
         {"loading", "failed: Failed: Ledger closed"}},
        {"a server error of a write without such words: its sentence",
         listFirst,
         true,
         serverErrorWithoutWords,
         {"loading", "failed: Failed: Server Error"}},
        {"the list with the record first, then the outcome with the list",
         listFirst,
         true,
         put,
         {"loading", "loaded [1a,2b2] record 2b2", "done [1a,2b2]: ok"}},
        {"before the first load, the empty list takes it",
         listFirst,
         false,
         put,
         {"loading", "loaded [2b2] record 2b2", "done [2b2]: ok"}},
        {"queued by its error: the record as it will be",
         listFirst,
         true,
         queuedByError,
         {"loading", "loaded [1a-waiting,2b] record 1a-waiting", "queued [1a-waiting,2b]: " + kSavedOffline}},
        {"a change made to the list", listFirst, true, removed, {"loading", "loaded [2b]", "done [2b]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lists = std::make_shared<std::vector<Docs>>(std::vector<Docs>{{{1, "a"}, {2, "b"}}});
        const auto machine = std::make_shared<DocMachine>(lists, c.report);
        if (c.loadedFirst) {
            machine->add(LoadDocs{});
            ASSERT_TRUE(test::spinUntil([&] { return machine->state().kind == DocumentKind::loaded; }));
        }
        QStringList seen;
        const Subscription watch = machine->listen([&](const DocumentState<Doc>& s) { seen << describe(s); });
        machine->add(Act{c.write});
        test::spinUntil([&] { return seen.size() >= c.states.size(); }, 2000);
        test::spinUntil([] { return false; }, 20);  // nothing more comes
        EXPECT_EQ(seen, c.states);
        machine->close();
    }
}

// A back office on a fake clock: each load and write answers after its delay with what the script
// says (a list, an error, a queued write).
struct Backend {
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    std::vector<std::pair<std::chrono::milliseconds, std::function<Docs()>>> loads;  // in call order
    int loadCalls = 0;
    bool offline = false;

    DocMachine::Fetch fetch() {
        return [this](std::function<void(DocMachine::Records)>) -> QCoro::Task<Docs> {
            const auto [delay, answer] = loads.at(static_cast<std::size_t>(loadCalls++));
            co_await clock->sleep(delay);
            co_return answer();
        };
    }
    // A write that answers after `delay`: nothing (done), queued, or what `answer` throws.
    Write::Call after(std::chrono::milliseconds delay, std::function<DocumentReply<Doc>()> answer) {
        return [clock = clock, delay, answer]() -> QCoro::Task<DocumentReply<Doc>> {
            co_await clock->sleep(delay);
            co_return answer();
        };
    }
    // A delete as a plain list declares it: gone from the list at once, whether the server took it
    // or the queue keeps it, without showing loading meanwhile.
    Write removal(qint64 id, std::chrono::milliseconds delay, std::function<DocumentReply<Doc>()> answer) {
        return {.action = DocumentAction::remove,
                .call = after(delay, std::move(answer)),
                .whenDone = Then::change,
                .whenQueued = Then::change,
                .change = [id](Docs& docs) { removeRecord(docs, id); },
                .showLoading = false};
    }
};

DocumentReply<Doc> done() {
    return {};
}
DocumentReply<Doc> queued() {
    return {.queued = true};
}

// The states a machine over the backend publishes, each with the time it came ("@ms").
struct ClockRun {
    explicit ClockRun(DocumentReport report = DocumentReport::listThenOutcome)
        : machine(std::make_shared<DocMachine>(backend.fetch(), report, [this] { return backend.offline; })) {
    }

    Backend backend;
    std::shared_ptr<DocMachine> machine;
    QDateTime start = backend.clock->now();
    QStringList seen;
    Subscription states = machine->listen([this](const DocumentState<Doc>& s) { seen << at(describe(s)); });
    std::vector<TimerHandle> arrivals;

    QString at(const QString& what) {
        return QStringLiteral("%1 @%2").arg(what).arg(start.msecsTo(backend.clock->now()));
    }
    void send(std::chrono::milliseconds when, DocMachine::Event event) {
        arrivals.push_back(backend.clock->singleShot(when, [this, event] { machine->add(event); }));
    }
    QStringList until(std::chrono::milliseconds t) {
        backend.clock->advance(t);
        return seen;
    }
};

const Docs kDocs = {{1, "kg"}, {2, "pcs"}, {3, "l"}, {4, "box"}};

TEST(DocumentMachineClockTest, ReloadsOnlyTheLatestWhenAskedAgainMeanwhile) {
    ClockRun run;
    run.backend.loads = {{100ms, [] { return kDocs; }},
                         {200ms,
                          [] {
                              return Docs{{9, "old"}};
                          }},
                         {50ms, [] {
                              return Docs{{7, "new"}};
                          }}};
    run.send(0ms, LoadDocs{});
    run.send(200ms, LoadDocs{});  // replaced by the next reload before it answers
    run.send(250ms, LoadDocs{});
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [1kg,2pcs,3l,4box] @100",
                                 "loading @200",
                                 "loaded [7new] @300",
                             }));
    EXPECT_EQ(run.backend.loadCalls, 3) << "the replaced reload ran but published nothing";
}

TEST(DocumentMachineClockTest, AFailedLoadSaysWhyByTheErrorsKind) {
    ClockRun run;
    run.backend.loads = {
        {10ms, [] { return kDocs; }},
        {10ms, []() -> Docs { throw HttpException(ErrorKind::ConnectionError, QStringLiteral("refused")); }},
        {10ms, []() -> Docs { throw Exception(QStringLiteral("Failed to fetch units"), ErrorKind::Server); }},
        {10ms,
         [] {
             return Docs{{5, "g"}};
         }},
    };
    for (const auto when : {0ms, 100ms, 200ms, 300ms}) run.send(when, LoadDocs{});
    QStringList problems;
    Subscription failures = run.machine->listen([&](const DocumentState<Doc>& s) {
        if (s.problem) problems << QStringLiteral("%1:%2").arg(int(s.problem->kind)).arg(s.problem->message);
    });
    run.until(1s);
    EXPECT_EQ(run.seen, QStringList({
                            "loading @0",
                            "loaded [1kg,2pcs,3l,4box] @10",
                            "loading @100",
                            "failed: Unable to reach server. Working offline. @110",
                            "loading @200",
                            "failed: Failed to fetch units @210",
                            "loading @300",
                            "loaded [5g] @310",
                        }));
    EXPECT_EQ(
        problems,
        QStringList({
            QStringLiteral("%1:Unable to reach server. Working offline.").arg(int(LoadProblemKind::offline)),
            QStringLiteral("%1:Failed to fetch units").arg(int(LoadProblemKind::error)),
        }));
}

// The mark stays on the list a write leaves, until a load reads the server's list.
TEST(DocumentMachineClockTest, AListLoadedWhileOfflineSaysItIsTheCopyKeptOnTheTerminal) {
    ClockRun run;
    run.backend.loads = {{10ms, [] { return kDocs; }}, {10ms, [] { return kDocs; }}};
    run.backend.offline = true;
    run.send(0ms, LoadDocs{});
    run.until(50ms);
    EXPECT_TRUE(run.machine->state().fromCopy);
    run.send(0ms, Act{run.backend.removal(1, 10ms, queued)});
    run.until(50ms);
    EXPECT_EQ(run.machine->state().kind, DocumentKind::queued);
    EXPECT_TRUE(run.machine->state().fromCopy);
    run.backend.offline = false;
    run.send(0ms, LoadDocs{});
    run.until(50ms);
    EXPECT_FALSE(run.machine->state().fromCopy);
}

TEST(DocumentMachineClockTest, ADeleteKeptOfflineIsQueuedNeverDoneAndAFailedOneKeepsItsRow) {
    ClockRun run;
    Backend& b = run.backend;
    b.loads = {{10ms, [] { return kDocs; }}};
    run.send(0ms, LoadDocs{});
    // Four deletes under way at once; each ends on its own.
    run.send(100ms, Act{b.removal(1, 50ms, done)});
    run.send(100ms, Act{b.removal(2, 30ms, queued)});
    run.send(100ms, Act{b.removal(3, 40ms, []() -> DocumentReply<Doc> { throw OfflineQueuedException(); })});
    run.send(100ms, Act{b.removal(4, 20ms, []() -> DocumentReply<Doc> {
                 throw Exception(QStringLiteral("Unit in use"), ErrorKind::Server);
             })});
    const QString savedOffline = friendlyErrorMessage(std::make_exception_ptr(OfflineQueuedException()));
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [1kg,2pcs,3l,4box] @10",
                                 "failed: Unit in use @120",
                                 "loaded [1kg,3l,4box] @130",
                                 "queued [1kg,3l,4box]: " + savedOffline + " @130",
                                 "loaded [1kg,4box] @140",
                                 "queued [1kg,4box]: " + savedOffline + " @140",
                                 "loaded [4box] @150",
                                 "done [4box] @150",
                             }));
}

TEST(DocumentMachineClockTest, AWriteKeptOfflineIsQueuedAndReloadsTheListLikeADoneOne) {
    ClockRun run(DocumentReport::outcomeThenList);
    Backend& b = run.backend;
    b.loads = {{10ms, [] { return kDocs; }},
               {10ms,
                [] {
                    return Docs{{1, "kg"}};
                }},
               {10ms, [] {
                    return Docs{{1, "KG"}};
                }}};
    const auto write = [&](DocumentAction action, std::function<DocumentReply<Doc>()> answer) {
        return Act{Write{.action = action,
                         .call = b.after(20ms, std::move(answer)),
                         .whenDone = Then::reload,
                         .whenQueued = Then::reload,
                         .showLoading = false}};
    };
    run.send(0ms, LoadDocs{});
    run.send(100ms, write(DocumentAction::update, queued));
    run.send(200ms, write(DocumentAction::create, []() -> DocumentReply<Doc> {
                 throw HttpException(ErrorKind::Validation, QStringLiteral("The code is taken"), 422);
             }));
    run.send(300ms, write(DocumentAction::create, done));
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [1kg,2pcs,3l,4box] @10",
                                 "queued: " + kSavedOffline + " @120",
                                 "loading @120",
                                 "loaded [1kg] @130",
                                 "failed: The code is taken @220",  // a refusal reloads nothing
                                 "done @320",
                                 "loading @320",
                                 "loaded [1KG] @330",
                             }));
}

// A write the back office may have made (a server error, a success whose reply does not read, or
// its reply lost where it is not queued) reads the list again, without showing loading, so that the
// list shows what the back office holds; when that read fails, the list on screen stays, published
// again marked as one that may be out of date. A refusal, a write that never reached the back office,
// or a failure of a write that declares no such words, reads nothing and marks nothing.
TEST(DocumentMachineClockTest, AWriteThatMayHaveBeenMadeReadsTheListAgainAndNoOtherFailureDoes) {
    for (const DocumentReport report : {DocumentReport::outcomeThenList, DocumentReport::listThenOutcome}) {
        SCOPED_TRACE(static_cast<int>(report));
        ClockRun run(report);
        Backend& b = run.backend;
        b.loads = {{10ms, [] { return kDocs; }},
                   {10ms,
                    [] {
                        return Docs{{1, "kg-paid"}, {2, "pcs"}};
                    }},
                   {10ms,
                    [] {
                        return Docs{{1, "kg-paid"}, {2, "pcs-paid"}};
                    }},
                   {10ms, []() -> Docs {
                        throw HttpException(ErrorKind::ConnectionError, QStringLiteral("refused"));
                    }}};
        const auto failing = [&](std::function<DocumentReply<Doc>()> answer, bool maybeMade = true) {
            return Act{Write{.action = DocumentAction::pay,
                             .call = b.after(20ms, std::move(answer)),
                             .failedText = "Failed: %1",
                             .unconfirmedTexts = maybeMade ? UnconfirmedTexts{.withStatus = "Maybe paid (%1)",
                                                                              .untold = "Maybe paid, unclear"}
                                                           : UnconfirmedTexts{}}};
        };
        run.send(0ms, LoadDocs{});
        run.send(100ms, failing([]() -> DocumentReply<Doc> {
                     throw HttpException(ErrorKind::Server, QStringLiteral("Server Error"), 500);
                 }));
        run.send(200ms, failing([]() -> DocumentReply<Doc> {
                     throw HttpException(ErrorKind::Validation, QStringLiteral("Too much"), 422);
                 }));
        run.send(300ms, failing(
                            []() -> DocumentReply<Doc> {
                                throw HttpException(ErrorKind::Server, QStringLiteral("Server Error"), 502);
                            },
                            false));
        // A success answered with a proxy's page.
        run.send(400ms, failing([]() -> DocumentReply<Doc> {
                     std::rethrow_exception(replyReadError(Json("<html><body>Bad gateway</body></html>")));
                 }));
        // Not queued, its reply lost once it was sent, and the back office out of reach for the read
        // too: the list stays, marked.
        run.send(500ms, failing([]() -> DocumentReply<Doc> {
                     HttpException lost(ErrorKind::ConnectionError, QStringLiteral("closed"));
                     lost.setReplyLost();
                     throw withOutcomeOf(NetworkFailure(), lost);
                 }));
        // The back office never reached: nothing was made.
        run.send(600ms, failing([]() -> DocumentReply<Doc> { throw NetworkFailure(); }));
        EXPECT_EQ(run.until(1s), QStringList({
                                     "loading @0",
                                     "loaded [1kg,2pcs,3l,4box] @10",
                                     "loading @100",
                                     "failed unconfirmed: Maybe paid (500) @120",
                                     "loaded [1kg-paid,2pcs] @130",
                                     "loading @200",
                                     "failed: Failed: Too much @220",
                                     "loading @300",
                                     "failed: Failed: Server Error @320",
                                     "loading @400",
                                     "failed unconfirmed: Maybe paid, unclear @420",
                                     "loaded [1kg-paid,2pcs-paid] @430",
                                     "loading @500",
                                     "failed unconfirmed: Maybe paid, unclear @520",
                                     "loaded [1kg-paid,2pcs-paid] may-be-out-of-date @530",
                                     "loading @600",
                                     "failed: Failed: " + NetworkFailure::noConnectionMessage() + " @620",
                                 }));
        EXPECT_EQ(b.loadCalls, 4) << "read again after the three writes that may have been made";
        EXPECT_TRUE(run.machine->mayBeOutOfDate());
    }
}

// A list marked as one that may be out of date stays so, on every list the machine publishes, until
// a read of the back office's list succeeds: the read tried again when the connection comes back
// (without showing loading; failing, it publishes nothing), the next refresh, or the read that
// follows the next write the back office takes. A write made around the machine whose outcome is not
// known (an editor's save) marks the list the same way when its read fails. Nothing is read on a
// return while the list is up to date.
TEST(DocumentMachineClockTest, AListThatMayBeOutOfDateStaysMarkedUntilAReadOfTheBackOfficeSucceeds) {
    const QString marked = " may-be-out-of-date";
    const QString unreachable = "failed: " + NetworkFailure::noConnectionMessage();
    const QString maybePaid = "failed unconfirmed: Maybe paid (500) @120";
    const QString markedAfterWrite = "loaded [1kg,2pcs]" + marked + " @130";
    // Tried at 200ms (the back office does not answer yet), then at 300ms.
    const struct {
        const char* name;
        bool aroundTheMachine;  // an editor's save at 100ms rather than a write of the machine
        std::function<void(ClockRun&, Broadcast<bool>& online, std::chrono::milliseconds at)> retry;
        QStringList states;
    } cases[] = {
        {"the connection comes back",
         false,
         [](ClockRun& run, Broadcast<bool>& online, std::chrono::milliseconds at) {
             run.arrivals.push_back(run.backend.clock->singleShot(at, [&online] { online.emit(true); }));
         },
         {maybePaid, markedAfterWrite, "loaded [1kg-read,2pcs-read] @310"}},
        {"a refresh",
         false,
         [](ClockRun& run, Broadcast<bool>&, std::chrono::milliseconds at) { run.send(at, LoadDocs{}); },
         {maybePaid, markedAfterWrite, "loading @200", unreachable + " @210", "loading @300",
          "loaded [1kg-read,2pcs-read] @310"}},
        {"the next write the back office takes",
         false,
         [](ClockRun& run, Broadcast<bool>&, std::chrono::milliseconds at) {
             run.send(at, Act{Write{.action = DocumentAction::pay,
                                    .call = run.backend.after(20ms,
                                                              [] {
                                                                  return gives({2, "pcs-paid"});
                                                              }),
                                    .whenDone = Then::putExisting,
                                    .showLoading = false}});
         },
         {maybePaid, markedAfterWrite, "loaded [1kg,2pcs-paid] record 2pcs-paid" + marked + " @230",
          "done [1kg,2pcs-paid]" + marked + " @230", "loaded [1kg-read,2pcs-read] record 2pcs-read @330",
          "done [1kg-read,2pcs-read] @330"}},
        {"an editor's save, then the connection comes back",
         true,
         [](ClockRun& run, Broadcast<bool>& online, std::chrono::milliseconds at) {
             run.arrivals.push_back(run.backend.clock->singleShot(at, [&online] { online.emit(true); }));
         },
         {"loaded [1kg,2pcs]" + marked + " @110", "loaded [1kg-read,2pcs-read] @310"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClockRun run;
        Backend& b = run.backend;
        Broadcast<bool> online;
        run.machine->readAgainOnReturn(online);
        const auto fails = []() -> Docs { throw NetworkFailure(); };
        // The list; the read after the unknown outcome and the first try again fail; then the back
        // office answers.
        b.loads = {{10ms,
                    [] {
                        return Docs{{1, "kg"}, {2, "pcs"}};
                    }},
                   {10ms, fails},
                   {10ms, fails},
                   {10ms, [] {
                        return Docs{{1, "kg-read"}, {2, "pcs-read"}};
                    }}};
        run.send(0ms, LoadDocs{});
        run.until(50ms);
        online.emit(true);
        EXPECT_EQ(b.loadCalls, 1) << "a list up to date is not read on a return";
        EXPECT_FALSE(run.machine->mayBeOutOfDate());
        run.seen.clear();
        if (c.aroundTheMachine) {
            run.arrivals.push_back(
                b.clock->singleShot(50ms, [&run] { run.machine->readAgainAfterUnknownOutcome(); }));
        } else {
            run.send(50ms, Act{Write{.action = DocumentAction::pay,
                                     .call = b.after(20ms,
                                                     []() -> DocumentReply<Doc> {
                                                         throw HttpException(ErrorKind::Server,
                                                                             QStringLiteral("Server Error"),
                                                                             500);
                                                     }),
                                     .showLoading = false,
                                     .unconfirmedTexts =
                                         UnconfirmedTexts{.withStatus = QStringLiteral("Maybe paid (%1)"),
                                                          .untold = QStringLiteral("Maybe paid, unclear")}}});
        }
        c.retry(run, online, 150ms);
        c.retry(run, online, 250ms);
        EXPECT_EQ(run.until(1s), c.states);
        EXPECT_FALSE(run.machine->mayBeOutOfDate());
        EXPECT_EQ(b.loadCalls, 4);
    }
}

// A read already under way when a write's outcome turns out unknown may have been answered before
// the back office made that write: its list comes marked, and the mark stays.
TEST(DocumentMachineClockTest, AReadUnderWayBeforeAnUnknownOutcomeLeavesTheListMarked) {
    ClockRun run;
    Backend& b = run.backend;
    b.loads = {{10ms,
                [] {
                    return Docs{{1, "kg"}, {2, "pcs"}};
                }},
               {100ms,
                [] {
                    return Docs{{1, "kg-before"}};
                }},  // a refresh asked at 60ms
               {10ms, []() -> Docs { throw NetworkFailure(); }}};
    run.send(0ms, LoadDocs{});
    run.send(60ms, LoadDocs{});
    run.send(100ms, Act{Write{.action = DocumentAction::pay,
                              .call = b.after(20ms,
                                              []() -> DocumentReply<Doc> {
                                                  throw HttpException(ErrorKind::Server,
                                                                      QStringLiteral("Server Error"), 500);
                                              }),
                              .showLoading = false,
                              .unconfirmedTexts =
                                  UnconfirmedTexts{.withStatus = QStringLiteral("Maybe paid (%1)"),
                                                   .untold = QStringLiteral("Maybe paid, unclear")}}});
    EXPECT_EQ(run.until(1s), QStringList({
                                 "loading @0",
                                 "loaded [1kg,2pcs] @10",
                                 "loading @60",
                                 "failed unconfirmed: Maybe paid (500) @120",
                                 "loaded [1kg,2pcs] may-be-out-of-date @130",
                                 "loaded [1kg-before] may-be-out-of-date @160",
                             }));
    EXPECT_TRUE(run.machine->mayBeOutOfDate());
}

// A write whose form was changed since it was first sent reads the list again once done, without
// showing loading (the outcome waits for it where the list comes first); when that read fails, the
// record the write gave takes its place.
TEST(DocumentMachineClockTest, AWriteDoneThatReadsTheListAgainShowsTheListAsRead) {
    const struct {
        DocumentReport report;
        QStringList states;
    } runs[] = {
        {DocumentReport::listThenOutcome,
         {"loading @0", "loaded [1kg,2pcs,3l,4box] @10", "loaded [1kg-read,2pcs] record 1kg-read @130",
          "done [1kg-read,2pcs] @130", "loaded [1kg-paid,2pcs] record 1kg-paid @230",
          "done [1kg-paid,2pcs] @230"}},
        {DocumentReport::outcomeThenList,
         {"loading @0", "loaded [1kg,2pcs,3l,4box] @10", "done record 1kg-paid @120",
          "loaded [1kg-read,2pcs] @130", "done record 1kg-paid @220", "loaded [1kg-paid,2pcs] @230"}},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(static_cast<int>(r.report));
        ClockRun run(r.report);
        Backend& b = run.backend;
        // The list, the list read after the first write, and a read after the second that fails.
        b.loads = {{10ms, [] { return kDocs; }},
                   {10ms,
                    [] {
                        return Docs{{1, "kg-read"}, {2, "pcs"}};
                    }},
                   {10ms, []() -> Docs { throw NetworkFailure(); }}};
        const Act paying{Write{.action = DocumentAction::pay,
                               .call = b.after(20ms,
                                               [] {
                                                   return gives({1, "kg-paid"});
                                               }),
                               .whenDone = Then::readAgain,
                               .showLoading = false}};
        run.send(0ms, LoadDocs{});
        run.send(100ms, paying);
        run.send(200ms, paying);
        EXPECT_EQ(run.until(1s), r.states);
    }
}

TEST(DocumentMachineClockTest, NothingIsPublishedAfterCloseAndWorkUnderWayOutlivesItsOwner) {
    ClockRun run;
    run.backend.loads = {{100ms, [] { return kDocs; }}};
    run.send(0ms, LoadDocs{});
    run.send(0ms, Act{run.backend.removal(1, 100ms, done)});
    run.until(10ms);
    std::weak_ptr<DocMachine> weak = run.machine;
    run.machine->close();
    run.machine.reset();
    EXPECT_FALSE(weak.expired()) << "the load and the delete under way keep the machine";
    run.until(200ms);
    EXPECT_TRUE(weak.expired()) << "and it goes with them";
    EXPECT_EQ(run.seen, QStringList({"loading @0"}));
}

}  // namespace
