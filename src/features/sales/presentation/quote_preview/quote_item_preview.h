#pragma once

#include <QString>

#include <vector>

#include "core/money/money.h"

namespace kv {

// One line of the quote about to be made: its label, quantity, unit price before tax and tax rate.
struct QuoteItemPreview {
    QString name;
    double quantity = 0;
    double unitPrice = 0;
    double taxRate = 0;

    bool operator==(const QuoteItemPreview&) const = default;
};

// What the preview shows, worked out in cents: each line's base (quantity × unit price), their sum,
// the tax added on each base at its own rate (a rate of 5.5 counts 5.5 %), and the total.
struct QuotePreviewFigures {
    std::vector<Money> lineBases;
    Money subtotal, tax, total;

    static QuotePreviewFigures of(const std::vector<QuoteItemPreview>& items);
};

}  // namespace kv
