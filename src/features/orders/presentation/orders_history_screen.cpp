/*
 * Shows the stored orders as a list that can be filtered and searched, with a detail panel, and
 * hands an order chosen for editing or refund to a callback. readPage() fills loaded_ when
 * browsing and found_ when searching; render() then filters the one in use into the list model and
 * takes the figures from loaded_. selectOrder() draws the panel from the summary row, and
 * openOrder() has it drawn again once the whole order is read. Generation counters drop answers
 * overtaken by a later request, and the screen's coroutines check a QPointer after waiting, since
 * the screen may have closed.
 */
#include "features/orders/presentation/orders_history_screen.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <exception>
#include <utility>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/action_buttons.h"
#include "core/ui/badge.h"
#include "core/ui/button.h"
#include "core/ui/color_roles.h"
#include "core/ui/detail_row.h"
#include "core/ui/grid_view.h"
#include "core/ui/icon.h"
#include "core/ui/labels.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/painting.h"
#include "core/ui/scroll_column.h"
#include "core/ui/search_field.h"
#include "core/ui/side_nav_page.h"
#include "core/ui/sliding_panel.h"
#include "core/ui/stat_card.h"
#include "core/ui/stat_row.h"
#include "core/ui/surface.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/documents/domain/sale_receipt_print.h"
#include "features/orders/data/order_history.h"
#include "features/orders/domain/order_standing.h"
#include "features/orders/presentation/models/order_history_list_model.h"
#include "features/orders/presentation/widgets/order_card_delegate.h"
#include "platform/secure_store.h"

namespace kv {

namespace rl = ui::roles;

namespace {

// `key` is the translation key of the filter's name and, after the prefix "filter_", also the
// object name of its item in the sidebar.
struct FilterDef {
    HistoryFilter filter;
    const char* key;
    const char* icon;
};

// The order counts: filterItems_ is filled in this order, and setFilter() and retranslate() pair
// items with entries by index.
constexpr FilterDef kFilters[] = {
    {HistoryFilter::all, KV_TR_NOOP("all_orders"), "list"},
    {HistoryFilter::cash, KV_TR_NOOP("cash"), "payments"},
    {HistoryFilter::card, KV_TR_NOOP("card"), "credit_card"},
    {HistoryFilter::credit, KV_TR_NOOP("payment_credit"), "account_balance_wallet"},
    {HistoryFilter::synced, KV_TR_NOOP("filter_synced"), "cloud_done"},
    {HistoryFilter::pending, KV_TR_NOOP("filter_pending"), "cloud_upload"},
};

// The filter column: its least width, and its margins either side of the filters.
constexpr int kSidebarWidth = 220;
constexpr int kSidebarMargin = 12;

struct FigureDef {
    const char* key;
    const char* icon;
    QRgb colour;
};

// The cards in stats_ follow this order. render() lists its values in the same order and
// retranslate() takes the labels from here by index, so an entry added or moved here needs the
// same change in render().
constexpr FigureDef kFigures[] = {
    {KV_TR_NOOP("total_revenue"), "payments", rl::highlight},
    {KV_TR_NOOP("orders"), "receipt_long", rl::violet},
    {KV_TR_NOOP("synced"), "cloud_done", rl::successStrong},
    {KV_TR_NOOP("pending"), "cloud_upload", rl::cart::cheque},
    {KV_TR_NOOP("avg_ticket"), "trending_up", rl::teal},
};

// Rows without a colour of their own pass `{}`, which makes an invalid QColor.
ui::DetailRow* detailRow(const QString& label, const QString& value, const QColor& valueColour,
                         QWidget* parent) {
    ui::DetailRow::Style style;
    style.valueColor = valueColour;
    style.verticalPadding = 6;
    auto* row = new ui::DetailRow(label, value, style, parent);
    return row;
}

QWidget* sectionTitle(const QString& text, QWidget* parent) {
    auto* title = ui::textLabel(text, 12, QFont::Bold, ui::color(rl::onSurfaceMuted), parent);
    title->setContentsMargins(0, 12, 0, 4);
    return title;
}

// A plain amount leaves the switch and gets an invalid QColor, the same as a row without a colour.
// There is no default label, so a compiler that warns about unhandled enum values points out a
// tone added later.
QColor toneColour(BreakdownRow::Tone tone) {
    switch (tone) {
        case BreakdownRow::Tone::good:
            return ui::color(rl::successStrong);
        case BreakdownRow::Tone::bad:
            return ui::color(rl::cart::refund);
        case BreakdownRow::Tone::givenBack:
            return ui::color(rl::cart::givenBack);
        case BreakdownRow::Tone::plain:
            break;
    }
    return {};
}

}  // namespace

// The database is looked up here, once, while the storage, settings and hardware service are
// looked up at each print. The lambda captures nothing and takes the order by value: a coroutine's
// parameters live in its frame, but a lambda's captures live in the closure, which may be gone
// when the coroutine resumes.
OrderHistoryServices OrderHistoryServices::standard() {
    return OrderHistoryServices{
        .database = sl().get<PosDatabase>(),
        .reprint = [](Order order) -> QCoro::Task<> {
            // The receipt settings as they are now, the language of the interface.
            ReceiptSettings settings = ReceiptSettingsStorage(sl().get<SecureStore>()).load();
            // Without registered settings the receipt is printed in English.
            const QString language =
                sl().isRegistered<AppSettings>() ? sl().get<AppSettings>()->locale() : QStringLiteral("en");
            co_await printSaleReceipt(sl().get<HardwareService>(), std::move(order), std::move(settings),
                                      language);
        },
    };
}

// history_ is built from services_.database, the parameter having been moved from by then, so the
// class has to declare services_ before history_: members are initialised in the order of their
// declaration.
OrdersHistoryScreen::OrdersHistoryScreen(QWidget* host, OrderHistoryServices services,
                                         std::function<void(OrderActionResult)> handBack)
    : ui::WindowPage(host),
      services_(std::move(services)),
      history_(std::make_shared<OrderHistory>(services_.database)),
      handBack_(std::move(handBack)) {
    setObjectName(QStringLiteral("ordersHistory"));
    auto* root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* sidebar = new ui::Surface(ui::color(rl::navigation), ui::color(rl::navigation), 0, this);
    // Set before buildSidebar(), which connects the scroll bar to fitSidebar(), and that resizes
    // sidebar_.
    sidebar_ = sidebar;
    sidebar->setFixedWidth(kSidebarWidth);
    buildSidebar(sidebar);
    root->addWidget(sidebar);

    auto* page = new ui::Surface(ui::color(rl::surfacePage), ui::color(rl::surfacePage), 0, this);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());

