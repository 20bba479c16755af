// The document machine's rules for a write's outcome and the list it leaves, in both orders of
// report, with a list loaded and before the first load.
#include <gtest/gtest.h>

#include <variant>

#include "core/collections/document_machine.h"
#include "core/errors/failure.h"
#include "test_env.h"

using namespace kv;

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
    if (!s.message.isEmpty()) text += QStringLiteral(": ") + s.message;
    return text;
}

Write::Call answering(std::function<DocumentReply<Doc>()> answer) {
    return [answer]() -> QCoro::Task<DocumentReply<Doc>> { co_return answer(); };
}
template <class E>
Write::Call throwing(E error) {
    return [error]() -> QCoro::Task<DocumentReply<Doc>> {
        throw error;
        co_return {};
    };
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

}  // namespace
