// Writes the back office made but answered with what does not tell the outcome, tried again from the
// same form, on the demo, with screenshots for review: an invoice payment answered 200 with a proxy's
// HTML page after the back office took it (the dialog still open with its notice over the invoices
// list, read again), recorded again (the list with the payment counted once); a new unit and a new
// category answered 500 after the back office kept them (their lists read again at once, the editor
// still open), their code or name then changed and saved again (made as first sent, the notice saying
// the change was not saved); a new quote answered 500 after the back office made it (the quotes read
// again at once, the editor still open), notes then typed and saved again (made as first sent); in
// English, French and Arabic. Each step checks what the back office holds: one payment, one unit, one
// category, one quote.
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
    server.scriptOnce(QStringLiteral("POST"), path, std::move(answer));
}

struct Shots {
    MainWindow& window;
    fake::FakeBackOffice& server;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }
    const ui::Notice* notice() { return ui::NoticeQueue::of(&window).current(); }

    void payment(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("invoices"));
        InvoicesTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<InvoicesTab*>(panel.tab())) != nullptr; }),
                "the invoices tab shows");
        require(waitFor([&] { return tab->model().rowCount() > 0 && !tab->isWorking(); }, 10000),
                "the invoices are listed");
        std::optional<Invoice> invoice;
        for (int row = 0; row < tab->model().rowCount(); ++row) {
            if (tab->model().record(row).balanceDue > Money::fromCents(1000))
                invoice = tab->model().record(row);
        }
        require(invoice.has_value(), "an invoice owes more than 10");
        const auto payments = [&] {
            return (*server.shop().find("invoices", invoice->id))["payments"].size();
        };
        const std::size_t before = payments();
        waitFor([&] { return notice() == nullptr; }, 10000);

        failAfterMaking(server, QStringLiteral("/api/v1/invoices/%1/payment").arg(invoice->id),
                        fake::FakeReply::appliedThenProxyPage());
        tab->recordPayment(*invoice);
        auto* dialog = waitForChild<PaymentDialog>(&window, "the payment dialog opens");
        dialog->amountField()->setText(QStringLiteral("10"));
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        require(waitFor([&] { return notice() != nullptr && !dialog->isWaiting(); }), "the page is told");
        out() << "  told: " << notice()->text << Qt::endl;
        require(payments() == before + 1, "the back office took the payment");
        require(
            waitFor([&] { return tab->area()->mode() == ui::LoadArea::Mode::content && !tab->isWorking(); }),
            "the invoices stay on screen");
        require(waitFor([&] {
                    return dialog->balanceText().endsWith(sales_tabs::priceText(Money::fromDouble(
                        (*server.shop().find("invoices", invoice->id))["balance_due"].get<double>())));
                }),
                "the dialog shows the balance read again");
        shoot(QStringLiteral("01_payment_answered_with_a_page"));

        ui::NoticeQueue::of(&window).clear();
        QTest::mouseClick(dialog->recordButton(), Qt::LeftButton);
        require(waitFor([&] { return window.findChild<PaymentDialog*>() == nullptr; }), "the dialog closes");
        require(waitFor([&] {
                    return tab->area()->mode() == ui::LoadArea::Mode::content && !tab->isWorking() &&
                           notice() != nullptr;
                }),
                "the list and the notice show");
        out() << "  told: " << notice()->text << Qt::endl;
        require(payments() == before + 1, "one payment on the back office");
        shoot(QStringLiteral("02_payment_recorded_again"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    void unit(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("units"));
        UnitsTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<UnitsTab*>(panel.tab())) != nullptr; }),
                "the units tab shows");
        require(waitFor([&] { return tab->model().rowCount() > 0; }), "the units are listed");
        const std::size_t before = server.shop().collection("units").size();
        const int listed = tab->model().rowCount();
        waitFor([&] { return notice() == nullptr; }, 10000);

        failAfterMaking(server, QStringLiteral("/api/v1/catalog/units"));
        auto* create = panel.findChild<QAbstractButton*>(QStringLiteral("action_new_unit"));
        require(create != nullptr, "the panel offers a new unit");
        create->click();
        QPointer<UnitEditDialog> editor = waitForChild<UnitEditDialog>(&window, "the unit editor opens");
        editor->findChild<ui::TextField*>(QStringLiteral("nameEn"))
            ->setText(QStringLiteral("Crate ") + language);
        editor->findChild<ui::TextField*>(QStringLiteral("code"))
            ->setText(QStringLiteral("crate_") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        require(waitFor([&] { return notice() != nullptr && editor && !editor->isBusy(); }),
                "the 500 is told");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("units").size() == before + 1, "the back office kept the unit");
        require(waitFor([&] { return tab->model().rowCount() == listed + 1; }),
                "the units are read again at once");
        shoot(QStringLiteral("03_unit_answered_500"));

        ui::NoticeQueue::of(&window).clear();
        editor->findChild<ui::TextField*>(QStringLiteral("code"))
            ->setText(QStringLiteral("CRATE_") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("units").size() == before + 1, "one unit on the back office");
        shoot(QStringLiteral("04_unit_saved_again"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    void category(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("categories"));
        CategoriesTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<CategoriesTab*>(panel.tab())) != nullptr; }),
                "the categories tab shows");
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
        editor->findChild<ui::TextField*>(QStringLiteral("nameEn"))
            ->setText(QStringLiteral("R5 Dog Changed ") + language);
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("categories").size() == before + 1,
                "one category on the back office");
        shoot(QStringLiteral("06_category_made_as_first_sent"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    void quote(ManagementPanel& panel) {
        panel.switchTab(QStringLiteral("quotes"));
        QuotesTab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<QuotesTab*>(panel.tab())) != nullptr; }),
                "the quotes tab shows");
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
        require(waitFor([&] { return !editor->isLoading(); }), "the editor loads");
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
        require(waitFor([&] { return tab->model().rowCount() == listed + 1 && !tab->isWorking(); }),
                "the quotes are read again at once");
        shoot(QStringLiteral("07_quote_answered_500"));

        ui::NoticeQueue::of(&window).clear();
        editor->setNotes(QStringLiteral("Deliver on Monday"));
        editor->submit();
        require(waitFor([&] { return !editor || editor->isFinished(); }), "the editor closes");
        require(waitFor([&] { return notice() != nullptr; }), "the notice shows");
        out() << "  told: " << notice()->text << Qt::endl;
        require(server.shop().collection("quotes").size() == before + 1, "one quote on the back office");
        shoot(QStringLiteral("08_quote_made_as_first_sent"));
        waitFor([&] { return notice() == nullptr; }, 10000);
    }

    void panel() {
        QPointer<ManagementPanel> panel = openManagementPanel(window);
        payment(*panel);
        unit(*panel);
        category(*panel);
        quote(*panel);
        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("retry_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    Shots shots{window, terminal.server(), dir, {}};
    signInAs(window, QStringLiteral("Karim Tazi"), "3333");
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
