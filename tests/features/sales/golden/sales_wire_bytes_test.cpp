// The bytes of what this terminal sends and keeps of quotes and invoices, exactly: each write's
// request body, the list files "quotes_list" and "invoices_list" (as fetched and after an offline
// edit), and the message of each reply that does not read.
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "../sales_fixture.h"
#include "core/cache/local_json_cache.h"
#include "core/errors/failure.h"
#include "features/records/cart_item.h"
#include "features/sales/presentation/quote_preview/cart_quote.h"

using namespace kv;
using namespace kv::fake;

namespace {

// Two quotes as a server may send them: an id as a real, amounts as integers and reals, optional
// keys null and absent, keys this terminal does not keep, dates in several forms, texts to escape.
Json serverQuotes() {
    return Json::parse(R"([
{"id":7.0,"quote_number":"QT-000007","customer_id":3,"customer_name":"Riad \"Yasmine\"",
 "quote_date":"2026-03-01","valid_until":"2026-03-31T00:00:00.000000Z","status":"sent",
 "subtotal":20,"tax_amount":3.6,"discount_amount":2.0,"total":21.6,
 "notes":"Line one\nwith \\ and \u0001 and مرحبا","terms":null,"created_at":"2026-03-01T08:00:00Z",
 "items":[{"id":11,"product_id":201,"product_name":"Mint tea","variant_id":null,"variant_attributes":null,
           "quantity":2,"unit_price":10,"discount_type":"percent","discount_value":10,"tax_rate":20,"subtotal":20},
          {"id":12,"product_id":705,"product_name":"T-shirt","variant_id":15,"variant_attributes":"Red / M",
           "quantity":1.5,"unit_price":8.325,"discount_type":"amount","discount_value":0,"tax_rate":5.5,
           "subtotal":12.49,"extra":{"nested":[1,2]}}]},
{"id":8,"quote_number":"QT-000008","customer_id":null,"quote_date":"2026-03-02 10:15",
 "valid_until":"20260401","status":"draft","subtotal":0.1,"tax_amount":0,"discount_amount":0,
 "total":1234567.89,"items":[]}
])");
}

// One invoice that mixes number forms (amount_paid is 10, subtotal is 20.0) and gives its two
// payments dates of different shapes, one with a space and no zone, one with an offset. Tests that
// need a fault change a fresh copy, so this stays the valid starting point.
Json serverInvoices() {
    return Json::parse(R"([
{"id":4,"invoice_number":"INV-000004","customer_id":null,"customer_name":null,"quote_id":7,
 "invoice_date":"2026-03-01","due_date":"2026-03-31T00:00:00.000000Z","status":"partial",
 "subtotal":20.0,"tax_amount":3.6,"discount_amount":2.0,"total":21.6,"amount_paid":10,"balance_due":11.6,
 "notes":null,"terms":"30 days",
 "items":[{"id":11,"product_id":201,"product_name":"Mint tea","variant_id":null,"variant_attributes":null,
           "quantity":2.0,"unit_price":10.0,"discount_type":"percent","discount_value":10.0,"tax_rate":20.0,
           "subtotal":20.0}],
 "payments":[{"id":1,"payment_date":"2026-03-02 10:15","amount":10,"payment_method":"cash",
              "reference":null,"notes":null},
             {"id":2,"payment_date":"2026-03-03T09:00:00+01:00","amount":0.5,"payment_method":"check",
              "reference":"CHQ 12","notes":"Second"}]}
])");
}

