// One back-office collection against the fake back office: online, offline, and back online.
#include <QDir>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "core/cache/local_json_cache.h"
#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "core/network/http_client.h"
#include "core/offline/offline_collection.h"
#include "core/offline/offline_queue_service.h"
#include "core/offline/queued_op.h"
#include "core/util/record_fields.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "memory_secure_store.h"
#include "test_collections.h"
#include "test_env.h"
#include "writer_hold.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace kv::collection_test {

// The records of the two test collections, read strictly. A row made offline carries its temporary
// (negative) id, so the id is read as an integer, not as a server's id.
struct Note {
    std::int64_t id = 0;
    QString title;
    std::optional<QString> body;

    // The caller picks the error kind for an unreadable row: a listed note without an id ends as
    // ErrorKind::UnexpectedReply in the test of errors below.
    static Note read(const Json& object, ErrorKind kind) {
        const json::Fields f(object, QStringLiteral("Unreadable note"), kind);
        return Note{f.integer("id"), f.text("title"), f.optionalText("body")};
    }
    KV_RECORD(Note, id, title, body)
};

// A ticket's id is text such as T-1 where a note's is a number, so the two records take the
// collection through both kinds of id.
struct Ticket {
    QString id;
    QString title;
    double paid = 0;

    static Ticket read(const Json& object, ErrorKind kind) {
        const json::Fields f(object, QStringLiteral("Unreadable ticket"), kind);
        return Ticket{f.text("id"), f.text("title"), f.number("paid", 0)};
    }
    KV_RECORD(Ticket, id, title, paid)
};

// The collection's own validation error.
struct NoteRefused : Exception {
    // Inside the parentheses, errors is the parameter, which hides the member of the same name;
    // the member is the one being initialised.
    explicit NoteRefused(Json errors)
        : Exception(QStringLiteral("refused"), ErrorKind::Validation), errors(std::move(errors)) {}
    Json errors;
};

// SetUp builds this description twice, for the queue's routes and for the collection, and the two
// must agree for a replay to reach the path of the live call. A pin goes out with the request but
// stays out of the queued payload. refuse reports by throwing, so a 422 reaches the caller as
// NoteRefused with the field errors inside.
CollectionDescription notes() {
    return {
        .entity = "note",
        .path = "/api/v1/test/notes",
        .recordWord = "note",
        .recordsWord = "notes",
        .listFile = "notes_list",
        .secretKeys = {"pin"},
        .refuse = [](Json errors) { throw NoteRefused(std::move(errors)); },
        .deleteErrors = CollectionDescription::DeleteErrors::InTheServersWords,
    };
}

CollectionDescription tickets() {
    return {
        .entity = "ticket",
        .path = "/api/v1/test/tickets",
        .ids = CollectionDescription::Ids::Text,
        .envelope = false,
        .recordWord = "ticket",
        .recordsWord = "tickets",
        .listFile = "tickets_list",
        .draft =
            [](const Json& payload) {
                // A create's payload carries a title but no paid amount, so the row shown while
                // the create waits gets 0.0 here. The id is not set at this point.
                return Json{{"title", payload.value("title", "")}, {"paid", 0.0}};
            },
        .actions = {{.operation = "record_payment",
                     .pathSuffix = "payments",
                     .requestId = true,
                     .replyIsRecord = true,
                     .offlineRow =
                         [](Json row, const Json& payment) {
                             // The row is taken by value, so the change counts through the
                             // returned row. A missing key counts as 0.0. A kept row with paid 2.0
                             // and a payment of 3.0 gives 5.0, which the test with the held writer
                             // expects.
                             row["paid"] = row.value("paid", 0.0) + payment.value("amount", 0.0);
                             return row;
                         }}},
    };
}

}  // namespace kv::collection_test

using namespace kv::collection_test;

namespace {

using Lines = std::vector<QString>;

// A test starts with its own temporary home, server, queue and collections. Both collections share
// the queue and the fake clock, and temporary ids are computed from that clock, so a test can
// predict them. home is declared first and therefore destroyed last, after the objects that keep
// files in it.
class OfflineCollectionTest : public ::testing::Test {
protected:
    test::TempHome home;
    std::shared_ptr<test::FakeClock> clock = std::make_shared<test::FakeClock>();
    FakeBackOffice server;
    quint16 port = 0;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<test::MemorySecureStore> store = std::make_shared<test::MemorySecureStore>();
    std::shared_ptr<OfflineQueueService> queue;
    std::shared_ptr<OfflineCollection<Note>> noteList;
    std::shared_ptr<OfflineCollection<Ticket>> ticketList;

