// The quote and invoice repositories against the demo shop's back office: online, offline, and back
// online with the offline queue's replay.
#include <gtest/gtest.h>

#include "../sales_fixture.h"
#include "core/errors/failure.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_requests.h"
#include "features/sales/domain/entities/iso_date_time.h"

using namespace kv;
using namespace kv::fake;

namespace {

using Lines = std::vector<QString>;

class SalesRepositoryTest : public test::SalesFixture {
protected:
    // The lines of the demo's sent quote (1): products 201, 207 and 705 (variant 15).
    static QuoteRequest editOfQuoteOne() {
        QuoteRequest r{
            .customerId = 3,
            .quoteDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
            .validUntil = QDateTime(QDate(2026, 3, 31), QTime(9, 0)),
            .status = "accepted",
            .notes = std::nullopt,
            .terms = "New terms",
            .items = {},
        };
        r.items.push_back({.productId = 201,
                           .variantId = std::nullopt,
                           .quantity = 6,
                           .unitPrice = ExactAmount::of(35),
                           .discountType = "percent",
                           .discountValue = ExactAmount::of(5),
                           .taxRate = 10});
        r.items.push_back({.productId = 705,
                           .variantId = 15,
                           .quantity = 1,
                           .unitPrice = ExactAmount::of(160),
                           .discountType = "percent",
                           .discountValue = ExactAmount::of(0),
                           .taxRate = 20});
        return r;
    }
    static QuoteRequest newQuote() {
        QuoteRequest r = editOfQuoteOne();
        r.customerId = std::nullopt;
        r.terms = std::nullopt;
        return r;
    }

    template <class T>
    static T value(QCoro::Task<FailureOr<T>>&& task) {
        const FailureOr<T> result = test::await(std::move(task));
        if (result.isFailure()) {
            ADD_FAILURE() << result.failure().message().toStdString();
            throw std::runtime_error("failed");
        }
        return result.value();
    }
    template <class T>
    static Failure failure(QCoro::Task<FailureOr<T>>&& task) {
        const FailureOr<T> result = test::await(std::move(task));
        if (!result.isFailure()) {
            ADD_FAILURE() << "no failure";
            throw std::runtime_error("no failure");
        }
        return result.failure();
    }

