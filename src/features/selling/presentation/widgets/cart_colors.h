#pragma once

#include <QColor>

#include "core/ui/color_roles.h"

// The colours the cart and checkout give meaning to (the cart roles).
namespace kv::cart_colors {
inline QColor blue() {
    return ui::color(ui::roles::cart::total);
}  // totals, the pay button, card, the tickets button
inline QColor lightBlue() {
    return ui::color(ui::roles::cart::totalContainer);
}
inline QColor green() {
    return ui::color(ui::roles::cart::cash);
}  // cash, change, a sale completed
inline QColor lightGreen() {
    return ui::color(ui::roles::cart::cashContainer);
}
inline QColor amber() {
    return ui::color(ui::roles::cart::cheque);
}  // cheques, hold, an edit's difference
inline QColor lightAmber() {
    return ui::color(ui::roles::cart::chequeContainer);
}
inline QColor violet() {
    return ui::color(ui::roles::cart::transfer);
}  // bank transfers
inline QColor lightViolet() {
    return ui::color(ui::roles::cart::transferContainer);
}
inline QColor red() {
    return ui::color(ui::roles::cart::refund);
}  // refunds, credit, remaining to pay, delete
inline QColor lightRed() {
    return ui::color(ui::roles::cart::refundContainer);
}
inline QColor orange() {
    return ui::color(ui::roles::cart::unsaved);
}  // a checkout that stored nothing
}  // namespace kv::cart_colors
