#pragma once

#include <QAbstractButton>
#include <QList>

#include <memory>
#include <vector>

#include "core/ui/dialog.h"
#include "features/records/order.h"

class QStackedLayout;
class QVBoxLayout;

namespace kv {

class CartBloc;
class OrderRepository;

// The held tickets of the terminal: one row per ticket in the order the store gives them (numbered
// by position), with its time, its number of lines and its total; a ticket can be deleted (at once)
// or resumed into the cart. Resuming a cart that has lines asks first whether to replace them; the
// dialog closes as the ticket goes to the cart. Its close button, Escape or a click outside close it.
class HeldOrdersDialog : public ui::Dialog {
    Q_OBJECT
public:
    HeldOrdersDialog(QWidget* host, std::shared_ptr<CartBloc> cart, std::shared_ptr<OrderRepository> orders);

    const std::vector<Order>& orders() const { return orders_; }
    bool isLoading() const { return loading_; }
    QString emptyText() const;
    // The rows' texts, for tests: "#1", "Ticket: 10:05", "5 Items - Total: 12.50 DH".
    QStringList rowTexts(int row) const;
    QAbstractButton* resumeButton(int row) const;
    QAbstractButton* deleteButton(int row) const;
    QAbstractButton* closeButton() const { return close_; }

    void reload();
    void deleteOrder(const Order& order);
    void resume(const Order& order);

private:
    void rebuild();

    std::shared_ptr<CartBloc> cart_;
    std::shared_ptr<OrderRepository> repository_;
    std::vector<Order> orders_;
    bool loading_ = true;
    QAbstractButton* close_ = nullptr;
    QStackedLayout* stack_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listLayout_ = nullptr;
    QWidget* empty_ = nullptr;
    struct Row {
        QStringList texts;
        QAbstractButton* resume = nullptr;
        QAbstractButton* remove = nullptr;
    };
    QList<Row> rows_;
};

}  // namespace kv