    static std::optional<Json> cachedQuote(std::int64_t id) {
        for (const Json& row : listFile("quotes_list")) {
            if (row["id"] == id) return row;
        }
        return std::nullopt;
    }
};

TEST_F(SalesRepositoryTest, OnlineTheListsComeFromTheServerAndAreKeptInTheModelsForm) {
    const auto quoteList = value(quotes->getQuotes());
    ASSERT_EQ(quoteList.size(), 2u);
    EXPECT_EQ(quoteList[0].status, "sent");
    EXPECT_EQ(quoteList[0].items.size(), 3u);
    const auto invoiceList = value(invoices->getInvoices());
    ASSERT_EQ(invoiceList.size(), 2u);
    EXPECT_EQ(invoiceList[0].payments.size(), 1u);

    // The file holds each row as the model writes it: the server's extra keys are gone, and it reads
    // back to the same records.
    const Json file = listFile("quotes_list");
    ASSERT_EQ(file.size(), 2u);
    const Json written = QuoteModel::fromJson(server.shop().collection("quotes")[0]).toJson();
    EXPECT_EQ(file[0].dump(), written.dump());
    EXPECT_FALSE(file[0].contains("created_at"));
    EXPECT_EQ(listFile("invoices_list").size(), 2u);

    server.shop().collection("quotes") = Json::array();
    EXPECT_TRUE(value(quotes->getQuotes()).empty());
    EXPECT_EQ(listFile("quotes_list"), Json::array()) << "an empty list is kept too";
}

TEST_F(SalesRepositoryTest, OfflineTheListKeptLastTimeServesElseTheNetworkFailure) {
    goOffline();
    const Failure none = failure(quotes->getQuotes());
    EXPECT_EQ(none, NetworkFailure());
    EXPECT_EQ(none.message(), "No internet connection. Please check your network.");

    comeBack();
    const auto online = value(invoices->getInvoices());
    goOffline();
    EXPECT_EQ(value(invoices->getInvoices()), online);

    writeListFile("quotes_list", Json::array());
    EXPECT_TRUE(value(quotes->getQuotes()).empty()) << "an empty list kept is a list";

    // One invoice of the file that does not convert spoils the whole file.
    Json file = listFile("invoices_list");
    file[1]["due_date"] = "15/03/2026";
    writeListFile("invoices_list", file);
    EXPECT_EQ(failure(invoices->getInvoices()), NetworkFailure());
}

// A back office that pages its lists is read page by page, the invoices read so far heard while
// the pages come, and the list file keeps the whole list; one that answers its whole list at once
// (it pays no heed to the page asked) is read as that list.
class LongListTest : public SalesRepositoryTest {};

TEST_F(LongListTest, ALongListIsReadPageByPageAndKeptWhole) {
    Json& kept = server.shop().collection("invoices");
    const Json model = kept.front();
    kept = Json::array();
    for (int id = 1; id <= 2001; ++id) {
        Json invoice = model;
        invoice["id"] = id;
        invoice["invoice_number"] = "INV-" + std::to_string(id);
        kept.push_back(std::move(invoice));
    }
    std::vector<std::size_t> heard;
    const auto list = value(invoices->getInvoices(
        [&](std::shared_ptr<const std::vector<Invoice>> soFar) { heard.push_back(soFar->size()); }));
    ASSERT_EQ(list.size(), 2001u);
    EXPECT_EQ(list.front().invoiceNumber, "INV-1");
    EXPECT_EQ(list.back().invoiceNumber, "INV-2001");
    const auto asked = server.requestsTo("GET", "/api/v1/invoices");
    ASSERT_EQ(asked.size(), 3u);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i].query.queryItemValue("page"), QString::number(i + 1));
        EXPECT_EQ(asked[i].query.queryItemValue("per_page"), "1000");
    }
    EXPECT_EQ(heard, (std::vector<std::size_t>{1000, 2000})) << "the first page shows before the rest";
    ASSERT_TRUE(test::spinUntil([&] { return listFile("invoices_list").size() == 2001u; }));
    EXPECT_EQ(listFile("invoices_list").back()["invoice_number"], "INV-2001");

    goOffline();
    EXPECT_EQ(value(invoices->getInvoices()).size(), 2001u) << "the list kept is every page";
    comeBack();

    server.clearRequests();
    server.script("GET", "/api/v1/invoices", FakeReply::ok(Json::array({model})));
    EXPECT_EQ(value(invoices->getInvoices()).size(), 1u);
    EXPECT_EQ(server.requestsTo("GET", "/api/v1/invoices").size(), 1u);
}

TEST_F(SalesRepositoryTest, TheListFileKeepsTheListOfTheLatestFetchWhicheverReadEndsLast) {
    // The first fetch's reply comes late, after a second fetch asked later has read and kept its
    // list: the first still gives its own list, but the file keeps the second's.
    fake::FakeReply late = fake::FakeReply::ok(server.shop().collection("quotes"));
    late.delayMs = 250;
    server.scriptOnce(QStringLiteral("GET"), QStringLiteral("/api/v1/quotes"), std::move(late));
    QCoro::Task<FailureOr<std::vector<Quote>>> first = quotes->getQuotes();
    test::spin(20);  // the first request is out

    server.shop().collection("quotes").erase(1);
    ASSERT_EQ(value(quotes->getQuotes()).size(), 1u);
    EXPECT_EQ(listFile("quotes_list").size(), 1u);

    EXPECT_EQ(value(std::move(first)).size(), 2u);
    EXPECT_EQ(listFile("quotes_list").size(), 1u) << "an older fetch does not write over a newer one";
}

