// The quote and invoice state machines over their repositories and the demo shop's back office:
// what a screen sees, online and offline.
#include <gtest/gtest.h>

#include "../sales_fixture.h"
#include "features/sales/presentation/bloc/invoice_bloc.h"
#include "features/sales/presentation/bloc/quote_bloc.h"

using namespace kv;
using namespace kv::fake;

namespace kv {
// Drives the quote and invoice state machines with events and compares the sequence of states they
// publish. An event goes through a repository to the fake server, or offline into the queue, and
// listeners collect the states that result. A write publishes loading, then done, queued or an
// error; a list may follow, either changed in place or after a reload. The work is asynchronous,
// so a test waits for a number of states before it compares them, and often clears the vectors
// before its next step. Requests counted on the server show whether a reload took place.
void PrintTo(const QuoteState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
// GoogleTest looks for PrintTo in the namespace of the printed type, so these overloads sit in kv;
// they make a failed comparison show the states as text.
void PrintTo(const InvoiceState& s, std::ostream* os) {
    *os << s.toString().toStdString();
}
}  // namespace kv

namespace {

// A published state as its kind and the write it reports.
using Step = std::pair<DocumentKind, DocumentAction>;
const Step kLoading{DocumentKind::loading, DocumentAction::none};
const Step kLoaded{DocumentKind::loaded, DocumentAction::none};
Step done(DocumentAction action) {
    return {DocumentKind::done, action};
}
Step queued(DocumentAction action) {
    return {DocumentKind::queued, action};
}

const QString kNoConnection = QStringLiteral("No internet connection. Please check your network.");
const QString kSavedOffline = QStringLiteral("Saved offline — will sync automatically when connected.");

class SalesBlocTest : public test::SalesFixture {
protected:
    std::shared_ptr<QuoteBloc> quoteBloc;
    std::shared_ptr<InvoiceBloc> invoiceBloc;
    std::vector<QuoteState> quoteStates;
    std::vector<InvoiceState> invoiceStates;
    // Declared last and so destroyed first: the vectors the callbacks write to outlive the
    // subscriptions.
    Subscription quoteWatch, invoiceWatch;

    void SetUp() override {
        SalesFixture::SetUp();
        quoteBloc = std::make_shared<QuoteBloc>(quotes);
        invoiceBloc = std::make_shared<InvoiceBloc>(invoices);
        // Listening does not hand over the current state: the first entry is the first one
        // published after an event.
        quoteWatch = quoteBloc->listen([this](const QuoteState& s) { quoteStates.push_back(s); });
        invoiceWatch = invoiceBloc->listen([this](const InvoiceState& s) { invoiceStates.push_back(s); });
    }
    void TearDown() override {
        quoteBloc->close();
        invoiceBloc->close();
    }

