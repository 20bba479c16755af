#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "core/json/json.h"
#include "core/money/exact_amount.h"

namespace kv {

// One requested line of a quote create or update (the quote editor, the cart's save as a quote).
struct QuoteItemInput {
    std::int64_t productId = 0;
    std::optional<std::int64_t> variantId;
    double quantity = 0;
    ExactAmount unitPrice;  // before tax, as exact as it was worked out
    QString discountType;   // "amount" or "percent"
    ExactAmount discountValue;
    double taxRate = 0;  // percent
    // The product's name, shown on a quote waiting in the offline queue; never sent.
    QString productName;

    // "product_id", "variant_id" (null without a variant), "quantity", "unit_price", "discount_type",
    // "discount_value", "tax_rate", in this order, always all seven.
    Json toJson() const;

    bool operator==(const QuoteItemInput&) const = default;
};

}  // namespace kv