TEST_F(SalesRepositoryTest, RefusalsAndUnusableRepliesAreServerFailuresWithNothingQueuedOrKept) {
    value(quotes->getQuotes());
    const Json kept = listFile("quotes_list");
    struct Case {
        const char* what;
        QString method, path;
        FakeReply reply;
        std::function<Failure()> call;
        QString text;
        bool prefixOnly = false;
    };
    const std::vector<Case> cases = {
        {"success false", "GET", "/api/v1/quotes", FakeReply::json(Json{{"success", false}}),
         [&] { return failure(quotes->getQuotes()); }, "Failed to fetch quotes"},
        {"success false with a message", "GET", "/api/v1/invoices",
         FakeReply::json(Json{{"success", false}, {"message", "Closed for stocktaking"}}),
         [&] { return failure(invoices->getInvoices()); }, "Closed for stocktaking"},
        {"success as text", "GET", "/api/v1/quotes",
         FakeReply::json(Json{{"success", "true"}, {"data", Json::array()}}),
         [&] { return failure(quotes->getQuotes()); }, "Failed to fetch quotes"},
        {"data that is no list", "GET", "/api/v1/quotes",
         FakeReply::json(Json{{"success", true}, {"data", Json::object()}}),
         [&] { return failure(quotes->getQuotes()); }, "Network error: ", true},
        {"a row that does not read", "GET", "/api/v1/quotes", FakeReply::ok(Json::array({Json{{"id", "7"}}})),
         [&] { return failure(quotes->getQuotes()); }, "Network error: ", true},
        {"a date that does not parse", "GET", "/api/v1/quotes", FakeReply::ok([&] {
             Json rows = kept;
             rows[0]["valid_until"] = "someday";
             return rows;
         }()),
         [&] { return failure(quotes->getQuotes()); }, "Network error: ", true},
        {"422 on an update", "PUT", "/api/v1/quotes/1",
         FakeReply::json(
             Json{{"message", "The given data was invalid."}, {"errors", {{"items", {"required"}}}}}, 422),
         [&] { return failure(quotes->updateQuote(1, editOfQuoteOne())); },
         "Validation error: {items: [required]}"},
        // The server may have kept it: never worded as a plain error.
        {"500 on a create", "POST", "/api/v1/quotes", FakeReply::error(500, "Server Error"),
         [&] { return failure(quotes->createQuote(newQuote())); },
         "The back office had a problem (status 500) and may have kept this quote.", true},
        {"a refused delete", "DELETE", "/api/v1/quotes/1",
         FakeReply::json(Json{{"success", false}, {"message", "Locked by accounting"}}),
         [&] { return failure(quotes->deleteQuote(1)); }, "Locked by accounting"},
        {"403 on a delete", "DELETE", "/api/v1/invoices/1", FakeReply::error(403, "Paid"),
         [&] { return failure(invoices->deleteInvoice(1)); }, "Network error: ", true},
    };
    for (const Case& c : cases) {
        server.clearScripts();
        server.script(c.method, c.path, c.reply);
        const Failure f = c.call();
        EXPECT_EQ(f.kind(), ErrorKind::Server) << c.what;
        if (c.prefixOnly) {
            EXPECT_TRUE(f.message().startsWith(c.text)) << c.what << ": " << f.message().toStdString();
        } else {
            EXPECT_EQ(f.message(), c.text) << c.what;
        }
        EXPECT_EQ(queue->length(), 0u) << c.what;
        EXPECT_EQ(listFile("quotes_list"), kept) << c.what;
    }
    server.clearScripts();

    // The server's own refusal of a conversion (the demo's quote 2 is a draft).
    const Failure notSent = failure(quotes->convertToInvoice(2));
    EXPECT_EQ(notSent.message(),
              "Quote cannot be converted: Only a sent or accepted quote can be converted.");
    EXPECT_EQ(count("invoices"), 2u);
}

