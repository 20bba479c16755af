#include "features/sales/data/sales_list_files.h"

#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/json/json.h"
#include "core/json/json_fields.h"

namespace kv::sales_lists {
namespace {

namespace dom = simdjson::dom;

// Anything the models' rules would not take at once.
struct Unreadable {};
[[noreturn]] void unreadable() {
    throw Unreadable{};
}

// The value under `key`, nothing when it is missing or null.
std::optional<dom::element> field(const dom::object& o, std::string_view key) {
    dom::element e;
    if (o.at_key(key).get(e) || e.is_null()) return std::nullopt;
    return e;
}
dom::element required(const dom::object& o, std::string_view key) {
    const auto e = field(o, key);
    if (!e) unreadable();
    return *e;
}

QString textOf(const dom::element& e, std::size_t limit) {
    std::string_view s;
    if (e.get_string().get(s) || s.size() > limit) unreadable();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
QString text(const dom::object& o, std::string_view key, std::size_t limit = json::kTextLimit) {
    return textOf(required(o, key), limit);
}
std::optional<QString> optionalText(const dom::object& o, std::string_view key,
                                    std::size_t limit = json::kTextLimit) {
    const auto e = field(o, key);
    if (!e) return std::nullopt;
    return textOf(*e, limit);
}

double number(const dom::object& o, std::string_view key) {
    const dom::element e = required(o, key);
    switch (e.type()) {
        case dom::element_type::INT64:
            return static_cast<double>(e.get_int64().value_unsafe());
        case dom::element_type::UINT64:
            return static_cast<double>(e.get_uint64().value_unsafe());
        case dom::element_type::DOUBLE:
            return e.get_double().value_unsafe();
        default:
            unreadable();
    }
}

// A server's id: a whole number above 0 within 64 bits, a real taken by its whole part.
std::int64_t idOf(const dom::element& e) {
    std::int64_t id = 0;
    switch (e.type()) {
        case dom::element_type::INT64:
            id = e.get_int64().value_unsafe();
            break;
        case dom::element_type::UINT64: {
            const std::uint64_t u = e.get_uint64().value_unsafe();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) unreadable();
            id = static_cast<std::int64_t>(u);
            break;
        }
        case dom::element_type::DOUBLE: {
            const double whole = std::trunc(e.get_double().value_unsafe());
            constexpr double kLimit = 9223372036854775808.0;  // 2^63
            if (!std::isfinite(whole) || whole < -kLimit || whole >= kLimit) unreadable();
            id = static_cast<std::int64_t>(whole);
            break;
        }
        default:
            unreadable();
    }
    if (id <= 0) unreadable();
    return id;
}
std::int64_t id(const dom::object& o, std::string_view key) {
    return idOf(required(o, key));
}
std::optional<std::int64_t> optionalId(const dom::object& o, std::string_view key) {
    const auto e = field(o, key);
    if (!e) return std::nullopt;
    return idOf(*e);
}

dom::array list(const dom::object& o, std::string_view key) {
    dom::array a;
    if (required(o, key).get_array().get(a)) unreadable();
    return a;
}
dom::object object(const dom::element& e) {
    dom::object o;
    if (e.get_object().get(o)) unreadable();
    return o;
}

template <class Model>
std::vector<Model> lines(const dom::object& document) {
    const dom::array items = list(document, "items");
    std::vector<Model> out;
    out.reserve(items.size());
    for (const dom::element item : items) {
        const dom::object o = object(item);
        out.push_back(Model{
            .id = id(o, "id"),
            .productId = id(o, "product_id"),
            .productName = text(o, "product_name"),
            .variantId = optionalId(o, "variant_id"),
            .variantAttributes = optionalText(o, "variant_attributes"),
            .quantity = number(o, "quantity"),
            .unitPrice = number(o, "unit_price"),
            .discountType = text(o, "discount_type"),
            .discountValue = number(o, "discount_value"),
            .taxRate = number(o, "tax_rate"),
            .subtotal = number(o, "subtotal"),
        });
    }
    return out;
}

QuoteModel quote(const dom::object& o) {
    return QuoteModel{
        .id = id(o, "id"),
        .quoteNumber = text(o, "quote_number"),
        .customerId = optionalId(o, "customer_id"),
        .customerName = optionalText(o, "customer_name"),
        .quoteDate = text(o, "quote_date"),
        .validUntil = text(o, "valid_until"),
        .status = text(o, "status"),
        .subtotal = number(o, "subtotal"),
        .taxAmount = number(o, "tax_amount"),
        .discountAmount = number(o, "discount_amount"),
        .total = number(o, "total"),
        .notes = optionalText(o, "notes", json::kLongTextLimit),
        .terms = optionalText(o, "terms", json::kLongTextLimit),
        .items = lines<QuoteItemModel>(o),
    };
}

InvoiceModel invoice(const dom::object& o) {
    InvoiceModel v{
        .id = id(o, "id"),
        .invoiceNumber = text(o, "invoice_number"),
        .customerId = optionalId(o, "customer_id"),
        .customerName = optionalText(o, "customer_name"),
        .quoteId = optionalId(o, "quote_id"),
        .invoiceDate = text(o, "invoice_date"),
        .dueDate = text(o, "due_date"),
        .status = text(o, "status"),
        .subtotal = number(o, "subtotal"),
        .taxAmount = number(o, "tax_amount"),
        .discountAmount = number(o, "discount_amount"),
        .total = number(o, "total"),
        .amountPaid = number(o, "amount_paid"),
        .balanceDue = number(o, "balance_due"),
        .notes = optionalText(o, "notes", json::kLongTextLimit),
        .terms = optionalText(o, "terms", json::kLongTextLimit),
        .items = lines<InvoiceItemModel>(o),
        .payments = {},
    };
    const dom::array payments = list(o, "payments");
    v.payments.reserve(payments.size());
    for (const dom::element payment : payments) {
        const dom::object p = object(payment);
        v.payments.push_back(InvoicePaymentModel{
            .id = id(p, "id"),
            .paymentDate = text(p, "payment_date"),
            .amount = number(p, "amount"),
            .paymentMethod = text(p, "payment_method"),
            .reference = optionalText(p, "reference"),
            .notes = optionalText(p, "notes", json::kLongTextLimit),
        });
    }
    return v;
}

template <class Model>
std::optional<std::vector<Model>> read(const QByteArray& bytes, bool envelope,
                                       Model (*one)(const dom::object&)) {
    dom::parser parser;
    // As deep as core/json lets any JSON from outside nest.
    if (parser.allocate(static_cast<std::size_t>(bytes.size()), kMaxJsonDepth)) return std::nullopt;
    const bool padded = bytes.capacity() - bytes.size() >= static_cast<qsizetype>(simdjson::SIMDJSON_PADDING);
    dom::element doc;
    if (parser.parse(bytes.constData(), static_cast<std::size_t>(bytes.size()), !padded).get(doc))
        return std::nullopt;
    try {
        dom::array rows;
        if (envelope) {
            const dom::object reply = object(doc);
            bool success = false;
            if (required(reply, "success").get_bool().get(success) || !success) return std::nullopt;
            rows = list(reply, "data");
        } else if (doc.get_array().get(rows)) {
            return std::nullopt;
        }
        std::vector<Model> out;
        out.reserve(rows.size());
        for (const dom::element row : rows) out.push_back(one(object(row)));
        return out;
    } catch (const Unreadable&) {
        return std::nullopt;
    }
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
