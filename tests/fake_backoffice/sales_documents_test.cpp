// Quotes and invoices in the fake back office: their tables of requests, the amounts the server
// works out from the lines, and the status rules (conversion, payments, what may be changed).
#include <QDate>

#include "backoffice_steps.h"

using namespace kv;
using namespace kv::fake;
using namespace kv::fake::test;

namespace {

using SalesDocumentsTest = BackOfficeTest;

// Gives the day as "YYYY-MM-DD", counted from the current date; a negative number goes back, so -1
// is yesterday.
std::string dayFromToday(int fromToday) {
    return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate).toStdString();
}

// The line has no variant, and its keys are those that checkLines requires, so a test can break
// one value at a time.
Json documentLine(int product, double quantity, double price, const char* discountType, double discount,
                  double tax) {
    return Json{{"product_id", product}, {"variant_id", nullptr},         {"quantity", quantity},
                {"unit_price", price},   {"discount_type", discountType}, {"discount_value", discount},
                {"tax_rate", tax}};
}

// 2 × 10 less 10 % plus 20 % tax is 21.6; 2 × 10 less 5 plus 20 % is 18.
const Json kLines =
    Json::array({documentLine(301, 2, 10, "percent", 10, 20), documentLine(302, 2, 10, "amount", 5, 20)});

// Expects the figures of kLines: bases 20 + 20 = 40, discounts 2 + 5 = 7, taxes 3.6 + 3 = 6.6, and
// 40 - 7 + 6.6 = 39.6. A line's own subtotal is its net, hence 18 for the first one.
void expectTotals(const Json& document) {
    EXPECT_EQ(document["subtotal"], 40.0);
    EXPECT_EQ(document["discount_amount"], 7.0);
    EXPECT_EQ(document["tax_amount"], 6.6);
    EXPECT_EQ(document["total"], 39.6);
    // ASSERT leaves this helper at once when the count is wrong, before the lines below index into
    // the array.
    ASSERT_EQ(document["items"].size(), 2u);
    EXPECT_EQ(document["items"][0]["subtotal"], 18.0);
    EXPECT_EQ(document["items"][0]["product_name"], "Fresh milk 1 L");
}

}  // namespace

