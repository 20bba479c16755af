// The quotes and invoices tabs, the invoice popup and the record-payment dialog on screen, over the
// real state machines and repositories against the demo shop's back office on 127.0.0.1, online and
// offline. Notices say what the machine's state says, never earlier.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <algorithm>

#include <gtest/gtest.h>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/offline/queue_replayer.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/drop_down.h"
#include "core/ui/filter_pills.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/text_field.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "sales_tabs_fixture.h"

using namespace kv;
using namespace kv::fake;

namespace {

using Tone = ui::roles::NoticeTone;
using kv::test::SalesTabsTest;

TEST_F(SalesTabsTest, TheQuotesTabCountsEveryQuoteAndOffersWhatEachStatusAllows) {
    QuotesTab* tab = quotesTab();
    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content);
    EXPECT_EQ(tab->counters()->value(0), "2");
    EXPECT_EQ(tab->counters()->value(1), "0");
    EXPECT_EQ(tab->counters()->value(2), "0");
    EXPECT_EQ(tab->pills()->pillText("draft"), "Draft (1)");
    EXPECT_EQ(tab->pills()->pillText("sent"), "Sent (1)");
    EXPECT_EQ(tab->pills()->pillText("converted"), "Converted");

    // Without an editor: convert and delete for the sent quote, delete for the draft.
    EXPECT_EQ(actionsOf(tab->model(), 1), (QStringList{"convert", "delete"}));
    EXPECT_EQ(actionsOf(tab->model(), 2), (QStringList{"delete"}));
    QuotesTab* withEditor = quotesTab({.openQuoteEditor = [](auto...) {}, .printInvoice = {}});
    EXPECT_EQ(actionsOf(withEditor->model(), 1), (QStringList{"view", "edit", "convert", "delete"}));

    tab->pills()->pill("draft")->click();
    settle(tab);
    EXPECT_EQ(tab->shown().rowCount(), 1);
    tab->setSearchText("qt-000001");
    settle(tab);
    EXPECT_EQ(tab->area()->placeholder()->text(), "No matching quotes");
    EXPECT_EQ(tab->counters()->value(0), "2") << "the counters ignore the search and the filter";
}

TEST_F(SalesTabsTest, ConvertingAQuoteShowsTheOutcomeTheMachineReaches) {
    QuotesTab* tab = quotesTab();
    const Quote sent = tab->model().record(0);
    ASSERT_EQ(sent.status, "sent");

    // Refused by the server: red, with its message, and no green notice before it.
    server.scriptOnce("POST", "/api/v1/quotes/1/convert-to-invoice",
                      FakeReply::json(Json{{"success", false}, {"message", "Quote locked"}}));
    tab->confirmConvert(sent);
    answer(true);
    EXPECT_TRUE(notices().isEmpty()) << "nothing is said before the machine knows";
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::error));
    EXPECT_TRUE(notices().join("|").contains("Quote locked"));
    EXPECT_EQ(count("invoices"), 2u);

    // Offline: kept in the queue, orange.
    clearNotices();
    goOffline();
    tab->confirmConvert(sent);
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::queued));
    EXPECT_EQ(queue->length(), 1u);

    // Online: green once converted.
    clearNotices();
    comeBack();
    quoteBloc->add(LoadQuotes{});
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
    tab->confirmConvert(sent);
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::success));
    EXPECT_EQ(count("invoices"), 3u);

    // Cancel sends nothing.
    clearNotices();
    tab->confirmConvert(sent);
    answer(false);
    test::spin(100);
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(SalesTabsTest, DeletingAQuoteIsGreenOnlyWhenTheServerTookItAndOrangeWhenQueued) {
    QuotesTab* tab = quotesTab();
    const Quote draft = tab->model().record(1);

    goOffline();
    tab->confirmDelete(draft);
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::queued));
    EXPECT_FALSE(notices().contains("Quote deleted"));

    clearNotices();
    comeBack();
    ASSERT_EQ(replay(), 1);
    quoteBloc->add(LoadQuotes{});
    ASSERT_TRUE(test::spinUntil([&] { return quoteBloc->state().kind == DocumentKind::loaded; }));
    settle(tab);
    server.scriptOnce("DELETE", "/api/v1/quotes/1",
                      FakeReply::json(Json{{"success", false}, {"message", "Locked"}}));
    tab->confirmDelete(tab->model().record(0));
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::error));
    EXPECT_EQ(notices(), QStringList{"Locked"});
    // Refused: said in the notice, the list stays on screen with the quote in it.
    ASSERT_TRUE(test::spinUntil([&] { return tab->area()->mode() == ui::LoadArea::Mode::content; }))
        << "the list, not a failure to load it";
    settle(tab);
    EXPECT_EQ(tab->model().record(0).id, 1);
}

