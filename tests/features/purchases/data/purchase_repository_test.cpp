// The purchase order and supplier repositories against the demo shop's back office: online,
// offline, and back online with the offline queue's replay.
#include <gtest/gtest.h>

#include <algorithm>

#include "../purchases_fixture.h"
#include "core/errors/exceptions.h"
#include "core/i18n/locale_hook.h"
#include "core/network/http_exception.h"
#include "features/purchases/data/purchase_order_paths.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Adds to the shared fixture an order to create and a readable view of the queue. The tests drive
// the repositories through it and then look at three places: the fake server's shop, the offline
// queue and the list file.
class PurchaseRepositoryTest : public test::PurchasesFixture {
protected:
    // An order the server does not know yet, with line ids that are placeholders it replaces. Its
    // lines come to 10 × 4 = 40 and 5 × 30 = 150, the second with 10 % tax = 15, and shipping adds
    // 20, so the server has to arrive at 225. The total is left unset here.
    PurchaseOrder newOrder(const char* status = "pending") {
        PurchaseOrder o;
        // The supplier is taken from the shop itself, because the server refuses an order for a
        // supplier it does not know.
        o.supplierId =
            QString::fromStdString(server.shop().collection("suppliers")[0]["id"].get<std::string>());
        o.orderDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        o.status = status;
        o.shippingCost = Money::fromDouble(20);
        o.items.push_back({.id = "new-1",
                           .productId = "101",
                           .productName = "Tea",
                           .orderedQuantity = 10,
                           .unitCost = ExactAmount::of(4)});
        o.items.push_back({.id = "new-2",
                           .productId = "106",
                           .productName = "Mint",
                           .orderedQuantity = 5,
                           .unitCost = ExactAmount::of(30),
                           .taxRate = 10});
        return o;
    }
    // Gives each waiting operation as "entity operation", in queue order, so a test can compare
    // the content and the order in one step.
    std::vector<QString> queued() const {
        std::vector<QString> out;
        for (const auto& op : queue->queue()) out.push_back(op.entity + " " + op.operation);
        return out;
    }
};

}  // namespace

TEST_F(PurchaseRepositoryTest, TheListComesFromTheServerAndIsKeptWhole) {
    const auto list = test::await(orders->getPurchaseOrders());
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].status, "draft");
    const Json file = listFile();
    ASSERT_EQ(file.size(), 7u);
    // The file holds the order as the DTO writes it, not the server's raw JSON, so the expected
    // text goes through fromJson and toJson first. Comparing dumps catches a key lost from the
    // copy as well as a changed value.
    EXPECT_EQ(file[4].dump(),
              PurchaseOrderDto::fromJson(server.shop().collection("purchase_orders")[4]).toJson().dump());

    // A back office without purchasing (404): an empty list, and the list kept stays for offline use.
    server.scriptOnce("GET", PurchaseOrderPaths::collection(), FakeReply::error(404, "Not found"));
    EXPECT_TRUE(test::await(orders->getPurchaseOrders()).empty());
    EXPECT_EQ(listFile().size(), 7u);

    // A successful reply with no orders is different from the 404 above: it is a real answer, so
    // it replaces the seven orders kept.
    server.shop().collection("purchase_orders") = Json::array();
    EXPECT_TRUE(test::await(orders->getPurchaseOrders()).empty());
    EXPECT_EQ(listFile(), Json::array()) << "an empty list is kept too";
}

TEST_F(PurchaseRepositoryTest, OfflineTheListKeptServesElseTheNetworkFailure) {
    goOffline();
    EXPECT_EQ(failureOf(orders->getPurchaseOrders()), NetworkFailure());
    comeBack();
    const auto online = test::await(orders->getPurchaseOrders());
    goOffline();
    EXPECT_EQ(test::await(orders->getPurchaseOrders()), online);

    Json file = listFile();
    file[2]["items"][0]["id"] = 12;  // one line that does not read spoils the whole list
    // Writes under the key the repository reads its list from, so the next offline read meets the
    // spoiled line.
    LocalJsonCache::write("purchase_orders_list", file);
    EXPECT_EQ(failureOf(orders->getPurchaseOrders()), NetworkFailure());

    // Suppliers are not kept: their network error passes as it came.
    const std::exception_ptr error = thrownBy(suppliers->getSuppliers());
    EXPECT_THROW(std::rethrow_exception(error), HttpException);
}

