#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "features/records/shift.h"

class QAbstractButton;
class QLabel;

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

protected:
    void changeEvent(QEvent* event) override;

private:
    // Sets the texts in the language the interface shows now.
    void translate();

    std::function<void()> openNew_;
    std::optional<ShiftSummary> summary_;
    QLabel* title_ = nullptr;
    QLabel* text_ = nullptr;
    QWidget* figures_ = nullptr;
    ui::Button* openNewButton_ = nullptr;
    QStringList rows_;
};

}  // namespace kv