    void SetUp() override {
        installTestCollections(server);
        // The port is remembered because the client's base URL names it: comeBack() has to listen
        // on the same one for the existing client to find the server again.
        port = server.start();
        ASSERT_NE(port, 0);
        client = std::make_shared<HttpClient>(
            HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
        queue = std::make_shared<OfflineQueueService>(client, clock);
        queue->setSecretStore(store);
        queue->load();
        // The queue gets routes for both entities, since one replay sends the notes' and the
        // tickets' writes alike.
        addCollectionRoutes(*queue, notes());
        addCollectionRoutes(*queue, tickets());
        noteList = std::make_shared<OfflineCollection<Note>>(
            notes(), Note::read, CollectionCore::Collaborators{client, queue, clock});
        ticketList = std::make_shared<OfflineCollection<Ticket>>(
            tickets(), Ticket::read, CollectionCore::Collaborators{client, queue, clock});
    }

    // The notes over a client that gives a reply up after half a second: the server's reply to a
    // note titled "slow" comes after it has.
    std::shared_ptr<OfflineCollection<Note>> impatientNotes() {
        // Just the client differs. A write that times out here lands in the shared queue, and
        // replay() then sends it through the patient client the queue was built with.
        const auto impatient = std::make_shared<HttpClient>(HttpClientOptions{server.baseUrl(), 1000, 500});
        return std::make_shared<OfflineCollection<Note>>(
            notes(), Note::read, CollectionCore::Collaborators{impatient, queue, clock});
    }

    // The back office stops listening and drops its connections: requests are refused.
    void goOffline() {
        // Qt makes an accepted socket a child of its QTcpServer, so deleting the listener closes
        // the open connections too; a connection kept alive would otherwise go on serving
        // requests.
        for (QTcpServer* listener : server.servers()) delete listener;
    }
    // The same server object starts again, so its records and its log of requests carry over the
    // outage. Tests that compare the whole log clear it first or count from the beginning.
    void comeBack() { ASSERT_EQ(server.start(port), port); }

    Lines sent() const {
        Lines lines;
        for (const auto& r : server.requests()) lines.push_back(r.method + " " + r.path);
        return lines;
    }
    // Gives the number of writes that were synced: 5 after five good ones, 0 for an empty queue or
    // when the server answers the one write with a 500.
    int replay() { return test::await(queue->processQueue()); }

    // A missing file reads as null, which differs from an empty list, so comparing with
    // Json::array() also proves that the file was written.
    static Json listFile(const char* name) { return LocalJsonCache::readJson(name).value_or(Json()); }
    // Raw bytes rather than parsed JSON, so a search for a secret covers keys, values and whatever
    // else the file holds.
    static QByteArray fileBytes(const QString& name) {
        QFile f(LocalJsonCache::file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Record is deduced from the task, so list() and the writes can both be passed. ADD_FAILURE is
    // reached when the call succeeds; an exception not derived from Error passes through and fails
    // the test by itself.
    template <class Record>
    static void expectKind(QCoro::Task<Record>&& task, ErrorKind kind) {
        try {
            test::await(std::move(task));
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), kind) << e.what();
        }
    }
};

}  // namespace

TEST_F(OfflineCollectionTest, OnlineEveryCallGoesToTheServerAndTheCopyFollowsIt) {
    // The one note has id 4, which is why the create below is given 5.
    server.shop().collection("test_notes") = Json::array({{{"id", 4}, {"title", "Milk"}}});

    const auto listed = test::await(noteList->list());
    EXPECT_FALSE(listed.fromCopy);
    EXPECT_EQ(listed.records(), (std::vector<Note>{{4, "Milk", std::nullopt}}));

    const auto created = test::await(noteList->create(Json{{"title", "Eggs"}, {"pin", "1234"}}));
    EXPECT_EQ(created.status, WriteStatus::Saved);
    EXPECT_EQ(created.id, RecordId("5"));
    EXPECT_EQ(created.record, (Note{5, "Eggs", std::nullopt}));
    EXPECT_FALSE(created.warning);
    const auto post = server.requestsTo("POST", "/api/v1/test/notes").at(0);
    EXPECT_EQ(post.json()["pin"], "1234") << "the live call carries the secret field";
    EXPECT_FALSE(post.header("Idempotency-Key").isEmpty()) << "a create carries a client request id";

    // The request carries the body alone; the title in the returned record comes from the server's
    // reply.
    const auto updated = test::await(noteList->update(RecordId("4"), Json{{"body", "2 litres"}},
                                                      {.headers = {{"X-Actor-Role", "branch_manager"}}}));
    EXPECT_EQ(updated.record, (Note{4, "Milk", "2 litres"}));
    EXPECT_EQ(server.requestsTo("PUT", "/api/v1/test/notes/4").at(0).header("X-Actor-Role"),
              "branch_manager");

    const auto removed = test::await(noteList->remove(RecordId("5")));
    EXPECT_EQ(removed.status, WriteStatus::Saved);

    // The exact list of requests shows that the copy is brought up to date from the replies: no
    // second GET follows a write.
    EXPECT_EQ(sent(), (Lines{"GET /api/v1/test/notes", "POST /api/v1/test/notes", "PUT /api/v1/test/notes/4",
                             "DELETE /api/v1/test/notes/5"}));
    // Note 5 was added and removed again, so the copy ends with note 4 and its new body.
    EXPECT_EQ(listFile("notes_list"), (Json::array({{{"id", 4}, {"title", "Milk"}, {"body", "2 litres"}}})));
    EXPECT_FALSE(fileBytes("notes_list").contains("1234"));
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(OfflineCollectionTest, OfflineTheListIsTheCopyKeptLastTimeAndWithoutOneTheNetworkError) {
    goOffline();
    // Nothing has been listed in this fresh home, so there is no copy to fall back on.
    expectKind(noteList->list(), ErrorKind::ConnectionError);

    comeBack();
    server.shop().collection("test_notes") = Json::array({{{"id", 1}, {"title", "Tea"}}});
    // Called for its side effect: a successful list leaves the copy that the offline call reads.
    test::await(noteList->list());
    goOffline();

    const auto kept = test::await(noteList->list());
    EXPECT_TRUE(kept.fromCopy);
    EXPECT_EQ(kept.records(), (std::vector<Note>{{1, "Tea", std::nullopt}}));
}

TEST_F(OfflineCollectionTest, ErrorsThatAreNotNetworkFailuresReachTheCallerWithNothingQueued) {
    // Listing an empty collection writes [] as the copy, and the last check of this test compares
    // with that.
    test::await(noteList->list());
    try {
        test::await(noteList->create(Json{{"body", "no title"}}));
        ADD_FAILURE() << "a 422 was taken";
    } catch (const NoteRefused& e) {
        // In a Json initialiser a pair that starts with a string becomes a key and its value,
        // while braces around one string make an array: the result is title with a list of one
        // message.
        EXPECT_EQ(e.errors, (Json{{"title", {"The title field is required."}}}));
    }
    try {
        test::await(noteList->remove(RecordId("77")));
        ADD_FAILURE() << "a 404 was taken";
    } catch (const Exception& e) {
        // The 404 text reaches the caller unchanged because the notes' description asks for delete
        // errors in the server's words.
        EXPECT_EQ(e.message(), "Note not found.") << "in the server's words";
        EXPECT_EQ(e.kind(), ErrorKind::Server);
    }
    server.script("GET", "/api/v1/test/notes",
                  FakeReply::json(Json{{"success", true}, {"data", {{{"title", "x"}}}}}));
    expectKind(noteList->list(), ErrorKind::UnexpectedReply);  // a record without an id
    // A 500 is still an answer. A write is queued when no answer arrives, so this one is reported
    // as an error and leaves the queue empty.
    server.script("PUT", "/api/v1/test/notes/1", FakeReply::error(500, "Server Error"));
    expectKind(noteList->update(RecordId("1"), Json{{"title", "x"}}), ErrorKind::Server);

    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(listFile("notes_list"), Json::array()) << "the copy kept nothing of what failed";
}

TEST_F(OfflineCollectionTest, AnIdGoesIntoThePathAsOneSegmentOrNotAtAll) {
    // Put into a path as they are, these would climb a level, add a segment, start a query or
    // leave the segment empty. Both update() and act() build a path from the id, so both must
    // throw before a request leaves.
    for (const char* id : {"../users/1", "T 1", "a/b", "..", "", "T-1?x=1"}) {
        EXPECT_THROW(test::await(ticketList->update(RecordId(id), Json{{"title", "x"}})), Exception) << id;
        EXPECT_THROW(test::await(ticketList->act(RecordId(id), "record_payment", Json{{"amount", 1}})),
                     Exception)
            << id;
    }
    EXPECT_TRUE(server.requests().empty()) << "nothing was sent";

    // Letters, digits and - . _ ~ may stand in a URL segment unescaped, so this id arrives as
    // written. A dot inside an id is fine; the refused case above is an id that is nothing but two
    // dots.
    server.shop().collection("test_tickets") =
        Json::array({{{"id", "T-1.a_b~c"}, {"title", "Lunch"}, {"paid", 0.0}}});
    const auto updated = test::await(ticketList->update(RecordId("T-1.a_b~c"), Json{{"title", "Dinner"}}));
    EXPECT_EQ(sent(), (Lines{"PUT /api/v1/test/tickets/T-1.a_b~c"}));
    EXPECT_EQ(updated.record, (Ticket{"T-1.a_b~c", "Dinner", 0.0}));
}

TEST_F(OfflineCollectionTest, AWriteMadeOfflineIsQueuedAndShownNotLost) {
    server.shop().collection("test_notes") =
        Json::array({{{"id", 1}, {"title", "Tea"}}, {{"id", 2}, {"title", "Jam"}}});
    test::await(noteList->list());
    goOffline();

    const auto created = test::await(noteList->create(Json{{"title", "Eggs"}, {"pin", "4321"}}));
    const auto updated = test::await(noteList->update(RecordId("1"), Json{{"body", "green"}}));
    const auto removed = test::await(noteList->remove(RecordId("2")));

    EXPECT_EQ(created.status, WriteStatus::Queued);
    EXPECT_TRUE(created.isQueued());
    // The temporary id is the clock's milliseconds negated: 1700000000000 gives -1700000000000.
    // Being negative, it cannot be mistaken for one of the server's positive ids.
    EXPECT_EQ(created.id, RecordId::of(-clock->now().toMSecsSinceEpoch())) << "a temporary id";
    EXPECT_EQ(created.record, (Note{created.id.toInteger().value(), "Eggs", std::nullopt}));
    EXPECT_EQ(updated.status, WriteStatus::Queued);
    // The offline result is the kept row with the change laid over it: the title from the copy,
    // the body from the payload.
    EXPECT_EQ(updated.record, (Note{1, "Tea", "green"}));
    EXPECT_EQ(removed.status, WriteStatus::Queued);

    const auto shown = test::await(noteList->list());
    EXPECT_TRUE(shown.fromCopy);
    // Jam left the copy when its delete was queued and Eggs was added at the end, so two rows
    // remain.
    ASSERT_EQ(shown.rows.size(), 2u);
    EXPECT_EQ(shown.rows[0].record, (Note{1, "Tea", "green"}));
    // pending marks a row whose create is still waiting. Tea has an edit in the queue but exists
    // on the server, so it is not pending; the queued field of a row covers edits as well.
    EXPECT_FALSE(shown.rows[0].pending);
    EXPECT_EQ(shown.rows[1].id, created.id);
    EXPECT_TRUE(shown.rows[1].pending);

    // The three calls were awaited one after another, so the queue holds them in the order of the
    // calls and can be checked by index.
    const auto queued = queue->queue();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_EQ(queued[0].operation, "create");
    EXPECT_EQ(queued[0].payload, (Json{{"title", "Eggs"}})) << "the PIN stays out of the queue file";
    EXPECT_TRUE(queued[0].requestId);
    EXPECT_EQ(queued[1].operation, "update");
    EXPECT_EQ(queued[1].remoteId, 1);
    EXPECT_EQ(queued[2].operation, "delete");
    EXPECT_EQ(queued[2].remoteId, 2);
    EXPECT_TRUE(store->read("offline_write_secrets")->contains("4321")) << "kept in the encrypted store";
    for (const QString& file : {QStringLiteral("notes_list"), OfflineQueueService::listName()})
        EXPECT_FALSE(fileBytes(file).contains("4321")) << file.toStdString();
}

TEST_F(OfflineCollectionTest, EditingARowMadeOfflineAmendsItsCreateAndRemovingItCancelsIt) {
    test::await(noteList->list());
    goOffline();
    const auto kept = test::await(noteList->create(Json{{"title", "Eggs"}}));
    // Moves the clock so that the two temporary ids come from different milliseconds; two creates
    // within one millisecond have a test of their own further down.
    clock->advance(5ms);
    const auto dropped = test::await(noteList->create(Json{{"title", "Typo"}}));
    ASSERT_NE(kept.id, dropped.id);

    const auto amended = test::await(noteList->update(kept.id, Json{{"body", "a dozen"}, {"pin", "9999"}}));
    const auto withdrawn = test::await(noteList->remove(dropped.id));

    EXPECT_EQ(amended.status, WriteStatus::Queued);
    EXPECT_EQ(amended.record, (Note{kept.id.toInteger().value(), "Eggs", "a dozen"}));
    // Withdrawn, not Queued: the delete cancels the waiting create, so the server will hear of
    // neither.
    EXPECT_EQ(withdrawn.status, WriteStatus::Withdrawn);
    ASSERT_EQ(queue->length(), 1u) << "no update, no delete of a record the server never had";
    // The edit is merged into the payload of the waiting create. The pin given with the edit is
    // missing here and turns up again in the request that is sent.
    EXPECT_EQ(queue->queue()[0].payload, (Json{{"title", "Eggs"}, {"body", "a dozen"}}));
    EXPECT_EQ(test::await(noteList->list()).rows.size(), 1u);

    comeBack();
    // Listed again before the replay: the row still waiting for its create stays.
    const auto before = test::await(noteList->list());
    // The server still has no notes at this point, so this row was carried over from the copy into
    // the fresh list. Without that, listing before a replay would make the user's note vanish.
    ASSERT_EQ(before.rows.size(), 1u);
    EXPECT_TRUE(before.rows[0].pending);

    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/test/notes").size(), 1u);
    // One POST carries the title, the later edit and the pin, which is put back for sending
    // although the queued payload does not hold it.
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/test/notes")[0].json(),
              (Json{{"title", "Eggs"}, {"body", "a dozen"}, {"pin", "9999"}}));
    // The collection's own path has no hyphen, so a minus sign in a path can come from a negative
    // temporary id.
    for (const auto& r : server.requests())
        EXPECT_FALSE(r.path.contains('-')) << "sent on a temporary id: " << r.path.toStdString();

    // Sent: the row made offline now refuses changes until the list is fetched again.
    EXPECT_THROW(test::await(noteList->update(kept.id, Json{{"title", "x"}})), Exception);
    // The fresh list replaces the row made offline with the server's record under its real id, 1.
    const auto after = test::await(noteList->list());
    EXPECT_EQ(after.records(), (std::vector<Note>{{1, "Eggs", "a dozen"}}));
}

TEST_F(OfflineCollectionTest, AReplayAfterTheNetworkReturnsSendsEachWriteExactlyOnce) {
    server.shop().collection("test_notes") =
        Json::array({{{"id", 1}, {"title", "Tea"}}, {{"id", 2}, {"title", "Jam"}}});
    server.shop().collection("test_tickets") =
        Json::array({{{"id", "T-1"}, {"title", "Lunch"}, {"paid", 0.0}}});
    test::await(noteList->list());
    test::await(ticketList->list());
    // Drops the two list requests, so that sent() below holds nothing but the replay.
    server.clearRequests();
    goOffline();

    test::await(noteList->create(Json{{"title", "Eggs"}}));
    test::await(noteList->update(RecordId("1"), Json{{"title", "Green tea"}}));
    test::await(noteList->remove(RecordId("2")));
    // The action's offlineRow adds the amount to the kept row: 0.0 and 12.5 make 12.5, shown
    // before the server has heard of the payment.
    const auto paid = test::await(ticketList->act(RecordId("T-1"), "record_payment", Json{{"amount", 12.5}}));
    EXPECT_EQ(paid.status, WriteStatus::Queued);
    EXPECT_EQ(paid.record, (Ticket{"T-1", "Lunch", 12.5})) << "shown as it will be";
    // The inner create succeeds and is queued. The exception comes from the payment, whose path
    // would need an id the server does not know yet.
    EXPECT_THROW(test::await(ticketList->act(test::await(ticketList->create(Json{{"title", "New"}})).id,
                                             "record_payment", Json{{"amount", 1}})),
                 Exception)
        << "no payment on a ticket the server does not have yet";

    comeBack();
    // Three writes of notes, one payment and the create of the ticket New. The second replay finds
    // an empty queue and sends nothing, so a payment cannot be counted twice.
    EXPECT_EQ(replay(), 5);
    EXPECT_EQ(replay(), 0);

    // The replay keeps the order of queueing across both collections: the payment goes out before
    // the new ticket because it was queued first.
    EXPECT_EQ(sent(),
              (Lines{"POST /api/v1/test/notes", "PUT /api/v1/test/notes/1", "DELETE /api/v1/test/notes/2",
                     "POST /api/v1/test/tickets/T-1/payments", "POST /api/v1/test/tickets"}));
    // Request 3 is the payment. Its action sets requestId, so it carries a key like a create does.
    EXPECT_FALSE(server.requests()[3].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(test::await(noteList->list()).records(),
              (std::vector<Note>{{1, "Green tea", std::nullopt}, {3, "Eggs", std::nullopt}}));
    EXPECT_EQ(test::await(ticketList->list()).records(),
              (std::vector<Ticket>{{"T-1", "Lunch", 12.5}, {"T-2", "New", 0.0}}));
}

TEST_F(OfflineCollectionTest, ACreateWhoseReplyWasLostIsAnsweredWithTheFirstResultOnReplay) {
    // The server takes the note but its reply comes after the client has given up: a network
    // failure, so the create is queued; its replay carries the same request id.
    const auto out = test::await(impatientNotes()->create(Json{{"title", "slow"}}));
    EXPECT_EQ(out.status, WriteStatus::Queued);
    // The note exists on the server even though the client saw a failure, so a plain resend would
    // make a second one.
    EXPECT_EQ(server.shop().collection("test_notes").size(), 1u);

    EXPECT_EQ(replay(), 1);

    const auto posts = server.requestsTo("POST", "/api/v1/test/notes");
    ASSERT_EQ(posts.size(), 2u);
    // The equal key is what lets the server recognise the replay and answer it with the first
    // result.
    EXPECT_EQ(posts[1].header("Idempotency-Key"), posts[0].header("Idempotency-Key"));
    EXPECT_EQ(server.shop().collection("test_notes").size(), 1u) << "not taken twice";
}

// A create queued after a try the server may have taken (its reply never came or was cut off, it
// answered 500 or with a success whose body does not read, or its replay did) keeps what it first
// sent: editing its row is refused until it is synced, rather than sending its request id with
// another body, which the server refuses; the replay makes it once.
TEST_F(OfflineCollectionTest, AQueuedCreateTheServerMayHaveTakenKeepsWhatItFirstSent) {
    const QString path = "/api/v1/test/notes";
    const FakeReply failing = FakeReply::appliedThen500();
    // The server takes the live call and answers `answer`; the same form, sent again offline, is queued.
    const auto answeredThenSentAgainOffline = [&](FakeReply answer) {
        // The returned lambda runs after this one has ended, so it holds its own copy of answer; a
        // reference to the parameter would dangle. The rest is captured by reference because it
        // outlives both lambdas.
        return [&, answer](const char* title) {
            server.scriptOnce("POST", path, answer);
            // One set of options serves both calls, so the live try and the queued one share a
            // request id, as when a user submits the same form twice.
            const WriteOptions sameForm{.requestId = QueuedOp::newRequestId()};
            expectKind(noteList->create(Json{{"title", title}}, sameForm), ErrorKind::Server);
            goOffline();
            const RecordId id = test::await(noteList->create(Json{{"title", title}}, sameForm)).id;
            comeBack();
            return id;
        };
    };
    // Queued offline; its replay taken by the server and answered `answer`.
    const auto replayAnswered = [&](FakeReply answer) {
        // answer is copied here for the same reason as above.
        return [&, answer](const char* title) {
            goOffline();
            const RecordId id = test::await(noteList->create(Json{{"title", title}})).id;
            comeBack();
            // Scripted for one request: the replay below gets this answer and a later replay is
            // served normally.
            server.scriptOnce("POST", path, answer);
            // The server made the note but its answer does not confirm that, so the write is not
            // counted and stays in the queue.
            EXPECT_EQ(replay(), 0);
            return id;
        };
    };
    const struct {
        const char* title;
        // Queues the create of a note of that title, once the server may have taken it.
        std::function<RecordId(const char* title)> queueIt;
    } cases[] = {
        {"slow",  // the server takes it, its reply comes after the client has given up
         [&](const char* title) {
             return test::await(impatientNotes()->create(Json{{"title", title}})).id;
         }},
        {"its reply lost, the connection closed once it was sent",
         [&](const char* title) {
             // Every time: the network layer sends a request again by itself once when its
             // connection closes before any answer.
             server.script("POST", path, FakeReply::appliedThenDropped());
             const RecordId id = test::await(noteList->create(Json{{"title", title}})).id;
             // Without this the replay at the end of the case would be dropped as well.
             server.clearScripts();
             return id;
         }},
        {"answered 500, then sent again offline", answeredThenSentAgainOffline(failing)},
        {"its replay answered 500", replayAnswered(failing)},
        {"answered with a proxy's page, then sent again offline",
         answeredThenSentAgainOffline(FakeReply::appliedThenProxyPage())},
        {"its replay answered with a proxy's page", replayAnswered(FakeReply::appliedThenProxyPage())},
    };
    // The cases share one server and one queue. A case has to empty the queue for the next, and
    // the titles differ, so counting notes by title does not mix the cases up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // Makes posts.front() below this case's first request.
        server.clearRequests();
        const RecordId id = c.queueIt(c.title);
        ASSERT_EQ(queue->length(), 1u);
        EXPECT_TRUE(queue->queue()[0].mayBeTaken);
        EXPECT_EQ(queue->queue()[0].payload, (Json{{"title", c.title}}));
        const auto made = [&] {
            int found = 0;
            // The comparison adds 1 for a match and 0 otherwise.
            for (const Json& note : server.shop().collection("test_notes")) found += note["title"] == c.title;
            return found;
        };
        EXPECT_EQ(made(), 1) << "the server took it";

        try {
            test::await(noteList->update(id, Json{{"body", "changed"}}));
            ADD_FAILURE() << "the row took a change";
        } catch (const Exception& e) {
            // The check is on the message, so a failure for another reason does not pass as the
            // refusal.
            EXPECT_EQ(e.message(), CollectionCore::notOnServerYetMessage());
        }
        EXPECT_EQ(queue->queue()[0].payload, (Json{{"title", c.title}})) << "what it first sent";

        EXPECT_EQ(replay(), 1);
        // A write the server refuses is set aside as parked, so an empty queue alone would not
        // prove that it went through.
        EXPECT_TRUE(queue->parked().empty());
        EXPECT_EQ(queue->length(), 0u);
        EXPECT_EQ(made(), 1) << "made once";
        const auto posts = server.requestsTo("POST", path);
        // At least two, not exactly two: the network layer may repeat a dropped request by itself,
        // which adds a POST in that case.
        ASSERT_GE(posts.size(), 2u);
        EXPECT_EQ(posts.back().header("Idempotency-Key"), posts.front().header("Idempotency-Key"));
        // The same key with the same body is what the server needs to treat the last request as a
        // repeat of the first.
        EXPECT_EQ(posts.back().json(), posts.front().json());
    }
}

TEST_F(OfflineCollectionTest, ACollectionLetGoWhileItWaitsFinishesItsWrite) {
    test::await(noteList->list());

    // Online: the server answers after the owner let go; the copy still learns of the record.
    FakeReply slow = FakeReply::ok(Json{{"id", 9}, {"title", "Late"}});
    // The delay leaves time to drop the collection below before the reply arrives.
    slow.delayMs = 200;
    server.scriptOnce("POST", "/api/v1/test/notes", slow);
    // A weak pointer watches the collection without keeping it alive.
    const std::weak_ptr<OfflineCollection<Note>> weak = noteList;
    { auto unawaited = noteList->create(Json{{"title", "Late"}}); }
    // The test gives up its own pointer here, so what keeps the collection alive from now on is
    // the unfinished write.
    noteList.reset();
    EXPECT_FALSE(weak.expired()) << "the write keeps its collection";
    // Runs the event loop until the write lets go of the collection. The file is read after that,
    // since by then the reply has been handled.
    ASSERT_TRUE(test::spinUntil([&] { return weak.expired(); }));
    EXPECT_EQ(listFile("notes_list"), (Json::array({{{"id", 9}, {"title", "Late"}}})));

    // Offline: the failure comes after the owner let go; the write is still queued and shown.
    server.scriptOnce("POST", "/api/v1/test/notes", FakeReply::hung());
    auto second = impatientNotes();
    const std::weak_ptr<OfflineCollection<Note>> weakSecond = second;
    { auto unawaited = second->create(Json{{"title", "Unheard"}}); }
    second.reset();
    EXPECT_FALSE(weakSecond.expired());
    ASSERT_TRUE(test::spinUntil([&] { return weakSecond.expired(); }));
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].payload, (Json{{"title", "Unheard"}}));
    // The late note from the first half and the row of the queued create.
    EXPECT_EQ(listFile("notes_list").size(), 2u);
}

