#pragma once

#include <QString>

// The back-office paths of quotes and invoices. A record's path is the collection's, "/" and its id
// (one percent-encoded segment).
namespace kv::sales_api {

inline constexpr char kQuotes[] = "/api/v1/quotes";
inline constexpr char kInvoices[] = "/api/v1/invoices";

// POST to a quote's path, "/" and this: turns the quote into an invoice.
inline constexpr char kConversionSuffix[] = "convert-to-invoice";
// POST to an invoice's path, "/" and this: records a payment. The live call and the replay of a
// payment queued offline both use it.
inline constexpr char kPaymentSuffix[] = "payment";

}  // namespace kv::sales_api
