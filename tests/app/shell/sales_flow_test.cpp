// A sale's paperwork from end to end against the demo shop's back office on 127.0.0.1, through the
// management panel's tabs as the terminal wires them: a quote converted to an invoice, the invoice
// paid in two parts through the payment dialog, then printed as an A4 PDF; and the same while the
// server cannot be reached, replayed once when it comes back.
#include <gtest/gtest.h>

#include "../../features/sales/presentation/tabs/sales_tabs_fixture.h"
#include "core/ui/text_field.h"
#include "features/documents/domain/preview/print_preview_content.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"

using namespace kv;

namespace {

class SalesFlowTest : public test::SalesTabsTest {
protected:
    // Pays `amount` on `invoice` through the tab's payment dialog and waits for the machine's outcome.
    void pay(InvoicesTab* tab, const Invoice& invoice, double amount) {
        tab->recordPayment(invoice);
        auto* dialog = open<PaymentDialog>();
        ASSERT_NE(dialog, nullptr);
        dialog->amountField()->setText(QString::number(amount, 'f', 2));
        std::optional<InvoiceState> outcome;
        const Subscription watch = invoiceBloc->listen([&](const InvoiceState& s) {
            if (s.action == DocumentAction::pay && s.kind != DocumentKind::loaded) outcome = s;
        });
        ASSERT_TRUE(dialog->submit());
        ASSERT_TRUE(test::spinUntil([&] { return outcome.has_value(); }));
        ASSERT_NE(outcome->kind, DocumentKind::failed) << outcome->message.toStdString();
        // A queued payment reloads the list: let it settle.
        test::spinUntil([&] {
            return invoiceBloc->state().kind != DocumentKind::loading &&
                   invoiceBloc->state().kind != DocumentKind::queued;
        });
    }
    void reloadInvoices() {
        invoiceBloc->add(LoadInvoices{});
        ASSERT_TRUE(test::spinUntil([&] { return invoiceBloc->state().kind == DocumentKind::loaded; }));
    }
    std::optional<Invoice> invoiceOfQuote(std::int64_t quoteId) {
        for (const Invoice& v : invoiceBloc->state().records) {
            if (v.quoteId == quoteId) return v;
        }
        return std::nullopt;
    }
    static QByteArray a4Pdf(const Invoice& invoice) {
        const PrintPreviewContent content =
            printPreviewContent(InvoicePrint{invoice}, ReceiptSettings{}, "en");
        EXPECT_EQ(content.firstFormat(), ReceiptFormat::a4);
        return test::await(content.pdfBuilder(ReceiptFormat::a4));
    }
};

TEST_F(SalesFlowTest, AQuoteBecomesAnInvoicePaidInTwoPartsAndPrintedOnA4) {
    QuotesTab* quotesTab = this->quotesTab();
    const Quote sent = quotesTab->model().record(0);
    ASSERT_TRUE(sent.canConvert());
    quotesTab->confirmConvert(sent);
    answer(true);
    // The quotes list comes back with the quote converted in its row.
    ASSERT_TRUE(test::spinUntil([&] {
        const QuoteState& state = quoteBloc->state();
        return state.kind == DocumentKind::loaded && state.records.at(0).status == "converted";
    }));

    InvoicesTab* invoicesTab = this->invoicesTab();
    std::optional<Invoice> invoice = invoiceOfQuote(sent.id);
    ASSERT_TRUE(invoice);
    EXPECT_DOUBLE_EQ(invoice->total.toDouble(), sent.total.toDouble());
    const double half = std::round(invoice->total.toDouble() / 2 * 100) / 100;
    pay(invoicesTab, *invoice, half);
    reloadInvoices();
    invoice = invoiceOfQuote(sent.id);
    EXPECT_EQ(invoice->status, "partial");
    pay(invoicesTab, *invoice, invoice->balanceDue.toDouble());
    reloadInvoices();
    invoice = invoiceOfQuote(sent.id);
    EXPECT_EQ(invoice->status, "paid");
    EXPECT_EQ(invoice->payments.size(), 2u);
    EXPECT_NEAR(invoice->balanceDue.toDouble(), 0, 0.001);

    const QByteArray pdf = a4Pdf(*invoice);
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
}

TEST_F(SalesFlowTest, OfflineTheSameFlowWaitsInTheQueueAndIsReplayedOnce) {
    QuotesTab* quotesTab = this->quotesTab();
    InvoicesTab* invoicesTab = this->invoicesTab();
    const Quote sent = quotesTab->model().record(0);
    const Invoice overdue = invoicesTab->model().record(1);
    ASSERT_EQ(overdue.amountPaid.toDouble(), 0);

    goOffline();
    quotesTab->confirmConvert(sent);
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return queue->length() == 1u; }));
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
    const double half = std::round(overdue.balanceDue.toDouble() / 2 * 100) / 100;
    pay(invoicesTab, overdue, half);
    pay(invoicesTab, overdue, overdue.balanceDue.toDouble() - half);
    EXPECT_EQ(queue->length(), 3u);
    EXPECT_EQ(count("invoices"), 2u) << "nothing reached the server";

    // Back online: the first reply of the replayed conversion is lost; it is taken once all the same.
    comeBack();
    server.scriptOnce("POST", "/api/v1/quotes/1/convert-to-invoice", [] {
        fake::FakeReply lost = fake::FakeReply::dropped();
        lost.applyFirst = true;
        return lost;
    }());
    replay();
    replay();
    EXPECT_EQ(queue->length(), 0u);
    EXPECT_EQ(count("invoices"), 3u) << "one invoice made from the quote";
    reloadInvoices();
    Invoice paid;
    for (const Invoice& v : invoiceBloc->state().records) {
        if (v.id == overdue.id) paid = v;
    }
    EXPECT_EQ(paid.payments.size(), 2u) << "each payment recorded once";
    EXPECT_EQ(paid.status, "paid");
    EXPECT_TRUE(a4Pdf(paid).startsWith("%PDF-"));
}

}  // namespace