// The rows of a list say which of them have writes still in the queue: a row made offline and a row
// edited offline wait; once the server has refused the edit, its row says so with the server's words.
TEST_F(OfflineCollectionTest, RowsWithWritesInTheQueueAreMarkedAndARefusalCarriesTheServersWords) {
    server.shop().collection("test_notes") =
        Json::array({{{"id", 1}, {"title", "Tea"}}, {{"id", 2}, {"title", "Jam"}}});
    test::await(noteList->list());
    goOffline();
    const auto created = test::await(noteList->create(Json{{"title", "Eggs"}}));
    test::await(noteList->update(RecordId("1"), Json{{"title", "Green tea"}}));

    const auto offline = test::await(noteList->list());
    ASSERT_EQ(offline.rows.size(), 3u);
    ASSERT_TRUE(offline.rows[0].queued);
    // One write waits for Tea. A row with nothing in the queue has no queued value at all, as Jam
    // shows, rather than a count of 0.
    EXPECT_EQ(offline.rows[0].queued->waiting, 1);
    EXPECT_FALSE(offline.rows[1].queued) << "nothing waits for Jam";
    ASSERT_EQ(offline.rows[2].id, created.id);
    ASSERT_TRUE(offline.rows[2].queued) << "the row made offline, under the id it has in the copy";
    EXPECT_EQ(offline.rows[2].queued->waiting, 1);

    comeBack();
    // The reply has a general message and a message for the field; the row is expected to show the
    // second, which tells the user what to change.
    server.script("PUT", "/api/v1/test/notes/1",
                  FakeReply::json(Json{{"message", "The given data was invalid."},
                                       {"errors", {{"title", {"The title of a served note is fixed."}}}}},
                                  422));
    // The create goes through and the edit is refused; the refusal of one write does not hold up
    // the other.
    replay();
    const auto after = test::await(noteList->list());
    ASSERT_EQ(after.rows.size(), 3u);
    ASSERT_TRUE(after.rows[0].queued);
    ASSERT_TRUE(after.rows[0].queued->isRefused());
    // The refused edit no longer waits. It has moved to the parked writes, and refusedOp gives its
    // id there, so the row leads to the write that needs attention.
    EXPECT_EQ(after.rows[0].queued->waiting, 0);
    EXPECT_EQ(*after.rows[0].queued->refusal, "The title of a served note is fixed.");
    EXPECT_EQ(after.rows[0].queued->refusedOp, queue->parked().at(0).id);
    EXPECT_FALSE(after.rows[2].queued) << "the server has Eggs now";
}

