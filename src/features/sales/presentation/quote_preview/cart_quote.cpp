/*
 * Builds the request that creates a quote and the preview of the same quote in one pass over the
 * cart. Both lists get one entry per cart line, in the same order and from the same name and net
 * price, so what is shown and what is sent describe the same lines.
 */
#include "features/sales/presentation/quote_preview/cart_quote.h"

#include "features/sales/presentation/quote_editor/quote_item_draft.h"

namespace kv {

CartQuote CartQuote::of(const std::vector<CartItem>& lines, std::int64_t customerId,
                        const QString& languageCode, const QDateTime& now) {
    CartQuote quote;
    quote.request.customerId = customerId;
    quote.request.quoteDate = now;
    // 30 × 86,400 seconds. The preview dialog adds the same number to the date it shows, so the
    // two must change together.
    quote.request.validUntil = now.addSecs(2'592'000);
    for (const CartItem& line : lines) {
        const ExactAmount unitPrice = exactNetOfTax(line.price, line.taxRate);
        QString name = line.product.localizedName(languageCode);
        if (line.variant) name += QStringLiteral(" (") + line.variant->sku + QLatin1Char(')');
        quote.request.items.push_back(
            QuoteItemInput{.productId = line.product.id,
                           .variantId = line.variant ? std::optional(line.variant->id) : std::nullopt,
                           .quantity = line.quantity,
                           .unitPrice = unitPrice,
                           .discountType = QStringLiteral("amount"),
                           .discountValue = {},
                           .taxRate = line.taxRate,
                           .productName = name});
        // The preview takes the price as a double, while the request above keeps the exact amount.
        quote.preview.push_back(QuoteItemPreview{.name = name,
                                                 .quantity = line.quantity,
                                                 .unitPrice = unitPrice.toDouble(),
                                                 .taxRate = line.taxRate});
    }
    return quote;
}

}  // namespace kv
