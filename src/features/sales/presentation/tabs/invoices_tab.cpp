/*
 * Turns invoices into table rows and runs what the user picks on a row. The constructor declares
 * the columns, counters, pills and filter to one document list, then subscribes that list to the
 * bloc. A click comes back as an invoice and an action key, which act() routes to a dialog, the
 * print hook or the refused-write view. Deletions and reloads go to the bloc as events, and the
 * table changes when the bloc's states come back. One clock function serves the tag, the tint, the
 * counters and the filter, so they share one notion of overdue.
 */
#include "features/sales/presentation/tabs/invoices_tab.h"

#include <QVBoxLayout>

#include <utility>

#include "core/config/app_settings.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/time/clock.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/sales/presentation/tabs/invoice_dialogs.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"

namespace kv {
namespace {

// Gives the lambdas below the optional type an ink callback returns, even where the colour comes
// from a conditional expression.
std::optional<std::uint32_t> ink(std::uint32_t colour) {
    return colour;
}

}  // namespace

// `now` is copied into the callbacks and called when a cell is evaluated, so an invoice can become
// overdue without new columns. It must hold a function, since calling an empty std::function
// throws; the constructor sees to that with its default clock.
std::vector<Column<Invoice>> invoicesColumns(bool withPrinter, std::function<QDateTime()> now) {
    auto reference =
        columns::mono<Invoice>(KV_TR_NOOP("col_reference"), [](const Invoice& v) { return v.invoiceNumber; });
    reference.ink = [](const Invoice&) { return ink(ui::roles::violet); };
    reference.badge = [now](const Invoice& v) {
        return v.isOverdueAt(now()) ? QStringLiteral("OVERDUE") : QString();
    };
    reference.stretch = 3;
    ui::showQueuedMark<Invoice>(reference, [](const Invoice& v) { return v.queued; });
    auto customer = columns::text<Invoice>(
        KV_TR_NOOP("col_customer"), [](const Invoice& v) { return v.customerName.value_or(QString()); });
    customer.stretch = 2;
    auto status =
        columns::badge<Invoice>(KV_TR_NOOP("col_status"), [](const Invoice& v) { return v.status; });
    auto total = columns::money<Invoice>(KV_TR_NOOP("col_total"),
                                         [](const Invoice& v) { return std::optional<Money>(v.total); });
    auto paid = columns::money<Invoice>(KV_TR_NOOP("col_paid"),
                                        [](const Invoice& v) { return std::optional<Money>(v.amountPaid); });
    // Strictly above zero counts as paid: 0.00 stays muted, 0.01 already takes the success colour.
    paid.ink = [](const Invoice& v) {
        return ink(v.amountPaid > Money() ? ui::roles::tones::success.ink : ui::roles::onSurfaceMuted);
    };
    auto balance = columns::money<Invoice>(
        KV_TR_NOOP("col_balance"), [](const Invoice& v) { return std::optional<Money>(v.balanceDue); });
    // A balance of exactly zero keeps the body colour; red is for money still owed.
    balance.ink = [](const Invoice& v) {
        return ink(v.balanceDue > Money() ? ui::roles::tones::danger.ink : ui::roles::onSurfaceBody);
    };
    auto due = columns::date<Invoice>(
        KV_TR_NOOP("col_due_date"), [](const Invoice& v) { return v.dueDate; }, QStringLiteral("dd/MM/yyyy"));
    due.ink = [now](const Invoice& v) {
        return ink(v.isOverdueAt(now()) ? ui::roles::tones::danger.ink : ui::roles::onSurfaceMuted);
    };

    // The second part of an entry is the condition on the row; an empty one sets no condition. The
    // keys must match those act() compares.
    std::vector<Column<Invoice>::Action> actions;
    actions.push_back(ui::refusedWriteAction<Invoice>([](const Invoice& v) { return v.queued; }));
    actions.push_back({{QStringLiteral("details"), "visibility", KV_TR_NOOP("view_details_tooltip"), 0}, {}});
    if (withPrinter)
        actions.push_back({{QStringLiteral("print"), "print", KV_TR_NOOP("print_invoice_tip"), 0}, {}});
    // With a total of 100 and 40 paid, the balance of 60 offers this action; at a balance of 0 it
    // is gone. recordPayment() tests the same condition again.
    actions.push_back({{QStringLiteral("payment"), "payments", KV_TR_NOOP("record_payment_tip"),
                        ui::roles::tones::success.ink},
                       [](const Invoice& v) { return v.balanceDue > Money(); }});
    actions.push_back(
        {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink},
         [](const Invoice& v) { return v.canDelete(); }});
    auto actionColumn = columns::actions<Invoice>(KV_TR_NOOP("col_actions"), std::move(actions));
    return {reference, customer, status, total, paid, balance, due, actionColumn};
}

