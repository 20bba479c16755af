/*
 * Reads the latest orders once and keeps them in memory. Each change of filter or search, and each
 * finished read, goes through one render() that derives the cards, the table rows and the message
 * area from the kept fields. Reading and reprinting are coroutines that may outlive the tab, so
 * after waiting they check a guarded pointer before they touch a member. The row buttons and the
 * detail popup lead into the same reprint path, and a factory registered with the panel builds the
 * tab when it is wanted.
 */
#include "features/orders/presentation/orders_tab.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "core/collections/status_tone.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/action_buttons.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/detail_row.h"
#include "core/ui/dialog.h"
#include "core/ui/filter_pills.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/status_badge.h"
#include "features/backoffice/presentation/management_panel.h"
#include "features/orders/data/order_history.h"
#include "features/orders/presentation/logic/order_history_view.h"

namespace kv {

namespace rl = ui::roles;

namespace {

// Shared by the table's date column and the popup, so both read alike. Case matters in Qt's
// format: MM is the month, mm the minutes, and HH runs from 00 to 23.
const QString kDateTime = QStringLiteral("dd/MM/yyyy HH:mm");

// The sync state in the interface's language, in the status table's colours of "synced" (any status
// but 1 reads "pending": a held ticket too).
bool synced(const Order& o) {
    return o.status == Order::kSynced;
}

// One order's state, as the status table words it (the tab's counters and filters count orders).
QString syncWord(const Order& o) {
    // The word and the colours are looked up by the same two keys, so a badge's text and its tone
    // cannot disagree.
    return ui::statusText(synced(o) ? QStringLiteral("synced") : QStringLiteral("pending"));
}

rl::ToneColors syncColours(const Order& o) {
    return ui::statusColors(statusToneOf(synced(o) ? QStringLiteral("synced") : QStringLiteral("pending")));
}

std::vector<Column<Order>> ordersColumns(const MoneyFormat& price) {
    auto number = columns::mono<Order>(KV_TR_NOOP("col_order"), orderTabNumber);
    number.stretch = 2;
    // Counts the order's lines, not the pieces sold: one line of 3 and one line of 1 show as 2.
    auto items = columns::number<Order>(
        KV_TR_NOOP("col_items"), [](const Order& o) { return QVariant(static_cast<int>(o.items.size())); });
    auto payment = columns::badge<Order>(KV_TR_NOOP("col_payment"),
                                         [](const Order& o) { return paymentMethodText(o.paymentMethod); });
    auto subtotal = columns::money<Order>(
        KV_TR_NOOP("col_subtotal"), [](const Order& o) { return std::optional(o.subtotal); }, price);
    auto tax = columns::money<Order>(
        KV_TR_NOOP("col_tax"), [](const Order& o) { return std::optional(o.taxTotal); }, price);
    auto total = columns::money<Order>(
        KV_TR_NOOP("col_total"), [](const Order& o) { return std::optional(o.total); }, price);
    auto status = columns::badge<Order>(KV_TR_NOOP("col_status"), syncWord);
    status.ink = [](const Order& o) { return std::optional<std::uint32_t>(syncColours(o).ink); };
    status.ground = [](const Order& o) { return std::optional<std::uint32_t>(syncColours(o).container); };
    auto date = columns::date<Order>(
        KV_TR_NOOP("col_date"), [](const Order& o) { return o.createdAt; }, kDateTime);
    date.stretch = 2;
    // The keys "view", "print" and "copy" are what the table hands back in actionTriggered. The
    // constructor compares against the same strings, so a key renamed here must be renamed there
    // too.
    auto actions = columns::actions<Order>(
        KV_TR_NOOP("col_actions"),
        {{{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_details_tooltip"), rl::highlight}, {}},
         {{QStringLiteral("print"), "print", KV_TR_NOOP("reprint_receipt"), 0}, {}},
         {{QStringLiteral("copy"), "content_copy", KV_TR_NOOP("copy_reference"), 0}, {}}});
    return {number, items, payment, subtotal, tax, total, status, date, actions};
}

}  // namespace

// history_ is made from services_.database, the member, because the parameter has been moved from
// by then. This relies on services_ being declared before history_ in the class.
OrdersTab::OrdersTab(OrderHistoryServices services, MoneyFormat formatPrice, QWidget* parent)
    : PanelTab(parent),
      services_(std::move(services)),
      formatPrice_(std::move(formatPrice)),
      history_(std::make_shared<OrderHistory>(services_.database)) {
    setObjectName(QStringLiteral("ordersTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // The order of the cards is their index: render() fills 0 with orders, 1 with synced, 2 with
    // pending and 3 with revenue.
    counters_ = new ui::StatRow({{"receipt_long", ui::color(rl::violet)},
                                 {"cloud_done", ui::color(rl::tones::success.ink)},
                                 {"cloud_upload", ui::color(rl::tones::warning.ink)},
                                 {"payments", ui::color(rl::highlight)}},
                                this);
    column->addWidget(counters_);
    pills_ = new ui::FilterPills(this);
    // The labels start out blank and are set by render() on each pass, so they follow the
    // interface's language from the next render on.
    pills_->setOptions({{QStringLiteral("all"), {}, {}},
                        {QStringLiteral("synced"), {}, {}},
                        {QStringLiteral("pending"), {}, {}}});
    connect(pills_, &ui::FilterPills::currentChanged, this, [this](const QString& key) {
        // Any key other than "synced" and "pending" falls back to showing all orders.
        setFilter(key == QLatin1String("synced")    ? OrdersTabFilter::synced
                  : key == QLatin1String("pending") ? OrdersTabFilter::pending
                                                    : OrdersTabFilter::all);
    });
    column->addWidget(pills_);
    model_ = new RecordTableModel<Order>(ordersColumns(formatPrice_));
    model_->setParent(this);
    table_ = new ui::RecordTableView;
    table_->setObjectName(QStringLiteral("ordersTable"));
    auto* proxy = new RecordFilterProxy(this);
    proxy->setSourceModel(model_);
    table_->setRecordModel(proxy);
    area_ = new ui::LoadArea(table_, this);
    column->addWidget(area_, 1);
    // The row is used on model_ directly, without mapping it through the proxy, so it has to be a
    // row of the source model. The order is copied out, so the handlers do not depend on the model
    // keeping that row.
    connect(table_, &ui::RecordTableView::actionTriggered, this, [this](int sourceRow, const QString& key) {
        const Order o = model_->record(sourceRow);
        if (key == QLatin1String("view")) showDetail(o);
        if (key == QLatin1String("print")) reprint(o);
        if (key == QLatin1String("copy")) copyReference(o);
    });
    // Must stay last: load() runs at once up to its first wait and renders on the way, which uses
    // all the widgets made above.
    reload();
}

OrdersTab::~OrdersTab() {
    // Closed explicitly because dropping this pointer need not end the history: a load() still
    // waiting holds a shared pointer of its own.
    history_->close();
}

// Searches only the orders already read, at most kLimit of them; nothing is fetched again.
void OrdersTab::setSearchText(const QString& text) {
    search_ = text;
    render();
}

// Reached both from a pill and from code, so it sets the current pill as well, to keep the pills
// and the rows in step.
void OrdersTab::setFilter(OrdersTabFilter filter) {
    filter_ = filter;
    pills_->setCurrent(filter == OrdersTabFilter::synced    ? QStringLiteral("synced")
                       : filter == OrdersTabFilter::pending ? QStringLiteral("pending")
                                                            : QStringLiteral("all"));
    render();
}

void OrdersTab::reload() {
    // The task is dropped on purpose: a QCoro coroutine starts at once and goes on without its
    // Task object. Failures are caught inside load(), since nobody awaits it here.
    [[maybe_unused]] auto work = load();
}

QCoro::Task<> OrdersTab::load() {
    QPointer<OrdersTab> self(this);
    // Numbers this read so that an overtaken one can tell. If reads 1 and 2 overlap, read 1 comes
    // back to find generation_ at 2 and leaves without a change, and loading_ stays true until
    // read 2 is done.
    const int generation = ++generation_;
    loading_ = true;
    render();
    // A local share keeps the history alive while the read is waiting, even if the tab is
    // destroyed meanwhile.
    const std::shared_ptr<OrderHistory> history = history_;
    LatestOrders read;
    std::optional<QString> failure;
    try {
        QCoro::Task<LatestOrders> reading = history->latestOrders(kLimit);
        read = co_await std::move(reading);
    } catch (...) {
        failure = friendlyErrorMessage(std::current_exception());
    }
    // self is tested first because generation_ is a member and may not be read once the tab is
    // gone.
    if (!self || generation != generation_) co_return;
    loading_ = false;
    failure_ = failure;
    // After a failed read the earlier orders and takings stay as they were; the error message
    // covers them until a later read succeeds.
    if (!failure) {
        orders_ = std::move(read.orders);
        takings_ = std::move(read.takings);
    }
    render();
}

QString OrdersTab::counterText(int index) const {
    return counters_->value(index);
}

void OrdersTab::render() {
    // The figures come from all orders read, not from the filtered rows, so the cards do not move
    // when a filter or search is set.
    const OrdersTabFigures f = ordersTabFigures(orders_, takings_);
    counters_->set(0, QString::number(f.orders), kv::tr("orders"));
    counters_->set(1, QString::number(f.synced), kv::tr("synced"));
    counters_->set(2, QString::number(f.pending), kv::tr("pending"));
    counters_->set(3, formatPrice_(f.revenue), kv::tr("revenue"));
    pills_->setLabel(QStringLiteral("all"), kv::tr("all"));
    pills_->setLabel(QStringLiteral("synced"), kv::tr("synced"));
    pills_->setLabel(QStringLiteral("pending"), kv::tr("pending"));
    const std::vector<Order> shown = ordersTabShown(orders_, filter_, search_);
    // True only with no filter and no search. With no orders but the "synced" filter set, the
    // pills therefore stay visible, so the user can get back to "all", and the text says that
    // nothing matches.
    const bool nothingRead = orders_.empty() && search_.isEmpty() && filter_ == OrdersTabFilter::all;
    // The table takes its place and size before its rows come: its columns are fitted to them once,
    // not again as it is shown and as the cards above it take their room.
    counters_->setVisible(!loading_ && !failure_ && !nothingRead);
    pills_->setVisible(!loading_ && !failure_ && !nothingRead);
    if (!loading_ && !failure_ && !shown.empty() && area_->mode() != ui::LoadArea::Mode::content) {
        area_->showContent();
        layout()->activate();
    }
    // Rows are handed over only when they differ, so a render that changes just the loading state
    // or the labels leaves the model alone.
    if (*model_->records() != shown) model_->setRecords(shown);
    // Loading is asked first because failure_ keeps the last error until the next read ends;
    // otherwise Retry would go on showing the old message while it reads.
    if (loading_) {
        area_->showLoading();
    } else if (failure_) {
        // A failed read is no empty list: what went wrong, and Retry.
        area_->showMessage(*failure_, [this] { reload(); });
    } else if (nothingRead) {
        area_->showEmpty("receipt_long", kv::tr("no_orders_found"));
    } else if (shown.empty()) {
        area_->showEmpty("receipt_long", kv::tr("no_matching_orders"));
    } else {
        area_->showContent();
    }
}

// Shows the order as it was passed in; a reload while the popup is open does not change it.
void OrdersTab::showDetail(const Order& order) {
    auto* dialog = new ui::Dialog(this, {.title = {}, .width = 560});
    dialog->setObjectName(QStringLiteral("orderDetailPopup"));
    auto* body = dialog->bodyLayout();
    auto* head = new QHBoxLayout;
    auto* icon = new ui::IconTile(40, 10, dialog);
    icon->set("receipt_long", 22, ui::color(rl::violet), ui::color(rl::tones::accent.container));
    head->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* number = ui::textLabel(orderTabNumber(order), 18, QFont::Bold, ui::color(rl::onSurface), dialog);
    number->setObjectName(QStringLiteral("popupNumber"));
    titles->addWidget(number);
    titles->addWidget(ui::textLabel(order.createdAt.toString(kDateTime), 12, QFont::Normal,
                                    ui::color(rl::onSurfaceMuted), dialog));
    head->addLayout(titles, 1);
    head->addWidget(new ui::StatusBadge(syncWord(order), ui::color(syncColours(order).ink),
                                        ui::color(syncColours(order).container), dialog));
    auto* close = ui::actionIcon("close", {}, ui::color(rl::onSurfaceMuted), dialog);
    connect(close, &QAbstractButton::clicked, dialog, &ui::Dialog::reject);
    head->addWidget(close);
    body->addLayout(head);
    auto* payRow = new QHBoxLayout;
    payRow->addWidget(ui::textLabel(paymentMethodText(order.paymentMethod), 12, QFont::Bold,
                                    ui::color(rl::violet), dialog));
    payRow->addStretch(1);
    auto* again = ui::toneButton(ui::color(rl::highlight), "print", kv::tr("reprint"), false, dialog);
    again->setObjectName(QStringLiteral("popupReprint"));
    QPointer<OrdersTab> self(this);
    // The order is captured by value because the reference ends with this call. The popup closes
    // before the reprint starts, and the tab is checked in case it has gone.
    connect(again, &QAbstractButton::clicked, dialog, [dialog, self, order] {
        dialog->reject();
        if (self) self->reprint(order);
    });
    payRow->addWidget(again);
    body->addLayout(payRow);
    body->addWidget(ui::textLabel(kv::tr("items_label"), 13, QFont::Bold, ui::color(rl::onSurface), dialog));
    // A line without an amount of its own is priced as price times quantity: 2.50 times 3 gives
    // 7.50. The totals below are the order's stored figures, not sums of these lines.
    for (const OrderItem& item : order.items) {
        ui::DetailRow::Style style;
        auto* line = new ui::DetailRow(
            item.productName + QStringLiteral("  ") + popupQuantity(item.quantity),
            item.amount() ? formatPrice_(*item.amount()) : formatPrice_(item.price * item.quantity), style,
            dialog);
        line->setObjectName(QStringLiteral("popupLine"));
        body->addWidget(line);
    }
    ui::DetailRow::Style plain;
    body->addWidget(new ui::DetailRow(kv::tr("subtotal"), formatPrice_(order.subtotal), plain, dialog));
    body->addWidget(new ui::DetailRow(kv::tr("tax"), formatPrice_(order.taxTotal), plain, dialog));
    ui::DetailRow::Style strong;
    strong.labelSize = 18;
    strong.valueSize = 18;
    strong.labelWeight = QFont::ExtraBold;
    strong.valueWeight = QFont::ExtraBold;
    strong.valueColor = ui::color(rl::tones::accent.ink);
    body->addWidget(new ui::DetailRow(kv::tr("total"), formatPrice_(order.total), strong, dialog));
    // deleteLater rather than delete, since the popup can be finished from a click on one of its
    // own buttons, whose handler is still running.
    connect(dialog, &ui::Dialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void OrdersTab::reprint(const Order& order) {
    [[maybe_unused]] auto work = print(order);
}

// Takes the order by value so that the coroutine owns it across the wait; a reference could dangle
// by then.
QCoro::Task<> OrdersTab::print(Order order) {
    QPointer<OrdersTab> self(this);
    const std::optional<QString> failure = co_await reprintReceipt(services_, std::move(order));
    // If the tab was closed meanwhile, the outcome goes unreported, because the notice needs the
    // tab to be posted on.
    if (!self) co_return;
    ui::NoticeQueue::post(
        this, {.text = failure.value_or(kv::tr("receipt_printed")),
               .ground = rl::noticeColor(failure ? rl::NoticeTone::error : rl::NoticeTone::success),
               .icon = failure ? "error_outline" : "print"});
}

void OrdersTab::copyReference(const Order& order) {
    // An order with no reference set gives its uuid instead.
    QGuiApplication::clipboard()->setText(order.reference.value_or(order.uuid));
    ui::NoticeQueue::post(
        this,
        {.text = kv::tr("reference_copied"), .icon = "content_copy", .duration = std::chrono::seconds(1)});
}

void addOrdersTab(PanelTabRegistry& registry, std::function<OrderHistoryServices()> services) {
    // An empty function means the terminal's own services. They are looked up when a tab is built,
    // not at registration, and afresh for each tab.
    if (!services) services = [] { return OrderHistoryServices::standard(); };
    registry.addTab({
        .key = QStringLiteral("orders"),
        .loading = TabLoading::byItself,
        .make = [services](ManagementPanel&, QWidget* parent) -> PanelTab* {
            return new OrdersTab(services(), MoneyFormat{}, parent);
        },
        .actions = {{"refresh", KV_TR_NOOP("refresh"),
                     [](ManagementPanel& panel) { panel.reload(QStringLiteral("orders")); }}},
        .machineLoad = {},
    });
}

}  // namespace kv
