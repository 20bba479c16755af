/*
 * Shows a long model as tiles, one page at a time, above a row of pager controls. PageProxyModel
 * exposes the source rows that start at page_ * pageSize_, and announces a new source, page or
 * size with a model reset followed by pageChanged. PagedGrid gives its view this proxy once;
 * setModel only swaps the proxy's source. The buttons either move the proxy's page or, with
 * external paging, just emit a request that the owner answers through setPageInfo. page() and
 * pageCount() pick the numbers in force, so updatePager serves both modes.
 */
#include "core/ui/paged_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "core/ui/button.h"
#include "core/ui/labels.h"
#include "core/ui/theme.h"

namespace kv::ui {

// A page size of at least 1 keeps the division in pageCount valid.
PageProxyModel::PageProxyModel(int pageSize, QObject* parent)
    : QAbstractProxyModel(parent), pageSize_(std::max(1, pageSize)) {}

void PageProxyModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    // Without this a former source that lives on would still reset this proxy. Only the
    // connections made here are listed, so the base class's own are left alone.
    for (const auto& c : connections_) disconnect(c);
    connections_.clear();
    QAbstractProxyModel::setSourceModel(source);
    if (source) {
        auto reset = [this] { sourceReset(); };
        connections_ << connect(source, &QAbstractItemModel::modelReset, this, reset)
                     << connect(source, &QAbstractItemModel::rowsInserted, this, reset)
                     << connect(source, &QAbstractItemModel::rowsRemoved, this, reset)
                     << connect(source, &QAbstractItemModel::rowsMoved, this, reset)
                     << connect(source, &QAbstractItemModel::layoutChanged, this, reset)
                     << connect(
                            source, &QAbstractItemModel::dataChanged, this,
                            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                                // Cuts the changed range down to the shown page and shifts it to
                                // proxy rows. With 12 rows a page on page 2 (offset 24), a change
                                // of source rows 20 to 30 becomes proxy rows 0 to 6; a change
                                // wholly on other pages gives first > last and is dropped.
                                const int first = std::max(from.row(), offset());
                                const int last = std::min(to.row(), offset() + rowCount() - 1);
                                if (first > last) return;
                                Q_EMIT dataChanged(index(first - offset(), 0), index(last - offset(), 0),
                                                   roles);
                            });
    }
    page_ = 0;
    endResetModel();
    Q_EMIT pageChanged(page_, pageCount());
}

void PageProxyModel::sourceReset() {
    beginResetModel();
    // Keeps the reader's page where it still exists. At 12 a page, a source that shrinks from 25
    // rows to 20 has two pages left, so page 2 becomes page 1.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    endResetModel();
    Q_EMIT pageChanged(page_, pageCount());
}

void PageProxyModel::setPageSize(int size) {
    beginResetModel();
    pageSize_ = std::max(1, size);
    // Must follow the new pageSize_, which pageCount() divides by. The page number is kept, not
    // the first row shown: page 2 starts at row 24 with 12 a page, but at row 48 with 24.
    page_ = std::clamp(page_, 0, pageCount() - 1);
    endResetModel();
    Q_EMIT pageChanged(page_, pageCount());
}

void PageProxyModel::setPage(int page) {
    page = std::clamp(page, 0, pageCount() - 1);
    // Compared after clamping, so a request past either end while already there causes no reset
    // and no signal.
    if (page == page_) return;
    beginResetModel();
    page_ = page;
    endResetModel();
    Q_EMIT pageChanged(page_, pageCount());
}

int PageProxyModel::pageCount() const {
    const int rows = sourceModel() ? sourceModel()->rowCount() : 0;
    // Rounds up: 25 rows at 12 a page give 36 / 12 = 3. An empty or absent source still counts as
    // one page, which keeps the upper bound of the clamps on page_ from falling below 0.
    return std::max(1, (rows + pageSize_ - 1) / pageSize_);
}

QModelIndex PageProxyModel::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || !sourceModel()) return {};
    return sourceModel()->index(offset() + proxy.row(), proxy.column());
}

QModelIndex PageProxyModel::mapFromSource(const QModelIndex& source) const {
    if (!source.isValid()) return {};
    const int row = source.row() - offset();
    // A source row on another page has no proxy index; callers get an invalid one.
    if (row < 0 || row >= rowCount()) return {};
    return index(row, source.column());
}

QModelIndex PageProxyModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return {};
    return createIndex(row, column);
}

QModelIndex PageProxyModel::parent(const QModelIndex&) const {
    return {};
}

int PageProxyModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel()) return 0;
    // The last page may be short: 25 rows at offset 24 leave 1. The lower bound covers a source
    // that has shrunk below the offset before page_ is clamped again.
    return std::clamp(sourceModel()->rowCount() - offset(), 0, pageSize_);
}

int PageProxyModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !sourceModel()) return 0;
    return sourceModel()->columnCount();
}

// --- The grid with its pager ---------------------------------------------------------------------

PagedGrid::PagedGrid(const GridView::TileRule& rule, int pageSize, QWidget* parent)
    : QWidget(parent), view_(new GridView(rule, this)), pages_(new PageProxyModel(pageSize, this)) {
    setObjectName(QStringLiteral("pagedGrid"));
    view_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_->setModel(pages_);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(view_, 1);
    pagerBar_ = new QWidget(this);
    pagerBar_->setObjectName(QStringLiteral("pagerBar"));
    auto* pager = new QHBoxLayout(pagerBar_);
    pager->setContentsMargins(0, 0, 0, 0);
    previous_ = new Button(Button::Variant::Icon, {}, "chevron_left", pagerBar_);
    previous_->setObjectName(QStringLiteral("previousPage"));
    next_ = new Button(Button::Variant::Icon, {}, "chevron_right", pagerBar_);
    next_->setObjectName(QStringLiteral("nextPage"));
    label_ = new PlainLabel(pagerBar_);
    label_->setObjectName(QStringLiteral("pageLabel"));
    label_->setFont(tokens::font(font(), tokens::type::label));
    pager->addStretch(1);
    pager->addWidget(previous_);
    pager->addWidget(label_);
    pager->addWidget(next_);
    pager->addStretch(1);
    column->addWidget(pagerBar_);

    connect(previous_, &QAbstractButton::clicked, this, [this] {
        // With external paging a click changes nothing here; the label and buttons move once the
        // owner calls setPageInfo.
        if (external_) {
            Q_EMIT previousRequested();
        } else {
            pages_->setPage(pages_->page() - 1);
        }
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (external_) {
            Q_EMIT nextRequested();
        } else {
            pages_->setPage(pages_->page() + 1);
        }
    });
    connect(pages_, &PageProxyModel::pageChanged, this, [this] { updatePager(); });
    // The view's indexes belong to the proxy, so they are mapped back before listeners see them:
    // tile 3 of page 2 at 12 a page is source row 27.
    connect(view_, &GridView::tileClicked, this,
            [this](const QModelIndex& index) { Q_EMIT tileClicked(pages_->mapToSource(index)); });
    // No pageChanged has reached the pager yet, so this gives the first state: "1 / 1" with both
    // buttons disabled.
    updatePager();
}

void PagedGrid::setPagerCentre(QWidget* centre) {
    auto* pager = static_cast<QHBoxLayout*>(pagerBar_->layout());
    centre->setParent(pagerBar_);
    // The label's layout item is handed back, the caller's to delete.
    delete pager->replaceWidget(label_, centre);
    // Hidden, not deleted, because updatePager still writes to it.
    label_->hide();
}

void PagedGrid::setModel(QAbstractItemModel* model) {
    pages_->setSourceModel(model);
}

// The flag is set before the page size because setPageSize emits pageChanged, which runs
// updatePager, and that reads the flag. The huge size leaves a single page, so page_ clamps to 0
// and the offset is 0; half of the int maximum leaves room for the row count added in pageCount().
void PagedGrid::setExternalPaging(bool external) {
    external_ = external;
    // The model holds one page: show all of it.
    if (external) pages_->setPageSize(std::numeric_limits<int>::max() / 2);
    updatePager();
}

void PagedGrid::setPageInfo(int page, int pageCount) {
    // Zero-based, like the proxy's page: page 2 of 5 reads "3 / 5". The values are kept but not
    // shown until external paging is on.
    externalPage_ = page;
    externalCount_ = std::max(1, pageCount);
    updatePager();
}

int PagedGrid::page() const {
    return external_ ? externalPage_ : pages_->page();
}

int PagedGrid::pageCount() const {
    return external_ ? externalCount_ : pages_->pageCount();
}

void PagedGrid::updatePager() {
    previous_->setEnabled(page() > 0);
    next_->setEnabled(page() + 1 < pageCount());
    label_->setText(QStringLiteral("%1 / %2").arg(page() + 1).arg(pageCount()));
}

}  // namespace kv::ui
