#pragma once

#include <QString>

#include <QPointer>

#include <functional>
#include <memory>

#include "core/config/money_format.h"
#include "core/money/exact_amount.h"
#include "core/money/money.h"
#include "core/state/broadcast.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "features/purchases/presentation/bloc/purchase_order_bloc.h"

class QHBoxLayout;
class QTabWidget;
class QVBoxLayout;

namespace kv {

namespace ui {
class Button;
class MarkLine;
}  // namespace ui

class PurchaseActionDialog;
class PurchasePaymentDialog;
class PurchaseReceiveDialog;

// One purchase order under a header (number, supplier, status and payment chips) in four tabs
// (details, receiving line by line, payments, history) above a footer with its actions: approve (a
// pending order, once confirmed), receive (an approved or partly received order: each line that still
// waits has its Receive button, which asks the quantity), add a payment (while canAddPayment: asks
// the amount, the method and a reference) and print through the preview. Each action is a write of
// the purchase order machine, whose list follows it (the server's order put in its place; a write
// queued offline, the list read again with the order marked waiting), so closing the dialog reads
// nothing again. The dialog follows the write's outcome: a notice (green done, orange queued
// offline, red refused) and, once done, the order as the server returned it. Each write goes with
// the client request id of the form it comes from: the dialog's own for the approval, the receipt's
// or payment's dialog's for those (which stay open after a failure), so that trying the same form
// again after an unknown outcome (a 500) is never done twice. After such an outcome (unconfirmed)
// the machine reads its list again, and the dialog, with the receipt's or payment's dialog open over
// it, shows the order as read (what it offers follows: an order the back office approved meanwhile
// offers no approval); a receipt read so is told as one the back office took. Until a read of the
// back office succeeds after such an outcome (or after one before the dialog opened: the machine's
// list may be out of date), a mark under the header, and one in the receipt's or payment's dialog,
// say that the figures may be out of date.
class PurchaseOrderDetailDialog : public ui::Dialog {
    Q_OBJECT
public:
    struct Hooks {
        std::shared_ptr<PurchaseOrderBloc> machine;
        MoneyFormat formatPrice;
        std::function<void(QWidget* host, const PurchaseOrder& order)> print;  // empty: not offered
        QString currency;  // after the payment dialog's amount
        // Told once the back office has taken a receipt of goods (the order as it now is), so that
        // the stock shown elsewhere can follow; empty: nobody is told.
        std::function<void(const PurchaseOrder& order)> goodsReceived;
    };

    enum Tab { details = 0, receiving = 1, payments = 2, history = 3 };

    PurchaseOrderDetailDialog(QWidget* host, PurchaseOrder order, Hooks hooks);
    // Made and shown.
    static PurchaseOrderDetailDialog* open(QWidget* host, PurchaseOrder order, Hooks hooks);

    const PurchaseOrder& order() const { return order_; }
    // Whether a write was made (done or queued).
    bool changed() const { return changed_; }
    bool busy() const { return busy_; }
    QTabWidget* tabs() const { return tabs_; }
    ui::Button* approveButton() const { return approve_; }
    ui::Button* receiveItemsButton() const { return receiveItems_; }
    ui::Button* payButton() const { return pay_; }
    ui::Button* printButton() const { return print_; }
    // The Receive button of line `index` on the receiving tab (nothing when that line cannot be
    // received now), and the payments tab's Add Payment (nothing when no payment can be added).
    ui::Button* receiveButton(int index) const;
    ui::Button* paymentsTabPayButton() const { return tabPay_; }
    // The footer's due text.
    QString dueText() const;
    // The last notice's text (for what the user was told).
    const QString& lastMessage() const { return lastMessage_; }
    // The mark that says the order's figures may be out of date (hidden while they are not).
    ui::MarkLine* outOfDateMark() const { return outOfDate_; }

    // The actions: approve asks first; receive and pay open their dialogs (returned, nothing when the
    // order does not allow the action now).
    ui::Dialog* approve();
    PurchaseReceiveDialog* receive(int index);
    PurchasePaymentDialog* pay();
    void print();

private:
    void rebuild();
    void buildHeader();
    void buildDetails(QVBoxLayout* column);
    void buildReceiving(QVBoxLayout* column);
    void buildPayments(QVBoxLayout* column);
    void buildHistory(QVBoxLayout* column);
    void buildFooter(QHBoxLayout* row);
    void setBusy(bool busy);
    // An amount (Money, or an exact unit cost) in the price format.
    template <class Amount>
    QString money(const Amount& amount) const {
        return hooks_.formatPrice(amount.toDouble());
    }
    void tell(const QString& text, ui::roles::NoticeTone tone);
    // Sends a write to the machine, busy until its outcome; `whenDone` gets the order the server
    // returned, `ended` whether the write failed and whether that failure left it unconfirmed;
    // `queuedText` words a write kept offline (none: the machine's words).
    void send(PurchaseOrderEvent event, DocumentAction action, QString doneText,
              std::function<void(const PurchaseOrder&)> whenDone = {},
              std::function<void(bool failed, bool unconfirmed)> ended = {}, QString queuedText = {});
    // The order as each list the machine publishes has it, and their mark, shown here and in the
    // form open over the dialog, until a list comes that is not marked as one that may be out of
    // date.
    void followTheListReadAgain();
    void showMayBeOutOfDate(bool shown);

    PurchaseOrder order_;
    Hooks hooks_;
    // The approval's client request id, the same on each try of this dialog's approval.
    const QString approvalRequestId_;
    // The receipt's or payment's dialog open over this one.
    QPointer<PurchaseActionDialog> asking_;
    Subscription readAgain_;
    bool changed_ = false;
    bool busy_ = false;
    QString lastMessage_;
    QWidget* header_ = nullptr;
    ui::MarkLine* outOfDate_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::vector<QWidget*> pages_;
    QWidget* footer_ = nullptr;
    QWidget* busyLayer_ = nullptr;
    ui::Button* approve_ = nullptr;
    ui::Button* receiveItems_ = nullptr;
    ui::Button* pay_ = nullptr;
    ui::Button* print_ = nullptr;
    ui::Button* tabPay_ = nullptr;
    QString dueText_;
    std::vector<ui::Button*> receiveButtons_;
};

}  // namespace kv
