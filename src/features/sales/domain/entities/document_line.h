#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "core/records/record.h"

namespace kv {

// The figures of one quote or invoice line, in cents: base = quantity × unit price; a "percent"
// discount takes that share of the base, any other discount type takes the discount value as an
// amount, once from the line; the tax rate (percent) is charged on what is left. The base, the net
// and the total are each worked out exactly and rounded once to the cent, half away from zero (a
// unit price net of tax with four decimals comes back to the price with tax); the discount and the
// tax are what they leave, so base − discount + tax is the total to the cent. Nothing is clamped: a
// discount larger than the base gives a negative net, tax and total.
struct DocumentLineSums {
    Money base;
    Money discount;
    Money tax;
    Money total;

    Money net() const { return base - discount; }
    // The total with tax, or the net without it (a document that carries no tax).
    Money totalWith(bool withTax) const { return withTax ? total : net(); }

    static DocumentLineSums of(double quantity, const ExactAmount& unitPrice, const QString& discountType,
                               const ExactAmount& discountValue, double taxRate);
    static DocumentLineSums of(double quantity, double unitPrice, const QString& discountType,
                               double discountValue, double taxRate);
    // A quote line, an invoice line or a draft of one: anything with these five fields.
    template <class Line>
    static DocumentLineSums of(const Line& line) {
        return of(line.quantity, line.unitPrice, line.discountType, line.discountValue, line.taxRate);
    }
};

// A document's sums: each the sum of its lines' figures in cents, so the total is the sum of the
// line totals. Without tax no tax is counted, whatever rates the lines carry.
struct DocumentSums {
    Money subtotal;  // before discounts
    Money discount;
    Money tax;
    Money total;  // subtotal − discount + tax

    void add(const DocumentLineSums& line, bool withTax);

    template <class Lines>
    static DocumentSums of(const Lines& lines, bool withTax) {
        DocumentSums sums;
        for (const auto& line : lines) sums.add(DocumentLineSums::of(line), withTax);
        return sums;
    }

    bool operator==(const DocumentSums&) const = default;
};

}  // namespace kv

namespace kv {

// clang-format off
#define KV_DOCUMENT_LINE_FIELDS(X)                                                                    \
    X(id,                records::WholeId,    "id",                 required, {})                      \
    X(productId,         records::WholeId,    "product_id",         required, {})                      \
    X(productName,       records::SharedText, "product_name",       required, {})                      \
    X(variantId,         records::WholeId,    "variant_id",         optional, {})                      \
    X(variantAttributes, records::SharedText, "variant_attributes", optional, {})                      \
    X(quantity,          records::Number,     "quantity",           required, {})                      \
    X(unitPrice,         records::Price,      "unit_price",         required, {})                      \
    X(discountType,      records::Word,       "discount_type",      required, {})                      \
    X(discountValue,     records::Price,      "discount_value",     required, {})                      \
    X(taxRate,           records::Number,     "tax_rate",           required, {})                      \
    X(subtotal,          records::Number,     "subtotal",           required, {})
// clang-format on

// One line of a quote or an invoice, as the back office computed it and sends it: one record for
// both, told apart by the name `Document` gives it (in its text form, its hash and the errors of
// its reading). The unit price (before the line's discount and tax) and the discount (a percentage
// for a "percent" type, an amount for any other) are kept as the decimals they were written as; the
// tax rate is a percentage. The subtotal is the server's figure, kept as the number it sent (an edit
// made offline writes quantity × unit price there) and never summed: the line's figures are its
// DocumentLineSums.
template <class Document>
struct DocumentLine {
    KV_DESCRIBED_RECORD_NAMED(DocumentLine, Document::lineName, ::kv::record::Rules{},
                              KV_DOCUMENT_LINE_FIELDS)
    static constexpr records::Reading reading{Document::lineReading};

    // The line's total after discount and tax, in cents (see DocumentLineSums); `subtotal` plays
    // no part.
    Money lineTotal() const { return DocumentLineSums::of(*this).total; }
};

struct QuoteLines {
    static constexpr std::string_view lineName = "QuoteItem";
    static constexpr std::string_view lineReading = "Unreadable quote line";
};
struct InvoiceLines {
    static constexpr std::string_view lineName = "InvoiceItem";
    static constexpr std::string_view lineReading = "Unreadable invoice line";
};

using QuoteItem = DocumentLine<QuoteLines>;
using InvoiceItem = DocumentLine<InvoiceLines>;

}  // namespace kv
