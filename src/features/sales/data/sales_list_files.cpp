#include "features/sales/data/sales_list_files.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/json/json_writer.h"
#include "core/json/one_pass_reader.h"
#include "core/records/one_pass_records.h"
#include "features/sales/data/iso_date_time.h"

namespace kv::sales_lists {
namespace {

using namespace json::one_pass;

// What the readers of one list share (records::ListTexts), with dates read by the ISO rule.
class ListContext : public records::ListTexts {
public:
    // A date as a record holds it: parsed (Unreadable when it does not parse, which the record's
    // own conversion refuses with its message) ...
    void date(Value v, QDateTime& out) {
        out = ListTexts::date(v, [](std::string_view text) { return parseIsoDateTime(text); });
    }
    // ... or as the wire model holds it: the text as sent.
    void date(Value v, QString& out) { out = shared(v); }

    std::optional<QString> optionalShared(Value v, std::size_t limit = json::kTextLimit) {
        if (v.isNull()) return std::nullopt;
        return shared(v, limit);
    }
};

// Each reader below reads the fields in the order they come and keeps the keys it knows; a required
// value read as null (or of another kind) is Unreadable, an optional one read as null is absent. Each
// fills a record (Quote, Invoice: dates parsed) or a wire model (dates as sent) alike.

// One line of a quote or an invoice; the same keys and rules for both.
template <class Line>
Line line(Object o, ListContext& context) {
    Line m;
    Required required(0x1FF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            m.id = v.id(), required.saw(0x1);
        } else if (key == "product_id") {
            m.productId = v.id(), required.saw(0x2);
        } else if (key == "product_name") {
            m.productName = context.shared(v), required.saw(0x4);
        } else if (key == "variant_id") {
            m.variantId = v.optionalId();
        } else if (key == "variant_attributes") {
            m.variantAttributes = context.optionalShared(v);
        } else if (key == "quantity") {
            m.quantity = v.number(), required.saw(0x8);
        } else if (key == "unit_price") {
            m.unitPrice = v.number(), required.saw(0x10);
        } else if (key == "discount_type") {
            m.discountType = context.word(v), required.saw(0x20);
        } else if (key == "discount_value") {
            m.discountValue = v.number(), required.saw(0x40);
        } else if (key == "tax_rate") {
            m.taxRate = v.number(), required.saw(0x80);
        } else if (key == "subtotal") {
            m.subtotal = v.number(), required.saw(0x100);
        }
    });
    required.check();
    return m;
}

// A list of objects, each read by `one`.
template <class Element, class One>
std::vector<Element> elements(Value v, One one) {
    std::vector<Element> out;
    v.eachObject([&](std::size_t n) { out.reserve(n); }, [&](Object o) { out.push_back(one(o)); });
    return out;
}

template <class Line>
std::vector<Line> lines(Value v, ListContext& context) {
    return elements<Line>(v, [&](Object o) { return line<Line>(o, context); });
}

template <class Q>
Q quote(Object o, ListContext& context) {
    Q q;
    Required required(0x3FF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            q.id = v.id(), required.saw(0x1);
        } else if (key == "quote_number") {
            q.quoteNumber = v.text(), required.saw(0x2);
        } else if (key == "customer_id") {
            q.customerId = v.optionalId();
        } else if (key == "customer_name") {
            q.customerName = context.optionalShared(v);
        } else if (key == "quote_date") {
            context.date(v, q.quoteDate), required.saw(0x4);
        } else if (key == "valid_until") {
            context.date(v, q.validUntil), required.saw(0x8);
        } else if (key == "status") {
            q.status = context.word(v), required.saw(0x10);
        } else if (key == "subtotal") {
            q.subtotal = v.number(), required.saw(0x20);
        } else if (key == "tax_amount") {
            q.taxAmount = v.number(), required.saw(0x40);
        } else if (key == "discount_amount") {
            q.discountAmount = v.number(), required.saw(0x80);
        } else if (key == "total") {
            q.total = v.number(), required.saw(0x100);
        } else if (key == "notes") {
            q.notes = context.optionalShared(v, json::kLongTextLimit);
        } else if (key == "terms") {
            q.terms = context.optionalShared(v, json::kLongTextLimit);
        } else if (key == "items") {
            q.items = lines<typename decltype(q.items)::value_type>(v, context), required.saw(0x200);
        }
    });
    required.check();
    return q;
}

