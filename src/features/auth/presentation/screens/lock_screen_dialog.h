#pragma once

#include <QAbstractButton>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/pin_keypad.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/widgets/pin_wait.h"

class QLabel;

namespace kv {

class AuthBloc;
struct AuthState;
namespace ui {
class Button;
}

// Covers the selling screen while the signed-in user steps away: that user's name and a keypad. It
// ends in only two ways: the user's own four-digit PIN, sent as soon as the fourth digit is in (or
// with Unlock; through the sign-in machine, and only the answer to one of its own attempts counts),
// or Switch user, which signs the user out (or does what setSwitchUser gave, asking first about the
// cart, say). Escape, the window's close button and clicks beside it do nothing; a wrong PIN leaves
// everything beneath as it was and shows a red notice that keeps clear of the card; after too many
// wrong PINs the keypad is shown disabled and the prompt and the notice count the wait down
// together. Digits may also be typed (Arabic-Indic too); Backspace clears the entry and Enter
// unlocks.
class LockScreenDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr QRgb kAccent = ui::roles::signIn::lockAccent;
    static constexpr QRgb kNoticeColor = ui::roles::signIn::lockNotice;

    // `user` is the one signed in; the sign-in machine is the one provided above `host`, whose window
    // the lock covers.
    LockScreenDialog(User user, QWidget* host, std::shared_ptr<Clock> clock = systemClock());

    const User& user() const { return user_; }
    QString pin() const { return pin_; }
    QString promptText() const;

    QAbstractButton* digitButton(int digit) const { return keypad_->digitKey(digit); }
    QAbstractButton* clearButton() const { return keypad_->lastKey(); }
    QAbstractButton* unlockButton() const;
    QAbstractButton* switchUserButton() const;
    bool isKeypadEnabled() const;

    // What Switch user does instead of signing out at once.
    void setSwitchUser(std::function<void()> switchUser) { switchUserAction_ = std::move(switchUser); }

    static constexpr std::chrono::milliseconds kAutoSubmitDelay{120};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onDigit(int digit);
    void onClear();
    void onSubmit();
    void onState(const AuthState& state);
    void refresh();
    void retranslate();

    User user_;
    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<Clock> clock_;
    Subscription subscription_;
    PinWait wait_;
    QString pin_;
    bool checking_ = false;  // a PIN sent, its answer not back yet
    TimerHandle autoSubmit_;
    std::function<void()> switchUserAction_;
    std::set<std::uint64_t> attempts_;  // the attempt numbers this lock sent

    QLabel* title_ = nullptr;
    QLabel* prompt_ = nullptr;
    ui::PinDots* dots_ = nullptr;
    ui::PinKeypad* keypad_ = nullptr;
    ui::Button* unlock_ = nullptr;
    ui::Button* switchUser_ = nullptr;
};

}  // namespace kv
