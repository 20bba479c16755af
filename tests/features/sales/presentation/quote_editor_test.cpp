// The quote editor over the quote machine and the demo shop's back office on loopback: saving
// online, offline (kept and sent once), refused; the editor's guards, edits, modes and picker.
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "../sales_fixture.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/date_picker.h"
#include "core/ui/drop_down.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "features/sales/presentation/bloc/quote_bloc.h"
#include "features/sales/presentation/quote_editor/open_quote_editor.h"
#include "features/sales/presentation/quote_editor/quote_create_dialog.h"
#include "features/sales/presentation/quote_editor/quote_item_dialogs.h"

using namespace kv;

namespace {

// The price is the shelf price, tax included. The editor works out the net one, so product(201,
// 12, 20) becomes a line at 10.
Product product(std::int64_t id, double price, double rate, QString name = "Olive oil",
                QString sku = "OIL-1") {
    return Product{
        .id = id, .name = Json{{"en", name.toStdString()}}, .sku = sku, .price = price, .taxRate = rate};
}

// Each test opens real dialogs on one window, drives them through their methods and then looks in
// three places: the callback's result in outcome and closes, the window's notice queue, and what
// the fake back office holds or was sent.
class QuoteEditorTest : public test::SalesFixture {
protected:
    // Parent of the editors and the widget whose notice queue the tests read.
    QWidget window;
    std::shared_ptr<QuoteBloc> bloc;
    // The negative id stands for a customer the back office does not have yet: the editor marks
    // the name and refuses to save a quote for it.
    std::vector<Customer> customers{{.id = 1, .name = "Café Atlas"},
                                    {.id = 3, .name = "Riad Yasmine"},
                                    {.id = -1, .name = "Walk-in Karim"}};
    // Looked at each time the customers are read, so a test can make the first read fail and the
    // retry succeed.
    bool failCustomers = false;
    // Empty until an editor reports back; then true after a save, online or queued, and false
    // after a reject.
    std::optional<bool> outcome;
    // Counts the reports of all editors a test opens, not of one, so a test with several editors
    // waits for a running total.
    int closes = 0;

