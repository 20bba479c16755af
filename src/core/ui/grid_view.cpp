/*
 * Shows a list model as a grid of equal cells, sized from the view's width or, with a fit count,
 * from its whole area. Resizes and margin changes recompute the tile and cell sizes. Geometry
 * updates and scrolling both end by placing the footer, which lives in the viewport with the
 * tiles. Mouse moves drive two glides, one for the tile entered and one for the tile left, and a
 * press and release on the same tile become a click signal.
 */
#include "core/ui/grid_view.h"

#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "core/ui/glide.h"

namespace kv::ui {

GridView::GridView(const TileRule& rule, QWidget* parent)
    : QListView(parent),
      rule_(rule),
      hoverIn_(new Glide(this, rule.hoverMs)),
      hoverOut_(new Glide(this, rule.hoverMs)) {
    setObjectName(QStringLiteral("gridView"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    // The callbacks read these indexes when they run, so setHovered() must assign the index before
    // it moves the matching glide.
    hoverIn_->setRepaint([this] { repaintAround(hovered_); });
    hoverOut_->setRepaint([this] { repaintAround(leaving_); });
}

int GridView::columnsFor(int width, const TileRule& rule) {
    // With width 1000, tiles of at most 200 and spacing 20, 1020 / 220 is 4.64, so 5 columns:
    // cells of 200 and tiles of 180. Four columns would make tiles of 230.
    return std::max(1, static_cast<int>(std::ceil((width + rule.spacing) /
                                                  static_cast<double>(rule.maxTileWidth + rule.spacing))));
}

// Tries each column count from one to the number of tiles and keeps the one with the largest tile
// area.
GridView::Fit GridView::fitFor(const QSize& area, const TileRule& rule) {
    const int count = std::max(1, rule.fitCount);
    const qreal widest = rule.maxAspect > 0 ? std::max(rule.maxAspect, rule.aspect) : rule.aspect;
    Fit best;
    qreal bestArea = -1;
    for (int columns = 1; columns <= count; ++columns) {
        // Rounds up so a part-filled last row counts: 10 tiles in 4 columns need 3 rows.
        const int rows = (count + columns - 1) / columns;
        const qreal cellWidth = static_cast<qreal>(area.width()) / columns;
        const qreal cellHeight = static_cast<qreal>(area.height()) / rows;
        qreal width = std::max<qreal>(1, cellWidth - rule.spacing);
        qreal height = std::max<qreal>(1, cellHeight - rule.spacing);
        // No narrower than `aspect`, no wider than `widest`, for the height.
        if (width < rule.aspect * height) height = width / rule.aspect;
        if (width > widest * height) width = widest * height;
        const qreal tileArea = width * height;
        // Among equal tiles, the fewer empty cells.
        if (tileArea > bestArea + 0.5) {
            bestArea = tileArea;
            best = {columns,
                    QSize(static_cast<int>(std::floor(width)), static_cast<int>(std::floor(height)))};
        }
    }
    return best;
}

const GridView* GridView::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<const GridView*>(w)) return view;
    }
    return nullptr;
}

qreal GridView::hoverProgress(const QModelIndex& index) const {
    // The hovered tile is checked first because a tile re-entered while it fades out can match
    // both indexes.
    if (index.isValid() && index == hovered_) return hoverIn_->value();
    if (index.isValid() && index == leaving_) return hoverOut_->value();
    return 0;
}

void GridView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    relayoutTiles();
}

void GridView::setMargins(const QMargins& margins) {
    margins_ = margins;
    setViewportMargins(margins);
    relayoutTiles();
}

void GridView::setFooter(QWidget* footer) {
    footer_ = footer;
    footer->setParent(viewport());
    footer->installEventFilter(this);
    updateGeometries();
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
    if (footer_ && watched == footer_) {
        // Showing, hiding or a changed layout of the footer alters how far the view must scroll,
        // so the ranges are worked out again.
        switch (event->type()) {
            case QEvent::ShowToParent:
            case QEvent::HideToParent:
            case QEvent::LayoutRequest:
                updateGeometries();
                break;
            default:
                break;
        }
    }
    return QListView::eventFilter(watched, event);
}

void GridView::updateGeometries() {
    // The base class sets the scroll range for the tiles alone, so the footer's room has to be
    // added after it.
    QListView::updateGeometries();
    placeFooter();
}

void GridView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    placeFooter();
}

