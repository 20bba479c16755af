// The order history on screen over a small terminal database: the cards and figures, the detail
// panel's breakdown and lines, the edit and refund offers and the hand-back, the reprint's busy flag,
// a search that reaches past the loaded page, more pages on demand, and a failed read with Retry.
#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "../../database/store_test_support.h"
#include "core/ui/button.h"
#include "core/ui/detail_row.h"
#include "core/ui/grid_view.h"
#include "core/ui/load_area.h"
#include "core/ui/search_field.h"
#include "core/ui/sliding_panel.h"
#include "features/orders/data/order_repository_impl.h"
#include "features/orders/presentation/orders_history_screen.h"
#include "features/orders/presentation/orders_tab.h"
#include "test_env.h"

using namespace kv;

namespace {

const QDateTime kMidday = QDateTime::fromSecsSinceEpoch(1'768'478'400);

class OrdersHistoryScreenTest : public test::StoreTest {
protected:
    QWidget window;
    OrderRepositoryImpl store{db};
    std::vector<Order> printed;
    std::optional<OrderActionResult> handedBack;
    std::function<QCoro::Task<>(Order)> reprint = [this](Order o) -> QCoro::Task<> {
        printed.push_back(std::move(o));
        co_return;
    };

    void SetUp() override {
        window.resize(1366, 768);
        window.show();
    }

    std::int64_t sell(const QString& uuid, int status, double total, const char* method, Json details,
                      std::vector<OrderItem> items, int minutes) {
        Order o{.uuid = uuid,
                .total = total,
                .taxTotal = total / 6,
                .subtotal = total - total / 6,
                .status = status,
                .createdAt = kMidday.addSecs(minutes * 60),
                .items = std::move(items),
                .paymentMethod = QString::fromLatin1(method),
                .paymentDetails = std::move(details)};
        return store.createOrder(o, 0);
    }

    OrdersHistoryScreen* openScreen() {
        auto* screen =
            OrdersHistoryScreen::show(&window, OrderHistoryServices{.database = db, .reprint = reprint},
                                      [this](OrderActionResult r) { handedBack = std::move(r); });
        EXPECT_TRUE(test::spinUntil([&] { return !screen->isBusy(); }));
        return screen;
    }

    static QStringList detailTexts(OrdersHistoryScreen* screen) {
        QStringList texts;
        for (auto* row : screen->detailBody()->findChildren<ui::DetailRow*>())
            texts << row->label() + QLatin1Char(' ') + row->value();
        for (auto* label : screen->detailBody()->findChildren<QLabel*>(QStringLiteral("itemQuantity")))
            texts << label->text();
        return texts;
    }
};

TEST_F(OrdersHistoryScreenTest, TheDetailPanelShowsTheBreakdownAndLinesAndRefundHandsTheOrderBack) {
    const std::int64_t cash =
        sell("cash-sale", Order::kSynced, 87.5, "cash", Json{{"tendered", 100}, {"paid", 87.5}, {"due", 0}},
             {OrderItem{.productName = "Olives", .quantity = 0.75, .price = 12},
              OrderItem{.productName = "Tea", .quantity = 2, .price = 5}},
             1);
    const std::int64_t held =
        sell("held", Order::kHeld, 40, "cash", Json::object(), {OrderItem{.productName = "Bread"}}, 2);
    OrdersHistoryScreen* screen = openScreen();
    ASSERT_EQ(screen->shown().size(), 2u);
    EXPECT_EQ(screen->figureText(0), "87.50 DH");  // the held ticket takes no money
    EXPECT_EQ(screen->figureText(3), "1");
    EXPECT_EQ(screen->figureText(4), "87.50 DH");

    screen->selectOrder(held);
    ASSERT_TRUE(test::spinUntil([&] { return screen->opened().has_value(); }));
    EXPECT_FALSE(screen->editButton()->isVisibleTo(screen->detail()));
    EXPECT_FALSE(screen->refundButton()->isVisibleTo(screen->detail()));
    screen->refundOrder();
    EXPECT_FALSE(handedBack);

    screen->selectOrder(cash);
    ASSERT_TRUE(test::spinUntil([&] { return screen->opened() && screen->opened()->order.id == cash; }));
    const QStringList texts = detailTexts(screen);
    EXPECT_TRUE(texts.contains("Paid 87.50 DH")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Tendered 100.00 DH"));
    EXPECT_FALSE(texts.join('|').contains("Due"));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("0.750 × 12.00 DH")));
    EXPECT_TRUE(texts.contains(QString::fromUtf8("2 × 5.00 DH")));
    EXPECT_TRUE(screen->refundButton()->isEnabled());

    // The reprint is busy until the job is handed over, then the button comes back.
    screen->reprint();
    ASSERT_TRUE(test::spinUntil([&] { return !screen->isPrinting(); }));
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].items.size(), 2u);
    EXPECT_TRUE(screen->reprintButton()->isEnabled());

    QPointer<OrdersHistoryScreen> alive(screen);
    screen->refundOrder();
    ASSERT_TRUE(handedBack);
    EXPECT_EQ(handedBack->type, OrderActionType::refund);
    EXPECT_EQ(handedBack->order, store.getOrders(10).at(1));  // the stored order, lines and details included
    ASSERT_TRUE(test::spinUntil([&] { return alive.isNull() || !alive->isVisible(); }));
}