template <class P>
P payment(Object o, ListContext& context) {
    P p;
    Required required(0xF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            p.id = v.id(), required.saw(0x1);
        } else if (key == "payment_date") {
            context.date(v, p.paymentDate), required.saw(0x2);
        } else if (key == "amount") {
            p.amount = v.number(), required.saw(0x4);
        } else if (key == "payment_method") {
            p.paymentMethod = context.word(v), required.saw(0x8);
        } else if (key == "reference") {
            p.reference = context.optionalShared(v);
        } else if (key == "notes") {
            p.notes = context.optionalShared(v, json::kLongTextLimit);
        }
    });
    required.check();
    return p;
}

template <class I>
I invoice(Object o, ListContext& context) {
    I m;
    Required required(0x1FFF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            m.id = v.id(), required.saw(0x1);
        } else if (key == "invoice_number") {
            m.invoiceNumber = v.text(), required.saw(0x2);
        } else if (key == "customer_id") {
            m.customerId = v.optionalId();
        } else if (key == "customer_name") {
            m.customerName = context.optionalShared(v);
        } else if (key == "quote_id") {
            m.quoteId = v.optionalId();
        } else if (key == "invoice_date") {
            context.date(v, m.invoiceDate), required.saw(0x4);
        } else if (key == "due_date") {
            context.date(v, m.dueDate), required.saw(0x8);
        } else if (key == "status") {
            m.status = context.word(v), required.saw(0x10);
        } else if (key == "subtotal") {
            m.subtotal = v.number(), required.saw(0x20);
        } else if (key == "tax_amount") {
            m.taxAmount = v.number(), required.saw(0x40);
        } else if (key == "discount_amount") {
            m.discountAmount = v.number(), required.saw(0x80);
        } else if (key == "total") {
            m.total = v.number(), required.saw(0x100);
        } else if (key == "amount_paid") {
            m.amountPaid = v.number(), required.saw(0x200);
        } else if (key == "balance_due") {
            m.balanceDue = v.number(), required.saw(0x400);
        } else if (key == "notes") {
            m.notes = context.optionalShared(v, json::kLongTextLimit);
        } else if (key == "terms") {
            m.terms = context.optionalShared(v, json::kLongTextLimit);
        } else if (key == "items") {
            m.items = lines<typename decltype(m.items)::value_type>(v, context), required.saw(0x800);
        } else if (key == "payments") {
            using Payment = typename decltype(m.payments)::value_type;
            m.payments = elements<Payment>(v, [&](Object p) { return payment<Payment>(p, context); });
            required.saw(0x1000);
        }
    });
    required.check();
    return m;
}

template <class Record, class One>
std::optional<std::vector<Record>> read(const QByteArray& bytes, bool envelope, One one) {
    std::vector<Record> out;
    ListContext context;
    const bool read = readList(
        bytes, envelope ? ListShape::Envelope : ListShape::Bare, [&](std::size_t n) { out.reserve(n); },
        [&](Object row) { out.push_back(one(row, context)); });
    if (!read) return std::nullopt;
    return out;
}

// --- Writing ------------------------------------------------------------------------------------

using Writer = json::JsonWriter;

