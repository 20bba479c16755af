#pragma once

#include <QColor>

#include "core/ui/color_roles.h"

// The colours the register forms give meaning to.
namespace kv::register_colors {
inline QColor green() {
    return ui::color(ui::roles::registers::balanced);
}  // balanced, cash sales
inline QColor blue() {
    return ui::color(ui::roles::registers::over);
}  // over, the drop chip
inline QColor red() {
    return ui::color(ui::roles::registers::shortfall);
}  // short, refunds
inline QColor orange() {
    return ui::color(ui::roles::registers::closing);
}  // closing, drops and payouts, the payout chip
}  // namespace kv::register_colors