    // The body: the cards in one view over the list model, with "load more" below the last card,
    // inside the load area; the detail panel slides in from the end side, and the list gives way to
    // it as it comes, so the cards stay whole beside it.
    auto* body = new QWidget(page);
    body_ = body;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn_ = bodyColumn;
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    constexpr int kCardGap = 8;
    ui::GridView::TileRule rule;
    rule.columns = 1;
    rule.spacing = kCardGap;
    rule.tileHeight = OrderCardDelegate::cardHeight(font());
    list_ = new ui::GridView(rule, body);
    list_->setObjectName(QStringLiteral("orderList"));
    // The cards 24 from the sides, 8 from the top and 24 from the bottom: a cell holds its card at
    // its top, centred across, and a gap below it; the cells fill the width less one pixel.
    list_->setMargins(QMargins(24 - kCardGap / 2, 8, 24 - kCardGap / 2 - 1, 24 - kCardGap));
    ui::slimScrollBars(list_, ui::withOpacity(ui::color(rl::onSurfaceMuted), 110.0 / 255));
    // On the page's own ground, painted by the list itself: a repaint of the cards (every frame
    // while the list gives way to the detail panel) paints nothing of the page beneath them.
    QPalette ground = list_->viewport()->palette();
    ground.setColor(QPalette::Base, ui::color(rl::surfacePage));
    list_->viewport()->setPalette(ground);
    list_->viewport()->setAutoFillBackground(true);
    model_ = new OrderHistoryListModel(list_);
    list_->setModel(model_);
    list_->setItemDelegate(new OrderCardDelegate(list_));
    // The click passes on the order's id, not its row, because rows shift when the filter, the
    // search or a refresh changes the list.
    connect(list_, &ui::GridView::tileClicked, this, [this](const QModelIndex& index) {
        selectOrder(index.data(OrderHistoryListModel::OrderIdRole).toLongLong());
    });
    more_ = ui::toneButton(ui::color(rl::highlight), "expand_more", QString(), true, list_);
    more_->setObjectName(QStringLiteral("loadMore"));
    connect(more_, &QAbstractButton::clicked, this, &OrdersHistoryScreen::loadMore);
    list_->setFooter(more_);
    area_ = new ui::LoadArea(list_, body);
    bodyColumn->addWidget(area_);
    column->addWidget(body, 1);
    root->addWidget(page, 1);

    // The panel is a child of the body but is not put in its layout, so it lies over the list;
    // makeRoomForDetail() gives the layout a margin that matches the part covered.
    detail_ = new ui::SlidingPanel(body, 340);
    detail_->setObjectName(QStringLiteral("orderDetail"));
    detailContent_ = new QWidget;
    detailRows_ = new QVBoxLayout(detailContent_);
    detailRows_->setContentsMargins(16, 8, 16, 8);
    detailRows_->setSpacing(0);
    detail_->body()->addWidget(ui::scrollColumn(detailContent_, detail_), 1);
    auto* footer = new QWidget(detail_);
    auto* footerColumn = new QVBoxLayout(footer);
    footerColumn->setContentsMargins(16, 8, 16, 16);
    footerColumn->setSpacing(8);
    reprint_ = ui::toneButton(ui::color(rl::onSurface), "print", QString(), false, footer);
    reprint_->setObjectName(QStringLiteral("reprint"));
    connect(reprint_, &QAbstractButton::clicked, this, &OrdersHistoryScreen::reprint);
    footerColumn->addWidget(reprint_);
    auto* pair = new QHBoxLayout;
    edit_ = ui::toneButton(ui::color(rl::highlight), "edit", QString(), true, footer);
    edit_->setObjectName(QStringLiteral("edit"));
    refund_ = ui::toneButton(ui::color(rl::cart::refund), "undo", QString(), true, footer);
    refund_->setObjectName(QStringLiteral("refund"));
    connect(edit_, &QAbstractButton::clicked, this, &OrdersHistoryScreen::editOrder);
    connect(refund_, &QAbstractButton::clicked, this, &OrdersHistoryScreen::refundOrder);
    pair->addWidget(edit_);
    pair->addWidget(refund_);
    footerColumn->addLayout(pair);
    detail_->body()->addWidget(footer);
    detail_->installEventFilter(this);
    // Drops the selection once the panel reports that it has closed. closeDetail() leaves the
    // clearing to this handler when the panel is open, so the three lines here and those in its
    // other branch have to stay alike.
    connect(detail_, &ui::SlidingPanel::closed, this, [this] {
        selected_.reset();
        opened_.reset();
        model_->setSelected(std::nullopt);
    });

