#pragma once

#include <QColor>

// The colours the register forms give meaning to.
namespace kv::register_colors {
inline QColor green() {
    return QColor(0xFF16A34A);
}  // balanced, cash sales
inline QColor blue() {
    return QColor(0xFF2563EB);
}  // over, the drop chip
inline QColor red() {
    return QColor(0xFFDC2626);
}  // short, refunds
inline QColor orange() {
    return QColor(0xFFEA580C);
}  // closing, drops and payouts, the payout chip
}  // namespace kv::register_colors