// After an action the tab shows its list again with the changed record in its own row, and so does
// a tab made afresh over the same machine (the panel makes one each time the tab is shown).
TEST_F(SalesTabsTest, AfterAConversionTheQuotesListShowsTheQuoteConvertedInItsRow) {
    QuotesTab* tab = quotesTab();
    const Quote sent = tab->model().record(0);
    ASSERT_TRUE(sent.canConvert());
    tab->confirmConvert(sent);
    answer(true);
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::success));
    ASSERT_TRUE(test::spinUntil([&] { return tab->area()->mode() == ui::LoadArea::Mode::content; }))
        << "the list, not the hint to load it";
    settle(tab);
    ASSERT_EQ(tab->model().rowCount(), 2);
    EXPECT_EQ(tab->model().record(0).id, sent.id);
    EXPECT_EQ(tab->model().record(0).status, "converted");
    EXPECT_TRUE(actionsOf(tab->model(), sent.id).isEmpty()) << "a converted quote is only looked at";
    EXPECT_EQ(tab->counters()->value(0), "2");

    auto* shownAgain = new QuotesTab(*panel, quoteBloc, {}, panel);
    settle(shownAgain);
    EXPECT_EQ(shownAgain->area()->mode(), ui::LoadArea::Mode::content);
    ASSERT_EQ(shownAgain->model().rowCount(), 2);
    EXPECT_EQ(shownAgain->model().record(0).status, "converted");
}

TEST_F(SalesTabsTest, AfterAPaymentTheInvoicesListShowsTheNewBalanceInItsRow) {
    InvoicesTab* tab = invoicesTab();
    const Invoice partial = tab->model().record(0);
    const Invoice other = tab->model().record(1);
    ASSERT_GT(partial.balanceDue.toDouble(), 10);
    tab->recordPayment(partial);
    PaymentDialog* dialog = open<PaymentDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->amountField()->setText("10");
    dialog->recordButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::success));
    settle(tab);

    EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content) << "the list, not the hint to load it";
    ASSERT_EQ(tab->model().rowCount(), 2);
    const Invoice paid = tab->model().record(0);
    EXPECT_EQ(paid.id, partial.id);
    EXPECT_NEAR(paid.balanceDue.toDouble(), partial.balanceDue.toDouble() - 10, 0.001);
    EXPECT_EQ(paid.payments.size(), partial.payments.size() + 1);
    EXPECT_EQ(tab->model().record(1), other) << "the other row as it was";

    auto* shownAgain = new InvoicesTab(*panel, invoiceBloc, {}, panel);
    settle(shownAgain);
    EXPECT_EQ(shownAgain->area()->mode(), ui::LoadArea::Mode::content);
    ASSERT_EQ(shownAgain->model().rowCount(), 2);
    EXPECT_NEAR(shownAgain->model().record(0).balanceDue.toDouble(), partial.balanceDue.toDouble() - 10,
                0.001);
}

// The invoices tab loads once, the first time it is shown; a conversion made on the quotes tab later
// still reaches it, also when the tab is shown again before the server has answered.
TEST_F(SalesTabsTest, AnInvoicesTabShownBeforeAConversionShowsTheNewInvoice) {
    sl().registerFactory<QuoteBloc>([this] { return std::make_shared<QuoteBloc>(quotes); });
    sl().registerFactory<InvoiceBloc>([this] { return std::make_shared<InvoiceBloc>(invoices); });
    auto registry = std::make_shared<PanelTabRegistry>();
    addQuotesTab(*registry);
    addInvoicesTab(*registry);
    User owner;
    owner.id = 1;
    owner.role = QStringLiteral("branch_owner");
    ManagementPanel* office =
        ManagementPanel::show(&window, registry, {[owner] { return std::optional(owner); }, {}});
    const auto rowsOf = [office]<class Tab>(Tab*) {
        auto* tab = qobject_cast<Tab*>(office->tab());
        return tab && tab->area()->mode() == ui::LoadArea::Mode::content ? tab->model().rowCount() : -1;
    };
    const auto invoicesShown = [&] { return rowsOf(static_cast<InvoicesTab*>(nullptr)); };
    const auto quotesShown = [&] { return rowsOf(static_cast<QuotesTab*>(nullptr)); };

    office->switchTab(QStringLiteral("invoices"));
    ASSERT_TRUE(test::spinUntil([&] { return invoicesShown() == 2; }));
    office->switchTab(QStringLiteral("quotes"));
    ASSERT_TRUE(test::spinUntil([&] { return quotesShown() == 2; }));
    auto* quotesTab = qobject_cast<QuotesTab*>(office->tab());
    const Quote sent = quotesTab->model().record(0);
    quotesTab->confirmConvert(sent);
    answer(true);
    office->switchTab(QStringLiteral("invoices"));

    ASSERT_TRUE(test::spinUntil([&] { return invoicesShown() == 3; }));
    auto* invoicesTab = qobject_cast<InvoicesTab*>(office->tab());
    EXPECT_EQ(invoicesTab->model().record(2).quoteId, sent.id);
    EXPECT_EQ(invoicesTab->counters()->value(0), "3");
    EXPECT_EQ(server.requestsTo("GET", "/api/v1/invoices").size(), 2u) << "loaded again once";
    office->close();
}