    // Comes after all the widgets are made: it sets the texts of the buttons, labels and cards and
    // ends in render(), which uses the model, the load area and the "load more" button. Only then
    // does the first read start.
    retranslate();
    reload();
}

OrdersHistoryScreen::~OrdersHistoryScreen() {
    // A read under way holds its own shared_ptr to the history, so the object may outlive the
    // screen. It is therefore closed here explicitly and not left to its destructor.
    history_->close();
}

// The constructor has already started the first read when open() is called. `handBack` is called
// if the user chooses to edit or refund an order, after the screen has been closed.
OrdersHistoryScreen* OrdersHistoryScreen::show(QWidget* host, OrderHistoryServices services,
                                               std::function<void(OrderActionResult)> handBack) {
    auto* screen = new OrdersHistoryScreen(host, std::move(services), std::move(handBack));
    screen->open();
    return screen;
}

// The title, subtitle and caption start empty. retranslate() finds them by object name to fill
// them in, so a name changed here has to be changed there too.
void OrdersHistoryScreen::buildSidebar(QWidget* sidebar) {
    auto* column = new QVBoxLayout(sidebar);
    column->setContentsMargins(kSidebarMargin, 16, kSidebarMargin, 16);
    column->setSpacing(4);
    auto* back = ui::actionIcon("arrow_back", kv::tr("back_to_pos"), ui::color(rl::surface), sidebar, true);
    back->setObjectName(QStringLiteral("back"));
    connect(back, &QAbstractButton::clicked, this, &QWidget::close);
    column->addWidget(back, 0, Qt::AlignLeading);
    column->addSpacing(12);
    auto* title = ui::textLabel({}, 20, QFont::Bold, ui::color(rl::surface), sidebar);
    title->setObjectName(QStringLiteral("sidebarTitle"));
    column->addWidget(title);
    auto* subtitle = ui::textLabel({}, 13, QFont::Normal, ui::color(rl::onSurfaceFaint), sidebar);
    subtitle->setObjectName(QStringLiteral("sidebarSubtitle"));
    column->addWidget(subtitle);
    column->addSpacing(16);
    // The filters scroll when the window is too short for them; the scroll bar then widens the
    // column rather than covering their names.
    auto* filters = new QWidget;
    auto* filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(4);
    auto* caption = ui::textLabel({}, 11, QFont::Bold, ui::color(rl::onSurfaceMuted), filters);
    caption->setObjectName(QStringLiteral("filterCaption"));
    filterColumn->addWidget(caption);
    for (const FilterDef& def : kFilters) {
        auto* item = new ui::SideNavPage::NavItem(def.icon, ui::SideNavPage::NavStyle::row, filters);
        item->setObjectName(QStringLiteral("filter_") + QString::fromLatin1(def.key));
        item->setChecked(def.filter == filter_);
        // A copy of the value, so that the click handler does not depend on the loop's variable.
        const HistoryFilter filter = def.filter;
        connect(item, &QAbstractButton::clicked, this, [this, filter] { setFilter(filter); });
        filterItems_.push_back(item);
        filterColumn->addWidget(item);
    }
    filterColumn->addStretch(1);
    filterScroll_ = ui::scrollColumn(filters, sidebar);
    ui::slimScrollBars(filterScroll_, ui::whiteAt(0.3), 6);
    // The range stops being empty when the filters no longer fit the height, and becomes empty
    // again when they do; either way the column's width has to be worked out anew.
    connect(filterScroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { fitSidebar(); });
    column->addWidget(filterScroll_, 1);
    column->addSpacing(8);
    auto* box = new ui::Surface(ui::color(rl::navigationDeep), ui::color(rl::navigationDeep), 10, sidebar);
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(12, 10, 12, 10);
    boxRow->addWidget(ui::iconLabel("receipt_long", 20, ui::color(rl::highlightBorder), box));
    auto* boxText = new QVBoxLayout;
    boxText->setSpacing(0);
    loadedCount_ = ui::textLabel({}, 15, QFont::Bold, ui::color(rl::surface), box);
    loadedCount_->setObjectName(QStringLiteral("loadedCount"));
    loadedCaption_ = ui::textLabel({}, 11, QFont::Normal, ui::color(rl::onSurfaceFaint), box);
    boxText->addWidget(loadedCount_);
    boxText->addWidget(loadedCaption_);
    boxRow->addLayout(boxText, 1);
    column->addWidget(box);
}

