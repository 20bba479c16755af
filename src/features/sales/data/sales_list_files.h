#pragma once

#include <QByteArray>

#include <optional>
#include <vector>

#include "features/sales/data/models/sales_models.h"

// Quote and invoice lists read and written in one pass: thousands of documents of many lines each
// come from the back office at once and are kept in the list files, so these lists are not built
// as JSON documents first.
//
// The readers take the reply of a list ({"success": true, "data": [...]}) or a list file ([...]) and
// read every element by the records' tables (core/records/one_pass_records.h); they give nothing for
// anything those tables would not take at once (a refusal, a wrong kind, a missing key, text that is
// not JSON), and the caller then reads the same text through the models' fromJson, which says what
// is wrong. They are never more lenient than fromJson. The writers give the text of the models'
// toJson forms.
namespace kv::sales_lists {

// `bytes` must have 64 bytes of room after its end (HttpResponse::rawBody has; QFile's readAll
// does not: the readers copy when there is none).
std::optional<std::vector<QuoteModel>> readQuotes(const QByteArray& bytes, bool envelope);
std::optional<std::vector<InvoiceModel>> readInvoices(const QByteArray& bytes, bool envelope);

// The same lists read straight into the records, each date parsed as the models' toEntity parses
// it; nothing when a date does not parse either (toEntity then says which).
std::optional<std::vector<Quote>> readQuoteRecords(const QByteArray& bytes, bool envelope);
std::optional<std::vector<Invoice>> readInvoiceRecords(const QByteArray& bytes, bool envelope);

QByteArray writeQuotes(const std::vector<QuoteModel>& quotes);
QByteArray writeInvoices(const std::vector<InvoiceModel>& invoices);

// The list file's text of the documents in `bytes` (a reply or a list file), as writeQuotes /
// writeInvoices give it of readQuotes / readInvoices' models, made one document at a time (a page's
// models are never all held); nothing when those readers give nothing.
std::optional<QByteArray> quotesText(const QByteArray& bytes, bool envelope);
std::optional<QByteArray> invoicesText(const QByteArray& bytes, bool envelope);

}  // namespace kv::sales_lists