template <class Model>
void writeLines(Writer& w, const std::vector<Model>& items) {
    w.key("items").open('[');
    for (const Model& m : items) {
        w.open('{');
        w.key("id").integer(m.id);
        w.key("product_id").integer(m.productId);
        w.key("product_name").text(m.productName);
        w.key("variant_id").optionalInteger(m.variantId);
        w.key("variant_attributes").optionalText(m.variantAttributes);
        w.key("quantity").number(m.quantity);
        w.key("unit_price").number(m.unitPrice);
        w.key("discount_type").text(m.discountType);
        w.key("discount_value").number(m.discountValue);
        w.key("tax_rate").number(m.taxRate);
        w.key("subtotal").number(m.subtotal);
        w.close('}');
    }
    w.close(']');
}

}  // namespace

std::optional<std::vector<QuoteModel>> readQuotes(const QByteArray& bytes, bool envelope) {
    return read<QuoteModel>(bytes, envelope, &quote<QuoteModel>);
}

std::optional<std::vector<InvoiceModel>> readInvoices(const QByteArray& bytes, bool envelope) {
    return read<InvoiceModel>(bytes, envelope, &invoice<InvoiceModel>);
}

std::optional<std::vector<Quote>> readQuoteRecords(const QByteArray& bytes, bool envelope) {
    return read<Quote>(bytes, envelope, &quote<Quote>);
}

std::optional<std::vector<Invoice>> readInvoiceRecords(const QByteArray& bytes, bool envelope) {
    return read<Invoice>(bytes, envelope, &invoice<Invoice>);
}

QByteArray writeQuotes(const std::vector<QuoteModel>& quotes) {
    Writer w(quotes.size() * 2048);
    w.open('[');
    for (const QuoteModel& q : quotes) {
        w.open('{');
        w.key("id").integer(q.id);
        w.key("quote_number").text(q.quoteNumber);
        w.key("customer_id").optionalInteger(q.customerId);
        w.key("customer_name").optionalText(q.customerName);
        w.key("quote_date").text(q.quoteDate);
        w.key("valid_until").text(q.validUntil);
        w.key("status").text(q.status);
        w.key("subtotal").number(q.subtotal);
        w.key("tax_amount").number(q.taxAmount);
        w.key("discount_amount").number(q.discountAmount);
        w.key("total").number(q.total);
        w.key("notes").optionalText(q.notes);
        w.key("terms").optionalText(q.terms);
        writeLines(w, q.items);
        w.close('}');
    }
    w.close(']');
    return w.take();
}

QByteArray writeInvoices(const std::vector<InvoiceModel>& invoices) {
    Writer w(invoices.size() * 2560);
    w.open('[');
    for (const InvoiceModel& v : invoices) {
        w.open('{');
        w.key("id").integer(v.id);
        w.key("invoice_number").text(v.invoiceNumber);
        w.key("customer_id").optionalInteger(v.customerId);
        w.key("customer_name").optionalText(v.customerName);
        w.key("quote_id").optionalInteger(v.quoteId);
        w.key("invoice_date").text(v.invoiceDate);
        w.key("due_date").text(v.dueDate);
        w.key("status").text(v.status);
        w.key("subtotal").number(v.subtotal);
        w.key("tax_amount").number(v.taxAmount);
        w.key("discount_amount").number(v.discountAmount);
        w.key("total").number(v.total);
        w.key("amount_paid").number(v.amountPaid);
        w.key("balance_due").number(v.balanceDue);
        w.key("notes").optionalText(v.notes);
        w.key("terms").optionalText(v.terms);
        writeLines(w, v.items);
        w.key("payments").open('[');
        for (const InvoicePaymentModel& p : v.payments) {
            w.open('{');
            w.key("id").integer(p.id);
            w.key("payment_date").text(p.paymentDate);
            w.key("amount").number(p.amount);
            w.key("payment_method").text(p.paymentMethod);
            w.key("reference").optionalText(p.reference);
            w.key("notes").optionalText(p.notes);
            w.close('}');
        }
        w.close(']');
        w.close('}');
    }
    w.close(']');
    return w.take();
}

}  // namespace kv::sales_lists
