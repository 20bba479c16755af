#pragma once

#include <optional>
#include <vector>

#include "core/json/json.h"
#include "core/money/money.h"
#include "core/offline/queued_op.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"
#include "features/sales/domain/repositories/quote_repository.h"

// The quotes and invoices as this terminal shows them while some of its writes wait in the offline
// queue: the lists read from the server or from the file, with the queued writes laid over them, so
// that what was saved offline is where the user looks for it, marked as waiting, and counted.
namespace kv::sales_queue {

// What a queued quote create keeps to be shown while it waits (QueuedOp::shown): the names the
// request's payload leaves out (the customer's, the products').
Json shownQuote(const QuoteRequest& request);

// The quotes with the queued writes of "quote" (in queue order) over them: a create waiting (or
// refused) is listed at the end under its temporary id, made from its payload and what it shows,
// with its totals worked out from its lines; a delete waiting takes its quote out; every quote with
// writes in the queue carries its mark.
std::vector<Quote> withQueuedQuotes(std::vector<Quote> quotes, const std::vector<QueuedOp>& writes);

// The invoices with the queued writes of "invoice" over them: a payment waiting is counted (paid,
// due and status) and listed among the payments with id 0, dated when it was queued; a refused one
// counts for nothing; a delete waiting takes its invoice out; every invoice with writes in the queue
// carries its mark.
std::vector<Invoice> withQueuedInvoices(std::vector<Invoice> invoices, const std::vector<QueuedOp>& writes);

// What the payments waiting for an invoice add up to.
Money waitingPayments(std::int64_t invoiceId, const std::vector<QueuedOp>& writes);

}  // namespace kv::sales_queue