// The header is made without a parent and gets one when the constructor adds it to the page's
// layout. Its labels are filled in by retranslate(), by object name as in the sidebar.
QWidget* OrdersHistoryScreen::buildHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 16, 24, 8);
    column->setSpacing(12);
    auto* top = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = ui::textLabel({}, 22, QFont::Bold, ui::color(rl::onSurface), header);
    title->setObjectName(QStringLiteral("historyTitle"));
    auto* subtitle = ui::textLabel({}, 13, QFont::Normal, ui::color(rl::onSurfaceMuted), header);
    subtitle->setObjectName(QStringLiteral("historySubtitle"));
    titles->addWidget(title);
    titles->addWidget(subtitle);
    top->addLayout(titles, 1);
    search_ = new ui::SearchField(header);
    search_->setObjectName(QStringLiteral("historySearch"));
    search_->setFixedWidth(280);
    connect(search_, &ui::SearchField::searchChanged, this, &OrdersHistoryScreen::setSearch);
    top->addWidget(search_);
    auto* refresh = ui::headerAction("refresh", kv::tr("refresh"), header);
    refresh->setObjectName(QStringLiteral("historyRefresh"));
    connect(refresh, &QAbstractButton::clicked, this, &OrdersHistoryScreen::reload);
    top->addWidget(refresh);
    column->addLayout(top);
    // The figures share the width; those that do not fit whole go on to a second line.
    std::vector<ui::StatRow::Entry> entries;
    for (const FigureDef& def : kFigures) entries.push_back({def.icon, ui::color(def.colour)});
    auto* figures = new ui::StatRow(entries, header, true);
    // Kept in the order of kFigures, so that values and labels can be set by index.
    for (int i = 0; i < figures->count(); ++i) stats_.push_back(figures->card(i));
    column->addWidget(figures);
    return header;
}

// at() throws std::out_of_range for an index past the last card, and for a negative one too, since
// the cast turns it into a very large number.
QString OrdersHistoryScreen::figureText(int index) const {
    return stats_.at(static_cast<std::size_t>(index))->value();
}

// Dropping the task does not stop the read: a QCoro task starts at once and runs on without its
// handle. readPage() catches the read's errors itself, as nobody waits for its result.
void OrdersHistoryScreen::reload() {
    [[maybe_unused]] auto work = readPage(false);
}

void OrdersHistoryScreen::loadMore() {
    [[maybe_unused]] auto work = readPage(true);
}

// Reads one page into loaded_, or into found_ when there is a search text. With `more` the rows
// are added after those held; without it they replace them, but only once they have arrived, so a
// refresh that fails leaves the old rows in place.
QCoro::Task<> OrdersHistoryScreen::readPage(bool more) {
    QPointer<OrdersHistoryScreen> self(this);
    // Browsing and searching each have their reads; of each, the latest wins.
    const bool searching = !search_text_.isEmpty();
    // This reference, `base` and `busy` point into the screen, so they are used only before the
    // co_await. After it the members are named afresh, once `self` has been checked.
    int& generations = searching ? searchGeneration_ : readGeneration_;
    // If the counter stands at 4, two quick refreshes take 5 and 6. When the first one returns,
    // the counter reads 6, so its rows are dropped and the busy flag is left for the second to
    // clear.
    const int generation = ++generations;
    HistoryQuery query{.limit = kPageSize, .after = {}, .search = search_text_};
    const std::vector<HistoryRow>& base = searching ? found_ : loaded_;
    // The cursor comes from the last row read, even if the filter hides it; the last card shown
    // could lie further up and bring rows in twice. The id tells apart orders created at the same
    // moment. With no rows held, `more` reads the first page.
    if (more && !base.empty()) query.after = HistoryCursor{base.back().order.createdAt, base.back().order.id};
    bool& busy = searching ? searching_ : loading_;
    busy = true;
    render();
    // Keeps the history alive for the length of the read, even if the screen is destroyed while it
    // waits.
    const std::shared_ptr<OrderHistory> history = history_;
    std::vector<HistoryRow> rows;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::vector<HistoryRow>> reading = history->page(query);
        rows = co_await std::move(reading);
    } catch (...) {
        // Kept for later instead of being reported here, so that the check below also drops the
        // failure of a read that has been overtaken or whose screen is gone.
        failure = std::current_exception();
    }
    // Closed meanwhile, or a later read of the same kind replaces this one.
    if (!self || generation != (searching ? searchGeneration_ : readGeneration_)) co_return;
    (searching ? searching_ : loading_) = false;
    if (failure) {
        //% "Failed to load orders: %1"
        const QString message = kv::tr("history_load_failed").arg(friendlyErrorMessage(failure));
        // Only browsing with no rows turns the failure into the body's content. A failed search,
        // refresh or further page leaves the rows as they are and offers Retry in a notice.
        if (!searching && loaded_.empty()) {
            // Nothing to show: the failure itself, with Retry, rather than an empty list.
            loadError_ = message;
        } else {
            // The lambda holds the QPointer and not a bare `this`, since Retry may be pressed
            // after the screen has gone.
            notify(message, true, [self, more] {
                if (self) more ? self->loadMore() : self->reload();
            });
        }
        render();
        co_return;
    }
    // A search that succeeds says nothing about the failed browsing read, so its error stays until
    // browsing itself succeeds.
    if (!searching) loadError_.reset();
    // A page that is not full is the last one. If the store holds exactly two full pages, the
    // second does not count as the end yet; a third read that brings no rows settles it.
    const bool complete = static_cast<int>(rows.size()) < kPageSize;
    std::vector<HistoryRow>& target = searching ? found_ : loaded_;
    if (!more) target.clear();
    target.insert(target.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    (searching ? foundAll_ : loadedAll_) = complete;
    render();
}

