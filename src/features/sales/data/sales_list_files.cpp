#include "features/sales/data/sales_list_files.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/json/json.h"
#include "core/json/json_fields.h"
#include "core/json/one_pass_reader.h"

namespace kv::sales_lists {
namespace {

using namespace json::one_pass;

// Each reader below reads the fields in the order they come and keeps the keys it knows; a required
// value read as null (or of another kind) is Unreadable, an optional one read as null is absent.

// One line of a quote or an invoice; the same keys and rules for both.
template <class Model>
Model line(Object o) {
    Model m;
    Required required(0x1FF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            m.id = v.id(), required.saw(0x1);
        } else if (key == "product_id") {
            m.productId = v.id(), required.saw(0x2);
        } else if (key == "product_name") {
            m.productName = v.text(), required.saw(0x4);
        } else if (key == "variant_id") {
            m.variantId = v.optionalId();
        } else if (key == "variant_attributes") {
            m.variantAttributes = v.optionalText();
        } else if (key == "quantity") {
            m.quantity = v.number(), required.saw(0x8);
        } else if (key == "unit_price") {
            m.unitPrice = v.number(), required.saw(0x10);
        } else if (key == "discount_type") {
            m.discountType = v.text(), required.saw(0x20);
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

template <class Model>
std::vector<Model> lines(Value v) {
    std::vector<Model> out;
    v.eachObject([&](std::size_t n) { out.reserve(n); }, [&](Object o) { out.push_back(line<Model>(o)); });
    return out;
}

QuoteModel quote(Object o) {
    QuoteModel q;
    Required required(0x3FF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            q.id = v.id(), required.saw(0x1);
        } else if (key == "quote_number") {
            q.quoteNumber = v.text(), required.saw(0x2);
        } else if (key == "customer_id") {
            q.customerId = v.optionalId();
        } else if (key == "customer_name") {
            q.customerName = v.optionalText();
        } else if (key == "quote_date") {
            q.quoteDate = v.text(), required.saw(0x4);
        } else if (key == "valid_until") {
            q.validUntil = v.text(), required.saw(0x8);
        } else if (key == "status") {
            q.status = v.text(), required.saw(0x10);
        } else if (key == "subtotal") {
            q.subtotal = v.number(), required.saw(0x20);
        } else if (key == "tax_amount") {
            q.taxAmount = v.number(), required.saw(0x40);
        } else if (key == "discount_amount") {
            q.discountAmount = v.number(), required.saw(0x80);
        } else if (key == "total") {
            q.total = v.number(), required.saw(0x100);
        } else if (key == "notes") {
            q.notes = v.optionalText(json::kLongTextLimit);
        } else if (key == "terms") {
            q.terms = v.optionalText(json::kLongTextLimit);
        } else if (key == "items") {
            q.items = lines<QuoteItemModel>(v), required.saw(0x200);
        }
    });
    required.check();
    return q;
}

InvoicePaymentModel payment(Object o) {
    InvoicePaymentModel p;
    Required required(0xF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            p.id = v.id(), required.saw(0x1);
        } else if (key == "payment_date") {
            p.paymentDate = v.text(), required.saw(0x2);
        } else if (key == "amount") {
            p.amount = v.number(), required.saw(0x4);
        } else if (key == "payment_method") {
            p.paymentMethod = v.text(), required.saw(0x8);
        } else if (key == "reference") {
            p.reference = v.optionalText();
        } else if (key == "notes") {
            p.notes = v.optionalText(json::kLongTextLimit);
        }
    });
    required.check();
    return p;
}

