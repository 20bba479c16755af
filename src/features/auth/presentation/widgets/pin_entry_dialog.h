#pragma once

#include <QAbstractButton>

#include <chrono>
#include <cstdint>
#include <memory>

#include "core/state/broadcast.h"
#include "core/time/clock.h"
#include "core/ui/color_roles.h"
#include "core/ui/dialog.h"
#include "core/ui/pin_keypad.h"
#include "features/auth/domain/entities/user.h"
#include "features/auth/presentation/widgets/pin_wait.h"
#include "features/auth/presentation/widgets/role_appearance.h"

class QLabel;

namespace kv {

class AuthBloc;
struct AuthState;
namespace ui {
class Button;
}

// The dialog in which the person picked on user selection types a four-digit PIN.
//
// The PIN goes to the app-wide sign-in machine by itself 120 ms after the fourth digit, or at once from
// the Login button, exactly once per complete entry. The dialog reacts only to the outcome of its own
// submit (each carries a fresh attempt number). A wrong PIN clears the entry, shakes the dots and
// shows a red notice, which goes when the dialog does; after too many wrong PINs the keypad closes
// and the line under the dots counts the wait down. It closes when someone is signed in. Digits can
// also be typed (Arabic-Indic too); Backspace deletes, Enter submits, Escape and the back arrow leave.
// A click beside it does nothing. Its texts are fixed English.
class PinEntryDialog : public ui::Dialog {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kAutoSubmitDelay{120};
    static constexpr QRgb kBackground = ui::roles::signIn::dialog;
    static constexpr QRgb kNoticeColor = ui::roles::tones::danger.ink;

    // The sign-in machine is the one provided above `parent`; the automatic submit runs on `clock`.
    PinEntryDialog(User user, QWidget* parent, std::shared_ptr<Clock> clock = systemClock());

    const User& user() const { return user_; }
    const RoleAppearance& roleAppearance() const { return role_; }
    QString initials() const { return userInitials(user_.name); }

    QString pin() const { return pin_; }
    bool isSubmitting() const { return submitting_; }
    bool hasError() const { return hasError_; }
    bool isWaiting() const { return wait_.active(); }
    // The line under the dots.
    QString hintText() const;

    QAbstractButton* digitKey(int digit) const { return keypad_->digitKey(digit); }
    QAbstractButton* backspaceKey() const { return keypad_->lastKey(); }
    QAbstractButton* loginButton() const;
    QAbstractButton* backButton() const;
    ui::PinDots* dots() const { return dots_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildHeader();
    void onDigit(int digit);
    void onBackspace();
    void submit();
    void onState(const AuthState& state);
    void refresh();

    User user_;
    RoleAppearance role_;
    std::shared_ptr<AuthBloc> bloc_;
    std::shared_ptr<Clock> clock_;
    Subscription subscription_;
    TimerHandle autoSubmit_;
    PinWait wait_;

    QString pin_;
    bool submitting_ = false;
    bool hasError_ = false;
    std::uint64_t attempt_ = 0;  // the attempt number of the submit in progress, 0 when none

    ui::PinDots* dots_ = nullptr;
    QLabel* hint_ = nullptr;
    ui::PinKeypad* keypad_ = nullptr;
    ui::Button* login_ = nullptr;
    ui::Button* back_ = nullptr;
};

}  // namespace kv
