#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/ui/side_nav_page.h"
#include "core/ui/window_page.h"
#include "features/database/pos_database.h"
#include "features/orders/presentation/logic/order_history_view.h"

class QAbstractButton;
class QScrollArea;
class QLabel;
class QVBoxLayout;

namespace kv {

class OrderHistory;
class OrderHistoryListModel;
namespace ui {
class Button;
class GridView;
class LoadArea;
class SearchField;
class SlidingPanel;
class StartLabel;
class StatCard;
}  // namespace ui

// What the order history works with: the terminal's database (read on a worker connection of the
// history's own) and the receipt reprint (the printer service with the receipt settings loaded
// afresh; throws what went wrong).
struct OrderHistoryServices {
    std::shared_ptr<PosDatabase> database;
    std::function<QCoro::Task<>(Order)> reprint;

    // The terminal's own, from the service locator.
    static OrderHistoryServices standard();
};

// Reprints the order's receipt; gives none once the printer has it, else the notice's text ("Print
// error: " and what went wrong).
QCoro::Task<std::optional<QString>> reprintReceipt(OrderHistoryServices services, Order order);

// The order history, a page over the window that the selling screen's side rail opens: the latest
// 100 orders as cards in one view over a list model (more read on demand, older first, added below
// the cards shown), the sidebar's filters, a search over all
// stored orders, five figures over the loaded orders, and a detail panel sliding in from the end side
// with the opened order's payment, lines and totals, its reprint, and the edit and refund that close
// the page and hand the order back (`handBack`). The back button closes it with nothing.
class OrdersHistoryScreen : public ui::WindowPage {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;

    OrdersHistoryScreen(QWidget* host, OrderHistoryServices services,
                        std::function<void(OrderActionResult)> handBack);
    ~OrdersHistoryScreen() override;

    static OrdersHistoryScreen* show(QWidget* host, OrderHistoryServices services,
                                     std::function<void(OrderActionResult)> handBack);

    // Reads the first page again (the refresh button).
    void reload();
    void setFilter(HistoryFilter filter);
    void setSearch(const QString& loweredText);
    void loadMore();
    void selectOrder(std::int64_t orderId);
    void closeDetail();
    void reprint();
    void editOrder();
    void refundOrder();

    // For tests and screen tools.
    bool isLoading() const { return loading_; }
    bool isPrinting() const { return printing_; }
    bool isBusy() const { return loading_ || searching_ || opening_; }
    const std::vector<HistoryRow>& loaded() const { return loaded_; }
    const std::vector<HistoryRow>& shown() const;
    HistoryFigures figures() const { return historyFigures(loaded_); }
    const std::optional<OpenedOrder>& opened() const { return opened_; }
    ui::LoadArea* area() const { return area_; }
    ui::SlidingPanel* detail() const { return detail_; }
    ui::SearchField* searchField() const { return search_; }
    ui::GridView* list() const { return list_; }
    const OrderHistoryListModel& listModel() const { return *model_; }
    QWidget* detailBody() const { return detailContent_; }
    ui::Button* editButton() const { return edit_; }
    ui::Button* refundButton() const { return refund_; }
    ui::Button* reprintButton() const { return reprint_; }
    ui::Button* loadMoreButton() const { return more_; }
    QString figureText(int index) const;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OfferState {
        bool edit = false;
        bool refund = false;
    };
    // What the opened order may be handed back for (nothing until it is opened).
    OfferState offerState() const;
    QCoro::Task<> readPage(bool more);
    QCoro::Task<> openOrder(std::int64_t orderId);
    QCoro::Task<> print(Order order);
    void buildSidebar(QWidget* sidebar);
    QWidget* buildHeader();
    void render();
    void renderDetail();
    void retranslate();
    void fitSidebar();
    void makeRoomForDetail();
    void handBack(OrderActionType type);
    void notify(const QString& text, bool error, std::function<void()> retry = {});

    OrderHistoryServices services_;
    std::shared_ptr<OrderHistory> history_;
    std::function<void(OrderActionResult)> handBack_;

    // The browsed pages and, while a search is typed, the stored orders it found.
    std::vector<HistoryRow> loaded_;
    bool loadedAll_ = false;
    std::vector<HistoryRow> found_;
    bool foundAll_ = false;
    HistoryFilter filter_ = HistoryFilter::all;
    QString search_text_;
    std::optional<QString> loadError_;
    bool loading_ = true;
    bool searching_ = false;
    bool opening_ = false;
    bool printing_ = false;
    int readGeneration_ = 0;
    int searchGeneration_ = 0;
    int openGeneration_ = 0;
    std::optional<std::int64_t> selected_;
    std::optional<OpenedOrder> opened_;

    QWidget* sidebar_ = nullptr;
    QScrollArea* filterScroll_ = nullptr;
    std::vector<ui::SideNavPage::NavItem*> filterItems_;
    QLabel* loadedCount_ = nullptr;
    ui::StartLabel* loadedCaption_ = nullptr;
    std::vector<ui::StatCard*> stats_;
    ui::SearchField* search_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    ui::LoadArea* area_ = nullptr;
    OrderHistoryListModel* model_ = nullptr;
    ui::GridView* list_ = nullptr;
    ui::Button* more_ = nullptr;
    ui::SlidingPanel* detail_ = nullptr;
    QWidget* detailContent_ = nullptr;
    QVBoxLayout* detailRows_ = nullptr;
    ui::Button* reprint_ = nullptr;
    ui::Button* edit_ = nullptr;
    ui::Button* refund_ = nullptr;
};

}  // namespace kv