TEST_F(SalesRepositoryTest, OnlineWritesGoToTheServerAndTheirRepliesBecomeRecords) {
    const Quote created = value(quotes->createQuote(newQuote()));
    EXPECT_EQ(created.status, "draft");
    EXPECT_FALSE(created.customerId);
    const auto post = server.requestsTo("POST", "/api/v1/quotes").at(0);
    EXPECT_EQ(post.json(), sales_requests::quoteCreateBody(newQuote()));
    EXPECT_FALSE(post.header("Idempotency-Key").isEmpty()) << "a create carries a client request id";

    // An update that leaves out the notes clears them on the server.
    const Quote updated = value(quotes->updateQuote(1, editOfQuoteOne()));
    EXPECT_EQ(updated.status, "accepted");
    EXPECT_FALSE(updated.notes);
    EXPECT_EQ(updated.terms, "New terms");
    EXPECT_EQ(updated.items.size(), 2u);

    const Json invoice = value(quotes->convertToInvoice(1));
    EXPECT_EQ(invoice["quote_id"], 1);
    EXPECT_EQ(count("invoices"), 3u);
    const auto conversion = server.requestsTo("POST", "/api/v1/quotes/1/convert-to-invoice").at(0);
    EXPECT_TRUE(conversion.body.isEmpty())
        << "a conversion carries no body: " << conversion.body.toStdString();

    const Invoice paid = value(invoices->recordPayment(2, 40, "card"));
    EXPECT_EQ(paid.amountPaid.toDouble(), 40);
    EXPECT_EQ(paid.status, "partial");
    const auto payment = server.requestsTo("POST", "/api/v1/invoices/2/payment").at(0);
    EXPECT_EQ(payment.json(), sales_requests::paymentBody(40, "card"));
    EXPECT_FALSE(payment.header("Idempotency-Key").isEmpty());

    EXPECT_EQ(value(quotes->deleteQuote(created.id)), Done{});
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(SalesRepositoryTest, OfflineWritesAreQueuedAndTheListKeptFollowsThem) {
    value(quotes->getQuotes());
    value(invoices->getInvoices());
    goOffline();

    EXPECT_EQ(failure(quotes->createQuote(newQuote())), OfflineQueuedFailure());
    ASSERT_EQ(queue->length(), 1u);
    const QueuedOp create = queue->queue().back();
    EXPECT_EQ(create.entity, "quote");
    EXPECT_EQ(create.operation, "create");
    EXPECT_EQ(create.payload, sales_requests::quoteCreateBody(newQuote()));
    EXPECT_TRUE(create.requestId);
    EXPECT_EQ(listFile("quotes_list").size(), 2u) << "a quote made offline shows once the server has it";

    EXPECT_EQ(failure(quotes->updateQuote(1, editOfQuoteOne())), OfflineQueuedFailure());
    const Json patched = cachedQuote(1).value();
    EXPECT_EQ(patched["status"], "accepted");
    EXPECT_EQ(patched["notes"], nullptr) << "cleared";
    EXPECT_EQ(patched["terms"], "New terms");
    EXPECT_EQ(patched["valid_until"], "2026-03-31");
    ASSERT_EQ(patched["items"].size(), 2u) << "the edited lines, under the cached lines' ids";
    EXPECT_EQ(patched["items"][0]["quantity"], 6.0);
    EXPECT_EQ(patched["items"][1]["product_id"], 705);
    const auto offlineList = value(quotes->getQuotes());
    EXPECT_EQ(offlineList.at(0).status, "accepted") << "the next offline read shows the edit";

    EXPECT_EQ(value(quotes->deleteQuote(2)), Done{.queued = true}) << "the screen shows it kept offline";
    EXPECT_FALSE(cachedQuote(2));
    EXPECT_EQ(failure(quotes->convertToInvoice(1)).kind(), ErrorKind::Cache)
        << "its edit waits: the conversion is refused, not queued";

    EXPECT_EQ(failure(invoices->recordPayment(2, 40, "cash")), OfflineQueuedFailure());
    const QueuedOp payment = queue->queue().back();
    EXPECT_EQ(payment.operation, "record_payment");
    EXPECT_EQ(payment.remoteId, 2);
    EXPECT_EQ(payment.payload, sales_requests::paymentBody(40, "cash"))
        << "the very body its live call sends under the same request id, its date null";

    Lines ops;
    for (const auto& op : queue->queue()) ops.push_back(op.entity + "." + op.operation);
    EXPECT_EQ(ops, (Lines{"quote.create", "quote.update", "quote.delete", "invoice.record_payment"}));

    // Back online, the queue replays each write once, at the live calls' paths.
    comeBack();
    server.clearRequests();
    EXPECT_EQ(replay(), 4);
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(sent(), (Lines{"POST /api/v1/quotes", "PUT /api/v1/quotes/1", "DELETE /api/v1/quotes/2",
                             "POST /api/v1/invoices/2/payment"}));
    EXPECT_EQ(count("quotes"), 2u);
    EXPECT_EQ(count("invoices"), 2u);
    EXPECT_EQ(server.shop().find("invoices", 2)->at("payments").size(), 1u);
}

TEST_F(SalesRepositoryTest, AWriteWhoseReplyWasLostIsTakenOnceWhenReplayed) {
    // Every answer is lost (the HTTP client's own second try included): the server did the work.
    server.script("POST", "/api/v1/quotes", FakeReply::appliedThenDropped());
    EXPECT_EQ(failure(quotes->createQuote(newQuote())), OfflineQueuedFailure());
    EXPECT_EQ(count("quotes"), 3u) << "the server made it; the terminal never heard";

    server.script("POST", "/api/v1/invoices/2/payment", FakeReply::appliedThenDropped());
    EXPECT_EQ(failure(invoices->recordPayment(2, 40, "cash")), OfflineQueuedFailure());
    EXPECT_EQ(server.shop().find("invoices", 2)->at("payments").size(), 1u);

    server.clearScripts();
    EXPECT_EQ(replay(), 2);
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(count("quotes"), 3u) << "the replay got the first result";
    const Json& paid = *server.shop().find("invoices", 2);
    EXPECT_EQ(paid["payments"].size(), 1u);
    const auto posts = server.requestsTo("POST", "/api/v1/quotes");
    ASSERT_GE(posts.size(), 2u);
    EXPECT_EQ(posts.front().header("Idempotency-Key"), posts.back().header("Idempotency-Key"));
}

TEST_F(SalesRepositoryTest, AQueuedWriteTheServerRefusesIsParkedNotRetried) {
    value(quotes->getQuotes());
    goOffline();
    EXPECT_EQ(failure(quotes->updateQuote(1, editOfQuoteOne())), OfflineQueuedFailure());
    comeBack();
    (*server.shop().edit("quotes", 1))["status"] = "converted";  // converted elsewhere meanwhile

    replay();
    ASSERT_EQ(queue->length(), 1u);
    const QueuedOp parked = queue->queue().front();
    ASSERT_TRUE(parked.isParked()) << "held for the user to see, in the server's words";
    EXPECT_EQ(*parked.parkedReason, "The given data was invalid.");

    server.clearRequests();
    replay();
    EXPECT_TRUE(server.requests().empty()) << "a parked write is not sent again";
}

}  // namespace