// `hooks` and `now` are moved from in the initialiser list, so the body must read hooks_ and now_
// instead.
InvoicesTab::InvoicesTab(ManagementPanel& panel, std::shared_ptr<InvoiceBloc> bloc, SalesTabHooks hooks,
                         QWidget* parent, std::function<QDateTime()> now)
    : PanelTab(parent),
      panel_(&panel),
      bloc_(std::move(bloc)),
      hooks_(std::move(hooks)),
      now_(now ? std::move(now) : &nowToTheSecond) {
    using List = ui::DocumentList<Invoice, sales_tabs::InvoiceCounts>;
    list_ = std::make_unique<List>(
        this,
        List::Declaration{
            .tableName = QStringLiteral("invoicesTable"),
            .pillsName = QStringLiteral("invoicesFilter"),
            .counters = {{"receipt_long", ui::color(ui::roles::violet)},
                         {"check_circle", ui::color(ui::roles::tones::success.ink)},
                         {"warning", ui::color(ui::roles::tones::warning.ink)},
                         {"error", ui::color(ui::roles::tones::danger.ink)},
                         {"account_balance", ui::color(ui::roles::tones::info.ink)}},
            .pills = {{QStringLiteral("all"), KV_TR_NOOP("all")},
                      {QStringLiteral("unpaid"), KV_TR_NOOP("filter_unpaid")},
                      {QStringLiteral("partial"), KV_TR_NOOP("filter_partial")},
                      {QStringLiteral("paid"), KV_TR_NOOP("filter_paid")},
                      {QStringLiteral("overdue"), KV_TR_NOOP("overdue"), true}},
            .columns = invoicesColumns(static_cast<bool>(hooks_.printInvoice), now_),
            .act = [this](const Invoice& invoice, const QString& key) { act(invoice, key); },
            .figures = [now = now_](
                           const std::vector<Invoice>& all) { return sales_tabs::invoiceCounts(all, now()); },
            .counterTexts =
                [](const sales_tabs::InvoiceCounts& c) {
                    // These texts pair by position with the five icons in `.counters`: total,
                    // paid, unpaid, overdue, balance. Reordering one list means reordering the
                    // other.
                    return std::vector<List::Counter>{
                        {QString::number(c.total), kv::tr("invoices")},
                        {QString::number(c.paid), kv::tr("paid")},
                        {QString::number(c.unpaid), kv::tr("unpaid")},
                        {QString::number(c.overdue), kv::tr("overdue")},
                        {sales_tabs::priceText(c.balance), kv::tr("balance_stat")}};
                },
            .pillCounts =
                [](const sales_tabs::InvoiceCounts& c) {
                    // The count finds its pill by key, so this text must stay equal to the key
                    // declared in `.pills`.
                    return std::vector<std::pair<QString, int>>{{QStringLiteral("overdue"), c.overdue}};
                },
            // The moment "overdue" is judged at is that of the choice.
            .keep =
                [now = now_](const QString& filter) {
                    // All rows of one filtering are compared with the same moment. An invoice that
                    // falls due later can gain the tag and tint before the "overdue" pill lets it
                    // in, which takes a new call of `keep`.
                    return [filter, at = now()](const Invoice& v) {
                        return sales_tabs::invoicePassesFilter(v, filter, at);
                    };
                },
            .extraSearch = &sales_tabs::invoiceSearchText,
            .icon = "receipt_long",
            .emptyText = [](bool) { return kv::tr("no_matching_invoices"); },
        });
    list_->model()->setRowTint([now = now_](const Invoice& v) -> std::optional<std::uint32_t> {
        if (!v.isOverdueAt(now())) return std::nullopt;
        QColor tint = ui::color(ui::roles::tones::danger.container);
        tint.setAlphaF(0.3);
        // rgba() carries the alpha of 0.3 set above; rgb() would return the colour as opaque.
        return tint.rgba();
    });

    // This comes last because it needs the finished list. states_ belongs to this class and list_
    // is inherited, so on destruction the subscription goes before the list it feeds.
    states_ = sales_tabs::followDocuments(*list_, bloc_, KV_TR_NOOP("load_invoices_hint"));
}