// Adds to the sales fixture the helpers that turn a task into its value or its failure text, and
// that fetch raw bytes from a kept file or from the fake server's request log. The tests compare
// whole strings, so a changed key order, number form or escape fails them.
class SalesWireBytesTest : public test::SalesFixture {
protected:
    // Waits for the task and returns its value. A failure is recorded with its message and then
    // thrown, because a function that returns a value cannot use a fatal ASSERT; the exception
    // ends the test instead of letting it go on without a value.
    template <class T>
    static T value(QCoro::Task<FailureOr<T>>&& task) {
        const FailureOr<T> result = test::await(std::move(task));
        if (result.isFailure()) {
            ADD_FAILURE() << result.failure().message().toStdString();
            throw std::runtime_error("failed");
        }
        return result.value();
    }
    // The reverse of value(): a success is the fault here. It records a test failure and returns
    // an empty string, so the caller's comparison with a message fails as well but the test keeps
    // running.
    template <class T>
    static QString failureText(QCoro::Task<FailureOr<T>>&& task) {
        const FailureOr<T> result = test::await(std::move(task));
        if (!result.isFailure()) {
            ADD_FAILURE() << "no failure";
            return {};
        }
        return result.failure().message();
    }
    // A file that gives no bytes yields an empty string, so a list that was never kept shows up as
    // a mismatch with the expected text rather than as a crash.
    static std::string fileBytes(const char* name) {
        return LocalJsonCache::readBytes(QString::fromLatin1(name), 0).value_or(QByteArray()).toStdString();
    }
    // Takes the latest request for the method and path, so a path may be used several times in one
    // test. A request that was never sent is recorded as a failure, which matters where the
    // expected body is "": the empty return value alone would pass.
    std::string lastBody(const char* method, const QString& path) const {
        const auto requests = server.requestsTo(QString::fromLatin1(method), path);
        if (requests.empty()) {
            ADD_FAILURE() << method << " " << path.toStdString() << " was not sent";
            return {};
        }
        return requests.back().body.toStdString();
    }

    // The demo's sent quote (1), edited: products 201 and 705 (variant 15).
    static QuoteRequest edit() {
        // Both dates carry a time of day, 09:00 and 23:30, which the expected bodies do not show:
        // they go out as "2026-03-01" and "2026-03-31". The null notes and the quotes inside the
        // terms cover a cleared field and an escaped one.
        QuoteRequest r{
            .customerId = 3,
            .quoteDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
            .validUntil = QDateTime(QDate(2026, 3, 31), QTime(23, 30)),
            .status = "accepted",
            .notes = std::nullopt,
            .terms = "New \"terms\"",
            .items = {},
        };
        // A line without a variant: 6 at 35 makes 210, and the 5 percent discount is not taken off
        // in the line subtotal that the offline edit keeps.
        QuoteItemInput tea;
        tea.productId = 201;
        tea.quantity = 6;
        tea.unitPrice = ExactAmount::of(35);
        tea.discountType = "percent";
        tea.discountValue = ExactAmount::of(5);
        tea.taxRate = 10;
        // A line with a variant and fractions: 1.5 at 8.325 is 12.4875 on paper, but the kept
        // subtotal is the nearest result in doubles, 12.487499999999999, and the test pins it as
        // it is.
        QuoteItemInput shirt;
        shirt.productId = 705;
        shirt.variantId = 15;
        shirt.quantity = 1.5;
        shirt.unitPrice = ExactAmount::of(8.325);
        shirt.discountType = "amount";
        shirt.discountValue = ExactAmount::of(0.5);
        shirt.taxRate = 5.5;
        r.items = {tea, shirt};
        return r;
    }
};