    // The base set-up goes first because the bloc is built on its quotes repository. The window
    // must be on screen before a test starts clicking and looking at what is hidden.
    void SetUp() override {
        SalesFixture::SetUp();
        bloc = std::make_shared<QuoteBloc>(quotes);
        window.resize(1366, 900);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override { bloc->close(); }

    QuoteEditorServices services() {
        QuoteEditorServices s;
        // A throw in here does not reach the caller at once: it travels with the task and comes
        // out in the editor as the text of loadError().
        s.customers = [this]() -> QCoro::Task<std::vector<Customer>> {
            if (failCustomers) throw std::runtime_error("database is locked");
            // A copy: g++ 12 moves a member named in a co_return, and each editor reads them.
            co_return std::vector<Customer>(customers);
        };
        return s;
    }
    // Opens an editor and returns once its customers are loaded or have failed to load, so tests
    // can use it straight away. The products service is unset unless the test passes its own
    // services.
    QuoteCreateDialog* open(QuoteEditorMode mode, std::optional<Quote> quote = {},
                            std::optional<QuoteEditorServices> with = {}) {
        auto* dialog = openQuoteEditor(
            &window, mode, std::move(quote), bloc,
            [this](bool saved) {
                outcome = saved;
                ++closes;
            },
            with ? *with : services());
        // A fatal ASSERT is not possible in a function that returns a pointer, so a load that
        // never ends is recorded and the test goes on.
        EXPECT_TRUE(test::spinUntil([dialog] { return !dialog->isLoading(); }));
        return dialog;
    }
    // Null when no notice is up, which is why tests check the pointer before reading its text or
    // ground.
    const ui::Notice* shown() { return ui::NoticeQueue::of(&window).current(); }
    // The notice on screen comes first and the waiting ones follow in order, so an index tells
    // which notice was raised when, as long as none has gone yet.
    QStringList notices() {
        auto& queue = ui::NoticeQueue::of(&window);
        QStringList texts;
        if (queue.current()) texts << queue.current()->text;
        return texts + queue.waiting();
    }
    Json lastQuote() { return server.shop().collection("quotes").back(); }
    // Goes through the repository, not straight to the shop's data, so while offline it returns
    // the list kept on this terminal.
    Quote serverQuote(std::size_t i) {
        auto list = test::await(quotes->getQuotes());
        return list.value().at(i);
    }
};

TEST_F(QuoteEditorTest, ACreateTheServerTakesClosesTheEditorWithTheGreenNotice) {
    const std::size_t before = count("quotes");
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    EXPECT_EQ(dialog->titleText(), "New Quote");
    EXPECT_TRUE(dialog->headerPrintButtons().isEmpty());
    dialog->selectCustomer(3);
    // Set on purpose to something other than "draft", to show further down that a create does not
    // pass it on.
    dialog->setStatus("accepted");
    dialog->addProductFromCatalog(product(201, 12, 20));
    dialog->addProductFromCatalog(product(201, 12, 20));
    EXPECT_EQ(dialog->drafts().size(), 2u) << "two taps, two lines";
    // 12 with 20 percent tax is 10 net, so two lines make 20.00, the tax 4.00 and the total is
    // back at twice the shelf price, 24.00.
    EXPECT_EQ(dialog->totalsTexts(), QStringList({"SUBTOTAL: 20.00 DH", "TVA: 4.00 DH", "TOTAL: 24.00 DH"}));
    dialog->setNotes("   ");

    dialog->submit();
    // Holds right after the call because the reply cannot arrive before the event loop runs, which
    // happens in spinUntil below.
    EXPECT_TRUE(dialog->isBusy());
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    EXPECT_EQ(outcome, true);
    EXPECT_TRUE(notices().contains(QString::fromUtf8("Quote created ✓")));
    EXPECT_EQ(shown()->ground, ui::color(ui::roles::tones::success.ink));

    ASSERT_EQ(count("quotes"), before + 1);
    const Json made = lastQuote();
    EXPECT_EQ(made["customer_id"], 3);
    EXPECT_EQ(made["status"], "draft") << "a create sends no status";
    EXPECT_EQ(made["notes"], "   ") << "notes go as typed";
    EXPECT_EQ(made["items"][0]["unit_price"], 10.0) << "the shelf price net of its own rate";
    EXPECT_EQ(made["items"][0]["tax_rate"], 20.0);
    EXPECT_EQ(made["total"], 24.0);
}

TEST_F(QuoteEditorTest, AnOfflineSaveClosesTheEditorWithTheOrangeNoticeAndIsSentOnce) {
    const std::size_t before = count("quotes");
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    dialog->selectCustomer(1);
    dialog->addProductFromCatalog(product(201, 12, 20));
    // The connection goes after the editor is filled and before the save, so it is the save itself
    // that has to fall back to the queue.
    goOffline();

    dialog->submit();
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    EXPECT_EQ(outcome, true) << "the list needs its reload";
    ASSERT_TRUE(shown());
    EXPECT_EQ(shown()->text, QString::fromUtf8("Saved offline — will sync automatically when connected."));
    EXPECT_EQ(shown()->ground, ui::color(ui::roles::queued));
    EXPECT_FALSE(notices().contains(QString::fromUtf8("Quote created ✓")));

    comeBack();
    replay();
    // The second replay must find nothing left to send; a quote still in the queue would be made
    // twice and break the count below.
    replay();
    EXPECT_EQ(count("quotes"), before + 1);
    EXPECT_EQ(lastQuote()["customer_id"], 1);
}

// A new quote the back office made but answered with a 500, or with a success whose body does not
// read (a proxy's page), may have been made: the editor says so and stays open with its input, and
// the quotes are read again at once, so the list shows the quote made. Saved again, the editor sends
// what it first sent under the same request id, whatever was typed since (never a refusal of the id
// with another body): the back office holds one new quote, as first sent, and a change typed since
// is told as not saved (the quote made under its number, or kept offline to be sent).
TEST_F(QuoteEditorTest, ACreateTheBackOfficeMayHaveMadeIsReadAgainAndSentAgainAsFirstSent) {
    // The status code is part of the text when there is one; an unreadable success has its own
    // text without a number.
    const QString told500 = kv::tr("quote_create_unconfirmed").arg(500);
    const QString toldUnclear = kv::tr("quote_create_unconfirmed_untold");
    // The cases vary three things: how the first answer fails, whether something is typed before
    // the second save, and whether that save happens offline. The flags also choose the notice
    // expected at the end.
    const struct {
        const char* name;
        fake::FakeReply answer;  // what the back office answers once it made the quote
        QString told;
        QString notes;  // typed before saving again; empty: saved again as it was
        bool offline;   // saved again while the back office cannot be reached, sent once it answers
    } cases[] = {
        {"a 500, notes typed since", fake::FakeReply::appliedThen500(), told500, "Deliver on Monday", false},
        {"a 500, saved again as it was", fake::FakeReply::appliedThen500(), told500, "", false},
        {"a proxy's page, notes typed since", fake::FakeReply::appliedThenProxyPage(), toldUnclear,
         "Deliver on Monday", false},
        {"a 500, notes typed since, kept offline", fake::FakeReply::appliedThen500(), told500,
         "Deliver on Monday", true},
    };
    const QString path = "/api/v1/quotes";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the counter and the notices of the previous round are
        // cleared before they are compared again.
        closes = 0;
        ui::NoticeQueue::of(&window).clear();
        // The list is loaded first so that the reload after the unclear answer can be seen as one
        // more record in the bloc.
        bloc->add(LoadQuotes{});
        ASSERT_TRUE(test::spinUntil([&] { return bloc->state().kind == DocumentKind::loaded; }));
        // The shop and the request log grow from case to case, so each round notes where it starts
        // and measures from there. tried is also the index of this round's first POST.
        const std::size_t before = count("quotes");
        const std::size_t tried = server.requestsTo("POST", path).size();
        const std::size_t reads = server.requestsTo("GET", path).size();
        // The fake server makes the quote and then gives the failing answer, so the shop and the
        // editor disagree about what happened.
        server.scriptOnce("POST", path, c.answer);

        QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
        dialog->selectCustomer(1);
        // With a rate of 0 the net price equals the shelf price, so the line and the total are
        // both 12.50.
        dialog->addProductFromCatalog(product(201, 12.5, 0, "Potatoes", "POT-1"));
        dialog->submit();
        // Waits for the end of the busy state and not for a close, since the editor is expected to
        // stay open.
        ASSERT_TRUE(test::spinUntil([&] { return !dialog->isBusy(); }));
        EXPECT_EQ(notices(), QStringList{c.told});
        EXPECT_EQ(shown()->ground, ui::color(ui::roles::tones::danger.ink));
        EXPECT_FALSE(dialog->isFinished()) << "the editor stays for another save";
        EXPECT_EQ(dialog->drafts().size(), 1u);
        ASSERT_EQ(count("quotes"), before + 1) << "the back office made it";
        ASSERT_TRUE(test::spinUntil([&] { return server.requestsTo("GET", path).size() > reads; }))
            << "the quotes are read again at once";
        // Waits for the count as well as the state, since the bloc may still be in the loaded
        // state it had before the reload.
        EXPECT_TRUE(test::spinUntil([&] {
            return bloc->state().kind == DocumentKind::loaded && bloc->state().records.size() == before + 1;
        })) << "the list shows the quote made";

        // Cleared so that the comparison after the second save sees that save's notice alone.
        ui::NoticeQueue::of(&window).clear();
        // Takes the part after ": " of the last line, so "TOTAL: 12.50 DH" gives "12.50 DH", which
        // the offline notice puts after the customer's name.
        const QString total = dialog->totalsTexts().last().section(": ", 1);
        if (!c.notes.isEmpty()) dialog->setNotes(c.notes);
        if (c.offline) goOffline();
        dialog->submit();
        ASSERT_TRUE(test::spinUntil([&] { return closes == 1; })) << notices().join("|").toStdString();
        EXPECT_EQ(outcome, true);
        const QString number = QString::fromStdString(lastQuote()["quote_number"].get<std::string>());
        // Without new notes there is nothing to tell, so the ordinary notice is right. With notes
        // typed, the offline save names the quote by customer and total, and the online one by the
        // number the back office gave it.
        const QString expected = c.notes.isEmpty() ? QString::fromUtf8("Quote created ✓")
                                 : c.offline
                                     ? kv::tr("create_queued_as_first_sent").arg("Café Atlas · " + total)
                                     : kv::tr("quote_made_as_first_sent").arg(number);
        EXPECT_EQ(notices(), QStringList{expected});
        if (c.offline) {
            // The second save waits as one entry; the replay takes it and leaves the queue empty,
            // which a refusal because of a different body would not.
            ASSERT_EQ(queue->length(), 1u);
            comeBack();
            EXPECT_EQ(replay(), 1);
            EXPECT_EQ(queue->length(), 0u) << "taken, never refused";
        }

        EXPECT_EQ(count("quotes"), before + 1) << "made once";
        // Even where "Deliver on Monday" was typed, the quote has no notes, because the second
        // save repeated the first body. The default covers a key that is null or absent.
        EXPECT_TRUE(lastQuote().value("notes", Json()).is_null()) << "as first sent";
        const auto posts = server.requestsTo("POST", path);
        // Two POSTs belong to this round: the first save and either the second save or, in the
        // offline case, its replay.
        ASSERT_EQ(posts.size(), tried + 2);
        // Checked before the comparison, since two missing keys would be equal too.
        EXPECT_FALSE(posts[tried].header("Idempotency-Key").isEmpty());
        EXPECT_EQ(posts[tried + 1].header("Idempotency-Key"), posts[tried].header("Idempotency-Key"));
        EXPECT_EQ(posts[tried + 1].json(), posts[tried].json()) << "the same body under the same id";
        // Leaves no scripted answer behind for the next case.
        server.clearScripts();
    }
}

TEST_F(QuoteEditorTest, ARefusedSaveKeepsTheEditorOpenWithItsInputAndNotBusy) {
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    // The editor takes the product as it is, so the refusal comes from the server and tests the
    // way back from a failed save.
    dialog->addProductFromCatalog(product(999'999, 12, 20));  // not in the back office's catalogue
    dialog->submit();
    ASSERT_TRUE(test::spinUntil([&] { return !dialog->isBusy(); }));
    EXPECT_FALSE(dialog->isFinished());
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(shown()->text.startsWith("Error: ")) << shown()->text.toStdString();
    EXPECT_EQ(shown()->ground, ui::color(ui::roles::tones::danger.ink));
    // The line that caused the refusal is still there to be corrected.
    EXPECT_EQ(dialog->drafts().size(), 1u);

    // Fixed, it goes through.
    dialog->removeDraft(0);
    // The same dialog is used again, which shows that a refused save leaves it able to send
    // another one.
    dialog->addProductFromCatalog(product(201, 12, 20));
    dialog->submit();
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    EXPECT_EQ(outcome, true);
}

TEST_F(QuoteEditorTest, WhatCannotBeQuotedIsRefusedBeforeAnythingIsSent) {
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    // Saved while still empty. From here on each refusal adds one notice, and the tests below read
    // them by position.
    dialog->submit();
    EXPECT_EQ(notices().value(0), "Please add at least one item");
    dialog->addProductFromCatalog(product(201, 12, 20));

    dialog->setQuoteDate(QDateTime::currentDateTime().addDays(10));  // the validity is left as it was
    // Five days from now lies before the quote date set ten days from now, so the save stops at
    // the dates.
    dialog->setValidUntil(QDateTime::currentDateTime().addDays(5));
    dialog->submit();
    EXPECT_EQ(notices().value(1), "The valid until date cannot be before the quote date");
    // Puts the dates right again so that the next refusal can come from the customer alone.
    dialog->setValidUntil(QDateTime::currentDateTime().addDays(40));

    // Choosing this customer already raises a notice, and saving raises another, which makes four
    // with the two before.
    dialog->selectCustomer(-1);
    EXPECT_TRUE(notices().value(2).contains("not on the back office yet"));
    dialog->submit();
    EXPECT_FALSE(dialog->isBusy());
    EXPECT_EQ(notices().size(), 4);
    // Looked at once at the end, so it covers the three saves above together.
    EXPECT_TRUE(server.requestsTo("POST", "/api/v1/quotes").empty());
}

TEST_F(QuoteEditorTest, AnEditKeepsExactRatesSendsItsStatusAndClosesOnUpdated) {
    const Quote sent = serverQuote(0);
    ASSERT_EQ(sent.status, "sent");
    QuoteCreateDialog* dialog = open(QuoteEditorMode::edit, sent);
    EXPECT_EQ(dialog->titleText(), "Edit Quote");
    EXPECT_EQ(dialog->subtitleText(), "Update quote #" + sent.quoteNumber);
    EXPECT_EQ(dialog->headerPrintButtons().size(), 3);
    EXPECT_EQ(dialog->selectedCustomer()->id, 3);
    EXPECT_TRUE(dialog->vatOn());
    ASSERT_EQ(dialog->drafts().size(), sent.items.size());

    // drafts() is read and a changed copy is put back, which sets a rate with a fraction on the
    // line without going through a dialog.
    QuoteItemDraft reduced = dialog->drafts()[0];
    reduced.taxRate = 5.5;
    dialog->replaceDraft(0, reduced);
    EXPECT_EQ(dialog->rowTexts(0).value(4), "5%") << "the column cuts the rate";
    auto* edit = static_cast<EditQuoteItemDialog*>(dialog->showEditItemDialog(0));
    // The dialog shows the full rate while the table column shows 5%. Confirming must keep 5.5, so
    // the cut text must not find its way back into the draft.
    EXPECT_EQ(edit->taxField()->text(), "5.5");
    edit->confirm();
    EXPECT_DOUBLE_EQ(dialog->drafts()[0].taxRate, 5.5) << "untouched, the exact rate stays";

    edit = static_cast<EditQuoteItemDialog*>(dialog->showEditItemDialog(0));
    // "." is no number, and in this dialog it means that the price stays as it was. The 0 is a
    // number, and that is what refuses the confirm.
    edit->priceField()->setText(".");
    edit->quantityField()->setText("0");
    edit->confirm();
    EXPECT_FALSE(edit->isFinished()) << "a quantity of 0 is refused";
    EXPECT_TRUE(notices().contains("Quantity and price must be > 0"));
    // The dialog refused above is still open, so the quantity is corrected in place and confirmed
    // again.
    edit->quantityField()->setText("4");
    edit->confirm();
    EXPECT_TRUE(edit->isFinished());
    EXPECT_DOUBLE_EQ(dialog->drafts()[0].quantity, 4);
    EXPECT_DOUBLE_EQ(dialog->drafts()[0].unitPrice, sent.items[0].unitPrice.toDouble())
        << "\".\" keeps the price";

    // An empty text becomes null on the server, unlike the three spaces in the create test, which
    // are sent as typed.
    dialog->setNotes("");
    dialog->submit();
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    EXPECT_EQ(outcome, true);
    EXPECT_TRUE(notices().contains(QString::fromUtf8("Quote updated ✓")));
    // Looks at the shop's own record after the PUT, not at the editor or the kept list.
    const Json& kept = *server.shop().find("quotes", sent.id);
    EXPECT_EQ(kept["status"], "sent");
    EXPECT_TRUE(kept["notes"].is_null()) << "an emptied field clears the notes";
    EXPECT_EQ(kept["items"][0]["tax_rate"], 5.5);
    EXPECT_EQ(kept["items"][0]["quantity"], 4.0);
}

// A quote opens with the VAT choice it was saved with. While VAT is off every line goes with a rate
// of 0, while it is on each with its own: the lines say which it was, whatever the totals say (a
// discount that leaves no tax to pay, or the tax figures of a list kept offline, which an edit made
// offline does not work out again).
TEST_F(QuoteEditorTest, AQuoteReopensWithTheVatChoiceItWasSavedWith) {
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    dialog->selectCustomer(1);
    dialog->addProductFromCatalog(product(201, 12, 20));
    QuoteItemDraft free = dialog->drafts()[0];
    free.discountType = "percent";
    // A discount of 100 percent brings the tax to 0 while the line keeps its rate of 20, so the
    // tax amount and the rate now say different things about VAT.
    free.discountValue = 100;
    dialog->replaceDraft(0, free);
    ASSERT_TRUE(dialog->vatOn());
    dialog->submit();
    ASSERT_TRUE(test::spinUntil([&] { return closes == 1; }));
    const Quote made = test::await(quotes->getQuotes()).value().back();
    ASSERT_EQ(made.taxAmount.toDouble(), 0) << "nothing left to tax";
    // Opened from the quote as read back from the server: VAT must be on because the line's rate
    // is 20, although the tax amount is 0.
    QuoteCreateDialog* reopened = open(QuoteEditorMode::edit, made);
    EXPECT_TRUE(reopened->vatOn());
    EXPECT_EQ(reopened->rowTexts(0).value(4), "20%");
    // A reject reports back too, so closes is 2 from here.
    reopened->reject();

    const Quote sent = serverQuote(0);
    ASSERT_GT(sent.taxAmount.toDouble(), 0);
    // The reverse case, made offline: the quote's tax figure is above 0 and VAT is switched off,
    // which sends its lines with a rate of 0.
    goOffline();
    QuoteCreateDialog* edit = open(QuoteEditorMode::edit, sent);
    ASSERT_TRUE(edit->vatOn());
    edit->setVat(false);
    edit->submit();
    // The third report, after the first save and the reject of the reopened editor.
    ASSERT_TRUE(test::spinUntil([&] { return closes == 3; }));
    const Quote kept = serverQuote(0);  // the list kept on this terminal
    ASSERT_EQ(kept.id, sent.id);
    QuoteCreateDialog* offline = open(QuoteEditorMode::edit, kept);
    EXPECT_FALSE(offline->vatOn());
    // The total tax shown is worked out from the lines and is zero, whatever tax amount the kept
    // quote still has.
    EXPECT_EQ(offline->totals().tax, Money());
    offline->reject();
}

// The editor shows its dates as the lists do, whatever the interface's language: the day first
// ("25/03/2026"), both in its date fields and in a read-only view.
TEST_F(QuoteEditorTest, ItsDatesReadAsTheListsInEveryLanguage) {
    Quote quote = serverQuote(0);
    const QDate today = QDate::currentDate();
    // The 25th exists in every month and cannot be read as a month, so a text with the month first
    // would not match. Two days later is the 27th, still in the same month even in February.
    const QDate day(today.year(), today.month(), 25);
    quote.quoteDate = QDateTime(day, QTime(9, 30));
    quote.validUntil = QDateTime(day.addDays(2), QTime(0, 0));
    // The month is padded to two digits, so March gives "25/03/" and then the year.
    const QString quoted =
        QStringLiteral("25/%1/%2").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.year());
    const QString valid =
        QStringLiteral("27/%1/%2").arg(day.month(), 2, 10, QLatin1Char('0')).arg(day.year());
    for (const char* language : {"fr", "ar", "en"}) {
        SCOPED_TRACE(language);
        // The hook is global and is asked for the language, so it has to be set before the editor
        // is built.
        localeHook() = [language] { return std::optional<QString>(QString::fromLatin1(language)); };
        QuoteCreateDialog* edit = open(QuoteEditorMode::edit, quote);
        auto* quoteDate = edit->findChild<ui::DateField*>(QStringLiteral("quoteDateField"));
        auto* validUntil = edit->findChild<ui::DateField*>(QStringLiteral("validUntilField"));
        // Stops here if a field is not found by its object name, as the next lines read through
        // both pointers.
        ASSERT_TRUE(quoteDate && validUntil);
        EXPECT_EQ(quoteDate->text(), quoted);
        EXPECT_EQ(validUntil->text(), valid);
        edit->reject();

        QuoteCreateDialog* view = open(QuoteEditorMode::view, quote);
        QStringList shown;
        // A view has labels in place of date fields, so the texts of its read-only labels are
        // gathered and searched for the two dates.
        for (auto* label : view->findChildren<QLabel*>(QStringLiteral("readOnlyText")))
            shown << label->text();
        EXPECT_TRUE(shown.contains(quoted)) << shown.join(" | ").toStdString();
        EXPECT_TRUE(shown.contains(valid)) << shown.join(" | ").toStdString();
        view->reject();
    }
    // Takes the hook away again, since it would otherwise set the language for the tests that run
    // after this one.
    localeHook() = nullptr;
}

TEST_F(QuoteEditorTest, ItsTitlesAndACustomerNotYetSentReadInTheShopsLanguage) {
    const Quote quote = serverQuote(0);
    localeHook() = [] { return std::optional<QString>("fr"); };
    QuoteCreateDialog* edit = open(QuoteEditorMode::edit, quote);
    EXPECT_EQ(edit->titleText(), "Modifier le devis");
    EXPECT_EQ(edit->subtitleText(), QString::fromUtf8("Mettre à jour le devis n° %1").arg(quote.quoteNumber));
    ui::DropDown* box = nullptr;
    // The box is looked up again on each pass until it exists and has entries, so the test does
    // not rely on when the editor fills it.
    const bool filled = test::spinUntil([&] {
        box = edit->findChild<ui::DropDown*>(QStringLiteral("customerBox"));
        return box && box->count() > 0;
    });
    QStringList names;
    // The loop is guarded by filled because box may still be null when the wait has run out.
    for (int i = 0; filled && i < box->count(); ++i) names << box->itemText(i);
    EXPECT_TRUE(names.contains("Café Atlas")) << names.join(" | ").toStdString();
    // The customer with the negative id gets a translated mark after the name, while one the back
    // office knows, such as Café Atlas, is listed by name alone.
    EXPECT_TRUE(names.contains(QString::fromUtf8("Walk-in Karim (non synchronisé)")))
        << names.join(" | ").toStdString();
    edit->reject();
    localeHook() = nullptr;
}

TEST_F(QuoteEditorTest, AViewOnlyShowsAndOffersAnEditUnlessConverted) {
    Quote quote = serverQuote(0);
    QuoteCreateDialog* view = open(QuoteEditorMode::view, quote);
    EXPECT_EQ(view->titleText(), "Quote Details");
    EXPECT_EQ(view->subtitleText(), "View quote #" + quote.quoteNumber);
    ASSERT_TRUE(view->editQuoteButton());
    EXPECT_TRUE(view->printButton());
    EXPECT_TRUE(view->saveButton()->isHidden());
    // The save button is hidden, but submit() can still be called; in a view it must send no PUT.
    view->submit();
    EXPECT_TRUE(server.requestsTo("PUT", "/api/v1/quotes/" + QString::number(quote.id)).empty());

    // "Edit Quote" hands over to an edit of the same quote.
    QTest::mouseClick(view->editQuoteButton(), Qt::LeftButton);
    // The view ends without calling the closed callback, so the opener does not take the change to
    // an edit for the end of the work.
    EXPECT_TRUE(view->isFinished());
    EXPECT_EQ(closes, 0);
    QuoteCreateDialog* edit = nullptr;
    // The finished view may still be a child of the window, so the new editor is the one that is
    // not finished.
    for (auto* d : window.findChildren<QuoteCreateDialog*>()) {
        if (!d->isFinished()) edit = d;
    }
    ASSERT_TRUE(edit);
    EXPECT_TRUE(edit->isEdit());
    // The edit that took over has inherited the callback: its reject is what reports false.
    edit->reject();
    EXPECT_EQ(outcome, false);

    // The status is changed on the local copy, which is enough because the view is built from the
    // quote it is given. Printing stays possible while the way to an edit is gone.
    quote.status = "converted";
    QuoteCreateDialog* converted = open(QuoteEditorMode::view, quote);
    EXPECT_FALSE(converted->editQuoteButton());
    EXPECT_TRUE(converted->printButton());
}

TEST_F(QuoteEditorTest, ACustomerReadThatFailsOffersRetry) {
    // Set before the editor opens, because opening it is what starts the read.
    failCustomers = true;
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    ASSERT_TRUE(dialog->loadError());
    // The editor shows the text of the exception itself.
    EXPECT_EQ(*dialog->loadError(), "database is locked");
    failCustomers = false;
    // Reads the customers again in the same dialog. The error is gone afterwards and the list can
    // be used.
    dialog->retry();
    ASSERT_TRUE(test::spinUntil([dialog] { return !dialog->isLoading(); }));
    EXPECT_FALSE(dialog->loadError());
    dialog->selectCustomer(1);
    EXPECT_EQ(dialog->selectedCustomer()->name, QString::fromUtf8("Café Atlas"));
}

TEST_F(QuoteEditorTest, ThePickerAsksTheCatalogueOnePageAtATime) {
    // Keeps each query the picker sends, so its search text, offset and limit can be checked.
    std::vector<QuoteProductQuery> asked;
    const int catalogue = 23;
    QuoteEditorServices with = services();
    // Answers before it returns, so the tiles can be read right after a call without waiting for
    // the event loop. Any search text finds nothing, which gives the empty result used below.
    with.products = [&](QuoteProductQuery query, std::function<void(const QuoteProductPage&)> onPage) {
        asked.push_back(query);
        QuoteProductPage page;
        if (query.search.isEmpty()) {
            page.total = catalogue;
            // Gives the items from offset up to offset + limit, cut at the end of the catalogue:
            // offset 0 gives items 0 to 9, and offset 20 would give 20 to 22.
            for (std::int64_t i = query.offset;
                 i < std::min<std::int64_t>(catalogue, query.offset + query.limit); ++i) {
                page.products.push_back(
                    product(300 + i, 10, 20, QString("Item %1").arg(i), QString("SKU-%1").arg(i)));
            }
        }
        onPage(page);
        // The page has already been handed over, so there is nothing for the subscription to end.
        return Subscription([] {});
    };
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create, {}, with);
    dialog->setCatalogOpen(true);
    // Ten tiles out of 23 products, matching the limit that was asked for.
    ASSERT_EQ(dialog->catalogTileTexts().size(), 10);
    EXPECT_EQ(dialog->catalogTileTexts()[0], QString::fromUtf8("Item 0\n10.00 DH · SKU-0"));
    EXPECT_EQ(asked.back().limit, 10);

    dialog->setCatalogQuery("xyz");
    EXPECT_EQ(asked.back().search, "xyz");
    // An empty result for a search has a different text from a catalogue with no products at all,
    // which is checked in the next test.
    EXPECT_EQ(dialog->catalogMessage(), "No products found");
    dialog->setCatalogQuery("");
    // Clearing the search starts again at the first page.
    EXPECT_EQ(asked.back().offset, 0);

    QTest::mouseClick(dialog->findChild<QAbstractButton*>("productTile"), Qt::LeftButton);
    ASSERT_EQ(dialog->drafts().size(), 1u);
    // 10 with 20 percent tax is 8.33333... net, and the line takes it rounded to four decimals,
    // 8.3333.
    EXPECT_DOUBLE_EQ(dialog->drafts()[0].unitPrice, 8.3333);
    EXPECT_TRUE(dialog->isCatalogOpen()) << "the picker stays open";
}

TEST_F(QuoteEditorTest, AnEmptyCatalogueSaysSoAndTheAddDialogNeedsAProduct) {
    QuoteCreateDialog* dialog = open(QuoteEditorMode::create);
    dialog->setCatalogOpen(true);
    // services() sets no products service, and the picker treats that like an empty catalogue.
    EXPECT_EQ(dialog->catalogMessage(), "No products loaded. Make sure the catalog is synced.");

    auto* add = static_cast<AddQuoteItemDialog*>(dialog->showAddItemDialog());
    add->addItem();
    // Without a product this dialog closes with a notice and adds no line.
    EXPECT_TRUE(add->isFinished());
    EXPECT_TRUE(notices().contains("Please select a product"));

    add = static_cast<AddQuoteItemDialog*>(dialog->showAddItemDialog());
    add->chooseProduct(product(201, 10.55, 5.5));
    // 10.55 / 1.055 = 10, shown with two decimals; the tax field keeps the fraction of the rate.
    EXPECT_EQ(add->priceField()->text(), "10.00");
    EXPECT_EQ(add->taxField()->text(), "5.5");
    // In the add dialog a price of "." is refused, whereas the edit dialog falls back on the old
    // price: a new line has none to keep.
    add->priceField()->setText(".");
    add->addItem();
    EXPECT_TRUE(notices().contains("Please enter valid quantity and price"));
    EXPECT_TRUE(dialog->drafts().empty());

    add = static_cast<AddQuoteItemDialog*>(dialog->showAddItemDialog());
    add->chooseProduct(product(201, 10.55, 5.5));
    add->quantityField()->setText("2");
    add->discountField()->setText("10");
    add->discountTypeBox()->setValue("percent");
    add->addItem();
    ASSERT_EQ(dialog->drafts().size(), 1u);
    // 2 at 10 is 20, less 10 percent is 18, and with 5.5 percent tax 18 x 1.055 = 18.99. The
    // amount uses the exact rate although the column shows 5%.
    EXPECT_EQ(dialog->rowTexts(0), QStringList({"Olive oil", "2", "10.00 DH", "10%", "5%", "18.99 DH"}));
    dialog->setVat(false);
    // Without VAT the rate column is gone, so the row has five texts instead of six, and the
    // amount is the discounted 18.00.
    EXPECT_EQ(dialog->rowTexts(0), QStringList({"Olive oil", "2", "10.00 DH", "10%", "18.00 DH"}));
    // The tax line is gone from the totals as well: 20.00 less 2.00 leaves 18.00.
    EXPECT_EQ(dialog->totalsTexts(),
              QStringList({"SUBTOTAL: 20.00 DH", "DISCOUNT: -2.00 DH", "TOTAL: 18.00 DH"}));
}

}  // namespace