InvoicesTab::~InvoicesTab() = default;

void InvoicesTab::setSearchText(const QString& text) {
    list_->setSearchText(text);
}

// The keys differ, so one click runs one branch, and an unknown key does nothing.
void InvoicesTab::act(const Invoice& invoice, const QString& key) {
    if (key == QLatin1String("details")) showDetail(invoice);
    if (key == QLatin1String("print")) print(invoice);
    if (key == QLatin1String("payment")) recordPayment(invoice);
    if (key == QLatin1String("delete")) confirmDelete(invoice);
    if (key == QLatin1String(ui::kRefusedActionKey) && invoice.queued) {
        // The callback holds the bloc itself, not the tab, so the list can be read again even if
        // the tab has closed meanwhile.
        const std::shared_ptr<InvoiceBloc> bloc = bloc_;
        ui::openRefusedWrite(this, *invoice.queued, hooks_.refusedWrites,
                             [bloc] { bloc->add(LoadInvoices{}); });
    }
}

// The invoice is captured by value, because a reload may replace the table's rows while the popup
// is open. Without a print hook `print` stays empty, and the popup then has no print button.
void InvoicesTab::showDetail(const Invoice& invoice) {
    QPointer<InvoicesTab> self(this);
    std::function<void()> print;
    if (hooks_.printInvoice) {
        print = [self, invoice] {
            if (self) self->print(invoice);
        };
    }
    // The out-of-date flag is read once, at opening; the popup gets a plain bool and does not
    // follow later states.
    InvoiceDetailPopup::present(
        this, invoice,
        [self, invoice] {
            if (self) self->recordPayment(invoice);
        },
        std::move(print), bloc_->mayBeOutOfDate());
}

void InvoicesTab::print(const Invoice& invoice) {
    if (hooks_.printInvoice) hooks_.printInvoice(this, invoice);
}

// The balance is tested here as well as in the column, since the detail popup also leads here with
// the copy it was opened with.
void InvoicesTab::recordPayment(const Invoice& invoice) {
    if (!(invoice.balanceDue > Money())) return;
    // The panel hosts the notice so that it can outlive this tab; the tab stands in if the panel
    // is gone.
    PaymentDialog::present(this, invoice, bloc_, panel_ ? static_cast<QWidget*>(panel_.data()) : this);
}

// Nothing is deleted until the question is answered with yes. If the tab is destroyed before that,
// `self` is null and the answer is dropped.
void InvoicesTab::confirmDelete(const Invoice& invoice) {
    if (!invoice.canDelete()) return;
    QPointer<InvoicesTab> self(this);
    const std::int64_t id = invoice.id;
    ui::confirm(this, kv::tr("delete_invoice_title"),
                kv::tr("delete") + QStringLiteral(" \"") + invoice.invoiceNumber + QStringLiteral("\"? ") +
                    kv::tr("cannot_be_undone"),
                kv::tr("delete"), kv::tr("cancel"), true, [self, id](bool yes) {
                    if (yes && self) self->bloc_->add(DeleteInvoice{id});
                });
}

// The hooks are captured by value because the factory runs after this call has returned. The id
// "invoices" is also what refresh reloads, and what the quotes tab uses to reload this list after
// a conversion, so the three must agree.
void addInvoicesTab(PanelTabRegistry& registry, SalesTabHooks hooks) {
    addMachineTab<InvoiceBloc>(
        registry, QStringLiteral("invoices"),
        [hooks](ManagementPanel& panel, std::shared_ptr<InvoiceBloc> bloc, QWidget* parent) -> PanelTab* {
            return new InvoicesTab(panel, std::move(bloc), hooks, parent);
        },
        {{"refresh", KV_TR_NOOP("refresh"),
          [](ManagementPanel& panel) { panel.reload(QStringLiteral("invoices")); }}});
}

}  // namespace kv
