#include <QAbstractTableModel>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "core/ui/data_table.h"
#include "core/ui/grid_view.h"

using namespace kv;

namespace {

constexpr int kRows = 10'000;

// A model of many rows that notes every row it is asked about, in any role.
class WatchedModel : public QAbstractTableModel {
public:
    mutable std::set<int> asked;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kRows; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }
    QVariant data(const QModelIndex& index, int role) const override {
        asked.insert(index.row());
        return role == Qt::DisplayRole ? QVariant(QStringLiteral("Row %1").arg(index.row())) : QVariant();
    }
};

// Paints each item as a plain box and notes which rows it painted.
class WatchedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    mutable std::set<int> painted;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painted.insert(index.row());
        painter->fillRect(option.rect.adjusted(2, 2, -2, -2), Qt::lightGray);
        painter->drawText(option.rect, Qt::AlignCenter, index.data().toString());
    }
};

struct ListCase {
    const char* name;
    std::function<QAbstractItemView*(QWidget* parent)> make;
};

// The kit's views over a long model: each row costs nothing until it comes into sight, and no row
// gets widgets of its own.
class LongList : public ::testing::TestWithParam<ListCase> {};

TEST_P(LongList, OnlyRowsInSightArePaintedOrReadAndNoRowHasWidgets) {
    WatchedModel model;  // outlives the view
    QWidget window;
    window.resize(1024, 600);
    auto* layout = new QVBoxLayout(&window);
    QAbstractItemView* view = GetParam().make(&window);
    layout->addWidget(view);
    auto* delegate = new WatchedDelegate(view);
    view->setItemDelegate(delegate);
    view->setModel(&model);
    const int widgetsEmpty = static_cast<int>(view->findChildren<QWidget*>().size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    view->viewport()->repaint();

    // A screenful: 13 rows of 44 units, or 3 rows of 5 tiles at most 200 wide; with room to spare.
    constexpr int kInSight = 60;
    ASSERT_FALSE(delegate->painted.empty());
    EXPECT_EQ(*delegate->painted.begin(), 0);
    EXPECT_LT(delegate->painted.size(), kInSight);
    EXPECT_LT(model.asked.size(), 2u * kInSight) << "rows out of sight were read";
    for (int row : delegate->painted)
        EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(model.index(row, 0)))) << row;

    delegate->painted.clear();
    model.asked.clear();
    for (int step = 0; step < 20; ++step) {  // a fling down the list, then a jump to the end
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->value() + view->viewport()->height());
        view->viewport()->repaint();
    }
    view->scrollToBottom();
    view->viewport()->repaint();
    EXPECT_TRUE(delegate->painted.contains(kRows - 1)) << "the last row is in sight";
    EXPECT_LT(delegate->painted.size(), 21u * kInSight);
    EXPECT_LT(model.asked.size(), 2u * 21 * kInSight) << "scrolling reads only the rows it passes";
    EXPECT_LE(view->findChildren<QWidget*>().size(), widgetsEmpty + 4)
        << "the view made widgets for its rows";
}

INSTANTIATE_TEST_SUITE_P(
    Kit, LongList,
    ::testing::Values(ListCase{"DataTable", [](QWidget* parent) { return new ui::DataTable(parent); }},
                      ListCase{"GridView",
                               [](QWidget* parent) {
                                   return new ui::GridView({.maxTileWidth = 200, .spacing = 16}, parent);
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