namespace {

class QueuedSalesTest : public SalesRepositoryTest {
protected:
    // The demo's overdue invoice: 4 x 35.00, nothing paid yet.
    static constexpr std::int64_t kInvoice = 2;

    static std::optional<Quote> quoteWithId(const std::vector<Quote>& quotes, std::int64_t id) {
        for (const Quote& q : quotes) {
            if (q.id == id) return q;
        }
        return std::nullopt;
    }
    Invoice invoice(std::int64_t id) {
        for (const Invoice& v : value(invoices->getInvoices())) {
            if (v.id == id) return v;
        }
        throw std::runtime_error("no such invoice");
    }
    static QuoteRequest namedQuote() {
        QuoteRequest r = newQuote();
        r.customerId = 4;
        r.customerName = "Omar Chraibi";
        r.items[0].productName = "Mint tea";
        r.items[1].productName = "Argan oil (250 ml)";
        return r;
    }
};

}  // namespace

// A quote made while the back office is down is in the list at once, with its customer, lines and
// total, marked as waiting, until the back office has it.
TEST_F(QueuedSalesTest, AQuoteMadeWhileTheBackOfficeIsDownIsListedAtOnceMarkedAsWaiting) {
    value(quotes->getQuotes());
    goOffline();
    EXPECT_EQ(failure(quotes->createQuote(namedQuote())), OfflineQueuedFailure());

    const auto offline = value(quotes->getQuotes());
    ASSERT_EQ(offline.size(), 3u);
    const Quote& waiting = offline.back();
    EXPECT_LT(waiting.id, 0) << "a temporary id, never sent";
    ASSERT_TRUE(waiting.queued);
    EXPECT_EQ(waiting.queued->waiting, 1);
    EXPECT_FALSE(waiting.queued->isRefused());
    EXPECT_EQ(waiting.status, "draft");
    EXPECT_EQ(waiting.customerName, "Omar Chraibi");
    ASSERT_EQ(waiting.items.size(), 2u);
    EXPECT_EQ(waiting.items[1].productName, "Argan oil (250 ml)");
    EXPECT_EQ(waiting.total.toString(), "411.45") << "6 x 35 -5% +10%, 160 +20%";
    EXPECT_EQ(waiting.quoteDate.date(), QDate(2026, 3, 1));
    EXPECT_FALSE(offline.front().queued) << "the others have nothing waiting";

    // The back office is back but has not had it yet: still listed, still waiting.
    comeBack();
    const auto online = value(quotes->getQuotes());
    ASSERT_EQ(online.size(), 3u);
    EXPECT_TRUE(online.back().queued);

    EXPECT_EQ(replay(), 1);
    const auto after = value(quotes->getQuotes());
    ASSERT_EQ(after.size(), 3u) << "listed once: the server's, not the draft as well";
    EXPECT_GT(after.back().id, 0);
    EXPECT_FALSE(after.back().queued);
    EXPECT_EQ(after.back().customerName, "Omar Chraibi");
}

