/*
 * Moves a quote line between its stored, catalogue, edited and sent forms, and holds the small
 * number, text and date rules that go with it. A line comes in through fromProduct or
 * fromQuoteItem with its price and discount as plain doubles, and leaves through toInput, where
 * both become ExactAmount again. The free functions keep no state, so they can be called in any
 * order; the cart's quote and the preview dialog use some of them too.
 */
#include "features/sales/presentation/quote_editor/quote_item_draft.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/app_translations.h"

namespace kv {

QuoteItemInput QuoteItemDraft::toInput(bool withTax) const {
    return QuoteItemInput{.productId = productId,
                          .variantId = variantId,
                          .quantity = quantity,
                          .unitPrice = ExactAmount::of(unitPrice),
                          .discountType = discountType,
                          .discountValue = ExactAmount::of(discountValue),
                          .taxRate = withTax ? taxRate : 0,
                          .productName = productName};
}

QuoteItemDraft QuoteItemDraft::fromQuoteItem(const QuoteItem& item) {
    QString name = item.productName;
    // A missing description and an empty one are treated alike, so no name ends in empty brackets.
    if (item.variantAttributes && !item.variantAttributes->isEmpty()) {
        name += QStringLiteral(" (") + *item.variantAttributes + QLatin1Char(')');
    }
    return QuoteItemDraft{.productId = item.productId,
                          .productName = name,
                          .variantId = item.variantId,
                          .quantity = item.quantity,
                          .unitPrice = item.unitPrice.toDouble(),
                          .taxRate = item.taxRate,
                          .discountType = item.discountType,
                          .discountValue = item.discountValue.toDouble()};
}

QuoteItemDraft QuoteItemDraft::fromProduct(const Product& product, const QString& languageCode) {
    return QuoteItemDraft{.productId = product.id,
                          .productName = product.localizedName(languageCode),
                          .variantId = std::nullopt,
                          .quantity = 1,
                          .unitPrice = netOfTax(product.price, product.taxRate),
                          .taxRate = product.taxRate,
                          .discountType = QStringLiteral("amount"),
                          .discountValue = 0};
}

double netOfTax(double taxIncludedPrice, double taxRate) {
    const double net = taxIncludedPrice / (1 + taxRate / 100);
    // Scaling by 10000 around the rounding keeps four decimals: 10.00 at 20 % is 8.33333…, which
    // rounds to 83333 and gives 8.3333.
    return std::round(net * 10000) / 10000;
}

ExactAmount exactNetOfTax(double taxIncludedPrice, double taxRate) {
    // price × 100 ÷ (100 + rate): the rate as it was written, 5.5 as 5.5.
    const ExactAmount hundred = ExactAmount::of(100.0);
    // The division comes last, after both exact operands are complete: 9.99 × 100 is 999, and 999
    // ÷ 120 is 8.325.
    return (ExactAmount::of(taxIncludedPrice) * hundred).dividedBy(hundred + ExactAmount::of(taxRate));
}

QString plainNumber(double value) {
    return QString::number(value, 'g', 15);
}

QString quantityText(double quantity) {
    // The bound keeps the cast within long long; a larger, infinite or NaN value goes to the
    // fixed-decimal text below.
    if (quantity == std::floor(quantity) && std::abs(quantity) < 1e15) {
        return QString::number(static_cast<long long>(quantity));
    }
    return QString::number(quantity, 'f', 2);
}

bool carriesTax(const Quote& quote) {
    if (quote.items.empty()) return quote.taxAmount > Money();
    // One taxed line is enough, even if its discount leaves nothing to tax.
    return std::any_of(quote.items.begin(), quote.items.end(),
                       [](const QuoteItem& i) { return i.taxRate > 0; });
}

std::optional<QString> quoteDatesProblem(const QDate& quoteDate, const QDate& validUntil) {
    //% "The valid until date cannot be before the quote date"
    if (validUntil < quoteDate) return kv::tr("quote_valid_until_before");
    // Two equal days get here, so a quote may end on the day it is made.
    return std::nullopt;
}

bool isBackOfficeCustomer(std::int64_t customerId) {
    return customerId > 0;
}

QString unsyncedCustomerMessage(const QString& name) {
    //% "%1 was added at the till and is not on the back office yet. They can be quoted once a sale to them has been sent."
    return kv::tr("quote_customer_not_on_back_office").arg(name);
}

}  // namespace kv
