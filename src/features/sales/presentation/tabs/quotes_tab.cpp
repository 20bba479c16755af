#include "features/sales/presentation/tabs/quotes_tab.h"

#include <QVBoxLayout>

#include <initializer_list>
#include <utility>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/filter_pills.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/provider_scope.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_list.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/sales/presentation/tabs/sales_notices.h"
#include "features/sales/presentation/tabs/sales_tab_figures.h"

namespace kv {
namespace {

const QString kDate = QStringLiteral("dd/MM/yyyy");
const QString kInvoicesTab = QStringLiteral("invoices");

}  // namespace

std::vector<Column<Quote>> quotesColumns(bool withEditor, std::function<QDateTime()> now) {
    auto reference = columns::mono<Quote>(KV_TR_NOOP("col_reference"), [](const Quote& q) {
        //% "Not numbered yet"
        return q.quoteNumber.isEmpty() && q.queued ? kv::tr("queued_not_numbered") : q.quoteNumber;
    });
    reference.ink = [](const Quote&) { return std::optional<std::uint32_t>(ui::roles::violet); };
    reference.stretch = 2;
    ui::showQueuedMark<Quote>(reference, [](const Quote& q) { return q.queued; });
    auto customer = columns::text<Quote>(KV_TR_NOOP("col_customer"), [](const Quote& q) {
        return q.customerName.value_or(kv::tr("walk_in"));
    });
    customer.stretch = 2;
    auto status = columns::badge<Quote>(KV_TR_NOOP("col_status"), [](const Quote& q) { return q.status; });
    auto items = columns::number<Quote>(
        KV_TR_NOOP("col_items"), [](const Quote& q) { return QVariant(static_cast<int>(q.items.size())); });
    auto total = columns::money<Quote>(KV_TR_NOOP("col_total"),
                                       [](const Quote& q) { return std::optional<Money>(q.total); });
    auto validUntil = columns::date<Quote>(
        KV_TR_NOOP("col_valid_until"), [](const Quote& q) { return q.validUntil; }, kDate);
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
        actions.push_back({{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit_quote_tip"), 0},
                           [](const Quote& q) { return q.canEdit(); }});
    }
    actions.push_back({{QStringLiteral("convert"), "transform", KV_TR_NOOP("convert_to_invoice_tip"),
                        ui::roles::tones::success.ink},
                       [](const Quote& q) { return q.canConvert(); }});
    actions.push_back(
        {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink},
         [](const Quote& q) { return q.canEdit(); }});
    auto actionColumn = columns::actions<Quote>(KV_TR_NOOP("col_actions"), std::move(actions));
    return {reference, customer, status, items, total, validUntil, created, actionColumn};
}

