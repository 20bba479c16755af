// The wire forms of quotes and invoices: strict reading, the list files' form, the records, the date
// texts, and the request bodies and failure texts of the calls.
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

#include "core/errors/exceptions.h"
#include "core/network/http_exception.h"
#include "features/sales/data/models/sales_models.h"
#include "features/sales/data/sales_list_files.h"
#include "features/sales/data/sales_requests.h"
#include "features/sales/domain/entities/iso_date_time.h"

using namespace kv;

namespace {

// One line whose figures can be followed by hand: 2 x 10 = 20, less 10 percent is 18, plus 20
// percent tax is 21.60. The subtotal is the 20 before the discount.
Json quoteLine() {
    return Json{{"id", 11},
                {"product_id", 201},
                {"product_name", "Mint tea"},
                {"variant_id", nullptr},
                {"variant_attributes", nullptr},
                {"quantity", 2.0},
                {"unit_price", 10.0},
                {"discount_type", "percent"},
                {"discount_value", 10.0},
                {"tax_rate", 20.0},
                {"subtotal", 20.0}};
}

// A complete quote around that line, with 20 - 2 + 3.6 = 21.6 as its total. Tests change a copy of
// it. Its key order matters, because written text is compared with the dump of this object.
Json quoteJson() {
    return Json{{"id", 7},
                {"quote_number", "QT-000007"},
                {"customer_id", 3},
                {"customer_name", "Riad Yasmine"},
                {"quote_date", "2026-03-01"},
                {"valid_until", "2026-03-31"},
                {"status", "sent"},
                {"subtotal", 20.0},
                {"tax_amount", 3.6},
                {"discount_amount", 2.0},
                {"total", 21.6},
                {"notes", "Kitchen"},
                {"terms", nullptr},
                {"items", Json::array({quoteLine()})}};
}

// An invoice that mixes the forms a reader meets: a plain date, a UTC instant, a date with
// minutes, whole numbers as amounts and null for the customer. Reading does not reconcile the
// sums: a payment of 10 stands beside an amount paid of 0 and the invoice still reads.
Json invoiceJson() {
    return Json{{"id", 4},
                {"invoice_number", "INV-000004"},
                {"customer_id", nullptr},
                {"customer_name", nullptr},
                {"quote_id", 7},
                {"invoice_date", "2026-03-01"},
                {"due_date", "2026-03-31T00:00:00.000000Z"},
                {"status", "partial"},
                {"subtotal", 20.0},
                {"tax_amount", 3.6},
                {"discount_amount", 2.0},
                {"total", 21.6},
                {"amount_paid", 0},
                {"balance_due", 21.6},
                {"notes", nullptr},
                {"terms", nullptr},
                {"items", Json::array({quoteLine()})},
                {"payments", Json::array({Json{{"id", 1},
                                               {"payment_date", "2026-03-02 10:15"},
                                               {"amount", 10},
                                               {"payment_method", "cash"},
                                               {"reference", nullptr},
                                               {"notes", nullptr}}})}};
}

// ---- Dates ----

TEST(IsoDateTime, ReadsTheFormsOfTheBackOfficeAndNothingElse) {
    const QDate day(2026, 3, 1);
    const auto utc = [](QDate d, QTime t) { return QDateTime(d, t, Qt::UTC); };
    // No expected value means the text must be refused. A text without an offset is expected as
    // local time, one with an offset or Z as UTC.
    struct Case {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // Offsets are taken off to reach UTC: 14:30+02:00 is 12:30, 01:30-05 is 06:30, and 23:30-01:30
    // is 01:00 on the next day. Fractions are cut to milliseconds, so ,123456 becomes 123. The
    // compact date is accepted, but a half compact one such as 2026-0301 is not, nor is hour 24, a
    // bare T or a leading space.
    const Case cases[] = {
        {"2026-03-01", QDateTime(day, QTime(0, 0))},
        {"20260301", QDateTime(day, QTime(0, 0))},
        {"2026-03-01T14", QDateTime(day, QTime(14, 0))},
        {"2026-03-01 14:30", QDateTime(day, QTime(14, 30))},
        {"2026-03-01T14:30:15", QDateTime(day, QTime(14, 30, 15))},
        {"2026-03-01T14:30:15.5", QDateTime(day, QTime(14, 30, 15, 500))},
        {"2026-03-01T14:30:15,123456", QDateTime(day, QTime(14, 30, 15, 123))},
        {"2026-03-01T00:00:00.000000Z", utc(day, QTime(0, 0))},
        {"2026-03-01T14:30+02:00", utc(day, QTime(12, 30))},
        {"2026-03-01T14:30+0200", utc(day, QTime(12, 30))},
        {"2026-03-01T01:30-05", utc(day, QTime(6, 30))},
        {"2026-03-01T23:30:00-01:30", utc(day.addDays(1), QTime(1, 0))},
        {"01/03/2026", std::nullopt},
        {"2026-3-1", std::nullopt},
        {"2026-02-30", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-03-01T24:00", std::nullopt},
        {"2026-03-01T14:60", std::nullopt},
        {"2026-03-01T14:30:15.", std::nullopt},
        {"2026-03-01T14:30Zulu", std::nullopt},
        {"2026-03-01T", std::nullopt},
        {"2026-0301", std::nullopt},
        {" 2026-03-01", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = parseIsoDateTime(QString::fromLatin1(c.text));
        // Stops the test on a mismatch, so neither optional is dereferenced below while empty.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << c.text;
        if (!parsed) continue;
        EXPECT_EQ(*parsed, *c.expected) << c.text;
        // QDateTime equality compares instants, so on a machine running in UTC a local time would
        // pass for a UTC one. The time spec is therefore checked by itself.
        EXPECT_EQ(parsed->timeSpec(), c.expected->timeSpec()) << c.text << ": a zone makes a UTC instant";
    }
}

// ---- Reading ----

TEST(SalesModels, ReadingIsStrictAndAllOrNothing) {
    // One edit to a fresh quote, and whether the result must read. The same answer is expected
    // from the model and from both list forms.
    struct Case {
        const char* what;
        std::function<void(Json&)> change;
        bool reads;
    };
    // Types are not converted: text never stands for a number, nor a number for text. The one
    // leniency is a whole real such as 7.0 as an id. An optional key may be null or absent, a
    // required one neither, and an empty list of items is accepted where a missing one is not.
    const Case cases[] = {
        {"as sent", [](Json&) {}, true},
        {"an id as the real 7.0", [](Json& q) { q["id"] = 7.0; }, true},
        {"an id as text", [](Json& q) { q["id"] = "7"; }, false},
        {"an id of 0", [](Json& q) { q["id"] = 0; }, false},
        {"a missing required key", [](Json& q) { q.erase("quote_number"); }, false},
        {"a required key holding null", [](Json& q) { q["status"] = nullptr; }, false},
        {"an amount as text", [](Json& q) { q["total"] = "21.6"; }, false},
        {"a number where text belongs", [](Json& q) { q["quote_number"] = 7; }, false},
        {"an optional key absent", [](Json& q) { q.erase("customer_name"); }, true},
        {"a line's id as text", [](Json& q) { q["items"][0]["id"] = "11"; }, false},
        {"a line without product name", [](Json& q) { q["items"][0].erase("product_name"); }, false},
        {"a line that is no object", [](Json& q) { q["items"][0] = 11; }, false},
        {"items that are no list", [](Json& q) { q["items"] = Json::object(); }, false},
        {"no items", [](Json& q) { q.erase("items"); }, false},
        {"an empty list of items", [](Json& q) { q["items"] = Json::array(); }, true},
        {"a date that is not ISO still reads as text", [](Json& q) { q["valid_until"] = "31/03/2026"; },
         true},
    };
    for (const Case& c : cases) {
        Json q = quoteJson();
        c.change(q);
        // The one-pass list reader agrees with fromJson, in a list file and in a reply.
        const QByteArray file = QByteArray::fromStdString(Json::array({q}).dump());
        // The inner braces around q make a list of one, so the reply carries under "data" the same
        // list that the file holds bare.
        const QByteArray reply = QByteArray::fromStdString(Json{{"success", true}, {"data", {q}}}.dump());
        // The flag tells the reader whether to expect the success and data envelope around the
        // list.
        const auto fromFile = sales_lists::readQuotes(file, false);
        const auto fromReply = sales_lists::readQuotes(reply, true);
        if (c.reads) {
            EXPECT_NO_THROW(QuoteModel::fromJson(q)) << c.what;
            // Both results must be present before they are dereferenced in the next checks.
            ASSERT_TRUE(fromFile && fromReply) << c.what;
            EXPECT_EQ(fromFile->at(0), QuoteModel::fromJson(q)) << c.what;
            EXPECT_EQ(*fromReply, *fromFile) << c.what;
        } else {
            // The model reports a refusal by throwing, the list readers by returning nothing. A
            // single bad quote is enough to refuse the list.
            EXPECT_THROW(QuoteModel::fromJson(q), Exception) << c.what;
            EXPECT_FALSE(fromFile) << c.what;
            EXPECT_FALSE(fromReply) << c.what;
        }
    }
    // A reply counts only if success is the boolean true and data is a list. The text "true" is
    // refused, and so is a bare [], although that is a valid list file.
    for (const char* reply :
         {R"({"success":false,"data":[]})", R"({"success":"true","data":[]})", R"({"data":[]})",
          R"({"success":true,"data":{}})", R"({"success":true})", "not json", "[]"}) {
        EXPECT_FALSE(sales_lists::readQuotes(reply, true)) << reply;
    }
    EXPECT_EQ(QuoteModel::fromJson([] {
                  Json q = quoteJson();
                  q["id"] = 7.0;
                  return q;
              }())
                  .id,
              7);

    // Payments follow the rule for items: the key is required, but its list may be empty.
    Json v = invoiceJson();
    v.erase("payments");
    EXPECT_THROW(InvoiceModel::fromJson(v), Exception) << "an invoice without payments";
    v["payments"] = Json::array();
    EXPECT_TRUE(InvoiceModel::fromJson(v).payments.empty());
    v["amount_paid"] = 0;
    EXPECT_EQ(InvoiceModel::fromJson(v).amountPaid.toDouble(), 0.0);
}

TEST(SalesModels, ErrorsNameTheRecordAndKeyAndCarryTheKindGiven) {
    Json q = quoteJson();
    // The bad value sits inside a line, so this also shows that the kind passed to the outer call
    // reaches errors raised for nested records.
    q["items"][0]["quantity"] = "2";
    // EXPECT_THROW would only show the type; the catch is needed to look at the kind and the
    // message. FAIL covers the case where nothing is thrown.
    try {
        QuoteModel::fromJson(q, ErrorKind::Cache);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Cache);
        EXPECT_TRUE(e.message().contains("\"quantity\"")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("\"2\"")) << "the value is never named";
    }
}

// ---- The list files' form ----

TEST(SalesModels, WrittenBackEveryKeyInOrderWithDatesAsSent) {
    // Four departures from the normal form: an optional value that is null, one that is absent, an
    // id written as a real, and a key the model does not know.
    Json q = quoteJson();
    q["customer_id"] = nullptr;
    q.erase("customer_name");
    q["id"] = 7.0;
    q["extra"] = "ignored";
    const QuoteModel model = QuoteModel::fromJson(q);
    EXPECT_FALSE(model.customerId);
    EXPECT_FALSE(model.customerName);

    const Json written = model.toJson();
    // The null and the absent value both come back as null, the id returns to 7, and the extra key
    // is gone because the model never kept it.
    Json expected = quoteJson();
    expected["customer_id"] = nullptr;
    expected["customer_name"] = nullptr;
    // The texts are compared rather than the objects, since Json equality takes 7 and 7.0 as the
    // same.
    EXPECT_EQ(written.dump(), expected.dump())
        << "keys in order, absent values as null, the id 7.0 as 7, amounts as numbers";
    EXPECT_EQ(written["quote_date"], "2026-03-01");
    EXPECT_EQ(QuoteModel::fromJson(written), model);
    EXPECT_EQ(QuoteModel::fromJson(written).toEntity(), model.toEntity());

    // The list files' one-pass writer writes the same text.
    Json other = quoteJson();
    // Each part puts a different demand on the writer's escaping: a newline, quotes, a backslash,
    // a control character and letters outside ASCII.
    other["notes"] = "Line one\nwith \"quotes\", \\ and \u0001 and مرحبا";
    // A very small amount brings in exponent notation, where a separate number writer could easily
    // differ from dump().
    other["subtotal"] = 1e-7;
    const std::vector<QuoteModel> pair = {model, QuoteModel::fromJson(other)};
    // The one-pass writer must match dump() byte for byte, and reading its text back must give
    // equal models.
    EXPECT_EQ(sales_lists::writeQuotes(pair).toStdString(),
              Json::array({pair[0].toJson(), pair[1].toJson()}).dump());
    EXPECT_EQ(sales_lists::readQuotes(sales_lists::writeQuotes(pair), false), pair);

    const InvoiceModel invoice = InvoiceModel::fromJson(invoiceJson());
    EXPECT_EQ(sales_lists::writeInvoices({invoice}).toStdString(), Json::array({invoice.toJson()}).dump());
    EXPECT_EQ(sales_lists::readInvoices(sales_lists::writeInvoices({invoice}), false),
              std::vector<InvoiceModel>{invoice});
    // The model keeps the date as the text it was sent, so the zone and the six zeros survive.
    // Writing from a parsed date would lose them.
    EXPECT_EQ(invoice.toJson()["due_date"], "2026-03-31T00:00:00.000000Z");
    EXPECT_EQ(InvoiceModel::fromJson(invoice.toJson()), invoice);
}

// ---- Records ----

TEST(SalesModels, RecordsParseTheDatesAndFailOnOneThatDoesNot) {
    // The model holds date texts; toEntity is the step that parses them. A date without a zone
    // becomes local midnight.
    const Quote quote = QuoteModel::fromJson(quoteJson()).toEntity();
    EXPECT_EQ(quote.quoteDate, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(quote.quoteDate.timeSpec(), Qt::LocalTime);
    ASSERT_EQ(quote.items.size(), 1u);
    // Worked out from the line itself: 2 x 10 = 20, less 10 percent is 18, and 20 percent tax on
    // 18 brings it to 21.60.
    EXPECT_EQ(quote.items[0].lineTotal().toString(), "21.60");

    const Invoice invoice = InvoiceModel::fromJson(invoiceJson()).toEntity();
    // The Z makes the due date a UTC instant, while the payment's date below has no zone and stays
    // local. One invoice can hold both.
    EXPECT_EQ(invoice.dueDate, QDateTime(QDate(2026, 3, 31), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(invoice.payments.at(0).paymentDate, QDateTime(QDate(2026, 3, 2), QTime(10, 15)));
    EXPECT_FALSE(invoice.customerId);

    // Reading does not look at the form of a date, so the model is made without complaint and the
    // failure comes only from toEntity.
    Json v = invoiceJson();
    v["due_date"] = "01/03/2026";
    const InvoiceModel model = InvoiceModel::fromJson(v);  // reads
    EXPECT_THROW(model.toEntity(), Exception);
    v = invoiceJson();
    v["payments"][0]["payment_date"] = "yesterday";
    EXPECT_THROW(InvoiceModel::fromJson(v).toEntity(), Exception) << "one payment fails the whole invoice";
}

TEST(SalesModels, ListsReadStraightIntoRecordsAsTheModelsMakeThem) {
    // Each list, as a reply and as a list file, read straight into records: the same records as the
    // models' toEntity makes, or nothing wherever the models or their records would fail; and the
    // list file's text of its models, written a document at a time.
    struct Case {
        const char* what;
        // The edit gets both documents, so one case can spoil the quote and leave the invoice
        // readable, or the reverse.
        std::function<void(Json& quote, Json& invoice)> change;
        bool quoteReads;
        bool invoiceReads;
    };
    const Case cases[] = {
        {"as sent", [](Json&, Json&) {}, true, true},
        {"dates in every form, repeated",
         [](Json& q, Json& v) {
             // This repeats the quote's own date, and the next line gives the invoice date the
             // same text as its due date, so a repeated date text occurs within one document too.
             q["valid_until"] = "2026-03-01";
             v["invoice_date"] = "2026-03-31T00:00:00.000000Z";
             v["payments"][0]["payment_date"] = "2026-03-31T00:00:00.000000Z";
         },
         true, true},
        {"texts that are not ASCII, texts repeated, keys nobody reads",
         [](Json& q, Json& v) {
             q["customer_name"] = "مرحبا \"Riad\"";
             q["items"][0]["discount_type"] = "amount";
             // The reader has to step over a whole nested value under an unknown key and go on
             // with the keys after it.
             q["created_at"] = Json{{"nested", Json::array({1, "two", nullptr})}};
             v["payments"][0]["payment_method"] = "card";
             v["status"] = "paid";
         },
         true, true},
        {"a date that does not parse", [](Json& q, Json&) { q["valid_until"] = "31/03/2026"; }, false, true},
        {"a payment's date that does not parse",
         [](Json&, Json& v) { v["payments"][0]["payment_date"] = "yesterday"; }, true, false},
        {"an amount as text", [](Json& q, Json& v) { q["items"][0]["quantity"] = v["total"] = "2"; }, false,
         false},
        {"a required key missing",
         [](Json& q, Json& v) {
             q.erase("status");
             v.erase("payments");
         },
         false, false},
    };
    // Wraps the list as a reply when envelope is set, otherwise leaves it bare as in a list file.
    const auto textOf = [](const Json& list, bool envelope) {
        return QByteArray::fromStdString((envelope ? Json{{"success", true}, {"data", list}} : list).dump());
    };
    for (const Case& c : cases) {
        Json q = quoteJson(), v = invoiceJson();
        c.change(q, v);
        for (const bool envelope : {true, false}) {
            // Two of each, the second another document, so that what one list shares between its
            // documents (dates, repeated texts) is seen shared.
            Json q2 = q, v2 = v;
            // The second document gets its own id and status. In the case without a status this
            // puts the key back into q2, yet the list must still be refused because q lacks it.
            q2["id"] = 8, v2["id"] = 5;
            q2["status"] = v2["status"] = "draft";
            const auto quotes = sales_lists::readQuoteRecords(textOf({q, q2}, envelope), envelope);
            const auto invoices = sales_lists::readInvoiceRecords(textOf({v, v2}, envelope), envelope);
            // A wrong refusal or a wrong acceptance stops the test here, naming the case.
            ASSERT_EQ(quotes.has_value(), c.quoteReads) << c.what;
            ASSERT_EQ(invoices.has_value(), c.invoiceReads) << c.what;
            if (quotes) {
                // The expected records take the longer way, through a model and toEntity for each
                // document, so the direct reader is held to the same values and order.
                EXPECT_EQ(*quotes, (std::vector<Quote>{QuoteModel::fromJson(q).toEntity(),
                                                       QuoteModel::fromJson(q2).toEntity()}))
                    << c.what;
                // Checked apart from the equality above, which compares instants and would not
                // notice a wrong time spec on a machine in UTC.
                EXPECT_EQ(quotes->at(0).quoteDate.timeSpec(), Qt::LocalTime) << c.what;
            }
            if (invoices) {
                EXPECT_EQ(*invoices, (std::vector<Invoice>{InvoiceModel::fromJson(v).toEntity(),
                                                           InvoiceModel::fromJson(v2).toEntity()}))
                    << c.what;
            }
            // The list file's text, written a document at a time: the models' text, or nothing.
            const QByteArray quoteList = textOf({q, q2}, envelope), invoiceList = textOf({v, v2}, envelope);
            // The expected text follows from the models and not from quoteReads. With the date
            // 31/03/2026 the records fail, but the models keep it as text and so the list text is
            // still written.
            const auto quoteModels = sales_lists::readQuotes(quoteList, envelope);
            const auto invoiceModels = sales_lists::readInvoices(invoiceList, envelope);
            // The result is a bare list in both forms: a reply's envelope is dropped on the way to
            // the list file.
            EXPECT_EQ(sales_lists::quotesText(quoteList, envelope),
                      quoteModels ? std::optional(sales_lists::writeQuotes(*quoteModels)) : std::nullopt)
                << c.what;
            EXPECT_EQ(
                sales_lists::invoicesText(invoiceList, envelope),
                invoiceModels ? std::optional(sales_lists::writeInvoices(*invoiceModels)) : std::nullopt)
                << c.what;
        }
    }
    // Malformed text under a key nobody reads refuses the list, as the document parser refuses it.
    const QByteArray broken = R"([{"id":7,"unread":[1 2]}])";
    EXPECT_FALSE(sales_lists::readQuoteRecords(broken, false));
    EXPECT_FALSE(sales_lists::readQuotes(broken, false));
    EXPECT_TRUE(parseJsonOrDiscarded(broken.toStdString()).is_discarded());
}

TEST(IsoDateTime, ReadsUtf8TextAsItsUtf16Form) {
    // Besides ordinary dates, the texts include full-width and Arabic digits, which take several
    // bytes in UTF-8 but one unit in UTF-16. The two overloads must agree on each text, whether
    // they read it or refuse it.
    for (const char* text : {"2026-03-01", "20260301", "2026-03-01T14:30:15,123456",
                             "2026-03-01T23:30:00-01:30", "2026-03-01T00:00:00.000000Z", "2026-02-30",
                             "2026-03-01T14:30Zulu", "", "２０２６-03-01", "2026-03-01T14:30:15.٥"}) {
        EXPECT_EQ(parseIsoDateTime(std::string_view(text)), parseIsoDateTime(QString::fromUtf8(text)))
            << text;
    }
    // Two overloads that refused everything would also agree, so at least one text must really be
    // read.
    EXPECT_TRUE(parseIsoDateTime(std::string_view("2026-03-01")));
}

// ---- Requests ----

QuoteRequest bareRequest() {
    // The smallest request: one line and no customer, notes or terms. The time of 23:30 is
    // deliberate in its effect: turned into UTC in a zone west of Greenwich, it would fall on the
    // next day.
    return QuoteRequest{
        .customerId = std::nullopt,
        .quoteDate = QDateTime(QDate(2026, 3, 5), QTime(23, 30)),
        .validUntil = QDateTime(QDate(2026, 4, 4), QTime(23, 30)),
        .status = "sent",
        .notes = std::nullopt,
        .terms = std::nullopt,
        .items = {{.productId = 201,
                   .variantId = std::nullopt,
                   .quantity = 2,
                   .unitPrice = ExactAmount::of(10.5),
                   .discountType = "amount",
                   .discountValue = ExactAmount::of(0.0),
                   .taxRate = 20}},
    };
}

TEST(SalesRequests, BodiesCarryEveryKeyInOrder) {
    // The quantity 2 and the tax rate 20 were given as whole numbers but are written as 2.0 and
    // 20.0. Comparing dumps makes that difference visible.
    const Json line =
        Json{{"product_id", 201},         {"variant_id", nullptr}, {"quantity", 2.0}, {"unit_price", 10.5},
             {"discount_type", "amount"}, {"discount_value", 0.0}, {"tax_rate", 20.0}};
    EXPECT_EQ(bareRequest().items[0].toJson().dump(), line.dump());

    // The request holds the status "sent", yet the create body leaves it out; only the update body
    // carries it.
    const Json create = sales_requests::quoteCreateBody(bareRequest());
    EXPECT_EQ(create.dump(), (Json{{"customer_id", nullptr},
                                   {"quote_date", "2026-03-05"},
                                   {"valid_until", "2026-04-04"},
                                   {"notes", nullptr},
                                   {"terms", nullptr},
                                   {"items", Json::array({line})}})
                                 .dump())
        << "a local 23:30 keeps its own calendar date";

    // An update sends the customer, notes and terms as null when they are cleared.
    const Json update = sales_requests::quoteUpdateBody(bareRequest());
    EXPECT_EQ(update.dump(), (Json{{"customer_id", nullptr},
                                   {"quote_date", "2026-03-05"},
                                   {"valid_until", "2026-04-04"},
                                   {"status", "sent"},
                                   {"notes", nullptr},
                                   {"terms", nullptr},
                                   {"items", Json::array({line})}})
                                 .dump());
    // The same three fields again, now filled, to show that the nulls above came from empty values
    // and are not fixed.
    QuoteRequest full = bareRequest();
    full.customerId = 3;
    full.notes = "n";
    full.terms = "t";
    const Json withAll = sales_requests::quoteUpdateBody(full);
    EXPECT_EQ(withAll["customer_id"], 3);
    EXPECT_EQ(withAll["notes"], "n");
    EXPECT_EQ(withAll["terms"], "t");

    // Only the amount and the method are given. The other three keys are sent as null and not left
    // out.
    EXPECT_EQ(sales_requests::paymentBody(50.25, "bank_transfer").dump(),
              (Json{{"amount", 50.25},
                    {"payment_method", "bank_transfer"},
                    {"payment_date", nullptr},
                    {"reference", nullptr},
                    {"notes", nullptr}})
                  .dump());
}

TEST(SalesRequests, FailureTexts) {
    using sales_requests::Call;
    // Each field maps to a list of messages, and the expected text joins them in brackets, as in
    // notes: [too long, not text].
    const Json fieldErrors = Json{{"items", {"required"}}, {"notes", {"too long", "not text"}}};
    const HttpException invalid(ErrorKind::Validation, "bad response", 422,
                                Json{{"message", "The given data was invalid."}, {"errors", fieldErrors}});
    const HttpException forbidden(ErrorKind::Server, "bad response", 403,
                                  Json{{"message", "Only a sent quote."}});
    const HttpException broken(ErrorKind::Server, "Internal Server Error", 500, Json());
    // These two carry no HTTP status. The refusal's message is shown as it stands, while the
    // unreadable reply gets the "Network error: " prefix, so the error's kind decides the wording.
    const Exception refusal("Failed to fetch quotes", ErrorKind::Server);
    const Exception unreadable("Unreadable quote 7: \"items\" is missing", ErrorKind::UnexpectedReply);

    struct Case {
        Call call;
        // Held by reference so that the real type survives: a copy as std::exception would cut off
        // the status and the body of an HttpException.
        const std::exception& error;
        QString expected;
        // Set where only the opening words are fixed and the rest of the text is left open.
        bool prefixOnly = false;
    };
    // The wording depends on the call as well as the error. The same 422 lists its fields for an
    // update or a payment but is a network error for a delete, and the 403's message appears only
    // for a convert.
    const Case cases[] = {
        {Call::Update, invalid, "Validation error: {items: [required], notes: [too long, not text]}"},
        {Call::Payment, invalid, "Validation error: {items: [required], notes: [too long, not text]}"},
        {Call::Delete, invalid, "Network error: ", true},
        {Call::Convert, forbidden, "Quote cannot be converted: Only a sent quote."},
        {Call::Delete, forbidden, "Network error: ", true},
        // A create the server may have kept before it failed is never worded as a plain error.
        {Call::Create, broken,
         "The back office had a problem (status 500) and may have kept this quote. Save again: it will not "
         "be "
         "made twice."},
        {Call::Update, broken, "Network error: ", true},
        {Call::List, refusal, "Failed to fetch quotes"},
        {Call::List, unreadable, "Network error: Unreadable quote 7: \"items\" is missing"},
    };
    for (const Case& c : cases) {
        const QString text = sales_requests::failureText(c.call, c.error);
        if (c.prefixOnly) {
            EXPECT_TRUE(text.startsWith(c.expected)) << text.toStdString();
        } else {
            EXPECT_EQ(text, c.expected);
        }
    }
}

}  // namespace
