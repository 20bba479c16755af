// The shift store with the back office: what reaches the server, when, and what its failures leave.

#include <gtest/gtest.h>

#include "shift_test_support.h"

using namespace kv;
using namespace kv::fake;
using kv::test::await;

namespace {

// Adds to the shift store fixture the server's side of the story: what it was asked, what its shop
// now holds, and a way to make its calls fail. The tests set these against the rows the store
// keeps locally, where syncStatus 1 marks what the server has acknowledged and 0 what is still to
// be sent.
class ShiftSyncTest : public kv::test::ShiftStoreTest {
protected:
    // Method and path only, in the order of arrival. The tests compare the whole list, so a
    // request too many, one missing or two swapped all fail; bodies are checked apart.
    std::vector<QString> requestLog() const {
        std::vector<QString> out;
        for (const auto& r : server.requests()) out.push_back(r.method + " " + r.path);
        return out;
    }
    // Takes the server's id, not the local one, and dereferences the lookup at once: the shop must
    // already hold that shift.
    const Json& serverShift(std::int64_t id) { return *server.shop().find("shifts", id); }
    // Cuts each movement down to type and amount so that a list can be compared whole, duplicates
    // and order included.
    std::vector<Json> serverMovements(std::int64_t shiftId) {
        std::vector<Json> out;
        for (const auto& t : server.shop().collection("cash_transactions")) {
            if (t["shift_id"] == shiftId) out.push_back(Json{{"type", t["type"]}, {"amount", t["amount"]}});
        }
        return out;
    }
    // The server's calls about one shift it knows all answer `reply`.
    void failCallsAbout(std::int64_t remoteId, const FakeReply& reply) {
        // The opening has no shift id in its path, so it is not among the calls that fail here;
        // the tests script it on its own.
        const QString base = QStringLiteral("/api/v1/shifts/%1/").arg(remoteId);
        server.script("POST", base + "close", reply);
        server.script("POST", base + "cash-transactions", reply);
        server.script("GET", base + "summary", reply);
    }
};

TEST_F(ShiftSyncTest, WithTheServerUpEveryStepIsAcknowledged) {
    const Shift shift = open(100, QString("Nadia"));
    ASSERT_EQ(shift.remoteId, std::optional<std::int64_t>(1));
    EXPECT_EQ(shiftRow(*shift.id).syncStatus, 1);

    move(*shift.id, "drop", 50, QString("to the safe"));
    move(*shift.id, "payout", -20);
    // The drawer should hold 100 - 50 - 20 = 30; counting 45 gives a difference of +15.
    const Shift closed = close(*shift.id, 45, QString("counted twice"));

    EXPECT_EQ(requestLog(), (std::vector<QString>{
                                "POST /api/v1/shifts/open", "POST /api/v1/shifts/1/cash-transactions",
                                "POST /api/v1/shifts/1/cash-transactions", "POST /api/v1/shifts/1/close"}));
    // The indexes used below follow the order just checked: 0 is the opening, 1 and 2 the
    // movements, 3 the closing.
    const auto& requests = server.requests();
    EXPECT_EQ(requests[0].json(), (Json{{"user_id", 4}, {"opening_amount", 100.0}}));
    // Sent with their size and type, whatever the sign given; stored as money out.
    EXPECT_EQ(requests[1].json(), (Json{{"type", "drop"}, {"amount", 50.0}, {"description", "to the safe"}}));
    // A movement without a description sends the key with null; it does not leave the key out.
    EXPECT_EQ(requests[2].json(), (Json{{"type", "payout"}, {"amount", 20.0}, {"description", nullptr}}));
    EXPECT_EQ(requests[3].json(), (Json{{"actual_closing_amount", 45.0}, {"notes", "counted twice"}}));
    EXPECT_EQ(movementRows(*shift.id).at(0).amount, -50);
    EXPECT_EQ(movementRows(*shift.id).at(1).amount, -20);
    for (const auto& m : movementRows(*shift.id)) EXPECT_EQ(m.syncStatus, 1);
    EXPECT_EQ(shiftRow(*shift.id).syncStatus, 1);
    EXPECT_EQ(closed.expectedClosingAmount, 30);
    EXPECT_EQ(closed.difference, 15);

    // The summary is the terminal's own; the server's is asked for apart.
    const Shift summary = await(store->getShiftSummary(*shift.id));
    EXPECT_EQ(summary.id, shift.id);
    EXPECT_EQ(summary.status, "closed");
    ASSERT_TRUE(summary.summary);
    EXPECT_EQ(summary.summary->expectedCash, 30);
    // From here to the end of the test this local name hides the fixture's fake server, so checks
    // on its requests have to come earlier.
    const auto server = await(store->getServerSummary(*shift.id));
    ASSERT_TRUE(server);
    EXPECT_EQ(server->cashier, "Fatima Zahra Idrissi");  // the server's name for user 4
    EXPECT_EQ(server->cashDrops, 50);
    EXPECT_EQ(server->cashPayouts, 20);
    EXPECT_EQ(server->expectedCash, 30);
    EXPECT_EQ(server->transactionCount, 2);
}

// The close-register form's figure: opening 200, a cash sale of 42.63, a credit sale of 3.00 and a
// drop of 50 leave 192.63 in the drawer, whether the back office answers with other figures, fails
// or cannot be reached.
TEST_F(ShiftSyncTest, TheExpectedCashIsTheTerminalsOwnWhateverTheServerAnswers) {
    const Shift shift = open(200, QString("Nadia"));
    ASSERT_TRUE(shift.remoteId);
    // The customer hands over 50 and gets 7.37 back, so the drawer gains 42.63. Counting the
    // amount tendered would give 200 + 50 - 50 = 200 in place of 192.63.
    sell("cash-sale", 42.63, "cash", Json{{"tendered", 50}, {"change", 7.37}, {"paid", 42.63}, {"due", 0}});
    sell("credit-sale", 3.00, "credit", Json{{"paid", 0}, {"due", 3.00}, {"customer_id", 2}});
    move(*shift.id, "drop", 50);
    // The path carries the server's id for the shift, while the store's own methods take the local
    // id.
    const QString path = QStringLiteral("/api/v1/shifts/%1/summary").arg(*shift.remoteId);

    // A copy of the server's record, so the shop itself stays as it is. The added summary ignores
    // the sales: 200 - 50 = 150, which cannot be mistaken for 192.63.
    Json disagreeing = *server.shop().find("shifts", *shift.remoteId);
    disagreeing["summary"] = Json{{"opening_amount", 200},
                                  {"expected_cash", 150},
                                  {"order_count", 0},
                                  {"cash_sales", 0},
                                  {"cash_drops", 50}};
    // An empty reply means that nothing is scripted and the fake server answers by itself.
    const std::vector<std::pair<const char*, std::optional<FakeReply>>> answers = {
        {"the server disagrees", FakeReply::ok(disagreeing)},
        {"the server fails", FakeReply::error(500, "Server Error")},
        {"the server answers from its own records", std::nullopt},
        {"the server cannot be reached", FakeReply::dropped()},
    };
    for (const auto& [name, reply] : answers) {
        SCOPED_TRACE(name);
        // A one-time reply that the last round did not use up would otherwise answer a call of
        // this round.
        server.clearScripts();
        // Scripted before the terminal's own summary is read: if that figure ever came from the
        // server, this reply would show up in the checks below.
        if (reply) server.scriptOnce("GET", path, *reply);
        const Shift own = await(store->getShiftSummary(*shift.id));
        ASSERT_TRUE(own.summary);
        EXPECT_DOUBLE_EQ(own.summary->expectedCash, 192.63);
        EXPECT_DOUBLE_EQ(own.summary->cashSales, 42.63);
        EXPECT_EQ(own.summary->cashDrops, 50);
        // The credit sale counts as an order and in the sales, 42.63 + 3.00 = 45.63, but puts no
        // cash in the drawer.
        EXPECT_EQ(own.summary->orderCount, 2);
        EXPECT_DOUBLE_EQ(own.summary->totalSales, 45.63);

        if (reply) server.scriptOnce("GET", path, *reply);
        const auto theirs = await(store->getServerSummary(*shift.id));
        // The name is a plain character pointer; the string view makes this compare the text and
        // not the address.
        if (std::string_view(name) == "the server disagrees") {
            ASSERT_TRUE(theirs);
            EXPECT_EQ(theirs->expectedCash, 150);
        } else if (!reply) {
            // Only the presence of a summary is checked here; its figures are the server's
            // business.
            EXPECT_TRUE(theirs);
        } else {
            // A status 500 and a dropped connection both come back as an empty result, not as an
            // error the caller has to catch.
            EXPECT_EQ(theirs, std::nullopt);
        }
    }
    // The sales are stamped one minute after the clock's time; moving it five minutes on puts the
    // closing after them.
    clock->advance(std::chrono::minutes(5));
    EXPECT_DOUBLE_EQ(*close(*shift.id, 192.63).expectedClosingAmount, 192.63);
    // Sums such as 200 + 42.63 - 50 need not be exact in doubles, and a comparison relative to
    // zero allows no slack, hence the fixed tolerance.
    EXPECT_NEAR(*shiftRow(*shift.id).difference, 0, 1e-9);
}

TEST_F(ShiftSyncTest, ServerFailuresLeaveTheLocalRecordsAndTheNextSyncSendsThem) {
    // The last two are readable JSON answers that still acknowledge nothing; the store has to
    // treat them like the 500 and the lost connection.
    const std::vector<std::pair<const char*, FakeReply>> failures = {
        {"status 500", FakeReply::error(500, "Server Error")},
        {"connection dropped", FakeReply::dropped()},
        {"envelope not successful", FakeReply::json(Json{{"success", false}, {"message", "Shift locked"}})},
        {"envelope without data", FakeReply::json(Json{{"success", true}, {"data", nullptr}})},
    };
    // The rounds share one database and one server, so ids keep growing. That is why the paths
    // below are built from the remote ids and not written out.
    for (const auto& [name, reply] : failures) {
        SCOPED_TRACE(name);
        server.clearScripts();
        server.clearRequests();

        // The opening fails: the shift is open here and unknown there.
        server.script("POST", "/api/v1/shifts/open", reply);
        // The cashier still gets an open shift: the failed call shows only in the missing remote
        // id and the sync status.
        const Shift unknown = open(80);
        EXPECT_EQ(unknown.remoteId, std::nullopt);
        EXPECT_EQ(shiftRow(*unknown.id).syncStatus, 0);
        move(*unknown.id, "drop", 5);  // nothing to send it to yet

        // A shift the server knows; then its movements, closing and summary fail.
        server.clearScripts();
        // The first shift is still open and unsent. Opening this one does not push it: its opening
        // appears in the log of the sync further down.
        const Shift known = open(100);
        ASSERT_TRUE(known.remoteId);
        failCallsAbout(*known.remoteId, reply);
        move(*known.id, "drop", 30);
        // 100 - 30 = 70 expected and 60 counted, so 10 are missing. The figures are worked out
        // without the server.
        const Shift closed = close(*known.id, 60);
        EXPECT_EQ(closed.status, "closed");
        EXPECT_EQ(closed.expectedClosingAmount, 70);
        EXPECT_EQ(closed.difference, -10);
        // The opening was acknowledged, but the closing was not, so the row counts as unsent
        // again. Its remote id stays, which lets the sync go straight to the closing.
        EXPECT_EQ(shiftRow(*known.id).syncStatus, 0);
        EXPECT_EQ(movementRows(*known.id).at(0).syncStatus, 0);
        const Shift local = await(store->getShiftSummary(*known.id));
        EXPECT_EQ(local.id, known.id);  // the local summary
        EXPECT_EQ(local.summary->expectedCash, 70);

        // The server is back: everything goes, in order, once.
        server.clearScripts();
        server.clearRequests();
        await(store->syncShifts());
        const QString knownPath = QStringLiteral("/api/v1/shifts/%1/").arg(*known.remoteId);
        // Read again after the sync, because the remote id was only given during it.
        const auto unknownRow = shiftRow(*unknown.id);
        ASSERT_TRUE(unknownRow.remoteId);
        const QString unknownPath = QStringLiteral("/api/v1/shifts/%1/").arg(*unknownRow.remoteId);
        // One shift is finished before the next begins. The first needs its opening sent before
        // its movement, since the answer supplies the id in the path; it is still open, so no
        // closing follows. The second is known already and is not opened again.
        EXPECT_EQ(
            requestLog(),
            (std::vector<QString>{"POST /api/v1/shifts/open", "POST " + unknownPath + "cash-transactions",
                                  "POST " + knownPath + "cash-transactions", "POST " + knownPath + "close"}));
        EXPECT_EQ(unknownRow.syncStatus, 1);
        EXPECT_EQ(shiftRow(*known.id).syncStatus, 1);
        EXPECT_EQ(serverShift(*known.remoteId)["actual_closing_amount"], 60.0);
        // A single drop: the attempt that failed left nothing on the server.
        EXPECT_EQ(serverMovements(*known.remoteId),
                  (std::vector<Json>{{{"type", "drop"}, {"amount", 30.0}}}));

        server.clearRequests();
        await(store->syncShifts());
        EXPECT_TRUE(server.requests().empty());
        close(*unknown.id, 75);  // tidy up: the next round opens its own shifts
        EXPECT_EQ(shiftRow(*unknown.id).syncStatus, 1);
    }
}

TEST_F(ShiftSyncTest, AnOpeningAcknowledgedWithoutAnIntegerIdStaysUnsent) {
    for (const Json& data : {Json{{"status", "open"}}, Json{{"id", "5"}}, Json{{"id", 5.5}}}) {
        SCOPED_TRACE(data.dump());
        server.scriptOnce("POST", "/api/v1/shifts/open", FakeReply::ok(data));
        const Shift shift = open(10);
        // The text "5" is not converted and 5.5 is not cut down to 5. Without a whole-number id
        // there is no path for the later calls, so the shift stays to be sent.
        EXPECT_EQ(shift.remoteId, std::nullopt);
        EXPECT_EQ(shiftRow(*shift.id).syncStatus, 0);
    }
}

TEST_F(ShiftSyncTest, AShiftOpenedAndClosedOfflineReachesTheServerOnTheNextSync) {
    // This builds a new store over the same database, so rows written before a switch of address
    // are still there after it.
    connectTo(unreachableAddress());
    const std::int64_t id = *open(100).id;
    move(id, "drop", 30);
    move(id, "drop", 20);
    sell("sale", 80, "cash", Json{{"tendered", 100}, {"change", 20}, {"paid", 80}, {"due", 0}});
    clock->advance(std::chrono::minutes(90));
    // 100 - 30 - 20 + 80 = 130 expected; 125 counted leaves -5.
    const Shift closed = close(id, 125, QString("end of day"));
    EXPECT_EQ(closed.expectedClosingAmount, 130);
    EXPECT_EQ(closed.difference, -5);
    EXPECT_EQ(shiftRow(id).remoteId, std::nullopt);
    EXPECT_TRUE(server.requests().empty());

    // A new store again: what is unsent is found from the database alone, not from anything the
    // first store remembered.
    connectTo(server.baseUrl());  // back online
    await(store->syncShifts());

    // The opening has to go first, because its answer gives the 1 used in the other paths.
    EXPECT_EQ(requestLog(), (std::vector<QString>{
                                "POST /api/v1/shifts/open", "POST /api/v1/shifts/1/cash-transactions",
                                "POST /api/v1/shifts/1/cash-transactions", "POST /api/v1/shifts/1/close"}));
    EXPECT_EQ(server.requests().back().json(),
              (Json{{"actual_closing_amount", 125.0}, {"notes", "end of day"}}));
    EXPECT_EQ(serverMovements(1), (std::vector<Json>{{{"type", "drop"}, {"amount", 30.0}},
                                                     {{"type", "drop"}, {"amount", 20.0}}}));
    EXPECT_EQ(serverShift(1)["status"], "closed");
    const auto row = shiftRow(id);
    EXPECT_EQ(row.remoteId, 1);
    EXPECT_EQ(row.syncStatus, 1);
    EXPECT_EQ(row.status, "closed");
    EXPECT_EQ(row.actualClosingAmount, 125);

    server.clearRequests();
    await(store->syncShifts());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ShiftSyncTest, WithTheServerDownEverythingStaysLocal) {
    connectTo(unreachableAddress());
    const Shift shift = open(100);
    move(*shift.id, "payout", 10);
    // 100 - 10 = 90, so the count matches and the difference is 0.
    const Shift closed = close(*shift.id, 90);
    // A sync that reaches nobody must end quietly and leave the rows marked as unsent.
    await(store->syncShifts());

    EXPECT_EQ(closed.difference, 0);
    EXPECT_EQ(shiftRow(*shift.id).remoteId, std::nullopt);
    EXPECT_EQ(shiftRow(*shift.id).syncStatus, 0);
    EXPECT_EQ(movementRows(*shift.id).at(0).syncStatus, 0);
    EXPECT_EQ(await(store->getShiftSummary(*shift.id)).summary->expectedCash, 90);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ShiftSyncTest, AMovementAddedWhileASyncIsSendingGoesOnceAndInOrder) {
    const Shift shift = open(100);
    // The shift itself is acknowledged; failing its calls while the two drops are made leaves
    // exactly those two waiting.
    failCallsAbout(*shift.remoteId, FakeReply::error(500, "Server Error"));
    move(*shift.id, "drop", 30);
    move(*shift.id, "drop", 20);
    server.clearScripts();

    // Not awaited, so the next movement is made while this sync is still running.
    auto sync = store->syncShifts();  // under way, waiting for the server
    move(*shift.id, "drop", 10);      // does not send what the sync is sending
    await(std::move(sync));

    // A drop sent by both the sync and the new movement would appear twice here, and one that
    // overtook the others would change the order.
    EXPECT_EQ(serverMovements(*shift.remoteId), (std::vector<Json>{{{"type", "drop"}, {"amount", 30.0}},
                                                                   {{"type", "drop"}, {"amount", 20.0}},
                                                                   {{"type", "drop"}, {"amount", 10.0}}}));
    for (const auto& m : movementRows(*shift.id)) EXPECT_EQ(m.syncStatus, 1);
}

TEST_F(ShiftSyncTest, AStoreLetGoWhileTheServerAnswersStillRecordsTheAnswer) {
    // Each screen gets a store of its own from the service locator and may close before the server
    // has answered.
    FakeReply slow = FakeReply::ok(Json{{"id", 41}});
    slow.delayMs = 200;
    server.scriptOnce("POST", "/api/v1/shifts/open", slow);
    const std::weak_ptr<ShiftRepositoryImpl> weak = store;
    std::int64_t shiftId = 0;
    {
        // The row can be read right after the call because the shift is stored before the server
        // answers. The block also drops the returned handle, so the caller holds nothing of the
        // opening any more.
        auto opening = store->openShift(1, 4, 100, 3, QString("Nadia"));
        shiftId = db->shifts().select().at(0).id;
    }
    store.reset();
    EXPECT_FALSE(weak.expired()) << "the opening under way keeps its store";

    // Waits for both ends: the id written to the row, and the store freed once its work is done.
    ASSERT_TRUE(test::spinUntil([&] { return shiftRow(shiftId).remoteId && weak.expired(); }));
    EXPECT_EQ(shiftRow(shiftId).remoteId, std::optional<std::int64_t>(41));
    EXPECT_EQ(shiftRow(shiftId).syncStatus, 1);
}

TEST_F(ShiftSyncTest, AServerSummaryThatDoesNotReadGivesNone) {
    const Shift shift = open(100, QString("Nadia"));
    move(*shift.id, "drop", 40);
    const QString path = QStringLiteral("/api/v1/shifts/%1/summary").arg(*shift.remoteId);

    Json reply = *server.shop().find("shifts", *shift.remoteId);
    reply["opened_at"] = 1768471200;  // not text
    server.scriptOnce("GET", path, FakeReply::ok(reply));
    EXPECT_EQ(await(store->getServerSummary(*shift.id)), std::nullopt);

    // Without a summary in the reply: no totals.
    server.scriptOnce("GET", path, FakeReply::ok(*server.shop().find("shifts", *shift.remoteId)));
    EXPECT_EQ(await(store->getServerSummary(*shift.id)), std::nullopt);

    // A shift the server never acknowledged is not asked about.
    connectTo(unreachableAddress());
    const Shift unknown = open(10);
    server.clearRequests();
    EXPECT_EQ(await(store->getServerSummary(*unknown.id)), std::nullopt);
    // The first shift's own summary needs no connection: 100 - 40 = 60.
    EXPECT_EQ(await(store->getShiftSummary(*shift.id)).summary->expectedCash, 60);
    EXPECT_TRUE(server.requests().empty());
}

}  // namespace