// Takes one quote from draft to sent to converted. The steps depend on their order, since each
// works on the state the earlier ones left behind: the conversion is refused while the quote is a
// draft and accepted once it is sent.
TEST_F(SalesDocumentsTest, Quotes) {
    const Json quote{{"customer_id", 2},
                     {"quote_date", dayFromToday(0)},
                     {"valid_until", dayFromToday(10)},
                     {"notes", nullptr},
                     {"terms", nullptr},
                     {"items", kLines}};
    Json invoice;
    run({
        {"list", "GET", "/api/v1/quotes", nullptr, 200,
         [](const Json& r, DemoShop& shop) { EXPECT_EQ(dataOf(r), shop.collection("quotes")); }},
        {"create", "POST", "/api/v1/quotes", quote, 200,
         [](const Json& r, DemoShop&) {
             const Json& q = dataOf(r);
             // The shop starts with two quotes, so this is the third. The replay in the next step
             // repeats the request under the same "quote-create" and must leave the count at 3.
             EXPECT_EQ(q["quote_number"], "QT-000003");
             EXPECT_EQ(q["status"], "draft");
             EXPECT_EQ(q["customer_name"], "Nadia El Fassi");
             expectTotals(q);
         },
         "quote-create"},
        {"replayed", "POST", "/api/v1/quotes", quote, 200,
         [](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("quotes").size(), 3u); },
         "quote-create"},
        {"partial update", "PUT", "/api/v1/quotes/{id}", Json{{"notes", "Call first"}}, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["notes"], "Call first");
             // The request carried only "notes"; the customer, the lines and the totals must come
             // through untouched.
             EXPECT_EQ(dataOf(r)["customer_id"], 2);
             expectTotals(dataOf(r));
         }},
        {"a draft is not converted", "POST", "/api/v1/quotes/{id}/convert-to-invoice", nullptr, 403},
        {"refused fields", "PUT", "/api/v1/quotes/{id}",
         Json{{"valid_until", dayFromToday(-1)},
              {"status", "converted"},
              {"customer_id", 999},
              {"items", Json::array({documentLine(999, 1, 1, "percent", 0, 0),
                                     documentLine(301, 1, 10, "percent", 150, 0),
                                     documentLine(301, 0, 10, "fixed", 0, 0)})}},
         422,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(errorFieldsOf(r),
                       (std::set<std::string>{"valid_until", "status", "customer_id", "items.0.product_id",
                                              "items.1.discount_value", "items.2.quantity",
                                              "items.2.discount_type"}));
         }},
        {"sent", "PUT", "/api/v1/quotes/{id}", Json{{"status", "sent"}}, 200},
        {"converted", "POST", "/api/v1/quotes/{id}/convert-to-invoice", nullptr, 200,
         [&](const Json& r, DemoShop& shop) {
             invoice = dataOf(r);
             // lastId still names the quote after the conversion, as the lookup of the quote below
             // also needs.
             EXPECT_EQ(invoice["quote_id"], lastId);
             EXPECT_EQ(invoice["status"], "unpaid");
             // Nothing has been paid yet, so the balance is the whole total.
             EXPECT_EQ(invoice["balance_due"], 39.6);
             EXPECT_EQ(invoice["payments"], Json::array());
             expectTotals(invoice);
             // The quote stays in the shop, and this status is what the later steps run into: a
             // second conversion and a deletion answer 403, a change 422.
             EXPECT_EQ((*shop.find("quotes", lastId))["status"], "converted");
             EXPECT_NE(shop.find("invoices", invoice["id"]), nullptr);
         },
         "quote-convert"},
        {"the conversion replayed makes no second invoice", "POST", "/api/v1/quotes/{id}/convert-to-invoice",
         nullptr, 200, [](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("invoices").size(), 3u); },
         "quote-convert"},
        {"converted twice", "POST", "/api/v1/quotes/{id}/convert-to-invoice", nullptr, 403},
        {"a converted quote is not changed", "PUT", "/api/v1/quotes/{id}", Json{{"notes", "x"}}, 422},
        {"nor deleted", "DELETE", "/api/v1/quotes/{id}", nullptr, 403},
        {"unknown id", "PUT", "/api/v1/quotes/77", Json{{"notes", "x"}}, 404},
        {"an id with a sign", "DELETE", "/api/v1/quotes/+2", nullptr, 404},
        {"delete", "DELETE", "/api/v1/quotes/2", nullptr, 200,
         [](const Json&, DemoShop& shop) { EXPECT_EQ(shop.find("quotes", 2), nullptr); }},
    });
}