// Takes one order through create, edit, approval, receipt and payment, each step working on what
// the previous one left on the server; the cancel and the delete use other orders found by status.
TEST_F(PurchaseRepositoryTest, AnOrdersLifeOnline) {
    const auto suppliersList = test::await(suppliers->getSuppliers());
    ASSERT_EQ(suppliersList.size(), 3u);

    const PurchaseOrder created = test::await(orders->createPurchaseOrder(newOrder()));
    EXPECT_EQ(created.status, "pending");
    EXPECT_EQ(created.supplierName, suppliersList[0].name);
    EXPECT_DOUBLE_EQ(created.total.toDouble(), 40 + 150 + 15 + 20);
    ASSERT_EQ(created.items.size(), 2u);
    EXPECT_FALSE(created.items[0].id.startsWith("new-"));
    const auto creates = server.requestsTo("POST", PurchaseOrderPaths::collection());
    ASSERT_EQ(creates.size(), 1u);
    // The key goes out with the first attempt, even online: a key added only on a retry could not
    // tell the server that the two are the same write.
    EXPECT_FALSE(creates[0].header("Idempotency-Key").isEmpty());

    // An edit keeps the order's status and its lines' ids.
    PurchaseOrder edit = created;
    edit.items[0].orderedQuantity = 12;
    edit.notes = "Call before delivery";
    const PurchaseOrder updated = test::await(orders->updatePurchaseOrder(edit));
    EXPECT_EQ(updated.status, "pending");
    EXPECT_EQ(updated.items[0].id, created.items[0].id);
    EXPECT_EQ(updated.items[1].id, created.items[1].id);
    EXPECT_EQ(updated.items[0].orderedQuantity, 12);

    const PurchaseOrder approved = test::await(orders->approvePurchaseOrder(created.id));
    EXPECT_EQ(approved.status, "approved");
    // Receives all 5 of the second line and none of the first, which is what makes the order
    // "partial" and not fully received.
    const PurchaseOrder received = test::await(
        orders->receivePurchaseItems(created.id, {{.itemId = created.items[1].id, .receivedQuantity = 5}}));
    EXPECT_EQ(received.status, "partial");
    EXPECT_EQ(received.items[1].receivedQuantity, 5);
    const PurchaseOrder paid = test::await(orders->addPayment(
        created.id, Money::fromDouble(100), QDateTime::currentDateTime(), "cheque", QString("CHQ-1")));
    EXPECT_EQ(paid.paymentStatus, "partial");
    ASSERT_EQ(paid.payments.size(), 1u);
    EXPECT_EQ(paid.payments[0].reference, "CHQ-1");

    // Over-receiving is refused by the server and reaches the caller as it came.
    EXPECT_THROW(std::rethrow_exception(thrownBy(orders->receivePurchaseItems(
                     created.id, {{.itemId = created.items[1].id, .receivedQuantity = 1}}))),
                 HttpException);

    const PurchaseOrder cancelled = test::await(orders->cancelPurchaseOrder(idOf("ordered")));
    EXPECT_EQ(cancelled.status, "cancelled");
    const QString draft = idOf("draft");
    test::await(orders->deletePurchaseOrder(draft));
    EXPECT_EQ(server.shop().find("purchase_orders", Json(draft.toStdString())), nullptr);
    EXPECT_TRUE(queue->queue().empty());
}

