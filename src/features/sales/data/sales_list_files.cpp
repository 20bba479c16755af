#include "features/sales/data/sales_list_files.h"

#include "core/json/one_pass_reader.h"
#include "core/records/one_pass_records.h"

namespace kv::sales_lists {
namespace {

json::one_pass::ListShape shapeOf(bool envelope) {
    return envelope ? json::one_pass::ListShape::Envelope : json::one_pass::ListShape::Bare;
}

// Room in a list file's text for one quote, one invoice.
constexpr std::size_t kQuoteText = 2048;
constexpr std::size_t kInvoiceText = 2560;

template <class Record, class Model>
std::optional<RecordsAndText<Record>> recordsAndText(const QByteArray& bytes, bool envelope,
                                                     std::size_t textPerRecord) {
    std::optional<records::ConvertedList<Record>> read = records::readConverted<Record, Model>(
        bytes, shapeOf(envelope), {.kind = ErrorKind::UnexpectedReply, .now = {}}, textPerRecord);
    if (!read) return std::nullopt;
    return RecordsAndText<Record>{.records = std::move(read->records), .text = std::move(read->text)};
}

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

std::optional<RecordsAndText<Quote>> readQuotesAndText(const QByteArray& bytes, bool envelope) {
    return recordsAndText<Quote, QuoteModel>(bytes, envelope, kQuoteText);
}

std::optional<RecordsAndText<Invoice>> readInvoicesAndText(const QByteArray& bytes, bool envelope) {
    return recordsAndText<Invoice, InvoiceModel>(bytes, envelope, kInvoiceText);
}

}  // namespace kv::sales_lists