// Takes one invoice from unpaid through partial to paid, then tries the refusals. The order
// matters here as well: the amounts still due follow from the payments of earlier steps.
TEST_F(SalesDocumentsTest, InvoicesAndTheirPayments) {
    const Json invoice{{"customer_id", 3},
                       {"invoice_date", dayFromToday(0)},
                       {"due_date", dayFromToday(30)},
                       {"items", kLines}};
    // The null payment_date leaves the day to the server, which is expected to fill in today.
    const Json cash{{"amount", 10.0},
                    {"payment_method", "cash"},
                    {"payment_date", nullptr},
                    {"reference", nullptr},
                    {"notes", nullptr}};
    run({
        {"list", "GET", "/api/v1/invoices", nullptr, 200,
         [](const Json& r, DemoShop& shop) { EXPECT_EQ(dataOf(r), shop.collection("invoices")); }},
        {"create", "POST", "/api/v1/invoices", invoice, 200,
         [](const Json& r, DemoShop&) {
             // Two invoices are there from the start, so the new one is the third.
             EXPECT_EQ(dataOf(r)["invoice_number"], "INV-000003");
             EXPECT_EQ(dataOf(r)["status"], "unpaid");
             EXPECT_EQ(dataOf(r)["balance_due"], 39.6);
             expectTotals(dataOf(r));
         },
         "invoice-create"},
        {"replayed", "POST", "/api/v1/invoices", invoice, 200,
         [](const Json&, DemoShop& shop) { EXPECT_EQ(shop.collection("invoices").size(), 3u); },
         "invoice-create"},
        {"partial update", "PUT", "/api/v1/invoices/{id}", Json{{"terms", "30 days"}}, 200,
         [](const Json& r, DemoShop&) {
             EXPECT_EQ(dataOf(r)["terms"], "30 days");
             // The update sent only "terms", so the customer given at creation must still be
             // there.
             EXPECT_EQ(dataOf(r)["customer_name"], "Riad Zitoun");
         }},
        {"a payment", "POST", "/api/v1/invoices/{id}/payment", cash, 200,
         [](const Json& r, DemoShop&) {
             // 10 of 39.6 is paid, which leaves 29.6 and makes the invoice "partial".
             EXPECT_EQ(dataOf(r)["status"], "partial");
             EXPECT_EQ(dataOf(r)["amount_paid"], 10.0);
             EXPECT_EQ(dataOf(r)["balance_due"], 29.6);
             ASSERT_EQ(dataOf(r)["payments"].size(), 1u);
             EXPECT_EQ(dataOf(r)["payments"][0]["payment_date"], dayFromToday(0));
         },
         "invoice-pay"},
        {"the payment replayed is taken once", "POST", "/api/v1/invoices/{id}/payment", cash, 200,
         [&](const Json&, DemoShop& shop) {
             // The replay is answered 200 again, so only the number of payments shows that the 10
             // was not taken twice.
             EXPECT_EQ((*shop.find("invoices", lastId))["payments"].size(), 1u);
         },
         "invoice-pay"},
        {"a partly paid invoice is not changed", "PUT", "/api/v1/invoices/{id}", Json{{"terms", "x"}}, 422},
        {"more than is due", "POST", "/api/v1/invoices/{id}/payment",
         Json{{"amount", 30}, {"payment_method", "card"}}, 422,
         [](const Json& r, DemoShop&) { EXPECT_EQ(errorFieldsOf(r), std::set<std::string>{"amount"}); }},
        {"the rest, with the date-time it was taken", "POST", "/api/v1/invoices/{id}/payment",
         Json{{"amount", 29.6}, {"payment_method", "card"}, {"payment_date", "2026-03-02T10:15:00.123"}}, 200,
         [](const Json& r, DemoShop&) {
             // The refused payment of 30 left 29.6 due, and 10 + 29.6 meets the total of 39.6. The
             // comparison with 0.0 is exact, so the balance may not keep a trace of adding
             // doubles.
             EXPECT_EQ(dataOf(r)["status"], "paid");
             EXPECT_EQ(dataOf(r)["balance_due"], 0.0);
         }},
        {"a paid invoice takes nothing more", "POST", "/api/v1/invoices/{id}/payment",
         Json{{"amount", 0.01}, {"payment_method", "cash"}}, 422},
        {"nor is deleted", "DELETE", "/api/v1/invoices/{id}", nullptr, 403},
        {"refused fields", "POST", "/api/v1/invoices",
         Json{{"invoice_date", "01/03/2026"}, {"items", Json::array()}, {"quote_id", 999}}, 422,
         [](const Json& r, DemoShop&) {
             // "due_date" is listed because the request leaves it out, "items" because the array
             // is empty, and "quote_id" because no quote 999 exists. The missing customer is no
             // error.
             EXPECT_EQ(errorFieldsOf(r),
                       (std::set<std::string>{"invoice_date", "due_date", "items", "quote_id"}));
         }},
        {"unknown id", "POST", "/api/v1/invoices/99/payment", cash, 404},
        {"an unpaid invoice is deleted", "DELETE", "/api/v1/invoices/2", nullptr, 200},
    });
    // A cancelled invoice takes no payment.
    const Reply created = send("POST", "/api/v1/invoices", invoice);
    // These requests are sent outside the table of steps, so the path is built from the id in the
    // reply.
    const QString path = "/api/v1/invoices/" + QString::number(dataOf(created.body)["id"].get<long long>());
    // The cancellation must succeed, or the refusal below would prove nothing about cancelled
    // invoices.
    EXPECT_EQ(send("PUT", path, Json{{"status", "cancelled"}}).status, 200);
    // The 10 is well within the 39.6 due, so the amount cannot be the reason for the refusal.
    EXPECT_EQ(send("POST", path + "/payment", cash).status, 422);
}
