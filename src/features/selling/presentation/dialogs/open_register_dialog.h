#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace kv {

namespace ui {
class Button;
class Chip;
class Dialog;
class NumberField;
}  // namespace ui

// The open-register form: who opens the register where, the cash put in the drawer (typed, or one of
// the preset chips), and the button that opens it. It only collects the amount: `onOpen` gets it
// (0 when the text is not a number; 0 is a valid float) and the host closes or replaces the form.
// Enter in the amount field confirms too. With `onSwitchUser`, a "Switch user" button under it is the
// way out for someone who is not to open the register (it signs them out). The form fades in over
// 400 ms. Every key typed reaches it, but a ui::KeyGuard holds back an Enter of a run of keys typed
// for the screen before (the Enter after a PIN) or in its first half second on screen, so such a key
// never opens the register; the amount field takes the keyboard as the form appears, its "0.00"
// selected so typing replaces it.
class OpenRegisterDialog : public QWidget {
    Q_OBJECT
public:
    using OnOpen = std::function<void(double openingAmount)>;
    using OnSwitchUser = std::function<void()>;

    OpenRegisterDialog(QString cashierName, QString branchName, QString currency, OnOpen onOpen,
                       QWidget* parent = nullptr, OnSwitchUser onSwitchUser = {});

    ui::NumberField* amountField() const { return amount_; }
    const QList<ui::Chip*>& presetChips() const { return chips_; }
    QAbstractButton* openButton() const;
    // Nothing without `onSwitchUser`.
    QAbstractButton* switchUserButton() const;
    QString subtitle() const;
    QString currency() const { return currency_; }

    // Reads the amount and hands it over.
    void confirm();

    // The round badge over the title (shown at first), and the height it takes with its gap.
    void setBadgeShown(bool shown);
    bool badgeShown() const;
    int badgeRoom() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QString cashierName_, branchName_, currency_;
    OnOpen onOpen_;
    OnSwitchUser onSwitchUser_;
    QWidget* badge_ = nullptr;
    ui::NumberField* amount_ = nullptr;
    QList<ui::Chip*> chips_;
    QLabel* title_ = nullptr;
    QLabel* subtitle_ = nullptr;
    QLabel* caption_ = nullptr;
    ui::Button* open_ = nullptr;
    ui::Button* switchUser_ = nullptr;
};

// The form as a modal dialog over the window of `host`, a card 480 wide. It cannot be dismissed:
// Escape, a click beside it and the window's close button do nothing. `onOpen` runs first, then the
// dialog closes; so does it before `onSwitchUser` (when given).
ui::Dialog* showOpenRegisterDialog(QWidget* host, QString cashierName, QString branchName, QString currency,
                                   OpenRegisterDialog::OnOpen onOpen,
                                   OpenRegisterDialog::OnSwitchUser onSwitchUser = {});

// The form as a whole screen: a light ground with the card in the middle (a cashier's screen while
// the register is closed). In a window too low for the whole card (1024 × 600) the form's badge goes,
// so the amount, every preset chip and the buttons keep their room.
class OpenRegisterScreen : public QWidget {
    Q_OBJECT
public:
    OpenRegisterScreen(QString cashierName, QString branchName, QString currency,
                       OpenRegisterDialog::OnOpen onOpen, QWidget* parent = nullptr,
                       OpenRegisterDialog::OnSwitchUser onSwitchUser = {});
    OpenRegisterDialog* form() const { return form_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitCard();

    OpenRegisterDialog* form_;
};

}  // namespace kv
