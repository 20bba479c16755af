// A long quote in cents from end to end: the totals the editor shows, the quote the back office
// makes of the lines it is sent, and the quote as printed agree to the cent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"
#include "document_fixtures.h"
#include "fake_back_office.h"
#include "fake_clock.h"
#include "features/documents/domain/text/document_texts.h"
#include "features/sales/data/sales_queue_routes.h"
#include "features/sales/data/sales_repositories.h"
#include "features/sales/presentation/quote_editor/quote_item_draft.h"
#include "test_env.h"

using namespace kv;

namespace {

// Figures that round: halves of a cent, weighed quantities, prices net of tax with three decimals,
// percentages of odd amounts, and lines of every tax rate.
std::vector<QuoteItemDraft> longQuote(const Json& products) {
    const double quantities[] = {1, 0.335, 2.5, 1.234, 3, 7};
    const double prices[] = {8.325, 3, 2.675, 8.99, 0.125, 19.99, 4.1};
    const double rates[] = {20, 5.5, 0, 10, 7};
    std::vector<QuoteItemDraft> drafts;
    for (int i = 0; i < 200; ++i) {
        const bool percent = i % 3 == 0;
        drafts.push_back(
            QuoteItemDraft{.productId = products.at(i % products.size())["id"].get<std::int64_t>(),
                           .productName = QStringLiteral("Line %1").arg(i),
                           .quantity = quantities[i % 6],
                           .unitPrice = prices[i % 7],
                           .taxRate = rates[i % 5],
                           .discountType = percent ? "percent" : "amount",
                           .discountValue = percent ? 12.5 : (i % 3 == 1 ? 0.03 : 0)});
    }
    return drafts;
}

// "12.34" or "-0.05" as cents.
std::int64_t centsOf(const QString& text) {
    bool ok = false;
    const qint64 cents = QString(text).remove(QLatin1Char('.')).toLongLong(&ok);
    EXPECT_TRUE(ok && text.indexOf(QLatin1Char('.')) == text.size() - 3) << text.toStdString();
    return cents;
}

TEST(QuoteTotalsInCents, A200LineQuoteShowsSendsAndPrintsOneTotal) {
    test::TempHome home;
    fake::FakeBackOffice server{fake::DemoShop::demo()};
    ASSERT_NE(server.start(), 0);
    auto client = std::make_shared<HttpClient>(
        HttpClientOptions{server.baseUrl(), test::kPatientTimeoutMs, test::kPatientTimeoutMs});
    auto clock = std::make_shared<test::FakeClock>();
    auto queue = std::make_shared<OfflineQueueService>(client, clock);
    queue->load();
    addSalesQueueRoutes(*queue);
    QuoteRepositoryImpl quotes({.client = client, .queue = queue, .clock = clock, .copy = {}});

    const std::vector<QuoteItemDraft> drafts = longQuote(server.shop().collection("products"));
    const DocumentSums shown = DocumentSums::of(drafts, true);  // the editor's totals bar

    QuoteRequest request{.quoteDate = test::at(2026, 3, 10), .validUntil = test::at(2026, 4, 9)};
    for (const QuoteItemDraft& draft : drafts) request.items.push_back(draft.toInput(true));
    const FailureOr<Quote> made = test::await(quotes.createQuote(request));
    ASSERT_FALSE(made.isFailure()) << made.failure().message().toStdString();
    const Quote& quote = made.value();
    ASSERT_EQ(quote.items.size(), 200u);

    // What the back office made of the lines it was sent.
    EXPECT_EQ(quote.subtotal, shown.subtotal);
    EXPECT_EQ(quote.discountAmount, shown.discount);
    EXPECT_EQ(quote.taxAmount, shown.tax);
    EXPECT_EQ(quote.total, shown.total);
    for (std::size_t i = 0; i < drafts.size(); ++i)
        ASSERT_EQ(quote.items[i].lineTotal(), drafts[i].lineTotal(true)) << "line " << i;

    // The printed page: its line totals add up to its TOTAL, which is the one shown.
    const QString page = buildQuoteText(
        test::printContext("Atlas Market", "12 Rue Zitoun", "0522", "en", ReceiptFormat::a4), quote);
    // The item table runs from the rule under its head to the next rule; a row ends in its total.
    std::int64_t printedLines = 0;
    int rows = 0;
    std::optional<std::int64_t> printedTotal;
    enum { before, head, table, after } part = before;
    for (const QString& line : page.split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool rule = line.startsWith(QLatin1String("----"));
        if (part == before && line.startsWith(QLatin1String("Product"))) {
            part = head;
        } else if (part == head && rule) {
            part = table;
        } else if (part == table && rule) {
            part = after;
        } else if (part == table) {
            printedLines += centsOf(words.last());
            ++rows;
        } else if (part == after && line.startsWith(QLatin1String("TOTAL:"))) {
            printedTotal = centsOf(words.at(words.size() - 2));
        }
    }
    EXPECT_EQ(rows, 200);
    EXPECT_EQ(printedLines, shown.total.cents());
    EXPECT_EQ(printedTotal, shown.total.cents());
}

}  // namespace