TEST_F(OrdersHistoryScreenTest, TheSearchReachesOrdersBeyondTheLoadedPagesAndMorePagesComeOnDemand) {
    for (int i = 0; i < OrdersHistoryScreen::kPageSize + 5; ++i)
        sell(QStringLiteral("o%1").arg(i), Order::kSynced, 10 + i, i == 0 ? "credit" : "cash", Json::object(),
             {OrderItem{.productName = "Tea"}}, i);
    OrdersHistoryScreen* screen = openScreen();
    EXPECT_EQ(screen->loaded().size(), static_cast<std::size_t>(OrdersHistoryScreen::kPageSize));
    EXPECT_TRUE(screen->loadMoreButton()->isVisibleTo(screen));

    screen->setSearch(QStringLiteral("#1"));  // the oldest order is not loaded, the search finds it
    ASSERT_TRUE(test::spinUntil([&] { return !screen->isBusy(); }));
    bool foundOldest = false;
    for (const HistoryRow& row : screen->shown()) foundOldest = foundOldest || row.order.id == 1;
    EXPECT_TRUE(foundOldest);
    EXPECT_EQ(screen->figureText(1),
              QString::number(OrdersHistoryScreen::kPageSize));  // figures: the loaded orders
    screen->setFilter(HistoryFilter::credit);
    ASSERT_EQ(screen->shown().size(), 1u);
    EXPECT_EQ(screen->shown()[0].order.id, 1);

    screen->setFilter(HistoryFilter::all);
    screen->setSearch(QString());
    screen->loadMore();
    ASSERT_TRUE(test::spinUntil([&] { return !screen->isBusy() && screen->loaded().size() > 100u; }));
    EXPECT_EQ(screen->loaded().size(), static_cast<std::size_t>(OrdersHistoryScreen::kPageSize + 5));
    EXPECT_EQ(screen->loaded().back().order.id, 1);
    EXPECT_FALSE(screen->loadMoreButton()->isVisibleTo(screen));
    screen->close();
}

TEST_F(OrdersHistoryScreenTest, AFailedReadShowsTheErrorWithRetryNotAnEmptyList) {
    sell("one", Order::kSynced, 10, "cash", Json::object(), {}, 1);
    db->connection().executeScript("ALTER TABLE \"order_items\" RENAME TO \"gone\";");
    OrdersHistoryScreen* screen = openScreen();
    EXPECT_EQ(screen->area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_TRUE(screen->area()->offersRetry());
    db->connection().executeScript("ALTER TABLE \"gone\" RENAME TO \"order_items\";");
    screen->reload();
    ASSERT_TRUE(test::spinUntil([&] { return !screen->isBusy(); }));
    EXPECT_EQ(screen->area()->mode(), ui::LoadArea::Mode::content);
    EXPECT_EQ(screen->shown().size(), 1u);
    screen->close();

    // The orders tab the same way.
    db->connection().executeScript("ALTER TABLE \"order_items\" RENAME TO \"gone\";");
    OrdersTab tab(OrderHistoryServices{.database = db, .reprint = reprint}, MoneyFormat::fixed({}), &window);
    ASSERT_TRUE(test::spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.area()->mode(), ui::LoadArea::Mode::problem);
    EXPECT_TRUE(tab.area()->offersRetry());
    db->connection().executeScript("ALTER TABLE \"gone\" RENAME TO \"order_items\";");
    tab.reload();
    ASSERT_TRUE(test::spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.model().rowCount(), 1);
    EXPECT_EQ(tab.counterText(3), "10.00");
}

// The orders tab's revenue is the history's: an edit counts by what it added to what stood of the
// sale it replaced, a refund by what it gave back, a held ticket not at all.
TEST_F(OrdersHistoryScreenTest, TheOrdersTabCountsTheRevenueAsTheHistoryDoes) {
    const auto tea = [](double quantity) {
        return OrderItem{.productId = 1, .productName = "Tea", .quantity = quantity, .price = 10};
    };
    const std::int64_t sale =
        sell("sale", Order::kSynced, 30, "cash", Json{{"paid", 30}, {"due", 0}}, {tea(3)}, 1);
    sell("refund", Order::kPending, -10, "cash",
         Json{{"paid", -10}, {"due", 0}, {"original_order_id", sale}, {"mode", "refund"}}, {tea(-1)}, 2);
    sell("edit", Order::kPending, 40, "cash",
         Json{{"paid", 20}, {"due", 0}, {"original_order_id", sale}, {"mode", "edit"}}, {tea(4)}, 3);
    sell("held", Order::kHeld, 15, "cash", Json::object(), {tea(1.5)}, 4);
    // 30 taken, 10 given back, then 40 for the 20 that stood: 20 more.
    OrdersHistoryScreen* screen = openScreen();
    EXPECT_EQ(screen->figureText(0), "40.00 DH");
    screen->close();

    OrdersTab tab(OrderHistoryServices{.database = db, .reprint = reprint}, MoneyFormat::fixed({}), &window);
    ASSERT_TRUE(test::spinUntil([&] { return !tab.isLoading(); }));
    EXPECT_EQ(tab.model().rowCount(), 4);
    EXPECT_EQ(tab.counterText(3), "40.00");
}

// The list gives way to the detail panel as it slides in from the end side: with the panel in, no
// card lies under it, left to right and right to left; with it out, the card takes the width again.
TEST_F(OrdersHistoryScreenTest, TheCardsStayWholeBesideTheDetailPanel) {
    const std::int64_t id =
        sell("a", Order::kSynced, 10, "cash", Json::object(), {OrderItem{.productName = "Tea"}}, 1);
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window.setLayoutDirection(direction);
        OrdersHistoryScreen* screen = openScreen();
        const auto inScreen = [&](QWidget* w) { return QRect(w->mapTo(screen, QPoint(0, 0)), w->size()); };
        // The first card as painted, in the screen's coordinates (empty while the list is hidden).
        const auto card = [&]() -> QRect {
            ui::GridView* list = screen->list();
            if (!list->isVisible() || list->model()->rowCount() == 0) return {};
            const QRect cell = list->visualRect(list->model()->index(0, 0));
            const QRect tile(
                cell.center() - QPoint(list->tileSize().width() / 2, list->tileSize().height() / 2),
                list->tileSize());
            return QRect(list->viewport()->mapTo(screen, tile.topLeft()), tile.size())
                .intersected(inScreen(list->viewport()));
        };
        ASSERT_TRUE(test::spinUntil([&] { return !card().isEmpty(); }));
        const int fullWidth = card().width();

        screen->selectOrder(id);
        ASSERT_TRUE(test::spinUntil([&] { return screen->detail()->progress() >= 1 && !card().isEmpty(); }));
        EXPECT_TRUE(test::spinUntil([&] {
            return !inScreen(screen->detail()).intersects(card()) && card().width() > 0;
        })) << "card "
            << card().x() << "+" << card().width() << ", panel " << inScreen(screen->detail()).x() << "+"
            << screen->detail()->width();

        screen->closeDetail();
        EXPECT_TRUE(test::spinUntil([&] { return !card().isEmpty() && card().width() == fullWidth; }));
        screen->close();
        delete screen;
    }
}

