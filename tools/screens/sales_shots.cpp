// The management panel's quotes, invoices and purchases tabs on the demo, with screenshots for review.
//
// Runs the terminal application as it starts for real against the demo back office served on
// 127.0.0.1 (see demo_terminal.h). The demo branch manager signs in, opens the management panel from
// the side rail and goes to the quotes tab (again once a quote is converted: the list, not a hint to
// load it), then to the invoices tab (read before the conversion, now with its invoice) with an
// invoice's detail popup and its record-payment dialog (and the list once a payment is taken), then to
// the purchases tab (once an order is cancelled, and shown again after another tab) with a purchase
// order's detail dialog (a
// partly received and paid order in each tab, its receive and payment dialogs and its A4 print
// preview, whose PDF is written beside the shots; an approved order's tabs) and its editor, editing an order and making a new one (with its catalogue picker); each is
// shot, in English, French and Arabic.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/sales_shots OUT_DIR
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

#include "app/shell/main_window.h"
#include "core/di/service_locator.h"
#include "core/settings/app_settings_cubit.h"
#include "core/ui/dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/text_field.h"
#include "demo_terminal.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/documents/presentation/print_preview_dialog.h"
#include "features/purchases/presentation/widgets/purchase_action_dialogs.h"
#include "features/purchases/presentation/widgets/purchase_order_detail_dialog.h"
#include "features/purchases/presentation/widgets/purchase_order_editor.h"
#include "features/purchases/presentation/widgets/purchases_tab.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/invoices_tab.h"
#include "features/sales/presentation/tabs/quotes_tab.h"
#include "features/selling/presentation/widgets/pos_sidebar.h"
#include "panel_shots.h"

using namespace kv;
using namespace kv::demo;

namespace {

struct Shots {
    MainWindow& window;
    QString dir;
    QString language;

    void shoot(const QString& name) {
        shootWindow(window, dir + QStringLiteral("/%1_%2.png").arg(name, language));
    }

    template <class Tab>
    Tab* showTab(ManagementPanel& panel, const char* key) {
        panel.switchTab(QString::fromLatin1(key));
        Tab* tab = nullptr;
        require(waitFor([&] { return (tab = qobject_cast<Tab*>(panel.tab())) != nullptr; }), "the tab shows");
        require(waitFor([&] { return tab->model().rowCount() > 0; }, 10000), "the list arrives");
        waitFor([&] { return ui::NoticeQueue::of(&window).current() == nullptr; }, 10000);
        return tab;
    }

    // A partly received and paid order in each tab of its detail dialog, its receive and payment
    // dialogs, and its print preview on A4 with the PDF the preview built; an approved order's tabs.
    void purchaseOrderShots(PurchasesTab& purchases) {
        auto orderOf = [&](const char* status) -> std::optional<PurchaseOrder> {
            for (const PurchaseOrder& o : *purchases.model().records())
                if (o.status == QLatin1String(status)) return o;
            return std::nullopt;
        };
        for (const char* status : {"partial", "approved"}) {
            const std::optional<PurchaseOrder> order = orderOf(status);
            require(order.has_value(), "the demo has the order");
            purchases.act(*order, QStringLiteral("view"));
            auto* detail = waitForChild<PurchaseOrderDetailDialog>(&window, "the purchase order opens");
            const char* tabNames[] = {"details", "receive", "payments", "history"};
            for (int tab = 0; tab < 4; ++tab) {
                detail->tabs()->setCurrentIndex(tab);
                settle();
                shoot(QStringLiteral("06_po_%1_%2").arg(QLatin1String(status), QLatin1String(tabNames[tab])));
            }
            if (QLatin1String(status) == QLatin1String("partial")) {
                detail->tabs()->setCurrentIndex(PurchaseOrderDetailDialog::receiving);
                int line = 0;
                while (line < 8 && !detail->receiveButton(line)) ++line;
                if (PurchaseReceiveDialog* receipt = detail->receive(line)) {
                    settle();
                    shoot(QStringLiteral("06_po_receive_dialog"));
                    receipt->reject();
                    settle();
                }
                if (PurchasePaymentDialog* payment = detail->pay()) {
                    settle();
                    shoot(QStringLiteral("06_po_payment_dialog"));
                    payment->reject();
                    settle();
                }
                detail->print();
                auto* preview = waitForChild<PrintPreviewDialog>(&window, "the print preview opens");
                preview->selectFormat(ReceiptFormat::a4);
                require(waitFor([&] { return preview->hasPdf(ReceiptFormat::a4); }, 20000),
                        "the A4 PDF is built");
                settle();
                shoot(QStringLiteral("06_po_preview_a4"));
                QFile pdf(dir + QStringLiteral("/06_po_a4_%1.pdf").arg(language));
                require(pdf.open(QIODevice::WriteOnly) && pdf.write(preview->pdf(ReceiptFormat::a4)) > 0,
                        "the PDF is written");
                pdf.close();
                preview->reject();
                settle();
            }
            detail->reject();
            settle();
        }
    }

    // Answers the question open now with its confirm button.
    void confirm() {
        auto* question = waitForChild<ui::Dialog>(&window, "the question opens");
        auto* yes = question->findChild<QAbstractButton*>(QStringLiteral("confirmButton"));
        require(yes != nullptr, "the question offers to go on");
        yes->click();
        settle();
    }