TEST_F(SalesTabsTest, TheInvoicesTabMarksOverdueInvoicesAndOffersWhatEachAllows) {
    InvoicesTab* tab = invoicesTab();
    EXPECT_EQ(tab->counters()->value(0), "2");
    EXPECT_EQ(tab->counters()->value(2), "2") << "partial counts as unpaid";
    EXPECT_EQ(tab->counters()->value(3), "1");
    EXPECT_EQ(tab->pills()->pillText("overdue"), "Overdue (1)");
    EXPECT_EQ(actionsOf(tab->model(), 1), (QStringList{"details", "payment"})) << "partial: no delete";
    EXPECT_EQ(actionsOf(tab->model(), 2), (QStringList{"details", "payment", "delete"}));

    const auto& model = tab->model();
    EXPECT_TRUE(model.index(0, 0).data(cellRole::rowTint).isNull());
    EXPECT_FALSE(model.index(1, 0).data(cellRole::rowTint).isNull());
    EXPECT_EQ(model.index(1, 0).data(cellRole::badge).toString(), "OVERDUE");

    tab->pills()->pill("overdue")->click();
    settle(tab);
    EXPECT_EQ(tab->shown().rowCount(), 1);
    tab->pills()->pill("unpaid")->click();
    settle(tab);
    EXPECT_EQ(tab->shown().rowCount(), 1) << "the unpaid pill shows status unpaid only";
}

TEST_F(SalesTabsTest, APaymentIsCheckedInTheDialogAndItsNoticeFollowsTheOutcome) {
    InvoicesTab* tab = invoicesTab();
    const Invoice partial = tab->model().record(0);
    ASSERT_GT(partial.balanceDue.toDouble(), 0);

    tab->recordPayment(partial);
    PaymentDialog* dialog = open<PaymentDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->methodChoice()->value(), "cash");
    dialog->amountField()->setText("1.2.3");
    dialog->recordButton()->click();
    EXPECT_EQ(notices().value(0), kv::tr("enter_valid_amount_payment"));
    clearNotices();
    dialog->amountField()->setText(QString::number(partial.balanceDue.toDouble() + 0.01, 'f', 2));
    dialog->recordButton()->click();
    EXPECT_TRUE(notices().value(0).startsWith(kv::tr("amount_exceeds_balance") + " ("));
    ASSERT_EQ(open<PaymentDialog>(), dialog) << "the dialog stays open";
    clearNotices();

    // Refused by the server: red, never the green "recorded".
    server.scriptOnce("POST", QStringLiteral("/api/v1/invoices/%1/payment").arg(partial.id),
                      FakeReply::json(Json{{"success", false}, {"message", "Ledger closed"}}));
    dialog->amountField()->setText("10");
    dialog->methodChoice()->setValue("card");
    dialog->recordButton()->click();
    EXPECT_TRUE(dialog->isWaiting());
    EXPECT_TRUE(notices().isEmpty());
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices(), QStringList{"Ledger closed"});
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::error));
    ASSERT_EQ(open<PaymentDialog>(), dialog) << "refused: the dialog stays for another try";
    EXPECT_FALSE(dialog->isWaiting());
    dialog->reject();

    // Taken: green "Payment of … recorded", the whole balance accepted.
    clearNotices();
    tab->recordPayment(partial);
    dialog = open<PaymentDialog>();
    dialog->amountField()->setText(QString::number(partial.balanceDue.toDouble(), 'f', 2));
    dialog->recordButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::success));
    EXPECT_TRUE(notices().value(0).startsWith(kv::tr("payment_of") + " "))
        << notices().join("|").toStdString();
    EXPECT_TRUE(notices().value(0).endsWith(" " + kv::tr("recorded")));
    const Json stored = *server.shop().find("invoices", partial.id);
    EXPECT_EQ(stored["status"], "paid");
    EXPECT_EQ(stored["payments"].back()["payment_method"], "cash");

    // Offline: orange.
    clearNotices();
    goOffline();
    const Invoice overdue = tab->model().record(1);
    tab->recordPayment(overdue);
    dialog = open<PaymentDialog>();
    dialog->amountField()->setText("5");
    dialog->recordButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::queued));
    EXPECT_EQ(queue->length(), 1u);
}