// Offline, a write reads and changes the copy off the window's thread: while the copy's file cannot
// be touched (the list cache's writer held), the window's thread goes on, a create is queued and
// reported at once (its temporary id needs no look through the copy), and the update, delete and
// payment wait for their turn of the copy without holding that thread. Let go, each reports the
// row as the copy now holds it, and a read at once shows every change.
TEST_F(OfflineCollectionTest, AnOfflineWriteNeverHoldsTheWindowThreadForTheCopy) {
    server.shop().collection("test_notes") =
        Json::array({{{"id", 1}, {"title", "Tea"}}, {{"id", 2}, {"title", "Jam"}}});
    server.shop().collection("test_tickets") =
        Json::array({{{"id", "t-1"}, {"title", "Lunch"}, {"paid", 2.0}}});
    test::await(noteList->list());
    test::await(ticketList->list());
    goOffline();

    // Held in an optional so that reset() can release the writer in the middle of the test, before
    // the results are awaited.
    std::optional<test::WriterHold> hold(std::in_place, QStringLiteral("notes_list"));
    auto created = noteList->create(Json{{"title", "Eggs"}});
    auto again = noteList->create(Json{{"title", "Milk"}});
    auto updated = noteList->update(RecordId("1"), Json{{"body", "green"}});
    auto removed = noteList->remove(RecordId("2"));
    auto paid = ticketList->act(RecordId("t-1"), "record_payment", Json{{"amount", 3.0}});
    // spinUntil runs the event loop on this thread. If an offline step blocked the thread on the
    // held file, the loop would stop and the creates could not become ready.
    ASSERT_TRUE(test::spinUntil([&] { return created.isReady() && again.isReady(); }));
    // Without this wait the three checks for unfinished tasks could pass merely because the
    // offline steps had not started.
    test::spin(100);  // the network failures come, the offline steps begin
    EXPECT_TRUE(hold->holding()) << "the window's thread waited on the copy";
    EXPECT_FALSE(updated.isReady());
    EXPECT_FALSE(removed.isReady());
    EXPECT_FALSE(paid.isReady());

    hold.reset();  // let go
    const auto made = test::await(std::move(created));
    const auto madeToo = test::await(std::move(again));
    // Made in the same millisecond (whichever was queued first): each an id of its own.
    const std::int64_t now = -clock->now().toMSecsSinceEpoch();
    EXPECT_EQ(std::set({made.id.toInteger().value(), madeToo.id.toInteger().value()}),
              std::set({now, now - 1}));
    EXPECT_EQ(test::await(std::move(updated)).record, (Note{1, "Tea", "green"}));
    EXPECT_EQ(test::await(std::move(removed)).status, WriteStatus::Queued);
    // The kept 2.0 and the payment of 3.0.
    EXPECT_EQ(test::await(std::move(paid)).record, (Ticket{"t-1", "Lunch", 5.0}));

    std::vector<Note> notesShown = test::await(noteList->list()).records();
    // Sorted from the highest id down, which puts 1 first, then now, then now - 1, so the expected
    // list can be written in a fixed order. The titles of the last two are worked out from the id
    // that made received.
    std::sort(notesShown.begin(), notesShown.end(), [](const Note& a, const Note& b) { return a.id > b.id; });
    EXPECT_EQ(notesShown,
              (std::vector<Note>{{1, "Tea", "green"},
                                 {now, made.id == RecordId::of(now) ? "Eggs" : "Milk", std::nullopt},
                                 {now - 1, made.id == RecordId::of(now) ? "Milk" : "Eggs", std::nullopt}}));
    EXPECT_EQ(test::await(ticketList->list()).records(), (std::vector<Ticket>{{"t-1", "Lunch", 5.0}}));
    const std::vector<QueuedOp> queued = queue->queue();
    Lines ops;
    for (const auto& op : queued) ops.push_back(op.entity + "." + op.operation);
    // The writes ran side by side and may be queued in differing order, so the names are sorted
    // before they are compared.
    std::sort(ops.begin(), ops.end());
    EXPECT_EQ(ops,
              (Lines{"note.create", "note.create", "note.delete", "note.update", "ticket.record_payment"}));
    const auto deleted = std::find_if(queued.begin(), queued.end(),
                                      [](const QueuedOp& op) { return op.operation == "delete"; });
    ASSERT_NE(deleted, queued.end());
    // The queued delete keeps the row as it was before its removal.
    EXPECT_EQ(deleted->before, (Json{{"id", 2}, {"title", "Jam"}})) << "read in the copy's turn";
}

