// Replaying the queue against the back office.
#include "offline_queue_fixture.h"

using namespace kv;
using namespace kv::fake;
using namespace std::chrono_literals;

namespace {

// Runs queued writes through processQueue against the fake back office and compares what the
// server received with what stays in memory and in the queue file. A test queues writes with add,
// scripts the replies that should differ from the server's normal handling, calls replay, and then
// reads sent, retries and fileJson. The server and its request log live for the whole test, so
// sent grows across runs until clearRequests, and a reply set with script stays in force for later
// runs while one set with scriptOnce is used up.
class OfflineQueueReplayTest : public test::OfflineQueueTest {
protected:
    // The fixture's clock stands still unless moved, so it is advanced by 1 ms first and
    // successive writes are queued at distinct, rising times.
    QueuedOp add(const QString& entity, const QString& operation, QueuedOpTarget target = {}) {
        clock->advance(1ms);
        return queue->enqueue(entity, operation, std::move(target));
    }

    // Blocks until the run ends and returns how many writes it finished. Entries that failed, were
    // parked or were held back are not in that count.
    int replay() { return test::await(queue->processQueue()); }

    // Lists the requests in order of arrival as method and path, so one comparison checks both the
    // order and the absence of extra requests.
    std::vector<QString> sent() const {
        std::vector<QString> lines;
        for (const auto& r : server.requests()) lines.push_back(r.method + " " + r.path);
        return lines;
    }

    // The counts follow queue order, so position i belongs to queue()[i]; parked entries are
    // included because they stay in the queue.
    std::vector<int> retries() const {
        std::vector<int> counts;
        for (const auto& op : queue->queue()) counts.push_back(op.retryCount);
        return counts;
    }

    QString picture(const QString& name) {
        const QString path = QDir(home.path()).filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x89PNG-bytes");
        return path;
    }
};

using Lines = std::vector<QString>;

}  // namespace

// Sets two failing deletes side by side: the 404 means the wanted state is already reached, so the
// entry leaves the queue, while the 500 says nothing about the record and the entry stays.
TEST_F(OfflineQueueReplayTest, ADeleteOfAGoneRecordIsDoneAnErrorStatusKeepsTheEntryWithOneMoreTry) {
    add("unit", "delete", {.remoteId = 999});  // the back office answers 404: already gone
    const QueuedOp failing = add("unit", "delete", {.remoteId = 2});
    server.script("DELETE", "/api/v1/catalog/units/2", FakeReply::error(500, "Server Error"));

    // The one finished write is the delete answered with 404.
    EXPECT_EQ(replay(), 1);

    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].id, failing.id);
    EXPECT_EQ(queue->queue()[0].retryCount, 1);
    EXPECT_EQ(fileJson(), memoryJson());
}

// The first write fails and the two after it, which concern other records, still go out in the
// same run.
TEST_F(OfflineQueueReplayTest, EntriesGoInOrderAndTheFileFollowsEveryStep) {
    add("unit", "update", {.remoteId = 5, .payload = Json{{"name", "Crate"}}});
    add("user", "create",
        {.payload = Json{{"name", "Sam"}, {"email", "sam@shop.example"}, {"role", "cashier"}}});
    add("product", "delete", {.remoteId = 101});
    // Used up by the first run, so the second run's PUT gets the server's normal answer and
    // empties the queue.
    server.scriptOnce("PUT", "/api/v1/catalog/units/5", FakeReply::error(500, "Server Error"));

    std::vector<std::size_t> lengths;
    int mirrored = 0;
    // The file is compared inside the callback, not after the run, which shows that it already
    // matches memory at the moment each change is published.
    auto sub = queue->changes().listen([&](std::size_t n) {
        lengths.push_back(n);
        if (fileJson() == memoryJson()) ++mirrored;
    });

    EXPECT_EQ(replay(), 2);

    EXPECT_EQ(sent(), (Lines{"PUT /api/v1/catalog/units/5", "POST /api/v1/users",
                             "DELETE /api/v1/catalog/products/101"}));
    // The request body is the queued payload itself, with no wrapper around it.
    EXPECT_EQ(server.requests()[0].json(), (Json{{"name", "Crate"}}));
    EXPECT_EQ(lengths, (std::vector<std::size_t>{3, 2, 1}));  // the failed try, then two removals
    EXPECT_EQ(mirrored, 3);
    // The one entry left is the unit update, with its single failed try counted.
    EXPECT_EQ(retries(), (std::vector<int>{1}));
    EXPECT_EQ(server.shop().find("products", 101), nullptr);

    // The next run sends the one left.
    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(fileJson(), Json::array());
}

