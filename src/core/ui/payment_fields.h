#pragma once

#include <QColor>
#include <QString>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

class QVBoxLayout;
class QWidget;

namespace kv::ui {

class Button;
class Dialog;
class DropDown;
class TextField;

// The end of a dialog's button row: Cancel (outlined grey, closes the dialog) and the dialog's own
// action, filled in `tone` with its icon, which runs `act`. Returns the action.
Button* addCancelAndAction(Dialog* dialog, const QColor& tone, std::string_view icon, const QString& text,
                           std::function<void()> act);

// A field's caption over it (13, semi-bold).
QWidget* fieldCaption(const QString& text, QWidget* parent);

// The fields of a payment, added to `column`: "Amount" over the amount field ("paymentAmount"),
// with `currency` after it where there is one, then "Payment method" over the methods' drop-down
// ("paymentMethod": each method's code with its label, cash chosen).
struct PaymentFields {
    TextField* amount = nullptr;
    DropDown* method = nullptr;
};
PaymentFields addPaymentFields(QVBoxLayout* column, QWidget* parent, const QString& currency,
                               const std::vector<std::pair<QString, QString>>& methods);

}  // namespace kv::ui
