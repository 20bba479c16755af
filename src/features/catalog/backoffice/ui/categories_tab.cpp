/*
 * Lists the catalogue's categories in a searchable table under three counters and opens the
 * detail, edit, delete and refusal dialogs from its rows. Two repository watches drive it: the
 * category watch replaces all_ and redraws, while the product watch only prompts a new count
 * through refreshCounts. showRows fills the model, then render works out the counters and the
 * loading error, empty or content state from the filtered rows, so showRows has to run first. The
 * column callbacks read all_, counts_ and marks_ from the tab, so these must be updated before the
 * model is reset.
 */
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/i18n/tr_noop.h"
#include "core/offline/offline_queue_service.h"
#include "core/ui/dialog.h"
#include "core/ui/load_area.h"
#include "core/ui/queued_marks_view.h"
#include "core/ui/record_table_view.h"
#include "core/ui/stat_row.h"
#include "core/ui/theme.h"
#include "features/catalog/backoffice/catalog_saves.h"
#include "features/catalog/backoffice/made_offline.h"
#include "features/catalog/backoffice/ui/catalog_dialogs.h"
#include "features/catalog/backoffice/ui/catalog_tabs.h"

namespace kv {
namespace {

// The three callbacks supply what a Category record does not hold: its parent's name, its product
// count and its mark in the offline queue. The columns keep copies of them, so whatever they
// capture must live as long as the model.
std::vector<Column<Category>> categoryColumns(
    std::function<QString(const Category&)> parentOf, std::function<std::int64_t(const Category&)> countOf,
    std::function<std::optional<QueuedMark>(const Category&)> markOf) {
    // Read once and captured, so the name column keeps the language the columns were built with.
    const QString lang = catalogLanguage();
    auto name = columns::twoLine<Category>(
        KV_TR_NOOP("col_category"), [lang](const Category& c) { return c.localizedName(lang); },
        [](const Category&) { return QString(); }, true);
    name.initial = [lang](const Category& c) { return c.localizedName(lang).left(1).toUpper(); };
    name.stretch = 3;
    // Its writes waiting in the offline queue, on the tag line.
    name.tag = [markOf](const Category& c) -> std::optional<RowTag> {
        // The dereferences below rest on queuedBadge giving an empty text when there is no mark.
        const std::optional<QueuedMark> mark = markOf(c);
        const QString text = ui::queuedBadge(mark);
        if (text.isEmpty()) return std::nullopt;
        return RowTag{mark->isRefused() ? "sync_problem" : "cloud_upload", text, *ui::queuedBadgeInk(mark)};
    };
    name.toolTip = [markOf](const Category& c) { return ui::queuedTip(markOf(c)); };
    auto parent = columns::text<Category>(KV_TR_NOOP("col_parent"), std::move(parentOf));
    parent.kind = CellKind::chip;
    auto products = columns::number<Category>(KV_TR_NOOP("col_products"), [countOf](const Category& c) {
        const std::int64_t n = countOf(c);
        // A count of zero leaves the cell blank instead of showing "0".
        return n == 0 ? QVariant(QString()) : QVariant(QString::number(n));
    });
    products.ink = [](const Category&) { return std::optional<std::uint32_t>(ui::roles::tones::accent.ink); };
    // The status comes from the product count, not from a field of the category: 3 products give
    // "active", none gives "inactive". Until the first counts arrive, each row therefore reads
    // "inactive".
    auto status = columns::badge<Category>(KV_TR_NOOP("col_status"), [countOf](const Category& c) {
        // The status word: the badge shows it in the shop's language, in the word's colours.
        return countOf(c) > 0 ? QStringLiteral("active") : QStringLiteral("inactive");
    });
    auto actions = columns::actions<Category>(
        KV_TR_NOOP("col_actions"),
        {ui::refusedWriteAction<Category>(markOf),
         {{QStringLiteral("view"), "visibility", KV_TR_NOOP("view_details_tooltip"), 0}, {}},
         {{QStringLiteral("edit"), "edit", KV_TR_NOOP("edit"), 0}, {}},
         {{QStringLiteral("delete"), "delete", KV_TR_NOOP("delete"), ui::roles::tones::danger.ink}, {}}});
    return {name, parent, products, status, actions};
}

}  // namespace

// The queue and the freshness object may be null, and their uses are guarded. The widgets and
// models are built before the watches start, because the watch callbacks use model_, proxy_, area_
// and counters_ straight away.
CategoriesTab::CategoriesTab(std::shared_ptr<PosRepository> repository, std::shared_ptr<CatalogReads> reads,
                             QWidget* parent, std::shared_ptr<OfflineQueueService> queue,
                             std::shared_ptr<CatalogueFreshness> freshness)
    : PanelTab(parent),
      repository_(std::move(repository)),
      reads_(std::move(reads)),
      queue_(queue),
      freshness_(std::move(freshness)) {
    setObjectName(QStringLiteral("categoriesTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    counters_ = new ui::StatRow({{"category", ui::color(ui::roles::tones::accent.ink)},
                                 {"inventory_2", ui::color(ui::roles::tones::success.ink)},
                                 {"link", ui::color(ui::roles::tones::info.ink)}},
                                this);
    column->addWidget(counters_);

    model_ = new RecordTableModel<Category>(categoryColumns(
        [this](const Category& c) -> QString {
            if (!c.parentId) return {};
            // Only the watched categories are searched, so a parent that is not among them gives
            // an empty cell.
            for (const Category& other : all_) {
                if (other.id == *c.parentId) return other.localizedName(catalogLanguage());
            }
            return {};
        },
        [this](const Category& c) {
            const auto it = counts_.find(c.id);
            return it == counts_.end() ? std::int64_t{0} : it->second;
        },
        [this](const Category& c) { return marks_ ? marks_->markOf(c.id) : std::nullopt; }));
    // The tab owns the model, whose column callbacks hold a bare pointer to the tab.
    model_->setParent(this);
    // The parameter still holds the queue here because the initializer list copied it into queue_
    // instead of moving it. Without a queue marks_ stays null, and the mark callback above answers
    // with no mark.
    if (queue) {
        marks_ = std::make_unique<ui::QueuedMarksFollower>(queue, QStringLiteral("category"), [this] {
            // Before the first list there is nothing to redraw; the category watch calls both
            // methods when it arrives. The rows are rebuilt as well as the marks, since a queued
            // write may itself be a row.
            if (!hasList_) return;
            showRows();
            render();
        });
    }
    proxy_ = new RecordFilterProxy(this);
    proxy_->setSourceModel(model_);
    table_ = new ui::RecordTableView;
    table_->setObjectName(QStringLiteral("categoriesTable"));
    table_->setRecordModel(proxy_);
    area_ = new ui::LoadArea(table_, this);
    column->addWidget(area_, 1);

    // The row number is used directly as a row of model_, whereas render has to map proxy rows
    // through sourceRow.
    connect(table_, &ui::RecordTableView::actionTriggered, this, [this](int r, const QString& key) {
        // A copy, so the handlers keep the same record even if setRecords replaces the rows in the
        // meantime.
        const Category category = model_->record(r);
        if (key == QLatin1String("view")) showDetail(category);
        if (key == QLatin1String("edit")) edit(category);
        if (key == QLatin1String("delete")) confirmDelete(category);
        if (key == QLatin1String(ui::kRefusedActionKey))
            showCatalogRefusal(this, marks_ ? marks_->markOf(category.id) : std::nullopt, repository_);
    });
    connect(table_, &ui::RecordTableView::rowClicked, this, [this](int r) { showDetail(model_->record(r)); });

    // The flag passed in is ignored because render asks mayBeOutOfDate itself.
    if (freshness_) freshnessChanges_ = freshness_->changes().listen([this](bool) { render(); });
    area_->showLoading();
    categories_ = repository_->watchCategories(
        [this](const std::vector<Category>& categories) {
            all_ = categories;
            loadError_.reset();
            hasList_ = true;
            showRows();
            render();
            Q_EMIT listShown();
        },
        [this](std::exception_ptr error) {
            // hasList_ is left as it is: an error after the first list keeps the rows on screen,
            // and only an error before it replaces them with the message.
            loadError_ = friendlyErrorMessage(error);
            render();
        });
    // The product counts follow every change of the products (a page of none: only the total).
    ProductQuery changes;
    changes.limit = 0;
    // The page itself is not used, only the fact that something changed. An error here is dropped,
    // and the last counts stay.
    products_ = repository_->watchProducts(
        changes, [this](const ProductPage&) { refreshCounts(); }, [](std::exception_ptr) {});
}

// The watch and freshness callbacks capture a bare this, so they are cancelled before the members
// they use go away.
CategoriesTab::~CategoriesTab() {
    categories_.cancel();
    freshnessChanges_.cancel();
    products_.cancel();
}

// Runs one count at a time. A call made while a read is running returns at start(), and finish()
// then reports that it was asked again, so three product changes during one read lead to one
// further read, not three.
void CategoriesTab::refreshCounts() {
    if (!countReads_.start()) return;
    // The tab and the reads are passed as parameters, not captured: parameters are copied into the
    // coroutine's frame, while the lambda object is a temporary that is gone once the first
    // co_await suspends.
    [[maybe_unused]] auto work = [](QPointer<CategoriesTab> self,
                                    std::shared_ptr<CatalogReads> reads) -> QCoro::Task<> {
        // Stays empty when the read throws, so the earlier counts are kept.
        std::optional<std::map<std::int64_t, std::int64_t>> counts;
        try {
            counts = co_await reads->productsPerCategory();
        } catch (...) {
        }
        if (!self) co_return;
        // Must come before the repeated call below, which start() would otherwise turn away.
        const bool askedAgain = self->countReads_.finish();
        if (counts) {
            self->counts_ = std::move(*counts);
            // The records are the same, but the product and status columns read counts_, so
            // resetting the model makes them show the new numbers.
            self->model_->setRecords(self->model_->records());
            self->render();
        }
        if (askedAgain) self->refreshCounts();
    }(this, reads_);
}

// Categories made offline and still waiting in the queue go first, ahead of the watched ones. They
// are not added to all_, which holds just what the watch delivered.
void CategoriesTab::showRows() {
    std::vector<Category> rows = queue_ ? categoriesMadeOffline(queue_->writesOf(QStringLiteral("category")))
                                        : std::vector<Category>{};
    rows.insert(rows.end(), all_.begin(), all_.end());
    model_->setRecords(std::move(rows));
}

// The first two counters cover the rows left by the search, while the third sums the counts of all
// categories. With counts 1:4, 2:0 and 3:6 and a search that leaves categories 1 and 2, they show
// 2, 1 and 10.
void CategoriesTab::render() {
    if (loadError_ && !hasList_) {
        counters_->hide();
        area_->showMessage(*loadError_, [this] { reload(); });
        return;
    }
    if (!hasList_) return;
    int listed = 0, withProducts = 0;
    for (int r = 0; r < proxy_->rowCount(); ++r) {
        const Category& c = model_->record(proxy_->sourceRow(r));
        ++listed;
        const auto it = counts_.find(c.id);
        if (it != counts_.end() && it->second > 0) ++withProducts;
    }
    std::int64_t linked = 0;
    for (const auto& [id, n] : counts_) linked += n;
    const std::int64_t values[] = {listed, withProducts, linked};
    const char* labels[] = {KV_TR_NOOP("categories"), KV_TR_NOOP("with_products"),
                            KV_TR_NOOP("products_linked")};
    // The number of counters comes from the StatRow built in the constructor, so adding one there
    // needs an entry in both arrays.
    for (int i = 0; i < counters_->count(); ++i)
        counters_->set(i, QString::number(values[i]), kv::tr(labels[i]));
    counters_->setVisible(listed > 0);
    // A search that matches no row ends here too, with the counters hidden.
    if (listed == 0) {
        area_->showEmpty("category", kv::tr("no_categories"));
    } else {
        area_->showContent(freshness_ && freshness_->mayBeOutOfDate() ? ui::ContentMark::mayBeOutOfDate
                                                                      : ui::ContentMark::none);
    }
}

QString CategoriesTab::counterText(int index) const {
    return counters_->value(index);
}

// The filter works on the rows already loaded and starts no read; render has to follow because the
// counters are taken from the proxy.
void CategoriesTab::setSearchText(const QString& text) {
    search_ = text;
    proxy_->setSearchText(text);
    render();
}

// Does not read the list itself: new categories arrive through the watch started in the
// constructor.
void CategoriesTab::reload() {
    if (freshness_) freshness_->pullIfOutOfDate();
    refreshCounts();
}

void CategoriesTab::showDetail(const Category& category) {
    const auto it = counts_.find(category.id);
    openCategoryDetail(this, category, it == counts_.end() ? 0 : it->second);
}

void CategoriesTab::edit(const Category& category) {
    openCategoryEditor(this, repository_, category);
}

// The id and the repository are copied, so nothing depends on the row once the question is open.
// If the tab is gone before the answer, nothing is deleted; once the deletion has begun it goes on
// without the tab, and only the notice is skipped. The row is not removed here but follows from
// the category watch.
void CategoriesTab::confirmDelete(const Category& category) {
    QPointer<CategoriesTab> self(this);
    const std::int64_t id = category.id;
    const auto repository = repository_;
    ui::confirmDelete(this, kv::tr("delete_category_title"), category.localizedName(catalogLanguage()),
                      [self, id, repository](bool yes) {
                          if (!yes || !self) return;
                          [[maybe_unused]] auto work = [](QPointer<CategoriesTab> tab,
                                                          std::shared_ptr<PosRepository> repo,
                                                          std::int64_t id) -> QCoro::Task<> {
                              const ListOutcome outcome = co_await deleteCategory(repo, id);
                              if (tab) postOutcomeNotice(tab, outcome, kv::tr("category_deleted"), true);
                          }(self, repository, id);
                      });
}

}  // namespace kv
