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

// Receiving one line of a purchase order: the product, what was ordered, what came already and what
// is still to come, and the quantity to receive now (digits, one point, three decimals; prefilled
// with what is still to come). Receive closes the dialog and hands the quantity on when it is above
// 0 and no more than what is still to come; otherwise the dialog stays open and says why.
class PurchaseReceiveDialog : public ui::Dialog {
    Q_OBJECT
public:
    PurchaseReceiveDialog(QWidget* host, PurchaseOrderItem item, std::function<void(double)> received);

    ui::TextField* quantityField() const { return quantity_; }
    ui::Button* receiveButton() const { return receive_; }
    // What the user was last told (empty before any refusal).
    const QString& problem() const { return problem_; }
    // What Receive does; gives whether the quantity was handed on.
    bool submit();

private:
    PurchaseOrderItem item_;
    std::function<void(double)> received_;
    ui::TextField* quantity_;
    ui::Button* receive_;
    QString problem_;
};

// A payment to the supplier of a purchase order: the amount (prefilled with what is due), the
// method ("cash" first) and an optional reference, sent as typed. Add Payment closes the dialog and
// hands the payment on when the amount is above 0 and no more than what is due; otherwise the
// dialog stays open and says why.
class PurchasePaymentDialog : public ui::Dialog {
    Q_OBJECT
public:
    struct Payment {
        Money amount;
        QString method;
        std::optional<QString> reference;
    };

    PurchasePaymentDialog(QWidget* host, Money due, const QString& dueText, const QString& currency,
                          std::function<void(Payment)> paid);

    ui::TextField* amountField() const { return amount_; }
    ui::DropDown* methodChoice() const { return method_; }
    ui::TextField* referenceField() const { return reference_; }
    ui::Button* payButton() const { return pay_; }
    const QString& problem() const { return problem_; }
    bool submit();

private:
    Money due_;
    std::function<void(Payment)> paid_;
    ui::TextField* amount_;
    ui::DropDown* method_;
    ui::TextField* reference_;
    ui::Button* pay_;
    QString problem_;
};

}  // namespace kv
