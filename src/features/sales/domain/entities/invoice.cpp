#include "features/sales/domain/entities/invoice.h"

#include <tuple>

#include "core/util/record_support.h"
#include "features/sales/domain/entities/document_line.h"

namespace kv {

namespace {

// The fields that decide equality and the hash, in their declared order.
auto fields(const InvoiceItem& i) {
    return std::tie(i.id, i.productId, i.productName, i.variantId, i.variantAttributes, i.quantity,
                    i.unitPrice, i.discountType, i.discountValue, i.taxRate, i.subtotal);
}

auto fields(const InvoicePayment& p) {
    return std::tie(p.id, p.paymentDate, p.amount, p.paymentMethod, p.reference, p.notes);
}

auto fields(const Invoice& v) {
    return std::tie(v.id, v.invoiceNumber, v.customerId, v.customerName, v.quoteId, v.invoiceDate, v.dueDate,
                    v.status, v.subtotal, v.taxAmount, v.discountAmount, v.total, v.amountPaid, v.balanceDue,
                    v.notes, v.terms, v.items, v.payments);
}

}  // namespace

double InvoiceItem::lineTotal() const {
    return documentLineTotal(quantity, unitPrice, discountType, discountValue, taxRate);
}

QString InvoiceItem::toString() const {
    return record::TextForm("InvoiceItem")
        .field("id", id)
        .field("productId", productId)
        .field("productName", productName)
        .field("variantId", variantId)
        .field("variantAttributes", variantAttributes)
        .field("quantity", quantity)
        .field("unitPrice", unitPrice)
        .field("discountType", discountType)
        .field("discountValue", discountValue)
        .field("taxRate", taxRate)
        .field("subtotal", subtotal)
        .done();
}

bool InvoicePayment::operator==(const InvoicePayment& other) const {
    return record::sameFields(fields(*this), fields(other));
}

QString InvoicePayment::toString() const {
    return record::TextForm("InvoicePayment")
        .field("id", id)
        .field("paymentDate", paymentDate)
        .field("amount", amount)
        .field("paymentMethod", paymentMethod)
        .field("reference", reference)
        .field("notes", notes)
        .done();
}

bool Invoice::canDelete() const {
    return status != QLatin1String(kPaid) && status != QLatin1String(kPartial);
}

bool Invoice::isOverdue() const {
    return isOverdueAt(QDateTime::currentDateTime());
}

bool Invoice::isOverdueAt(const QDateTime& now) const {
    return status == QLatin1String(kUnpaid) && now > dueDate;
}

bool Invoice::operator==(const Invoice& other) const {
    return record::sameFields(fields(*this), fields(other));
}

QString Invoice::toString() const {
    return record::TextForm("Invoice")
        .field("id", id)
        .field("invoiceNumber", invoiceNumber)
        .field("customerId", customerId)
        .field("customerName", customerName)
        .field("quoteId", quoteId)
        .field("invoiceDate", invoiceDate)
        .field("dueDate", dueDate)
        .field("status", status)
        .field("subtotal", subtotal)
        .field("taxAmount", taxAmount)
        .field("discountAmount", discountAmount)
        .field("total", total)
        .field("amountPaid", amountPaid)
        .field("balanceDue", balanceDue)
        .field("notes", notes)
        .field("terms", terms)
        .field("items", items)
        .field("payments", payments)
        .done();
}

std::size_t qHash(const InvoiceItem& item, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("InvoiceItem", seed), fields(item));
}

std::size_t qHash(const InvoicePayment& payment, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("InvoicePayment", seed), fields(payment));
}

std::size_t qHash(const Invoice& invoice, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("Invoice", seed), fields(invoice));
}

}  // namespace kv
