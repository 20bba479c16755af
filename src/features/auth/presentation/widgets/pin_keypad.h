#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QKeyEvent;

namespace kv {

// The keypad of the PIN screens: the digits 1 to 9 in three rows, then 0 in the middle of a fourth row
// with one more key (delete or clear) on its right. It reads 1 2 3 from the left in every language.
// The screens bring their own keys; the keypad places them and reports which digit was clicked.
class PinKeypad : public QWidget {
    Q_OBJECT
public:
    using DigitKeyMaker = std::function<QAbstractButton*(int digit, QWidget* parent)>;
    using KeyMaker = std::function<QAbstractButton*(QWidget* parent)>;

    // Builds the ten digit keys in order (0 first), then the fourth row's last key; `spacing` goes
    // between the keys both ways.
    PinKeypad(const DigitKeyMaker& makeDigitKey, const KeyMaker& makeLastKey, int spacing,
              QWidget* parent = nullptr);

    QAbstractButton* digitKey(int digit) const { return digits_[digit]; }
    QAbstractButton* lastKey() const { return last_; }

    // The digit a key press types: any decimal digit counts, so an Arabic keyboard's digits enter the
    // same PIN. Nothing for any other key.
    static std::optional<int> typedDigit(const QKeyEvent& event);

Q_SIGNALS:
    void digitClicked(int digit);

private:
    std::array<QAbstractButton*, 10> digits_{};
    QAbstractButton* last_ = nullptr;
};

}  // namespace kv
