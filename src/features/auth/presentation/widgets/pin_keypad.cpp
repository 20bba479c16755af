/*
 * Lays out keys made by the caller's two functions in a grid of three columns and turns their
 * clicks into digitClicked(); the last key is only placed, so its click is left to the caller.
 */
#include "features/auth/presentation/widgets/pin_keypad.h"

#include <QGridLayout>
#include <QKeyEvent>

namespace kv {

PinKeypad::PinKeypad(const DigitKeyMaker& makeDigitKey, const KeyMaker& makeLastKey, int spacing,
                     QWidget* parent)
    : QWidget(parent) {
    setLayoutDirection(Qt::LeftToRight);  // keypads read 1 2 3 from the left everywhere
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(spacing);
    for (int d = 0; d <= 9; ++d) {
        QAbstractButton* key = makeDigitKey(d, this);
        connect(key, &QAbstractButton::clicked, this, [this, d] { Q_EMIT digitClicked(d); });
        digits_[d] = key;
        if (d == 0) {
            grid->addWidget(key, 3, 1);
        } else {
            // 6 goes to row 1, column 2, counted from 0.
            grid->addWidget(key, (d - 1) / 3, (d - 1) % 3);
        }
    }
    last_ = makeLastKey(this);
    grid->addWidget(last_, 3, 2);
}

std::optional<int> PinKeypad::typedDigit(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isDigit()) return std::nullopt;
    // Gives the numeric value in any script: an Arabic-Indic three yields 3.
    const int value = text.at(0).digitValue();
    if (value < 0 || value > 9) return std::nullopt;
    return value;
}

}  // namespace kv