    template <class State>
    static std::vector<Step> kinds(const std::vector<State>& states) {
        std::vector<Step> out;
        for (const auto& s : states) out.push_back({s.kind, s.action});
        return out;
    }
    // Waits until the machine has published `n` states.
    template <class State>
    static void waitFor(const std::vector<State>& states, std::size_t n) {
        // Reaching n is not the end: the second wait, on a condition that is never met, lets 50 ms
        // pass so that a surplus state is collected too and fails an exact comparison afterwards.
        ASSERT_TRUE(test::spinUntil([&] { return states.size() >= n; })) << "states: " << states.size();
        test::spinUntil([] { return false; }, 50);  // nothing more comes
    }
    // Leaves the machine with the shop's two quotes, an empty vector of states and one GET already
    // counted, which later checks on reloads include.
    void loadQuotesOnline() {
        quoteBloc->add(LoadQuotes{});
        waitFor(quoteStates, 2);
        quoteStates.clear();
    }
    std::size_t requestsTo(const char* method, const char* path) const {
        return server.requestsTo(method, path).size();
    }
};

TEST_F(SalesBlocTest, OnlineEachCallPublishesLoadingThenItsOutcome) {
    EXPECT_EQ(quoteBloc->state(), QuoteState{});
    quoteBloc->add(LoadQuotes{});
    waitFor(quoteStates, 2);
    // ASSERT ends the test before an element is read that may not be there; the one inside waitFor
    // leaves just the helper.
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, kLoaded}));
    EXPECT_EQ(quoteStates[1].records.size(), 2u);

    // After its outcome, the machine shows its list again with the change in it.
    quoteStates.clear();
    quoteBloc->add(CreateQuote{oneLineQuote()});
    waitFor(quoteStates, 3);
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, done(DocumentAction::create), kLoaded}));
    EXPECT_EQ(quoteStates[1].record->customerId, 1);
    ASSERT_EQ(quoteStates[2].records.size(), 3u);
    EXPECT_EQ(quoteStates[2].records[2], *quoteStates[1].record) << "the new quote, at the end";
    EXPECT_EQ(requestsTo("GET", "/api/v1/quotes"), 1u) << "a create needs no reload";

    quoteStates.clear();
    // A conversion is reported through its reply rather than a record, and the list is then loaded
    // again: hence the second loading and loaded pair.
    quoteBloc->add(ConvertToInvoice{1});
    waitFor(quoteStates, 4);
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, done(DocumentAction::convert), kLoading, kLoaded}));
    EXPECT_EQ(quoteStates[1].reply["quote_id"], 1);
    ASSERT_EQ(quoteStates[3].records.size(), 3u);
    EXPECT_EQ(quoteStates[3].records[0].id, 1);
    EXPECT_EQ(quoteStates[3].records[0].status, "converted") << "as the server now keeps it, in its place";

    // A machine without a list has none to show after a payment; one with a list shows the server's
    // invoice in its place.
    invoiceBloc->add(RecordPayment{2, 40, "card"});
    waitFor(invoiceStates, 2);
    ASSERT_EQ(kinds(invoiceStates), (std::vector{kLoading, done(DocumentAction::pay)}));
    EXPECT_EQ(invoiceStates[1].record->amountPaid.toDouble(), 40);
    EXPECT_EQ(requestsTo("GET", "/api/v1/invoices"), 0u);

    // The two states of the payment are still in the vector, so this load ends at index 3.
    invoiceBloc->add(LoadInvoices{});
    waitFor(invoiceStates, 4);
    const std::vector<Invoice> listed = invoiceStates[3].records;
    invoiceStates.clear();
    invoiceBloc->add(RecordPayment{2, 10, "cash"});
    waitFor(invoiceStates, 3);
    ASSERT_EQ(kinds(invoiceStates), (std::vector{kLoading, done(DocumentAction::pay), kLoaded}));
    ASSERT_EQ(invoiceStates[2].records.size(), listed.size());
    EXPECT_EQ(invoiceStates[2].records[0], listed[0]);
    EXPECT_EQ(invoiceStates[2].records[1], *invoiceStates[1].record);
    EXPECT_EQ(invoiceStates[2].records[1].amountPaid.toDouble(), 50);
    EXPECT_EQ(requestsTo("GET", "/api/v1/invoices"), 1u) << "a payment needs no reload";
}

TEST_F(SalesBlocTest, TheFirstLoadOfflineWithoutAListKeptIsAnError) {
    // No list was loaded before the connection went, so there is nothing to fall back on and both
    // loads end in a problem.
    goOffline();
    quoteBloc->add(LoadQuotes{});
    invoiceBloc->add(LoadInvoices{});
    waitFor(quoteStates, 2);
    waitFor(invoiceStates, 2);
    // The failure says the server is out of reach: the problem of a load, not a refusal.
    const LoadProblem offline{LoadProblemKind::offline, kNoConnection};
    EXPECT_EQ(quoteStates, (std::vector{QuoteState::loading(), QuoteState::loadFailed(offline)}));
    EXPECT_EQ(invoiceStates, (std::vector{InvoiceState::loading(), InvoiceState::loadFailed(offline)}));
}