// A payment taken while the back office is down is counted on its invoice at once: what is due
// drops, the payment is listed as waiting, and the same money cannot be taken twice.
TEST_F(QueuedSalesTest, APaymentQueuedOnAnInvoiceIsCountedAtOnceAndTheSameMoneyCannotBeQueuedTwice) {
    ASSERT_EQ(invoice(kInvoice).balanceDue.toDouble(), 140.0);
    goOffline();

    EXPECT_EQ(failure(invoices->recordPayment(kInvoice, 40, "cash")), OfflineQueuedFailure());
    Invoice owed = invoice(kInvoice);
    EXPECT_EQ(owed.balanceDue.toDouble(), 100.0);
    EXPECT_EQ(owed.amountPaid.toDouble(), 40.0);
    EXPECT_EQ(owed.status, "partial");
    ASSERT_TRUE(owed.queued);
    EXPECT_EQ(owed.queued->waiting, 1);
    ASSERT_EQ(owed.payments.size(), 1u);
    EXPECT_EQ(owed.payments[0].amount.toDouble(), 40.0);
    EXPECT_EQ(owed.payments[0].paymentMethod, "cash");
    EXPECT_EQ(owed.payments[0].paymentDate, queue->queue().front().createdAt) << "dated when it was queued";

    const Failure tooMuch = failure(invoices->recordPayment(kInvoice, 100.01, "card"));
    EXPECT_EQ(tooMuch.kind(), ErrorKind::Server);
    EXPECT_TRUE(tooMuch.message().contains("100.00")) << tooMuch.message().toStdString();
    EXPECT_EQ(queue->length(), 1u) << "refused here, nothing queued";

    EXPECT_EQ(failure(invoices->recordPayment(kInvoice, 100, "card")), OfflineQueuedFailure());
    owed = invoice(kInvoice);
    EXPECT_EQ(owed.balanceDue.toDouble(), 0.0);
    EXPECT_EQ(owed.status, "paid");
    EXPECT_EQ(owed.queued->waiting, 2);
    EXPECT_EQ(failure(invoices->recordPayment(kInvoice, 0.01, "cash")).kind(), ErrorKind::Server)
        << "nothing is left to pay";

    // Back online, a live payment is held to what the waiting ones leave, too.
    comeBack();
    EXPECT_EQ(failure(invoices->recordPayment(kInvoice, 140, "cash")).kind(), ErrorKind::Server);
    EXPECT_TRUE(server.requestsTo("POST", "/api/v1/invoices/2/payment").empty());

    EXPECT_EQ(replay(), 2);
    const Invoice paid = invoice(kInvoice);
    EXPECT_EQ(paid.balanceDue.toDouble(), 0.0);
    EXPECT_EQ(paid.payments.size(), 2u) << "each payment once";
    EXPECT_FALSE(paid.queued);
}