TEST_F(SalesWireBytesTest, TheListFilesKeepEveryKeyOfTheModelsInOrderWithDatesAsSent) {
    // Each scripted reply serves one request, so the first read of each list gets these documents
    // and the files are then compared with what they should have become.
    server.scriptOnce("GET", "/api/v1/quotes", FakeReply::ok(serverQuotes()));
    server.scriptOnce("GET", "/api/v1/invoices", FakeReply::ok(serverInvoices()));
    ASSERT_EQ(value(quotes->getQuotes()).size(), 2u);
    ASSERT_EQ(value(invoices->getInvoices()).size(), 1u);

    // The file holds the model's form, not the server's text: id 7.0 becomes 7, subtotal 20
    // becomes 20.0, created_at and extra are gone, and the keys quote 8 did not send are written
    // as null. Dates are the exception and stay exactly as received, even "20260401".
    EXPECT_EQ(
        fileBytes("quotes_list"),
        R"([{"id":7,"quote_number":"QT-000007","customer_id":3,"customer_name":"Riad \"Yasmine\"",)"
        R"("quote_date":"2026-03-01","valid_until":"2026-03-31T00:00:00.000000Z","status":"sent",)"
        R"("subtotal":20.0,"tax_amount":3.6,"discount_amount":2.0,"total":21.6,)"
        R"("notes":"Line one\nwith \\ and \u0001 and مرحبا","terms":null,)"
        R"("items":[{"id":11,"product_id":201,"product_name":"Mint tea","variant_id":null,)"
        R"("variant_attributes":null,"quantity":2.0,"unit_price":10.0,"discount_type":"percent",)"
        R"("discount_value":10.0,"tax_rate":20.0,"subtotal":20.0},)"
        R"({"id":12,"product_id":705,"product_name":"T-shirt","variant_id":15,"variant_attributes":"Red / M",)"
        R"("quantity":1.5,"unit_price":8.325,"discount_type":"amount","discount_value":0.0,"tax_rate":5.5,)"
        R"("subtotal":12.49}]},)"
        R"({"id":8,"quote_number":"QT-000008","customer_id":null,"customer_name":null,)"
        R"("quote_date":"2026-03-02 10:15","valid_until":"20260401","status":"draft",)"
        R"("subtotal":0.1,"tax_amount":0.0,"discount_amount":0.0,"total":1234567.89,)"
        R"("notes":null,"terms":null,"items":[]}])");
    // The same rules for invoices and their payments: amount_paid 10 becomes 10.0, while the
    // payment dates keep their space and their +01:00 offset.
    EXPECT_EQ(
        fileBytes("invoices_list"),
        R"([{"id":4,"invoice_number":"INV-000004","customer_id":null,"customer_name":null,"quote_id":7,)"
        R"("invoice_date":"2026-03-01","due_date":"2026-03-31T00:00:00.000000Z","status":"partial",)"
        R"("subtotal":20.0,"tax_amount":3.6,"discount_amount":2.0,"total":21.6,"amount_paid":10.0,)"
        R"("balance_due":11.6,"notes":null,"terms":"30 days",)"
        R"("items":[{"id":11,"product_id":201,"product_name":"Mint tea","variant_id":null,)"
        R"("variant_attributes":null,"quantity":2.0,"unit_price":10.0,"discount_type":"percent",)"
        R"("discount_value":10.0,"tax_rate":20.0,"subtotal":20.0}],)"
        R"("payments":[{"id":1,"payment_date":"2026-03-02 10:15","amount":10.0,"payment_method":"cash",)"
        R"("reference":null,"notes":null},{"id":2,"payment_date":"2026-03-03T09:00:00+01:00",)"
        R"("amount":0.5,"payment_method":"check","reference":"CHQ 12","notes":"Second"}]}])");

    // The same lists read back from their files, offline: the same records.
    const auto quotesOnline = value(quotes->getQuotes());
    // Both lists are read while the server can still be reached, and these records are the
    // yardstick for the offline reads below, which are compared as whole records.
    const auto invoicesOnline = value(invoices->getInvoices());
    goOffline();
    EXPECT_EQ(value(quotes->getQuotes()), quotesOnline);
    EXPECT_EQ(value(invoices->getInvoices()), invoicesOnline);
}

TEST_F(SalesWireBytesTest, AnOfflineEditRewritesTheKeptQuoteInTheSameForm) {
    // Only the id changes, so that updateQuote(1, ...) finds this quote in the kept list;
    // everything else still has the values of quote 7, which shows what the edit replaces and what
    // it leaves.
    Json list = serverQuotes();
    list[0]["id"] = 1;  // the demo's products and variant
    server.scriptOnce("GET", "/api/v1/quotes", FakeReply::ok(list));
    // The online read has to come first: it fills quotes_list, the file that the offline edit then
    // rewrites.
    value(quotes->getQuotes());
    goOffline();
    // An offline write that was queued comes back as a failure, not as a value, and is told apart
    // here by its message.
    EXPECT_EQ(failureText(quotes->updateQuote(1, edit())), OfflineQueuedFailure().message());

    // Parsed just to pick out the first quote. The dump that follows can be compared as text
    // because Json keeps the order of the keys as they stand in the file.
    const Json kept = Json::parse(fileBytes("quotes_list"));
    // The lines take the new quantities, prices and rates but keep ids 11 and 12 and the product
    // names, which edit() does not set. The quote's own figures are not worked out again: the
    // total stays 21.6 although the first line alone is now 210.0. valid_until changes from the
    // server's timestamp to the plain date.
    EXPECT_EQ(
        kept[0].dump(),
        R"({"id":1,"quote_number":"QT-000007","customer_id":3,"customer_name":"Riad \"Yasmine\"",)"
        R"("quote_date":"2026-03-01","valid_until":"2026-03-31","status":"accepted",)"
        R"("subtotal":20.0,"tax_amount":3.6,"discount_amount":2.0,"total":21.6,)"
        R"("notes":null,"terms":"New \"terms\"",)"
        R"("items":[{"id":11,"product_id":201,"product_name":"Mint tea","variant_id":null,)"
        R"("variant_attributes":null,"quantity":6.0,"unit_price":35.0,"discount_type":"percent",)"
        R"("discount_value":5.0,"tax_rate":10.0,"subtotal":210.0},)"
        R"({"id":12,"product_id":705,"product_name":"T-shirt","variant_id":15,"variant_attributes":"Red / M",)"
        R"("quantity":1.5,"unit_price":8.325,"discount_type":"amount","discount_value":0.5,"tax_rate":5.5,)"
        R"("subtotal":12.487499999999999}]})");
}

