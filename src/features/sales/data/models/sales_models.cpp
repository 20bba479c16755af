/*
 * Carries quotes, invoices and their payments between three forms: JSON, models that hold dates as
 * text, and entities that hold them as QDateTime. fromJson reads an object through Fields, and the
 * first key that breaks a rule throws, so no half-read model comes back. toJson writes the same
 * keys that fromJson reads; a key changed on one side must change on the other. toEntity copies
 * the values and parses the dates, the one step there that can refuse a value. Quote and invoice
 * lines share one set of templates.
 */
#include "features/sales/data/models/sales_models.h"

#include "core/errors/exceptions.h"
#include "core/json/json_fields.h"
#include "features/sales/data/iso_date_time.h"

namespace kv {
namespace {

using json::Fields;

// A server's id: any JSON number, its fraction dropped (7.0 is 7), above 0 and within 64 bits.
std::optional<std::int64_t> optionalId(const Fields& f, std::string_view key) {
    const Json* v = json::valueAt(f.object(), key);
    if (!v) return std::nullopt;
    if (!v->is_number()) f.fail(key, "must be a number");
    const auto whole = json::asWholeNumber(*v);
    // The test is on the whole part, so 0.5 becomes 0 and is refused.
    if (!whole || *whole <= 0) f.fail(key, "is out of range");
    return whole;
}

// Relies on fail throwing: past it the key has a value, so optionalId either throws or returns an
// id, and the dereference does not meet an empty optional.
std::int64_t requiredId(const Fields& f, std::string_view key) {
    if (!f.hasValue(key)) f.fail(key, "is missing");
    return *optionalId(f, key);
}

// A required list of objects, each read by `read`.
template <class Model>
std::vector<Model> readList(const Fields& f, std::string_view key, ErrorKind kind) {
    // A missing key fails, while an empty list is accepted and gives an empty vector.
    if (!f.hasValue(key)) f.fail(key, "is missing");
    const Json& list = f.raw(key);
    if (!list.is_array()) f.fail(key, "must be a list");
    std::vector<Model> out;
    out.reserve(list.size());
    // Elements keep their order. A throw from one passes straight through, so one bad element
    // fails the record that holds the list.
    for (const Json& element : list) out.push_back(Model::fromJson(element, kind));
    return out;
}

template <class Model>
Json writeList(const std::vector<Model>& models) {
    // Starts as an array so that an empty vector is written as [], which readList accepts; a
    // default Json is null and would be refused.
    Json list = Json::array();
    for (const Model& m : models) list.push_back(m.toJson());
    return list;
}

// Parses a date kept as text, or throws an error of the caller's kind that names the record (what)
// and the key, as in: Unreadable quote 12: "quote_date" is not an ISO-8601 date.
QDateTime dateOf(const QString& text, const char* key, const QString& what, ErrorKind kind) {
    const std::optional<QDateTime> at = parseIsoDateTime(text);
    if (!at)
        throw Exception(QStringLiteral("%1: \"%2\" is not an ISO-8601 date").arg(what, QLatin1String(key)),
                        kind);
    return *at;
}

// Quote and invoice lines have the same keys and rules.
template <class Model>
Model readLine(const Json& object, ErrorKind kind, const char* what) {
    // The name carries no id, so an error in a line tells which sort of line it was, but not which
    // one.
    const Fields f(object, QString::fromLatin1(what), kind);
    // Braced initialisers run in written order, so with several bad keys the first one listed here
    // is reported. The names must also follow the order in which Model declares its members.
    return Model{
        .id = requiredId(f, "id"),
        .productId = requiredId(f, "product_id"),
        .productName = f.text("product_name"),
        .variantId = optionalId(f, "variant_id"),
        .variantAttributes = f.optionalText("variant_attributes"),
        .quantity = f.number("quantity"),
        .unitPrice = f.number("unit_price"),
        .discountType = f.text("discount_type"),
        .discountValue = f.number("discount_value"),
        .taxRate = f.number("tax_rate"),
        .subtotal = f.number("subtotal"),
    };
}

// Mirrors readLine key for key. An absent variant id or attribute text is written as null, not
// left out. toStdString gives UTF-8, the encoding JSON strings need.
template <class Model>
Json writeLine(const Model& m) {
    return Json{
        {"id", m.id},
        {"product_id", m.productId},
        {"product_name", m.productName.toStdString()},
        {"variant_id", json::valueOrNull(m.variantId)},
        {"variant_attributes", json::textOrNull(m.variantAttributes)},
        {"quantity", m.quantity},
        {"unit_price", m.unitPrice},
        {"discount_type", m.discountType.toStdString()},
        {"discount_value", m.discountValue},
        {"tax_rate", m.taxRate},
        {"subtotal", m.subtotal},
    };
}

// Entity comes first because it appears only in the return type and must be named by the caller,
// while Model is deduced. A line holds no dates, so nothing is parsed and no ErrorKind is taken.
template <class Entity, class Model>
Entity lineEntity(const Model& m) {
    return Entity{
        .id = m.id,
        .productId = m.productId,
        .productName = m.productName,
        .variantId = m.variantId,
        .variantAttributes = m.variantAttributes,
        .quantity = m.quantity,
        .unitPrice = m.unitPrice,
        .discountType = m.discountType,
        .discountValue = m.discountValue,
        .taxRate = m.taxRate,
        .subtotal = m.subtotal,
    };
}

}  // namespace

// Apart from the model type, the text that heads the error messages is all that differs from the
// invoice line's version.
QuoteItemModel QuoteItemModel::fromJson(const Json& object, ErrorKind kind) {
    return readLine<QuoteItemModel>(object, kind, "Unreadable quote line");
}
Json QuoteItemModel::toJson() const {
    return writeLine(*this);
}
QuoteItem QuoteItemModel::toEntity() const {
    return lineEntity<QuoteItem>(*this);
}

InvoiceItemModel InvoiceItemModel::fromJson(const Json& object, ErrorKind kind) {
    return readLine<InvoiceItemModel>(object, kind, "Unreadable invoice line");
}
Json InvoiceItemModel::toJson() const {
    return writeLine(*this);
}
InvoiceItem InvoiceItemModel::toEntity() const {
    return lineEntity<InvoiceItem>(*this);
}

QuoteModel QuoteModel::fromJson(const Json& object, ErrorKind kind) {
    // Not const, because identify changes the name used in errors once the id is known.
    Fields f(object, QStringLiteral("Unreadable quote"), kind);
    // Read before the rest so that later errors can name the quote: a bad total in quote 12 is
    // reported under "Unreadable quote 12", a bad id under "Unreadable quote" alone.
    const std::int64_t id = requiredId(f, "id");
    f.identify(QStringLiteral("Unreadable quote %1").arg(id));
    // The sums are taken as sent and not worked out again from the lines. notes and terms are read
    // with kLongTextLimit in place of the default limit.
    return QuoteModel{
        .id = id,
        .quoteNumber = f.text("quote_number"),
        .customerId = optionalId(f, "customer_id"),
        .customerName = f.optionalText("customer_name"),
        .quoteDate = f.text("quote_date"),
        .validUntil = f.text("valid_until"),
        .status = f.text("status"),
        .subtotal = f.number("subtotal"),
        .taxAmount = f.number("tax_amount"),
        .discountAmount = f.number("discount_amount"),
        .total = f.number("total"),
        .notes = f.optionalText("notes", json::kLongTextLimit),
        .terms = f.optionalText("terms", json::kLongTextLimit),
        .items = readList<QuoteItemModel>(f, "items", kind),
    };
}

// items is written even when there are no lines, because fromJson requires the key.
Json QuoteModel::toJson() const {
    return Json{
        {"id", id},
        {"quote_number", quoteNumber.toStdString()},
        {"customer_id", json::valueOrNull(customerId)},
        {"customer_name", json::textOrNull(customerName)},
        {"quote_date", quoteDate.toStdString()},
        {"valid_until", validUntil.toStdString()},
        {"status", status.toStdString()},
        {"subtotal", subtotal},
        {"tax_amount", taxAmount},
        {"discount_amount", discountAmount},
        {"total", total},
        {"notes", json::textOrNull(notes)},
        {"terms", json::textOrNull(terms)},
        {"items", writeList(items)},
    };
}

Quote QuoteModel::toEntity(ErrorKind kind) const {
    // Same wording as in fromJson, so a date that fails here is reported under the same name as a
    // key that fails there.
    const QString what = QStringLiteral("Unreadable quote %1").arg(id);
    // With two bad dates quote_date is the one reported, being parsed first. A throw leaves the
    // model as it was.
    Quote q{
        .id = id,
        .quoteNumber = quoteNumber,
        .customerId = customerId,
        .customerName = customerName,
        .quoteDate = dateOf(quoteDate, "quote_date", what, kind),
        .validUntil = dateOf(validUntil, "valid_until", what, kind),
        .status = status,
        .subtotal = subtotal,
        .taxAmount = taxAmount,
        .discountAmount = discountAmount,
        .total = total,
        .notes = notes,
        .terms = terms,
        .items = {},
    };
    q.items.reserve(items.size());
    for (const auto& item : items) q.items.push_back(item.toEntity());
    return q;
}

InvoicePaymentModel InvoicePaymentModel::fromJson(const Json& object, ErrorKind kind) {
    // Unlike a quote or an invoice, a payment does not add its id to this name, so a bad key is
    // reported without it; toEntity does name the id.
    const Fields f(object, QStringLiteral("Unreadable invoice payment"), kind);
    return InvoicePaymentModel{
        .id = requiredId(f, "id"),
        .paymentDate = f.text("payment_date"),
        .amount = f.number("amount"),
        .paymentMethod = f.text("payment_method"),
        .reference = f.optionalText("reference"),
        .notes = f.optionalText("notes", json::kLongTextLimit),
    };
}

Json InvoicePaymentModel::toJson() const {
    return Json{
        {"id", id},
        {"payment_date", paymentDate.toStdString()},
        {"amount", amount},
        {"payment_method", paymentMethod.toStdString()},
        {"reference", json::textOrNull(reference)},
        {"notes", json::textOrNull(notes)},
    };
}

InvoicePayment InvoicePaymentModel::toEntity(ErrorKind kind) const {
    return InvoicePayment{
        .id = id,
        .paymentDate = dateOf(paymentDate, "payment_date",
                              QStringLiteral("Unreadable invoice payment %1").arg(id), kind),
        .amount = amount,
        .paymentMethod = paymentMethod,
        .reference = reference,
        .notes = notes,
    };
}

// Follows the steps of QuoteModel::fromJson: the id, then the name for errors, then the other
// keys.
InvoiceModel InvoiceModel::fromJson(const Json& object, ErrorKind kind) {
    Fields f(object, QStringLiteral("Unreadable invoice"), kind);
    const std::int64_t id = requiredId(f, "id");
    f.identify(QStringLiteral("Unreadable invoice %1").arg(id));
    // payments is required just as items is: an invoice without payments must carry an empty list.
    // amount_paid and balance_due are taken as sent and not compared with the payments read.
    return InvoiceModel{
        .id = id,
        .invoiceNumber = f.text("invoice_number"),
        .customerId = optionalId(f, "customer_id"),
        .customerName = f.optionalText("customer_name"),
        .quoteId = optionalId(f, "quote_id"),
        .invoiceDate = f.text("invoice_date"),
        .dueDate = f.text("due_date"),
        .status = f.text("status"),
        .subtotal = f.number("subtotal"),
        .taxAmount = f.number("tax_amount"),
        .discountAmount = f.number("discount_amount"),
        .total = f.number("total"),
        .amountPaid = f.number("amount_paid"),
        .balanceDue = f.number("balance_due"),
        .notes = f.optionalText("notes", json::kLongTextLimit),
        .terms = f.optionalText("terms", json::kLongTextLimit),
        .items = readList<InvoiceItemModel>(f, "items", kind),
        .payments = readList<InvoicePaymentModel>(f, "payments", kind),
    };
}

// Both lists are written even when empty, since fromJson refuses an invoice that lacks either.
Json InvoiceModel::toJson() const {
    return Json{
        {"id", id},
        {"invoice_number", invoiceNumber.toStdString()},
        {"customer_id", json::valueOrNull(customerId)},
        {"customer_name", json::textOrNull(customerName)},
        {"quote_id", json::valueOrNull(quoteId)},
        {"invoice_date", invoiceDate.toStdString()},
        {"due_date", dueDate.toStdString()},
        {"status", status.toStdString()},
        {"subtotal", subtotal},
        {"tax_amount", taxAmount},
        {"discount_amount", discountAmount},
        {"total", total},
        {"amount_paid", amountPaid},
        {"balance_due", balanceDue},
        {"notes", json::textOrNull(notes)},
        {"terms", json::textOrNull(terms)},
        {"items", writeList(items)},
        {"payments", writeList(payments)},
    };
}

// Parses invoice_date, then due_date, then the payments' dates in list order; the first bad one
// throws and no Invoice is returned.
Invoice InvoiceModel::toEntity(ErrorKind kind) const {
    const QString what = QStringLiteral("Unreadable invoice %1").arg(id);
    Invoice v{
        .id = id,
        .invoiceNumber = invoiceNumber,
        .customerId = customerId,
        .customerName = customerName,
        .quoteId = quoteId,
        .invoiceDate = dateOf(invoiceDate, "invoice_date", what, kind),
        .dueDate = dateOf(dueDate, "due_date", what, kind),
        .status = status,
        .subtotal = subtotal,
        .taxAmount = taxAmount,
        .discountAmount = discountAmount,
        .total = total,
        .amountPaid = amountPaid,
        .balanceDue = balanceDue,
        .notes = notes,
        .terms = terms,
        .items = {},
        .payments = {},
    };
    v.items.reserve(items.size());
    for (const auto& item : items) v.items.push_back(item.toEntity());
    v.payments.reserve(payments.size());
    // kind is passed on because a payment has a date of its own. If that date fails, the error
    // names the payment's id, not the invoice's.
    for (const auto& payment : payments) v.payments.push_back(payment.toEntity(kind));
    return v;
}

}  // namespace kv