// A queued payment the back office refuses when it is sent (the invoice was paid meanwhile) is not
// counted any more, is shown on its invoice with the server's messages, and stays until the user
// sends it again or discards it.
TEST_F(QueuedSalesTest, ARefusedPaymentIsShownOnItsInvoiceWithTheServersMessagesUntilDiscarded) {
    value(invoices->getInvoices());
    goOffline();
    EXPECT_EQ(failure(invoices->recordPayment(kInvoice, 40, "cash")), OfflineQueuedFailure());
    comeBack();
    Json* paidElsewhere = server.shop().edit("invoices", kInvoice);
    (*paidElsewhere)["balance_due"] = 0.0;
    (*paidElsewhere)["amount_paid"] = 140.0;
    (*paidElsewhere)["status"] = "paid";

    replay();
    ASSERT_EQ(queue->parked().size(), 1u);
    const Invoice shown = invoice(kInvoice);
    EXPECT_EQ(shown.balanceDue.toDouble(), 0.0)
        << "the server's figures: the refused payment counts for nothing";
    EXPECT_EQ(shown.amountPaid.toDouble(), 140.0);
    ASSERT_TRUE(shown.queued);
    ASSERT_TRUE(shown.queued->isRefused());
    EXPECT_EQ(shown.queued->waiting, 0);
    EXPECT_EQ(*shown.queued->refusal, "The amount may not be greater than the balance due (0.00).");
    EXPECT_EQ(shown.queued->refusedOp, queue->parked().front().id);

    ASSERT_TRUE(queue->cancel(shown.queued->refusedOp)) << "discarded on purpose";
    EXPECT_FALSE(invoice(kInvoice).queued);
    EXPECT_EQ(server.shop().find("invoices", kInvoice)->at("payments").size(), 0u);
}

// A quote the back office refuses when it is sent (its customer was removed meanwhile) stays listed
// with the server's message, and can be corrected: the correction goes instead, once.
TEST_F(QueuedSalesTest, ARefusedQuoteStaysListedWithTheServersMessageAndItsCorrectionGoesOnce) {
    goOffline();
    EXPECT_EQ(failure(quotes->createQuote(namedQuote())), OfflineQueuedFailure());
    comeBack();
    server.shop().remove("customers", Json(4));

    replay();
    const auto listed = value(quotes->getQuotes());
    ASSERT_EQ(listed.size(), 3u);
    const Quote refused = listed.back();
    ASSERT_TRUE(refused.queued);
    ASSERT_TRUE(refused.queued->isRefused());
    EXPECT_EQ(*refused.queued->refusal, "The selected customer id is invalid.");

    QuoteRequest corrected = namedQuote();
    corrected.customerId = std::nullopt;
    corrected.customerName = std::nullopt;
    EXPECT_EQ(failure(quotes->updateQuote(refused.id, corrected)), OfflineQueuedFailure())
        << "still waiting: the correction takes the queued create's place";
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_FALSE(queue->queue().front().isParked());
    const auto waiting = value(quotes->getQuotes());
    ASSERT_EQ(waiting.size(), 3u);
    EXPECT_EQ(waiting.back().customerName, std::nullopt);
    EXPECT_FALSE(waiting.back().queued->isRefused());

    server.clearRequests();
    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(server.requestsTo("POST", "/api/v1/quotes").size(), 1u);
    EXPECT_EQ(count("quotes"), 3u);
}