// Reads nothing: render() applies the filter to the rows already held. The check mark is set on
// each item, so the previous one loses it and pressing the current filter again leaves it marked.
void OrdersHistoryScreen::setFilter(HistoryFilter filter) {
    filter_ = filter;
    for (std::size_t i = 0; i < filterItems_.size(); ++i)
        filterItems_[i]->setChecked(kFilters[i].filter == filter);
    closeDetail();
    render();
}

void OrdersHistoryScreen::setSearch(const QString& loweredText) {
    if (loweredText == search_text_) return;
    search_text_ = loweredText;
    closeDetail();
    // Emptied before the new read, so that results for the old text are not shown under the new
    // one and the body can show that it is loading.
    found_.clear();
    foundAll_ = false;
    if (search_text_.isEmpty()) {
        ++searchGeneration_;  // a search still under way no longer counts
        // Cleared by hand, because the abandoned read returns at its generation check before it
        // reaches the flag.
        searching_ = false;
        render();
        return;
    }
    // Over all stored orders, not only the loaded pages; the latest text wins.
    [[maybe_unused]] auto work = readPage(false);
}

const std::vector<HistoryRow>& OrdersHistoryScreen::shown() const {
    return model_->rows();
}

// Brings the list, the figures, the counts and the state of the body in line with the members. It
// starts no read, so it can be called after any change to them.
void OrdersHistoryScreen::render() {
    const bool searching = !search_text_.isEmpty();
    model_->setRows(filterHistory(searching ? found_ : loaded_, filter_, search_text_));
    // Comes after setRows(), so that the model looks for the selected order among the new rows.
    model_->setSelected(selected_);

    // Taken from loaded_ even during a search, and before the filter: the figures cover the pages
    // read so far, not the cards shown.
    const HistoryFigures f = historyFigures(loaded_);
    // One value for each entry of kFigures, in the same order; the loop below indexes this array
    // by the card's position.
    const QString values[] = {historyMoney(f.revenue), QString::number(f.orders), QString::number(f.synced),
                              QString::number(f.pending), historyMoney(f.averageTicket)};
    for (std::size_t i = 0; i < stats_.size(); ++i) stats_[i]->setValue(values[i]);
    loadedCount_->setText(kv::tr("order_count_stat", static_cast<qint64>(loaded_.size())));

    const bool complete = searching ? foundAll_ : loadedAll_;
    // Judged by the rows read and not by the cards shown, because the filter has no say in whether
    // the store holds another page.
    more_->setVisible(!complete && !(searching ? found_ : loaded_).empty());
    more_->setBusy(searching_ || (loading_ && !loaded_.empty()));

    // The order of these tests matters. loadError_ stays set while a retry runs, so loading has to
    // be tested before it; and the failure has to come before the empty list, or a failed first
    // read would look like a history without orders. A search shows loading only until it has
    // rows.
    if (loading_ || (searching && searching_ && found_.empty())) {
        area_->showLoading();
    } else if (loadError_ && loaded_.empty() && !searching) {
        area_->showMessage(*loadError_, [this] { reload(); });
    } else if (model_->rows().empty()) {
        area_->showEmpty("receipt_long", kv::tr("no_orders_found"));
    } else {
        area_->showContent();
    }
}

void OrdersHistoryScreen::selectOrder(std::int64_t orderId) {
    selected_ = orderId;
    // Without this renderDetail() would put the previous order's items under the new title, and
    // reprint() could print the wrong receipt while the new order is being read.
    opened_.reset();
    model_->setSelected(selected_);
    renderDetail();
    detail_->open();
    [[maybe_unused]] auto work = openOrder(orderId);
}

