#pragma once

#include <QColor>

// The colours the cart and checkout give meaning to.
namespace kv::cart_colors {
inline QColor blue() {
    return QColor(0xFF2563EB);
}  // totals, the pay button, card, the tickets button
inline QColor lightBlue() {
    return QColor(0xFFEFF6FF);
}
inline QColor green() {
    return QColor(0xFF16A34A);
}  // cash, change, a sale completed
inline QColor lightGreen() {
    return QColor(0xFFF0FDF4);
}
inline QColor amber() {
    return QColor(0xFFD97706);
}  // cheques, hold, an edit's difference
inline QColor lightAmber() {
    return QColor(0xFFFFFBEB);
}
inline QColor violet() {
    return QColor(0xFF7C3AED);
}  // bank transfers
inline QColor lightViolet() {
    return QColor(0xFFF5F3FF);
}
inline QColor red() {
    return QColor(0xFFDC2626);
}  // refunds, credit, remaining to pay, delete
inline QColor lightRed() {
    return QColor(0xFFFEF2F2);
}
inline QColor orange() {
    return QColor(0xFFEA580C);
}  // a checkout that stored nothing
}  // namespace kv::cart_colors
