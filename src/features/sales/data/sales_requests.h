#pragma once

#include <QDateTime>
#include <QString>

#include <exception>

#include "core/json/json.h"
#include "features/sales/domain/repositories/quote_repository.h"

// The request bodies of the quote and invoice calls, and how their failures read.
namespace kv::sales_requests {

// The calendar date of a date-time in its own zone: "2026-03-05".
QString dateText(const QDateTime& at);

// A create: "customer_id", "quote_date", "valid_until", "notes", "terms", "items", every key
// always there (absent values as null).
Json quoteCreateBody(const QuoteRequest& request);
// An update: "customer_id", "quote_date", "valid_until", "status", "notes", "terms", "items", every
// key always there, so an update that leaves out the customer, the notes or the terms clears them
// (null) rather than keeping the old ones.
Json quoteUpdateBody(const QuoteRequest& request);
// {"amount", "payment_method", "payment_date": null, "reference": null, "notes": null}
Json paymentBody(double amount, const QString& method);

enum class Call { List, Create, Update, Delete, Convert, Payment };

// The text of a failure that is not a network failure, in the shop's language (it is shown):
// - the server's refusal ("success" not true): its "message", else the call's own words ("Failed to
//   fetch quotes");
// - a 422 on a create, update or payment: "Validation error: " and the fields' messages as
//   "{items: [required], notes: [too long]}";
// - a 403 on a conversion: "Quote cannot be converted: " and the server's message;
// - a 5xx on a create or a payment: that the server may have kept the quote or taken the payment,
//   and that saving the same form again will not make it twice (never "nothing happened");
// - anything else (another status, a reply that cannot be read): "Network error: " and the error's
//   own description.
QString failureText(Call call, const std::exception& error);

// "{field: [message, message], field: [message]}"
QString fieldErrorsText(const Json& errors);

}  // namespace kv::sales_requests