// Quick writes of one record, each given before the one before it has ended, reach the copy in the
// order they are queued: the copy ends as the back office will once they are sent (the last edit,
// both payments counted), and a read right after shows it.
TEST_F(OfflineCollectionTest, QuickWritesOfOneRecordReachTheCopyInTheOrderTheyAreQueued) {
    server.shop().collection("test_notes") = Json::array({{{"id", 1}, {"title", "Tea"}}});
    server.shop().collection("test_tickets") =
        Json::array({{{"id", "t-1"}, {"title", "Lunch"}, {"paid", 0.0}}});
    test::await(noteList->list());
    test::await(ticketList->list());
    goOffline();

    // Five writes are started before the first is awaited, so their offline steps overlap. A step
    // that read the copy early and wrote it back late would wipe out a change made in between.
    auto first = noteList->update(RecordId("1"), Json{{"title", "Green tea"}});
    auto second = noteList->update(RecordId("1"), Json{{"title", "Mint tea"}});
    auto third = noteList->update(RecordId("1"), Json{{"title", "Black tea"}});
    auto onePayment = ticketList->act(RecordId("t-1"), "record_payment", Json{{"amount", 3.0}});
    auto twoPayments = ticketList->act(RecordId("t-1"), "record_payment", Json{{"amount", 4.0}});
    test::await(std::move(first));
    test::await(std::move(second));
    test::await(std::move(third));
    test::await(std::move(onePayment));
    test::await(std::move(twoPayments));

    const std::vector<QueuedOp> queued = queue->queue();
    ASSERT_EQ(queued.size(), 5u);
    QString last;
    // The expected title is taken from the last update in the queue rather than assumed to be
    // Black tea: the rule is that the copy agrees with the queue, whichever order that has.
    for (const QueuedOp& op : queued) {
        if (op.operation == "update") last = QString::fromStdString(op.payload["title"].get<std::string>());
    }
    EXPECT_EQ(test::await(noteList->list()).records(), (std::vector<Note>{{1, last, std::nullopt}}));
    // Looks at the stored row itself, so the copy is checked as well as the list made from it.
    EXPECT_EQ(noteList->keptRow(RecordId("1")), (Json{{"id", 1}, {"title", last.toStdString()}}));
    // 3.0 and 4.0 make 7.0; a lost payment would leave 3.0 or 4.0.
    EXPECT_EQ(test::await(ticketList->list()).records(), (std::vector<Ticket>{{"t-1", "Lunch", 7.0}}));
}
