#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

#include "core/ui/theme.h"

class QKeyEvent;
class QVariantAnimation;

namespace kv::ui {

class Glide;

// The PIN keypad: 1 to 9 in three rows, then 0 in the middle of a fourth row with a last key on its
// right (delete the last digit, or clear the entry). It reads 1 2 3 from the left in every language.
// A digit is entered when its key is released over it.
class PinKeypad : public QWidget {
    Q_OBJECT
public:
    enum class LastKey { Backspace, Clear };

    struct Style {
        QColor face, border, ink;                       // a key at rest
        QColor pressedFace, pressedBorder, pressedInk;  // while held down
        QColor lastKeyInk, lastKeyDisabledInk, lastKeyPressedFace, lastKeyPressedBorder, lastKeyPressedInk;
        int keyHeight = 56;
        int keyWidth = 0;  // 0: the keys share the keypad's width
        qreal radius = tokens::radius::md;
        int spacing = 10;
        tokens::TextStyle digitStyle{22, QFont::DemiBold};
        int lastKeyIconSize = 26;
    };

    PinKeypad(LastKey lastKey, const Style& style, QWidget* parent = nullptr);

    QAbstractButton* digitKey(int digit) const { return digits_[static_cast<std::size_t>(digit)]; }
    QAbstractButton* lastKey() const { return last_; }

    // Shows the pressed look of a digit key for a moment (a digit typed on the keyboard).
    void flash(int digit);

    // Keyboard entry for the screen that holds the keypad: a digit (Arabic-Indic too) presses its key,
    // Backspace and Delete the last key, Enter asks to submit. Gives whether the key was one of these.
    bool handleKey(const QKeyEvent& event);

    // The digit a key press types: any decimal digit counts, so an Arabic keyboard's digits enter the
    // same PIN. Nothing for any other key.
    static std::optional<int> typedDigit(const QKeyEvent& event);

Q_SIGNALS:
    void digitPressed(int digit);
    void lastKeyPressed();
    void submitRequested();

private:
    std::array<QAbstractButton*, 10> digits_{};
    QAbstractButton* last_ = nullptr;
};

// The dots of a PIN entry: filled as digits arrive, all in the error colour after a wrong PIN, and
// shaken sideways (400 ms) when a PIN is refused. Size and colour changes glide over 150 ms. The
// dots stay in reading order left to right in every language, like the digits.
class PinDots : public QWidget {
    Q_OBJECT
public:
    struct Style {
        QColor filled, filledBorder, empty, emptyBorder, error;
        qreal filledSize = 18, emptySize = 14, gap = 18, borderWidth = 1.5;
        bool glow = false;  // a soft glow in the filled colour
    };

    PinDots(int count, const Style& style, QWidget* parent = nullptr);

    void setState(int filled, bool error);
    int filled() const { return filled_; }
    bool error() const { return error_; }

    void shake();
    bool isShaking() const;
    // The sideways shift in pixels at the curved time t (0 to 1) of the shake: five straight pieces of
    // weights 1, 2, 2, 2, 1 through 0, -10, 10, -8, 6 and back to 0.
    static qreal shakeShift(qreal t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int count_;
    Style style_;
    int filled_ = 0;
    bool error_ = false;
    std::vector<Glide*> fill_;
    Glide* red_;
    QVariantAnimation* shake_;
    qreal shift_ = 0;
};

}  // namespace kv::ui
