#pragma once

#include <QAbstractButton>

#include <functional>
#include <optional>

#include "core/ui/dialog.h"
#include "features/selling/presentation/logic/line_edit_form.h"

class QLabel;

namespace kv {

namespace ui {
class Button;
class NumberField;
}  // namespace ui

// Changes the quantity and unit price of one cart line: the retail and wholesale prices as presets,
// the product's minimum price enforced (LineEditForm). Update hands back the result; cancel, Escape
// or a click outside hand back nothing. Validation messages show in red under the fields, and the
// dialog stays open.
class CartItemEditDialog : public ui::Dialog {
    Q_OBJECT
public:
    using OnResult = std::function<void(std::optional<CartItemEditResult>)>;

    CartItemEditDialog(QWidget* host, CartItem item, QString languageCode, OnResult onResult);

    const LineEditForm& form() const { return form_; }
    ui::NumberField* quantityField() const { return quantity_; }
    ui::NumberField* priceField() const { return price_; }
    QAbstractButton* retailButton() const;
    QAbstractButton* wholesaleButton() const;
    QAbstractButton* updateButton() const;
    QAbstractButton* cancelButton() const;
    // The "Min price: " line, when there is a minimum.
    QLabel* minimumLabel() const { return minimum_; }
    QString errorText() const;

    void setPrice(double price);
    void submit();

private:
    void finish(std::optional<CartItemEditResult> result);

    LineEditForm form_;
    OnResult onResult_;
    bool delivered_ = false;
    ui::NumberField* quantity_ = nullptr;
    ui::NumberField* price_ = nullptr;
    ui::Button* retail_ = nullptr;
    ui::Button* wholesale_ = nullptr;
    ui::Button* update_ = nullptr;
    ui::Button* cancel_ = nullptr;
    QLabel* minimum_ = nullptr;
    QLabel* error_ = nullptr;
};

}  // namespace kv