TEST_F(SalesBlocTest, OfflineADeleteEndsDeletedAndTheListKeptWithoutIt) {
    // Both lists are loaded while online, because the offline reload after a delete is answered
    // from the list kept.
    loadQuotesOnline();
    invoiceBloc->add(LoadInvoices{});
    waitFor(invoiceStates, 2);
    invoiceStates.clear();
    goOffline();

    quoteBloc->add(DeleteQuote{2});
    waitFor(quoteStates, 4);
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, queued(DocumentAction::remove), kLoading, kLoaded}));
    EXPECT_EQ(quoteStates[1],
              (QuoteState{
                  .kind = DocumentKind::queued, .action = DocumentAction::remove, .message = kSavedOffline}))
        << "the screen shows it orange";
    ASSERT_EQ(quoteStates[3].records.size(), 1u);
    EXPECT_EQ(quoteStates[3].records[0].id, 1);

    // The invoice machine reports done where the quote machine reports queued, though both deletes
    // wait in the queue: its length is 2.
    invoiceBloc->add(DeleteInvoice{2});
    waitFor(invoiceStates, 4);
    ASSERT_EQ(kinds(invoiceStates), (std::vector{kLoading, done(DocumentAction::remove), kLoading, kLoaded}));
    EXPECT_EQ(invoiceStates[3].records.size(), 1u);
    EXPECT_EQ(queue->length(), 2u);
}

TEST_F(SalesBlocTest, OfflineAWriteThatWaitsInTheQueueEndsQueuedNeverSilentNorAnError) {
    loadQuotesOnline();
    invoiceBloc->add(LoadInvoices{});
    waitFor(invoiceStates, 2);
    // Taken before the payment, so the later check holds whatever the invoice still owes: the
    // balance must be 40 less than this.
    const double balance = invoiceStates[1].records[1].balanceDue.toDouble();
    invoiceStates.clear();
    goOffline();

    quoteBloc->add(CreateQuote{oneLineQuote()});
    waitFor(quoteStates, 4);
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, queued(DocumentAction::create), kLoading, kLoaded}));
    EXPECT_EQ(quoteStates[1].message, kSavedOffline);
    ASSERT_EQ(quoteStates[3].records.size(), 3u) << "the new quote is listed at once";
    EXPECT_TRUE(quoteStates[3].records.back().queued) << "marked as waiting";
    ASSERT_EQ(queue->length(), 1u);
    EXPECT_EQ(queue->queue()[0].entity + "." + queue->queue()[0].operation, "quote.create");

    quoteStates.clear();
    QuoteRequest edit = oneLineQuote();
    edit.status = "accepted";
    quoteBloc->add(UpdateQuote{1, edit});
    waitFor(quoteStates, 4);
    ASSERT_EQ(kinds(quoteStates), (std::vector{kLoading, queued(DocumentAction::update), kLoading, kLoaded}));
    EXPECT_EQ(quoteStates[3].records[0].status, "accepted") << "the list kept shows the edit";

    invoiceBloc->add(RecordPayment{2, 40, "cash"});
    waitFor(invoiceStates, 4);
    ASSERT_EQ(kinds(invoiceStates), (std::vector{kLoading, queued(DocumentAction::pay), kLoading, kLoaded}));
    EXPECT_EQ(invoiceStates[3].records[1].balanceDue.toDouble(), balance - 40)
        << "the payment is counted at once";

    // Back online, the replay makes the quote once.
    comeBack();
    // The three writes replayed are the create, the update and the payment. The shop had two
    // quotes, so a count of 3 means the create was applied once.
    EXPECT_EQ(replay(), 3);
    EXPECT_EQ(count("quotes"), 3u);
}