// Each entry lacks something different: a route for its entity, a route for its operation, or the
// id that an update has to name.
TEST_F(OfflineQueueReplayTest, AWriteThisVersionCannotSendStaysQueuedWithoutARequest) {
    add("widget", "create", {.payload = Json{{"a", 1}}});
    add("unit", "archive", {.remoteId = 3});
    add("unit", "update", {.payload = Json{{"name", "no target"}}});
    const auto before = queue->queue();

    EXPECT_EQ(replay(), 0);

    EXPECT_TRUE(server.requests().empty());
    // Comparing the entries and not just their number shows that a write which was not sent gains
    // no try either.
    EXPECT_EQ(queue->queue(), before);
}

// A dropped connection differs from an error status: after a 500 the run goes on to other records,
// but here the rest would meet the same dead server, so the run stops.
TEST_F(OfflineQueueReplayTest, AServerThatCannotBeReachedEndsTheRunAndTheRestWaits) {
    add("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "box"}}});
    add("user", "delete", {.remoteId = 6});
    server.script("POST", "/api/v1/catalog/units", FakeReply::dropped());

    EXPECT_EQ(replay(), 0);

    // (Qt itself may send a request again once when its connection closes before any reply.)
    EXPECT_FALSE(server.requestsTo("POST", "/api/v1/catalog/units").empty());
    EXPECT_TRUE(server.requestsTo("DELETE", "/api/v1/users/6").empty());
    // The create was tried and counts one; the delete behind it was not reached and stays at zero.
    EXPECT_EQ(retries(), (std::vector<int>{1, 0}));
    EXPECT_EQ(fileJson(), memoryJson());
}

TEST_F(OfflineQueueReplayTest, ALaterWriteNeverOvertakesAnEarlierFailedOneOfTheSameRecord) {
    add("unit", "update", {.remoteId = 2, .payload = Json{{"name", "Kilo"}}});
    add("unit", "delete", {.remoteId = 2});
    add("unit", "update", {.remoteId = 3, .payload = Json{{"name", "Gramme"}}});
    // An item made offline: its later writes wait while its create is still queued.
    add("user", "create", {.payload = Json{{"name", "Sam"}}});  // refused: no e-mail
    // The negative id belongs to a record made offline. No server knows it, so the update has to
    // wait while a create of the same entity is queued.
    add("user", "update", {.remoteId = -1768471200001, .payload = Json{{"name", "Samir"}}});
    add("user", "create",
        {.payload = Json{{"name", "Lina"}, {"email", "lina@shop.example"}, {"role", "waiter"}}});
    server.script("PUT", "/api/v1/catalog/units/2", FakeReply::error(500, "Server Error"));

    // The two finished writes are the update of unit 3 and Lina's create; neither depends on an
    // entry that failed.
    EXPECT_EQ(replay(), 2);

    EXPECT_EQ(sent(), (Lines{"PUT /api/v1/catalog/units/2", "PUT /api/v1/catalog/units/3",
                             "POST /api/v1/users", "POST /api/v1/users"}));
    // Left in order are the update and delete of unit 2, Sam's refused create, and the update
    // waiting behind that create.
    ASSERT_EQ(queue->length(), 4u);
    EXPECT_EQ(queue->queue()[1].operation, "delete");
    EXPECT_EQ(retries(), (std::vector<int>{1, 0, 1, 0}));  // the held ones were not tried

    // Once the first goes through, the delete follows in the same run.
    server.clearScripts();
    replay();
    // The request log was not cleared, so the first run's four requests take indexes 0 to 3 and
    // this run starts at 4.
    EXPECT_EQ(sent()[4], "PUT /api/v1/catalog/units/2");
    EXPECT_EQ(sent()[5], "DELETE /api/v1/catalog/units/2");
    EXPECT_EQ(server.shop().find("units", 2), nullptr);
}

TEST_F(OfflineQueueReplayTest, RoutesComeFromWhoeverGivesThemAndNameTheirTarget) {
    // An entity of its own with an operation of its own, replies without the envelope, named by its
    // text id when the write carries one.
    queue->useTextIds("order");
    addCrudRoutes(*queue, "order", {.collection = "/api/v1/orders", .envelope = false});
    // The builder receives the target id already chosen as text, so it does not decide between the
    // integer and the text id itself.
    queue->addRoute("order", "close", [](const QueuedOp& op, const std::optional<QString>& id) {
        QueueRoute r{queueRequest("POST", "/api/v1/orders/" + *id + "/close", op.payload)};
        r.envelope = false;
        return r;
    });
    // With both ids present, 7 and "O-7", an order uses the text id; with only the integer 8 it
    // falls back to that.
    const struct {
        const char* entity;
        const char* operation;
        QueuedOpTarget target;
        const char* request;
    } cases[] = {
        {"order",
         "close",
         {.remoteStringId = "O-7", .payload = Json{{"at", 1}}},
         "POST /api/v1/orders/O-7/close"},
        {"order", "update", {.remoteId = 7, .remoteStringId = "O-7"}, "PUT /api/v1/orders/O-7"},
        {"order", "delete", {.remoteId = 8}, "DELETE /api/v1/orders/8"},
        // Other entities are named by their integer id whatever text id a write carries.
        {"unit", "delete", {.remoteId = 3, .remoteStringId = "U-3"}, "DELETE /api/v1/catalog/units/3"},
    };
    for (const auto& c : cases) {
        add(c.entity, c.operation, c.target);
        const QStringList parts = QString(c.request).split(' ');
        // Every case gets the same bare reply, so only the route's envelope setting decides
        // whether the write counts as done.
        server.script(parts[0], parts[1], FakeReply::json(Json{{"id", 1}}));  // no envelope
    }

    EXPECT_EQ(replay(), 3) << "the unit's reply has no envelope reporting success";

    // All four requests were sent, the unit's included; its entry stays because of the reply, not
    // because it was held back.
    ASSERT_EQ(sent().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(sent()[i], cases[i].request);
    EXPECT_EQ(server.requests()[0].json(), (Json{{"at", 1}}));
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].entity, "unit");
    EXPECT_TRUE(queue->hasRoute("order", "close"));
    EXPECT_FALSE(queue->hasRoute("order", "approve"));
}