// A payment the back office took but answered with a 500, or with a success whose body does not
// read (a proxy's page), is not known to be taken: the dialog says the back office may have taken it
// and stays open, and the invoices stay on screen (not "unable to load"). Record again sends the
// dialog's one request id: answered by the back office with its first result, or, offline, kept in
// the queue with that id and sent later, the money is taken once. A new dialog is a new payment,
// with an id of its own.
TEST_F(SalesTabsTest, APaymentTheBackOfficeTookButAnswered500IsTakenOnceWhenRecordedAgain) {
    const QString told500 = kv::tr("invoice_payment_unconfirmed").arg(500);
    const QString toldUnclear = kv::tr("invoice_payment_unconfirmed_untold");
    const struct {
        const char* name;
        FakeReply answer;  // what the back office answers once it took the payment
        QString told;
        bool offline;  // recorded again while the back office cannot be reached, sent once it answers
    } cases[] = {
        {"a 500, recorded again", madeThen500(), told500, false},
        {"a 500, recorded again offline, sent later", madeThen500(), told500, true},
        {"a proxy's page, recorded again", madeThenProxyPage(), toldUnclear, false},
        {"a proxy's page, recorded again offline, sent later", madeThenProxyPage(), toldUnclear, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoicesTab* tab = invoicesTab();
        const Invoice partial = tab->model().record(0);
        const QString path = paymentPath(partial);
        const auto payments = [&] {
            return (*server.shop().find("invoices", partial.id))["payments"].size();
        };
        const std::size_t before = payments();
        const std::size_t tried = server.requestsTo("POST", path).size();
        server.scriptOnce("POST", path, c.answer);

        PaymentDialog* dialog = recordPayment(tab, partial, "10");
        ASSERT_NE(dialog, nullptr);
        const QString formId = dialog->requestId();
        EXPECT_EQ(notices(), QStringList{c.told});
        EXPECT_EQ(noticeGround(), ui::roles::noticeColor(Tone::error));
        ASSERT_EQ(open<PaymentDialog>(), dialog) << "the dialog stays for another try";
        EXPECT_FALSE(dialog->isWaiting());
        EXPECT_EQ(payments(), before + 1) << "the back office took it";
        settle(tab);
        EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content) << "the list, not a failure to load it";
        EXPECT_EQ(tab->model().rowCount(), 2);

        clearNotices();
        if (c.offline) goOffline();
        dialog->recordButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
        EXPECT_EQ(noticeGround(), ui::roles::noticeColor(c.offline ? Tone::queued : Tone::success))
            << notices().join("|").toStdString();
        EXPECT_EQ(open<PaymentDialog>(), nullptr) << "taken or kept: the dialog closes";
        if (c.offline) {
            ASSERT_EQ(queue->length(), 1u);
            EXPECT_EQ(queue->queue().front().requestId, formId) << "the form's id waits";
            comeBack();
            EXPECT_EQ(replay(), 1);
        }
        EXPECT_EQ(payments(), before + 1) << "taken once";
        const auto tries = server.requestsTo("POST", path);
        ASSERT_EQ(tries.size(), tried + 2);
        EXPECT_EQ(tries[tried].header("Idempotency-Key"), formId.toUtf8());
        EXPECT_EQ(tries[tried + 1].header("Idempotency-Key"), formId.toUtf8());
        if (!c.offline) {
            settle(tab);
            EXPECT_NEAR(tab->model().record(0).balanceDue.toDouble(), partial.balanceDue.toDouble() - 10,
                        0.001)
                << "the list shows the payment once";

            clearNotices();
            tab->recordPayment(tab->model().record(0));
            dialog = open<PaymentDialog>();
            ASSERT_NE(dialog, nullptr);
            dialog->amountField()->setText("1");
            dialog->recordButton()->click();
            ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
            EXPECT_EQ(payments(), before + 2) << "a new dialog, a new payment";
            const auto all = server.requestsTo("POST", path);
            ASSERT_EQ(all.size(), tried + 3);
            EXPECT_NE(all.back().header("Idempotency-Key"), formId.toUtf8());
        }
        clearNotices();
    }
}

