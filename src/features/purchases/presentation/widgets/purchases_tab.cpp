/*
 * Shows the purchase orders as a table with counters, search and status pills, and turns a click
 * on a row's action into a dialog or an event. The constructor declares the list, then follows the
 * bloc: states come in through showState, which hands their records to the list, and clicks go out
 * through act, which adds an event to the bloc or calls a callback of the context. Rows are not
 * changed here; a write shows up once the bloc publishes the list it left. addPurchasesTab
 * registers the tab with its "add" and "refresh" actions.
 */
#include "features/purchases/presentation/widgets/purchases_tab.h"

#include <QPointer>
#include <QVBoxLayout>

#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/money/money.h"
#include "core/ui/dialog.h"
#include "core/ui/document_list.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/provider_scope.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/machine_tab.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/purchases/presentation/widgets/purchase_widgets.h"

namespace kv {
namespace {

// The pill that filters nothing. It is not an order status, so `keep` has to test for it before
// comparing statuses.
const QString kAll = QStringLiteral("all");
// Used both to register the tab and to reload it from the panel's "refresh", so the two must stay
// the same key.
const QString kTab = QStringLiteral("purchases");

// Whether the tab posts the notice of a write's outcome: the order's detail dialog words its own
// (approve, receive, pay).
bool wordedHere(DocumentAction action) {
    return action != DocumentAction::approve && action != DocumentAction::receive &&
           action != DocumentAction::pay;
}

// Gives the ink lambdas an optional as their return type; a bare colour would make them return a
// plain integer.
std::optional<std::uint32_t> some(QRgb colour) {
    return std::optional<std::uint32_t>(colour);
}

}  // namespace

// View and edit are listed only when the context has a callback for them. Cancel and delete are
// always listed, as they need nothing but the bloc, and depend on the state of each order. act()
// tests the same conditions again, so a change to one belongs in both places.
std::vector<Column<PurchaseOrder>> purchaseColumns(const PurchasesContext& context) {
    auto reference = columns::mono<PurchaseOrder>(
        KV_TR_NOOP("col_reference"),
        [](const PurchaseOrder& o) {
            // Only a queued order without a number gets the phrase. A queued order that has a
            // number shows it, and an unqueued one without a number stays blank.
            return o.orderNumber.isEmpty() && o.queued ? kv::tr("queued_not_numbered") : o.orderNumber;
        },
        true);
    reference.ink = [](const PurchaseOrder&) { return some(ui::roles::tones::accent.ink); };
    ui::showQueuedMark<PurchaseOrder>(reference, [](const PurchaseOrder& o) { return o.queued; });
    // The dash stands for an absent name only; a name that is present but empty is shown empty.
    auto supplier = columns::text<PurchaseOrder>(
        KV_TR_NOOP("col_supplier"),
        [](const PurchaseOrder& o) { return o.supplierName.value_or(QStringLiteral("—")); }, true);
    supplier.stretch = 2;
    auto status = columns::badge<PurchaseOrder>(KV_TR_NOOP("col_status"),
                                                [](const PurchaseOrder& o) { return o.status; });
    auto payment = columns::badge<PurchaseOrder>(KV_TR_NOOP("col_payment"),
                                                 [](const PurchaseOrder& o) { return o.paymentStatus; });
    auto items = columns::number<PurchaseOrder>(KV_TR_NOOP("col_items"), [](const PurchaseOrder& o) {
        // Counts the order's lines, not the units ordered: one line of 10 and one of 5 read 2.
        return QVariant(static_cast<int>(o.items.size()));
    });
    auto total = columns::money<PurchaseOrder>(
        KV_TR_NOOP("col_total"), [](const PurchaseOrder& o) { return std::optional(o.total); },
        context.formatPrice);
    auto due = columns::money<PurchaseOrder>(
        KV_TR_NOOP("col_due"), [](const PurchaseOrder& o) { return std::optional(o.dueAmount); },
        context.formatPrice);
    due.ink = [](const PurchaseOrder& o) {
        // Only an amount above zero is in the danger colour: 0.01 due is, while 0.00 or a negative
        // amount is faint.
        return some(o.dueAmount > Money() ? ui::roles::tones::danger.ink : ui::roles::onSurfaceFaint);
    };
    // Dates are shown in this terminal's local time.
    auto date = columns::date<PurchaseOrder>(
        KV_TR_NOOP("col_date"), [](const PurchaseOrder& o) { return o.createdAt.toLocalTime(); },
        QStringLiteral("dd/MM/yyyy"));
    std::vector<Column<PurchaseOrder>::Action> list;
    list.push_back(ui::refusedWriteAction<PurchaseOrder>([](const PurchaseOrder& o) { return o.queued; }));
    if (context.view) {
        list.push_back({{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_receive_pay"),
                         ui::roles::tones::accent.ink},
                        {}});
    }
    if (context.edit) {
        list.push_back({{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit"), ui::roles::tones::info.ink},
                        [](const PurchaseOrder& o) { return o.canEdit(); }});
    }
    list.push_back({{QStringLiteral("cancel"), "cancel", KV_TR_NOOP("cancel_purchase_order"),
                     ui::roles::tones::warning.ink},
                    [](const PurchaseOrder& o) { return o.canCancel(); }});
    list.push_back({{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink},
                    [](const PurchaseOrder& o) { return o.isDraft(); }});
    auto actions = columns::actions<PurchaseOrder>(KV_TR_NOOP("col_actions"), std::move(list));
    // The table's columns from first to last.
    return {reference, supplier, status, payment, items, total, due, date, actions};
}

PurchasesTab::PurchasesTab(std::shared_ptr<PurchaseOrderBloc> bloc, PurchasesContext context, QWidget* parent)
    : PanelTab(parent), bloc_(std::move(bloc)), context_(std::move(context)) {
    using List = ui::DocumentList<PurchaseOrder, PurchaseOrderFigures>;
    // Makes a QString of the order's char constants. pillCounts captures it by value because it
    // runs after the constructor has returned.
    const auto status = [](const char* s) { return QString::fromLatin1(s); };
    list_ = std::make_unique<List>(
        this,
        List::Declaration{
            .tableName = QStringLiteral("purchasesTable"),
            .pillsName = {},
            .counters = {{"local_shipping", ui::color(ui::roles::tones::accent.ink)},
                         {"edit_note", ui::color(ui::roles::tones::neutral.ink)},
                         {"check_circle", ui::color(ui::roles::tones::success.ink)},
                         {"money_off", ui::color(ui::roles::tones::danger.ink)},
                         {"payments", ui::color(ui::roles::tones::info.ink)}},
            .pills = {{kAll, KV_TR_NOOP("all")},
                      {status(PurchaseOrder::kDraft), KV_TR_NOOP("status_draft"), true},
                      {status(PurchaseOrder::kPending), KV_TR_NOOP("pending"), true},
                      {QStringLiteral("approved"), KV_TR_NOOP("status_approved")},
                      {status(PurchaseOrder::kReceived), KV_TR_NOOP("status_received"), true},
                      {status(PurchaseOrder::kCancelled), KV_TR_NOOP("status_cancelled")}},
            .columns = purchaseColumns(context_),
            .act = [this](const PurchaseOrder& order, const QString& key) { act(order, key); },
            .figures =
                [](const std::vector<PurchaseOrder>& all) {
                    // One pass gives the figures for both the counters and the pills. The total
                    // and the value take in orders of every status: a draft of 100.00 and an
                    // approved order of 50.00 give total 2, value 150.00 and draft 1.
                    PurchaseOrderFigures f;
                    f.total = static_cast<int>(all.size());
                    for (const PurchaseOrder& o : all) {
                        f.value += o.total;
                        if (o.paymentStatus == QLatin1String(PurchaseOrder::kUnpaid)) ++f.unpaid;
                        if (o.status == QLatin1String(PurchaseOrder::kDraft)) ++f.draft;
                        if (o.status == QLatin1String(PurchaseOrder::kPending)) ++f.pending;
                        if (o.status == QLatin1String(PurchaseOrder::kReceived)) ++f.received;
                    }
                    return f;
                },
            .counterTexts =
                [format = context_.formatPrice](const PurchaseOrderFigures& f) {
                    // Matched by position with the icons in `.counters`: total with the truck,
                    // draft with the note, received with the check, unpaid with "money_off", value
                    // with "payments". Reordering one list means reordering the other.
                    return std::vector<List::Counter>{
                        {QString::number(f.total), kv::tr("total")},
                        {QString::number(f.draft), kv::tr("status_draft")},
                        {QString::number(f.received), kv::tr("status_received")},
                        {QString::number(f.unpaid), kv::tr("unpaid")},
                        {format(f.value), kv::tr("value_label")}};
                },
            .pillCounts =
                [status](const PurchaseOrderFigures& f) {
                    // The keys must equal those of the pills declared with `true`. Pending is
                    // counted for its pill alone and has no counter above the table.
                    return std::vector<std::pair<QString, int>>{
                        {status(PurchaseOrder::kDraft), f.draft},
                        {status(PurchaseOrder::kPending), f.pending},
                        {status(PurchaseOrder::kReceived), f.received}};
                },
            .keep = [](const QString& pill) -> List::Shown::Keep {
                // An empty function stands for no filter, so "all" and no pill give the same rows.
                if (pill == kAll || pill.isEmpty()) return {};
                // Copies the pill, since the predicate is used after this call returns and its
                // argument may be gone by then.
                return [pill](const PurchaseOrder& o) { return o.status == pill; };
            },
            .extraSearch = {},
            .icon = "local_shipping",
            .emptyText =
                [](bool noOrder) {
                    return kv::tr(noOrder ? KV_TR_NOOP("no_purchase_orders") : KV_TR_NOOP("no_matching_po"));
                },
        });

    // Comes after list_ is built, because showState uses the list at once. States that arrive here
    // are live, so their outcome may be announced.
    watch_ = bloc_->listen([this](const PurchaseOrderState& state) { showState(state, true); });
    // A tab shown again draws what the machine holds, without saying again what was done.
    showState(bloc_->state(), false);
}

PurchasesTab::~PurchasesTab() = default;

void PurchasesTab::setSearchText(const QString& text) {
    list_->setSearchText(text);
}

// Only adds the event; the orders arrive later through showState.
void PurchasesTab::reload() {
    bloc_->add(LoadPurchaseOrders{});
}

int PurchasesTab::shownRows() const {
    return list_->proxy()->rowCount();
}

// `live` is false only for the state drawn while the tab is built; it holds back notices and
// nothing else. Initial and loading show the spinner only before the first list, so a refresh
// leaves the rows in place.
void PurchasesTab::showState(const PurchaseOrderState& state, bool live) {
    switch (state.kind) {
        case DocumentKind::initial:
        case DocumentKind::loading:
            if (!list_->isLoaded()) list_->showLoading();
            return;
        case DocumentKind::loaded:
            showOrders(state);
            return;
        case DocumentKind::done:
        case DocumentKind::queued:
            // A write's confirmation carries the list it left.
            showOrders(state);
            if (live && wordedHere(state.action)) {
                // A queued write gets its own tone, so that it isn't taken for one already carried
                // out.
                ui::postToneNotice(this, state.message,
                                   state.kind == DocumentKind::done ? ui::roles::NoticeTone::success
                                                                    : ui::roles::NoticeTone::queued);
            }
            return;
        case DocumentKind::failed:
            if (!list_->isLoaded()) {
                // With no rows to keep, the error takes the table's place and offers a reload.
                // Once a list is loaded, a failure leaves its rows on screen and is told in a
                // notice instead.
                list_->showMessage(kv::tr("error_prefix") + state.message, [this] { reload(); });
            } else {
                if (live && wordedHere(state.action))
                    ui::postToneNotice(this, state.message, ui::roles::NoticeTone::error);
                list_->render();
            }
            return;
    }
}

// isLoaded() is tested first so that the first list always reaches showRecords, which takes the
// tab out of its loading or error display. After that, the list already held changes only its mark
// and the table is not filled again.
void PurchasesTab::showOrders(const PurchaseOrderState& state) {
    // The same list again (an action's confirmation carries the one it left, a list that may be out
    // of date is published again marked): only its mark to follow.
    if (list_->isLoaded() && state.records.shared() == list_->records()) {
        list_->setMayBeOutOfDate(state.mayBeOutOfDate);
        return;
    }
    list_->showRecords(state.records.shared(), state.complete, state.mayBeOutOfDate);
}

// An order that no longer meets an action's condition falls through every branch and nothing
// happens.
void PurchasesTab::act(const PurchaseOrder& order, const QString& key) {
    // The dialogs opened below may report back after the tab has been destroyed. The QPointer is
    // null by then, and the reload is skipped.
    QPointer<PurchasesTab> self(this);
    const auto reloadAfter = [self] {
        if (self) self->reload();
    };
    if (key == QLatin1String(ui::kRefusedActionKey) && order.queued) {
        ui::openRefusedWrite(this, *order.queued, context_.refusedWrites, reloadAfter);
    } else if (key == QLatin1String("view") && context_.view) {
        // The dialog gets the tab's own bloc, so what it does there comes back through showState
        // and no reload callback is needed.
        context_.view(this, order, bloc_);
    } else if (key == QLatin1String("edit") && context_.edit && order.canEdit()) {
        // The edit callback isn't given the bloc, so it takes reloadAfter to have the list read
        // again.
        context_.edit(this, order, reloadAfter);
    } else if (key == QLatin1String("cancel") && order.canCancel()) {
        // The answer comes after act() may have returned, when `order` may no longer exist, so the
        // id is copied. Holding the bloc instead of the tab lets a "yes" go through even if the
        // tab has closed meanwhile.
        const std::shared_ptr<PurchaseOrderBloc> bloc = bloc_;
        const QString id = order.id;
        ui::confirm(this, kv::tr("cancel_purchase_order"), kv::tr("cancel_po_message").arg(order.orderNumber),
                    kv::tr("cancel_order_action"), kv::tr("keep_order"), true, [bloc, id](bool yes) {
                        if (yes) bloc->add(CancelPurchaseOrder{.id = id, .reason = std::nullopt});
                    });
    } else if (key == QLatin1String("delete") && order.isDraft()) {
        // Copied for the same reason as in the cancel branch.
        const std::shared_ptr<PurchaseOrderBloc> bloc = bloc_;
        const QString id = order.id;
        ui::confirmDelete(this, kv::tr("delete_purchase_order"), order.orderNumber, [bloc, id](bool yes) {
            if (yes) bloc->add(DeletePurchaseOrder{.id = id});
        });
    }
}

// `context` is a function, called each time a tab is built or "add" is pressed, so each use gets
// the context as it is at that moment.
void addPurchasesTab(PanelTabRegistry& registry, std::function<PurchasesContext()> context) {
    addMachineTab<PurchaseOrderBloc>(
        registry, kTab,
        [context](ManagementPanel&, std::shared_ptr<PurchaseOrderBloc> bloc, QWidget* parent) -> PanelTab* {
            // The panel tab is a QWidget handed over as a raw pointer; its parent deletes it.
            return new PurchasesTab(std::move(bloc), context(), parent);
        },
        {{"add", KV_TR_NOOP("new_purchase_order"),
          [context](ManagementPanel& panel) {
              const PurchasesContext c = context();
              // Without an edit callback there is no editor to open, and "add" does nothing.
              if (!c.edit) return;
              // This action is handed the panel, not a tab, so it finds the bloc through the
              // panel's scope.
              const std::shared_ptr<PurchaseOrderBloc> bloc =
                  ui::ProviderScope::of(&panel).get<PurchaseOrderBloc>();
              // No order means a new one. The callback holds the bloc itself, so the list can be
              // read again without the panel or the tab.
              c.edit(&panel, std::nullopt, [bloc] { bloc->add(LoadPurchaseOrders{}); });
          }},
         {"refresh", KV_TR_NOOP("refresh"), [](ManagementPanel& panel) { panel.reload(kTab); }}});
}

}  // namespace kv