// Every write the server took is in the copy kept here, a receipt of goods as much as an approval or
// a payment: read offline afterwards, the order is the one the server holds.
TEST_F(PurchaseRepositoryTest, WritesTheServerTookAreInTheListKeptForOfflineUse) {
    (void)test::await(orders->getPurchaseOrders());
    // The list fetched just before is the copy to be kept up to date. It does not hold this order
    // yet, so the create has to add it and the writes after it have to find it there. No list is
    // fetched in between that could hide a missed update.
    const PurchaseOrder created = test::await(orders->createPurchaseOrder(newOrder()));
    (void)test::await(orders->approvePurchaseOrder(created.id));
    (void)test::await(
        orders->addPayment(created.id, Money::fromDouble(100), QDateTime::currentDateTime(), "cash", {}));
    const PurchaseOrder received = test::await(
        orders->receivePurchaseItems(created.id, {{.itemId = created.items[1].id, .receivedQuantity = 5}}));
    ASSERT_EQ(received.status, "partial");

    goOffline();
    const auto kept = test::await(orders->getPurchaseOrders());
    const auto it = std::find_if(kept.begin(), kept.end(), [&](const auto& o) { return o.id == created.id; });
    ASSERT_NE(it, kept.end());
    EXPECT_EQ(it->status, "partial") << "received, as the server holds it";
    EXPECT_EQ(it->items[1].receivedQuantity, 5);
    // The payment came before the receipt, so this also shows that storing the received order did
    // not undo it.
    EXPECT_EQ(it->paymentStatus, "partial");
}

// An approval is a POST without a body, as the call goes and as the queue sends it later.
TEST_F(PurchaseRepositoryTest, AnApprovalPostsNoBodyLiveOrReplayed) {
    // Two like orders, one approved live and one through the queue, so their requests can be held
    // to the same checks.
    const PurchaseOrder live = test::await(orders->createPurchaseOrder(newOrder()));
    const PurchaseOrder later = test::await(orders->createPurchaseOrder(newOrder()));
    EXPECT_EQ(test::await(orders->approvePurchaseOrder(live.id)).status, "approved");
    goOffline();
    EXPECT_EQ(failureOf(orders->approvePurchaseOrder(later.id)), OfflineQueuedFailure());
    comeBack();
    ASSERT_EQ(replay(), 1);
    EXPECT_EQ(serverOrder(later.id)["status"], "approved");
    for (const QString& id : {live.id, later.id}) {
        const auto approvals = server.requestsTo("POST", PurchaseOrderPaths::approve(id));
        ASSERT_EQ(approvals.size(), 1u) << id.toStdString();
        EXPECT_TRUE(approvals[0].body.isEmpty()) << approvals[0].body.toStdString();
        EXPECT_FALSE(approvals[0].header("Idempotency-Key").isEmpty());
    }
}

// Two kinds of write that must leave no trace: one the server refuses with 422, and ones whose id
// is turned down before a request is sent.
TEST_F(PurchaseRepositoryTest, RefusalsAndUnsafeIdsQueueNothing) {
    test::await(orders->getPurchaseOrders());
    const Json before = listFile();
    PurchaseOrder bad = newOrder();
    bad.supplierId = "nobody";
    const std::exception_ptr refused = thrownBy(orders->createPurchaseOrder(bad));
    try {
        std::rethrow_exception(refused);
    } catch (const HttpException& e) {
        EXPECT_EQ(e.statusCode(), 422);
    } catch (...) {
        ADD_FAILURE() << "not the client's error";
    }
    // The refused create did reach the server, so its request is cleared before checking that the
    // calls below send none.
    server.clearRequests();
    // None of these fits in one path segment as it stands: /api/v1/purchase-orders/../users/1
    // resolves to /api/v1/users/1, a space is not allowed in a URL, and a/b makes two segments.
    for (const char* id : {"../users/1", "po 1", "a/b"}) {
        EXPECT_TRUE(thrownBy(orders->deletePurchaseOrder(id))) << id;
        EXPECT_TRUE(thrownBy(orders->receivePurchaseItems(id, {}))) << id;
    }
    EXPECT_TRUE(server.requests().empty()) << "nothing is sent on an id that is not a plain token";
    EXPECT_TRUE(queue->queue().empty());
    EXPECT_EQ(listFile(), before);
}

