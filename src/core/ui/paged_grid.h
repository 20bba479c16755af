#pragma once

#include <QAbstractProxyModel>
#include <QPointer>
#include <QWidget>

#include "core/ui/grid_view.h"

class QLabel;

namespace kv::ui {

class Button;

// One page of a list model: the rows from page × pageSize on, at most pageSize of them. Changing the
// page or the page size, or any change of the source, resets it; it never walks the whole source, so
// a page of a 100,000-row model costs the same as one of a small model.
class PageProxyModel : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit PageProxyModel(int pageSize = 12, QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    int pageSize() const { return pageSize_; }
    void setPageSize(int size);
    int page() const { return page_; }
    // Moves to `page`, kept within the pages there are.
    void setPage(int page);
    int pageCount() const;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;

Q_SIGNALS:
    void pageChanged(int page, int pageCount);

private:
    void sourceReset();
    int offset() const { return page_ * pageSize_; }

    int pageSize_;
    int page_ = 0;
    QList<QMetaObject::Connection> connections_;
};

// A grid of tiles shown a page at a time, with a pager below it (previous, "page / pages", next).
// By default it pages the model it is given itself; with external paging the owner (a state machine
// that loads one page at a time) gives the page and page count and answers the pager's requests.
// The owner may put its own widget between the buttons in place of the "page / pages" text, and may
// hide the whole pager row.
class PagedGrid : public QWidget {
    Q_OBJECT
public:
    PagedGrid(const GridView::TileRule& rule, int pageSize = 12, QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model);
    GridView* view() const { return view_; }
    PageProxyModel* pages() const { return pages_; }

    // External paging: the model holds the current page only.
    void setExternalPaging(bool external);
    void setPageInfo(int page, int pageCount);

    int page() const;
    int pageCount() const;
    Button* previousButton() const { return previous_; }
    Button* nextButton() const { return next_; }
    // The row under the grid holding the buttons.
    QWidget* pagerBar() const { return pagerBar_; }
    // Shows `centre` between the buttons instead of the "page / pages" text (the grid takes it).
    void setPagerCentre(QWidget* centre);

Q_SIGNALS:
    void nextRequested();
    void previousRequested();
    void tileClicked(const QModelIndex& sourceIndex);

private:
    void updatePager();

    GridView* view_;
    PageProxyModel* pages_;
    Button* previous_;
    Button* next_;
    QWidget* pagerBar_;
    QLabel* label_;
    bool external_ = false;
    int externalPage_ = 0, externalCount_ = 1;
};

}  // namespace kv::ui
