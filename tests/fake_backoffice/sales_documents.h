#pragma once

// What quotes and invoices share: their lines, their totals and their customer.

#include "route_kit.h"

namespace kv::fake {

// Checks the "items" of a quote or invoice request (each line: product_id, variant_id, quantity,
// unit_price, discount_type "amount" or "percent", discount_value, tax_rate); messages go under
// "items" or "items.<n>.<key>".
void checkLines(DemoShop& shop, const Json& fields, Rules& rules);
// The stored lines of a request's checked items, numbered from the counter `lineIds`, with the
// product's name and the variant's attributes as the server knows them.
Json linesOf(DemoShop& shop, const Json& items, const std::string& lineIds);
// The same lines again under new numbers (an invoice made from a quote).
Json renumbered(DemoShop& shop, Json lines, const std::string& lineIds);

// Sets a document's "subtotal" (before discounts), "discount_amount", "tax_amount" and "total" from
// its "items", in whole cents: each line's base (quantity × unit price), net of its discount (an
// amount, or a percentage of the base) and total with the tax on that net, worked out exactly and
// rounded once to the cent; the document's figures are the sums of its lines'.
void total(Json& document);

// Checks "customer_id" (an existing customer, or null) and sets "customer_id" and "customer_name"
// of a document when the fields carry it.
void checkCustomer(DemoShop& shop, const Json& fields, Rules& rules);
void setCustomer(DemoShop& shop, Json& document, const Json& fields);

// A new quote (numbered "QT-000001"), a draft without date or lines; the caller fills it and works
// out its totals with total().
Json newQuote(DemoShop& shop);
// A new invoice (numbered "INV-000001"), dated today and due in 30 days, unpaid, without lines; the
// caller fills it and works out its totals with total() and settle().
Json newInvoice(DemoShop& shop);
// Sets "amount_paid", "balance_due" and the status ("unpaid", "partial", "paid") from the payments.
void settle(Json& invoice);

// Whether `last` is on or after `first`, both "YYYY-MM-DD" texts.
bool notBefore(const Json& last, const Json& first);

}  // namespace kv::fake