// A reply without the order reads as the call's own failure, in the shop's language.
TEST_F(PurchaseRepositoryTest, AWriteWhoseReplyLacksTheOrderFailsInTheShopsLanguage) {
    // The hook is global to the process, so it is put back at the end for the tests that follow.
    const LocaleHook kept = localeHook();
    localeHook() = [] { return std::optional(QStringLiteral("fr")); };
    test::await(orders->getPurchaseOrders());
    PurchaseOrder draft = newOrder();
    draft.id = idOf("draft");
    const struct {
        const char* method;
        QString path;
        // Held as a function so that the scripted reply is in place before the call is made.
        std::function<std::exception_ptr()> run;
        const char* text;
    } calls[] = {
        {"POST", PurchaseOrderPaths::collection(),
         [&] { return thrownBy(orders->createPurchaseOrder(newOrder())); },
         "Impossible de créer le bon de commande"},
        {"PUT", PurchaseOrderPaths::record(draft.id),
         [&] { return thrownBy(orders->updatePurchaseOrder(draft)); },
         "Impossible de modifier le bon de commande"},
    };
    for (const auto& call : calls) {
        // A success reply with an empty object: the write went through as HTTP but brings no order
        // back.
        server.scriptOnce(call.method, call.path, FakeReply::json(Json::object()));
        try {
            std::rethrow_exception(call.run());
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(call.text)) << call.method;
        } catch (...) {
            ADD_FAILURE() << call.method << ": not the call's own failure";
        }
    }
    EXPECT_TRUE(queue->queue().empty());
    localeHook() = kept;
}

TEST_F(PurchaseRepositoryTest, OfflineWritesAreQueuedAndReplayedToTheirEndpoints) {
    test::await(orders->getPurchaseOrders());
    // The ids are looked up first and the operations spread over different orders, because an
    // order with a waiting edit refuses an approval, as shown below on the pending one.
    const QString pending = idOf("pending"), ordered = idOf("ordered"), approved = idOf("approved"),
                  draft = idOf("draft");
    PurchaseOrder edit = PurchaseOrderDto::fromJson(serverOrder(pending)).toEntity();
    edit.notes = "Edited offline";
    edit.shippingCost = Money::fromDouble(60);
    goOffline();

    EXPECT_EQ(failureOf(orders->createPurchaseOrder(newOrder())), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->updatePurchaseOrder(edit)), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->cancelPurchaseOrder(ordered)), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->approvePurchaseOrder(pending))->kind(), ErrorKind::Cache)
        << "its edit waits: the approval is refused, not queued";
    EXPECT_EQ(failureOf(orders->addPayment(approved, Money::fromDouble(50), QDateTime::currentDateTime(),
                                           "cash", std::nullopt)),
              OfflineQueuedFailure());
    test::await(orders->deletePurchaseOrder(draft));  // a delete queued counts as done
    // A receipt of goods is not queued: offline it fails with the plain network failure, and it is
    // absent from the queue checked next.
    EXPECT_EQ(failureOf(orders->receivePurchaseItems(approved, {{.itemId = "x", .receivedQuantity = 1}})),
              NetworkFailure());
    // Five operations in the order they were called; neither the refused approval nor the receipt
    // left an entry.
    EXPECT_EQ(queued(),
              (std::vector<QString>{"purchase_order create", "purchase_order update", "purchase_order cancel",
                                    "purchase_order record_payment", "purchase_order delete"}));

    // The list kept shows the offline changes and still reads; the order made offline is listed too.
    const auto offline = test::await(orders->getPurchaseOrders());
    // 7 on the server, minus the deleted draft, plus the order made offline.
    ASSERT_EQ(offline.size(), 7u);
    for (const auto& o : offline) {
        EXPECT_NE(o.id, draft);
        if (o.id == ordered) {
            EXPECT_EQ(o.status, "cancelled");
        }
        if (o.id == pending) {
            EXPECT_EQ(o.notes, "Edited offline");
            EXPECT_EQ(o.shippingCost.toDouble(), 60);
        }
    }

    comeBack();
    EXPECT_EQ(replay(), 5);
    EXPECT_TRUE(queue->queue().empty());
    EXPECT_EQ(server.requestsTo("POST", PurchaseOrderPaths::cancel(ordered)).size(), 1u)
        << "an offline cancel is replayed to the cancel endpoint";
    EXPECT_EQ(serverOrder(ordered)["status"], "cancelled");
    EXPECT_EQ(serverOrder(pending)["notes"], "Edited offline");
    EXPECT_EQ(serverOrder(approved)["payments"].size(), 1u);
    EXPECT_EQ(server.shop().find("purchase_orders", Json(draft.toStdString())), nullptr);
    EXPECT_EQ(server.shop().collection("purchase_orders").size(), 7u);  // 7 - draft + the new one
}

