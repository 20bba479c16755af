#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "features/records/shift.h"

class QAbstractButton;

namespace kv {

namespace ui {
class Button;
}

// The screen right after the register was closed: "Register Closed", the closed shift's figures
// when they are known (duration, orders, sales, expected cash and drops in " DH", transactions) and
// "Open New Register".
class ShiftClosedSummary : public QWidget {
    Q_OBJECT
public:
    ShiftClosedSummary(std::optional<ShiftSummary> summary, std::function<void()> openNewRegister,
                       QWidget* parent = nullptr);

    void setSummary(std::optional<ShiftSummary> summary);
    // The figures as "label: value", in order; empty without a summary.
    QStringList rows() const;
    QAbstractButton* openNewButton() const;

private:
    std::function<void()> openNew_;
    QWidget* figures_ = nullptr;
    ui::Button* openNewButton_ = nullptr;
    QStringList rows_;
};

}  // namespace kv
