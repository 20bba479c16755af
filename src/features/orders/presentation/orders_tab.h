#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include <qcoro/qcorotask.h>

#include "core/collections/record_table_model.h"
#include "core/config/money_format.h"
#include "features/backoffice/presentation/panel_tabs.h"
#include "features/orders/presentation/orders_history_screen.h"

namespace kv {

class ManagementPanel;
namespace ui {
class FilterPills;
class LoadArea;
class RecordTableView;
class StatRow;
}  // namespace ui

// The management panel's orders tab (the terminal's when `context` is empty): the 100 latest orders
// with their sync state, four cards, three filters, the panel's search, and per row the detail popup,
// the receipt reprint and the reference copied.
void addOrdersTab(PanelTabRegistry& registry, std::function<OrderHistoryServices()> services = {});

class OrdersTab : public PanelTab {
    Q_OBJECT
public:
    static constexpr int kLimit = 100;

    OrdersTab(OrderHistoryServices services, MoneyFormat formatPrice, QWidget* parent);
    ~OrdersTab() override;

    void setSearchText(const QString& text) override;
    void reload() override;
    void setFilter(OrdersTabFilter filter);

    void showDetail(const Order& order);
    void reprint(const Order& order);
    void copyReference(const Order& order);

    bool isLoading() const { return loading_; }
    ui::LoadArea* area() const { return area_; }
    const RecordTableModel<Order>& model() const { return *model_; }
    QString counterText(int index) const;

private:
    QCoro::Task<> load();
    QCoro::Task<> print(Order order);
    void render();

    OrderHistoryServices services_;
    MoneyFormat formatPrice_;
    std::shared_ptr<OrderHistory> history_;
    std::vector<Order> orders_;
    std::unordered_map<std::int64_t, Money> takings_;  // of orders_, by local id
    std::optional<QString> failure_;
    OrdersTabFilter filter_ = OrdersTabFilter::all;
    QString search_;
    bool loading_ = true;
    int generation_ = 0;
    ui::StatRow* counters_;
    ui::FilterPills* pills_;
    RecordTableModel<Order>* model_;
    ui::RecordTableView* table_;
    ui::LoadArea* area_;
};

}  // namespace kv
