#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "core/collections/form_pin.h"
#include "core/money/money.h"
#include "core/ui/dialog.h"
#include "features/purchases/domain/entities/purchase_order.h"

class QLabel;

namespace kv {

namespace ui {
class Button;
class DropDown;
class MarkLine;
class TextField;
}  // namespace ui

// What the two dialogs below share: each hands what was entered on (the handler, given the dialog,
// gives whether it was sent) and, once sent, waits for its outcome (ended): taken, or kept offline,
// the dialog closes; failed, it stays for another try. A dialog makes one client request id, which
// goes with each of its tries, and stamps its date once, at its first send, so that trying again
// after an unknown outcome (a 500 from a back office that took it) is answered with the first
// result, never done twice. Such an outcome (unconfirmed) pins what was sent: the dialog sends it
// again as it was, whatever its fields say since, and tells the handler when they were changed
// (the change is not sent). A handler that sends nothing closes it. While the order's figures may be
// out of date (a write whose outcome is not known, and no read of the back office since), a mark
// over what the dialog offers says so.
class PurchaseActionDialog : public ui::Dialog {
    Q_OBJECT
public:
    const QString& requestId() const { return requestId_; }
    // Whether what was sent waits for its outcome (the action does nothing meanwhile).
    bool isWaiting() const { return waiting_; }
    // The outcome of what was sent; `unconfirmed`: a failure that may have left it made.
    void ended(bool failed, bool unconfirmed = false);
    // Shows or hides the mark that says what the dialog offers may be out of date.
    void showMayBeOutOfDate(bool shown);
    // The mark (hidden while the figures are not out of date).
    ui::MarkLine* outOfDateMark() const { return outOfDate_; }

protected:
    PurchaseActionDialog(QWidget* host, Options options);
    // Hands on what was entered (`send` gives whether it was sent) and waits for its outcome; closes
    // when nothing was sent.
    void handOn(const std::function<bool()>& send);
    void setWaiting(bool waiting);
    void setActionButton(ui::Button* button) { action_ = button; }
    // The moment of the form's first send, the same for every later one.
    const QDateTime& stampedAt();
    // Adds the out-of-date mark, hidden, to `body`, saying `text`.
    void addOutOfDateMark(QLayout* body, const QString& text);
    // How the last send failed: the dialog pins what it sent when it may have been made.
    virtual void sendFailed(bool unconfirmed) = 0;

private:
    const QString requestId_;
    QDateTime stampedAt_;
    bool waiting_ = false;
    ui::Button* action_ = nullptr;
    ui::MarkLine* outOfDate_ = nullptr;
};

// Receiving one line of a purchase order: the product, what was ordered, what came already and what
// is still to come, and the quantity to receive now (digits, one point, three decimals; prefilled
// with what is still to come). Receive hands the quantity on when it is above 0 and no more than
// what is still to come (a pinned quantity goes as it was, unjudged); otherwise the dialog stays
// open and says why.
class PurchaseReceiveDialog : public PurchaseActionDialog {
    Q_OBJECT
public:
    struct Receipt {
        double quantity = 0;
        QDateTime receivedAt;  // the form's stamp
        bool changed = false;  // the field was changed since this quantity was pinned
    };

    PurchaseReceiveDialog(QWidget* host, PurchaseOrderItem item,
                          std::function<bool(PurchaseActionDialog&, Receipt)> received);

    ui::TextField* quantityField() const { return quantity_; }
    ui::Button* receiveButton() const { return receive_; }
    // What the user was last told (empty before any refusal).
    const QString& problem() const { return problem_; }
    // What Receive does; gives whether the quantity was handed on.
    bool submit();
    // The line as the order now has it (read again): its figures, and what is judged against them.
    void showItem(const PurchaseOrderItem& item);
    const PurchaseOrderItem& item() const { return item_; }

private:
    void sendFailed(bool unconfirmed) override { pin_.ended(unconfirmed); }
    QString receivedText() const;
    QString pendingText() const;

    PurchaseOrderItem item_;
    std::function<bool(PurchaseActionDialog&, Receipt)> received_;
    FormPin<double> pin_;
    QLabel* receivedLabel_;
    QLabel* pendingLabel_;
    ui::TextField* quantity_;
    ui::Button* receive_;
    QString problem_;
};

// A payment to the supplier of a purchase order: the amount (prefilled with what is due), the
// method ("cash" first) and an optional reference, sent as typed, dated with the form's stamp. Add
// Payment hands the payment on when the amount is above 0 and no more than what is due (a pinned
// payment goes as it was, unjudged); otherwise the dialog stays open and says why.
class PurchasePaymentDialog : public PurchaseActionDialog {
    Q_OBJECT
public:
    struct Payment {
        Money amount;
        QString method;
        std::optional<QString> reference;
        QDateTime paidAt;      // the form's stamp
        bool changed = false;  // the fields were changed since this payment was pinned
    };

    PurchasePaymentDialog(QWidget* host, Money due, const QString& dueText, const QString& currency,
                          std::function<bool(PurchaseActionDialog&, Payment)> paid);

    ui::TextField* amountField() const { return amount_; }
    ui::DropDown* methodChoice() const { return method_; }
    ui::TextField* referenceField() const { return reference_; }
    ui::Button* payButton() const { return pay_; }
    const QString& problem() const { return problem_; }
    bool submit();
    // What is due as the order now has it (read again), and what an amount is judged against.
    void showDue(Money due, const QString& dueText);
    QString dueText() const;

private:
    // What a payment is made of, as the dialog sends it.
    struct Entered {
        std::optional<Money> amount;
        QString method;
        std::optional<QString> reference;
        bool operator==(const Entered&) const = default;
    };

    void sendFailed(bool unconfirmed) override { pin_.ended(unconfirmed); }

    Money due_;
    std::function<bool(PurchaseActionDialog&, Payment)> paid_;
    FormPin<Entered> pin_;
    QLabel* dueLabel_;
    ui::TextField* amount_;
    ui::DropDown* method_;
    ui::TextField* reference_;
    ui::Button* pay_;
    QString problem_;
};

}  // namespace kv