// An order whose create or edit still waits in the queue is neither approved nor received, with the
// back office down or up: the back office would act on an id it does not know, or on the order as
// it was before the edit. Once they have reached it, both go.
TEST_F(PurchaseRepositoryTest,
       AnOrderWhoseCreateOrEditWaitsIsNeitherApprovedNorReceivedUntilTheyHaveReachedIt) {
    test::await(orders->getPurchaseOrders());
    const QString pending = idOf("pending"), approved = idOf("approved");
    const auto edited = [&](const QString& id) {
        PurchaseOrder o = PurchaseOrderDto::fromJson(serverOrder(id)).toEntity();
        o.notes = "Edited offline";
        return o;
    };
    const PurchaseOrder arriving = edited(approved);
    goOffline();
    EXPECT_EQ(failureOf(orders->createPurchaseOrder(newOrder())), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->updatePurchaseOrder(edited(pending))), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->updatePurchaseOrder(arriving)), OfflineQueuedFailure());
    QString made;
    // The order made offline has an id of the terminal's own, so it is the listed one the shop
    // cannot find.
    for (const PurchaseOrder& o : test::await(orders->getPurchaseOrders())) {
        if (!server.shop().find("purchase_orders", Json(o.id.toStdString()))) made = o.id;
    }
    ASSERT_FALSE(made.isEmpty());

    const CacheFailure waiting(
        "This purchase order is waiting to be sent; try again once it has reached the back office.");
    const std::vector<ReceivedItemDto> goods{{.itemId = arriving.items[0].id, .receivedQuantity = 1}};
    // The round with the back office down comes first, and comeBack does not replay the queue, so
    // in the second round the three operations still wait while the network works. That second
    // round shows that the refusal comes from the queue, not from the connection.
    for (const bool backOfficeUp : {false, true}) {
        if (backOfficeUp) comeBack();
        server.clearRequests();
        const char* when = backOfficeUp ? "with the back office up" : "with the back office down";
        // The new order waits on its create and the pending one on its edit; the receipts below
        // use the approved order, whose edit waits, in place of the pending one.
        for (const QString& id : {made, pending})
            EXPECT_EQ(failureOf(orders->approvePurchaseOrder(id)), waiting) << id.toStdString() << when;
        for (const QString& id : {made, approved})
            EXPECT_EQ(failureOf(orders->receivePurchaseItems(id, goods)), waiting)
                << id.toStdString() << when;
        EXPECT_EQ(sent(), std::vector<QString>{}) << "nothing is sent " << when;
        EXPECT_EQ(queue->length(), 3u) << "nothing is queued " << when;
    }

    EXPECT_EQ(replay(), 2) << "the back office takes the new order and the pending one's edit";
    EXPECT_EQ(test::await(orders->approvePurchaseOrder(pending)).status, "approved");
    // It refused the approved order's edit: that waits for the user, and so does the receipt.
    ASSERT_EQ(queue->length(), 1u);
    ASSERT_TRUE(queue->queue().front().isParked());
    // A parked operation blocks the receipt just as a waiting one does; the block lifts when the
    // discard takes it out of the queue.
    EXPECT_EQ(failureOf(orders->receivePurchaseItems(approved, goods)), waiting);
    ASSERT_TRUE(queue->cancel(queue->queue().front().id));  // discarded
    EXPECT_EQ(test::await(orders->receivePurchaseItems(approved, goods)).items[0].receivedQuantity, 1);
}

