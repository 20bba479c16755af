// Writes the back office made but answered with what does not tell the outcome, tried again from the
// same form, on the demo, with screenshots for review: an invoice payment answered 200 with a proxy's
// HTML page after the back office took it (the dialog still open with its notice over the invoices
// list, read again), recorded again (the list with the payment counted once); a payment answered 500
// whose read that follows is answered 500 too (the list, the dialog kept open and a new payment form
// marked as ones whose figures may be out of date, then the list refreshed, unmarked); the same for a
// purchase order's receipt (its detail dialog, the receipt form and the orders marked); a new unit and
// a new category answered 500 after the back office kept them (their lists read again at once, the
// editor still open), their code or name then changed and saved again (made as first sent, the notice
// saying the change was not saved); a new quote answered 500 after the back office made it (the
// quotes read again at once, the editor still open), notes then typed and saved again (made as first
// sent); in English, French and Arabic. Each step checks what the back office holds: one payment, one
// unit, one category, one quote.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/retry_shots OUT_DIR
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/button.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "demo_terminal.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"
#include "features/catalog/backoffice/ui/category_edit_dialog.h"
#include "features/purchases/data/purchase_order_paths.h"
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"
#include "features/purchases/presentation/widgets/purchases_tab.h"
#include "features/sales/presentation/quote_editor/quote_create_dialog.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "features/units/presentation/unit_edit_dialog.h"
#include "features/units/presentation/units_tab.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

// The next POST to `path` is made by the back office, which then answers `answer` (a 500 unless
// another is given).
void failAfterMaking(fake::FakeBackOffice& server, const QString& path,
                     fake::FakeReply answer = fake::FakeReply::appliedThen500()) {
    // The reply has to be in place before the form is submitted. It answers a single request, so a
    // second save from the same form meets the back office's ordinary handling, which is what the
    // steps below compare against.
    server.scriptOnce(QStringLiteral("POST"), path, std::move(answer));
}

// One back office serves the rounds of all languages and keeps what earlier rounds made. The steps
// therefore compare with counts taken at their own start, not with fixed numbers. The window and
// the server are held by reference and must outlive this object.
struct Shots {
    MainWindow& window;
    fake::FakeBackOffice& server;
    QString dir;
    QString language;