// Reads the whole order for the panel. Each call and each closeDetail() raises openGeneration_, so
// if order B is clicked while A is still being read, A's answer is dropped when it comes.
QCoro::Task<> OrdersHistoryScreen::openOrder(std::int64_t orderId) {
    QPointer<OrdersHistoryScreen> self(this);
    const int generation = ++openGeneration_;
    opening_ = true;
    const std::shared_ptr<OrderHistory> history = history_;
    std::optional<OpenedOrder> opened;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<OpenedOrder>> reading = history->open(orderId);
        opened = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != openGeneration_) co_return;
    opening_ = false;
    // The generation alone is not enough: when the panel closes by itself, its closed handler
    // clears selected_ without raising the counter, and the answer must not fill a closed panel.
    if (selected_ != orderId) co_return;
    // There are two ways to fail: the read threw, or it succeeded but found no such order. Both
    // are reported, without Retry, and the panel closes.
    if (failure || !opened) {
        notify(failure ? kv::tr("history_load_failed").arg(friendlyErrorMessage(failure))
                       //% "This order is no longer stored."
                       : kv::tr("history_order_gone"),
               true);
        closeDetail();
        co_return;
    }
    opened_ = std::move(opened);
    renderDetail();
}

// Raises the counter so that an order still being read is ignored when it arrives, and clears
// opening_ itself because that read will then return without doing so.
void OrdersHistoryScreen::closeDetail() {
    ++openGeneration_;
    opening_ = false;
    if (detail_->isOpen()) {
        detail_->close();
    } else {
        selected_.reset();
        opened_.reset();
        model_->setSelected(std::nullopt);
    }
}

// Makes the panel's rows anew on each call, while the footer's buttons stay and only change their
// state. Until opened_ is set it shows what the summary row holds, with a line to say that the
// rest is loading.
void OrdersHistoryScreen::renderDetail() {
    ui::clearLayout(detailRows_);
    const HistoryRow* row = nullptr;
    // An order may be in both lists; the row in loaded_ is preferred. `row` points into one of the
    // vectors and is good only within this call, since the next page read may move or replace the
    // rows.
    for (const HistoryRow& r : loaded_)
        if (r.order.id == selected_) row = &r;
    for (const HistoryRow& r : found_)
        if (!row && r.order.id == selected_) row = &r;
    // Also the way out when nothing is selected, as when the panel was closed during a print: an
    // empty optional equals no id, so the rows are cleared and none are added.
    if (!row) return;
    const OrderSummary& o = row->order;
    detail_->setTitle(historyNumber(o));
    const bool synced = o.status == Order::kSynced;
    //% "● Synced"
    auto* state = ui::textLabel(synced ? kv::tr("history_detail_synced")
                                       //% "● Pending sync"
                                       : kv::tr("history_detail_pending"),
                                12, QFont::DemiBold, ui::color(synced ? rl::successStrong : rl::cart::cheque),
                                detailContent_);
    state->setObjectName(QStringLiteral("detailSync"));
    detailRows_->addWidget(state);
    detailRows_->addWidget(detailRow(
        //% "Date"
        kv::tr("history_detail_date"), historyDateText(o.createdAt), {}, detailContent_));
    const OrderMark pay = paymentMark(o.paymentMethod);
    //% "Payment"
    detailRows_->addWidget(detailRow(kv::tr("history_detail_payment"), paymentMethodText(o.paymentMethod),
                                     ui::color(pay.colour), detailContent_));

    const OfferState offers = offerState();
    // Printing needs the whole order, which the summary row does not have, and only one print runs
    // at a time.
    reprint_->setEnabled(opened_.has_value() && !printing_);
    reprint_->setBusy(printing_);
    //% "Printing…"
    reprint_->setText(printing_ ? kv::tr("history_printing") : kv::tr("reprint_receipt"));
    edit_->setEnabled(offers.edit);
    refund_->setEnabled(offers.refund);
    // Whether the buttons are seen depends on the summary alone, whether they can be pressed also
    // on the order having been read. While it loads they may therefore be visible but disabled.
    edit_->setVisible(showsOrderActions(o));
    refund_->setVisible(showsOrderActions(o));
    if (!opened_) {
        //% "Loading orders…"
        auto* waiting = ui::textLabel(kv::tr("history_loading"), 12, QFont::Normal,
                                      ui::color(rl::onSurfaceMuted), detailContent_);
        detailRows_->addWidget(waiting);
        detailRows_->addStretch(1);
        return;
    }
    const Order& order = opened_->order;
    if (opened_->customerName) {
        detailRows_->addWidget(
            //% "Customer"
            detailRow(kv::tr("history_detail_customer"), *opened_->customerName, {}, detailContent_));
        // A missing balance counts as zero, and a zero balance gets no row. Above zero it is drawn
        // in the success colour, below zero in the refund colour.
        const Money balance = opened_->customerBalance.value_or(Money());
        if (balance != Money())
            //% "Balance"
            detailRows_->addWidget(detailRow(
                kv::tr("history_detail_balance"), historyMoney(balance),
                ui::color(balance > Money() ? rl::successStrong : rl::cart::refund), detailContent_));
    }
    const std::vector<BreakdownRow> breakdown = paymentBreakdown(order.paymentDetails, givesMoneyBack(order));
    // Without any parts the section's title is left out as well.
    if (!breakdown.empty()) {
        //% "Payment Breakdown"
        detailRows_->addWidget(sectionTitle(kv::tr("history_detail_breakdown"), detailContent_));
        for (const BreakdownRow& b : breakdown)
            detailRows_->addWidget(
                detailRow(b.label, historyMoney(b.amount), toneColour(b.tone), detailContent_));
    }
    detailRows_->addWidget(sectionTitle(
        //% "Items  (%n)"
        kv::tr("history_detail_items", static_cast<qint64>(order.items.size())), detailContent_));
    for (const OrderItem& item : order.items) {
        auto* line = new QWidget(detailContent_);
        line->setObjectName(QStringLiteral("itemRow"));
        auto* lineRow = new QHBoxLayout(line);
        lineRow->setContentsMargins(0, 4, 0, 4);
        auto* initial =
            new ui::PillLabel(ui::color(rl::highlightContainer), ui::color(rl::highlightStrong), 8, line);
        initial->setObjectName(QStringLiteral("itemInitial"));
        initial->setText(itemInitial(item.productName));
        initial->setAlignment(Qt::AlignCenter);
        initial->setFixedSize(30, 30);
        lineRow->addWidget(initial);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(0);
        auto* name = ui::textLabel(item.productName, 13, QFont::DemiBold, ui::color(rl::onSurface), line);
        auto* quantity =
            ui::textLabel(itemQuantityText(item), 11, QFont::Normal, ui::color(rl::onSurfaceMuted), line);
        quantity->setObjectName(QStringLiteral("itemQuantity"));
        texts->addWidget(name);
        texts->addWidget(quantity);
        lineRow->addLayout(texts, 1);
        lineRow->addWidget(
            ui::textLabel(historyLineAmount(item), 13, QFont::Bold, ui::color(rl::onSurface), line));
        detailRows_->addWidget(line);
    }
    // A surface one pixel high serves as the line between the items and the totals.
    auto* rule = new ui::Surface(ui::color(rl::outline), ui::color(rl::outline), 0, detailContent_);
    rule->setFixedHeight(1);
    detailRows_->addSpacing(8);
    detailRows_->addWidget(rule);
    ui::DetailRow::Style plain;
    detailRows_->addWidget(
        new ui::DetailRow(kv::tr("subtotal"), historyMoney(order.subtotal), plain, detailContent_));
    detailRows_->addWidget(
        new ui::DetailRow(kv::tr("tax"), historyMoney(order.taxTotal), plain, detailContent_));
    ui::DetailRow::Style strong;
    strong.labelSize = 15;
    strong.valueSize = 17;
    strong.labelWeight = QFont::Bold;
    strong.valueWeight = QFont::Bold;
    strong.valueColor = ui::color(rl::highlight);
    auto* total =
        //% "TOTAL"
        new ui::DetailRow(kv::tr("history_detail_total"), historyMoney(order.total), strong, detailContent_);
    total->setObjectName(QStringLiteral("detailTotal"));
    detailRows_->addWidget(total);
    // Takes up the spare height, so that a short order's rows stay together at the top.
    detailRows_->addStretch(1);
}

