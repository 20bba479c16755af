#pragma once

#include <QListView>
#include <QMargins>
#include <QPersistentModelIndex>

namespace kv::ui {

class Glide;

// A grid of tiles over any list model: as many columns as fit tiles of at most `maxTileWidth`, the
// tiles sharing the width, each `aspect` times as wide as high, `spacing` apart both ways. With
// `fitCount`, a page of that many tiles fits the view instead, whatever its size: the columns and rows
// that give the largest tiles, each filling its cell but no narrower than `aspect` and no wider than
// `maxAspect` times its height (so a page is never cut, and a large view is filled). Tiles are
// painted by the caller's item delegate (one view, no widget per item), so thousands of items scroll
// smoothly. The view tracks the tile under the pointer and glides its hover value from 0 to 1, for
// delegates that grow or light up a hovered tile. Right to left, the first tile is on the right.
class GridView : public QListView {
    Q_OBJECT
public:
    struct TileRule {
        int maxTileWidth = 200;
        int spacing = 20;
        qreal aspect = 0.78;  // width / height
        int hoverMs = 150;
        int fitCount = 0;     // tiles that must all fit in view; 0: rows scroll
        qreal maxAspect = 0;  // with fitCount: the widest a tile may be for its height (0: aspect)
        int columns = 0;      // without fitCount: always this many columns (0: as many as fit)
        int tileHeight = 0;   // without fitCount: tiles this high, whatever their width (0: aspect)
    };

    explicit GridView(const TileRule& rule, QWidget* parent = nullptr);

    // The fewest columns whose tiles, with the gaps between them, are at most maxTileWidth wide.
    static int columnsFor(int width, const TileRule& rule);
    // With fitCount: the columns and the tile size that fit that many tiles into `area`.
    struct Fit {
        int columns = 1;
        QSize tile;
    };
    static Fit fitFor(const QSize& area, const TileRule& rule);
    QSize tileSize() const { return tile_; }
    int columns() const { return columns_; }

    // Room between the view's edges and its tiles; the scroll bar stays at the edge.
    void setMargins(const QMargins& margins);
    // A widget (a "load more" button) centred below the last row of tiles, a spacing under them,
    // scrolling with them; while it is shown, the view scrolls far enough to show it whole with a
    // spacing below it. The view takes it.
    void setFooter(QWidget* footer);
    QWidget* footer() const { return footer_; }

    // 0 (away) to 1 (under the pointer), gliding.
    qreal hoverProgress(const QModelIndex& index) const;
    QModelIndex hoveredIndex() const { return hovered_; }

    // The view a delegate paints for (from the style option's widget), or nullptr.
    static const GridView* of(const QWidget* widget);

Q_SIGNALS:
    // A left click released on the same tile it was pressed on.
    void tileClicked(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void relayoutTiles();
    void setHovered(const QModelIndex& index);
    void repaintAround(const QModelIndex& index);
    void placeFooter();

    TileRule rule_;
    QSize tile_;
    int columns_ = 1;
    QMargins margins_;
    QWidget* footer_ = nullptr;
    QPersistentModelIndex hovered_, leaving_, pressed_;
    Glide* hoverIn_;
    Glide* hoverOut_;
};

}  // namespace kv::ui
