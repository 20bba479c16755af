#pragma once

// What invoices and quotes share in their texts and thermal jobs: the item lines, the item table
// and the totals.

#include <QString>

#include <vector>

#include "features/documents/domain/text/text_layout_document.h"
#include "features/sales/domain/entities/invoice.h"

namespace kv::textlayout {

// The name and figures of one invoice or quote line, as its record holds them.
struct SalesLine {
    QString productName;
    std::optional<QString> variantAttributes;
    double quantity = 0;
    ExactAmount unitPrice;
    QString discountType;  // "percent" for a percentage, anything else for an amount
    ExactAmount discountValue;
    double taxRate = 0;
    Money lineTotal;

    template <class Item>
    static SalesLine of(const Item& item) {
        return {item.productName,  item.variantAttributes, item.quantity, item.unitPrice,
                item.discountType, item.discountValue,     item.taxRate,  item.lineTotal()};
    }
};

ItemText salesItemText(const SalesLine& line, const Labels& t);

// Product 30, Qty 6, Price 10, Disc 8, TVA% 5, Total 12: 76 columns.
std::vector<Column> salesColumns();

// Subtotal, tax and discount (each of the last two only above 0), then the total between "=" rules:
// the totals of a quote.
std::vector<TotalLine> salesTotals(Money subtotal, Money taxAmount, Money discountAmount, Money total);

// The totals of an invoice: those of a quote, then the amount paid and the balance due, and a rule.
std::vector<TotalLine> invoiceTotals(const Invoice& invoice);

}  // namespace kv::textlayout
