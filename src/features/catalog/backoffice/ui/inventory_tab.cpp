/*
 * Shows stock levels one page at a time, with counters, filter pills and a pager around the table.
 * Search, filter, paging and reload all go through load, which asks CatalogReads for the page's
 * rows and then for the figures, and hands them to showRows and showFigures. Searching and
 * filtering are done by that read, not by the proxy model. Loads can overlap, so generation_ marks
 * the newest one and calledOff_ tells the reads of an older one not to start.
 */
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/ui/filter_pills.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/pager.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/catalog/backoffice/ui/catalog_dialogs.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"

namespace kv {
namespace {

// The switch has no default, so compilers can warn when a new status is not handled. Stock that is
// fine takes the ordinary text colour here, while the alert badge shows it in the success colour.
std::uint32_t inkOf(StockStatus status) {
    switch (status) {
        case StockStatus::out:
            return ui::roles::tones::danger.ink;
        case StockStatus::low:
            return ui::roles::tones::warning.ink;
        case StockStatus::ok:
            break;
    }
    return ui::roles::onSurface;
}

// A missing stock value is not the same as zero: it gives no value in the money column and no
// adjust action. The stock colour, the alert word and the badge colours each derive the status
// from the same stock and minimum, so they agree within a row.
std::vector<Column<InventoryItem>> inventoryColumns() {
    using Item = InventoryItem;
    auto name = columns::twoLine<Item>(
        KV_TR_NOOP("col_product"), [](const Item& i) { return i.name; },
        [](const Item& i) { return attributesText(i).value_or(QString()); }, false);
    name.stretch = 3;
    auto sku = columns::mono<Item>(KV_TR_NOOP("col_sku"), [](const Item& i) { return i.sku; });
    auto priceColumn =
        columns::money<Item>(KV_TR_NOOP("col_price"), [](const Item& i) { return std::optional(i.price); });
    auto stock = columns::number<Item>(KV_TR_NOOP("col_in_stock"),
                                       [](const Item& i) { return QVariant(stockText(i.stock)); });
    stock.ink = [](const Item& i) {
        return std::optional<std::uint32_t>(inkOf(stockStatusOf(i.stock, i.minimum)));
    };
    // The product's own minimum, where it has one ("0" where it has none).
    auto minimum = columns::number<Item>(KV_TR_NOOP("col_min_stock"), [](const Item& i) {
        return QVariant(stockText(i.minimum.value_or(0)));
    });
    auto alert = columns::badge<Item>(KV_TR_NOOP("col_alert"), [](const Item& i) {
        return stockStatusWord(stockStatusOf(i.stock, i.minimum));
    });
    alert.ink = [](const Item& i) {
        const StockStatus s = stockStatusOf(i.stock, i.minimum);
        return std::optional<std::uint32_t>(s == StockStatus::out   ? ui::roles::tones::danger.ink
                                            : s == StockStatus::low ? ui::roles::tones::warning.ink
                                                                    : ui::roles::tones::success.ink);
    };
    alert.ground = [](const Item& i) {
        const StockStatus s = stockStatusOf(i.stock, i.minimum);
        return std::optional<std::uint32_t>(s == StockStatus::out   ? ui::roles::tones::danger.container
                                            : s == StockStatus::low ? ui::roles::tones::warning.container
                                                                    : ui::roles::tones::success.container);
    };
    // Stock times price, so 4 in stock at a price of 250 gives 1000.
    auto value = columns::money<Item>(KV_TR_NOOP("col_value"), [](const Item& i) {
        return i.stock ? std::optional(*i.stock * i.price) : std::nullopt;
    });
    auto actions = columns::actions<Item>(
        KV_TR_NOOP("col_actions"), {{{QStringLiteral("copy"), "content_copy", KV_TR_NOOP("copy_sku"), 0}, {}},
                                    {{QStringLiteral("adjust"), "tune", KV_TR_NOOP("adjust_stock"), 0},
                                     [](const Item& i) { return i.stock.has_value(); }}});
    return {name, sku, priceColumn, stock, minimum, alert, value, actions};
}

}  // namespace

// The first load comes last because it runs up to its first co_await at once, and by then it has
// already used header_ and area_.
InventoryTab::InventoryTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                           QWidget* parent)
    : PanelTab(parent), repository_(std::move(repository)), reads_(std::move(reads)) {
    setObjectName(QStringLiteral("inventoryTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Counters and pills share one parent so that both can be hidden together during the first
    // load and when nothing is stored.
    header_ = new QWidget(this);
    auto* headerColumn = new QVBoxLayout(header_);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(12);
    counters_ = new ui::StatRow({{"inventory_2", ui::color(ui::roles::tones::accent.ink)},
                                 {"warning_amber", ui::color(ui::roles::tones::warning.ink)},
                                 {"remove_shopping_cart", ui::color(ui::roles::tones::danger.ink)},
                                 {"payments", ui::color(ui::roles::tones::success.ink)}},
                                header_);
    headerColumn->addWidget(counters_);
    pills_ = new ui::FilterPills(header_);
    pills_->setObjectName(QStringLiteral("inventoryFilter"));
    pills_->setOptions({{QStringLiteral("all"), kv::tr("all")},
                        {QStringLiteral("low"), kv::tr("low_stock")},
                        {QStringLiteral("out"), kv::tr("out_of_stock")}});
    pills_->setCurrent(QStringLiteral("all"));
    headerColumn->addWidget(pills_);
    column->addWidget(header_);

    model_ = new RecordTableModel<InventoryItem>(inventoryColumns());
    model_->setParent(this);
    proxy_ = new RecordFilterProxy(this);
    proxy_->setSourceModel(model_);
    table_ = new ui::RecordTableView;
    table_->setObjectName(QStringLiteral("inventoryTable"));
    table_->setRecordModel(proxy_);
    area_ = new ui::LoadArea(table_, this);
    column->addWidget(area_, 1);
    pager_ = new ui::Pager(kPageSize, this);
    column->addWidget(pager_);

    // A key other than "low" or "out" means no filter.
    connect(pills_, &ui::FilterPills::currentChanged, this, [this](const QString& key) {
        setFilter(key == QLatin1String("low")   ? InventoryFilter::low
                  : key == QLatin1String("out") ? InventoryFilter::out
                                                : InventoryFilter::all);
    });
    connect(table_, &ui::RecordTableView::actionTriggered, this, [this](int r, const QString& key) {
        // A copy, because a load that ends while the adjustment is open replaces the model's rows.
        const InventoryItem item = model_->record(r);
        if (key == QLatin1String("copy")) copySku(item);
        if (key == QLatin1String("adjust")) adjust(item);
    });
    connect(pager_, &ui::Pager::pageRequested, this,
            [this](std::int64_t offset) { [[maybe_unused]] auto work = load(offset); });
    [[maybe_unused]] auto work = load(0);
    reads_->warmUp(catalogLanguage());
}

// Reads that have not started are dropped through the flag. A load that is already waiting finds
// its QPointer empty and stops.
InventoryTab::~InventoryTab() {
    calledOff_->store(true);
}

// Stays on the current page; load moves back if that page no longer exists.
void InventoryTab::reload() {
    [[maybe_unused]] auto work = load(pager_->offset());
}

// Reads one page in two steps and shows each as it arrives. Every call raises generation_, and a
// load that finds a different number after a co_await stops without touching the tab: if a search
// starts load 6 while load 5 is waiting, the result of 5 is dropped even when it arrives last.
QCoro::Task<> InventoryTab::load(std::int64_t offset) {
    QPointer<InventoryTab> self(this);
    const int generation = ++generation_;
    // The reads of the load before, if they have not started, are not made.
    calledOff_->store(true);
    // A new flag instead of clearing the old one: the earlier load still holds the old flag, and
    // clearing it would let its reads go ahead.
    calledOff_ = std::make_shared<std::atomic<bool>>(false);
    const std::shared_ptr<const std::atomic<bool>> calledOff = calledOff_;
    auto reads = reads_;
    // Copied before the first co_await, so that rows and figures are asked with the same search
    // and filter and the members are not read after the tab may have gone.
    const QString language = catalogLanguage(), search = search_;
    const InventoryFilter filter = filter_;
    // Only before the first page; later loads leave the old rows on screen until the new ones
    // arrive.
    if (!hasPage_) {
        header_->hide();
        area_->showLoading();
    }
    // A read that failed is not "no data": it says so, with a way to try again.
    const auto fail = [](InventoryTab* tab, const QString& error) {
        tab->loadError_ = error;
        QPointer<InventoryTab> again(tab);
        tab->area_->showMessage(error, [again] {
            if (again) again->reload();
        });
    };
    // The page's rows first: their read stops at the page's end. The figures, which go over every
    // matching row, come after them (unless they came with the rows).
    std::optional<InventoryPage> page;
    const InventoryParts steps[] = {InventoryParts::rows, InventoryParts::figures};
    for (const InventoryParts parts : steps) {
        // Skips the second read when the first one already brought the figures.
        if (page && page->counted) break;
        std::optional<InventoryPage> read;
        std::optional<QString> error;
        // The figures step asks for no rows, as the page already has them.
        const std::int64_t limit = parts == InventoryParts::rows ? kPageSize : 0;
        try {
            read = co_await reads->inventory(language, search, filter, offset, limit, parts, calledOff);
        } catch (const std::exception& e) {
            error = friendlyErrorMessage(e);
        }
        // A later search, filter or page asked meanwhile: its read shows.
        if (!self || generation != self->generation_) co_return;
        // Checked after the generation test, so the failure of an outdated load is not shown. A
        // failure in the figures step also replaces rows that are already on screen with the
        // message.
        if (error) {
            fail(self, *error);
            co_return;
        }
        // Second step: only the figures are taken over, and the rows and offset of the first step
        // stay.
        if (page) {
            page->total = read->total;
            page->low = read->low;
            page->out = read->out;
            page->value = read->value;
            page->counted = true;
            continue;
        }
        page = std::move(read);
        // An empty page beyond the start is held back, because only the total can tell whether the
        // offset now lies past the end.
        if (!page->rows.empty() || page->offset == 0) {
            self->loadError_.reset();
            self->showRows(*page);
        }
    }
    // Rounds the last row's index down to the start of its page. With a page size of 20, offset 40
    // and a total of 40, (40 - 1) / 20 * 20 gives 20. A total of 0 is excluded, since there is no
    // last page to go to.
    if (page->total > 0 && page->offset >= page->total) {
        // The page emptied (rows gone): the last page there is.
        [[maybe_unused]] auto again = self->load((page->total - 1) / kPageSize * kPageSize);
        co_return;
    }
    self->loadError_.reset();
    self->showFigures(std::move(*page));
}

// Repeating the same text does nothing once a page has been shown, but before that it tries the
// load again. A new text starts at offset 0, as the old offset belongs to another set of matches.
void InventoryTab::setSearchText(const QString& text) {
    if (text == search_ && hasPage_) return;
    search_ = text;
    [[maybe_unused]] auto work = load(0);
    reads_->warmUp(catalogLanguage());
}

void InventoryTab::setFilter(InventoryFilter filter) {
    filter_ = filter;
    // Set here too, so that a direct call keeps the pills in step with the filter.
    pills_->setCurrent(filter == InventoryFilter::low   ? QStringLiteral("low")
                       : filter == InventoryFilter::out ? QStringLiteral("out")
                                                        : QStringLiteral("all"));
    [[maybe_unused]] auto work = load(0);
    reads_->warmUp(catalogLanguage());
}

// An empty first page means an empty stock only when no search or filter narrows it. Otherwise the
// header has to stay visible, or the user could not change the filter that hid the rows.
bool InventoryTab::showsNothingStored(const InventoryPage& page) const {
    return page.rows.empty() && page.offset == 0 && search_.isEmpty() && filter_ == InventoryFilter::all;
}

// Takes over just the rows and the offset. The totals in page_ still belong to the load before,
// which is why hasFigures_ is cleared until showFigures replaces them; the pager is not moved
// until then either.
void InventoryTab::showRows(const InventoryPage& page) {
    hasPage_ = true;
    hasFigures_ = false;
    page_.rows = page.rows;
    page_.offset = page.offset;
    if (showsNothingStored(page)) {
        header_->hide();
        area_->showEmpty("inventory_2", kv::tr("no_inventory"));
        Q_EMIT pageShown();
        return;
    }
    model_->setRecords(page_.rows);
    header_->show();
    area_->showContent();
    Q_EMIT pageShown();
}

// Completes a page whose rows are normally on screen already, and comparing rows and offset avoids
// resetting the table a second time. The comparison can fail for an empty page that load held
// back, and showRows then runs first.
void InventoryTab::showFigures(InventoryPage page) {
    const bool shownAlready = hasPage_ && page_.rows == page.rows && page_.offset == page.offset;
    if (!shownAlready) showRows(page);
    page_ = std::move(page);
    hasFigures_ = true;
    // The header is hidden in this case, so the counters, pills and pager are left as they were.
    if (showsNothingStored(page_)) {
        Q_EMIT figuresShown();
        return;
    }
    // The order must match the four icons given to the StatRow in the constructor, and the labels
    // below follow the same order.
    const QString values[] = {QString::number(page_.total), QString::number(page_.low),
                              QString::number(page_.out), catalogPrice(page_.value)};
    const char* labels[] = {KV_TR_NOOP("total"), KV_TR_NOOP("low_stock"), KV_TR_NOOP("out_of_stock"),
                            KV_TR_NOOP("value")};
    for (int i = 0; i < counters_->count(); ++i) counters_->set(i, values[i], kv::tr(labels[i]));
    // The counts come from the figures read, not from the rows of the current page.
    pills_->setCount(QStringLiteral("low"), static_cast<int>(page_.low));
    pills_->setCount(QStringLiteral("out"), static_cast<int>(page_.out));
    pager_->setPage(page_.offset, page_.total);
    Q_EMIT figuresShown();
}

QString InventoryTab::counterText(int index) const {
    return counters_->value(index);
}

void InventoryTab::copySku(const InventoryItem& item) {
    QApplication::clipboard()->setText(item.sku);
    ui::NoticeQueue::post(this, {.text = kv::tr("sku_copied"), .duration = std::chrono::seconds(1)});
}

void InventoryTab::adjust(const InventoryItem& item) {
    if (!item.stock) return;  // a product without variants holds no stock here
    // The dialog may report back after the tab is gone. The reload keeps the page and refreshes
    // both the row and the figures.
    QPointer<InventoryTab> self(this);
    openStockAdjustment(this, repository_, item, [self] {
        if (self) self->reload();
    });
}

}  // namespace kv