TEST_F(SalesBlocTest, AFailureIsAnErrorWithoutReload) {
    loadQuotesOnline();
    // The server answers here, so the write is not kept for later but fails with the message
    // given. The single GET counted below is the one from the first load.
    server.script("DELETE", "/api/v1/quotes/1",
                  FakeReply::json(Json{{"success", false}, {"message", "Locked"}}));
    quoteBloc->add(DeleteQuote{1});
    waitFor(quoteStates, 2);
    EXPECT_EQ(quoteStates,
              (std::vector{QuoteState::loading(), QuoteState::failed("Locked", DocumentAction::remove)}));
    EXPECT_EQ(requestsTo("GET", "/api/v1/quotes"), 1u);

    quoteStates.clear();
    quoteBloc->add(ConvertToInvoice{2});  // a draft
    waitFor(quoteStates, 2);
    EXPECT_EQ(quoteStates[1],
              QuoteState::failed("Quote cannot be converted: Only a sent or accepted quote can be converted.",
                                 DocumentAction::convert));
    EXPECT_EQ(queue->length(), 0u);
}

TEST_F(SalesBlocTest, TwoQuickDeletesEachEndInTheirOwnReload) {
    loadQuotesOnline();
    quoteBloc->add(DeleteQuote{1});
    quoteBloc->add(DeleteQuote{2});
    // Waiting for loaded alone could stop at the reload of the first delete. Three GETs are the
    // first load plus one reload for each delete.
    ASSERT_TRUE(test::spinUntil([&] { return requestsTo("GET", "/api/v1/quotes") == 3u; }));
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/quotes/1"), 1u);
    EXPECT_EQ(requestsTo("DELETE", "/api/v1/quotes/2"), 1u);
    EXPECT_EQ(std::count(quoteStates.begin(), quoteStates.end(),
                         QuoteState{.kind = DocumentKind::done, .action = DocumentAction::remove}),
              2)
        << "deleted by the server: no queued message";
    EXPECT_TRUE(quoteBloc->state().records.empty());
}

TEST_F(SalesBlocTest, ASecondSaveWhileOneRunsIsDropped) {
    // The delay keeps the first save running when the second event comes. Unlike two deletes, a
    // second save must not be carried out: it would make the quote twice, 2 + 2 = 4 instead of 3.
    server.script("POST", "/api/v1/quotes", [] {
        FakeReply slow = FakeReply::ok(Json::object());
        slow.delayMs = 200;
        slow.applyFirst = true;
        return slow;
    }());
    quoteBloc->add(CreateQuote{oneLineQuote()});
    quoteBloc->add(CreateQuote{oneLineQuote()});
    // The reply holds an empty object instead of a quote, so the test waits for any end of the
    // loading and leaves the outcome open.
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind != DocumentKind::loading; }));
    EXPECT_EQ(requestsTo("POST", "/api/v1/quotes"), 1u);
    EXPECT_EQ(count("quotes"), 3u);
}

TEST_F(SalesBlocTest, NothingIsPublishedNorReloadedAfterClose) {
    loadQuotesOnline();
    // The delay keeps the answer on its way while the machine closes.
    server.script("DELETE", "/api/v1/quotes/2", [] {
        FakeReply slow = FakeReply::ok(nullptr);
        slow.delayMs = 100;
        return slow;
    }());
    quoteBloc->add(DeleteQuote{2});
    // No wait is needed: loading is published within add itself.
    ASSERT_EQ(quoteStates, (std::vector{QuoteState::loading()}));
    quoteBloc->close();
    // Closing does not take back the request. Once it has reached the server, 300 ms pass, three
    // times the delay, so a late state or reload would have shown up.
    ASSERT_TRUE(test::spinUntil([&] { return requestsTo("DELETE", "/api/v1/quotes/2") == 1u; }));
    test::spinUntil([] { return false; }, 300);
    EXPECT_EQ(quoteStates, (std::vector{QuoteState::loading()}));
    EXPECT_EQ(requestsTo("GET", "/api/v1/quotes"), 1u) << "no reload after close";
}

}  // namespace
