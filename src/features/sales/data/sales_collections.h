#pragma once

#include <memory>

#include "core/offline/offline_collection.h"

namespace kv {

class OfflineQueueService;

// The back office's quotes and invoices as offline collections (core/offline): the server first,
// the list files "quotes_list" and "invoices_list" as this terminal's copy, and the offline queue
// for writes made while the server cannot be reached. Creates, payments and conversions carry a
// client request id, so a replay of a write whose reply was lost gets the first result; a queued
// write waits as the very body its live call sends (a payment's "payment_date" null, as live).
CollectionDescription quoteCollection();
CollectionDescription invoiceCollection();

// The list files, kept in the wire form of the models (sales_models.h): every row a server gave is
// written back by the model's toJson (all keys, absent values as null, dates as sent). A quote made
// offline is not written there: it shows once the server has it and the list is fetched again. An
// update made offline changes the quote's customer, dates, status, notes and terms in the file, and
// its lines where each edited line names a product (and variant) the cached quote has.
std::shared_ptr<CollectionCopy> quoteListCopy();
std::shared_ptr<CollectionCopy> invoiceListCopy();

}  // namespace kv