// A run works on the entries that were queued when it began, so its length is bounded even if
// writes keep arriving.
TEST_F(OfflineQueueReplayTest, WritesQueuedDuringARunWaitForTheNext) {
    add("unit", "delete", {.remoteId = 6});
    FakeReply slow = FakeReply::ok(nullptr);
    // The delay keeps the first request open long enough for another write to be queued behind it.
    slow.delayMs = 200;
    server.scriptOnce("DELETE", "/api/v1/catalog/units/6", slow);

    auto run = queue->processQueue();
    // Waiting until the server has seen the request proves that the run is under way before the
    // late write is added.
    ASSERT_TRUE(test::spinUntil([&] { return !server.requests().empty(); }));
    const QueuedOp late = add("unit", "delete", {.remoteId = 5});
    EXPECT_EQ(test::await(std::move(run)), 1);

    EXPECT_EQ(sent(), (Lines{"DELETE /api/v1/catalog/units/6"}));
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0], late);
    EXPECT_EQ(fileJson(), memoryJson());
}

TEST_F(OfflineQueueReplayTest, AReplayWhoseServiceIsLetGoFinishesAndRecordsWhatTheServerTook) {
    add("unit", "delete", {.remoteId = 6});
    add("unit", "delete", {.remoteId = 7});
    FakeReply slow = FakeReply::ok(nullptr);
    slow.delayMs = 200;
    server.scriptOnce("DELETE", "/api/v1/catalog/units/6", slow);
    server.script("DELETE", "/api/v1/catalog/units/7", FakeReply::ok(nullptr));
    // A weak pointer watches the service's lifetime without prolonging it.
    const std::weak_ptr<OfflineQueueService> weak = queue;

    { auto run = queue->processQueue(); }  // the scheduler's run, which nobody awaits
    ASSERT_TRUE(test::spinUntil([&] { return !server.requests().empty(); }));
    queue.reset();  // the service locator is emptied while the first write is on its way
    EXPECT_FALSE(weak.expired()) << "the replay keeps its service";

    // Expiry means the run has ended and let go of the service, so the file read below is final.
    ASSERT_TRUE(test::spinUntil([&] { return server.requests().size() == 2 && weak.expired(); }));
    EXPECT_EQ(sent(), (Lines{"DELETE /api/v1/catalog/units/6", "DELETE /api/v1/catalog/units/7"}));
    EXPECT_EQ(fileJson(), Json::array()) << "the file knows both writes are done";
}

