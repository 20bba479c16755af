#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <vector>

#include "features/records/cart_item.h"
#include "features/sales/domain/repositories/quote_repository.h"
#include "features/sales/presentation/quote_preview/quote_item_preview.h"

namespace kv {

// A sale's lines as a quote for a customer: what the preview shows and what the create request
// carries. The cart's prices include each line's tax, the quote's are before tax: each unit price
// is the cart's net of the line's own rate, worked out exactly (12.00 at 20 % becomes 10.00 with a
// rate of 20, 9.99 becomes 8.325), so the quote comes to the cart's total and no tax is counted twice. Lines keep their order, quantity,
// variant and exact rate, with no discount. The quote is dated `now` and valid 30 days.
struct CartQuote {
    QuoteRequest request;
    std::vector<QuoteItemPreview> preview;

    static CartQuote of(const std::vector<CartItem>& lines, std::int64_t customerId,
                        const QString& languageCode, const QDateTime& now);
};

}  // namespace kv