// Offers nothing until the whole order has been read. The decision is made on the summary row,
// looked up in loaded_ first and then in found_ as in renderDetail(); an order in neither list
// gets no offers.
OrdersHistoryScreen::OfferState OrdersHistoryScreen::offerState() const {
    if (!opened_ || !selected_) return {};
    for (const auto* rows : {&loaded_, &found_})
        for (const HistoryRow& r : *rows)
            if (r.order.id == *selected_) {
                const OrderOffers offers = offersFor(r.order);
                return {.edit = offers.edit, .refund = offers.refund};
            }
    return {};
}

void OrdersHistoryScreen::reprint() {
    if (!opened_ || printing_) return;
    // print() takes the order by value, so closing the panel or opening another order during the
    // print does not change what is printed.
    [[maybe_unused]] auto work = print(opened_->order);
}

QCoro::Task<> OrdersHistoryScreen::print(Order order) {
    QPointer<OrdersHistoryScreen> self(this);
    // Set before renderDetail(), which reads it to disable the button and show it as busy.
    printing_ = true;
    renderDetail();
    // A print error comes back as text and not as an exception, so the lines that clear printing_
    // are reached after a failure too.
    const std::optional<QString> failure = co_await reprintReceipt(services_, std::move(order));
    if (!self) co_return;
    printing_ = false;
    notify(failure.value_or(kv::tr("receipt_printed_notice")), failure.has_value());
    // Draws the order selected by now, which may be another than the one printed; its button
    // becomes usable again if that order has been read.
    renderDetail();
}

// Returns nothing on success and the message to show on failure. Both parameters are taken by
// value, so the coroutine's frame owns them and the print can go on after the screen is gone.
QCoro::Task<std::optional<QString>> reprintReceipt(OrderHistoryServices services, Order order) {
    try {
        co_await services.reprint(std::move(order));
    } catch (...) {
        //% "Print error: %1"
        co_return kv::tr("history_print_error").arg(errorText(std::current_exception()));
    }
    co_return std::nullopt;
}

void OrdersHistoryScreen::editOrder() {
    handBack(OrderActionType::edit);
}

void OrdersHistoryScreen::refundOrder() {
    handBack(OrderActionType::refund);
}