// Callers can start a run at any time without waking listeners when there is nothing to send.
TEST_F(OfflineQueueReplayTest, AnEmptyQueueReturnsAtOnceAndPublishesNothing) {
    int published = 0;
    auto sub = queue->changes().listen([&](std::size_t) { ++published; });
    EXPECT_EQ(replay(), 0);
    EXPECT_EQ(published, 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(OfflineQueueReplayTest, AWriteTheServerRefusesForGoodIsParkedShownAndNotSentAgain) {
    // 422 (the server's validation), 403, 409: parked. 500 and 401 (the terminal's credentials): tried
    // again at the next run.
    const QueuedOp invalid = add("user", "create", {.payload = Json{{"name", "Sam"}}});  // no e-mail
    const QueuedOp forbidden = add("unit", "update", {.remoteId = 2, .payload = Json{{"name", "Kilo"}}});
    // Same record as the parked update. A failed update would hold this delete back, but a parked
    // one does not, since it may wait for a person indefinitely.
    const QueuedOp later = add("unit", "delete", {.remoteId = 2});
    const QueuedOp failing = add("unit", "delete", {.remoteId = 3});
    const QueuedOp unauthorised = add("unit", "delete", {.remoteId = 4});
    server.script("PUT", "/api/v1/catalog/units/2", FakeReply::error(403, "Managers may not rename units."));
    server.script("DELETE", "/api/v1/catalog/units/3", FakeReply::error(500, "Server Error"));
    server.script("DELETE", "/api/v1/catalog/units/4", FakeReply::error(401, "Unauthenticated."));

    EXPECT_EQ(replay(), 1) << "the delete behind the parked update goes through";

    ASSERT_EQ(queue->parked().size(), 2u);
    EXPECT_EQ(queue->parked()[0].id, invalid.id);
    EXPECT_EQ(queue->parked()[0].parkedReason, "The given data was invalid.");
    EXPECT_EQ(queue->parked()[1].id, forbidden.id);
    EXPECT_EQ(queue->parked()[1].parkedReason, "Managers may not rename units.");
    // Parked entries remain part of the queue: two parked plus two to be retried make four.
    ASSERT_EQ(queue->length(), 4u);
    EXPECT_EQ(queue->queue()[2].id, failing.id);
    EXPECT_FALSE(queue->queue()[2].isParked());
    EXPECT_EQ(queue->queue()[3].id, unauthorised.id);
    EXPECT_FALSE(queue->queue()[3].isParked());
    EXPECT_EQ(fileJson(), memoryJson()) << "the file keeps why they were set aside";
    EXPECT_EQ(server.shop().find("units", 2), nullptr);

    // The next runs send only what may still go.
    server.clearRequests();
    replay();
    EXPECT_EQ(sent(), (Lines{"DELETE /api/v1/catalog/units/3", "DELETE /api/v1/catalog/units/4"}));
    // A new service that knows only the file still sees both as parked, so a restart does not send
    // them again.
    auto reloaded = freshService();
    reloaded->load();
    EXPECT_EQ(reloaded->parked().size(), 2u);

    // Amended, a parked write goes again; cancelled, it is gone.
    ASSERT_TRUE(
        queue->amend(invalid.id, Json{{"name", "Sam"}, {"email", "sam@shop.example"}, {"role", "cashier"}}));
    ASSERT_TRUE(queue->cancel(forbidden.id));
    server.clearRequests();
    replay();
    // The amended create goes first because it kept its place at the head of the queue.
    EXPECT_EQ(sent(), (Lines{"POST /api/v1/users", "DELETE /api/v1/catalog/units/3",
                             "DELETE /api/v1/catalog/units/4"}));
    EXPECT_TRUE(queue->parked().empty());
}

// Here no create of the user is queued, so the negative id can no longer become a real one and the
// update is parked instead of held.
TEST_F(OfflineQueueReplayTest, AWriteNamingAnIdNoServerGaveIsNeverSent) {
    queue->useTextIds("order");
    addCrudRoutes(*queue, "order", {.collection = "/api/v1/orders", .envelope = false});
    add("user", "update", {.remoteId = -1768471200001, .payload = Json{{"name", "Samir"}}});
    add("order", "delete", {.remoteStringId = "-1768471200002"});
    // Placed in the path, this id would lead out of the orders collection to /api/v1/users/1.
    add("order", "delete", {.remoteStringId = "../users/1"});
    add("order", "delete", {.remoteStringId = "O 7"});
    server.script("DELETE", "/api/v1/orders/O-8", FakeReply::json(Json::object()));
    add("order", "delete", {.remoteStringId = "O-8"});

    EXPECT_EQ(replay(), 1);

    EXPECT_EQ(sent(), (Lines{"DELETE /api/v1/orders/O-8"}));
    // The four unusable ids are parked without a request, and they do not keep the valid order O-8
    // from going.
    EXPECT_EQ(queue->parked().size(), 4u);
}

TEST_F(OfflineQueueReplayTest, AClientRequestIdGoesWithEveryTryOfItsWrite) {
    add("unit", "create", {.payload = Json{{"name", "Box"}, {"code", "box"}}, .requestId = "req-1"});
    add("unit", "delete", {.remoteId = 2});
    // Only the first POST fails, so the two runs produce two tries of the same write.
    server.scriptOnce("POST", "/api/v1/catalog/units", FakeReply::error(500, "Server Error"));

    replay();
    replay();

    const auto posts = server.requestsTo("POST", "/api/v1/catalog/units");
    ASSERT_EQ(posts.size(), 2u);
    // An equal key on both tries lets a server recognise the second as a repeat of the first.
    for (const auto& post : posts) EXPECT_EQ(post.header("Idempotency-Key"), "req-1");
    EXPECT_FALSE(server.requestsTo("DELETE", "/api/v1/catalog/units/2").at(0).hasHeader("Idempotency-Key"));
    EXPECT_EQ(queue->length(), 0u);
}