InvoiceModel invoice(Object o) {
    InvoiceModel m;
    Required required(0x1FFF);
    o.eachField([&](std::string_view key, Value v) {
        if (key == "id") {
            m.id = v.id(), required.saw(0x1);
        } else if (key == "invoice_number") {
            m.invoiceNumber = v.text(), required.saw(0x2);
        } else if (key == "customer_id") {
            m.customerId = v.optionalId();
        } else if (key == "customer_name") {
            m.customerName = v.optionalText();
        } else if (key == "quote_id") {
            m.quoteId = v.optionalId();
        } else if (key == "invoice_date") {
            m.invoiceDate = v.text(), required.saw(0x4);
        } else if (key == "due_date") {
            m.dueDate = v.text(), required.saw(0x8);
        } else if (key == "status") {
            m.status = v.text(), required.saw(0x10);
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
            m.notes = v.optionalText(json::kLongTextLimit);
        } else if (key == "terms") {
            m.terms = v.optionalText(json::kLongTextLimit);
        } else if (key == "items") {
            m.items = lines<InvoiceItemModel>(v), required.saw(0x800);
        } else if (key == "payments") {
            std::vector<InvoicePaymentModel> payments;
            v.eachObject([&](std::size_t n) { payments.reserve(n); },
                         [&](Object p) { payments.push_back(payment(p)); });
            m.payments = std::move(payments), required.saw(0x1000);
        }
    });
    required.check();
    return m;
}

template <class Model>
std::optional<std::vector<Model>> read(const QByteArray& bytes, bool envelope, Model (*one)(Object)) {
    std::vector<Model> out;
    const bool read = readList(
        bytes, envelope ? ListShape::Envelope : ListShape::Bare, [&](std::size_t n) { out.reserve(n); },
        [&](Object row) { out.push_back(one(row)); });
    if (!read) return std::nullopt;
    return out;
}

// --- Writing ------------------------------------------------------------------------------------

class Writer {
public:
    explicit Writer(std::size_t reserve) { out_.reserve(static_cast<qsizetype>(reserve)); }

    void open(char c) {
        comma();
        out_ += c;
        first_ = true;
    }
    void close(char c) {
        out_ += c;
        first_ = false;
    }
    Writer& key(std::string_view k) {
        comma();
        out_ += '"';
        out_.append(k.data(), static_cast<qsizetype>(k.size()));
        out_ += "\":";
        first_ = true;  // the value takes no comma
        return *this;
    }
    void integer(std::int64_t v) {
        comma();
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        out_.append(buffer, end - buffer);
    }
    void number(double v) {
        comma();
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        out_.append(buffer, end - buffer);
        // A whole amount is written as the JSON library writes it: 945.0, never 945.
        if (std::string_view(buffer, static_cast<std::size_t>(end - buffer)).find_first_of(".e") ==
            std::string_view::npos)
            out_ += ".0";
    }
    void null() {
        comma();
        out_ += "null";
    }
    void text(const QString& s) {
        comma();
        // Most texts are plain ASCII with nothing to escape: written as they are, with no copy of
        // them made first.
        const qsizetype at = out_.size();
        out_ += '"';
        bool plain = true;
        for (const QChar c : s) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\') {
                plain = false;
                break;
            }
            out_ += static_cast<char>(u);
        }
        if (plain) {
            out_ += '"';
            return;
        }
        out_.resize(at);
        const QByteArray utf8 = s.toUtf8();
        out_ += '"';
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += c;
            } else if (c == '\n') {
                out_ += "\\n";
            } else if (c == '\r') {
                out_ += "\\r";
            } else if (c == '\t') {
                out_ += "\\t";
            } else if (c == '\b') {
                out_ += "\\b";
            } else if (c == '\f') {
                out_ += "\\f";
            } else if (u < 0x20) {
                static const char kHex[] = "0123456789abcdef";
                out_ += "\\u00";
                out_ += kHex[u >> 4];
                out_ += kHex[u & 0xF];
            } else {
                out_ += c;
            }
        }
        out_ += '"';
    }
    void optionalText(const std::optional<QString>& s) { s ? text(*s) : null(); }
    void optionalInteger(const std::optional<std::int64_t>& v) { v ? integer(*v) : null(); }

    QByteArray take() { return std::move(out_); }

private:
    void comma() {
        if (!first_) out_ += ',';
        first_ = false;
    }

    QByteArray out_;
    bool first_ = true;
};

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
    return read<QuoteModel>(bytes, envelope, &quote);
}

std::optional<std::vector<InvoiceModel>> readInvoices(const QByteArray& bytes, bool envelope) {
    return read<InvoiceModel>(bytes, envelope, &invoice);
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
