#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace kv {

namespace ui {
class Button;
}

// What a privileged user sees beside the side rail while no register is open: "Register is Closed",
// why (no session, or the error of the last attempt), "Open Register" and, after an error, "Retry".
class LockedPosArea : public QWidget {
    Q_OBJECT
public:
    LockedPosArea(std::function<void()> openRegister, std::function<void()> retry,
                  std::optional<QString> errorText, QWidget* parent = nullptr);

    void setErrorText(std::optional<QString> errorText);
    const std::optional<QString>& errorText() const { return errorText_; }
    QString messageText() const;

    QAbstractButton* openButton() const;
    QAbstractButton* retryButton() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Sets the texts in the language the interface shows now.
    void translate();

    std::function<void()> openRegister_, retry_;
    std::optional<QString> errorText_;
    QLabel* title_ = nullptr;
    QLabel* message_ = nullptr;
    ui::Button* open_ = nullptr;
    ui::Button* retryButton_ = nullptr;
};

}  // namespace kv
