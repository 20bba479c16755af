// The invoices: "/api/v1/invoices" (list, a page of it when asked, create), "/api/v1/invoices/<id>" (update, delete) and
// its payments, served from the DemoShop's "invoices" in the envelope.
//
// A payment is taken at "/api/v1/invoices/<id>/payment", where the terminal's live call and the
// replay of a payment queued offline both send it ("payment_date" a date, or the date-time it was
// taken). An invoice is "unpaid" until a
// payment comes, then "partial", then "paid" once nothing is due; a payment above what is due, or to
// a cancelled invoice, is refused. Only an unpaid invoice can be changed (an update may also cancel
// it), and one that took a payment cannot be deleted.
#include "sales_documents.h"

namespace kv::fake {
namespace {

using Null = Rules::Null;

// A null `invoice` means a create, which must bring both dates and the items. On an update only
// the fields sent are checked, with the stored invoice filling in for a date left out. Nothing is
// written here; the caller goes on only when the returned errors are empty.
Json checkInvoice(DemoShop& shop, const Json& fields, const Json* invoice) {
    Rules rules(fields);
    if (!invoice) rules.required("invoice_date").required("due_date").required("items");
    rules.date("invoice_date").date("due_date").text("notes").text("terms").integer("quote_id");
    rules.oneOf("status", {"unpaid", "cancelled"});
    if (fields.contains("status")) rules.required("status");
    // The quote is looked up only once the id was given and has passed the integer rule, so one
    // bad value gets one message.
    if (rules.given("quote_id") && !rules.failed("quote_id")) {
        rules.exists("quote_id", shop.find("quotes", fields["quote_id"]) != nullptr);
    }
    checkCustomer(shop, fields, rules);
    checkLines(shop, fields, rules);
    // On a create a missing date has already failed "required", so the reads through `invoice`
    // below happen only on an update, when the pointer is set.
    if (!rules.failed("invoice_date") && !rules.failed("due_date")) {
        const Json from =
            fields.contains("invoice_date") ? fields["invoice_date"] : invoice->value("invoice_date", Json());
        const Json due =
            fields.contains("due_date") ? fields["due_date"] : invoice->value("due_date", Json());
        // Either date may come from the stored invoice. An update that sends only a due date of
        // the 9th for an invoice dated the 10th is refused, though the request itself holds one
        // valid date.
        rules.check("due_date", notBefore(due, from),
                    "The due date must be a date after or equal to invoice date.");
    }
    return rules.errors();
}

// Expects fields that passed checkInvoice. Keys that were not sent keep their stored values, which
// lets create and update share this code. The lines go in before total, and settle follows total,
// so each step works from finished figures.
void writeInvoice(DemoShop& shop, Json& invoice, const Json& fields) {
    setCustomer(shop, invoice, fields);
    for (const char* key : {"quote_id", "invoice_date", "due_date", "status", "notes", "terms"}) {
        if (fields.contains(key)) invoice[key] = fields[key];
    }
    // Items that are sent replace the whole list; they are not merged with the old lines.
    if (fields.contains("items")) invoice["items"] = linesOf(shop, fields["items"], "invoice_items");
    total(invoice);
    settle(invoice);
    invoice["updated_at"] = nowIso();
}

// Null stands both for a path argument that is no integer id and for an id no invoice has, so
// callers answer "not found" in either case.
const Json* invoiceOf(DemoShop& shop, const Args& args) {
    const auto id = integerIdOf(args.value(0));
    return id ? shop.find("invoices", *id) : nullptr;
}

FakeReply createInvoice(DemoShop& shop, const RecordedRequest& request) {
    const Json fields = bodyOf(request);
    if (Json errors = checkInvoice(shop, fields, nullptr); !errors.empty()) return invalid(errors);
    Json invoice = newInvoice(shop);
    writeInvoice(shop, invoice, fields);
    return FakeReply::ok(shop.insert("invoices", std::move(invoice)), "Invoice created");
}

FakeReply updateInvoice(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* invoice = invoiceOf(shop, args);
    if (!invoice) return notFound("Invoice");
    // Tested before the body is read, so a partial, paid or cancelled invoice is refused whatever
    // the update holds. A cancelled one can therefore not be set back to "unpaid" here.
    if ((*invoice)["status"] != "unpaid") {
        return invalid(Json{{"status", Json::array({"Only an unpaid invoice can be changed."})}});
    }
    const Json fields = bodyOf(request);
    if (Json errors = checkInvoice(shop, fields, invoice); !errors.empty()) return invalid(errors);
    // The stored invoice is opened for change only after the checks, and writeInvoice then works
    // on it in place.
    Json* changed = shop.edit("invoices", (*invoice)["id"]);
    writeInvoice(shop, *changed, fields);
    return FakeReply::ok(*changed, "Invoice updated");
}

FakeReply removeInvoice(DemoShop& shop, const Args& args) {
    const Json* invoice = invoiceOf(shop, args);
    if (!invoice) return notFound("Invoice");
    // The payments list decides, not the status: a cancelled invoice without payments can still be
    // deleted.
    if (!(*invoice)["payments"].empty())
        return refused(403, "An invoice that took a payment cannot be deleted.");
    shop.remove("invoices", (*invoice)["id"]);
    return FakeReply::ok(nullptr, "Invoice deleted.");
}

FakeReply payInvoice(DemoShop& shop, const RecordedRequest& request, const Args& args) {
    const Json* invoice = invoiceOf(shop, args);
    if (!invoice) return notFound("Invoice");
    const Json body = bodyOf(request);
    Rules rules(body);
    rules.required("amount").required("payment_method");
    rules.number("amount", Null::refused, 0, true).text("payment_method", Null::refused);
    rules.dateTime("payment_date").text("reference").text("notes");
    // This adds an error without returning, so the reply can also name faults in the other fields.
    if ((*invoice)["status"] == "cancelled")
        rules.check("status", false, "A cancelled invoice takes no payment.");
    if (!rules.failed("amount")) {
        const double due = invoice->value("balance_due", 0.0);
        // The half cent absorbs rounding in doubles: with 10.00 due, 10.004 passes and 10.01 is
        // refused. The amount is read as a double only after it passed its own rule, as reading a
        // text that way would throw.
        rules.check("amount", body["amount"].get<double>() <= due + 0.005,
                    "The amount may not be greater than the balance due (" +
                        QString::number(due, 'f', 2).toStdString() + ").");
    }
    if (!rules.passed()) return invalid(rules.errors());

    // Every refusal lies above this line, so a refused payment leaves the invoice as it was.
    Json* paid = shop.edit("invoices", (*invoice)["id"]);
    (*paid)["payments"].push_back(Json{
        {"id", shop.nextId("invoice_payments")},
        {"payment_date", rules.given("payment_date") ? body["payment_date"] : Json(todayText())},
        {"amount", cents(body["amount"].get<double>())},
        {"payment_method", body["payment_method"]},
        {"reference", body.value("reference", Json())},
        {"notes", body.value("notes", Json())},
    });
    // Must follow the push, so that the new payment counts in the balance and status that the next
    // payment is checked against.
    settle(*paid);
    (*paid)["updated_at"] = nowIso();
    return FakeReply::ok(*paid, "Payment recorded");
}

}  // namespace

// The handlers hold the server's shop by reference, so each request sees what earlier ones
// changed. The `<arg>` in a path reaches them as args.value(0).
void installInvoiceRoutes(FakeBackOffice& server) {
    DemoShop& shop = server.shop();
    server.route("GET", "/api/v1/invoices", [&shop](const RecordedRequest& r, const Args&) {
        return listReply(Shape::envelope, r, shop.collection("invoices"));
    });
    server.route("POST", "/api/v1/invoices",
                 [&shop](const RecordedRequest& r, const Args&) { return createInvoice(shop, r); });
    server.route("PUT", "/api/v1/invoices/<arg>",
                 [&shop](const RecordedRequest& r, const Args& a) { return updateInvoice(shop, r, a); });
    server.route("DELETE", "/api/v1/invoices/<arg>",
                 [&shop](const RecordedRequest&, const Args& a) { return removeInvoice(shop, a); });
    server.route("POST", "/api/v1/invoices/<arg>/payment",
                 [&shop](const RecordedRequest& r, const Args& a) { return payInvoice(shop, r, a); });
}

}  // namespace kv::fake