    // The language ends the file name, so a later round does not write over an earlier one:
    // "03_unit_answered_500" in French becomes 03_unit_answered_500_fr.png in `dir`.
    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }
    // Null when no notice is showing. The waits call this afresh on each check instead of keeping
    // the pointer, because the current notice changes as notices leave or are cleared.
    const ui::Notice* notice() { return ui::NoticeQueue::of(&window).current(); }

    // The panel's tab of `key` once it lists its documents.
    template <class Tab>
    Tab* listed(ManagementPanel& panel, const char* key) {
        panel.switchTab(QString::fromLatin1(key));
        // The wait below assigns this. The cast yields null while the panel still shows a tab of
        // another class, so the wait ends once the tab asked for is the current one.
        Tab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<Tab*>(panel.tab())) != nullptr; }), "the tab shows");
        // An idle tab with no rows does not pass: the steps need an existing document to work on.
        // Waiting for the work to end also keeps the tab's opening read from using up a reply
        // scripted later.
        require(waitFor([&] { return tab->model().rowCount() > 0 && !tab->isWorking(); }, 10000),
                "its documents are listed");
        return tab;
    }
    // The last invoice of the list that owes more than 10.
    static Invoice owing(const InvoicesTab& tab) {
        // The loop runs to the end and each match replaces the one before, so the last match is
        // returned. It is a copy, which stays the same when the list is read again.
        std::optional<Invoice> invoice;
        for (int row = 0; row < tab.model().rowCount(); ++row) {
            // 1000 cents is 10.00 and the comparison is strict, so an invoice owing exactly 10.00
            // is passed over. The steps pay 10, which leaves something due: 0.01 at the least,
            // from a balance of 10.01.
            if (tab.model().record(row).balanceDue > Money::fromCents(1000))
                invoice = tab.model().record(row);
        }
        require(invoice.has_value(), "an invoice owes more than 10");
        return *invoice;
    }

    // Presses the record button twice in one dialog and counts the invoice's payments on the back
    // office around each press. Starting from 2, the count must be 3 after the first press and
    // still 3 after the second.
    void payment(ManagementPanel& panel) {
        auto* tab = listed<InvoicesTab>(panel, "invoices");
        const Invoice invoice = owing(*tab);
        // Looks the invoice up again on each call, so the count is that of the moment and not of a
        // kept copy. The invoice must exist on the back office, as the result is dereferenced
        // directly.
        const auto payments = [&] {
            return (*server.shop().find("invoices", invoice.id))["payments"].size();
        };
        const std::size_t before = payments();
        // Lets an earlier notice leave first. The wait after the press accepts whatever notice is
        // showing, so an old one could pass for the answer to this payment.
        waitFor([&] { return notice() == nullptr; }, 10000);

        // The path carries this invoice's id. Unlike the 500 of the other steps, the status here
        // reports success while the body is not the answer a payment expects.
        failAfterMaking(server, QStringLiteral("/api/v1/invoices/%1/payment").arg(invoice.id),
                        fake::FakeReply::appliedThenProxyPage());
        tab->recordPayment(invoice);
        auto* dialog = waitForChild<PaymentDialog>(&window, "the payment dialog opens");
        dialog->amountField()->setText(QStringLiteral("10"));
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        // Besides the notice, the dialog must have stopped waiting, because the same button is
        // pressed again further down.
        require(waitFor([&] { return notice() != nullptr && !dialog->isWaiting(); }), "the page is told");
        out() << "  told: " << notice()->text << Qt::endl;
        // Shows that the first press was stored. Without this check, a first payment that was lost
        // and a second that was kept would also end at one more than before, and the final count
        // would prove nothing about the retry.
        require(payments() == before + 1, "the back office took the payment");
        // The list is read again behind the open dialog. It must come back to its content and be
        // idle, not end on another state of the area.
        require(
            waitFor([&] { return tab->area()->mode() == ui::LoadArea::Mode::content && !tab->isWorking(); }),
            "the invoices stay on screen");
        // Compares with the balance held by the back office, formatted by the same helper the
        // screens use. Only the end of the text is compared, so words before the amount do not
        // matter. If 240 is left due, the text must end with the price text of 240.
        require(waitFor([&] {
                    return dialog->balanceText().endsWith(sales_tabs::priceText(Money::fromDouble(
                        (*server.shop().find("invoices", invoice.id))["balance_due"].get<double>())));
                }),
                "the dialog shows the balance read again");
        shoot(QStringLiteral("01_payment_answered_with_a_page"));

        // Drops the notice of the first answer, which would otherwise satisfy the wait for the
        // second one at once.
        ui::NoticeQueue::of(&window).clear();
        // The amount is left untouched between the two presses, so the dialog sends the same
        // payment again.
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        // Looks for the dialog by its class instead of through `dialog`, a plain pointer that
        // dangles once the dialog is deleted. Do not use `dialog` after this wait.
        require(waitFor([&] { return window.findChild<PaymentDialog*>() == nullptr; }), "the dialog closes");
        require(waitFor([&] {
                    return tab->area()->mode() == ui::LoadArea::Mode::content && !tab->isWorking() &&
                           notice() != nullptr;
                }),
                "the list and the notice show");
        out() << "  told: " << notice()->text << Qt::endl;
        // The same total as after the first press: the second press added no payment.
        require(payments() == before + 1, "one payment on the back office");
        shoot(QStringLiteral("02_payment_recorded_again"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    // A payment the back office took, answered 500, and the read of the invoices that follows
    // answered 500 too: the screens say their figures may be out of date until the list is read.
    void paymentUnread(ManagementPanel& panel) {
        // Here the payment is not sent a second time. The step follows what the screens say when
        // the read after the payment fails as well, until a refresh succeeds.
        auto* tab = listed<InvoicesTab>(panel, "invoices");
        const Invoice invoice = owing(*tab);
        failAfterMaking(server, QStringLiteral("/api/v1/invoices/%1/payment").arg(invoice.id));
        // Scripted only now that the list has loaded and is idle. Set any earlier, this error
        // could be taken by the tab's own opening read, and the read after the payment would
        // succeed.
        server.scriptOnce(QStringLiteral("GET"), QStringLiteral("/api/v1/invoices"),
                          fake::FakeReply::error(500, QStringLiteral("Server Error")));
        tab->recordPayment(invoice);
        auto* dialog = waitForChild<PaymentDialog>(&window, "the payment dialog opens");
        dialog->amountField()->setText(QStringLiteral("10"));
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        // The list and the dialog carry separate marks, and both must show. isHidden() tells
        // whether the mark itself was hidden, whatever the state of the widgets around it.
        require(waitFor([&] {
                    return tab->area()->contentMark() == ui::ContentMark::mayBeOutOfDate &&
                           !tab->isWorking() && !dialog->outOfDateMark()->isHidden();
                }),
                "the list and the dialog say they may be out of date");
        shoot(QStringLiteral("07_payment_read_failed"));

        dialog->reject();
        ui::NoticeQueue::of(&window).clear();
        shoot(QStringLiteral("08_invoices_may_be_out_of_date"));
        // Finds the invoice again by its id, so the new form opens from the record the list holds
        // now and not from the copy taken before the payment.
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).id == invoice.id) tab->recordPayment(tab->model().record(row));
        }
        // A QPointer turns null if the dialog is deleted, which is why the wait below tests it
        // before reading the mark.
        QPointer<PaymentDialog> next = waitForChild<PaymentDialog>(&window, "a new payment form opens");
        require(waitFor([&] { return next && !next->outOfDateMark()->isHidden(); }),
                "the new form says its balance may be out of date");
        shoot(QStringLiteral("09_new_payment_form_may_be_out_of_date"));
        next->reject();

        // The scripted error was used up by the read after the payment, so this read gets the real
        // list.
        panel.reloadCurrent();
        // The missing mark is not enough by itself: the tab must also be idle and showing its
        // content, so that the shot is of the list read again and not of a read still under way.
        require(waitFor([&] {
                    return tab->area()->contentMark() == ui::ContentMark::none && !tab->isWorking() &&
                           tab->area()->mode() == ui::LoadArea::Mode::content;
                }),
                "the refresh reads the list, unmarked");
        shoot(QStringLiteral("10_invoices_read_again"));
    }

    // A receipt of goods the back office took, answered 500, and the read of the orders that follows
    // answered 500 too: the order's detail dialog and the receipt form kept open say their figures
    // may be out of date; a refresh reads them again.
    void receiptUnread(ManagementPanel& panel) {
        // Same course as the unread payment, one level deeper: the receipt form opens from the
        // order's detail dialog, which opens from the list, and the three places must each show
        // the mark.
        auto* tab = listed<PurchasesTab>(panel, "purchases");
        std::optional<PurchaseOrder> order;
        // Keeps the last order that can still receive goods, copied so that it outlasts a new read
        // of the list.
        for (const PurchaseOrder& o : *tab->model().records())
            if (o.canReceive()) order = o;
        require(order.has_value(), "an order waits for goods");
        waitFor([&] { return notice() == nullptr; }, 10000);
        // Both replies are set before the detail dialog opens: the receipt is stored and answered
        // 500, then the next read of the collection fails.
        failAfterMaking(server, PurchaseOrderPaths::receive(order->id));
        server.scriptOnce(QStringLiteral("GET"), PurchaseOrderPaths::collection(),
                          fake::FakeReply::error(500, QStringLiteral("Server Error")));
        tab->act(*order, QStringLiteral("view"));
        auto* detail = waitForChild<PurchaseOrderDetailDialog>(&window, "the purchase order opens");
        detail->tabs()->setCurrentIndex(PurchaseOrderDetailDialog::receiving);
        int line = 0;
        while (line < 8 && !detail->receiveButton(line)) ++line;
        QPointer<PurchaseReceiveDialog> receipt = detail->receive(line);
        require(receipt != nullptr, "the receipt form opens");
        receipt->quantityField()->setText(QStringLiteral("1"));
        receipt->submit();
        // The two marks may appear at different moments, so they are awaited together. The detail
        // must also be done with its work before the dialogs are closed.
        require(waitFor([&] {
                    return receipt && !receipt->outOfDateMark()->isHidden() &&
                           !detail->outOfDateMark()->isHidden() && !detail->busy();
                }),
                "the detail and the receipt form say they may be out of date");
        shoot(QStringLiteral("11_receipt_read_failed"));
        // Closed in the reverse order of opening: the receipt form first, then the detail it was
        // opened from.
        receipt->reject();
        detail->reject();
        ui::NoticeQueue::of(&window).clear();
        // The list's mark must outlast the dialogs, since closing them reads nothing that would
        // bring its figures up to date.
        require(waitFor([&] { return tab->area()->contentMark() == ui::ContentMark::mayBeOutOfDate; }),
                "the orders say they may be out of date");
        shoot(QStringLiteral("12_orders_may_be_out_of_date"));
        panel.reloadCurrent();
        require(
            waitFor([&] { return tab->area()->contentMark() == ui::ContentMark::none && !tab->isWorking(); }),
            "the refresh reads the orders, unmarked");
    }

    // Saves one editor twice, with the code changed in between, and expects a single new unit: the
    // change must not turn the retry into a second creation.
    void unit(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("units"));
        UnitsTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<UnitsTab*>(panel.tab())) != nullptr; }),
                "the units tab shows");
        require(waitFor([&] { return tab->model().rowCount() > 0; }), "the units are listed");
        // Two counts are kept: what the back office stores and, below, what the list shows. They
        // are checked apart, because a unit may be stored while the list has not been read again.
        const std::size_t before = server.shop().collection("units").size();
        // This local name hides the member template `listed` for the rest of the method, so the
        // template cannot be called below this line.
        const int listed = tab->model().rowCount();
        waitFor([&] { return notice() == nullptr; }, 10000);

        failAfterMaking(server, QStringLiteral("/api/v1/catalog/units"));
        // Found by object name, once the units tab is showing.
        auto* create = panel.findChild<QAbstractButton*>(QStringLiteral("action_new_unit"));
        require(create != nullptr, "the panel offers a new unit");
        create->click();
        QPointer<UnitEditDialog> editor = waitForChild<UnitEditDialog>(&window, "the unit editor opens");
        // The language is part of the name and of the code, so each round makes a unit of its own
        // ("crate_en", then "crate_fr") next to those kept from earlier rounds.
        editor->findChild<ui::TextField*>(QStringLiteral("nameEn"))
            ->setText(QStringLiteral("Crate ") + language);
        editor->findChild<ui::TextField*>(QStringLiteral("code"))
            ->setText(QStringLiteral("crate_") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // The editor must still exist and be idle: the retry is made from this same form, not from
        // a new one.
        require(waitFor([&] { return notice() != nullptr && editor && !editor->isBusy(); }),
                "the 500 is told");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("units").size() == before + 1, "the back office kept the unit");
        // The row appears while the editor is still open: with 6 units listed before, 7 must be
        // listed now, before the second save.
        require(waitFor([&] { return tab->model().rowCount() == listed + 1; }),
                "the units are read again at once");
        shoot(QStringLiteral("03_unit_answered_500"));

        ui::NoticeQueue::of(&window).clear();
        // Only the code changes, from "crate_en" to "CRATE_en" in the English round. The name
        // stays as first sent.
        editor->findChild<ui::TextField*>(QStringLiteral("code"))
            ->setText(QStringLiteral("CRATE_") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        // A closed editor may already be deleted or may only be marked finished. The QPointer
        // covers the first case and isFinished() the second.
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        // Still one more than at the start. Had the changed code made a second unit, the count
        // would be two more.
        require(server.shop().collection("units").size() == before + 1, "one unit on the back office");
        shoot(QStringLiteral("04_unit_saved_again"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    // Same course as for the unit, but here the field changed between the two saves is the name.
    void category(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("categories"));
        CategoriesTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<CategoriesTab*>(panel.tab())) != nullptr; }),
                "the categories tab shows");
        // Asks for a loaded list as well as for rows, because the row count taken below is the
        // base of the later check.
        require(waitFor([&] { return tab->hasList() && tab->model().rowCount() > 0; }),
                "the categories are listed");
        const std::size_t before = server.shop().collection("categories").size();
        const int listed = tab->model().rowCount();
        waitFor([&] { return notice() == nullptr; }, 10000);

        failAfterMaking(server, QStringLiteral("/api/v1/catalog/categories"));
        auto* create = panel.findChild<QAbstractButton*>(QStringLiteral("action_new_category"));
        require(create != nullptr, "the panel offers a new category");
        create->click();
        QPointer<CategoryEditDialog> editor =
            waitForChild<CategoryEditDialog>(&window, "the category editor opens");
        // The language keeps the rounds apart here too, as the categories made in earlier rounds
        // stay on the back office.
        editor->findChild<ui::TextField*>(QStringLiteral("nameEn"))
            ->setText(QStringLiteral("R5 Dog ") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        require(waitFor([&] { return notice() != nullptr && editor && !editor->isBusy(); }),
                "the 500 is told");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("categories").size() == before + 1, "the back office kept it");
        require(waitFor([&] { return tab->model().rowCount() == listed + 1; }),
                "the categories are read again at once");
        shoot(QStringLiteral("05_category_answered_500"));

        ui::NoticeQueue::of(&window).clear();
        // In the English round "R5 Dog en" becomes "R5 Dog Changed en", so the second save differs
        // from the first in the one field that was filled in.
        editor->findChild<ui::TextField*>(QStringLiteral("nameEn"))
            ->setText(QStringLiteral("R5 Dog Changed ") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        // A changed name sent as a new creation would give two more than at the start; one more
        // shows that the retry led back to the category already made.
        require(server.shop().collection("categories").size() == before + 1,
                "one category on the back office");
        shoot(QStringLiteral("06_category_made_as_first_sent"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    // The quote goes through the editor's own methods instead of typed fields and clicks, but
    // keeps the order of the other steps: save, be told of the 500, change something, save again.
    void quote(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("quotes"));
        QuotesTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<QuotesTab*>(panel.tab())) != nullptr; }),
                "the quotes tab shows");
        // The tab must be idle as well as filled, since a read still under way could change the
        // row count taken below.
        require(waitFor([&] { return tab->model().rowCount() > 0 && !tab->isWorking(); }, 10000),
                "the quotes are listed");
        const std::size_t before = server.shop().collection("quotes").size();
        const int listed = tab->model().rowCount();
        waitFor([&] { return notice() == nullptr; }, 10000);

        failAfterMaking(server, QStringLiteral("/api/v1/quotes"));
        auto* create = panel.findChild<QAbstractButton*>(QStringLiteral("action_new_quote"));
        require(create != nullptr, "the panel offers a new quote");
        create->click();
        QPointer<QuoteCreateDialog> editor =
            waitForChild<QuoteCreateDialog>(&window, "the quote editor opens");
        // The product is added only after the editor has finished loading, so that its loading
        // does not overlap with the new line.
        require(waitFor([&] { return !editor->isLoading(); }), "the editor loads");
        // Built by hand instead of picked from the catalogue. It fills in just an id, an English
        // name, a price of 35 and a tax rate of 10.
        Product olives;
        olives.id = 201;
        olives.name = Json{{"en", "Green olives"}};
        olives.price = 35;
        olives.taxRate = 10;
        editor->addProductFromCatalog(olives);
        editor->submit();
        require(waitFor([&] { return notice() != nullptr && editor && !editor->isBusy(); }),
                "the 500 is told");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("quotes").size() == before + 1, "the back office made the quote");
        // Waits for the extra row and for the end of the read, so the shot shows a settled list
        // behind the open editor.
        require(waitFor([&] { return tab->model().rowCount() == listed + 1 && !tab->isWorking(); }),
                "the quotes are read again at once");
        shoot(QStringLiteral("13_quote_answered_500"));

        ui::NoticeQueue::of(&window).clear();
        // The notes are the only difference between the two submissions; the product line stays as
        // it was.
        editor->setNotes(QStringLiteral("Deliver on Monday"));
        editor->submit();
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        // The second submission carried other notes and still made no second quote.
        require(server.shop().collection("quotes").size() == before + 1, "one quote on the back office");
        shoot(QStringLiteral("14_quote_made_as_first_sent"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    // The panel is opened anew in each round, after the language is set. Both invoice steps take
    // 10 from an invoice, so three languages use up about 60 of what is owed. As the invoice is
    // chosen again each time, one paid down to 10 or less gives way to another.
    void panel() {
        QPointer<ManagementPanel> panel = openManagementPanel(window);
        payment(*panel);
        paymentUnread(*panel);
        receiptUnread(*panel);
        unit(*panel);
        category(*panel);
        quote(*panel);
        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Must exist before the first widget is created.
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("retry_shots");
    QDir().mkpath(dir);
    // Declared before the window, so it is destroyed after it. The same holds for `shots` below,
    // which refers to both and goes first.
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    // The language is empty until the first round sets it, so no shot is taken before then.
    Shots shots{window, terminal.server(), dir, {}};
    // Signing in comes before the rounds, as the management panel is opened from the signed-in
    // window. One sign-in serves all the languages.
    signInAs(window, QStringLiteral("Karim Tazi"), "3333");
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        // Set before panel() runs, because the file names and the names of the new units and
        // categories are built from it.
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