QuotesTab::QuotesTab(ManagementPanel& panel, std::shared_ptr<QuoteBloc> bloc, SalesTabHooks hooks,
                     QWidget* parent, std::function<QDateTime()> now)
    : PanelTab(parent),
      panel_(&panel),
      bloc_(std::move(bloc)),
      hooks_(std::move(hooks)),
      now_(now ? std::move(now) : [] { return QDateTime::currentDateTime(); }) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    counters_ = new ui::StatRow({{"description", ui::color(ui::roles::violet)},
                                 {"check_circle", ui::color(ui::roles::tones::success.ink)},
                                 {"timer_off", ui::color(ui::roles::tones::danger.ink)},
                                 {"attach_money", ui::color(ui::roles::tones::info.ink)}},
                                this);
    column->addWidget(counters_);

    pills_ = new ui::FilterPills(this);
    pills_->setObjectName(QStringLiteral("quotesFilter"));
    pills_->setOptions({{QStringLiteral("all"), kv::tr("all"), std::nullopt},
                        {QStringLiteral("draft"), kv::tr("filter_draft"), 0},
                        {QStringLiteral("sent"), kv::tr("filter_sent"), 0},
                        {QStringLiteral("accepted"), kv::tr("filter_accepted"), 0},
                        {QStringLiteral("converted"), kv::tr("filter_converted"), std::nullopt},
                        {QStringLiteral("rejected"), kv::tr("filter_rejected"), std::nullopt}});
    pills_->setCurrent(filter_);
    column->addWidget(pills_);
    connect(pills_, &ui::FilterPills::currentChanged, this, &QuotesTab::setFilter);

    const auto list = ui::buildRecordList<Quote>(
        this, column, quotesColumns(static_cast<bool>(hooks_.openQuoteEditor), now_),
        QStringLiteral("quotesTable"),
        [this](const Quote& quote, const QString& key) {
            if (key == QLatin1String("view")) view(quote, true);
            if (key == QLatin1String("edit")) view(quote, false);
            if (key == QLatin1String("convert")) confirmConvert(quote);
            if (key == QLatin1String("delete")) confirmDelete(quote);
            if (key == QLatin1String(ui::kRefusedActionKey) && quote.queued) {
                const std::shared_ptr<QuoteBloc> bloc = bloc_;
                ui::openRefusedWrite(this, *quote.queued, hooks_.refusedWrites,
                                     [bloc] { bloc->add(LoadQuotes{}); });
            }
        },
        [this] { render(); });
    model_ = list.model;
    proxy_ = list.proxy;
    table_ = list.table;
    area_ = list.area;
    model_->setExtraSearchText(&sales_tabs::quoteSearchText);
    rows_ = std::make_unique<ShownRecords<Quote, sales_tabs::QuoteCounts>>(
        this,
        ShownRecords<Quote, sales_tabs::QuoteCounts>::Rules{
            .searchText = [model = model_](const Quote& q) { return model->searchTextOf(q); },
            .figures =
                [now = now_](const std::vector<Quote>& all) { return sales_tabs::quoteCounts(all, now()); },
        },
        [this](ShownRecords<Quote, sales_tabs::QuoteCounts>::Shown shown) {
            counts_ = shown.figures;
            model_->showRows(std::move(shown.records), std::move(shown.rows));
            render();
        });
    narrow();

    // A loaded list goes to be counted and narrowed (its rows then draw the tab again); any other
    // state is drawn.
    const auto follow = [this](const QuoteState& state) {
        if (state.kind == QuoteState::Kind::Loaded) {
            const bool grew = grew_;
            grew_ = !state.complete;
            rows_->setRecords(state.quotes.shared(), grew);
        } else {
            render();
        }
    };
    states_ = bloc_->listen(follow);
    follow(bloc_->state());
}

void QuotesTab::setSearchText(const QString& text) {
    search_ = text;
    narrow();
}

void QuotesTab::setFilter(const QString& filter) {
    filter_ = filter;
    narrow();
}

void QuotesTab::narrow() {
    if (!rows_) return;
    rows_->setQuery(search_,
                    [filter = filter_](const Quote& q) { return sales_tabs::quotePassesFilter(q, filter); });
}

