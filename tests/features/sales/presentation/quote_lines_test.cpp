// The quote editor's lines and totals, the cart's lines turned into a quote, and the quote preview's
// figures: all in cents.
#include <gtest/gtest.h>

#include "features/sales/presentation/quote_editor/quote_item_draft.h"
#include "features/sales/presentation/quote_preview/cart_quote.h"
#include "features/sales/presentation/quote_preview/quote_item_preview.h"
#include "test_env.h"

using namespace kv;

namespace {

// Checks how quote figures are worked out: editor drafts summed into a document, cart items turned
// into a request with preview lines, and preview lines summed for display. Catalogue and cart
// prices include tax, whereas drafts, requests and preview lines hold net prices, so the tax is
// divided out on the way in and added back in the totals. Sums are compared as two-decimal text,
// so a cent lost to rounding fails a test. The tests share no state, just two builders: one for a
// net line, one for a product with tax in its price.
QuoteItemDraft line(double quantity, double price, double rate, const char* type = "amount",
                    double discount = 0) {
    return QuoteItemDraft{.productId = 201,
                          .productName = "Olive oil",
                          .quantity = quantity,
                          .unitPrice = price,
                          .taxRate = rate,
                          .discountType = type,
                          .discountValue = discount};
}

// The price includes the tax: 12 at 20 % is 10 net. The two names let a test see which language
// was picked.
Product product(double price, double rate) {
    return Product{
        .id = 7, .name = Json{{"en", "Tea"}, {"fr", "Thé"}}, .sku = "TEA-1", .price = price, .taxRate = rate};
}

// The subtotal is the line before its discount, and tax is taken on what the discount leaves: 2 x
// 10 = 20.00, less 10 % is 18.00, and 20 % of that is 3.60, giving 21.60.
TEST(QuoteEditorTotals, EachCaseGivesItsFigures) {
    struct Case {
        const char* what;
        QuoteItemDraft draft;
        bool vat;
        const char *subtotal, *discount, *tax, *total;
    };
    // In the 8.325 row, 3 x 8.325 = 24.975 shows as 24.98, but the total comes from the unrounded
    // net: 24.975 x 1.2 = 29.97. The tax shown is 4.99, so the printed figures still add up.
    // Rounding the net first would give 24.98 x 1.2 = 29.976, shown as 29.98.
    const Case cases[] = {
        {"percent discount with VAT", line(2, 10, 20, "percent", 10), true, "20.00", "2.00", "3.60", "21.60"},
        {"percent discount, VAT off", line(2, 10, 20, "percent", 10), false, "20.00", "2.00", "0.00",
         "18.00"},
        {"a fixed discount is taken once, not per unit", line(2, 10, 20, "amount", 5), true, "20.00", "5.00",
         "3.00", "18.00"},
        {"a discount above the line goes negative", line(1, 10, 20, "amount", 15), true, "10.00", "15.00",
         "-1.00", "-6.00"},
        {"an exact rate of 5.5 counts 5.5 %", line(1, 100, 5.5), true, "100.00", "0.00", "5.50", "105.50"},
        {"a net price with three decimals is rounded once", line(3, 8.325, 20), true, "24.98", "0.00", "4.99",
         "29.97"},
        {"a weighed quantity", line(1.234, 8.99, 0), true, "11.09", "0.00", "0.00", "11.09"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DocumentSums totals = DocumentSums::of(std::vector{c.draft}, c.vat);
        EXPECT_EQ(totals.subtotal.toString(), c.subtotal);
        EXPECT_EQ(totals.discount.toString(), c.discount);
        EXPECT_EQ(totals.tax.toString(), c.tax);
        EXPECT_EQ(totals.total.toString(), c.total);
        EXPECT_EQ(c.draft.lineTotal(c.vat).toString(), c.total);
    }
}

TEST(QuoteEditorTotals, TotalsAddUpOverLinesAndTheRequestCarriesNoTaxWhileVatIsOff) {
    // The first line comes to 21.60 with VAT and 18.00 without; the second, at a rate of 0, is
    // 5.00 either way. Hence 26.60 and 23.00.
    const std::vector<QuoteItemDraft> drafts{line(2, 10, 20, "percent", 10), line(1, 5, 0)};
    EXPECT_EQ(DocumentSums::of(drafts, true).total.toString(), "26.60");
    EXPECT_EQ(DocumentSums::of(drafts, false).total.toString(), "23.00");

    EXPECT_EQ(drafts[0].toInput(true).taxRate, 20);
    // Switching VAT off changes the rate sent, not the draft, which keeps its 20 %.
    const QuoteItemInput off = drafts[0].toInput(false);
    EXPECT_EQ(off.taxRate, 0);
    // Comparing the whole text also pins the order of the keys, the null for a line without a
    // variant, and numbers written as 2.0 rather than 2.
    EXPECT_EQ(
        off.toJson().dump(),
        R"({"product_id":201,"variant_id":null,"quantity":2.0,"unit_price":10.0,"discount_type":"percent",)"
        R"("discount_value":10.0,"tax_rate":0.0})");
}

TEST(QuoteEditorLines, ACatalogueProductTakesItsOwnRateAndItsPriceNetOfIt) {
    // The net price is the shelf price divided by one plus the rate: 12 / 1.2 = 10. Taking 12 as
    // net would tax it twice, 12 x 1.2 = 14.40.
    const QuoteItemDraft taxed = QuoteItemDraft::fromProduct(product(12, 20), "fr");
    EXPECT_EQ(taxed.productName, QString::fromUtf8("Thé"));
    EXPECT_DOUBLE_EQ(taxed.unitPrice, 10);
    EXPECT_DOUBLE_EQ(taxed.taxRate, 20);
    EXPECT_EQ(taxed.lineTotal(true).toString(), "12.00") << "the shelf price, not 14.40";

    const QuoteItemDraft exempt = QuoteItemDraft::fromProduct(product(6.5, 0), "en");
    EXPECT_DOUBLE_EQ(exempt.unitPrice, 6.5);
    EXPECT_DOUBLE_EQ(exempt.taxRate, 0);

    const QuoteItemDraft reduced = QuoteItemDraft::fromProduct(product(10.55, 5.5), "en");
    EXPECT_DOUBLE_EQ(reduced.unitPrice, 10);
    EXPECT_DOUBLE_EQ(reduced.taxRate, 5.5);
}

TEST(QuoteEditorLines, ALoadedLineKeepsItsFiguresAndNamesItsVariant) {
    QuoteItem item{.productId = 5,
                   .productName = "T-shirt",
                   .variantId = 51,
                   .variantAttributes = "Red / M",
                   .quantity = 2.5,
                   .unitPrice = ExactAmount::of(9.9),
                   .discountType = "percent",
                   .discountValue = ExactAmount::of(15),
                   .taxRate = 5.5};
    const QuoteItemDraft draft = QuoteItemDraft::fromQuoteItem(item);
    EXPECT_EQ(draft.productName, "T-shirt (Red / M)");
    EXPECT_EQ(draft.variantId, 51);
    EXPECT_DOUBLE_EQ(draft.taxRate, 5.5);
    EXPECT_EQ(draft.discountType, "percent");
    item.variantAttributes = "";
    EXPECT_EQ(QuoteItemDraft::fromQuoteItem(item).productName, "T-shirt");
    // A whole quantity is shown without decimals and a fractional one with two, whereas
    // plainNumber adds no trailing zero to 5.5.
    EXPECT_EQ(quantityText(2.5), "2.50");
    EXPECT_EQ(quantityText(3), "3");
    EXPECT_EQ(plainNumber(5.5), "5.5");
    EXPECT_EQ(plainNumber(20), "20");
}

// A quote saved with VAT off sends every line at a rate of 0, with VAT on each at its own: its lines
// tell which it was. Only a quote without lines is judged by its tax.
TEST(QuoteEditorLines, AQuoteCarriesTaxWhenOneOfItsLinesHasARate) {
    // The discount of 100 % leaves a base of 10 - 10 = 0, so even a rate of 20 yields no tax. The
    // rate is then the one trace that VAT was on.
    const auto item = [](double rate) {
        return QuoteItem{.productId = 201,
                         .productName = "Olive oil",
                         .quantity = 1,
                         .unitPrice = ExactAmount::of(10),
                         .discountType = "percent",
                         .discountValue = ExactAmount::of(100),
                         .taxRate = rate};
    };
    struct Case {
        const char* what;
        std::vector<QuoteItem> items;
        double taxAmount;
        bool carriesTax;
    };
    const Case cases[] = {
        {"a taxed line, nothing left to tax after its discount", {item(0), item(20)}, 0, true},
        {"no line with a rate, tax figures kept from before", {item(0), item(0)}, 3.6, false},
        {"no line with a rate", {item(0)}, 0, false},
        {"no lines, some tax", {}, 2, true},
        {"no lines, no tax", {}, 0, false},
    };
    for (const Case& c : cases) {
        Quote quote;
        quote.items = c.items;
        quote.taxAmount = Money::fromDouble(c.taxAmount);
        EXPECT_EQ(carriesTax(quote), c.carriesTax) << c.what;
    }
}

TEST(QuoteEditorLines, AValidityBeforeTheQuoteDayIsRefused) {
    const QDate day(2026, 3, 10);
    // A result is set when there is a problem. Validity may end on the quote day itself; the day
    // before is the first refused.
    EXPECT_FALSE(quoteDatesProblem(day, day));
    EXPECT_FALSE(quoteDatesProblem(day, day.addDays(30)));
    EXPECT_TRUE(quoteDatesProblem(day, day.addDays(-1)));
    EXPECT_TRUE(isBackOfficeCustomer(3));
    EXPECT_FALSE(isBackOfficeCustomer(-1)) << "made at the till, not synced";
    EXPECT_FALSE(isBackOfficeCustomer(0));
}

// Follows a price both ways: the request carries the net, and the preview adds the tax back and
// must land on what the cart charged. For 9.99 at 20 % the net is 8.325, and 8.325 x 1.2 = 9.99; a
// net rounded to 8.33 would come to 10.00.
TEST(CartToQuote, EachCartPriceBecomesItsNetAndTheQuoteComesToTheCartsTotal) {
    struct Case {
        double price, rate, quantity;
        double unitPrice;  // sent
        const char* cartTotal;
    };
    const Case cases[] = {
        {12.00, 20, 1, 10.00, "12.00"},  // not 14.40: no tax counted twice
        {12.00, 20, 2, 10.00, "24.00"},
        {5.00, 0, 3, 5.00, "15.00"},
        {10.55, 5.5, 1, 10.00, "10.55"},  // the exact rate is kept
        {9.99, 20, 1, 8.325, "9.99"},
        // Exact to ten decimals, not cut to four: 93.4579 x 1000 would come to 99999.95.
        {100.00, 7, 1000, 93.4579439252, "100000.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " at " << c.rate << " x " << c.quantity);
        const CartItem item{
            .product = product(c.price, c.rate), .quantity = c.quantity, .price = c.price, .taxRate = c.rate};
        const CartQuote quote = CartQuote::of({item}, 3, "en", QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        ASSERT_EQ(quote.request.items.size(), 1u);
        const QuoteItemInput& sent = quote.request.items[0];
        // EXPECT_DOUBLE_EQ allows a few units in the last place, far less than the digits dropped
        // from 93.45794392523, so the price sent must itself be rounded to ten decimals.
        EXPECT_DOUBLE_EQ(sent.unitPrice.toDouble(), c.unitPrice);
        EXPECT_DOUBLE_EQ(sent.taxRate, c.rate);
        EXPECT_DOUBLE_EQ(sent.quantity, c.quantity);
        EXPECT_EQ(sent.discountType, "amount");
        EXPECT_EQ(sent.discountValue.toDouble(), 0);
        EXPECT_EQ(QuotePreviewFigures::of(quote.preview).total.toString(), c.cartTotal);
    }
}

TEST(CartToQuote, TheRequestNamesTheCustomerTheVariantAndThirtyDays) {
    Product shirt = product(24, 20);
    shirt.name = Json{{"en", "T-shirt"}};
    const ProductVariant red{.id = 51, .productId = 7, .sku = "TS-RED-M", .price = 24};
    // The time is passed in, so the quote day and the end of validity can be compared exactly.
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 30));
    const CartQuote quote =
        CartQuote::of({CartItem{.product = shirt, .variant = red, .quantity = 1, .price = 24, .taxRate = 20},
                       CartItem{.product = product(5, 0), .quantity = 2, .price = 5, .taxRate = 0}},
                      3, "en", now);
    EXPECT_EQ(quote.request.customerId, 3);
    EXPECT_EQ(quote.request.quoteDate, now);
    EXPECT_EQ(quote.request.validUntil, now.addDays(30));
    EXPECT_FALSE(quote.request.notes);
    EXPECT_FALSE(quote.request.terms);
    // Preview lines and request items keep the cart's order, so index 0 is the shirt in both.
    ASSERT_EQ(quote.preview.size(), 2u);
    EXPECT_EQ(quote.preview[0].name, "T-shirt (TS-RED-M)");
    EXPECT_EQ(quote.request.items[0].variantId, 51);
    EXPECT_EQ(quote.preview[1].name, "Tea");
    EXPECT_FALSE(quote.request.items[1].variantId);
}

TEST(QuotePreviewFigures, TheTaxIsAddedOnEachBaseAtItsOwnRate) {
    // An entry is a name, a quantity, a net price and a rate. The tax is 24 x 20 % = 4.80, nothing
    // on 5, and 100 x 5.5 % = 5.50, together 10.30.
    const QuotePreviewFigures figures =
        QuotePreviewFigures::of({{"Oil", 2, 12, 20}, {"Bread", 1, 5, 0}, {"Tea", 1, 100, 5.5}});
    ASSERT_EQ(figures.lineBases.size(), 3u);
    EXPECT_EQ(figures.lineBases[0].toString(), "24.00");
    EXPECT_EQ(figures.lineBases[1].toString(), "5.00");
    EXPECT_EQ(figures.subtotal.toString(), "129.00");
    EXPECT_EQ(figures.tax.toString(), "10.30");
    EXPECT_EQ(figures.total.toString(), "139.30");
}

}  // namespace
