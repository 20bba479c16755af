// The quotes: "/api/v1/quotes" (list, a page of it when asked, create), "/api/v1/quotes/<id>" (update, delete) and
// "/api/v1/quotes/<id>/convert-to-invoice", served from the DemoShop's "quotes" in the envelope.
//
// A new quote is a "draft"; an update may set "draft", "sent", "accepted", "rejected" or "expired".
// Only a "sent" or "accepted" quote is converted (403 otherwise): the invoice takes its customer,
// lines and totals, and the quote becomes "converted", which can be neither changed nor deleted.
// The server numbers quotes ("QT-000001", in sales_documents.cpp) and works out every amount from the lines.
#include "sales_documents.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

// A null `quote` means a create, which needs both dates and the items. An update is checked only
// in what it sends, apart from the date comparison, which may draw on the stored quote.
Json checkQuote(DemoShop& shop, const Json& fields, const Json* quote) {
    Rules rules(fields);
    if (!quote) rules.required("quote_date").required("valid_until").required("items");
    rules.date("quote_date").date("valid_until").text("notes").text("terms");
    // "converted" is not in the list, so a request cannot set it; only convert does, together with
    // making the invoice.
    rules.oneOf("status", {"draft", "sent", "accepted", "rejected", "expired"});
    if (fields.contains("status")) rules.required("status");
    checkCustomer(shop, fields, rules);
    checkLines(shop, fields, rules);
    // A create that lacks a date has already failed "required", so `quote` is read only on an
    // update, when it is not null.
    if (!rules.failed("quote_date") && !rules.failed("valid_until")) {
        const Json from =
            fields.contains("quote_date") ? fields["quote_date"] : quote->value("quote_date", Json());
        const Json until =
            fields.contains("valid_until") ? fields["valid_until"] : quote->value("valid_until", Json());
        // An update that moves only the quote date is held against the stored end: a quote valid
        // until the 20th cannot be dated the 21st unless "valid_until" moves too.
        rules.check("valid_until", notBefore(until, from),
                    "The valid until must be a date after or equal to quote date.");
    }
    return rules.errors();
}

// Sets the quote's fields from a checked request.
void writeQuote(DemoShop& shop, Json& quote, const Json& fields) {
    // Expects fields that passed checkQuote. What was not sent stays as it is, while "items"
    // replaces the whole list; total comes after both, so the amounts fit the lines now stored.
    setCustomer(shop, quote, fields);
    for (const char* key : {"quote_date", "valid_until", "status", "notes", "terms"}) {
        if (fields.contains(key)) quote[key] = fields[key];
    }
    if (fields.contains("items")) quote["items"] = linesOf(shop, fields["items"], "quote_items");
    total(quote);
    quote["updated_at"] = nowIso();
}

// Null covers a malformed id as well as an unknown one. Callers use the result for reading and go
// through shop.edit before they change the quote.
Json* quoteOf(DemoShop& shop, const Args& args) {
    const auto id = integerIdOf(args.value(0));
    return id ? shop.find("quotes", *id) : nullptr;
}

FakeReply createQuote(DemoShop& shop, const RecordedRequest& request) {
    const Json fields = bodyOf(request);
    if (Json errors = checkQuote(shop, fields, nullptr); !errors.empty()) return invalid(errors);
    Json quote = newQuote(shop);
    writeQuote(shop, quote, fields);
    return FakeReply::ok(shop.insert("quotes", std::move(quote)), "Quote created");
}

FakeReply updateQuote(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* quote = quoteOf(shop, args);
    if (!quote) return notFound("Quote");
    // Stands before the body is read, so a converted quote refuses even an empty update and stays
    // as it was when its invoice was made.
    if ((*quote)["status"] == "converted") {
        return invalid(Json{{"status", Json::array({"A converted quote cannot be changed."})}});
    }
    const Json fields = bodyOf(request);
    if (Json errors = checkQuote(shop, fields, quote); !errors.empty()) return invalid(errors);
    Json* changed = shop.edit("quotes", (*quote)["id"]);
    writeQuote(shop, *changed, fields);
    return FakeReply::ok(*changed, "Quote updated");
}

FakeReply removeQuote(DemoShop& shop, const Args& args) {
    const Json* quote = quoteOf(shop, args);
    if (!quote) return notFound("Quote");
    if ((*quote)["status"] == "converted") return refused(403, "A converted quote cannot be deleted.");
    shop.remove("quotes", (*quote)["id"]);
    return FakeReply::ok(nullptr, "Quote deleted.");
}

FakeReply convert(DemoShop& shop, const Args& args) {
    const Json* found = quoteOf(shop, args);
    if (!found) return notFound("Quote");
    const std::string status = found->value("status", std::string());
    // Both refusals are 403; only the message tells a quote that was already converted from one
    // that is not ready.
    if (status != "sent" && status != "accepted") {
        return refused(403, status == "converted" ? "This quote was already converted."
                                                  : "Only a sent or accepted quote can be converted.");
    }
    // Marking the quote makes a second convert fail the status test above, so repeating the call
    // does not make a second invoice.
    Json* quote = shop.edit("quotes", (*found)["id"]);
    (*quote)["status"] = "converted";
    (*quote)["updated_at"] = nowIso();

    // Only the fields named below come from the quote. Its dates are not among them, so the
    // invoice keeps those newInvoice gave it.
    Json invoice = newInvoice(shop);
    for (const char* key : {"customer_id", "customer_name", "notes", "terms"}) invoice[key] = (*quote)[key];
    invoice["quote_id"] = (*quote)["id"];
    // The lines are renumbered in the "invoice_items" sequence, the one createInvoice uses for its
    // lines, so they do not carry the quote lines' ids.
    invoice["items"] = renumbered(shop, (*quote)["items"], "invoice_items");
    // The amounts are worked out from the copied lines, and settle then runs on that total, in the
    // same order as when an invoice is written directly.
    total(invoice);
    settle(invoice);
    return FakeReply::ok(shop.insert("invoices", std::move(invoice)), "Quote converted to invoice");
}

}  // namespace

// Quotes and invoices live in the same shop, which the handlers hold by reference, so a converted
// quote's invoice is at once open to the invoice routes.
void installQuoteRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    server.route("GET", "/api/v1/quotes", [&shop](const RecordedRequest& r, const Args&) {
        return listReply(Shape::envelope, r, shop.collection("quotes"));
    });
    server.route("POST", "/api/v1/quotes",
                 [&shop](const RecordedRequest& r, const Args&) { return createQuote(shop, r); });
    server.route("PUT", "/api/v1/quotes/<arg>",
                 [&shop](const RecordedRequest& r, const Args& a) { return updateQuote(shop, r, a); });
    server.route("DELETE", "/api/v1/quotes/<arg>",
                 [&shop](const RecordedRequest&, const Args& a) { return removeQuote(shop, a); });
    server.route("POST", "/api/v1/quotes/<arg>/convert-to-invoice",
                 [&shop](const RecordedRequest&, const Args& a) { return convert(shop, a); });
}

}  // namespace kv::fake
