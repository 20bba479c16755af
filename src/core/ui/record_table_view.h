#pragma once

#include <QFont>
#include <QHash>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/ui/data_table.h"

class QTextLayout;

namespace kv {
class RecordFilterProxy;
class RecordTableModelBase;
}  // namespace kv

namespace kv::ui {

class ProductPictures;

// Paints every cell of a record table from the model's roles (CellKind): texts, monospace codes,
// chips, status badges, amounts, dates, masked secrets, two-line names with an initial, and the
// row's action icons. Nothing is a widget: a table of 10,000 rows costs only the rows in sight.
class RecordCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit RecordCellDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // The boxes of a cell's visible actions, in the cell, from its start side.
    static QList<QRect> actionBoxes(const QRect& cell, int count, Qt::LayoutDirection direction);
    // The key of the action under a point of a cell, empty when none.
    static QString actionAt(const QModelIndex& index, const QRect& cell, const QPoint& point,
                            Qt::LayoutDirection direction);
    // Drops the text widths measured so far (the language changed: the same statuses read otherwise).
    void forgetWidths();
    // While a table paints its cells: a row's tint is read once for all its cells.
    void setPainting(bool painting);

Q_SIGNALS:
    void actionTriggered(const QModelIndex& index, const QString& key);

private:
    QPersistentModelIndex pressed_;
    QString pressedAction_;
    ProductPictures* pictures_;  // of the two-line cells that show one
    // Text widths measured, by the cell's kind and text, in the font `measuredIn_`.
    static constexpr qsizetype kMeasuredAtMost = 20000;
    mutable QFont measuredIn_;
    mutable QHash<std::pair<int, QString>, qreal> measured_;

    void drawCellText(QPainter& p, const QRect& box, Qt::Alignment side, const QString& text) const;
    // The width of a text in a font as painted, measured once (by the font's place in
    // `advanceFonts_`, the few fonts the cells are painted in).
    qreal advance(const QFont& font, const QString& text) const;
    int fontSlot(const QFont& font) const;
    struct LaidOut {
        std::shared_ptr<QTextLayout> layout;
        qreal height = 0, width = 0, advance = 0;
    };
    const LaidOut* laidOut(const QFont& font, const QString& text, int flags) const;
    static void drawLaidOut(QPainter& p, const QRectF& r, int flags, const LaidOut& laid);
    // About twenty screens of rows: what is dropped at once (or when the table goes) stays short.
    static constexpr qsizetype kLaidOutAtMost = 1000;
    mutable QHash<std::pair<int, QString>, LaidOut> laidOut_;
    std::optional<QColor> rowTint(const QModelIndex& index) const;
    // A width within this of the room might still be cut once laid out: such a text is elided.
    static constexpr qreal kWidthSlack = 1.0 / 32;
    static constexpr std::size_t kAdvanceFonts = 16;
    mutable std::vector<QFont> advanceFonts_;
    mutable QHash<std::pair<int, QString>, qreal> advances_;
    bool painting_ = false;
    mutable int tintRow_ = -1;
    mutable const QAbstractItemModel* tintModel_ = nullptr;
    mutable std::optional<QColor> tint_;
};

// The back office's table over a record table's view (RecordFilterProxy over a RecordTableModel):
// the columns' headers (translated again on a change of language), widths and alignments, rows of
// one height, every cell painted by RecordCellDelegate. Tells which record's action was tapped and
// which record's row was clicked.
class RecordTableView : public DataTable {
    Q_OBJECT
public:
    static constexpr int kRecordRowHeight = 60;

    explicit RecordTableView(QWidget* parent = nullptr);

    void setRecordModel(RecordFilterProxy* proxy);
    RecordFilterProxy* recordProxy() const { return proxy_; }
    void setRowHeight(int height);

    // Rows added below the last row in sight only move the scroll bar: what is shown is not painted
    // again. Any other change lays the table out and paints it as usual.
    void doItemsLayout() override;
    void reset() override;

Q_SIGNALS:
    // An action icon of a row was tapped: the record's row in the source model and the action's key.
    void actionTriggered(int sourceRow, const QString& key);
    // A row was clicked elsewhere than on an action.
    void rowClicked(int sourceRow);

protected:
    bool event(QEvent* event) override;
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColumns();
    void forgetNeeds();

    RecordFilterProxy* proxy_ = nullptr;
    RecordCellDelegate* delegate_;
    // Since the table was last laid out: rows were added below the rows in sight, and nothing else.
    // The least width of each column (its header, and the rows read from the first in sight on),
    // read at that first row; empty: to be read again.
    std::vector<int> least_;
    int leastTop_ = -1;
    bool appendedBelow_ = false;
    bool changedOtherwise_ = false;
};

}  // namespace kv::ui
