/*
 * Ties the generic one-pass list code of core/records to quotes and invoices, so that callers deal
 * with plain functions instead of templates. Each function picks the row type, the outer JSON
 * shape and, where text is made, the room per document; nothing is kept between calls.
 */
#include "features/sales/data/sales_list_files.h"

#include "core/json/one_pass_reader.h"
#include "core/records/one_pass_records.h"

namespace kv::sales_lists {
namespace {

// The flag must match where the bytes came from: true for a server's reply, false for a list
// file's bare array.
json::one_pass::ListShape shapeOf(bool envelope) {
    return envelope ? json::one_pass::ListShape::Envelope : json::one_pass::ListShape::Bare;
}

// Room in a list file's text for one quote, one invoice.
constexpr std::size_t kQuoteText = 2048;
constexpr std::size_t kInvoiceText = 2560;

}  // namespace

std::optional<std::vector<QuoteModel>> readQuotes(const QByteArray& bytes, bool envelope) {
    return records::readList<QuoteModel>(bytes, shapeOf(envelope));
}

std::optional<std::vector<InvoiceModel>> readInvoices(const QByteArray& bytes, bool envelope) {
    return records::readList<InvoiceModel>(bytes, shapeOf(envelope));
}

std::optional<std::vector<Quote>> readQuoteRecords(const QByteArray& bytes, bool envelope) {
    return records::readList<Quote>(bytes, shapeOf(envelope));
}

std::optional<std::vector<Invoice>> readInvoiceRecords(const QByteArray& bytes, bool envelope) {
    return records::readList<Invoice>(bytes, shapeOf(envelope));
}

QByteArray writeQuotes(const std::vector<QuoteModel>& quotes) {
    return records::writeList(quotes, kQuoteText);
}

QByteArray writeInvoices(const std::vector<InvoiceModel>& invoices) {
    return records::writeList(invoices, kInvoiceText);
}

// The model and the room must stay those of writeQuotes, since a list file may be written by
// either path.
std::optional<QByteArray> quotesText(const QByteArray& bytes, bool envelope) {
    return records::rewriteList<QuoteModel>(bytes, shapeOf(envelope), kQuoteText);
}

std::optional<QByteArray> invoicesText(const QByteArray& bytes, bool envelope) {
    return records::rewriteList<InvoiceModel>(bytes, shapeOf(envelope), kInvoiceText);
}

}  // namespace kv::sales_lists
