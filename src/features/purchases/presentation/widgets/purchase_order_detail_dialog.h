#pragma once

#include <QString>

#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

#include "core/ui/dialog.h"
#include "features/purchases/data/purchase_repositories.h"

class QTabWidget;
class QVBoxLayout;

namespace kv {

namespace ui {
class Button;
class DropDown;
class TextField;
}  // namespace ui

// One purchase order in four tabs (details, items and receipts, payments, history) with its
// actions: approve (a pending order), receive line by line (an approved or partly received order,
// never more than a line still waits for), add a payment (while canAddPayment) and print through
// the preview. Each action goes through the repository; its outcome is a notice (green done, orange
// queued offline, red refused) and the dialog shows the order as the server returned it. `closed`
// gets whether anything changed, so the list is read again.
class PurchaseOrderDetailDialog : public ui::Dialog {
    Q_OBJECT
public:
    struct Hooks {
        std::shared_ptr<PurchaseOrderRepository> repository;
        std::function<QString(double)> formatPrice;
        std::function<void(QWidget* host, const PurchaseOrder& order)> print;  // empty: not offered
    };

    PurchaseOrderDetailDialog(QWidget* host, PurchaseOrder order, Hooks hooks);
    static PurchaseOrderDetailDialog* open(QWidget* host, PurchaseOrder order, Hooks hooks,
                                           std::function<void(bool changed)> closed);

    const PurchaseOrder& order() const { return order_; }
    bool changed() const { return changed_; }
    QTabWidget* tabs() const { return tabs_; }
    ui::Button* approveButton() const { return approve_; }
    ui::Button* printButton() const { return print_; }
    // The receive field and button of line `index` (nothing when the line cannot receive now).
    ui::TextField* receiveField(int index) const;
    ui::Button* receiveButton(int index) const;
    ui::Button* payButton() const { return pay_; }
    ui::TextField* amountField() const { return amount_; }
    // The last notice's text (for what the user was told).
    const QString& lastMessage() const { return lastMessage_; }

    void approve();
    void receive(int index);
    void pay();
    void print();

private:
    void rebuild();
    void buildDetails(QVBoxLayout* column);
    void buildItems(QVBoxLayout* column);
    void buildPayments(QVBoxLayout* column);
    void buildHistory(QVBoxLayout* column);
    QString money(double amount) const;
    void tell(const QString& text, int tone);
    QCoro::Task<> run(std::function<QCoro::Task<PurchaseOrder>()> call, QString doneText);

    PurchaseOrder order_;
    Hooks hooks_;
    bool changed_ = false;
    bool busy_ = false;
    QString lastMessage_;
    QTabWidget* tabs_ = nullptr;
    std::vector<QWidget*> pages_;
    ui::Button* approve_ = nullptr;
    ui::Button* print_ = nullptr;
    std::vector<ui::TextField*> receiveFields_;
    std::vector<ui::Button*> receiveButtons_;
    ui::TextField* amount_ = nullptr;
    ui::DropDown* method_ = nullptr;
    ui::TextField* reference_ = nullptr;
    ui::Button* pay_ = nullptr;
};

}  // namespace kv