// The back office kept a quote and then failed to answer (500): the screen must not read that as
// "nothing happened", and saving the same form again gives the quote the server kept, not a second.
TEST_F(QueuedSalesTest, ACreateRetriedAfterTheServerKeptItAndFailedIsStoredOnce) {
    FakeReply keptThenFailed = FakeReply::error(500, "Server Error");
    keptThenFailed.applyFirst = true;
    server.scriptOnce("POST", "/api/v1/quotes", keptThenFailed);
    QuoteRequest form = namedQuote();
    form.requestId = "7d1e35a2-9c0b-4b8e-a0f4-5d0f2a8c6b11";  // the editor's, one per form

    const Failure failed = failure(quotes->createQuote(form));
    EXPECT_EQ(failed.kind(), ErrorKind::Server);
    EXPECT_TRUE(failed.message().contains("may have")) << failed.message().toStdString();
    EXPECT_EQ(count("quotes"), 3u);

    const Quote created = value(quotes->createQuote(form));
    EXPECT_EQ(count("quotes"), 3u) << "the same quote, not a second one";
    EXPECT_EQ(created.customerName, "Omar Chraibi");
    const auto posts = server.requestsTo("POST", "/api/v1/quotes");
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
    EXPECT_EQ(posts[0].header("Idempotency-Key"), form.requestId->toUtf8());
}

// A quote whose create or edit still waits in the queue is not converted, with the back office down
// or up: the invoice would be made of what the back office does not have yet, or on an id it does
// not know. Once they have reached it, the conversion goes (queued while the back office is down).
TEST_F(QueuedSalesTest, AQuoteWhoseCreateOrEditWaitsIsNotConvertedUntilTheyHaveReachedTheBackOffice) {
    value(quotes->getQuotes());
    goOffline();
    EXPECT_EQ(failure(quotes->createQuote(namedQuote())), OfflineQueuedFailure());
    EXPECT_EQ(failure(quotes->updateQuote(1, editOfQuoteOne())), OfflineQueuedFailure());
    const std::int64_t made = value(quotes->getQuotes()).back().id;
    ASSERT_LT(made, 0);

    const CacheFailure waiting(
        "This quote is waiting to be sent; try again once it has reached the back office.");
    for (const bool backOfficeUp : {false, true}) {
        if (backOfficeUp) comeBack();
        server.clearRequests();
        for (const std::int64_t id : {made, std::int64_t{1}}) {
            EXPECT_EQ(failure(quotes->convertToInvoice(id)), waiting)
                << id << (backOfficeUp ? " with the back office up" : " with the back office down");
        }
        EXPECT_EQ(sent(), Lines{}) << "nothing is sent";
        EXPECT_EQ(queue->length(), 2u) << "nothing is queued";
    }
    EXPECT_EQ(count("invoices"), 2u);

    EXPECT_EQ(replay(), 2);
    goOffline();
    EXPECT_EQ(failure(quotes->convertToInvoice(1)), OfflineQueuedFailure()) << "nothing waits for it now";
    comeBack();
    EXPECT_EQ(replay(), 1);
    EXPECT_EQ(count("invoices"), 3u);
    EXPECT_EQ(server.shop().find("quotes", 1)->at("status"), "converted");
}

// A terminal that never listed the quotes (no list kept) still shows the quotes made while the back
// office is down, rather than "no connection".
TEST_F(QueuedSalesTest, WithoutAListKeptTheQuotesMadeOfflineAreStillListed) {
    goOffline();
    EXPECT_EQ(failure(quotes->getQuotes()), NetworkFailure()) << "nothing to show yet";
    EXPECT_EQ(failure(quotes->createQuote(namedQuote())), OfflineQueuedFailure());
    const auto listed = value(quotes->getQuotes());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].queued);
    EXPECT_EQ(failure(invoices->getInvoices()), NetworkFailure()) << "no invoice is made offline";
}
