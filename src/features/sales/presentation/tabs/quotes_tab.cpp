/*
 * Shows the quotes in a table and takes a quote through viewing, editing, conversion to an invoice
 * and deletion. The constructor declares one document list and subscribes it to the bloc; row
 * clicks return through act() with the quote and an action key. Editing is left to a hook, after
 * which a saved quote makes the list read again. Conversion and deletion ask first, then set up
 * the notice of the outcome, and then send the event to the bloc. A conversion also affects
 * another tab, so the invoices list is reloaded if it was already loaded.
 */
#include "features/sales/presentation/tabs/quotes_tab.h"

#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

#include "core/config/app_settings.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/time/clock.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/document_list.h"
#include "core/ui/notice_queue.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"

namespace kv {
namespace {

const QString kDate = QStringLiteral("dd/MM/yyyy");
// This must equal the id under which the invoices tab is registered, or the reload after a
// conversion would miss it.
const QString kInvoicesTab = QStringLiteral("invoices");

}  // namespace

// Without an editor the view and edit actions are left out, while convert and delete stay, as they
// need only the bloc. `now` must hold a function, because the expiry colour calls it.
std::vector<Column<Quote>> quotesColumns(bool withEditor, std::function<QDateTime()> now) {
    // Both conditions count: a queued change to a quote that has a number still shows that number,
    // and a quote with neither a number nor a queued mark gives an empty text.
    auto reference = columns::mono<Quote>(KV_TR_NOOP("col_reference"), [](const Quote& q) {
        //% "Not numbered yet"
        return q.quoteNumber.isEmpty() && q.queued ? kv::tr("queued_not_numbered") : q.quoteNumber;
    });
    reference.ink = [](const Quote&) { return std::optional<std::uint32_t>(ui::roles::violet); };
    reference.stretch = 2;
    ui::showQueuedMark<Quote>(reference, [](const Quote& q) { return q.queued; });
    // Only a missing name reads as walk-in; a name that is present but empty stays empty.
    auto customer = columns::text<Quote>(KV_TR_NOOP("col_customer"), [](const Quote& q) {
        return q.customerName.value_or(kv::tr("walk_in"));
    });
    customer.stretch = 2;
    auto status = columns::badge<Quote>(KV_TR_NOOP("col_status"), [](const Quote& q) { return q.status; });
    // This counts the entries of the quote, not their quantities: one entry for five pieces gives
    // 1. The cast hands QVariant a plain int whatever the container's size type is.
    auto items = columns::number<Quote>(
        KV_TR_NOOP("col_items"), [](const Quote& q) { return QVariant(static_cast<int>(q.items.size())); });
    auto total = columns::money<Quote>(KV_TR_NOOP("col_total"),
                                       [](const Quote& q) { return std::optional<Money>(q.total); });
    auto validUntil = columns::date<Quote>(
        KV_TR_NOOP("col_valid_until"), [](const Quote& q) { return q.validUntil; }, kDate);
    // The clock is read at each call, so a quote can turn red while the tab stays open, without
    // new columns.
    validUntil.ink = [now](const Quote& q) {
        return std::optional<std::uint32_t>(q.isExpiredAt(now()) ? ui::roles::tones::danger.ink
                                                                 : ui::roles::onSurfaceMuted);
    };
    auto created = columns::date<Quote>(
        KV_TR_NOOP("col_created"), [](const Quote& q) { return q.quoteDate; }, kDate);
    created.ink = [](const Quote&) { return std::optional<std::uint32_t>(ui::roles::onSurfaceMuted); };

    std::vector<Column<Quote>::Action> actions;
    actions.push_back(ui::refusedWriteAction<Quote>([](const Quote& q) { return q.queued; }));
    if (withEditor) {
        actions.push_back({{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_print"), 0}, {}});
        // Viewing has no condition, but editing needs canEdit(); view() applies the same rule
        // again.
        actions.push_back({{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit_quote_tip"), 0},
                           [](const Quote& q) { return q.canEdit(); }});
    }
    actions.push_back({{QStringLiteral("convert"), "transform", KV_TR_NOOP("convert_to_invoice_tip"),
                        ui::roles::tones::success.ink},
                       [](const Quote& q) { return q.canConvert(); }});
    // Deletion shares the condition of editing, so a quote that can no longer be edited cannot be
    // deleted from here either. confirmDelete() checks it too.
    actions.push_back(
        {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink},
         [](const Quote& q) { return q.canEdit(); }});
    auto actionColumn = columns::actions<Quote>(KV_TR_NOOP("col_actions"), std::move(actions));
    return {reference, customer, status, items, total, validUntil, created, actionColumn};
}

// `hooks` and `now` have been moved from by the time the body runs, so the declaration below reads
// the members. An empty `now` is replaced by the default clock before the columns copy it.
QuotesTab::QuotesTab(ManagementPanel& panel, std::shared_ptr<QuoteBloc> bloc, SalesTabHooks hooks,
                     QWidget* parent, std::function<QDateTime()> now)
    : PanelTab(parent),
      panel_(&panel),
      bloc_(std::move(bloc)),
      hooks_(std::move(hooks)),
      now_(now ? std::move(now) : &nowToTheSecond) {
    using List = ui::DocumentList<Quote, sales_tabs::QuoteCounts>;
    list_ = std::make_unique<List>(
        this,
        List::Declaration{
            .tableName = QStringLiteral("quotesTable"),
            .pillsName = QStringLiteral("quotesFilter"),
            .counters = {{"description", ui::color(ui::roles::violet)},
                         {"check_circle", ui::color(ui::roles::tones::success.ink)},
                         {"timer_off", ui::color(ui::roles::tones::danger.ink)},
                         {"attach_money", ui::color(ui::roles::tones::info.ink)}},
            .pills = {{QStringLiteral("all"), KV_TR_NOOP("all")},
                      {QStringLiteral("draft"), KV_TR_NOOP("filter_draft"), true},
                      {QStringLiteral("sent"), KV_TR_NOOP("filter_sent"), true},
                      {QStringLiteral("accepted"), KV_TR_NOOP("filter_accepted"), true},
                      {QStringLiteral("converted"), KV_TR_NOOP("filter_converted")},
                      {QStringLiteral("rejected"), KV_TR_NOOP("filter_rejected")}},
            .columns = quotesColumns(static_cast<bool>(hooks_.openQuoteEditor), now_),
            .act = [this](const Quote& quote, const QString& key) { act(quote, key); },
            .figures =
                [now = now_](const std::vector<Quote>& all) { return sales_tabs::quoteCounts(all, now()); },
            .counterTexts =
                [](const sales_tabs::QuoteCounts& c) {
                    // The order follows the four icons in `.counters`: total, accepted, expired,
                    // value.
                    return std::vector<List::Counter>{{QString::number(c.total), kv::tr("total")},
                                                      {QString::number(c.accepted), kv::tr("accepted")},
                                                      {QString::number(c.expired), kv::tr("expired")},
                                                      {sales_tabs::priceText(c.value), kv::tr("value")}};
                },
            .pillCounts =
                [](const sales_tabs::QuoteCounts& c) {
                    // The keys must be those of the pills declared above; these three are the ones
                    // declared with a trailing true.
                    return std::vector<std::pair<QString, int>>{{QStringLiteral("draft"), c.draft},
                                                                {QStringLiteral("sent"), c.sent},
                                                                {QStringLiteral("accepted"), c.accepted}};
                },
            .keep =
                [](const QString& filter) {
                    // The pill's key is captured by value because the returned test is used after
                    // this call ends. No clock is needed here, as expiry is shown by a counter and
                    // a colour but has no pill.
                    return [filter](const Quote& q) { return sales_tabs::quotePassesFilter(q, filter); };
                },
            .extraSearch = &sales_tabs::quoteSearchText,
            .icon = "description",
            .emptyText = [](bool) { return kv::tr("no_matching_quotes"); },
        });

    // The list must exist before it can be fed, so the subscription is made last. It is also
    // destroyed first, being a member of this class while list_ is inherited.
    states_ = sales_tabs::followDocuments(*list_, bloc_, KV_TR_NOOP("load_quotes_hint"));
}

QuotesTab::~QuotesTab() = default;

void QuotesTab::setSearchText(const QString& text) {
    list_->setSearchText(text);
}

// View and edit share one method and differ only in the read-only flag. The refused-write branch
// also tests `queued`, because it dereferences it.
void QuotesTab::act(const Quote& quote, const QString& key) {
    if (key == QLatin1String("view")) view(quote, true);
    if (key == QLatin1String("edit")) view(quote, false);
    if (key == QLatin1String("convert")) confirmConvert(quote);
    if (key == QLatin1String("delete")) confirmDelete(quote);
    if (key == QLatin1String(ui::kRefusedActionKey) && quote.queued) {
        const std::shared_ptr<QuoteBloc> bloc = bloc_;
        ui::openRefusedWrite(this, *quote.queued, hooks_.refusedWrites, [bloc] { bloc->add(LoadQuotes{}); });
    }
}

// A quote that cannot be edited still opens with readOnly true, while with false the method
// returns at once. Without an editor hook neither does anything.
void QuotesTab::view(const Quote& quote, bool readOnly) {
    if (!hooks_.openQuoteEditor || (!readOnly && !quote.canEdit())) return;
    QPointer<QuotesTab> self(this);
    const std::shared_ptr<QuoteBloc> bloc = bloc_;
    hooks_.openQuoteEditor(this, quote, readOnly, [self, bloc](bool saved) {
        // A cancelled edit leaves the list as it is. After a save the list is read again only
        // while the tab exists, though the bloc is held here on its own.
        if (saved && self) bloc->add(LoadQuotes{});
    });
}

void QuotesTab::confirmConvert(const Quote& quote) {
    if (!quote.canConvert()) return;
    QPointer<QuotesTab> self(this);
    // Only the id is kept for the answer, since the quote passed in may be a row that a reload
    // replaces while the question is open.
    const std::int64_t id = quote.id;
    ui::confirm(this, kv::tr("convert_to_invoice_title"),
                kv::tr("convert") + QStringLiteral(" \"") + quote.quoteNumber + QStringLiteral("\"?"),
                kv::tr("convert"), kv::tr("cancel"), false, [self, id](bool yes) {
                    // The panel is needed as well as the tab, since the notice is shown there; if
                    // either is gone, a yes converts nothing.
                    if (!yes || !self || !self->panel_) return;
                    // The notice says how it went once the machine knows; the invoice made then
                    // belongs in an invoices list read before it (the panel reads a list once).
                    const QPointer<ManagementPanel> panel = self->panel_;
                    // The notice is set up before the event is added, so that the outcome cannot
                    // come before something listens for it. The callback holds the panel, not the
                    // tab, and so still works when the tab has closed.
                    sales_tabs::noticeQuoteConversion(panel, *self->bloc_, [panel] {
                        // An invoices list not loaded yet needs no reload: its first read will
                        // already include the new invoice.
                        if (panel && panel->navigator().isLoaded(kInvoicesTab)) panel->reload(kInvoicesTab);
                    });
                    self->bloc_->add(ConvertToInvoice{id});
                });
}

void QuotesTab::confirmDelete(const Quote& quote) {
    if (!quote.canEdit()) return;
    QPointer<QuotesTab> self(this);
    const std::int64_t id = quote.id;
    ui::confirm(
        this, kv::tr("delete_quote_title"),
        kv::tr("confirm_delete_msg") + QStringLiteral(" \"") + quote.quoteNumber + QStringLiteral("\"?"),
        kv::tr("delete"), kv::tr("cancel"), true, [self, id](bool yes) {
            if (!yes || !self || !self->panel_) return;
            // As with conversion, the notice comes before the event; the other way round a quick
            // outcome could be missed.
            sales_tabs::noticeQuoteDelete(self->panel_, *self->bloc_);
            self->bloc_->add(DeleteQuote{id});
        });
}

// Registers the tab with its panel actions. `hooks` is captured by value in the callbacks, as they
// run after this function has returned.
void addQuotesTab(PanelTabRegistry& registry, SalesTabHooks hooks) {
    std::vector<PanelTabAction> actions{{"refresh", KV_TR_NOOP("refresh"), [](ManagementPanel& panel) {
                                             panel.reload(QStringLiteral("quotes"));
                                         }}};
    // The "add" action exists only with an editor, so its callback can call the hook without
    // testing it.
    if (hooks.openQuoteEditor) {
        actions.push_back({"add", KV_TR_NOOP("new_quote"), [hooks](ManagementPanel& panel) {
                               QPointer<ManagementPanel> host(&panel);
                               // No quote is passed, which makes this a new one, and readOnly is
                               // false so that it can be filled in. The panel is held through a
                               // QPointer because it may be destroyed before the editor reports
                               // back.
                               hooks.openQuoteEditor(&panel, std::nullopt, false, [host](bool saved) {
                                   if (saved && host) host->reload(QStringLiteral("quotes"));
                               });
                           }});
    }
    addMachineTab<QuoteBloc>(
        registry, QStringLiteral("quotes"),
        [hooks](ManagementPanel& panel, std::shared_ptr<QuoteBloc> bloc, QWidget* parent) -> PanelTab* {
            // `hooks` is copied, not moved, so the factory can build the tab again for another
            // panel. No clock is passed, which selects the default one.
            return new QuotesTab(panel, std::move(bloc), hooks, parent);
        },
        std::move(actions));
}

}  // namespace kv