TEST_F(PurchaseRepositoryTest, APaymentWhoseReplyWasLostIsTakenOnce) {
    const QString approved = idOf("approved");
    // script stays in force until clearScripts, unlike scriptOnce, so any repeat by the client
    // during this call loses its reply as well.
    server.script("POST", PurchaseOrderPaths::payments(approved), FakeReply::appliedThenDropped());
    // With no reply the client cannot know that the payment was stored, so it queues it like one
    // that did not arrive.
    EXPECT_EQ(failureOf(orders->addPayment(approved, Money::fromDouble(50), QDateTime::currentDateTime(),
                                           "cash", std::nullopt)),
              OfflineQueuedFailure());
    EXPECT_EQ(serverOrder(approved)["payments"].size(), 1u) << "the server took it; the terminal never heard";

    server.clearScripts();
    // The replay sends the payment again under its first key, by which the server recognises it
    // and stores nothing new.
    EXPECT_EQ(replay(), 1);
    EXPECT_TRUE(queue->queue().empty());
    EXPECT_EQ(serverOrder(approved)["payments"].size(), 1u) << "the replay got the first result";
    const auto posts = server.requestsTo("POST", PurchaseOrderPaths::payments(approved));
    // At least two, the live attempt and the replay; the exact number is left open.
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts.front().header("Idempotency-Key"), posts.back().header("Idempotency-Key"));
}

namespace {

// Finds an order and returns a copy, not a pointer, because a caller passes the temporary list of
// an await and keeps the result after that list is gone. With no match the result is empty, and
// value() on it throws and fails the calling test.
std::optional<PurchaseOrder> orderWithId(const std::vector<PurchaseOrder>& list, const QString& id) {
    for (const PurchaseOrder& o : list) {
        if (o.id == id) return o;
    }
    return std::nullopt;
}

}  // namespace

