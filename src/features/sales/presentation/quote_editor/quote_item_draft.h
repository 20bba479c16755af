#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "features/records/product.h"
#include "features/sales/domain/entities/document_line.h"
#include "features/sales/domain/entities/quote.h"
#include "features/sales/domain/entities/quote_item_input.h"

namespace kv {

// One line of the quote editor, made once and replaced whole by an edit. Its figures are those of
// the printed line (DocumentLineSums): a "percent" discount takes that share of the base (quantity ×
// unit price), any other discount type takes the value itself once from the line (not per unit),
// and the tax is charged on the discounted line, each figure in cents.
struct QuoteItemDraft {
    std::int64_t productId = 0;
    QString productName;
    std::optional<std::int64_t> variantId;
    double quantity = 0;
    double unitPrice = 0;  // one unit, before discount and tax
    double taxRate = 0;    // percent
    QString discountType = QStringLiteral("amount");
    double discountValue = 0;

    DocumentLineSums sums() const { return DocumentLineSums::of(*this); }
    // The total with tax while the quote carries tax, the discounted line without it.
    Money lineTotal(bool withTax) const { return sums().totalWith(withTax); }

    // The line as the create or update request carries it: the draft's own rate while the quote
    // carries tax, 0 otherwise.
    QuoteItemInput toInput(bool withTax) const;

    // A line of a loaded quote, as stored; the name carries the variant's description in brackets.
    static QuoteItemDraft fromQuoteItem(const QuoteItem& item);
    // A catalogue product: one unit at the product's price net of its own tax rate, with that rate
    // (the rate is kept also while the quote carries no tax; the request then sends 0).
    static QuoteItemDraft fromProduct(const Product& product, const QString& languageCode);

    bool operator==(const QuoteItemDraft&) const = default;
};

// The price of one unit before tax, out of a price that includes `taxRate` percent, to four decimals
// (12.00 at 20 % gives 10.00), so the tax added back on it gives the price the customer saw.
double netOfTax(double taxIncludedPrice, double taxRate);
// The same price exactly, to ten decimals (9.99 at 20 % gives 8.325, 10.00 at 20 % 8.3333333333): what
// a cart's line is quoted at, so the quote's total with tax comes back to the cart's.
ExactAmount exactNetOfTax(double taxIncludedPrice, double taxRate);

// A rate or a quantity as typed back into a field: its shortest decimal text ("5.5", "20", "2.25").
QString plainNumber(double value);
// A quantity on a row: a whole one as an integer ("3"), else with two decimals ("2.50").
QString quantityText(double quantity);

// Whether a quote was saved with VAT on, so that the editor opens it so: while VAT is off every line
// goes with a rate of 0, while it is on each with its own, so it was on when one of its lines has a
// rate. Its tax figure does not tell (a discount may leave no tax to pay; the list kept offline keeps
// the server's figures after an edit); only a quote without lines is judged by it.
bool carriesTax(const Quote& quote);

// Why a quote cannot be saved with these dates, or nothing: the last day of validity may not come
// before the quote's own day.
std::optional<QString> quoteDatesProblem(const QDate& quoteDate, const QDate& validUntil);

// Whether the back office knows this customer: customers made at the till carry a local id (0 or
// below) until a sale to them has been sent (the back office's answer gives their id), and the
// server refuses a quote for them.
bool isBackOfficeCustomer(std::int64_t customerId);
// The message shown when a customer made at the till is chosen for a quote.
QString unsyncedCustomerMessage(const QString& name);

}  // namespace kv
