#pragma once

#include "core/errors/error.h"
#include "core/json/json.h"
#include "core/records/record.h"
#include "features/sales/domain/entities/invoice.h"
#include "features/sales/domain/entities/quote.h"

// The JSON forms of quotes and invoices as the back office sends them, and as this terminal keeps
// them in its list files ("quotes_list", "invoices_list"): the records' own tables (quote.h,
// invoice.h), with the dates kept as the very text that was read.
//
// Reading (fromJson) is strict, by the rules of core/json's Fields: a required key must be present
// and not null; texts are JSON strings; amounts any JSON number (never a number written as text);
// ids the server's, above 0 (a JSON real such as 7.0 is taken as its whole part, 7). Keys not listed
// are ignored. The first violation fails the whole object, lines and payments included; the error
// names the record and the key, of the kind given (UnexpectedReply for replies, Cache for the files).
//
// toJson writes every key in the order of the table, an absent optional value as null, the dates
// back unchanged; only toEntity parses them (parseIsoDateTime), and a text that does not parse
// fails the conversion, not the reading. Lines are the records' own (QuoteItem, InvoiceItem).
namespace kv {

struct InvoicePaymentModel {
    using Date = sales::DateAsSent;
    KV_DESCRIBED_RECORD(InvoicePaymentModel, KV_INVOICE_PAYMENT_FIELDS)
    static constexpr records::Reading reading = InvoicePayment::reading;
};

struct QuoteModel {
    using Date = sales::DateAsSent;
    KV_DESCRIBED_RECORD(QuoteModel, KV_QUOTE_FIELDS)
    static constexpr records::Reading reading = Quote::reading;

    // Throws kv::Exception (of the kind given) when a date does not parse.
    Quote toEntity(ErrorKind kind = ErrorKind::UnexpectedReply) const {
        return records::convert<Quote>(*this, {.kind = kind, .now = {}});
    }
};

struct InvoiceModel {
    using Date = sales::DateAsSent;
    using Payment = InvoicePaymentModel;
    KV_DESCRIBED_RECORD(InvoiceModel, KV_INVOICE_FIELDS)
    static constexpr records::Reading reading = Invoice::reading;

    Invoice toEntity(ErrorKind kind = ErrorKind::UnexpectedReply) const {
        return records::convert<Invoice>(*this, {.kind = kind, .now = {}});
    }
};

}  // namespace kv