void GridView::placeFooter() {
    if (!footer_) return;
    // Without rows the footer moves to the top of the viewport.
    const int tiles = model() && model()->rowCount(rootIndex()) > 0 ? contentsSize().height() : 0;
    const QSize size = footer_->sizeHint();
    if (!footer_->isHidden()) {
        // Room for the footer below the tiles (each row's cells end with a spacing below their tiles).
        const int end = tiles + size.height() + rule_.spacing;
        const int most = std::max(0, end - viewport()->height());
        // A smaller range can move the scroll bar's value, which leads back here through
        // scrollContentsBy(), so the range is set only when it differs.
        if (verticalScrollBar()->maximum() != most) verticalScrollBar()->setRange(0, most);
    }
    const int width = std::min(size.width(), viewport()->width());
    footer_->setGeometry((viewport()->width() - width) / 2, tiles - verticalOffset(), width, size.height());
}

void GridView::relayoutTiles() {
    // The room a vertical scroll bar takes is kept whether it shows or not, so tiles do not jump.
    const int scrollBar =
        verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : verticalScrollBar()->sizeHint().width();
    const int width =
        std::max(1, contentsRect().width() - margins_.left() - margins_.right() - scrollBar - 1);
    if (rule_.fitCount > 0) {
        const int height = contentsRect().height() - margins_.top() - margins_.bottom();
        const Fit fit = fitFor(QSize(width, std::max(1, height - 1)), rule_);
        columns_ = fit.columns;
        tile_ = fit.tile;
        // Must round the same way as fitFor(), or the cells would not match the tile size it
        // chose.
        const int rows = (rule_.fitCount + columns_ - 1) / columns_;
        const QSize grid(std::max(1, width / columns_), std::max(1, (height - 1) / std::max(1, rows)));
        // A new grid size makes the view lay out its items again, so an unchanged one is not set.
        if (gridSize() != grid) setGridSize(grid);
        setSpacing(0);
        return;
    }
    columns_ = rule_.columns > 0 ? rule_.columns : columnsFor(width, rule_);
    // Each cell holds a tile and a gap, so the cells of a row fill the width exactly.
    const int cellWidth = std::max(1 + rule_.spacing, width / columns_);
    const int tileWidth = cellWidth - rule_.spacing;
    // A tile 180 wide at aspect 0.78 is 231 high, and with a spacing of 20 its cell is 251 high.
    tile_ = QSize(tileWidth, rule_.tileHeight > 0 ? rule_.tileHeight
                                                  : static_cast<int>(std::lround(tileWidth / rule_.aspect)));
    const QSize grid(cellWidth, tile_.height() + rule_.spacing);
    if (gridSize() != grid) setGridSize(grid);
    // The gap is already part of the cell, so the view must add none of its own.
    setSpacing(0);
}

void GridView::setHovered(const QModelIndex& index) {
    if (QPersistentModelIndex(index) == hovered_) return;
    if (hovered_.isValid()) {
        leaving_ = hovered_;
        // The leaving tile takes over the value reached so far: one left at 0.4 shrinks from 0.4,
        // not from 1.
        hoverOut_->jumpTo(hoverIn_->value());
        hoverOut_->setTarget(0);
    }
    hovered_ = index;
    hoverIn_->jumpTo(0);
    if (index.isValid()) hoverIn_->setTarget(1);
    viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GridView::repaintAround(const QModelIndex& index) {
    if (!index.isValid()) return;
    // Tiles grow and cast shadows beyond their cell.
    viewport()->update(
        visualRect(index).adjusted(-rule_.spacing, -rule_.spacing, rule_.spacing, rule_.spacing * 2));
}

bool GridView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseMove:
            setHovered(indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            break;
        case QEvent::Leave:
            // An invalid index starts the last tile's fade and brings back the arrow cursor.
            setHovered({});
            break;
        default:
            break;
    }
    return QListView::viewportEvent(event);
}

void GridView::mousePressEvent(QMouseEvent* event) {
    // Other buttons clear the pressed tile, so their release cannot count as a click.
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : QModelIndex();
    QListView::mousePressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // The pressed tile is held as a persistent index, so it follows its row if the model moves it,
    // and becomes invalid, matching nothing, if the row is removed.
    const bool tap =
        event->button() == Qt::LeftButton && index.isValid() && QPersistentModelIndex(index) == pressed_;
    pressed_ = QPersistentModelIndex();
    QListView::mouseReleaseEvent(event);
    // Emitted last, once the base class has finished with the release and pressed_ is cleared.
    if (tap) Q_EMIT tileClicked(index);
}

}  // namespace kv::ui
