#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "core/money/money.h"
#include "core/ui/dialog.h"
#include "features/purchases/domain/entities/purchase_order.h"

namespace kv {

namespace ui {
class Button;
class DropDown;
class TextField;
}  // namespace ui

// What the two dialogs below share: each hands what was entered on (the handler, given the dialog,
// gives whether it was sent) and, once sent, waits for its outcome (ended): taken, or kept offline,
// the dialog closes; failed, it stays for another try. A dialog makes one client request id, which
// goes with each of its tries, so that trying again after an unknown outcome (a 500 from a back
// office that took it) is answered with the first result, never done twice. A handler that sends
// nothing closes it.
class PurchaseActionDialog : public ui::Dialog {
    Q_OBJECT
public:
    const QString& requestId() const { return requestId_; }
    // Whether what was sent waits for its outcome (the action does nothing meanwhile).
    bool isWaiting() const { return waiting_; }
    // The outcome of what was sent.
    void ended(bool failed);

protected:
    PurchaseActionDialog(QWidget* host, Options options);
    // Hands on what was entered (`send` gives whether it was sent) and waits for its outcome; closes
    // when nothing was sent.
    void handOn(const std::function<bool()>& send);
    void setWaiting(bool waiting);
    void setActionButton(ui::Button* button) { action_ = button; }

private:
    const QString requestId_;
    bool waiting_ = false;
    ui::Button* action_ = nullptr;
};

// Receiving one line of a purchase order: the product, what was ordered, what came already and what
// is still to come, and the quantity to receive now (digits, one point, three decimals; prefilled
// with what is still to come). Receive hands the quantity on when it is above 0 and no more than
// what is still to come; otherwise the dialog stays open and says why.
class PurchaseReceiveDialog : public PurchaseActionDialog {
    Q_OBJECT
public:
    PurchaseReceiveDialog(QWidget* host, PurchaseOrderItem item,
                          std::function<bool(PurchaseActionDialog&, double)> received);

    ui::TextField* quantityField() const { return quantity_; }
    ui::Button* receiveButton() const { return receive_; }
    // What the user was last told (empty before any refusal).
    const QString& problem() const { return problem_; }
    // What Receive does; gives whether the quantity was handed on.
    bool submit();

private:
    PurchaseOrderItem item_;
    std::function<bool(PurchaseActionDialog&, double)> received_;
    ui::TextField* quantity_;
    ui::Button* receive_;
    QString problem_;
};

// A payment to the supplier of a purchase order: the amount (prefilled with what is due), the
// method ("cash" first) and an optional reference, sent as typed. Add Payment hands the payment on
// when the amount is above 0 and no more than what is due; otherwise the dialog stays open and says
// why.
class PurchasePaymentDialog : public PurchaseActionDialog {
    Q_OBJECT
public:
    struct Payment {
        Money amount;
        QString method;
        std::optional<QString> reference;
    };

    PurchasePaymentDialog(QWidget* host, Money due, const QString& dueText, const QString& currency,
                          std::function<bool(PurchaseActionDialog&, Payment)> paid);

    ui::TextField* amountField() const { return amount_; }
    ui::DropDown* methodChoice() const { return method_; }
    ui::TextField* referenceField() const { return reference_; }
    ui::Button* payButton() const { return pay_; }
    const QString& problem() const { return problem_; }
    bool submit();

private:
    Money due_;
    std::function<bool(PurchaseActionDialog&, Payment)> paid_;
    ui::TextField* amount_;
    ui::DropDown* method_;
    ui::TextField* reference_;
    ui::Button* pay_;
    QString problem_;
};

}  // namespace kv
