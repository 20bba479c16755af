#include "features/sales/domain/entities/quote.h"

#include <tuple>

#include "core/util/record_support.h"
#include "features/sales/domain/entities/document_line.h"

namespace kv {

namespace {

// The fields that decide equality and the hash, in their declared order.
auto fields(const QuoteItem& i) {
    return std::tie(i.id, i.productId, i.productName, i.variantId, i.variantAttributes, i.quantity,
                    i.unitPrice, i.discountType, i.discountValue, i.taxRate, i.subtotal);
}

auto fields(const Quote& q) {
    return std::tie(q.id, q.quoteNumber, q.customerId, q.customerName, q.quoteDate, q.validUntil, q.status,
                    q.subtotal, q.taxAmount, q.discountAmount, q.total, q.notes, q.terms, q.items);
}

}  // namespace

double QuoteItem::lineTotal() const {
    return documentLineTotal(quantity, unitPrice, discountType, discountValue, taxRate);
}

QString QuoteItem::toString() const {
    return record::TextForm("QuoteItem")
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

bool Quote::canEdit() const {
    return status != QLatin1String(kConverted);
}

bool Quote::canConvert() const {
    return status == QLatin1String(kAccepted) || status == QLatin1String(kSent);
}

bool Quote::isExpired() const {
    return isExpiredAt(QDateTime::currentDateTime());
}

bool Quote::isExpiredAt(const QDateTime& now) const {
    return now > validUntil;
}

bool Quote::operator==(const Quote& other) const {
    return record::sameFields(fields(*this), fields(other));
}

QString Quote::toString() const {
    return record::TextForm("Quote")
        .field("id", id)
        .field("quoteNumber", quoteNumber)
        .field("customerId", customerId)
        .field("customerName", customerName)
        .field("quoteDate", quoteDate)
        .field("validUntil", validUntil)
        .field("status", status)
        .field("subtotal", subtotal)
        .field("taxAmount", taxAmount)
        .field("discountAmount", discountAmount)
        .field("total", total)
        .field("notes", notes)
        .field("terms", terms)
        .field("items", items)
        .done();
}

std::size_t qHash(const QuoteItem& item, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("QuoteItem", seed), fields(item));
}

std::size_t qHash(const Quote& quote, std::size_t seed) noexcept {
    return record::hashTuple(record::kindSeed("Quote", seed), fields(quote));
}

}  // namespace kv