// No widget per order: the list is one view over a model, with as many widgets for three orders as
// for two pages of them. Another page comes in below the cards without moving the list, and "load
// more" shows whole below the last card when the list is scrolled to its end.
TEST_F(OrdersHistoryScreenTest, TheListIsOneViewWhateverTheNumberOfOrders) {
    const auto widgetsOutsideTheDetail = [](OrdersHistoryScreen* screen) {
        int n = 0;
        for (QWidget* w : screen->findChildren<QWidget*>())
            if (w != screen->detail() && !screen->detail()->isAncestorOf(w)) ++n;
        return n;
    };
    const auto sellMany = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            sell(QStringLiteral("o%1").arg(i), Order::kSynced, 10 + i, "cash", Json::object(),
                 {OrderItem{.productName = "Tea"}}, i);
    };
    sellMany(0, 3);
    OrdersHistoryScreen* screen = openScreen();
    ASSERT_EQ(screen->shown().size(), 3u);
    const int few = widgetsOutsideTheDetail(screen);
    screen->close();
    delete screen;

    sellMany(3, 2 * OrdersHistoryScreen::kPageSize + 5);
    screen = openScreen();
    ui::GridView* list = screen->list();
    ASSERT_TRUE(test::spinUntil([&] { return list->verticalScrollBar()->maximum() > 0; }));
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QRect more(screen->loadMoreButton()->mapTo(list->viewport(), QPoint(0, 0)),
                     screen->loadMoreButton()->size());
    EXPECT_TRUE(list->viewport()->rect().contains(more)) << more.y() << " in " << list->viewport()->height();
    const QRect last = list->visualRect(list->model()->index(list->model()->rowCount() - 1, 0));
    EXPECT_GT(more.top(), last.bottom() - 8);
    const int at = list->verticalScrollBar()->value();
    const QModelIndex top = list->indexAt(QPoint(list->viewport()->width() / 2, 20));

    QTest::mouseClick(screen->loadMoreButton(), Qt::LeftButton);
    ASSERT_TRUE(test::spinUntil([&] { return !screen->isBusy() && screen->shown().size() > 100u; }));
    EXPECT_EQ(screen->shown().size(), 200u);
    EXPECT_EQ(list->verticalScrollBar()->value(), at);
    EXPECT_EQ(list->indexAt(QPoint(list->viewport()->width() / 2, 20)), top);
    EXPECT_EQ(widgetsOutsideTheDetail(screen), few);
    screen->close();
}

}  // namespace
