/*
 * Lays the writes still in the offline queue over lists of quotes and invoices, so that they show
 * before the server has them. For quotes, waiting deletes take rows out, creates are rebuilt from
 * their payloads and appended, and marks are set last. For invoices, deletes also go first, then
 * waiting payments change the amounts, the status and the payment list. Parked deletes and
 * payments have no effect, while parked creates are still shown.
 */
#include "features/sales/data/queued_documents.h"

#include <QLoggingCategory>

#include <algorithm>
#include <map>
#include <set>

#include "core/errors/error_helpers.h"
#include "core/json/json_fields.h"
#include "core/offline/queued_marks.h"
#include "features/sales/domain/entities/document_line.h"
#include "features/sales/domain/entities/iso_date_time.h"

Q_LOGGING_CATEGORY(lcSalesQueue, "kortiva.sales.queue")

namespace kv::sales_queue {
namespace {

const QString kCreate = QStringLiteral("create");
const QString kDelete = QStringLiteral("delete");
// Must stay equal to the operation named in invoiceCollection; otherwise waiting payments would no
// longer be recognised here.
const QString kPayment = QStringLiteral("record_payment");

// An absent key and a text that does not parse both give an invalid QDateTime instead of an error,
// so an unreadable date does not hide the document. A caller that needs a date must test isValid.
QDateTime dateOf(const json::Fields& f, std::string_view key) {
    const std::optional<QString> text = f.optionalText(key);
    return text ? parseIsoDateTime(*text).value_or(QDateTime()) : QDateTime();
}

// A quote as its queued create describes it; throws when the payload does not read.
Quote quoteOfCreate(const QueuedOp& op) {
    const json::Fields f(op.payload, QStringLiteral("a queued quote"), ErrorKind::Cache);
    const Json shown = op.shown.is_object() ? op.shown : Json::object();
    const json::Fields names(shown, QStringLiteral("a queued quote"), ErrorKind::Cache);
    const Json& itemNames = names.list("item_names");

    Quote quote;
    // mark looks records up by id, so the quote must carry the temporary id for its mark to be
    // found.
    quote.id = temporaryIdOf(op).toInteger().value_or(0);
    quote.customerId = f.optionalInteger("customer_id");
    if (quote.customerId) quote.customerName = names.optionalText("customer_name");
    quote.quoteDate = dateOf(f, "quote_date");
    quote.validUntil = dateOf(f, "valid_until");
    quote.status = f.optionalText("status").value_or(QString::fromLatin1(Quote::kDraft));
    quote.notes = f.optionalText("notes");
    quote.terms = f.optionalText("terms");
    const Json& items = f.list("items");
    // Names are matched to lines by position, as shownQuote wrote them. A line beyond the last
    // name gets an empty one.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const json::Fields line(items[i], QStringLiteral("a queued quote line"), ErrorKind::Cache);
        QuoteItem item{
            .id = 0,
            .productId = line.integer("product_id"),
            .productName = i < itemNames.size() && itemNames[i].is_string()
                               ? QString::fromStdString(itemNames[i].get<std::string>())
                               : QString(),
            .variantId = line.optionalInteger("variant_id"),
            .variantAttributes = std::nullopt,
            .quantity = line.number("quantity"),
            .unitPrice = ExactAmount::of(line.number("unit_price")),
            .discountType = line.optionalText("discount_type").value_or(QStringLiteral("amount")),
            .discountValue = ExactAmount::of(line.number("discount_value", 0)),
            .taxRate = line.number("tax_rate", 0),
            .subtotal = {},
        };
        // Set after the item is built, because DocumentLineSums works from the item itself.
        item.subtotal = DocumentLineSums::of(item).base.toDouble();
        quote.items.push_back(std::move(item));
    }
    const DocumentSums sums = DocumentSums::of(quote.items, true);
    quote.subtotal = sums.subtotal;
    quote.discountAmount = sums.discount;
    quote.taxAmount = sums.tax;
    quote.total = sums.total;
    return quote;
}

// A parked delete leaves its record in the list and a parked payment moves no amount. Creates are
// not put to this test.
bool waits(const QueuedOp& op) {
    return !op.isParked();
}

// The records a waiting delete takes out of a list.
std::set<std::int64_t> deleted(const std::vector<QueuedOp>& writes) {
    std::set<std::int64_t> gone;
    for (const QueuedOp& op : writes) {
        if (op.operation == kDelete && waits(op) && op.remoteId) gone.insert(*op.remoteId);
    }
    return gone;
}

template <class Record>
void mark(Record& record, const std::map<RecordId, QueuedMark>& marks) {
    const auto it = marks.find(RecordId::of(record.id));
    // Assigned in both cases, so a record without writes loses any mark it came with.
    record.queued = it == marks.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace

Json shownQuote(const QuoteRequest& request) {
    Json names = Json::array();
    // A name is added for each item, even an empty one; skipping it would shift the later names
    // onto the wrong lines in quoteOfCreate.
    for (const QuoteItemInput& item : request.items) names.push_back(item.productName.toStdString());
    return Json{{"customer_name", json::textOrNull(request.customerName)}, {"item_names", std::move(names)}};
}

std::vector<Quote> withQueuedQuotes(std::vector<Quote> quotes, const std::vector<QueuedOp>& writes) {
    if (writes.empty()) return quotes;
    const std::map<RecordId, QueuedMark> marks = queuedMarks(writes);
    const std::set<std::int64_t> gone = deleted(writes);
    std::erase_if(quotes, [&gone](const Quote& q) { return gone.contains(q.id); });
    for (const QueuedOp& op : writes) {
        if (op.operation != kCreate) continue;
        // Caught for each write: a payload that does not read costs its own quote and a warning,
        // and the others are still listed.
        try {
            quotes.push_back(quoteOfCreate(op));
        } catch (const std::exception& e) {
            qCWarning(lcSalesQueue).noquote() << "a queued quote cannot be shown:" << errorText(e);
        }
    }
    // Comes last so that the quotes just appended are marked too. Operations other than create and
    // delete show through the mark alone.
    for (Quote& quote : quotes) mark(quote, marks);
    return quotes;
}

Money waitingPayments(std::int64_t invoiceId, const std::vector<QueuedOp>& writes) {
    Money sum;
    for (const QueuedOp& op : writes) {
        // A write without a remoteId compares unequal to any invoice id, so it is skipped.
        if (op.operation != kPayment || !waits(op) || op.remoteId != invoiceId) continue;
        const Json* amount = json::valueAt(op.payload, "amount");
        // Each amount becomes Money before it is added, so the sum is not formed in doubles. An
        // amount that is missing or not a number adds nothing.
        if (amount && amount->is_number()) sum += Money::fromDouble(amount->get<double>());
    }
    return sum;
}

std::vector<Invoice> withQueuedInvoices(std::vector<Invoice> invoices, const std::vector<QueuedOp>& writes) {
    if (writes.empty()) return invoices;
    const std::map<RecordId, QueuedMark> marks = queuedMarks(writes);
    const std::set<std::int64_t> gone = deleted(writes);
    std::erase_if(invoices, [&gone](const Invoice& v) { return gone.contains(v.id); });
    for (Invoice& invoice : invoices) {
        // Payments apply in queue order, each to the result of the one before. With 100 due,
        // payments of 30 and 80 leave 70 (partial), then 0 (paid), while amountPaid grows by the
        // full 110.
        for (const QueuedOp& op : writes) {
            if (op.operation != kPayment || !waits(op) || op.remoteId != invoice.id) continue;
            const json::Fields f(op.payload, QStringLiteral("a queued payment"), ErrorKind::Cache);
            const std::optional<double> amount = f.optionalNumber("amount");
            if (!amount) continue;
            const Money paid = Money::fromDouble(*amount);
            const Money due = std::max(invoice.balanceDue - paid, Money());
            invoice.amountPaid += paid;
            invoice.balanceDue = due;
            // A cancelled invoice keeps its status, though its amounts still change.
            if (invoice.status != QLatin1String(Invoice::kCancelled))
                invoice.status = QString::fromLatin1(due == Money() ? Invoice::kPaid : Invoice::kPartial);
            // A payment goes without its date, live or queued (the back office dates it): while
            // it waits, it shows the moment it was queued.
            const QDateTime paidAt = dateOf(f, "payment_date");
            invoice.payments.push_back(InvoicePayment{
                .id = 0,
                .paymentDate = paidAt.isValid() ? paidAt : op.createdAt,
                .amount = paid,
                .paymentMethod = f.optionalText("payment_method").value_or(QString()),
                .reference = f.optionalText("reference"),
                .notes = f.optionalText("notes"),
            });
        }
        mark(invoice, marks);
    }
    return invoices;
}

}  // namespace kv::sales_queue