TEST_F(SalesWireBytesTest, EveryWriteSendsTheseBytes) {
    // Customer and terms are emptied and notes filled, so that between this create and the update
    // below both the null and the filled form of these fields are seen.
    QuoteRequest created = edit();
    created.customerId = std::nullopt;
    created.terms = std::nullopt;
    created.notes = "Kitchen";
    value(quotes->createQuote(created));
    // The request still has the status "accepted" from edit(), but a create body carries no status
    // key. Empty fields are sent as null rather than left out.
    EXPECT_EQ(lastBody("POST", "/api/v1/quotes"),
              R"({"customer_id":null,"quote_date":"2026-03-01","valid_until":"2026-03-31","notes":"Kitchen",)"
              R"("terms":null,"items":[{"product_id":201,"variant_id":null,"quantity":6.0,"unit_price":35.0,)"
              R"("discount_type":"percent","discount_value":5.0,"tax_rate":10.0},{"product_id":705,)"
              R"("variant_id":15,"quantity":1.5,"unit_price":8.325,"discount_type":"amount",)"
              R"("discount_value":0.5,"tax_rate":5.5}]})");

    // The update body has the create's keys plus status, placed after valid_until.
    value(quotes->updateQuote(1, edit()));
    EXPECT_EQ(
        lastBody("PUT", "/api/v1/quotes/1"),
        R"({"customer_id":3,"quote_date":"2026-03-01","valid_until":"2026-03-31","status":"accepted",)"
        R"("notes":null,"terms":"New \"terms\"","items":[{"product_id":201,"variant_id":null,)"
        R"("quantity":6.0,"unit_price":35.0,"discount_type":"percent","discount_value":5.0,"tax_rate":10.0},)"
        R"({"product_id":705,"variant_id":15,"quantity":1.5,"unit_price":8.325,"discount_type":"amount",)"
        R"("discount_value":0.5,"tax_rate":5.5}]})");

    value(quotes->convertToInvoice(1));
    // lastBody records a failure if nothing was sent, so this proves a request that went out with
    // an empty body.
    EXPECT_EQ(lastBody("POST", "/api/v1/quotes/1/convert-to-invoice"), "");  // no body

    // Date, reference and notes are not given, and each goes out as an explicit null.
    value(invoices->recordPayment(2, 40.25, "bank_transfer"));
    EXPECT_EQ(lastBody("POST", "/api/v1/invoices/2/payment"),
              R"({"amount":40.25,"payment_method":"bank_transfer","payment_date":null,"reference":null,)"
              R"("notes":null})");

    // Queued, the payment waits as the body its live call sends, and is sent so when back.
    goOffline();
    // The amount is passed as the integer 10 and leaves as 10.0, even after its time in the queue.
    EXPECT_EQ(failureText(invoices->recordPayment(2, 10, "cash")), OfflineQueuedFailure().message());
    comeBack();
    // Clears the log after the connection is back and before the replay. The earlier payment of
    // 40.25 went to the same path, so without this a replay that sent nothing could be mistaken
    // for one that sent the wrong body.
    server.clearRequests();
    replay();
    EXPECT_EQ(lastBody("POST", "/api/v1/invoices/2/payment"),
              R"({"amount":10.0,"payment_method":"cash","payment_date":null,"reference":null,"notes":null})");

    value(quotes->deleteQuote(2));
    EXPECT_EQ(lastBody("DELETE", "/api/v1/quotes/2"), "");
}

TEST_F(SalesWireBytesTest, ACartBecomesAQuoteOfItsNetPrices) {
    // Builds a product whose price and rate match those of the cart line it is put in, so it makes
    // no difference to the result which of the two is read.
    const auto product = [](std::int64_t id, double price, double rate) {
        Product p;
        p.id = id;
        p.name = Json{{"en", "Tea"}};
        p.price = price;
        p.taxRate = rate;
        return p;
    };
    // The cart's prices include tax and the quote's do not: 12 at 20 percent becomes 12 / 1.2 =
    // 10, 9.99 becomes 8.325 and 10.55 at 5.5 percent becomes 10.55 / 1.055 = 10. The second line
    // shows that a net price is not cut to two decimals.
    const CartQuote quote = CartQuote::of(
        {CartItem{.product = product(201, 12, 20), .quantity = 2, .price = 12, .taxRate = 20},
         CartItem{.product = product(202, 9.99, 20), .quantity = 1, .price = 9.99, .taxRate = 20},
         CartItem{.product = product(203, 10.55, 5.5), .quantity = 3, .price = 10.55, .taxRate = 5.5}},
        3, "en", QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
    // No server takes part: the body builder is called directly. valid_until is 30 days after the
    // quote date, so 10 March gives 9 April, and the discount defaults to an amount of 0.
    EXPECT_EQ(sales_requests::quoteCreateBody(quote.request).dump(),
              R"({"customer_id":3,"quote_date":"2026-03-10","valid_until":"2026-04-09","notes":null,)"
              R"("terms":null,"items":[{"product_id":201,"variant_id":null,"quantity":2.0,"unit_price":10.0,)"
              R"("discount_type":"amount","discount_value":0.0,"tax_rate":20.0},{"product_id":202,)"
              R"("variant_id":null,"quantity":1.0,"unit_price":8.325,"discount_type":"amount",)"
              R"("discount_value":0.0,"tax_rate":20.0},{"product_id":203,"variant_id":null,"quantity":3.0,)"
              R"("unit_price":10.0,"discount_type":"amount","discount_value":0.0,"tax_rate":5.5}]})");
}

TEST_F(SalesWireBytesTest, RepliesThatDoNotReadAreRefusedWithTheseMessages) {
    // One way to spoil the valid list and the message it must lead to; what is printed when the
    // comparison fails, to tell which case it was.
    struct Case {
        const char* what;
        std::function<void(Json& quotes)> change;
        const char* message;
    };
    // The message names the quote once its id could be read: a bad id gives "Unreadable quote:",
    // later faults give "Unreadable quote 7:". Null and absent both count as missing for a
    // required key, while a value of the wrong type has its own message. Faults inside a line name
    // neither the line nor the quote. The notes case is 65,537 characters long.
    const Case cases[] = {
        {"an id as text", [](Json& q) { q[0]["id"] = "7"; }, "Unreadable quote: \"id\" must be a number"},
        {"an id of 0", [](Json& q) { q[0]["id"] = 0; }, "Unreadable quote: \"id\" is out of range"},
        {"no number", [](Json& q) { q[1].erase("quote_number"); },
         "Unreadable quote 8: \"quote_number\" is missing"},
        {"a status null", [](Json& q) { q[0]["status"] = nullptr; },
         "Unreadable quote 7: \"status\" is missing"},
        {"an amount as text", [](Json& q) { q[0]["total"] = "21.6"; },
         "Unreadable quote 7: \"total\" must be a number"},
        {"a customer id as text", [](Json& q) { q[0]["customer_id"] = "3"; },
         "Unreadable quote 7: \"customer_id\" must be a number"},
        {"a name that is no text", [](Json& q) { q[0]["customer_name"] = 3; },
         "Unreadable quote 7: \"customer_name\" must be text or null"},
        {"notes too long", [](Json& q) { q[0]["notes"] = std::string(64 * 1024 + 1, 'x'); },
         "Unreadable quote 7: \"notes\" is too long"},
        {"no items", [](Json& q) { q[1].erase("items"); }, "Unreadable quote 8: \"items\" is missing"},
        {"items that are no list", [](Json& q) { q[1]["items"] = Json::object(); },
         "Unreadable quote 8: \"items\" must be a list"},
        {"a line that is no object", [](Json& q) { q[0]["items"][1] = 12; },
         "Unreadable quote line: not a JSON object"},
        {"a line without its product's name", [](Json& q) { q[0]["items"][1].erase("product_name"); },
         "Unreadable quote line: \"product_name\" is missing"},
        {"a line's quantity as text", [](Json& q) { q[0]["items"][0]["quantity"] = "2"; },
         "Unreadable quote line: \"quantity\" must be a number"},
        {"a date that does not parse", [](Json& q) { q[1]["valid_until"] = "01/04/2026"; },
         "Unreadable quote 8: \"valid_until\" is not an ISO-8601 date"},
        {"two faults: the first by the table's order",
         [](Json& q) {
             // The bad date stands before the items in the document, yet the missing items are
             // what gets reported, so the order of the checks decides and not the order of the
             // keys.
             q[0]["quote_date"] = "someday";
             q[0].erase("items");
         },
         "Unreadable quote 7: \"items\" is missing"},
    };
    for (const Case& c : cases) {
        // A fresh copy per case, so that a fault does not carry over into the next one.
        Json list = serverQuotes();
        c.change(list);
        server.scriptOnce("GET", "/api/v1/quotes", FakeReply::ok(list));
        // One spoiled quote fails the whole read, although the other quote in the list is still
        // good; the failure puts "Network error: " in front of the reader's message.
        EXPECT_EQ(failureText(quotes->getQuotes()).toStdString(), std::string("Network error: ") + c.message)
            << c.what;
    }

    // An empty message marks a change that must still read. 1e300 is a valid JSON number but is
    // refused for its size. A payment's bad date names payment 2, whereas a fault in its amount or
    // method names no payment.
    const std::pair<std::function<void(Json&)>, const char*> invoiceCases[] = {
        {[](Json& v) { v[0].erase("payments"); }, "Unreadable invoice 4: \"payments\" is missing"},
        {[](Json& v) { v[0]["amount_paid"] = nullptr; }, "Unreadable invoice 4: \"amount_paid\" is missing"},
        {[](Json& v) { v[0]["quote_id"] = 7.5; }, ""},
        {[](Json& v) { v[0]["items"][0]["tax_rate"] = "20"; },
         "Unreadable invoice line: \"tax_rate\" must be a number"},
        {[](Json& v) { v[0]["total"] = 1e300; }, "Unreadable invoice 4: \"total\" is out of range"},
        {[](Json& v) { v[0]["payments"][1]["amount"] = "0.5"; },
         "Unreadable invoice payment: \"amount\" must be a number"},
        {[](Json& v) { v[0]["payments"][1]["payment_method"] = nullptr; },
         "Unreadable invoice payment: \"payment_method\" is missing"},
        {[](Json& v) { v[0]["payments"][1]["payment_date"] = "yesterday"; },
         "Unreadable invoice payment 2: \"payment_date\" is not an ISO-8601 date"},
        {[](Json& v) { v[0]["due_date"] = "31/03/2026"; },
         "Unreadable invoice 4: \"due_date\" is not an ISO-8601 date"},
    };
    for (const auto& [change, message] : invoiceCases) {
        Json list = serverInvoices();
        change(list);
        server.scriptOnce("GET", "/api/v1/invoices", FakeReply::ok(list));
        // The quote_id of 7.5 is accepted and becomes 7, so this case checks the value and skips
        // the failure comparison below.
        if (*message == 0) {
            EXPECT_EQ(value(invoices->getInvoices()).at(0).quoteId, 7) << "an id's fraction is dropped";
            continue;
        }
        EXPECT_EQ(failureText(invoices->getInvoices()).toStdString(),
                  std::string("Network error: ") + message);
    }

    // A write's reply that does not read.
    Json broken = serverInvoices()[0];
    // The reply to a payment is a single invoice, not a list, so the fault goes into the object
    // itself.
    broken["balance_due"] = "11.6";
    // The reply has a success status and only its content is at fault. It describes invoice 4
    // although the payment is for invoice 2, and the message takes its number from the reply.
    server.scriptOnce("POST", "/api/v1/invoices/2/payment", FakeReply::ok(broken));
    EXPECT_EQ(failureText(invoices->recordPayment(2, 1, "cash")),
              "Network error: Unreadable invoice 4: \"balance_due\" must be a number");
}

}  // namespace
