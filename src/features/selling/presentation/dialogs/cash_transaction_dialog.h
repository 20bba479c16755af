#pragma once

#include <QString>

#include <functional>
#include <optional>

#include "core/ui/dialog.h"

class QAbstractButton;
class QLabel;

namespace kv {

namespace ui {
class Button;
class NumberField;
class TextField;
}  // namespace ui

class CashTypeChip;

// The cash movement form: a cash drop ("drop", chosen at start) or a payout ("payout"), its amount
// and an optional description. "Record" with an amount above 0 hands the type, the amount and the
// trimmed description (none when blank) to `onSubmit` and closes the form; any other amount shows
// the "enter_valid_amount" notice and keeps the form as it is. Cancel, Escape and a click beside it
// close it without effect. Every key typed reaches it, but a ui::KeyGuard holds back an Enter typed
// for what was on screen before or in its first half second; the amount field takes the keyboard as
// the form appears.
class CashTransactionDialog : public ui::Dialog {
    Q_OBJECT
public:
    using OnSubmit = std::function<void(QString type, double amount, std::optional<QString> description)>;

    CashTransactionDialog(QWidget* host, QString currency, OnSubmit onSubmit);

    QString type() const { return type_; }
    void setType(const QString& type);
    QString hintText() const;

    ui::NumberField* amountField() const { return amount_; }
    ui::TextField* descriptionField() const { return description_; }
    QAbstractButton* dropChip() const;
    QAbstractButton* payoutChip() const;
    QAbstractButton* recordButton() const;
    QAbstractButton* cancelButton() const;

    void submit();

private:
    QString type_ = QStringLiteral("drop");
    QString currency_;
    OnSubmit onSubmit_;
    bool submitted_ = false;

    CashTypeChip* drop_ = nullptr;
    CashTypeChip* payout_ = nullptr;
    QLabel* hint_ = nullptr;
    ui::NumberField* amount_ = nullptr;
    ui::TextField* description_ = nullptr;
    ui::Button* record_ = nullptr;
    ui::Button* cancel_ = nullptr;
};

}  // namespace kv