// A payment the back office took but answered with a 500, or with a success whose body does not
// read, may have been taken: the invoices are read again at once (no loading shown), so the list,
// the dialog kept for another try and a new payment form show what the back office holds, never the
// balance before the payment, which would take the money a second time. When that read fails (the
// back office out of reach, or a 500), the list stays as it was (never "unable to load") but it, the
// dialog kept open, the invoice's popup and a new payment form say that their figures may be out of
// date, until the back office answers again (the connection comes back, or a refresh): the list is
// read, the marks go and the form open shows the balance the back office holds.
TEST_F(SalesTabsTest, APaymentTheBackOfficeMayHaveTakenIsReadAgainSoTheListAndANewFormShowWhatItHolds) {
    const struct {
        const char* name;
        FakeReply answer;
        QString told;
        std::optional<FakeReply> read;  // how the read that follows the payment is answered
        std::function<void()> answersAgain;
    } cases[] = {
        {"a 500, the back office answers the read",
         madeThen500(),
         kv::tr("invoice_payment_unconfirmed").arg(500),
         std::nullopt,
         {}},
        {"a proxy's page, the back office answers the read",
         madeThenProxyPage(),
         kv::tr("invoice_payment_unconfirmed_untold"),
         std::nullopt,
         {}},
        {"a 500, the read cannot reach it, until the connection comes back", madeThen500(),
         kv::tr("invoice_payment_unconfirmed").arg(500), FakeReply::dropped(),
         [this] { connectionReturns(); }},
        {"a 500, the read answered 500, until a refresh", madeThen500(),
         kv::tr("invoice_payment_unconfirmed").arg(500), FakeReply::error(500, "Server Error"),
         [this] { invoiceBloc->add(LoadInvoices{}); }},
    };
    const auto marked = [](ui::MarkLine* mark) { return mark && !mark->isHidden(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool readAnswered = !c.read;
        InvoicesTab* tab = invoicesTab();
        const Invoice partial = tab->model().record(0);
        const QString path = paymentPath(partial);
        const auto held = [&] {
            return Money::fromDouble(
                (*server.shop().find("invoices", partial.id))["balance_due"].get<double>());
        };
        const auto balance = [](const Money& amount) {
            return kv::tr("balance_due") + ": " + sales_tabs::priceText(amount);
        };
        const std::size_t reads = server.requestsTo("GET", "/api/v1/invoices").size();
        server.scriptOnce("POST", path, c.answer);
        if (c.read) server.script("GET", "/api/v1/invoices", *c.read);
        std::vector<DocumentKind> states;
        const Subscription watching =
            invoiceBloc->listen([&](const InvoiceState& state) { states.push_back(state.kind); });

        tab->recordPayment(partial);
        PaymentDialog* dialog = open<PaymentDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(marked(dialog->outOfDateMark())) << "the list was read before";
        dialog->amountField()->setText("10");
        dialog->recordButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
        EXPECT_EQ(notices(), QStringList{c.told});
        ASSERT_NE(held(), partial.balanceDue) << "the back office took it";
        ASSERT_TRUE(test::spinUntil([&] {
            return server.requestsTo("GET", "/api/v1/invoices").size() > reads;
        })) << "read again";
        const Money shownAfter = readAnswered ? held() : partial.balanceDue;
        const ui::ContentMark mark = readAnswered ? ui::ContentMark::none : ui::ContentMark::mayBeOutOfDate;
        ASSERT_TRUE(test::spinUntil([&] {
            return !tab->isWorking() && tab->model().rowCount() == 2 &&
                   tab->model().record(0).balanceDue == shownAfter && tab->area()->contentMark() == mark;
        })) << tab->model().record(0).balanceDue.toString().toStdString();
        EXPECT_EQ(tab->area()->mode(), ui::LoadArea::Mode::content) << "the list, never a failure to load it";
        if (!readAnswered) {
            EXPECT_EQ(tab->area()->markText(), kv::tr("list_may_be_out_of_date"));
        }
        EXPECT_EQ(std::count(states.begin(), states.end(), DocumentKind::loading), 1)
            << "only the payment's loading";
        EXPECT_EQ(dialog->balanceText(), balance(shownAfter)) << "the dialog kept for another try agrees";
        EXPECT_EQ(marked(dialog->outOfDateMark()), !readAnswered);

        const QString firstId = dialog->requestId();
        dialog->reject();
        clearNotices();
        tab->showDetail(tab->model().record(0));
        auto* popup = open<InvoiceDetailPopup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(marked(popup->outOfDateMark()), !readAnswered) << "the invoice's popup";
        popup->reject();
        tab->recordPayment(tab->model().record(0));
        PaymentDialog* next = open<PaymentDialog>();
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->balanceText(), balance(shownAfter)) << "a new form offers what the list shows";
        EXPECT_EQ(marked(next->outOfDateMark()), !readAnswered) << "and says whether it may be out of date";
        EXPECT_NE(next->requestId(), firstId) << "a new form, a new payment";

        if (!readAnswered) {
            server.clearScripts();
            const std::size_t tried = server.requestsTo("GET", "/api/v1/invoices").size();
            c.answersAgain();
            ASSERT_TRUE(test::spinUntil([&] {
                return !tab->isWorking() && tab->model().record(0).balanceDue == held() &&
                       tab->area()->contentMark() == ui::ContentMark::none;
            })) << "the list is read once the back office answers again";
            EXPECT_EQ(server.requestsTo("GET", "/api/v1/invoices").size(), tried + 1);
            EXPECT_EQ(next->balanceText(), balance(held()))
                << "the form open shows what the back office holds";
            EXPECT_FALSE(marked(next->outOfDateMark()));
            EXPECT_FALSE(invoiceBloc->mayBeOutOfDate());
        }
        next->reject();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        server.clearScripts();
    }
}