    // A sent or accepted quote converted: the list comes back with it converted in its row.
    void convertAQuote(QuotesTab& quotes) {
        for (int row = 0; row < quotes.model().rowCount(); ++row) {
            const Quote quote = quotes.model().record(row);
            if (!quote.canConvert()) continue;
            quotes.confirmConvert(quote);
            confirm();
            require(waitFor([&] {
                        return quotes.area()->mode() == ui::LoadArea::Mode::content &&
                               quotes.model().record(row).status == QLatin1String(Quote::kConverted);
                    }),
                    "the quotes list shows the quote converted");
            settle();
            shoot(QStringLiteral("01_quotes_after_conversion"));
            return;
        }
    }

    // A part of an invoice's balance paid: the list shows its new balance in its row.
    void payAnInvoice(InvoicesTab& invoices) {
        const Invoice invoice = invoices.model().record(1);
        if (!(invoice.balanceDue > Money::fromCents(1000))) return;
        invoices.recordPayment(invoice);
        auto* payment = waitForChild<PaymentDialog>(&window, "the payment dialog opens");
        payment->amountField()->setText(QStringLiteral("10"));
        require(payment->submit(), "the payment is taken");
        require(waitFor([&] {
                    return invoices.area()->mode() == ui::LoadArea::Mode::content &&
                           invoices.model().record(1).balanceDue < invoice.balanceDue;
                }),
                "the invoices list shows the new balance");
        settle();
        shoot(QStringLiteral("04_invoices_after_payment"));
    }

    // An ordered purchase order cancelled: the list shows it cancelled in its row.
    void cancelAnOrder(PurchasesTab& purchases) {
        for (int row = 0; row < purchases.model().rowCount(); ++row) {
            const PurchaseOrder order = purchases.model().record(row);
            if (order.status != QLatin1String("ordered")) continue;
            purchases.act(order, QStringLiteral("cancel"));
            confirm();
            require(
                waitFor([&] { return purchases.model().record(row).status == QLatin1String("cancelled"); }),
                "the purchases list shows the order cancelled");
            settle();
            shoot(QStringLiteral("05_purchases_after_cancel"));
            return;
        }
    }

    void panel() {
        QPointer<ManagementPanel> panel = openManagementPanel(window);

        InvoicesTab* invoices = showTab<InvoicesTab>(*panel, "invoices");
        QuotesTab* quotes = showTab<QuotesTab>(*panel, "quotes");
        shoot(QStringLiteral("01_quotes"));
        convertAQuote(*quotes);

        invoices = showTab<InvoicesTab>(*panel, "invoices");
        shoot(QStringLiteral("02_invoices"));

        invoices->showDetail(invoices->model().record(0));
        auto* popup = waitForChild<InvoiceDetailPopup>(&window, "the invoice popup opens");
        shoot(QStringLiteral("03_invoice_popup"));
        popup->reject();
        settle();

        invoices->recordPayment(invoices->model().record(1));
        auto* payment = waitForChild<PaymentDialog>(&window, "the payment dialog opens");
        shoot(QStringLiteral("04_payment"));
        payment->reject();
        settle();
        payAnInvoice(*invoices);

        PurchasesTab* purchases = showTab<PurchasesTab>(*panel, "purchases");
        shoot(QStringLiteral("05_purchases"));
        cancelAnOrder(*purchases);
        showTab<QuotesTab>(*panel, "quotes");
        purchases = showTab<PurchasesTab>(*panel, "purchases");
        shoot(QStringLiteral("05_purchases_shown_again"));
        const PurchaseOrder order = purchases->model().record(0);
        purchases->act(order, QStringLiteral("view"));
        auto* detail = waitForChild<PurchaseOrderDetailDialog>(&window, "the purchase order opens");
        shoot(QStringLiteral("06_purchase_order"));
        detail->reject();
        settle();
        purchaseOrderShots(*purchases);
        if (order.canEdit()) {
            purchases->act(order, QStringLiteral("edit"));
            auto* editor = waitForChild<PurchaseOrderEditor>(&window, "the purchase order editor opens");
            shoot(QStringLiteral("07_purchase_editor"));
            editor->reject();
            settle();
        }
        auto* create = panel->findChild<QAbstractButton*>(QStringLiteral("action_new_purchase_order"));
        require(create != nullptr, "the panel offers a new purchase order");
        create->click();
        auto* fresh = waitForChild<PurchaseOrderEditor>(&window, "the new purchase order editor opens");
        require(waitFor([&] { return fresh->suppliersLoaded(); }, 10000), "the suppliers arrive");
        settle();
        shoot(QStringLiteral("07_purchase_editor_new"));
        fresh->setCatalogShown(true);
        waitFor([&] { return !fresh->pickerProducts().empty(); }, 10000);
        settle();
        shoot(QStringLiteral("07_purchase_editor_catalog"));
        fresh->reject();
        settle();

        closeManagementPanel(panel);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("sales_shots");
    QDir().mkpath(dir);
    DemoTerminal terminal;
    MainWindow window;
    terminal.start(window);

    Shots shots{window, dir, {}};
    signInAs(window, QStringLiteral("Karim Tazi"), "3333");
    inEachLanguage({"en", "fr", "ar"}, [&](const QString& language) {
        shots.language = language;
        shots.panel();
    });
    out() << "done" << Qt::endl;
    return 0;
}