void QuotesTab::render() {
    const QuoteState& state = bloc_->state();
    using K = QuoteState::Kind;
    const bool loaded = state.kind == K::Loaded;
    counters_->setVisible(loaded);
    pills_->setVisible(loaded);
    if (state.kind == K::Loading) {
        area_->showLoading();
        return;
    }
    if (state.kind == K::Error) {
        const std::shared_ptr<QuoteBloc> bloc = bloc_;
        area_->showMessage(state.message, [bloc] { bloc->add(LoadQuotes{}); });
        return;
    }
    if (!loaded) {
        area_->showEmpty("description", kv::tr("load_quotes_hint"));
        return;
    }
    if (!counts_) {
        area_->showLoading();
        return;
    }
    const sales_tabs::QuoteCounts& c = *counts_;
    counters_->set(0, QString::number(c.total), kv::tr("total"));
    counters_->set(1, QString::number(c.accepted), kv::tr("accepted"));
    counters_->set(2, QString::number(c.expired), kv::tr("expired"));
    counters_->set(3, sales_tabs::priceText(c.value), kv::tr("value"));
    for (const auto& [key, label] : std::initializer_list<std::pair<const char*, const char*>>{
             {"all", KV_TR_NOOP("all")},
             {"draft", KV_TR_NOOP("filter_draft")},
             {"sent", KV_TR_NOOP("filter_sent")},
             {"accepted", KV_TR_NOOP("filter_accepted")},
             {"converted", KV_TR_NOOP("filter_converted")},
             {"rejected", KV_TR_NOOP("filter_rejected")}})
        pills_->setLabel(QString::fromLatin1(key), kv::tr(label));
    pills_->setCount(QStringLiteral("draft"), c.draft);
    pills_->setCount(QStringLiteral("sent"), c.sent);
    pills_->setCount(QStringLiteral("accepted"), c.accepted);

    if (proxy_->rowCount() == 0 && rows_->busy()) {
        area_->showLoading();
    } else if (proxy_->rowCount() == 0) {
        area_->showEmpty("description", kv::tr("no_matching_quotes"));
    } else {
        area_->showContent();
    }
}

void QuotesTab::view(const Quote& quote, bool readOnly) {
    if (!hooks_.openQuoteEditor || (!readOnly && !quote.canEdit())) return;
    QPointer<QuotesTab> self(this);
    const std::shared_ptr<QuoteBloc> bloc = bloc_;
    hooks_.openQuoteEditor(this, quote, readOnly, [self, bloc](bool saved) {
        if (saved && self) bloc->add(LoadQuotes{});
    });
}

void QuotesTab::confirmConvert(const Quote& quote) {
    if (!quote.canConvert()) return;
    QPointer<QuotesTab> self(this);
    const std::int64_t id = quote.id;
    ui::confirm(this, kv::tr("convert_to_invoice_title"),
                kv::tr("convert") + QStringLiteral(" \"") + quote.quoteNumber + QStringLiteral("\"?"),
                kv::tr("convert"), kv::tr("cancel"), false, [self, id](bool yes) {
                    if (!yes || !self || !self->panel_) return;
                    // The notice says how it went once the machine knows; the invoice made then
                    // belongs in an invoices list read before it (the panel reads a list once).
                    const QPointer<ManagementPanel> panel = self->panel_;
                    sales_tabs::noticeQuoteConversion(panel, *self->bloc_, [panel] {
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
            sales_tabs::noticeQuoteDelete(self->panel_, *self->bloc_);
            self->bloc_->add(DeleteQuote{id});
        });
}

void addQuotesTab(PanelTabRegistry& registry, SalesTabHooks hooks) {
    registry.addMachines([](ui::ProviderScope& scope) {
        scope.provideLazy<QuoteBloc>([] { return sl().get<QuoteBloc>(); },
                                     [](QuoteBloc& bloc) { bloc.close(); });
    });
    std::vector<PanelTabAction> actions{{"refresh", KV_TR_NOOP("refresh"), [](ManagementPanel& panel) {
                                             panel.reload(QStringLiteral("quotes"));
                                         }}};
    if (hooks.openQuoteEditor) {
        actions.push_back({"add", KV_TR_NOOP("new_quote"), [hooks](ManagementPanel& panel) {
                               QPointer<ManagementPanel> host(&panel);
                               hooks.openQuoteEditor(&panel, std::nullopt, false, [host](bool saved) {
                                   if (saved && host) host->reload(QStringLiteral("quotes"));
                               });
                           }});
    }
    registry.addTab({
        .key = QStringLiteral("quotes"),
        .loading = TabLoading::byMachine,
        .make = [hooks](ManagementPanel& panel, QWidget* parent) -> PanelTab* {
            return new QuotesTab(panel, ui::lookup<QuoteBloc>(&panel), hooks, parent);
        },
        .actions = std::move(actions),
        .machineLoad = [](ui::ProviderScope& scope) { scope.get<QuoteBloc>()->add(LoadQuotes{}); },
    });
}

}  // namespace kv