// Checks the offer again and does nothing if the order has not been read or the action is not
// offered, whatever state the button was in.
void OrdersHistoryScreen::handBack(OrderActionType type) {
    const OfferState offers = offerState();
    if (!opened_ || !(type == OrderActionType::edit ? offers.edit : offers.refund)) return;
    // The order is copied out before closeDetail(), which may clear opened_.
    OrderActionResult result{.type = type, .order = opened_->order};
    // A local copy, so that no member of the screen is needed after close(). An empty callback is
    // allowed: the screen then simply closes.
    const auto handBack = handBack_;
    closeDetail();
    close();
    if (handBack) handBack(std::move(result));
}

// Posts a success or an error notice. With `retry` the notice also gets a button, ten seconds to
// press it, and this screen as its owner; without it those fields keep their defaults.
void OrdersHistoryScreen::notify(const QString& text, bool error, std::function<void()> retry) {
    ui::Notice notice{.text = text,
                      .ground = ui::roles::noticeColor(error ? ui::roles::NoticeTone::error
                                                             : ui::roles::NoticeTone::success),
                      .icon = error ? "error_outline" : "check_circle"};
    if (retry) {
        notice.duration = std::chrono::seconds(10);
        notice.actionText = kv::tr("retry");
        notice.action = std::move(retry);
        notice.owner = this;
    }
    ui::NoticeQueue::post(this, std::move(notice));
}

// Sets the texts that depend on the language, both at the end of the constructor and after a
// change of language. A label whose object name is not found is skipped silently.
void OrdersHistoryScreen::retranslate() {
    const auto set = [this](const char* name, const QString& text) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name))) label->setText(text);
    };
    set("sidebarTitle", kv::tr("orders"));
    set("sidebarSubtitle", kv::tr("history"));
    set("filterCaption", kv::tr("filter_by"));

    set("historyTitle", kv::tr("order_history"));
    set("historySubtitle", kv::tr("recent_transactions"));
    search_->setPlaceholderText(kv::tr("search_order_hint"));
    for (std::size_t i = 0; i < filterItems_.size(); ++i) filterItems_[i]->setText(kv::tr(kFilters[i].key));
    // Comes after the new names are set, since their length differs from one language to another
    // and decides the column's width.
    fitSidebar();
    for (std::size_t i = 0; i < stats_.size(); ++i) stats_[i]->setLabel(kv::tr(kFigures[i].key));
    loadedCaption_->setText(kv::tr("total_loaded"));
    more_->setText(kv::tr("load_more"));
    edit_->setText(kv::tr("edit"));
    //% "Refund"
    refund_->setText(kv::tr("history_refund"));
    reprint_->setText(printing_ ? kv::tr("history_printing") : kv::tr("reprint_receipt"));
    // The order count and the message for an empty list are translated in there.
    render();
    // The cards' texts are read as they are painted; the open order's panel is made again.
    list_->viewport()->update();
    if (selected_) renderDetail();
}

void OrdersHistoryScreen::fitSidebar() {
    // At least as wide as its longest filter's name needs, and the scroll bar when it shows.
    int widest = 0;
    for (const ui::SideNavPage::NavItem* item : filterItems_) widest = std::max(widest, item->wholeWidth());
    const QScrollBar* bar = filterScroll_->verticalScrollBar();
    // A bar with an empty range is not shown and takes no width. With a longest name of 180 the
    // sum is 180 + 24 = 204, so the column keeps its 220; with 210 and a bar 6 wide it grows to
    // 240.
    const int barWidth = bar->maximum() > bar->minimum() ? bar->sizeHint().width() : 0;
    sidebar_->setFixedWidth(std::max(kSidebarWidth, widest + 2 * kSidebarMargin + barWidth));
}

bool OrdersHistoryScreen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == detail_) {
        // As the panel slides, its geometry changes step by step, and the list's margin follows
        // each step. Show and Hide are needed as well, because a hidden panel covers nothing even
        // if its geometry still overlaps the body. The event is passed on in every case.
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                makeRoomForDetail();
                break;
            default:
                break;
        }
    }
    return ui::WindowPage::eventFilter(watched, event);
}

void OrdersHistoryScreen::makeRoomForDetail() {
    // As much of the body's width as the panel covers now, on the side it covers.
    const QRect covered = detail_->isVisible() ? detail_->geometry().intersected(body_->rect()) : QRect();
    int left = 0;
    int right = 0;
    // In a body 1000 wide, a panel of 340 that has come in as far as x = 830 covers 170, which
    // becomes the right margin; fully in, at x = 660, it takes 340. A panel that comes from the
    // left covers from 0, so its width goes to the left margin.
    if (!covered.isEmpty()) (covered.left() <= 0 ? left : right) = covered.width();
    const QMargins margins(left, 0, right, 0);
    // Setting margins makes the layout work again, so events that leave them the same are passed
    // over.
    if (bodyColumn_->contentsMargins() != margins) bodyColumn_->setContentsMargins(margins);
}

void OrdersHistoryScreen::changeEvent(QEvent* event) {
    // Qt sends this event when a translator is installed or removed. Texts set from code do not
    // change by themselves, so they are set again here.
    if (event->type() == QEvent::LanguageChange) retranslate();
    ui::WindowPage::changeEvent(event);
}

}  // namespace kv
