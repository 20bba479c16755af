/*
 * Lists the catalogue's products in a paged, searchable table under three counters, and opens the
 * view, edit, copy and delete actions of a row. A page request goes through watch(), which notes
 * the offset, to readPage(), which reads in a coroutine and hands the answer to showPage(); that
 * draws the rows and then has the counters read. Products that so far exist only in the offline
 * queue are merged into the rows, and their number is shared with the counters. The search text
 * and offset are compared again after each page read, so an answer to an older question is not
 * shown.
 */
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/config/app_settings.h"
#include "core/di/service_locator.h"
#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/locale_hook.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/notice_queue.h"
#include "core/ui/outcome_notice.h"
#include "core/ui/pager.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/catalog/backoffice/catalog_edits.h"
#include "features/catalog/backoffice/catalog_saves.h"
#include "features/catalog/backoffice/made_offline.h"
#include "features/catalog/backoffice/ui/catalog_dialogs.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"

namespace kv {

// Answers "en" both when no hook is installed and when the hook has no language to give.
QString catalogLanguage() {
    const auto& hook = localeHook();
    return (hook ? hook() : std::nullopt).value_or(QStringLiteral("en"));
}

namespace {

// The columns keep the two callbacks rather than their answers, so category names and queue marks
// that arrive later show up without building the columns again.
std::vector<Column<Product>> productColumns(std::function<QString(const Product&)> categoryOf,
                                            std::function<std::optional<QueuedMark>(const Product&)> markOf) {
    // Captured by value in the name column, which therefore keeps this language for as long as the
    // columns live.
    const QString lang = catalogLanguage();
    auto name = columns::twoLine<Product>(
        KV_TR_NOOP("col_product"), [lang](const Product& p) { return p.localizedName(lang); },
        [](const Product& p) { return p.barcode.value_or(QString()); }, false);
    name.stretch = 3;
    name.picture = [](const Product& p) { return p.image; };
    name.pictureIcon = "shopping_bag";
    name.tag = [](const Product& p) {
        return p.isWeighed ? std::optional(RowTag{"scale", kv::tr("weighed"), ui::roles::tones::warning.ink})
                           : std::nullopt;
    };
    auto sku = columns::mono<Product>(KV_TR_NOOP("col_sku"), [](const Product& p) { return p.sku; });
    auto category = columns::text<Product>(KV_TR_NOOP("col_category"), std::move(categoryOf));
    category.kind = CellKind::chip;
    auto priceColumn = columns::money<Product>(KV_TR_NOOP("col_price"),
                                               [](const Product& p) { return std::optional(p.price); });
    // No decimals are kept: a rate of 19.6 reads "20%".
    auto tax = columns::number<Product>(KV_TR_NOOP("col_tax"), [](const Product& p) {
        return QVariant(QString::number(p.taxRate, 'f', 0) + QLatin1Char('%'));
    });
    // A product without variants gets an empty cell rather than a 0.
    auto variants = columns::number<Product>(KV_TR_NOOP("col_variants"), [](const Product& p) {
        return p.variants.empty() ? QVariant(QString()) : QVariant(QString::number(p.variants.size()));
    });
    variants.ink = [](const Product&) { return std::optional<std::uint32_t>(ui::roles::tones::accent.ink); };
    // A product whose writes wait in the offline queue says so in place of its status.
    auto status = columns::badge<Product>(KV_TR_NOOP("col_status"), [markOf](const Product& p) {
        const QString queued = ui::queuedBadge(markOf(p));
        if (!queued.isEmpty()) return queued;
        return productIsActive(p) ? kv::tr("toggle_active") : kv::tr("label_inactive");
    });
    status.ink = [markOf](const Product& p) {
        if (auto queued = ui::queuedBadgeInk(markOf(p))) return queued;
        return std::optional<std::uint32_t>(productIsActive(p) ? ui::roles::tones::success.ink
                                                               : ui::roles::tones::danger.ink);
    };
    // Tests queuedBadgeInk() as the ink does, so text and ground change together and never mix a
    // queue colour with a status colour. The mark is dereferenced only inside that test, which
    // relies on an absent mark having no ink.
    status.ground = [markOf](const Product& p) -> std::optional<std::uint32_t> {
        const std::optional<QueuedMark> mark = markOf(p);
        if (ui::queuedBadgeInk(mark))
            return mark->isRefused() ? ui::roles::tones::danger.container
                                     : ui::roles::tones::offline.container;
        return productIsActive(p) ? ui::roles::tones::success.container : ui::roles::tones::danger.container;
    };
    status.toolTip = [markOf](const Product& p) { return ui::queuedTip(markOf(p)); };
    // The keys are matched as strings in the constructor's actionTriggered handler: an action
    // added here does nothing until it has a branch there.
    auto actions = columns::actions<Product>(
        KV_TR_NOOP("col_actions"),
        {ui::refusedWriteAction<Product>(markOf),
         {{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_details_tooltip"), 0}, {}},
         {{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit"), 0}, {}},
         {{QStringLiteral("copy"), "content_copy", KV_TR_NOOP("copy_sku"), 0}, {}},
         {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink}, {}}});
    return {name, sku, category, priceColumn, tax, variants, status, actions};
}

}  // namespace

// The queue and the freshness may both be null, and each use tests for it. The queue is copied
// into its member, not moved, because the body still needs the parameter to build the marks
// follower.
ProductsTab::ProductsTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                         QWidget* parent, std::shared_ptr<OfflineQueueService> queue,
                         std::shared_ptr<CatalogueFreshness> freshness)
    : PanelTab(parent),
      repository_(std::move(repository)),
      reads_(std::move(reads)),
      queue_(queue),
      freshness_(std::move(freshness)) {
    setObjectName(QStringLiteral("productsTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // refreshCounts() fills these by position: products, with variants, weighed. The order here
    // has to stay the same as there.
    counters_ = new ui::StatRow({{"shopping_bag", ui::color(ui::roles::tones::accent.ink)},
                                 {"style", ui::color(ui::roles::violet)},
                                 {"scale", ui::color(ui::roles::tones::warning.ink)}},
                                this);
    column->addWidget(counters_);

    // marks_ is still null at this point and stays so without a queue, hence the test on each
    // call.
    model_ = new RecordTableModel<Product>(
        productColumns([this](const Product& p) { return categoryName(p); },
                       [this](const Product& p) { return marks_ ? marks_->markOf(p.id) : std::nullopt; }));
    model_->setParent(this);
    if (queue) {
        // Before the first page there is nothing to merge the queued products with, so the rows
        // wait for showPage(). The counters are read again only when the number of products made
        // offline has changed.
        marks_ = std::make_unique<ui::QueuedMarksFollower>(queue, QStringLiteral("product"), [this] {
            if (hasPage_) {
                const std::size_t before = madeOffline_.size();
                showRows();
                if (madeOffline_.size() != before) refreshCounts();
            }
            // A mark is not part of the product, so replaceRows() sees no difference when only the
            // mark changes. Setting the same records again makes the badges follow.
            if (model_->rowCount() > 0) model_->setRecords(model_->records());
        });
    }
    proxy_ = new RecordFilterProxy(this);
    proxy_->setSourceModel(model_);
    table_ = new ui::RecordTableView;
    table_->setObjectName(QStringLiteral("productsTable"));
    table_->setRecordModel(proxy_);
    area_ = new ui::LoadArea(table_, this);
    column->addWidget(area_, 1);
    pager_ = new ui::Pager(kPageSize, this);
    column->addWidget(pager_);

    // The product is copied out of the model, so the row may be replaced while an action is still
    // using it.
    connect(table_, &ui::RecordTableView::actionTriggered, this, [this](int row, const QString& key) {
        const Product product = model_->record(row);
        if (key == QLatin1String("view")) showDetail(product);
        if (key == QLatin1String("edit")) edit(product);
        if (key == QLatin1String("copy")) copySku(product);
        if (key == QLatin1String("delete")) confirmDelete(product);
        if (key == QLatin1String(ui::kRefusedActionKey))
            showCatalogRefusal(this, marks_ ? marks_->markOf(product.id) : std::nullopt, repository_);
    });
    connect(table_, &ui::RecordTableView::rowClicked, this,
            [this](int row) { showDetail(model_->record(row)); });
    connect(pager_, &ui::Pager::pageRequested, this, [this](std::int64_t offset) { watch(offset); });

    // Names are kept by id for categoryName(). The records are set again because the category
    // chips of rows already shown depend on them; on an error the names known so far stay.
    categories_ = repository_->watchCategories(
        [this](const std::vector<Category>& categories) {
            categoryNames_.clear();
            const QString lang = catalogLanguage();
            for (const Category& c : categories) categoryNames_[c.id] = c.localizedName(lang);
            if (model_->rowCount() > 0) model_->setRecords(model_->records());
        },
        [](std::exception_ptr) {});
    if (freshness_) {
        // After a failed read the area shows the error with its retry, and showRows() would cover
        // it with the old rows.
        freshnessChanges_ = freshness_->changes().listen([this](bool) {
            if (hasPage_ && !loadError_) showRows();
        });
    }
    // Comes before watch(), which starts the read at once and could otherwise have its result
    // hidden by the loading state.
    area_->showLoading();
    watch(0);
    reads_->warmUp(catalogLanguage());
}

// These listeners capture the bare this, so they are cancelled before the members they use go
// away. The running coroutines hold a QPointer instead.
ProductsTab::~ProductsTab() {
    changes_.cancel();
    categories_.cancel();
    freshnessChanges_.cancel();
}

// Empty both for a product without a category and for one whose category has not arrived yet.
QString ProductsTab::categoryName(const Product& product) const {
    if (!product.categoryId) return {};
    const auto it = categoryNames_.find(*product.categoryId);
    return it == categoryNames_.end() ? QString() : it->second;
}

// The offset is stored before reading because readPage() takes it from the member, and a read
// already running compares itself with it. The change listener is made once and serves every later
// page.
void ProductsTab::watch(std::int64_t offset) {
    offset_ = offset;
    if (!changes_.active()) changes_ = reads_->onProductsChanged([this] { readPage(); });
    readPage();
}

void ProductsTab::readPage() {
    // What changed meanwhile (a write, another search or page) is read after the running read.
    if (!pageReads_.start()) return;
    // Everything is passed as a parameter, not captured: the lambda is a temporary that is gone
    // once the coroutine first suspends, while parameters live on in the coroutine's frame.
    [[maybe_unused]] auto work = [](QPointer<ProductsTab> self, std::shared_ptr<CatalogReads> reads,
                                    QString search, std::int64_t offset) -> QCoro::Task<> {
        std::optional<ProductPage> page;
        std::optional<QString> error;
        try {
            page = co_await reads->productPage(search, offset, kPageSize);
        } catch (const std::exception& e) {
            error = friendlyErrorMessage(e);
        }
        // The tab may have been destroyed during the read, so no member is touched before this
        // test.
        if (!self) co_return;
        // Has to run before showPage() and the readPage() below, since start() refuses while a
        // read still counts as running.
        const bool askedAgain = self->pageReads_.finish();
        // If "a" is being read when the search becomes "ab", the answer for "a" is dropped, its
        // error too, and the last line reads again for "ab".
        const bool current = search == self->search_ && offset == self->offset_;
        if (current && error) {
            self->loadError_ = error;
            QPointer<ProductsTab> again(self);
            self->area_->showMessage(*error, [again] {
                if (again) again->reload();
            });
        }
        if (current && page) self->showPage(*page);
        if (askedAgain || !current) self->readPage();
    }(this, reads_, search_, offset_);
}

void ProductsTab::showPage(const ProductPage& page) {
    loadError_.reset();
    // With a page size of 50, say, and 100 products left, offset 100 is past the end and (100 - 1)
    // / 50 * 50 gives 50. The test for a total above 0 matters: an empty catalogue at offset 0
    // would otherwise ask for itself endlessly.
    if (page.total > 0 && page.offset >= page.total) {
        // The page emptied (deletes): the last page there is.
        watch((page.total - 1) / kPageSize * kPageSize);
        return;
    }
    // Kept so that showRows() can draw again when the queue or the freshness changes, without
    // another read.
    page_ = page;
    pager_->setPage(page.offset, page.total);
    pageCounting_ = page.counting;
    hasPage_ = true;
    showRows();
    refreshCounts();
    Q_EMIT pageShown();
}

// Products made offline go above the stored ones, and only on the first page, so they don't repeat
// on each page. They come on top of the page's own rows and do not shift the pager.
void ProductsTab::showRows() {
    const std::vector<Product> madeOffline =
        queue_ && page_.offset == 0
            ? productsMadeOffline(queue_->writesOf(QStringLiteral("product")), search_)
            : std::vector<Product>{};
    std::vector<Product> rows = madeOffline;
    rows.insert(rows.end(), page_.products.begin(), page_.products.end());
    // The same page read again (an edit, a stock change) repaints the rows that changed only.
    model_->replaceRows(rows, [](const Product& before, const Product& now) { return !(before == now); });
    // One matching product made offline is enough to keep the table and counters in view, even
    // when nothing is stored.
    if (page_.total == 0 && rows.empty()) {
        counters_->hide();
        area_->showEmpty("shopping_bag", kv::tr("no_products"));
    } else {
        counters_->show();
        area_->showContent(freshness_ && freshness_->mayBeOutOfDate() ? ui::ContentMark::mayBeOutOfDate
                                                                      : ui::ContentMark::none);
    }
    // The marks follower compares this list's size before and after, and refreshCounts() adds it
    // to the figures, so showRows() runs ahead of refreshCounts().
    madeOffline_ = madeOffline;
}

void ProductsTab::refreshCounts() {
    if (!countReads_.start()) return;
    [[maybe_unused]] auto work = [](QPointer<ProductsTab> self, std::shared_ptr<CatalogReads> reads,
                                    QString search) -> QCoro::Task<> {
        std::optional<ProductCounts> counts;
        try {
            counts = co_await reads->productCounts(search);
        } catch (...) {
            // The counters keep their last figures; the table says what went wrong, if anything.
        }
        if (!self) co_return;
        const bool askedAgain = self->countReads_.finish();
        // The total goes to the pager only if it belongs to the current search; clearing the flag
        // keeps later counts from setting it again until a new page asks for it.
        if (counts && search == self->search_ && self->pageCounting_) {
            // The page's search stopped at its end: the pager learns the whole count from here.
            self->pageCounting_ = false;
            self->pager_->setPage(self->pager_->offset(), counts->products);
        }
        if (counts) {
            // The products made offline count with those stored.
            std::int64_t weighedOffline = 0;
            // The flag adds 1 or 0.
            for (const Product& p : self->madeOffline_) weighedOffline += p.isWeighed;
            // With 40 stored products and 2 made offline the first counter reads 42. The variants
            // figure covers the stored ones alone.
            const std::int64_t values[] = {
                counts->products + static_cast<std::int64_t>(self->madeOffline_.size()), counts->withVariants,
                counts->weighed + weighedOffline};
            const char* labels[] = {KV_TR_NOOP("products"), KV_TR_NOOP("with_variants"),
                                    KV_TR_NOOP("weighed")};
            for (int i = 0; i < self->counters_->count(); ++i)
                self->counters_->set(i, QString::number(values[i]), kv::tr(labels[i]));
            self->countsReady_ = true;
            Q_EMIT self->countsShown();
        }
        if (askedAgain) self->refreshCounts();
    }(this, reads_, search_);
}

QString ProductsTab::counterText(int index) const {
    return counters_->value(index);
}

// Repeating the same text reads nothing once a page has been shown. A new text starts from the
// first page, as the old offset may lie beyond its results.
void ProductsTab::setSearchText(const QString& text) {
    if (text == search_ && hasPage_) return;
    search_ = text;
    watch(0);
}

// Also serves as the retry of the error message in readPage().
void ProductsTab::reload() {
    if (freshness_) freshness_->pullIfOutOfDate();
    watch(pager_->offset());
}

void ProductsTab::showDetail(const Product& product) {
    openProductDetail(this, product);
}

void ProductsTab::edit(const Product& product) {
    openProductEditor(this, repository_, product);
}

void ProductsTab::copySku(const Product& product) {
    QApplication::clipboard()->setText(product.sku);
    ui::NoticeQueue::post(this, {.text = kv::tr("sku_copied"), .duration = std::chrono::seconds(1)});
}

void ProductsTab::confirmDelete(const Product& product) {
    QPointer<ProductsTab> self(this);
    // The id is copied because the answer comes later, when the product referred to may no longer
    // exist.
    const std::int64_t id = product.id;
    const auto repository = repository_;
    ui::confirmDelete(this, kv::tr("delete_product"), product.localizedName(catalogLanguage()),
                      [self, id, repository](bool yes) {
                          if (!yes || !self) return;
                          // Once begun, the deletion holds the repository itself and no longer
                          // depends on the tab; only the notice needs the tab to be there still.
                          [[maybe_unused]] auto work = [](QPointer<ProductsTab> tab,
                                                          std::shared_ptr<PosRepository> repo,
                                                          std::int64_t id) -> QCoro::Task<> {
                              const ListOutcome outcome = co_await deleteProduct(repo, id);
                              if (tab) postOutcomeNotice(tab, outcome, kv::tr("product_deleted"), true);
                          }(self, repository, id);
                      });
}

}  // namespace kv
