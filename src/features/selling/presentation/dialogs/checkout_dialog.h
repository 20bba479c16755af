#pragma once

#include <QAbstractButton>
#include <QList>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/settings/app_settings_state.h"
#include "core/time/clock.h"
#include "core/ui/dialog.h"
#include "features/records/customer.h"
#include "features/records/order.h"
#include "features/selling/presentation/logic/checkout_form.h"

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace kv {

namespace ui {
class Button;
class DateField;
class TextField;
}  // namespace ui

// A payment method of the checkout: its icon, its name and, when it is credit without a customer,
// why it is off. The chosen one is tinted with the method's colour, with a dot at its end.
class PayMethodTile : public QAbstractButton {
    Q_OBJECT
public:
    PayMethodTile(PayMethod method, QWidget* parent);
    const PayMethod& method() const { return method_; }
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    PayMethod method_;
    bool selected_ = false;
    bool hovered_ = false;
};

// A banknote or coin key: its value and the currency, and once pressed a blue border and a badge
// with the number of presses. A press shrinks it a little and springs back.
class DenominationButton : public QAbstractButton {
    Q_OBJECT
public:
    DenominationButton(Denomination denomination, QString currency, QWidget* parent);
    const Denomination& denomination() const { return denomination_; }
    void setCount(int count);
    int count() const { return count_; }
    QString label() const;
    QSize sizeHint() const override { return {96, 44}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Denomination denomination_;
    QString currency_;
    int count_ = 0;
    qreal scale_ = 1.0;
};

// The one payment of a sale, of an edited sale's difference, or a refund: the amount due, the five
// ways to pay (credit only with a customer), the tendered cash with its change and the banknote
// keys, the cheque and transfer fields, the customer. Confirming hands back the method and its
// payment details (CheckoutForm); cancelling, the close button, Escape or a click outside hand back
// nothing. A refused confirm (a short cash payment or credit without a customer) shows a red notice
// over the dialog, which stays open.
class CheckoutDialog : public ui::Dialog {
    Q_OBJECT
public:
    struct Inputs {
        double total = 0;
        bool hasCustomer = false;
        double difference = 0;
        std::optional<Order> originalOrder;
        bool isRefund = false;
        std::optional<Customer> customer;
        QString currency = QString::fromLatin1(AppSettingsState::kDefaultCurrency);
    };
    using OnResult = std::function<void(std::optional<PaymentResult>)>;

    static constexpr int kWidth = 920;
    static constexpr int kBodyHeight = 490;
    // The least the panels keep in a low window (each scrolls on its own), so the footer stays in view.
    static constexpr int kMinBodyHeight = 220;

    CheckoutDialog(QWidget* host, Inputs inputs, OnResult onResult,
                   std::shared_ptr<Clock> clock = systemClock());

    const CheckoutForm& form() const { return form_; }
    const Inputs& inputs() const { return inputs_; }

    // What the dialog shows, for tests.
    QString title() const;
    QString amountText() const;
    QString statusText() const;
    bool showsTendered() const;
    bool showsInfo() const;
    QLineEdit* tenderedField() const;
    PayMethodTile* methodTile(const QString& code) const;
    DenominationButton* denominationButton(double value) const;
    QAbstractButton* confirmButton() const;
    QAbstractButton* cancelButton() const;
    QAbstractButton* closeButton() const;
    QAbstractButton* resetButton() const;
    QLineEdit* chequeNumberField() const;
    QLineEdit* chequeDueDateField() const;
    QLineEdit* referenceField() const;

    void selectMethod(const QString& code);
    void addDenomination(double value);
    void resetTendered();
    void confirm();
    // The chosen date as the cheque's due date (what the date picker does).
    void setChequeDueDate(const QDate& date);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildLeftPanel();
    QWidget* buildRightPanel();
    QWidget* buildFooter();
    void refresh();
    void showError(const QString& message, std::string icon = "error_outline");
    void finish(std::optional<PaymentResult> result);

    Inputs inputs_;
    CheckoutForm form_;
    OnResult onResult_;
    std::shared_ptr<Clock> clock_;
    bool delivered_ = false;

    QWidget* header_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* footer_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* amount_ = nullptr;
    QWidget* tenderedBox_ = nullptr;
    QWidget* infoBox_ = nullptr;
    ui::TextField* tendered_ = nullptr;
    QLabel* statusIcon_ = nullptr;
    QLabel* status_ = nullptr;
    ui::Button* reset_ = nullptr;
    QList<DenominationButton*> denominations_;
    QList<PayMethodTile*> tiles_;
    QWidget* chequeSection_ = nullptr;
    QWidget* transferSection_ = nullptr;
    ui::TextField* chequeNumber_ = nullptr;
    ui::DateField* chequeDueDate_ = nullptr;
    ui::TextField* reference_ = nullptr;
    ui::Button* close_ = nullptr;
    ui::Button* cancel_ = nullptr;
    ui::Button* confirm_ = nullptr;
};

}  // namespace kv