// A payment the back office may have taken (a 500, a success whose body does not read) is pinned to
// its dialog: sent again, it goes as it was first sent under the same request id, whatever the
// fields were changed to since, so the back office holds it once and never the changed values. The
// notice says what was recorded (or kept offline to be sent) and, when the fields were changed, that
// the change was not sent; the dialog closes, and the list shows what the back office holds.
TEST_F(SalesTabsTest, APaymentThatMayHaveBeenTakenIsSentAgainAsFirstSentWhateverTheFormSaysSince) {
    const struct {
        const char* name;
        const char* amount;  // typed before sending again
        const char* method;
        bool offline;  // sent again while the back office cannot be reached, sent once it answers
        FakeReply answer = madeThen500();
    } cases[] = {
        {"unchanged", "10", "cash", false},
        {"the amount changed", "25", "cash", false},
        {"the method changed", "10", "card", false},
        {"the amount changed, kept offline", "25", "cash", true},
        {"a proxy's page, the amount changed", "15", "cash", false, madeThenProxyPage()},
        {"a proxy's page, the amount changed, kept offline", "15", "cash", true, madeThenProxyPage()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoicesTab* tab = invoicesTab();
        const Invoice partial = tab->model().record(0);
        const QString path = paymentPath(partial);
        const Json before = *server.shop().find("invoices", partial.id);
        const std::size_t tried = server.requestsTo("POST", path).size();
        server.scriptOnce("POST", path, c.answer);

        PaymentDialog* dialog = recordPayment(tab, partial, "10");
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(open<PaymentDialog>(), dialog);
        settle(tab);

        clearNotices();
        dialog->amountField()->setText(c.amount);
        dialog->methodChoice()->setValue(c.method);
        if (c.offline) goOffline();
        dialog->recordButton()->click();
        ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
        const bool changed = QString(c.amount) != "10" || QString(c.method) != "cash";
        const QString amount = sales_tabs::priceText(10.0);
        const QString told = !changed    ? kv::tr("payment_of") + " " + amount + " " + kv::tr("recorded")
                             : c.offline ? kv::tr("payment_queued_as_first_sent").arg(amount)
                                         : kv::tr("payment_recorded_as_first_sent").arg(amount);
        EXPECT_EQ(notices(), QStringList{told});
        EXPECT_EQ(noticeGround(), ui::roles::noticeColor(c.offline ? Tone::queued : Tone::success));
        EXPECT_EQ(open<PaymentDialog>(), nullptr) << "taken or kept: the dialog closes";
        if (c.offline) {
            ASSERT_EQ(queue->length(), 1u);
            comeBack();
            EXPECT_EQ(replay(), 1);
            EXPECT_EQ(queue->length(), 0u) << "taken, not refused";
        }

        const Json now = *server.shop().find("invoices", partial.id);
        ASSERT_EQ(now["payments"].size(), before["payments"].size() + 1) << "taken once";
        EXPECT_EQ(now["payments"].back()["amount"], 10.0) << "as first sent";
        EXPECT_EQ(now["payments"].back()["payment_method"], "cash");
        const auto tries = server.requestsTo("POST", path);
        ASSERT_EQ(tries.size(), tried + 2);
        EXPECT_EQ(tries[tried + 1].header("Idempotency-Key"), tries[tried].header("Idempotency-Key"));
        EXPECT_EQ(tries[tried + 1].json(), tries[tried].json()) << "the same body under the same id";
        if (c.offline) invoiceBloc->add(LoadInvoices{});
        ASSERT_TRUE(test::spinUntil([&] {
            return !tab->isWorking() && tab->model().rowCount() == 2 &&
                   tab->model().record(0).balanceDue == Money::fromDouble(now["balance_due"].get<double>());
        })) << "the list shows what the back office holds";
        clearNotices();
    }
}

// A payment's request id always goes with the same body: sent again live, or kept in the queue and
// replayed (after its live call got a 500 and the back office went down or the link dropped the
// second send, or after the first send lost its reply), the back office gets the very body of the
// first send, so one that checks its keys takes the payment once and refuses none of the tries.
TEST_F(SalesTabsTest, APaymentsRequestIdAlwaysGoesWithTheSameBody) {
    const FakeReply taken500 = madeThen500();
    enum class Again { none, live, backOfficeDown, linkDropsIt };
    const struct {
        const char* name;
        FakeReply first;
        Again again;
    } cases[] = {
        {"a 500, sent again live", taken500, Again::live},
        {"a 500, sent again with the back office down", taken500, Again::backOfficeDown},
        {"a 500, sent again over a link that drops it", taken500, Again::linkDropsIt},
        {"its reply lost: queued", FakeReply::appliedThenDropped(), Again::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InvoicesTab* tab = invoicesTab();
        const Invoice partial = tab->model().record(0);
        const QString path = paymentPath(partial);
        const std::size_t paid = (*server.shop().find("invoices", partial.id))["payments"].size();
        const std::size_t tried = server.requestsTo("POST", path).size();
        // Every try of the first send gets it (the HTTP client's own second try of a dropped one too).
        server.script("POST", path, c.first);

        PaymentDialog* dialog = recordPayment(tab, partial, "10");
        ASSERT_NE(dialog, nullptr);
        server.clearScripts();
        if (c.again != Again::none) {
            ASSERT_EQ(open<PaymentDialog>(), dialog) << "the dialog stays for another try";
            settle(tab);
            clearNotices();
            if (c.again == Again::backOfficeDown) goOffline();
            if (c.again == Again::linkDropsIt) server.script("POST", path, FakeReply::dropped());
            dialog->recordButton()->click();
            ASSERT_TRUE(test::spinUntil([&] { return !notices().isEmpty(); }));
            server.clearScripts();
        }
        EXPECT_EQ(open<PaymentDialog>(), nullptr) << notices().join("|").toStdString();
        EXPECT_EQ(noticeGround(),
                  ui::roles::noticeColor(c.again == Again::live ? Tone::success : Tone::queued));
        if (c.again == Again::backOfficeDown) comeBack();
        ASSERT_EQ(queue->length(), c.again == Again::live ? 0u : 1u);
        if (c.again != Again::live) {
            EXPECT_EQ(replay(), 1);
        }
        EXPECT_EQ(queue->length(), 0u) << "taken, never refused";

        EXPECT_EQ((*server.shop().find("invoices", partial.id))["payments"].size(), paid + 1) << "taken once";
        const auto tries = server.requestsTo("POST", path);
        ASSERT_GE(tries.size(), tried + 2);
        for (std::size_t i = tried + 1; i < tries.size(); ++i) {
            EXPECT_EQ(tries[i].header("Idempotency-Key"), tries[tried].header("Idempotency-Key")) << i;
            EXPECT_EQ(tries[i].json(), tries[tried].json()) << i;
        }
        clearNotices();
        invoiceBloc->add(LoadInvoices{});
        settle(tab);
    }
}

TEST_F(SalesTabsTest, TheInvoicePopupAddsItsLinesUpToTheTotalAndHandsPaymentBack) {
    InvoicesTab* tab = invoicesTab();
    const Invoice partial = tab->model().record(0);
    tab->showDetail(partial);
    auto* popup = open<InvoiceDetailPopup>();
    ASSERT_NE(popup, nullptr);
    // Each line at its total after discount and tax: together they are the invoice's total, to the cent.
    const Money sum = Money::sum(partial.items, [](const InvoiceItem& item) { return item.lineTotal(); });
    EXPECT_EQ(sum, partial.total);
    QStringList expected;
    for (const InvoiceItem& item : partial.items) expected << settings->formatPrice(item.lineTotal());
    EXPECT_EQ(popup->lineAmounts(), expected);
    EXPECT_EQ(popup->quantityTexts(), (QStringList{"x2", "x6"}));
    EXPECT_FALSE(popup->showsOverdueTag());
    EXPECT_EQ(popup->printButton(), nullptr) << "no printer given";
    ASSERT_NE(popup->paymentButton(), nullptr);
    popup->paymentButton()->click();
    EXPECT_EQ(open<InvoiceDetailPopup>(), nullptr);
    EXPECT_NE(open<PaymentDialog>(), nullptr) << "the popup hands over to the payment dialog";
}

TEST_F(SalesTabsTest, ThePopupOfAFullyPaidOrOverdueInvoice) {
    Invoice v;
    v.invoiceNumber = "INV-9";
    v.status = "unpaid";
    v.total = Money::fromDouble(100);
    v.amountPaid = Money::fromDouble(150);
    v.balanceDue = Money::fromDouble(0);
    v.dueDate = QDateTime(QDate(2026, 1, 1), QTime(0, 0));
    bool printed = false;
    auto* paid = new InvoiceDetailPopup(
        &window, v, {}, [&] { printed = true; }, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_EQ(paid->progressText(), "100%");
    EXPECT_EQ(paid->barColor(), ui::color(ui::roles::tones::success.ink)) << "paid: green whatever the date";
    EXPECT_EQ(paid->paymentButton(), nullptr);
    paid->printButton()->click();
    EXPECT_TRUE(printed);

    v.amountPaid = Money::fromDouble(0);
    v.balanceDue = Money::fromDouble(100);
    auto* late = new InvoiceDetailPopup(
        &window, v, [] {}, {}, QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    EXPECT_EQ(late->progressText(), "0%");
    EXPECT_TRUE(late->showsOverdueTag());
    EXPECT_EQ(late->barColor(), ui::color(ui::roles::tones::danger.ink));
    v.total = Money::fromDouble(0);
    auto* empty = new InvoiceDetailPopup(
        &window, v, [] {}, {}, QDateTime(QDate(2026, 1, 1), QTime(9, 0)));
    EXPECT_EQ(empty->progressText(), "0%");
}

}  // namespace

namespace {

// What the reference column says of a row's writes in the offline queue, and its tooltip.
template <class R>
std::pair<QString, QString> markOf(const RecordTableModel<R>& model, int row) {
    const QModelIndex reference = model.index(row, 0);
    return {reference.data(cellRole::badge).toString(), reference.data(Qt::ToolTipRole).toString()};
}

}  // namespace

// Saved while the back office is down, a quote and a payment are where the user looks for them at
// once: the quote in the list, the payment in what the invoice still owes, both marked as waiting;
// and the payment dialog does not offer the same money again.
TEST_F(SalesTabsTest, AQuoteAndAPaymentSavedOfflineShowInTheirTabsMarkedAsWaiting) {
    QuotesTab* quotesList = quotesTab();
    InvoicesTab* invoicesList = invoicesTab();
    goOffline();

    QuoteRequest request{.customerId = std::nullopt,
                         .quoteDate = QDateTime(QDate(2026, 3, 1), QTime(9, 0)),
                         .validUntil = QDateTime(QDate(2026, 3, 31), QTime(9, 0)),
                         .status = {},
                         .notes = std::nullopt,
                         .terms = std::nullopt,
                         .items = {},
                         .customerName = std::nullopt,
                         .requestId = std::nullopt};
    request.items.push_back({.productId = 201,
                             .variantId = std::nullopt,
                             .quantity = 2,
                             .unitPrice = ExactAmount::of(35),
                             .discountType = "percent",
                             .discountValue = ExactAmount::of(0),
                             .taxRate = 0,
                             .productName = "Mint tea"});
    quoteBloc->add(CreateQuote{.quote = request});
    ASSERT_TRUE(test::spinUntil([&] { return quotesList->model().rowCount() == 3; }));
    EXPECT_EQ(quotesList->counters()->value(0), "3");
    EXPECT_EQ(markOf(quotesList->model(), 2).first, "WAITING");
    EXPECT_EQ(markOf(quotesList->model(), 2).second, "Saved offline — waiting to be sent to the back office");
    EXPECT_EQ(quotesList->model().index(2, 0).data().toString(), "Not numbered yet");
    EXPECT_EQ(markOf(quotesList->model(), 0).first, QString()) << "nothing waits for the others";

    const Invoice overdue = invoicesList->model().record(1);
    ASSERT_EQ(overdue.balanceDue.toDouble(), 140.0);
    invoicesList->recordPayment(overdue);
    PaymentDialog* dialog = open<PaymentDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->amountField()->setText("140");
    dialog->recordButton()->click();
    ASSERT_TRUE(test::spinUntil([&] { return invoicesList->model().record(1).queued.has_value(); }));
    const Invoice waiting = invoicesList->model().record(1);
    EXPECT_EQ(waiting.balanceDue.toDouble(), 0.0);
    EXPECT_EQ(markOf(invoicesList->model(), 1).first, "WAITING") << "in place of OVERDUE";
    EXPECT_EQ(actionsOf(invoicesList->model(), waiting.id), (QStringList{"details"}))
        << "no payment is offered for money already taken";
    invoicesList->recordPayment(waiting);
    EXPECT_EQ(open<PaymentDialog>(), nullptr);
    EXPECT_EQ(queue->length(), 2u);
}

// A payment the back office refuses once it is back is shown on its invoice, red, with the server's
// message, and the user discards it on purpose.
TEST_F(SalesTabsTest, ARefusedPaymentIsShownOnItsInvoiceAndCanBeDiscarded) {
    std::shared_ptr<QueueReplayer> replayer = std::make_shared<QueueReplayer>(queue, client, clock);
    InvoicesTab* tab = invoicesTab(
        {.openQuoteEditor = {}, .printInvoice = {}, .refusedWrites = RefusedWrites::of(replayer)});
    goOffline();
    test::await(invoices->recordPayment(2, 40, "cash"));
    comeBack();
    (*server.shop().edit("invoices", 2))["status"] = "cancelled";
    replay();
    invoiceBloc->add(LoadInvoices{});
    ASSERT_TRUE(test::spinUntil([&] {
        const Invoice v = tab->model().record(1);
        return v.queued && v.queued->isRefused();
    }));
    EXPECT_EQ(markOf(tab->model(), 1).first, "REFUSED");
    EXPECT_EQ(markOf(tab->model(), 1).second,
              "Refused by the back office: A cancelled invoice takes no payment.");
    EXPECT_EQ(tab->model().record(1).balanceDue.toDouble(), 140.0) << "a refused payment counts for nothing";
    EXPECT_TRUE(actionsOf(tab->model(), 2).contains(ui::kRefusedActionKey));

    ui::openRefusedWrite(tab, *tab->model().record(1).queued, RefusedWrites::of(replayer),
                         [this] { invoiceBloc->add(LoadInvoices{}); });
    auto* refused = open<ui::Dialog>();
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->findChild<QLabel*>("refusalText")->text(), "A cancelled invoice takes no payment.");
    refused->findChild<QAbstractButton*>("discardButton")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto sure = window.findChildren<QAbstractButton*>("confirmButton");
    ASSERT_EQ(sure.size(), 1) << "discarding asks first";
    sure.front()->click();
    ASSERT_TRUE(test::spinUntil([&] { return !tab->model().record(1).queued; }));
    EXPECT_EQ(queue->length(), 0u);
}