// Saved while the back office is down, an order and a payment are in the list at once, marked as
// waiting, the payment counted in what is paid and due; the same money cannot be paid twice.
TEST_F(PurchaseRepositoryTest, AnOrderAndAPaymentSavedOfflineAreListedAtOnceAndTheSameMoneyIsNotPaidTwice) {
    const QString approved = idOf("approved");
    const PurchaseOrder before = orderWithId(test::await(orders->getPurchaseOrders()), approved).value();
    // More than 50 must be due, or the payment of 50 below would be refused or would settle the
    // order instead of leaving it "partial".
    ASSERT_GT(before.dueAmount.toDouble(), 50);
    goOffline();

    EXPECT_EQ(failureOf(orders->createPurchaseOrder(newOrder())), OfflineQueuedFailure());
    EXPECT_EQ(failureOf(orders->addPayment(approved, Money::fromDouble(50), QDateTime::currentDateTime(),
                                           "cash", std::nullopt)),
              OfflineQueuedFailure());

    const auto offline = test::await(orders->getPurchaseOrders());
    ASSERT_EQ(offline.size(), 8u);
    const PurchaseOrder& made = offline.back();
    EXPECT_TRUE(RecordId(made.id).isTemporary());
    ASSERT_TRUE(made.queued);
    EXPECT_EQ(made.queued->waiting, 1);
    EXPECT_EQ(made.status, "pending");
    ASSERT_EQ(made.items.size(), 2u);
    EXPECT_EQ(made.items[1].productName, "Mint");
    const PurchaseOrder paying = orderWithId(offline, approved).value();
    EXPECT_DOUBLE_EQ(paying.paidAmount.toDouble(), before.paidAmount.toDouble() + 50);
    EXPECT_DOUBLE_EQ(paying.dueAmount.toDouble(), before.dueAmount.toDouble() - 50);
    EXPECT_EQ(paying.paymentStatus, "partial");
    ASSERT_TRUE(paying.queued);
    EXPECT_EQ(paying.payments.size(), before.payments.size() + 1);

    // One cent over what is still due with the waiting payment counted. If 200 had been due, 150
    // would remain and 150.01 is tried: against the server's own 200 it would pass, so the refusal
    // shows that the queued 50 is taken into account.
    const Money tooMuch = paying.dueAmount + Money::fromDouble(0.01);
    const std::exception_ptr refused =
        thrownBy(orders->addPayment(approved, tooMuch, QDateTime::currentDateTime(), "cash", std::nullopt));
    try {
        std::rethrow_exception(refused);
    } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Validation);
    }
    EXPECT_EQ(queue->length(), 2u) << "nothing more queued";

    comeBack();
    EXPECT_EQ(replay(), 2);
    const auto after = test::await(orders->getPurchaseOrders());
    EXPECT_EQ(after.size(), 8u);
    // The marks go once the server has taken the operations; a mark left behind would show a
    // finished order as waiting.
    for (const auto& o : after) EXPECT_FALSE(o.queued) << o.id.toStdString();
    EXPECT_EQ(serverOrder(approved)["payments"].size(), before.payments.size() + 1);
}

// The back office kept an order and then failed to answer: saving the same form again (its request
// id) gives the order it kept, never a second one.
TEST_F(PurchaseRepositoryTest, ACreateRetriedAfterTheServerKeptItAndFailedIsStoredOnce) {
    FakeReply keptThenFailed = FakeReply::error(500, "Server Error");
    // applyFirst makes the fake store the order before it answers 500, so the client sees a
    // failure for a write that took effect.
    keptThenFailed.applyFirst = true;
    server.scriptOnce("POST", PurchaseOrderPaths::collection(), keptThenFailed);
    const std::size_t count = server.shop().collection("purchase_orders").size();
    // The same request id goes with both attempts; it is what lets the server match the second to
    // the first.
    const QString form = "0f6d1c42-8a57-4d6e-9d0a-7f2b3c4d5e6f";

    // A 500 is an answer, so it reaches the caller as an HttpException and nothing is queued,
    // unlike the dropped reply of a payment above.
    EXPECT_THROW(std::rethrow_exception(thrownBy(orders->createPurchaseOrder(newOrder(), form))),
                 HttpException);
    EXPECT_EQ(server.shop().collection("purchase_orders").size(), count + 1);
    const PurchaseOrder created = test::await(orders->createPurchaseOrder(newOrder(), form));
    EXPECT_EQ(server.shop().collection("purchase_orders").size(), count + 1) << "the same order";
    EXPECT_FALSE(created.id.isEmpty());
    EXPECT_TRUE(queue->queue().empty());
}

// The first read fails because there is neither a kept list nor a waiting order. After the create,
// the queue alone is enough to build a list of one.
TEST_F(PurchaseRepositoryTest, WithoutAListKeptTheOrdersMadeOfflineAreStillListed) {
    goOffline();
    EXPECT_EQ(failureOf(orders->getPurchaseOrders()), NetworkFailure());
    EXPECT_EQ(failureOf(orders->createPurchaseOrder(newOrder())), OfflineQueuedFailure());
    const auto listed = test::await(orders->getPurchaseOrders());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].queued);
}
